// The C library forms (what the browser build uses) read and write numbers as the standard
// library's from_chars / to_chars do: same value, same stopping place, same errors.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "platform/core/number_text.h"

namespace {

// Runs both readers over the same text and compares error, stopping place and value. T is float or
// double, as range and rounding differ between them.
template <typename T>
void ExpectReadsLikeFromChars(std::string_view text) {
    SCOPED_TRACE(std::string(text));
    // from_chars leaves its target alone when it fails, and no text in the list reads as -7, so
    // comparing the values afterwards also proves that a failed read wrote nothing.
    T expected = T(-7), got = T(-7);
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto have = platform::CLibrary::FloatFromChars(text.data(), text.data() + text.size(), got);
    EXPECT_EQ(have.ec, want.ec);
    // Compared as offsets into the text, which tell more in a failure message than two addresses.
    EXPECT_EQ(have.ptr - text.data(), want.ptr - text.data());
    // NaN is not equal even to itself, so EXPECT_EQ would fail on two correct results.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(got));
    else
        EXPECT_EQ(got, expected);
}

// Many of these are texts on which strtod and from_chars part ways: strtod skips leading blanks,
// takes a "+" and reads "0x1A" as 26, while from_chars refuses the first two and stops after the
// "0" of the third. In "1e" and "1e+" the exponent has no digits, so reading ends after the "1".
TEST(NumberText, CLibraryReadsAsFromCharsDoes) {
    for (std::string_view text : {"1.5",
                                  "-0.25",
                                  "3",
                                  "1e3",
                                  "2.5E-2",
                                  ".5",
                                  "5.",
                                  "-0",
                                  "1.5x",
                                  "12 4",
                                  "inf",
                                  "-infinity",
                                  "nan",
                                  "0x1A",
                                  "-0x8",
                                  "+1",
                                  " 1",
                                  "\t2",
                                  "-",
                                  "",
                                  "abc",
                                  "e5",
                                  "1e",
                                  "1e+",
                                  "1e999",
                                  "-1e999",
                                  "0.1000000000000000055511151231257827",
                                  "3.4028235e38",
                                  "16777217"}) {
        ExpectReadsLikeFromChars<double>(text);
        // 16777217 is 2^24 + 1, which a double holds exactly but a float rounds to 16777216.
        ExpectReadsLikeFromChars<float>(text);
    }
}

TEST(NumberText, CLibraryWritesTheShortestTextThatReadsBack) {
    for (float value : {0.1f, 1.0f, -2.5f, 1.0f / 3.0f, 16777216.0f, 1e-7f, 3.4028235e38f,
                        std::numeric_limits<float>::denorm_min(), 0.3f + 0.6f, 1234.5677f}) {
        SCOPED_TRACE(value);
        char want[32], have[32];
        const auto w = std::to_chars(want, want + sizeof want, value);
        const auto h = platform::CLibrary::FloatToChars(have, have + sizeof have, value);
        ASSERT_EQ(h.ec, std::errc());
        // Read back as double, not float, so that surplus digits show: "0.1" and "0.100000001" are
        // the same float but different doubles. Two spellings of one number, with or without an
        // exponent, still pass.
        double wantRead = 0, haveRead = 0;
        std::from_chars(want, w.ptr, wantRead);
        std::from_chars(have, h.ptr, haveRead);
        // The same digits: the same number once read, never a longer or a different one.
        EXPECT_EQ(haveRead, wantRead) << std::string(have, h.ptr) << " vs " << std::string(want, w.ptr);
    }
    // "0.125" needs five characters and there is room for three, so the writer must report the
    // error instead of running past the end.
    char tiny[3];
    EXPECT_EQ(platform::CLibrary::FloatToChars(tiny, tiny + sizeof tiny, 0.125f).ec,
              std::errc::value_too_large);
}

// The "0" and "0.0" patterns of what the game shows: halves away from zero, no "-0".
TEST(NumberText, ShownNumbersRoundHalvesAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 0.5, 2.5 and 4.5 tell the rule from rounding halves to even, which would give 0, 2 and 4.
    // 0.25 and 0.125 are exact in binary, so they are true halves at their last shown digit. -0.4
    // and -0.04 round to zero and must lose their sign.
    for (const Case& c :
         {Case{0.5, 0, "1"},     Case{1.5, 0, "2"},        Case{2.5, 0, "3"},    Case{3.5, 0, "4"},
          Case{4.5, 0, "5"},     Case{-0.5, 0, "-1"},      Case{-1.5, 0, "-2"},  Case{-2.5, 0, "-3"},
          Case{0.49, 0, "0"},    Case{-0.4, 0, "0"},       Case{-0.0, 0, "0"},   Case{12.6, 0, "13"},
          Case{-12.6, 0, "-13"}, Case{1e7, 0, "10000000"}, Case{0.25, 1, "0.3"}, Case{-0.25, 1, "-0.3"},
          Case{0.75, 1, "0.8"},  Case{-0.04, 1, "0.0"},    Case{2.0, 1, "2.0"},  Case{0.125, 2, "0.13"}}) {
        SCOPED_TRACE(testing::Message() << c.value << " with " << c.decimals);
        EXPECT_EQ(platform::FixedText(c.value, c.decimals), c.text);
        // With no decimals the two functions must agree, so the same expected text serves both.
        if (c.decimals == 0) {
            EXPECT_EQ(platform::WholeNumberText(c.value), c.text);
        }
    }
    // A float the game holds reads as its own value does.
    EXPECT_EQ(platform::WholeNumberText(4.5f), "5");
    // -2.5 is exact as a float and stays so when widened to double, so it is still a half and goes
    // to -3, not -2.
    EXPECT_EQ(platform::WholeNumberText(-2.5f), "-3");
}

}  // namespace
