#include "engine/TimeReference.h"
#include "engine/BmpCodec.h"
#include "engine/EngineState.h"
#include "engine/HeadlessHost.h"
#include "engine/UnitsCounter.h"

#include "DrawnDisc.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <numeric>
#include <vector>

namespace {

struct MeanCase {
    std::vector<std::int32_t> angles;
    bool lastTry;
    int mean;
    int countAfter;
    bool manyAngles;
};

std::vector<std::int32_t> spread(int n, int from) {
    std::vector<std::int32_t> angles(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        angles[static_cast<std::size_t>(i)] = from + i % 50;
    }
    return angles;
}

int dialDistance(int a, int b) {
    const int d = std::abs(a - b) % 2880;
    return std::min(d, 2880 - d);
}

// The reader of the search on its own scratch buffers, as the calibration step makes it.
struct SearchRun {
    std::array<std::int16_t, 2880> thickness{};
    std::array<std::int16_t, 2880> edge{};
    TimeReferenceState state;

    void run(MonoBitmap& picture, int cx, int cy, bool lastTry = false) {
        UnitsCounter reader(thickness.data(), GraphCounter::Thresholds{}, 2880, edge.data());
        ReadingGeometry geometry;
        geometry.cx = static_cast<std::uint32_t>(cx);
        geometry.cy = static_cast<std::uint32_t>(cy);
        geometry.outerRadius = 692;
        geometry.innerRadius = 674;
        reader.FindTimeReference(picture, geometry, state, lastTry);
    }
};

} // namespace

TEST(MeanAngleTest, UnwrapsDropsOutliersAndRefusesCrowdedLists) {
    const std::vector<MeanCase> cases = {
        {{100, 110, 120}, false, 110, 3, false},
        // Both sides of 0: the sum 11520 gives 2880, reduced to 0 and returned as 1.
        {{2870, 2875, 5, 10}, false, 1, 4, false},
        {{2860, 2870, 20, 30}, false, 2885 % 2880, 4, false},
        // Angles far from the mean (207) are dropped and the count follows.
        {{100, 110, 120, 500}, false, 115, 2, false},
        // More than five angles well away from 0 outnumber those near it: no unwrapping.
        {{5, 2875, 300, 400, 500, 600, 700, 800}, false, 750, 2, false},
        {{}, false, 0, 0, false},
        {spread(199, 1000), false, 1024, 199, false},
        // 200 or more angles are refused with the count kept; on the last try up to 299 are used.
        {spread(250, 1000), false, 0, 250, true},
        {spread(250, 1000), true, 1024, 250, false},
        {spread(300, 1000), true, 0, 300, false},
    };
    for (const MeanCase& c : cases) {
        std::int32_t count = static_cast<std::int32_t>(c.angles.size());
        bool many = false;
        EXPECT_EQ(MeanAngle(c.angles.data(), count, c.lastTry, many), c.mean) << c.angles.size();
        EXPECT_EQ(count, c.countAfter);
        EXPECT_EQ(many, c.manyAngles);
    }
}

TEST(ScannerProfileTest, BackgroundAndCentringValueChooseProfileAndMarker) {
    TimeReferenceState state;
    ChooseScannerProfile(state, ScannerSettings{1, 0});
    EXPECT_EQ(state.scannerProfile, "EPSON");
    EXPECT_EQ(state.runMarker, 79);
    ChooseScannerProfile(state, ScannerSettings{0, 0});
    EXPECT_EQ(state.scannerProfile, "PANASONIC");
    EXPECT_EQ(state.runMarker, 81);
    ChooseScannerProfile(state, ScannerSettings{0, 77});
    EXPECT_EQ(state.runMarker, 77);
}

TEST(FindTimeReferenceTest, FindsTheSlotAngleOnABlackLid) {
    for (const int rotation : {13, 400, 1440, 2100, 2875}) {
        DrawnDisc disc;
        disc.rotation = rotation;
        disc.cx = 726;
        disc.cy = 727;
        MonoBitmap scan = disc.scan();
        SearchRun search;
        search.run(scan, 726, 727);
        EXPECT_TRUE(search.state.found) << rotation;
        EXPECT_LE(dialDistance(search.state.result, rotation), 2) << rotation << " -> " << search.state.result;
        EXPECT_EQ(search.state.attempt, 2); // found in the first attempt
        EXPECT_EQ(search.state.scannerProfile, "PANASONIC");
        // The slot's lines are list 1: between 61 and 199 of them.
        EXPECT_GE(search.state.lists.counts[0], 61);
        EXPECT_LT(search.state.lists.counts[0], 200);
    }
}

TEST(FindTimeReferenceTest, WhiteLidIsFoundWithTheOtherProfile) {
    DrawnDisc disc;
    disc.whiteLid = true;
    disc.rotation = 700;
    MonoBitmap scan = disc.scan();
    SearchRun search;
    search.run(scan, 722, 730);
    EXPECT_TRUE(search.state.found);
    EXPECT_LE(dialDistance(search.state.result, 700), 1) << search.state.result;
    EXPECT_EQ(search.state.attempt, 3);
    // The profile that worked stays for the next chart.
    EXPECT_EQ(search.state.scannerProfile, "EPSON");
    EXPECT_EQ(search.state.runMarker, 79);
}

TEST(FindTimeReferenceTest, ResultIsAtLeastTenAndZeroWithoutASlot) {
    DrawnDisc disc;
    disc.rotation = 0;
    MonoBitmap scan = disc.scan();
    SearchRun search;
    search.run(scan, 722, 730);
    EXPECT_TRUE(search.state.found);
    EXPECT_EQ(search.state.result, 10);

    // No slot at all: six attempts, nothing found, the result is the floor of 10.
    DrawnDisc noSlot;
    noSlot.slotHalfWidth = 0;
    MonoBitmap plain = noSlot.scan();
    SearchRun none;
    none.run(plain, 722, 730);
    EXPECT_FALSE(none.state.found);
    EXPECT_EQ(none.state.attempt, 7);
    EXPECT_EQ(none.state.result, 10);
}

TEST(FindTimeReferenceTest, CrowdedListHoldsBackAFewLinesUnlessLastTry) {
    // A narrower slot: fewer than 120 lines reach radius 160. An earlier search of the calibration loop met
    // a list too crowded to trust, so a find this small is held back unless this is the last candidate.
    DrawnDisc disc;
    disc.rotation = 900;
    disc.slotHalfWidth = 16;
    MonoBitmap scan = disc.scan();
    SearchRun search;
    search.state.manyAngles = true;
    search.run(scan, 722, 730);
    EXPECT_FALSE(search.state.found);
    // Every attempt found the slot and held it back; the last one (the other profile) finds nothing.
    EXPECT_EQ(search.state.attempt, 7);
    EXPECT_EQ(search.state.result, 10);
    MonoBitmap again = disc.scan();
    SearchRun last;
    last.state.manyAngles = true;
    last.run(again, 722, 730, true);
    EXPECT_TRUE(last.state.found);
    EXPECT_LE(dialDistance(last.state.result, 900), 1);
}

TEST(TimeReferenceSearchTest, PreparesTheOffsetOnlyInPass0WithAnImage) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "corvane_time_reference_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "scan.bmp";
    DrawnDisc disc;
    disc.rotation = 555;
    ASSERT_TRUE(writeBmpFile(file, disc.scan()));

    EngineState state;
    HeadlessHost host;
    state.lastLoadedFile = file;
    state.timeSearchCentre = {722, 730};
    state.calibrationPass = 0;
    EXPECT_TRUE(TimeReferenceSearch(state, host));
    EXPECT_LE(dialDistance(state.timeReference.preparedOffset, 555), 1);
    EXPECT_EQ(state.resolution, 300);
    EXPECT_EQ(state.imported.rowSize, 312);
    EXPECT_EQ(state.imported.rowCount, static_cast<std::int32_t>(std::filesystem::file_size(file) / 312));

    // Later passes read the turned snapshot: the offset stays 0.
    state.calibrationPass = 1;
    EXPECT_FALSE(TimeReferenceSearch(state, host));
    EXPECT_EQ(state.timeReference.preparedOffset, 0);
    // No image, or a file that cannot be read: no search, offset 0.
    state.calibrationPass = 0;
    host.present = false;
    EXPECT_FALSE(TimeReferenceSearch(state, host));
    EXPECT_EQ(state.timeReference.preparedOffset, 0);
    host.present = true;
    state.lastLoadedFile = dir / "missing.bmp";
    EXPECT_FALSE(TimeReferenceSearch(state, host));
    EXPECT_EQ(state.timeReference.preparedOffset, 0);
    std::filesystem::remove_all(dir);
}

TEST(FindTimeReferenceTest, MarksGoOnTheShownCopyOnly) {
    DrawnDisc disc;
    disc.rotation = 1000;
    const MonoBitmap scan = disc.scan();
    MonoBitmap shown = disc.scan();
    SearchRun search;
    UnitsCounter reader(search.thickness.data(), GraphCounter::Thresholds{}, 2880, search.edge.data());
    ReadingGeometry geometry;
    geometry.cx = 722;
    geometry.cy = 730;
    reader.FindTimeReference(scan, geometry, search.state, false, &shown);
    ASSERT_TRUE(search.state.found);
    // Under the black-lid profile the result line through the slot is painted white on the shown copy.
    const double a = search.state.result * 2.0 * std::numbers::pi / 2880.0;
    const int x = 722 + static_cast<int>(std::nearbyint(120 * std::cos(a)));
    const int y = 730 - static_cast<int>(std::nearbyint(120 * std::sin(a)));
    EXPECT_FALSE(scan.bit(x, y));
    EXPECT_TRUE(shown.bit(x, y));
}
