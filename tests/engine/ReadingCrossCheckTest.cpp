#include "engine/ReadingCrossCheck.h"
#include "engine/DialTables.h"
#include "engine/DiscEdge.h"
#include "engine/PrintedMarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <random>
#include <string>

namespace {

constexpr int kWidth = 1445;
constexpr int kHeight = 1461;

// A whole scan with ink set, as the reader holds it.
TMemImage blankScan() {
    TMemImage image;
    const int rowSize = (kWidth + 7) / 8;
    image.resize(static_cast<std::size_t>(rowSize) * kHeight);
    image.setRowSize(static_cast<std::uint16_t>(rowSize));
    image.setWidth(static_cast<std::uint16_t>(rowSize * 8));
    image.setHeight(kHeight);
    return image;
}

void setInk(TMemImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
        return;
    }
    image.data()[static_cast<std::size_t>(y) * image.rowSize() + static_cast<std::size_t>(x / 8)] |=
        static_cast<std::uint8_t>(0x80 >> (x % 8));
}

struct Disc {
    double cx = 722.0;
    double cy = 730.0;
    double radius = 726.0;
    bool darkLid = true;
    int offset = 0; // time at 9 o'clock, half-minutes
    bool marks = true;
    std::optional<int> ticksOffset{}; // hour and half-hour ticks, printed as for this time at 9 o'clock
    int specks = 3000;
};

// Short radial lines every `period` dial steps between two radii, as printed for the time `offset` at 9 o'clock.
void drawRing(TMemImage& image, const Disc& disc, int offset, int period, double inner, double outer) {
    for (int t = 0; t < 2880; t += period) {
        // Dial step i shows the time offset + i; step 0 lies at 9 o'clock and the steps run clockwise.
        const double a = std::numbers::pi - (t - offset) * 2.0 * std::numbers::pi / 2880.0;
        for (double r = inner; r <= outer; r += 0.5) {
            for (double w = -0.8; w <= 0.8; w += 0.4) {
                setInk(image, static_cast<int>(std::lround(disc.cx + r * std::cos(a) - w * std::sin(a))),
                       static_cast<int>(std::lround(disc.cy - r * std::sin(a) - w * std::cos(a))));
            }
        }
    }
}

// The disc: the lid beyond its edge (when dark), 5-minute marks between radii 600 and 612 and ink specks
// scattered over the paper.
TMemImage drawDisc(const Disc& disc) {
    TMemImage image = blankScan();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (disc.darkLid && std::hypot(x - disc.cx, y - disc.cy) > disc.radius) {
                setInk(image, x, y);
            }
        }
    }
    if (disc.marks) {
        drawRing(image, disc, disc.offset, 10, 600, 612);
    }
    if (disc.ticksOffset) {
        drawRing(image, disc, *disc.ticksOffset, 60, 640, 670);
    }
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> radius(100.0, disc.radius - 5);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * std::numbers::pi);
    for (int i = 0; i < disc.specks; ++i) {
        const double r = radius(rng);
        const double a = angle(rng);
        setInk(image, static_cast<int>(disc.cx + r * std::cos(a)), static_cast<int>(disc.cy + r * std::sin(a)));
    }
    return image;
}

MarkRing minuteRing(const TMemImage& image, PixelPoint centre) {
    static const DialTables dial;
    MarkRingSearch search;
    search.period = 10;
    search.innerRadius = 420;
    search.outerRadius = 712;
    return FindMarkRing(image, dial, centre, search);
}

struct MarkCase {
    std::string name;
    int readOffset;    // the time at 9 o'clock the reading found (the disc shows 1000)
    PixelPoint centre; // the centre the reading found (the disc's is 722, 730)
    bool found;        // the ring gathers around that centre
    double error;      // dial steps the marks put between the reading and them
};

class MinuteMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(MinuteMarks, GiveTheTimeModuloFiveMinutes) {
    static const TMemImage image = drawDisc({.offset = 1000});
    const MarkCase& c = GetParam();
    const MarkRing ring = minuteRing(image, c.centre);
    EXPECT_EQ(ring.found, c.found) << "strength " << ring.strength;
    if (c.found) {
        EXPECT_NEAR(ring.radius, 606, 4);
        EXPECT_NEAR(MarkPhaseError(ring, c.readOffset, 10), c.error, 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MinuteMarks,
                         testing::Values(MarkCase{"RightTime", 1000, {722, 730}, true, 0.0},
                                         MarkCase{"TwoMinutesLate", 1004, {722, 730}, true, 4.0},
                                         MarkCase{"OneAndAHalfMinutesEarly", 997, {722, 730}, true, -3.0},
                                         // Hours off by a turn that is not a whole number of marks shows.
                                         MarkCase{"FourHours23Late", 1526, {722, 730}, true, -4.0},
                                         // A whole number of marks off cannot show: the marks agree.
                                         MarkCase{"FiveMinutesLate", 1010, {722, 730}, true, 0.0},
                                         MarkCase{"CentreTwoPixelsOff", 1000, {724, 730}, true, 0.0}),
                         [](const testing::TestParamInfo<MarkCase>& param) { return param.param.name; });

TEST(MinuteMarks, ScatteredInkAloneIsNoRing) {
    const TMemImage image = drawDisc({.marks = false, .specks = 20000});
    EXPECT_FALSE(minuteRing(image, {722, 730}).found);
}

TEST(DiscEdge, FindsTheCentreFromADarkLidWhateverTheGuess) {
    const TMemImage image = drawDisc({.cx = 725.4, .cy = 727.6});
    for (const PixelPoint guess : {PixelPoint{725, 728}, PixelPoint{712, 745}, PixelPoint{740, 720}}) {
        const DiscEdgeFit fit = FitDiscEdge(image, guess);
        ASSERT_TRUE(fit.found) << guess.x << "," << guess.y;
        EXPECT_NEAR(fit.x, 725.4, 0.7);
        EXPECT_NEAR(fit.y, 727.6, 0.7);
        EXPECT_NEAR(fit.radius, 726.0, 1.0);
    }
}

TEST(DiscEdge, IgnoresInkOnTheEdge) {
    TMemImage image = drawDisc({});
    // Numerals printed against the edge: dark blobs reaching 12 px in from it.
    for (int k = 0; k < 12; ++k) {
        const double a = k * 2.0 * std::numbers::pi / 12.0 + 0.1;
        for (double r = 714; r < 727; r += 0.5) {
            for (double w = -6; w <= 6; w += 0.5) {
                setInk(image, static_cast<int>(std::lround(722 + r * std::cos(a) - w * std::sin(a))),
                       static_cast<int>(std::lround(730 + r * std::sin(a) + w * std::cos(a))));
            }
        }
    }
    const DiscEdgeFit fit = FitDiscEdge(image, {722, 730});
    ASSERT_TRUE(fit.found);
    EXPECT_NEAR(fit.x, 722.0, 1.0);
    EXPECT_NEAR(fit.y, 730.0, 1.0);
}

TEST(DiscEdge, NotFoundOnALightLid) {
    EXPECT_FALSE(FitDiscEdge(drawDisc({.darkLid = false}), {722, 730}).found);
}

TEST(CrossCheck, ConfirmsCorrectsOrFlags) {
    static const DialTables dial;
    const TMemImage dark = drawDisc({.offset = 1000});
    const CrossCheck right = CrossCheckReading(dark, dial, {722, 730}, 1001);
    EXPECT_TRUE(right.edgeFound);
    EXPECT_FALSE(right.centreDisagrees);
    EXPECT_TRUE(right.timeConfirmed);
    EXPECT_EQ(right.correction, 0);

    // The edge confirms the centre: the marks set the minutes.
    const CrossCheck late = CrossCheckReading(dark, dial, {722, 730}, 1004);
    EXPECT_FALSE(late.timeDisagrees);
    EXPECT_EQ(late.correction, -4);

    // Around a centre the edge does not confirm, nothing is corrected.
    const CrossCheck offCentre = CrossCheckReading(dark, dial, {722, 742}, 1000);
    EXPECT_TRUE(offCentre.centreDisagrees);
    EXPECT_EQ(offCentre.correction, 0);

    // A light lid shows no edge: marks that disagree leave the time flagged, not corrected.
    const TMemImage light = drawDisc({.darkLid = false, .offset = 1000});
    const CrossCheck lightLate = CrossCheckReading(light, dial, {722, 730}, 1000 + 312);
    EXPECT_FALSE(lightLate.edgeFound);
    EXPECT_TRUE(lightLate.timeDisagrees);
    EXPECT_EQ(lightLate.correction, 0);
}

// On a light lid (no edge to confirm the centre), the hour ticks decide whether and by how much the time moves:
// they choose which of the minute marks' periods it lies in, or set it alone where no minute marks show, within
// ten minutes either way.
struct TicksCase {
    std::string name;
    bool minuteMarks;
    int ticksOffset; // the time the ticks are printed for (the minute marks, where shown, for 1000)
    int readOffset;
    int correction;
    bool confirmed; // by both rings
    bool fromTicks; // by the ticks alone
    bool disagrees;
};

class HourTicks : public testing::TestWithParam<TicksCase> {};

TEST_P(HourTicks, ChooseOrSetTheCorrection) {
    static const DialTables dial;
    const TicksCase& c = GetParam();
    const TMemImage image =
        drawDisc({.darkLid = false, .offset = 1000, .marks = c.minuteMarks, .ticksOffset = c.ticksOffset});
    const CrossCheck check = CrossCheckReading(image, dial, {722, 730}, c.readOffset);
    EXPECT_FALSE(check.edgeFound);
    EXPECT_EQ(check.correction, c.correction);
    EXPECT_EQ(check.correctionConfirmed, c.confirmed);
    EXPECT_EQ(check.correctionFromTicks, c.fromTicks);
    EXPECT_EQ(check.timeDisagrees, c.disagrees);
}

INSTANTIATE_TEST_SUITE_P(Cases, HourTicks,
                         testing::Values(
                             // The minute marks alone would move 1007 by +3; the ticks put it at -7.
                             TicksCase{"MarksPeriodChosenByTicks", true, 1000, 1007, -7, true, false, false},
                             TicksCase{"TwoPeriodsOff", true, 1000, 986, 14, true, false, false},
                             // Both rings agree with no move within reach: the time stays flagged.
                             TicksCase{"BeyondReach", true, 1000, 1025, 0, false, false, true},
                             // Rings that tell different times set nothing.
                             TicksCase{"RingsDisagree", true, 1006, 1003, 0, false, false, true},
                             TicksCase{"TicksAlone", false, 1000, 1012, -12, false, true, false},
                             TicksCase{"TicksAloneBeyondReach", false, 1000, 1035, 0, false, false, true},
                             TicksCase{"TicksAloneConfirm", false, 1000, 1002, 0, false, false, false}),
                         [](const testing::TestParamInfo<TicksCase>& param) { return param.param.name; });

} // namespace
