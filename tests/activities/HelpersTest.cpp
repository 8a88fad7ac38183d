/*
 * Pins down the small conversions the activity code relies on: lengths to pixels, spans on the
 * 2880-step dial, rounding and trimming, and the mapping between kind letters, indices and
 * language texts.
 */
#include <gtest/gtest.h>

#include "activities/ActivityKinds.h"
#include "activities/Helpers.h"
#include "activities/SilentAbort.h"
#include "activities/TextSource.h"

namespace {

TEST(Helpers, LengthsAtAResolution) {
    EXPECT_EQ(CmToPixels(2.54f, 200), 200);
    EXPECT_EQ(CmToPixels(2.54f, 300), 300);
    EXPECT_EQ(CmToPixels(0.0f, 300), 0);
    // The float centimetres are a little off; rounding brings them back to whole pixels.
    EXPECT_EQ(CmToPixels(0.127f, 200), 10);
    EXPECT_EQ(CmToPixels(0.3175f, 200), 25);
    EXPECT_FLOAT_EQ(PixelsToCm(200, 200), 2.54f);
    EXPECT_FLOAT_EQ(PixelsToCm(300, 300), 2.54f);
    EXPECT_EQ(CmToPixels(PixelsToCm(1445, 300), 300), 1445);
}

// The arguments are time, start and end, with the start inside and the end outside. A start above
// the end wraps past midnight, and equal ends make an empty span.
TEST(Helpers, CircularSpan) {
    EXPECT_TRUE(InCircularSpan(2850, 2800, 100));
    EXPECT_TRUE(InCircularSpan(50, 2800, 100));
    EXPECT_TRUE(InCircularSpan(2800, 2800, 100));
    EXPECT_FALSE(InCircularSpan(100, 2800, 100));
    EXPECT_FALSE(InCircularSpan(1000, 2800, 100));
    EXPECT_TRUE(InCircularSpan(10, 10, 20));
    EXPECT_FALSE(InCircularSpan(20, 10, 20));
    EXPECT_FALSE(InCircularSpan(5, 5, 5));
}

TEST(Helpers, SmallOnes) {
    EXPECT_EQ(signOf(-3), -1);
    EXPECT_EQ(signOf(0), 1);
    EXPECT_EQ(truncPlusOne(2.9), 3);
    // Truncation goes towards zero: -2.9 becomes -2, then -1. Rounding down would give -2.
    EXPECT_EQ(truncPlusOne(-2.9), -1);
    EXPECT_EQ(trimBlanks("  a b \t\r\n"), "a b");
    EXPECT_EQ(trimBlanks("   "), "");
}

class TableTexts : public TextSource {
public:
    std::string text(int number) const override { return "text" + std::to_string(number); }
};

// The order R, D, T, C is fixed by the indices, and letters are case-sensitive.
TEST(Kinds, IndexAndLetterGoBothWays) {
    const char letters[] = {'R', 'D', 'T', 'C'};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(KindOfIndex(i), letters[i]);
        EXPECT_EQ(IndexOfKind(letters[i]), i);
    }
    EXPECT_THROW(KindOfIndex(4), SilentAbort);
    EXPECT_THROW(KindOfIndex(-1), SilentAbort);
    EXPECT_THROW(IndexOfKind('r'), SilentAbort);
}

// The text number is the kind's index plus 3. Unlike IndexOfKind, an unknown letter does not
// throw: it returns false and leaves the name alone.
TEST(Kinds, NamesAreLanguageTextsThreeToSix) {
    const TableTexts texts;
    std::string name = "unchanged";
    EXPECT_TRUE(KindName('R', texts, name));
    EXPECT_EQ(name, "text3");
    EXPECT_TRUE(KindName('C', texts, name));
    EXPECT_EQ(name, "text6");
    name = "unchanged";
    EXPECT_FALSE(KindName('X', texts, name));
    EXPECT_EQ(name, "unchanged");
}

} // namespace
