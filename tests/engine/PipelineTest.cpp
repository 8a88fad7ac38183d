#include "activities/TActivite.h"
#include "engine/BmpCodec.h"
#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"
#include "engine/HeadlessHost.h"
#include "engine/ScanReading.h"
#include "engine/WorkFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kScanWidth = 1445;
constexpr int kScanHeight = 1461;
constexpr int kCx = 722;
constexpr int kCy = 730;

// A scan as the scanner writes it with its black lid: black corners, centre hole and keyway slot, white
// paper with a thin printed circle. Palette index 0 black, 1 white.
const MonoBitmap& drawnScan() {
    static const MonoBitmap scan = [] {
        MonoBitmap bitmap(kScanWidth, kScanHeight, false);
        bitmap.setDotsPerInch(300);
        for (int y = 0; y < kScanHeight; ++y) {
            for (int x = 0; x < kScanWidth; ++x) {
                const double d = std::hypot(x - kCx, y - kCy);
                const bool lid = d > 700 || d < 92 || (x > kCx && std::abs(y - kCy) < 10 && d < 170);
                const bool ink = std::abs(d - 262) < 1.5;
                bitmap.setBit(x, y, !lid && !ink);
            }
        }
        return bitmap;
    }();
    return scan;
}

class Pipeline : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("corvane-pipeline-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        state.dataDirectory = m_dir / "data";
        state.settings.options.graphicAngCorrection = true;
        // A tachograph type whose bands the drawn disc leaves blank: every half-minute reads as rest.
        TachographType& type = state.settings.tachographs[0];
        type = {1, "Test", 400, 330, 318, 270, 250, 230, 4, 12, 8, 4};
        state.chart(1).tachographType = 1;
        host.file = m_dir / "scan.bmp";
        ASSERT_TRUE(writeBmpFile(host.file, drawnScan()));
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path data(const char* name) const { return m_dir / "data" / name; }

    EngineState state;
    HeadlessHost host;
    fs::path m_dir;
};

} // namespace

TEST_F(Pipeline, AutomaticReadingRunsBothPassesEndToEnd) {
    const ChartReading reading = ReadNewImage(state, host);
    ASSERT_TRUE(reading);
    EXPECT_TRUE(host.messages.empty()) << host.messages.front().text;
    EXPECT_EQ(state.calibrationPass, 2);
    EXPECT_TRUE(state.listStage);
    EXPECT_EQ(state.resolution, 300);
    EXPECT_EQ(state.chartCount, 1);
    EXPECT_EQ(state.chart(1).label, "1");
    EXPECT_EQ(host.assignmentsPrepared, 1);
    EXPECT_EQ(host.waitDepth, 0);
    EXPECT_GT(host.readStateUpdates, 0);
    EXPECT_TRUE(state.workingImage.isEmpty());

    // Pass 0 cut 1024 pixels and wrote the snapshot; pass 1 cut 944 pixels from the snapshot.
    EXPECT_EQ(readBmpFile(data(kDiscSnapshotFile)).bitmap.width(), 1024);
    EXPECT_EQ(fs::file_size(data(kScanImageFile)), 1024u * 1024u / 8u);
    const TDisque& chart = state.chart(1);
    EXPECT_EQ(chart.discImage.width(), 944);
    EXPECT_EQ(chart.discBitmap.width(), 944);
    ASSERT_EQ(chart.displayBitmap.width(), 944);
    // The hole is a trace pixel (set, shown dark); the paper is unset and shown light.
    EXPECT_EQ(ReadPixel(chart.discImage, 472, 472), 1);
    EXPECT_EQ(chart.displayBitmap.pixel(472, 472), RgbRaster::kBlack);
    EXPECT_EQ(chart.displayBitmap.pixel(472 - 200, 472), RgbRaster::kWhite);
    EXPECT_EQ(chart.displayBitmap.pixel(472 - 262, 472), RgbRaster::kBlack); // the printed circle

    // What the reading returns: the first pass's centre on the scan (the drawn disc's), the list and totals.
    EXPECT_TRUE(reading.listReady);
    EXPECT_TRUE(reading.messages.empty());
    EXPECT_FALSE(reading.calibrationFailed);
    EXPECT_EQ(reading.activities, &state.activityList(1));
    EXPECT_EQ(reading.totals.rest, state.dayTotals(1).rest);
    EXPECT_EQ(reading.dayStart, chart.dayStart);
    EXPECT_EQ(reading.dayEnd, chart.dayEnd);
    EXPECT_NEAR(reading.centre.x, kCx, 3);
    EXPECT_NEAR(reading.centre.y, kCy, 3);

    // The stand-in readers give a day of rest.
    ASSERT_EQ(state.activityList(1).count(), 1);
    EXPECT_EQ(state.activityList(1).first()->kind(), 'R');
    EXPECT_EQ(state.dayTotals(1).rest, 2880);
    EXPECT_EQ(state.chart(1).routeActivities.count(), 0);
    for (int slot = 2; slot <= EngineState::kSlots; ++slot) {
        EXPECT_TRUE(state.sampleList(slot).isEmpty());
        EXPECT_TRUE(state.activityList(slot).isEmpty());
    }

    // A second chart is read the same way, from pass 0 again.
    ASSERT_TRUE(ReadNewImage(state, host));
    EXPECT_EQ(state.calibrationPass, 2);
    EXPECT_EQ(state.activityList(1).count(), 1);
}

// The library entry reads a decoded scan as the client reads its file, reading and writing no file and leaving the
// state's flags as they were; a bitmap without a picture is refused with a message.
TEST_F(Pipeline, ReadScanReadsADecodedScanAsTheClientReadsItsFile) {
    // A snapshot a client reading left in the data folder: the reading in memory neither reads nor removes it.
    ASSERT_TRUE(writeBmpFile(data(kDiscSnapshotFile), TemplateBitmap("DISQUETIS0")));
    const auto snapshotTime = fs::last_write_time(data(kDiscSnapshotFile));
    const auto kinds = [](const TRecap& list) {
        std::vector<std::array<int, 3>> rows;
        for (const TActivite* a : list) {
            rows.push_back({a->kind(), a->start(), a->duration()});
        }
        return rows;
    };
    const auto options = [](const std::string& name, bool displayPicture) {
        ReadingOptions o;
        o.scanName = name;
        o.displayPicture = displayPicture;
        return o;
    };

    const ChartReading inMemory = ReadScan(state, copyBitmap(drawnScan()), options("drawn.bmp", false));
    ASSERT_TRUE(inMemory);
    EXPECT_TRUE(inMemory.listReady);
    EXPECT_TRUE(inMemory.messages.empty());
    const auto readInMemory = kinds(*inMemory.activities);
    EXPECT_EQ(state.chartFileName, "drawn.bmp");
    EXPECT_TRUE(state.chart(1).displayBitmap.isEmpty());
    EXPECT_TRUE(state.workFilesOnDisk);
    EXPECT_TRUE(state.displayWanted);
    EXPECT_TRUE(state.heldFiles.scan.isEmpty());
    EXPECT_TRUE(state.heldFiles.discSnapshot.isEmpty());
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_dir / "data")) {
        files.push_back(entry.path().filename());
    }
    EXPECT_EQ(files, std::vector<fs::path>{kDiscSnapshotFile});
    EXPECT_EQ(fs::last_write_time(data(kDiscSnapshotFile)), snapshotTime);

    const ChartReading fromFile = ReadNewImage(state, host);
    ASSERT_TRUE(fromFile.listReady);
    EXPECT_EQ(inMemory.centre.x, fromFile.centre.x);
    EXPECT_EQ(inMemory.centre.y, fromFile.centre.y);
    EXPECT_EQ(inMemory.timeOffset, fromFile.timeOffset);
    EXPECT_EQ(inMemory.dayStart, fromFile.dayStart);
    EXPECT_EQ(inMemory.dayEnd, fromFile.dayEnd);
    EXPECT_EQ(inMemory.totals.rest, fromFile.totals.rest);
    EXPECT_EQ(inMemory.confidence.level, fromFile.confidence.level);
    EXPECT_EQ(readInMemory, kinds(*fromFile.activities));

    // With the display picture, the disc is drawn as the chart window shows it.
    ASSERT_TRUE(ReadScan(state, copyBitmap(drawnScan()), options("drawn.bmp", true)));
    ASSERT_EQ(state.chart(1).displayBitmap.width(), 944);
    EXPECT_EQ(state.chart(1).displayBitmap.pixel(472 - 262, 472), RgbRaster::kBlack);

    const ChartReading nothing = ReadScan(state, MonoBitmap(), options("blank.bmp", false));
    EXPECT_FALSE(nothing);
    ASSERT_EQ(nothing.messages.size(), 1u);
    EXPECT_NE(nothing.messages[0].text.find("blank.bmp"), std::string::npos);
}

// Without the angle correction pass 0 keeps the disc unturned as its snapshot: pass 1 reads this chart, never
// the snapshot an earlier chart left behind.
TEST_F(Pipeline, WithoutAngleCorrectionPass1ReadsThisChartsSnapshot) {
    ASSERT_TRUE(writeBmpFile(data(kDiscSnapshotFile), TemplateBitmap("DISQUETIS0")));
    state.settings.options.graphicAngCorrection = false;

    const ChartReading reading = ReadNewImage(state, host);
    EXPECT_TRUE(reading);
    EXPECT_TRUE(reading.listReady);
    EXPECT_TRUE(reading.messages.empty()) << reading.messages[0].text;
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(state.listStage);
    EXPECT_FALSE(state.activityList(1).isEmpty());
    const BmpResult snapshot = readBmpFile(data(kDiscSnapshotFile));
    ASSERT_TRUE(snapshot.ok());
    EXPECT_EQ(snapshot.bitmap.width(), 1024);
    // This chart's disc, with its dark centre hole, not the blank template.
    EXPECT_NE(encodeBmp(snapshot.bitmap), encodeBmp(TemplateBitmap("DISQUETIS0")));
}

TEST_F(Pipeline, MissingOrDamagedScanIsRefusedWithAMessage) {
    host.file = m_dir / "none.bmp";
    EXPECT_FALSE(LoadChartImage(state, host));
    ASSERT_EQ(host.messages.size(), 1u);
    // The box says what failed.
    EXPECT_EQ(host.messages[0].text, "Error\r\nthe scan " + host.file.string() + " does not exist");
    EXPECT_EQ(state.chartCount, 0);
    EXPECT_TRUE(state.workingImage.isEmpty());

    host.file = m_dir / "damaged.bmp";
    std::ofstream(host.file) << "BM but nothing more";
    const ChartReading reading = ReadNewImage(state, host);
    EXPECT_FALSE(reading);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].text.find("damaged.bmp"), std::string::npos);
    // Only this reading's message: the earlier load's went with it.
    ASSERT_EQ(reading.messages.size(), 1u);
    EXPECT_EQ(reading.messages[0].text, host.messages[1].text);
    EXPECT_EQ(state.chartCount, 0);
}

TEST_F(Pipeline, UnwritableDataDirectoryStopsTheLoadWithTheSettingsMessage) {
    state.dataDirectory = m_dir / "missing";
    EXPECT_FALSE(ReadNewImage(state, host));
    ASSERT_EQ(host.messages.size(), 1u);
    const EngineMessage& message = host.messages[0];
    EXPECT_EQ(message.box, EngineMessage::Box::Error);
    EXPECT_EQ(message.title, "Corvane Scanner Client");
    EXPECT_EQ(message.textNumber, 247);
    EXPECT_EQ(message.text, "#247\r\nPlease verify your parameters  " + state.dataDirectory.string() +
                                "\r\nThe software cannot be used");
}

TEST_F(Pipeline, SnapshotThatCannotBeWrittenIsReportedAndTheReadingGoesOn) {
    // The disc is turned in pass 0 only when there is an offset; a folder in the snapshot's place makes the
    // write fail.
    ASSERT_TRUE(LoadChartImage(state, host));
    fs::remove(data(kDiscSnapshotFile));
    fs::create_directories(data(kDiscSnapshotFile));
    fs::create_directories(data(kDiscSnapshotFile) / "keep");
    TDisque& chart = state.chart(1);
    RotateDisc(state, host, chart, 720);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].title, "The software cannot be used");
    EXPECT_EQ(host.messages[0].textNumber, 247);
    EXPECT_EQ(state.cropRadius, 472);
    EXPECT_EQ(chart.discBitmap.width(), 944);
    // The keyway slot pointed right (3 o'clock); a quarter turn clockwise points it down.
    EXPECT_EQ(ReadPixel(chart.discImage, 472, 472 + 130), 1);
    EXPECT_EQ(ReadPixel(chart.discImage, 472 + 130, 472), 0);
}

TEST_F(Pipeline, EmptyImageListShowsTheTemplateWithoutReading) {
    host.present = false;
    ASSERT_FALSE(fs::exists(data(kEmptyTemplateFile)));
    ASSERT_TRUE(LoadChartImage(state, host));
    const BmpResult written = readBmpFile(data(kEmptyTemplateFile));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.bitmap.width(), 1445);
    EXPECT_EQ(written.bitmap.height(), 1461);
    EXPECT_EQ(state.chart(1).discImage.width(), 944);
    EXPECT_TRUE(state.chartFileName.empty());
    EXPECT_TRUE(state.sampleList(1).isEmpty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(state.chart(1).displayBitmap.pixel(472, 472), RgbRaster::kWhite);
}

// After the last chart of the queue has gone, the blank template shows white in both passes, whatever the
// polarity of the scan read before it.
TEST_F(Pipeline, TheBlankTemplateIsWhiteAfterAChart) {
    ASSERT_TRUE(ReadNewImage(state, host));
    host.present = false;
    ASSERT_TRUE(ReadNewImage(state, host));
    const RgbRaster& display = state.chart(1).displayBitmap;
    ASSERT_FALSE(display.isEmpty());
    int black = 0;
    for (int y = 0; y < display.height(); y += 8) {
        for (int x = 0; x < display.width(); x += 8) {
            black += display.pixel(x, y) == RgbRaster::kBlack ? 1 : 0;
        }
    }
    EXPECT_EQ(black, 0);
}

TEST_F(Pipeline, DarkScanRuleCountsZeroBytesPerPass) {
    // 128 bytes per row, 1000 rows; the first `zeros` stored bytes are all black.
    const auto darkScan = [](int zeros) {
        MonoBitmap bitmap(1024, 1000, true);
        std::fill_n(bitmap.storedRows().begin(), zeros, std::uint8_t{0});
        return bitmap;
    };
    struct Case {
        int pass;
        int zeros;
        bool staysInverted;
    };
    for (const Case& c : {Case{0, 100000, true}, Case{0, 100001, false}, Case{1, 80000, true}, Case{1, 80001, false}}) {
        SCOPED_TRACE(testing::Message() << "pass " << c.pass << ", " << c.zeros << " zero bytes");
        const fs::path file = c.pass == 0 ? host.file : data(kDiscSnapshotFile);
        ASSERT_TRUE(writeBmpFile(file, darkScan(c.zeros)));
        state.calibrationPass = c.pass;
        state.lastInvertState = false; // a later pass inverts when the last import did not
        host.invert = false;
        ASSERT_TRUE(LoadChartImage(state, host));
        EXPECT_EQ(state.lastInvertState, c.staysInverted);
        EXPECT_EQ(state.invertOnImport, c.staysInverted);
        // The top rows are stored last: white bytes, set only when the import inverted.
        EXPECT_EQ(state.chart(1).discImage.size(), 944u * 944u / 8u);
    }
}

TEST_F(Pipeline, ScanSmallerThanTheDiscIsReadWithoutGoingOutsideIt) {
    // Far smaller than the square cut around the centre: every read beyond the image must give unset pixels.
    MonoBitmap tiny(40, 30, true);
    tiny.setBit(20, 15, false);
    ASSERT_TRUE(writeBmpFile(host.file, tiny));
    EXPECT_TRUE(ReadNewImage(state, host));
    const TDisque& chart = state.chart(1);
    EXPECT_EQ(chart.discImage.width(), 944);
    EXPECT_EQ(chart.displayBitmap.width(), 944);
    EXPECT_EQ(host.waitDepth, 0);
}

TEST(CropDisc, CentreIsMovedSoThatTheSquareLiesInside) {
    EngineState state;
    state.workingImage.resize(std::size_t{250} * 1500);
    SetImageWidth(state.workingImage, 2000);
    state.imported = {250, 1500, 250 * 1500};
    struct Case {
        PixelPoint centre;
        bool recentringPass0;
        PixelPoint expected;
    };
    const Case cases[] = {
        {{100, 100}, false, {472, 472}},     {{1900, 1400}, false, {1527, 1027}}, {{1528, 1028}, false, {1527, 1027}},
        {{1527, 1027}, false, {1527, 1027}}, {{700, 600}, false, {700, 600}},     {{100, 1400}, true, {512, 987}},
    };
    for (const Case& c : cases) {
        state.recentring = c.recentringPass0;
        state.calibrationPass = 0;
        state.currentCentre(1) = c.centre;
        // A marker at the square's top-left pixel must land at (0, 0) of the disc image.
        std::fill(state.workingImage.bytes().begin(), state.workingImage.bytes().end(), std::uint8_t{0});
        const int r = c.recentringPass0 ? 512 : 472;
        const int mx = c.expected.x - r;
        const int my = c.expected.y - r;
        state.workingImage.data()[my * 250 + mx / 8] = static_cast<std::uint8_t>(0x80 >> (mx % 8));
        TDisque& chart = state.chart(1);
        CropDisc(state, chart);
        EXPECT_EQ(state.currentCentre(1), c.expected) << c.centre.x << "," << c.centre.y;
        EXPECT_EQ(state.cropRadius, r);
        EXPECT_EQ(chart.discImage.width(), 2 * r);
        EXPECT_EQ(ReadPixel(chart.discImage, 0, 0), 1);
        EXPECT_EQ(chart.displayBitmap.pixel(0, 0), RgbRaster::kBlack);
        EXPECT_EQ(chart.displayBitmap.pixel(1, 0), RgbRaster::kWhite);
    }
}
