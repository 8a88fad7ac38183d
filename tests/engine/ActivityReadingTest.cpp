// The activity reader's classification and cleaning, and the building of the activity list.
#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "engine/ActiCounter.h"
#include "engine/BuildActivityList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int kSteps = 2880;
using Buffer = std::array<std::int16_t, kSteps>;
using Row = std::tuple<char, int, int>; // kind, start, duration

// A list of activities built by the test; frees what is left in it.
struct OwnedList {
    TRecap list;
    explicit OwnedList(const std::vector<Row>& rows = {}, int accuracy = 1) {
        list.setAccuracy(accuracy);
        for (const auto& [kind, start, duration] : rows) {
            list.add(TActivite::create(kind, start, duration));
        }
    }
    ~OwnedList() { list.ClearAndFree(); }
    std::vector<Row> rows() const {
        std::vector<Row> out;
        for (const TActivite* a : list) {
            out.emplace_back(a->kind(), a->start(), a->duration());
        }
        return out;
    }
};

struct Reader {
    Buffer thickness{};
    Buffer edge{};
    ActiCounter counter{thickness.data(), {0, 4, 8, 12}, kSteps, edge.data()};
    Reader() { counter.setResolution(300, 5); }
};

} // namespace

TEST(ActiCounterTest, KindOfThicknessAndTolerance) {
    Reader reader;
    const std::vector<std::pair<int, char>> table{{11, 'C'}, {40, 'C'}, {10, 'T'}, {7, 'T'},
                                                  {6, 'D'},  {3, 'D'},  {2, 'R'},  {0, 'R'}};
    for (const auto& [thickness, kind] : table) {
        EXPECT_EQ(reader.counter.KindOfThickness(thickness), kind) << thickness;
    }
    EXPECT_EQ(reader.counter.tolerance(), 2);
    ActiCounter wide(reader.thickness.data(), {0, 8, 16, 24}, kSteps, reader.edge.data());
    EXPECT_EQ(wide.tolerance(), 6);
}

TEST(ActiCounterTest, FilterSamplesDropsStrayStrokesAndCapsThickness) {
    Reader reader;
    auto& th = reader.thickness;
    auto& ed = reader.edge;
    // Common inner edge 200.
    for (int t = 0; t < kSteps; ++t) {
        th[t] = 6;
        ed[t] = 206;
    }
    th[100] = 4; // starts at 230: more than 22 pixels out
    ed[100] = 234;
    th[200] = 30; // too thick: capped to 12 + 6 keeping the inner edge
    ed[200] = 230;
    th[301] = 3; // ends at 204, but sample 300 starts at 210: inside the previous one's inner edge
    ed[301] = 204;
    th[300] = 2;
    ed[300] = 212;
    reader.counter.FilterSamples();
    EXPECT_EQ(th[100], 0);
    EXPECT_EQ(ed[100], 0);
    EXPECT_EQ(th[200], 18);
    EXPECT_EQ(ed[200], 218);
    EXPECT_EQ(th[301], 0);
    EXPECT_EQ(ed[301], 0);
    EXPECT_EQ(th[302], 6);
}

// Print in the band: driving-thick runs whose edges the chart's driving strokes do not share.
TEST(ActiCounterTest, FilterSamplesDropsPrintThatNoDrivingStrokeLinesUpWith) {
    struct Case {
        const char* what;
        int inner;
        int outer;
        bool kept;
    };
    // The chart's driving strokes run from 200 to 226; the limit is 8 pixels at 300 dpi.
    const std::vector<Case> cases{
        {"a symbol standing beyond the strokes' middle", 215, 240, false},
        {"a symbol inside that ends short of the strokes' edge", 197, 214, false},
        {"a stroke a little off both edges", 203, 222, true},
        {"a stroke with print reaching beyond it", 200, 245, true},
    };
    for (const Case& c : cases) {
        Reader reader;
        for (int t = 0; t < 200; ++t) {
            reader.thickness[t] = 26;
            reader.edge[t] = 226;
        }
        reader.thickness[1000] = static_cast<std::int16_t>(c.outer - c.inner);
        reader.edge[1000] = static_cast<std::int16_t>(c.outer);
        reader.counter.FilterSamples();
        EXPECT_EQ(reader.thickness[1000] > 0, c.kept) << c.what;
        EXPECT_EQ(reader.thickness[100], 18) << c.what;
    }
    // Too little driving to know where strokes run: nothing is taken for print.
    Reader few;
    for (int t = 0; t < 20; ++t) {
        few.thickness[t] = 26;
        few.edge[t] = 226;
    }
    few.thickness[1000] = 25;
    few.edge[1000] = 240;
    few.counter.FilterSamples();
    EXPECT_EQ(few.thickness[1000], 18);
}

TEST(ActiCounterTest, BuildListReadsOneSamplePerHalfMinuteAndRefusesAnAllDrivingDay) {
    Reader reader;
    OwnedList samples;
    for (int t = 1000; t < 1100; ++t) {
        reader.thickness[t] = 12;
    }
    reader.counter.BuildList(samples.list);
    EXPECT_EQ(samples.rows(), (std::vector<Row>{{'R', 0, 1000}, {'C', 1000, 100}, {'R', 1100, 1780}}));
    EXPECT_FALSE(reader.counter.wantsBeep());
    samples.list.ClearAndFree();

    reader.thickness.fill(12);
    reader.counter.BuildList(samples.list);
    EXPECT_EQ(samples.rows(), (std::vector<Row>{{'R', 0, 2880}}));
    EXPECT_TRUE(reader.counter.wantsBeep());
    EXPECT_EQ(reader.thickness[5], 0);
}

TEST(ActiCounterTest, WriteBackGivesEachKindItsThresholdOutsideTheBand) {
    Reader reader;
    reader.thickness.fill(99);
    OwnedList list({{'R', 0, 10}, {'C', 10, 2}, {'T', 12, 1}, {'D', 2879, 2}});
    ReadingGeometry geometry;
    geometry.outerRadius = 250;
    reader.counter.WriteBack(list.list, geometry);
    EXPECT_EQ(reader.thickness[5], 99); // rest is left alone
    EXPECT_EQ(reader.thickness[10], 11);
    EXPECT_EQ(reader.edge[11], 261);
    EXPECT_EQ(reader.thickness[12], 7);
    EXPECT_EQ(reader.thickness[2879], 3);
    EXPECT_EQ(reader.thickness[0], 3); // wraps past midnight
    EXPECT_EQ(reader.edge[0], 253);
}

TEST(BuildActivityListTest, ShortPiecesAtTheStartGoToTheFirstLongActivity) {
    OwnedList samples({{'C', 0, 1}, {'T', 1, 2}, {'C', 3, 1}, {'R', 4, 2000}, {'C', 2004, 876}}, 3);
    samples.list.at(0)->setKm(5);
    samples.list.at(2)->setKm(5);
    OwnedList activities;
    buildActivityList(samples.list, activities.list);
    // The day starts after the longest rest: the drive, then the rest with the short pieces' time.
    EXPECT_EQ(activities.rows(), (std::vector<Row>{{'C', 2004, 876}, {'R', 0, 2004}}));
    // Their distance goes to the next driving activity.
    EXPECT_EQ(activities.list.at(0)->km(), 10);
}

TEST(BuildActivityListTest, AMinuteOfDrivingAfterWorkBecomesWork) {
    OwnedList samples({{'R', 0, 1000}, {'T', 1000, 40}, {'C', 1040, 2}, {'R', 1042, 1838}}, 2);
    samples.list.at(2)->setKm(5);
    OwnedList activities;
    buildActivityList(samples.list, activities.list);
    EXPECT_EQ(activities.rows(), (std::vector<Row>{{'T', 1000, 42}, {'R', 1042, 2838}}));
    EXPECT_EQ(activities.list.at(0)->km(), 0);
    EXPECT_EQ(samples.list.count(), 3); // the minute of driving is freed from the samples
}

TEST(BuildActivityListTest, ARestAcrossMidnightIsJoinedAtTheEnd) {
    OwnedList samples({{'R', 0, 300}, {'C', 300, 500}, {'R', 800, 2080}});
    OwnedList activities;
    buildActivityList(samples.list, activities.list);
    EXPECT_EQ(activities.rows(), (std::vector<Row>{{'C', 300, 500}, {'R', 800, 2380}}));
}

TEST(BuildActivityListTest, ShortPiecesAreAbsorbedAndBoundariesGoToWholeMinutes) {
    // Accuracy 4: the availability piece of 3 goes into the work before it; odd boundaries move down.
    OwnedList samples({{'R', 0, 601}, {'T', 601, 100}, {'D', 701, 3}, {'C', 704, 301}, {'R', 1005, 1875}}, 4);
    samples.list.at(3)->setKm(40);
    OwnedList activities;
    int totalsCalls = 0;
    buildActivityList(samples.list, activities.list, [&] { ++totalsCalls; });
    EXPECT_EQ(activities.rows(), (std::vector<Row>{{'T', 602, 102}, {'C', 704, 300}, {'R', 1004, 2478}}));
    EXPECT_EQ(activities.list.at(1)->km(), 40);
    EXPECT_EQ(totalsCalls, 1);
    // The durations still cover the day.
    int sum = 0;
    for (const TActivite* a : activities.list) {
        sum += a->duration();
    }
    EXPECT_EQ(sum, 2880);
}

TEST(BuildActivityListTest, ADayWithoutRestKeepsItsOrder) {
    OwnedList samples({{'T', 0, 1000}, {'C', 1000, 1880}});
    OwnedList activities;
    buildActivityList(samples.list, activities.list);
    EXPECT_EQ(activities.rows(), (std::vector<Row>{{'T', 0, 1000}, {'C', 1000, 1880}}));
}
