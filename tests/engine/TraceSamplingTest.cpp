// The trace sampling framework: buffer views, the two radial samplers and the drawing of a trace.
#include "BitmapStrings.h"

#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "engine/ActiCounter.h"
#include "engine/DataRead.h"
#include "engine/GraphCounter.h"
#include "engine/MonoBitmap.h"
#include "engine/RgbRaster.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr int kSteps = 2880;
using Buffer = std::array<std::int16_t, kSteps>;

// A reader that keeps its samples as read and notes the lines it scanned in full.
class RawCounter : public GraphCounter {
public:
    RawCounter(Buffer& thickness, Buffer& edge) : GraphCounter(thickness.data(), {0, 4, 8, 12}, kSteps, edge.data()) {}
    std::uint32_t TraceColour(const TActivite&) const override { return 0x0000FF; }
    void FilterSamples() override {}
    void WriteBack(const TRecap&, const ReadingGeometry&) override {}
    void KeepLongestRun(bool& inRun, int length, int radius, int t) override {
        scanned.insert(t);
        GraphCounter::KeepLongestRun(inRun, length, radius, t);
    }
    void scanLineOf(int t, int p) { scanLine(t, p); }
    // ReadActivityTrace read point by point through CountSetPixels, ExtendInward and ExtendOutward.
    void trackPointByPoint(int minimumThickness, int tolerance) {
        m_thickness.clear();
        m_edge.clear();
        const int inner = m_geometry.innerRadius;
        const int outer = m_geometry.outerRadius;
        bool tracking = false;
        int c = 0;
        for (int t = 0; t < kSteps; ++t) {
            const int p = (t + m_geometry.timeOffset) % kSteps;
            if (tracking) {
                int count = 0;
                int out = c;
                CountSetPixels(count, out, c, m_edge[t - 1] - 1, p);
                ExtendInward(count, out, c - 1, inner, p);
                ExtendOutward(count, p, m_edge[t - 1], outer);
                if (m_thickness[t - 1] - tolerance < count && count < m_thickness[t - 1] + tolerance &&
                    count >= minimumThickness - 1) {
                    m_thickness[t] = static_cast<std::int16_t>(count);
                    m_edge[t] = static_cast<std::int16_t>(out + count);
                    c = out;
                    continue;
                }
            }
            scanLine(t, p);
            c = m_edge[t] - m_thickness[t];
            tracking = m_thickness[t] >= minimumThickness - 1;
        }
    }
    std::set<int> scanned;
};

// A ring of set points around (cx, cy): each dial position gets the radii [inner, outer(p)] set, exactly as
// the readers address them.
MonoBitmap ringPicture(int side, int cx, int cy, int inner, int outerNormal, int outerWide, int wideFrom, int wideTo) {
    MonoBitmap picture(side, side, false);
    const DialTables& trig = readerDialTables();
    for (int p = 0; p < kSteps; ++p) {
        const int outer = p >= wideFrom && p < wideTo ? outerWide : outerNormal;
        for (int r = inner; r <= outer; ++r) {
            picture.setBit(trig.pointX(cx, r, p), trig.pointY(cy, r, p), true);
        }
    }
    return picture;
}

} // namespace

TEST(DataReadTest, SmoothDifferencesAndClearAreCyclic) {
    std::array<std::int16_t, 4> v{0, 0, 4, 0};
    const DataRead view(v.data(), 4);
    view.Smooth({1, 2, 1});
    EXPECT_EQ(v, (std::array<std::int16_t, 4>{0, 1, 2, 1}));

    // Negative sums truncate toward 0; an even number of weights changes nothing.
    v = {0, 0, -4, 0};
    view.Smooth({1, 2, 1});
    EXPECT_EQ(v, (std::array<std::int16_t, 4>{0, -1, -2, -1}));
    view.Smooth({1, 1});
    EXPECT_EQ(v, (std::array<std::int16_t, 4>{0, -1, -2, -1}));

    std::array<std::int16_t, 4> d{};
    v = {5, 7, 4, 9};
    view.Differences(DataRead(d.data(), 4));
    EXPECT_EQ(d, (std::array<std::int16_t, 4>{-4, 2, -3, 5}));

    view.clear();
    EXPECT_EQ(v, (std::array<std::int16_t, 4>{}));
}

TEST(GraphCounterTest, SamplePointsRoundHalfToEven) {
    for (const double v : {0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 261.49999999, 261.5, -300.5, 0.0, 7.0}) {
        EXPECT_EQ(roundHalfEven(v), static_cast<int>(std::lrint(v))) << v;
    }
    const DialTables& trig = readerDialTables();
    for (int p = 0; p < kSteps; p += 7) {
        for (int r = 0; r < 500; r += 13) {
            ASSERT_EQ(100 + roundHalfEven(r * static_cast<double>(trig.cosAt(p))), trig.pointX(100, r, p));
            ASSERT_EQ(100 - roundHalfEven(r * static_cast<double>(trig.sinAt(p))), trig.pointY(100, r, p));
        }
    }
}

TEST(GraphCounterTest, LongestRunKeepsTheFirstOfEqualRunsAndItsEndRadius) {
    // One row through the centre (x = 31); dial position 0 points left, so radius r is x = 31 - r.
    //                                    x: 0         1         2         3
    //                                       01234567890123456789012345678901
    const MonoBitmap runs = bitmapFromStrings({"..........XXXXX..XXXXX..XXX....."});
    const MonoBitmap toOuter = bitmapFromStrings({".XXXXX.........XXX.............."});
    Buffer thickness{};
    Buffer edge{};
    RawCounter reader(thickness, edge);
    ReadingGeometry geometry;
    geometry.cx = 31;
    geometry.cy = 0;
    geometry.innerRadius = 2;
    geometry.outerRadius = 30;

    reader.ReadTraceRuns(MonoView::of(runs), geometry);
    EXPECT_EQ(thickness[0], 5); // runs of 3, 5 and 5 pixels: the inner 5 (radii 10..14)
    EXPECT_EQ(edge[0], 15);     // the first radius past the run

    reader.ReadTraceRuns(MonoView::of(toOuter), geometry);
    EXPECT_EQ(thickness[0], 5); // radii 26..30
    EXPECT_EQ(edge[0], 30);     // a run reaching the outer radius ends there

    // The time offset turns time t into dial position t + offset: time 2880 - 100 reads position 0.
    geometry.timeOffset = 100;
    reader.ReadTraceRuns(MonoView::of(runs), geometry);
    EXPECT_EQ(thickness[kSteps - 100], 5);
    EXPECT_EQ(thickness[0], 0);
}

TEST(GraphCounterTest, TrackingSamplerFallsBackToScanWhereTheThicknessJumps) {
    // A ring 5 pixels thick that is 13 pixels thick on positions 1000..1099. Neighbouring positions share
    // pixels, so the tracked thickness wobbles by a pixel; a tolerance of 4 lets only the real jumps through.
    const MonoBitmap ring = ringPicture(400, 200, 200, 150, 154, 162, 1000, 1100);
    Buffer thickness{};
    Buffer edge{};
    RawCounter reader(thickness, edge);
    ReadingGeometry geometry;
    geometry.cx = 200;
    geometry.cy = 200;
    geometry.innerRadius = 120;
    geometry.outerRadius = 190;

    reader.ReadActivityTrace(MonoView::of(ring), geometry, 4, 4);
    // Full scans: the first line, then the line where the thickness grows and the one where it shrinks.
    ASSERT_EQ(reader.scanned.size(), 3u);
    const std::vector<int> scanned(reader.scanned.begin(), reader.scanned.end());
    EXPECT_EQ(scanned[0], 0);
    EXPECT_NEAR(scanned[1], 1000, 3);
    EXPECT_NEAR(scanned[2], 1100, 3);
    EXPECT_NEAR(thickness[500], 5, 1);
    EXPECT_NEAR(edge[500], 155, 1);
    EXPECT_NEAR(thickness[1050], 13, 1);
    EXPECT_NEAR(edge[1050], 163, 1);
    EXPECT_NEAR(thickness[1500], 5, 1);
}

TEST(GraphCounterTest, TrackingSamplerScansAgainWhileTheTraceIsTooThin) {
    // A ring too thin to track (thinner than minimum - 1): every line is scanned.
    const MonoBitmap ring = ringPicture(400, 200, 200, 150, 150, 150, 0, 0);
    Buffer thickness{};
    Buffer edge{};
    RawCounter reader(thickness, edge);
    ReadingGeometry geometry;
    geometry.cx = 200;
    geometry.cy = 200;
    geometry.innerRadius = 120;
    geometry.outerRadius = 190;
    reader.ReadActivityTrace(MonoView::of(ring), geometry, 4, 2);
    EXPECT_EQ(reader.scanned.size(), static_cast<std::size_t>(kSteps));
    EXPECT_NEAR(thickness[5], 1, 1);
}

TEST(GraphCounterTest, BandReadFromLineBitsMatchesThePointByPointRule) {
    // Noise of every density, with the band inside the picture, crossing its edge, and with either palette: the
    // samplers read each line's bits at once where they can and must give what a read point by point gives.
    struct Case {
        int cx;
        int cy;
        bool swapPalette;
    };
    for (const Case& c : {Case{100, 100, false}, Case{100, 100, true}, Case{20, 150, false}, Case{185, 15, true}}) {
        SCOPED_TRACE(testing::Message() << "centre " << c.cx << "," << c.cy << " swapped " << c.swapPalette);
        MonoBitmap picture(200, 200, false);
        if (c.swapPalette) {
            picture.setPalette(MonoBitmap::kWhite, MonoBitmap::kBlack);
        }
        std::mt19937 random(static_cast<unsigned>(c.cx * 1000 + c.cy));
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 200; ++x) {
                // Denser towards the middle, so that lines carry long runs as well as specks.
                const int d = std::abs(x - 100) + std::abs(y - 100);
                picture.setBit(x, y, static_cast<int>(random() % 200) > d);
            }
        }
        ReadingGeometry geometry;
        geometry.cx = static_cast<std::uint32_t>(c.cx);
        geometry.cy = static_cast<std::uint32_t>(c.cy);
        geometry.innerRadius = 10;
        geometry.outerRadius = 60;
        geometry.timeOffset = 17;
        Buffer thickness{};
        Buffer edge{};
        RawCounter reader(thickness, edge);
        Buffer expectedThickness{};
        Buffer expectedEdge{};
        RawCounter expected(expectedThickness, expectedEdge);
        expected.setPicture(MonoView::of(picture));
        expected.setGeometry(geometry);
        for (int t = 0; t < kSteps; ++t) {
            expected.scanLineOf(t, (t + geometry.timeOffset) % kSteps);
        }
        reader.ReadTraceRuns(MonoView::of(picture), geometry);
        EXPECT_EQ(thickness, expectedThickness);
        EXPECT_EQ(edge, expectedEdge);

        // The tracking sampler through the bits against its point-by-point helpers.
        reader.ReadActivityTrace(MonoView::of(picture), geometry, 4, 3);
        expected.trackPointByPoint(4, 3);
        EXPECT_EQ(thickness, expectedThickness);
        EXPECT_EQ(edge, expectedEdge);
    }
}

TEST(GraphCounterTest, KeepFirstRunCollectsCandidateAnglesByLength) {
    Buffer thickness{};
    Buffer edge{};
    RawCounter reader(thickness, edge);
    CandidateAngles lists;
    reader.setCandidateAngles(&lists);
    bool inRun = true;
    reader.KeepFirstRun(inRun, 78, 79, 120, 7); // one short of the marker: lists 2 to 5
    EXPECT_FALSE(inRun);
    EXPECT_EQ(thickness[7], 78);
    EXPECT_EQ(edge[7], 120);
    EXPECT_EQ(lists.counts, (std::array<std::int32_t, 5>{0, 1, 1, 1, 1}));
    EXPECT_EQ(lists.angles[1][0], 7);

    inRun = true;
    reader.KeepFirstRun(inRun, 90, 79, 160, 7); // a second run on the same line is not kept
    EXPECT_EQ(thickness[7], 78);
    EXPECT_EQ(lists.counts, (std::array<std::int32_t, 5>{0, 1, 1, 1, 1}));
}

TEST(GraphCounterTest, DrawTraceDrawsEachSampleInItsActivityColour) {
    Buffer thickness{};
    Buffer edge{};
    ActiCounter reader(thickness.data(), {0, 4, 8, 12}, kSteps, edge.data());
    ActivityColours colours;
    colours.driving = 0x0000FF; // red, as a settings colour
    colours.rest = 0x00FF00;
    reader.setColours(colours);
    // Position 720 points up: a stroke from radius 59 in to radius 50 above (50, 70).
    thickness[720] = 10;
    edge[720] = 60;
    thickness[1440] = 10;
    edge[1440] = 60;
    RgbRaster display(130, 100);
    RgbCanvas canvas(display.data(), display.width(), display.height(), display.width());
    ReadingGeometry geometry;
    geometry.cx = 50;
    geometry.cy = 70;
    TRecap list;
    TActivite driving('C', 720, 1);
    TActivite rest('R', 1440, 1);
    list.add(&driving);
    list.add(&rest);
    DrawTrace(reader, canvas, list, geometry);
    EXPECT_EQ(display.pixel(50, 70 - 59), 0xFFFF0000u);
    EXPECT_EQ(display.pixel(50, 70 - 51), 0xFFFF0000u);
    EXPECT_EQ(display.pixel(50, 70 - 61), RgbRaster::kWhite);
    // Rest is not drawn (position 1440 points right).
    EXPECT_EQ(display.pixel(50 + 55, 70), RgbRaster::kWhite);
}
