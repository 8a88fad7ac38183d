/*
 * Checks the conversions between typed or shown times and counts, which some functions keep in
 * half minutes (2880 a day) and others in minutes (1440 a day). Tables of inputs cover padding,
 * separators, bad text and values past midnight. The rounding to a minute of the day runs on a
 * clock set by hand, and the real clock gets range checks.
 */
#include <gtest/gtest.h>

#include "activities/Clock.h"
#include "activities/TimeText.h"

namespace {

TEST(TimeText, FormatHalfMinutes) {
    struct Case {
        int count;
        const char* text;
    };
    // An odd half minute is dropped: 2879 / 2 is 1439 minutes, hence 23:59. 12000 is 100 hours,
    // whose "100" is cut to "10".
    for (const Case c : {Case{0, "00:00"}, Case{1, "00:00"}, Case{2, "00:01"}, Case{900, "07:30"}, Case{2879, "23:59"},
                         Case{2880, "24:00"}, Case{1199, "09:59"},
                         // Parts longer than two characters are cut, as the labels always were.
                         Case{12000, "10:00"}}) {
        EXPECT_EQ(FormatHalfMinutesColon(c.count), c.text) << c.count;
    }
    EXPECT_EQ(FormatHalfMinutes(900, '.'), "07.30");
}

TEST(TimeText, ParseHalfMinutes) {
    EXPECT_EQ(ParseHalfMinutes("07:30"), 900);
    // The separator need not be a colon: 23 * 120 + 59 * 2 = 2878.
    EXPECT_EQ(ParseHalfMinutes("23.59"), 2878);
    // Text after the fifth character is ignored, and 24:00 gives 2880 rather than 0.
    EXPECT_EQ(ParseHalfMinutes("24:00 and more"), 2880);
    for (const char* bad : {"", "7:30", "ab:cd", "07:", "07:3x", "--:00", "0-:00"}) {
        EXPECT_THROW(ParseHalfMinutes(bad), TimeConversionError) << "'" << bad << "'";
    }
}

TEST(TimeText, AddAndSubtractWrapAroundMidnight) {
    // 1 - 23 is -22 hours, and adding a day gives 2.
    EXPECT_EQ(SubtractTimes("01:00", "23:00", ':'), "02:00");
    EXPECT_EQ(SubtractTimes("23:00", "01:00", ':'), "22:00");
    EXPECT_EQ(AddTimes("23:00", "02:00", ':'), "01:00");
    // The last argument sets the separator of the result; both inputs still use a colon.
    EXPECT_EQ(AddTimes("10:15", "02:30", '.'), "12.45");
    EXPECT_THROW(AddTimes("xx:00", "02:00", ':'), TimeConversionError);
}

TEST(TimeText, NormaliseTypedTimes) {
    struct Case {
        const char* typed;
        char separator;
        const char* expected;
    };
    // With a separator, a lone hour digit is padded on the left and a lone minute digit on the
    // right. Without one, up to four characters are filled with zeros on the right, so "7" becomes
    // 70:00, and five give 00:00.
    for (const Case c : {
             Case{"7:5", ':', "07:50"},
             Case{"12:30", ':', "12:30"},
             Case{"8.15", ':', "08:15"},
             Case{"8;15", ':', "08:15"},
             Case{"8,15", ':', "08:15"},
             Case{"", ':', "00:00"},
             Case{" 7:__", ':', "07:00"},
             Case{"7", ':', "70:00"},
             Case{"07", ':', "07:00"},
             Case{"073", ':', "07:30"},
             Case{"0730", ':', "07:30"},
             Case{"12345", ':', "00:00"},
             Case{">Err<", ':', "00:00"},
             Case{"7h15", ':', "7h:15"},
             // A system separator other than ':' replaces whatever was typed.
             Case{"8:15", '.', "08.15"},
             Case{"8h15", 'h', "08h15"},
             Case{"0730", 'h', "07h30"},
         }) {
        EXPECT_EQ(NormaliseTimeText(c.typed, c.separator), c.expected) << "'" << c.typed << "'";
    }
}

TEST(TimeText, ParseMinutes) {
    struct Case {
        const char* typed;
        int minutes;
    };
    // "7:5" counts as 07:50, so 7 * 60 + 50 = 470. Empty text and the error mark give 0, while
    // letters give -1.
    for (const Case c : {Case{"07:30", 450}, Case{"7:5", 470}, Case{"8.15", 495}, Case{"", 0}, Case{">Err<", 0},
                         Case{"25:00", 1500}, Case{"ab:cd", -1}, Case{"7h15", -1}}) {
        EXPECT_EQ(ParseMinutes(c.typed, ':'), c.minutes) << "'" << c.typed << "'";
    }
}

TEST(TimeText, FormatMinutes) {
    struct Case {
        int minutes;
        const char* text;
    };
    // The -1 that ParseMinutes returns for bad text comes out as the error mark. Hours past 99
    // keep their three digits here.
    for (const Case c : {Case{-1, ">Err<"}, Case{0, "00:00"}, Case{5, "00:05"}, Case{10, "00:10"}, Case{59, "00:59"},
                         Case{60, "01:00"}, Case{605, "10:05"}, Case{1500, "25:00"}, Case{6000, "100:00"}}) {
        EXPECT_EQ(FormatMinutes(c.minutes, ':'), c.text) << c.minutes;
    }
    EXPECT_EQ(FormatMinutes(5, '.'), "00.05");
}

TEST(TimeText, MinuteOfDayRoundsHalfToEven) {
    FixedClock clock;
    struct Case {
        int hour, minute, second, millisecond, expected;
    };
    // 00:00:30 is 0.5 minutes and goes to the even 0; 00:01:30 is 1.5 and goes to 2. The last case
    // rounds up to 1440 and is not wrapped to 0.
    for (const Case c :
         {Case{0, 0, 0, 0, 0}, Case{7, 30, 0, 0, 450}, Case{7, 30, 29, 999, 450}, Case{7, 30, 31, 0, 451},
          Case{0, 0, 30, 0, 0}, Case{0, 1, 30, 0, 2}, Case{23, 59, 59, 999, 1440}}) {
        clock.set(LocalDateTime{2026, 12, 16, c.hour, c.minute, c.second, c.millisecond});
        EXPECT_EQ(MinuteOfDay(clock), c.expected) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST(TimeText, SystemClockGivesALocalTime) {
    const LocalDateTime now = systemClock().localNow();
    EXPECT_GE(now.year, 2024);
    // Each call reads the clock afresh, and 1440 is allowed because the last half minute of the
    // day rounds up to it.
    EXPECT_GE(MinuteOfDay(systemClock()), 0);
    EXPECT_LE(MinuteOfDay(systemClock()), 1440);
}

} // namespace
