// The distance and consumption readers: band extremes, stroke counting and the round-the-clock fuel rule.
#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "engine/ConsoCounter.h"
#include "engine/KmCounter.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

namespace {

constexpr int kSteps = 2880;
using Buffer = std::array<std::int16_t, kSteps>;
using Row = std::tuple<char, int, int>;
constexpr GraphCounter::Thresholds kThresholds{0, 4, 8, 12};

struct OwnedList {
    TRecap list;
    explicit OwnedList(const std::vector<Row>& rows) {
        for (const auto& [kind, start, duration] : rows) {
            list.add(TActivite::create(kind, start, duration));
        }
    }
    ~OwnedList() { list.ClearAndFree(); }
    TActivite& operator[](int i) const { return *list.at(i); }
};

struct Km {
    Buffer thickness{};
    Buffer edge{};
    KmCounter counter{thickness.data(), kThresholds, kSteps, edge.data()};
    Km() {
        counter.setResolution(300, 5);
        edge.fill(290);
    }
    // The edge climbs `rise` pixels per half-minute over [from, to).
    void ramp(int from, int to, int rise) {
        for (int t = from; t < kSteps; ++t) {
            edge[t] = static_cast<std::int16_t>(edge[t] + rise * (std::min(t + 1, to) - from));
        }
    }
};

} // namespace

TEST(KmCounterTest, UnitAndExtremesFollowTheEdgeRange) {
    struct Case {
        int smallest, largest, unit, low, high;
    };
    // The search starts from the middle of the nominal extremes 271 and 318 (294).
    for (const Case& c : {Case{270, 320, 10, 271, 318}, Case{270, 318, 9, 271, 318}, Case{250, 340, 18, 271, 318},
                          Case{250, 341, 18, 251, 341}, Case{294, 296, 1, 295, 296}}) {
        Km km;
        km.edge.fill(294);
        km.edge[10] = static_cast<std::int16_t>(c.smallest);
        km.edge[20] = static_cast<std::int16_t>(c.largest);
        OwnedList list({{'R', 0, 2880}});
        km.counter.BuildList(list.list);
        EXPECT_EQ(km.counter.unit(), c.unit) << c.smallest << ".." << c.largest;
        EXPECT_EQ(km.counter.low(), c.low) << c.smallest << ".." << c.largest;
        EXPECT_EQ(km.counter.high(), c.high) << c.smallest << ".." << c.largest;
    }
}

TEST(KmCounterTest, NormalModeCountsTurnsAndCancelsOneThatComesTooSoon) {
    Km km;
    // Up from 1000, down from 1100, up again from 1200: two turns in the drive, 10 km.
    km.ramp(1000, 1100, 1);
    km.ramp(1100, 1200, -1);
    km.ramp(1200, 1250, 1);
    OwnedList list({{'R', 0, 900}, {'C', 900, 400}, {'R', 1300, 1580}});
    km.counter.BuildList(list.list);
    EXPECT_EQ(list[1].km(), 10);
    EXPECT_EQ(list[0].km(), 0);

    // A dip of one half-minute while climbing: the smoothed Differences turn down and, 2 half-minutes
    // later, up again; the second turn takes the first back, and the climb's end still counts once.
    Km noisy;
    noisy.ramp(1000, 1100, 4);
    noisy.edge[1050] = static_cast<std::int16_t>(noisy.edge[1050] - 16);
    noisy.ramp(1100, 1150, -2);
    OwnedList drive({{'R', 0, 900}, {'C', 900, 400}, {'R', 1300, 1580}});
    noisy.counter.BuildList(drive.list);
    EXPECT_EQ(drive[1].km(), 5);
}

TEST(KmCounterTest, LongPausesAreNotCountedAndShortOnesLoseTheirDistance) {
    Km km;
    // A turn inside a 40-half-minute rest is not counted; inside a 20-half-minute rest it is counted and
    // dropped (normal mode never carries distance).
    km.ramp(500, 600, 1);
    km.ramp(600, 700, -1);  // turn at 600, in the long rest
    km.ramp(1200, 1300, 1); // turn at 1300, in the short rest
    km.ramp(1300, 1400, -1);
    OwnedList list(
        {{'R', 0, 580}, {'R', 580, 40}, {'C', 620, 680}, {'R', 1290, 20}, {'C', 1310, 200}, {'R', 1510, 1370}});
    km.counter.BuildList(list.list);
    EXPECT_EQ(list[1].km(), 0);
    EXPECT_EQ(list[3].km(), 0);
    EXPECT_EQ(list[2].km() + list[4].km(), 5); // only the turn at 1400 (the climb from 1300) counts
}

// A zig-zag that faded on the scan: driving half-minutes without any trace above the noise are counted, so that
// the reading can say its km may be too low.
TEST(KmCounterTest, CountsTheDrivingWhereTheTraceWasMissing) {
    Km km;
    km.thickness.fill(8);
    for (int t = 1100; t < 1160; ++t) {
        km.thickness[t] = 3; // at or below the noise: missing
    }
    for (int t = 2000; t < 2100; ++t) {
        km.thickness[t] = 2; // missing too, but during rest
    }
    km.counter.FilterSamples();
    OwnedList list({{'R', 0, 1000}, {'C', 1000, 200}, {'R', 1200, 1680}});
    km.counter.BuildList(list.list);
    EXPECT_EQ(km.counter.drivingSampled(), 200);
    EXPECT_EQ(km.counter.fadedDriving(), 60);
}

TEST(KmCounterTest, FixedRadiiModeFollowsTheTravelBetweenTheExtremes) {
    Km km;
    km.counter.setFixedRadii(true);
    // Full strokes between the nominal extremes 271 and 318 (unit 9): down, up, down.
    km.edge.fill(271);
    km.ramp(1000, 1047, 1);
    km.ramp(1047, 1094, -1);
    km.ramp(1094, 1141, 1);
    OwnedList list({{'R', 0, 900}, {'C', 900, 400}, {'R', 1300, 1580}});
    km.counter.BuildList(list.list);
    EXPECT_EQ(km.counter.unit(), 9);
    EXPECT_EQ(list[1].km(), 15);
}

TEST(KmCounterTest, WriteBackDrawsAZigZagForDrivingAndAFlatLineElsewhere) {
    Km km;
    OwnedList list({{'R', 0, 100}, {'C', 100, 20}, {'R', 120, 2760}});
    list[1].setKm(10);
    ReadingGeometry geometry;
    geometry.innerRadius = 271;
    geometry.outerRadius = 318;
    km.counter.WriteBack(list.list, geometry);
    EXPECT_EQ(km.thickness[50], 2);
    EXPECT_EQ(km.edge[50], 271 + 24);
    EXPECT_EQ(km.thickness[100], 8);
    EXPECT_EQ(km.edge[100], 295);      // phase 0
    EXPECT_EQ(km.edge[105], 295 + 36); // a quarter turn: sin(5 * 0.1 * pi) = 1
    EXPECT_EQ(km.edge[200], km.edge[119]);
}

namespace {

struct Conso {
    Buffer thickness{};
    Buffer edge{};
    ConsoCounter counter{thickness.data(), kThresholds, kSteps, edge.data()};
    Conso() {
        ReadingGeometry geometry;
        geometry.consoStepFlag = 1;
        geometry.consoThreshold = 5;
        counter.setGeometry(geometry);
    }
    // A peak of the trace with its top at t.
    void peak(int t) {
        for (int d = -5; d <= 5; ++d) {
            const int at = t + d;
            thickness[static_cast<std::size_t>(at)] = static_cast<std::int16_t>(4 * (6 - std::abs(d)));
        }
    }
};

} // namespace

TEST(ConsoCounterTest, PeaksCountDuringDrivingAndWithFuel24hAlsoJustAfter) {
    for (const bool fuel24h : {false, true}) {
        Conso conso;
        conso.counter.setFuel24h(fuel24h);
        conso.peak(1050);
        conso.peak(1140); // in the availability that starts 20 half-minutes after the drive ended
        conso.peak(1500); // an hour and more after it
        OwnedList list({{'R', 0, 1000}, {'C', 1000, 100}, {'R', 1100, 20}, {'D', 1120, 80}, {'R', 1200, 1680}});
        conso.counter.BuildList(list.list);
        EXPECT_EQ(list[1].conso(), fuel24h ? 10 : 5) << fuel24h;
        EXPECT_EQ(list[3].conso(), 0) << fuel24h;
        EXPECT_EQ(list[4].conso(), 0) << fuel24h;
    }
}

TEST(ConsoCounterTest, ALowPeakOrAListWithoutDrivingGetsNoConsumption) {
    Conso conso;
    conso.peak(1050);
    OwnedList noDrive({{'R', 0, 1000}, {'T', 1000, 100}, {'R', 1100, 1780}});
    conso.counter.BuildList(noDrive.list);
    EXPECT_EQ(noDrive[1].conso(), 0);

    ReadingGeometry geometry;
    geometry.consoStepFlag = 0;
    geometry.consoThreshold = 20; // the peak's top is 24, its sides below: only a 2-unit stroke at 21+
    conso.counter.setGeometry(geometry);
    OwnedList drive({{'R', 0, 1000}, {'C', 1000, 100}, {'R', 1100, 1780}});
    conso.counter.BuildList(drive.list);
    EXPECT_EQ(drive[1].conso(), 2);
    geometry.consoThreshold = 24;
    conso.counter.setGeometry(geometry);
    conso.counter.BuildList(drive.list);
    EXPECT_EQ(drive[1].conso(), 0);
}
