/*
 * Checks the easing curves, mostly through rules that hold for whole groups of them, plus a table
 * of known points. The tests go through the enum by number, so they rely on Linear coming first
 * and each family following as In, Out, InOut. A new ease has to keep that order.
 */
#include "platform/motion/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using platform::Ease;
using platform::EaseName;
using platform::Evaluate;
using platform::kEaseCount;

// Does no range check; callers stay within 0 to kEaseCount - 1.
Ease EaseAt(int i) {
    return static_cast<Ease>(i);
}

// The In/Out/InOut triple of each family, in declaration order after Linear.
struct Family {
    Ease in, out, inOut;
};
// Family 0 is eases 1, 2 and 3, family 1 is 4, 5 and 6; the 1 skips Linear.
Family FamilyAt(int f) {
    return {EaseAt(1 + 3 * f), EaseAt(2 + 3 * f), EaseAt(3 + 3 * f)};
}
constexpr int kFamilyCount = (kEaseCount - 1) / 3;

// Decided by name, so a new family that leaves 0..1 has to be added here.
bool Overshoots(Ease e) {
    const std::string name(EaseName(e));
    return name.find("Back") != std::string::npos || name.find("Elastic") != std::string::npos;
}

TEST(EaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(std::string(EaseName(EaseAt(i))));
        EXPECT_EQ(Evaluate(EaseAt(i), 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(EaseAt(i), 1.0f), 1.0f);
        // Progress outside 0..1 is clamped.
        EXPECT_EQ(Evaluate(EaseAt(i), -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(EaseAt(i), 1.5f), 1.0f);
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The InOut points follow from the In curve at half scale: InOutQuad at 0.25 is half of InQuad
    // at 0.5, so 0.25 / 2 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},      {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InSine, 0.5f, 0.2928932f},    {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::InCirc, 0.5f, 0.1339746f},    {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, OutMirrorsInAndInOutIsSymmetricAboutTheMiddle) {
    for (int f = 0; f < kFamilyCount; ++f) {
        const Family fam = FamilyAt(f);
        SCOPED_TRACE(std::string(EaseName(fam.in)));
        EXPECT_NEAR(Evaluate(fam.inOut, 0.5f), 0.5f, 1e-5f);
        for (int i = 1; i < 20; ++i) {
            const float t = static_cast<float>(i) / 20.0f;
            // For the quad family at t = 0.25: In at 0.75 is 0.5625, so Out must be 0.4375.
            EXPECT_NEAR(Evaluate(fam.out, t), 1.0f - Evaluate(fam.in, 1.0f - t), 1e-5f) << "t=" << t;
            EXPECT_NEAR(Evaluate(fam.inOut, t), 1.0f - Evaluate(fam.inOut, 1.0f - t), 1e-5f) << "t=" << t;
        }
    }
}

TEST(EaseTest, CurvesAreContinuousAndOnlyBackAndElasticLeaveTheUnitRange) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = EaseAt(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        float previous = 0.0f;
        float lowest = 0.0f;
        float highest = 0.0f;
        constexpr int kSteps = 2000;
        for (int s = 1; s <= kSteps; ++s) {
            const float v = Evaluate(e, static_cast<float>(s) / kSteps);
            // A step covers 0.0005 of progress. The limit leaves room for steep but unbroken
            // curves: the mirror of InCirc rises to about 0.032 in its first step.
            EXPECT_LT(std::abs(v - previous), 0.05f) << "jump at t=" << static_cast<float>(s) / kSteps;
            previous = v;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        if (Overshoots(e)) {
            // One side is enough, since an In curve dips below 0 and its mirrored Out rises above
            // 1.
            EXPECT_TRUE(lowest < -0.01f || highest > 1.01f);
        } else {
            EXPECT_GE(lowest, 0.0f);
            EXPECT_LE(highest, 1.0f);
        }
    }
}

}  // namespace
