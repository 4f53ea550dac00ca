// The built-in player's report row the editor shows, read from the report a run writes.
#include "editor/autoplay_run.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoplayRow, ReadsTheFiguresOfARunsReport) {
    std::string error;
    const auto row = editor::AutoplayRow::FromReport(
        R"({"finishSlot": 12, "levelEarnings": 340, "playerState": "Stop", "player": {"height": 7.0},
            "kills": {"enemies": 3, "blocks": 9, "capsules": 5},
            "hits": {"obstacles": 1, "blocks": 0, "enemies": 2}})",
        error);
    ASSERT_TRUE(row) << error;
    EXPECT_EQ(row->ToString(), "slot 12 (shown 13) · $340 · 17 destroyed · 3 hits · 7 ft · Stop");
    // A run that stopped before the finish row, with nothing earned yet.
    const auto early = editor::AutoplayRow::FromReport(
        R"({"finishSlot": -1, "levelEarnings": null, "playerState": "Move"})", error);
    ASSERT_TRUE(early) << error;
    EXPECT_EQ(early->ToString(), "no slot · $0 · 0 destroyed · 0 hits · 0 ft · Move");
    EXPECT_FALSE(editor::AutoplayRow::FromReport("", error));
    EXPECT_EQ(error, "the run wrote no report");
}

}  // namespace
