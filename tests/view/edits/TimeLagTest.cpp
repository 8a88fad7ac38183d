/*
 * Checks the conversions between a typed shift in minutes, the hour and minute sliders, and the
 * chart's time offset in half-minutes.
 */
#include "view/edits/TimeLag.h"

#include <gtest/gtest.h>

using namespace timelag;

// Shift in minutes -> sliders and the chart's time offset in half-minutes.
TEST(TimeLagTest, ShiftGivesSlidersAndOffset) {
    struct Case {
        int minutes;
        SliderPositions sliders;
        int offset;
    };
    // The offset is twice the shift, brought into 0 to 2879: -30 gives -60 + 2880 = 2820, and
    // -1500 needs two days added to reach 2760. Exactly 60 minutes stays on the minute slider;
    // from 61 on, full hours move over.
    const Case cases[] = {
        {0, {0, 0}, 0},        {-30, {0, -30}, 2820},   {30, {0, 30}, 60},     {60, {0, 60}, 120},
        {-60, {0, -60}, 2760}, {61, {1, 1}, 122},       {90, {1, 30}, 180},    {-90, {-1, -30}, 2700},
        {720, {12, 0}, 1440},  {-720, {-12, 0}, 1440},  {719, {11, 59}, 1438}, {-1, {0, -1}, 2878},
        {1440, {24, 0}, 0},    {-1500, {-25, 0}, 2760},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitShift(c.minutes), c.sliders) << c.minutes;
        EXPECT_EQ(OffsetOfShift(c.minutes), c.offset) << c.minutes;
    }
}

TEST(TimeLagTest, SlidersGiveShiftWithoutSplittingBack) {
    EXPECT_EQ(ShiftOfSliders({1, 30}), 90);
    EXPECT_EQ(ShiftOfSliders({-1, 30}), -30);
    // 12 * 60 + 60 = 780, with the minute slider at its end.
    EXPECT_EQ(ShiftOfSliders({12, 60}), 780);
    EXPECT_EQ(ShiftOfSliders({0, -60}), -60);
}

TEST(TimeLagTest, TypedShift) {
    EXPECT_EQ(ParseShift("-30"), -30);
    EXPECT_EQ(ParseShift(" 90 "), 90);
    EXPECT_EQ(ParseShift("+5"), 5);
    for (const char* bad : {"", " ", "1.5", "abc", "12a", "+-3", "99999999999"}) {
        EXPECT_FALSE(ParseShift(bad).has_value()) << bad;
    }
}
