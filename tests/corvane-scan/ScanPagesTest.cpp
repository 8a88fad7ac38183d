/*
 * Checks the two halves of a scan without a scanner or a child process. Device help text goes
 * through parseDeviceOptions and, together with a ScanPlan, into scannerCall, which yields the
 * scanimage arguments. PNM bytes go through chartScanFromPnm, which yields either a black and
 * white bitmap of fixed size or an error text with an empty bitmap.
 */
#include "ScanPages.h"

#include "engine/BmpCodec.h"
#include "engine/ScanFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace ScanPages;

// Keeps zero bytes, since it goes by the string's length. The pages below append char(0)
// separately because a string built from a literal would stop there.
std::vector<std::uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// The run has to appear consecutively and in order, which ties an option to its value.
bool contains(const std::vector<std::string>& args, const std::vector<std::string>& run) {
    return std::search(args.begin(), args.end(), run.begin(), run.end()) != args.end();
}

// What scanimage --help says of the test backend (grey only, 1-bit depth, a feeder) and of a flatbed with a
// line-art mode.
const char kTestBackend[] = "Options specific to device `test':\n"
                            "  Scan Mode:\n"
                            "    --mode Gray|Color [Gray]\n"
                            "    --depth 1|8|16 [8]\n"
                            "    --source Flatbed|Automatic Document Feeder [Flatbed]\n"
                            "  Geometry:\n"
                            "    -l 0..200mm [0]\n    -t 0..200mm [0]\n    -x 0..200mm [80]\n    -y 0..200mm [100]\n";
// Lists neither a source nor any geometry option, so the call must do without a feeder and without
// a scan area.
const char kFlatbed[] = "    --mode Lineart|Gray|Color [Color]\n    --resolution 75|150|300|600dpi [75]\n";

TEST(ScannerCall, AsksForLineArtAt300DpiTheFeederAndTheChartArea) {
    ScanPlan plan;
    plan.batchPattern = "/tmp/p%d.pnm";
    plan.extra = {"--test-picture", "Grid"};
    const ScannerCall feeder = scannerCall(plan, parseDeviceOptions(kTestBackend));
    EXPECT_TRUE(feeder.feeder);
    const std::vector<std::string>& a = feeder.arguments;
    // The device offers no Lineart mode, so grey at a depth of 1 bit takes its place.
    EXPECT_TRUE(contains(a, {"--mode", "Gray", "--depth", "1"}));
    EXPECT_TRUE(contains(a, {"--resolution", "300"}));
    EXPECT_TRUE(contains(a, {"--source", "Automatic Document Feeder"}));
    EXPECT_TRUE(contains(a, {"-x", "123.0", "-y", "124.0"}));
    EXPECT_TRUE(contains(a, {"--batch=/tmp/p%d.pnm"}));
    EXPECT_EQ(std::count_if(a.begin(), a.end(), [](const std::string& s) { return s.starts_with("--batch-count"); }), 0)
        << "a feeder is emptied";
    // The extra arguments come last, after those the plan produces.
    EXPECT_EQ(std::vector<std::string>(a.end() - 2, a.end()), plan.extra);

    plan.device = "plustek:libusb:001:004";
    plan.pages = 3;
    const ScannerCall flatbed = scannerCall(plan, parseDeviceOptions(kFlatbed));
    EXPECT_FALSE(flatbed.feeder);
    EXPECT_TRUE(contains(flatbed.arguments, {"--device-name", "plustek:libusb:001:004"}));
    EXPECT_TRUE(contains(flatbed.arguments, {"--mode", "Lineart"}));
    EXPECT_TRUE(contains(flatbed.arguments, {"--batch-count=3"}));
    EXPECT_FALSE(contains(flatbed.arguments, {"-x"})) << "no geometry options listed";
    // Without a page count a flatbed is asked for one page, whereas the feeder above gets no count
    // at all.
    plan.pages.reset();
    EXPECT_TRUE(contains(scannerCall(plan, parseDeviceOptions(kFlatbed)).arguments, {"--batch-count=1"}));
}

// Tiny pages: the top left pixels of the chart scan follow the page, the rest is black; every result is a
// file of the size the image queue accepts.
TEST(ChartScanFromPnm, ConvertsLineArtGreyAndColourPagesToTheAcceptedSize) {
    struct Case {
        const char* name;
        std::string pnm;
        std::vector<bool> whiteTopRow; // the first pixels of the top row
    };
    // A set bit in the bitmap is white, the reverse of P4. There the pixels start at the top bit,
    // so 0b10100000 gives black, white, black for a width of 3. In the 8-bit grey page 127 falls
    // to black and 200 to white. 16-bit samples take two bytes, high byte first, so the second one
    // is 1 of 65535 and black.
    const Case cases[] = {
        {"line art (1 is black)", std::string("P4\n# SANE\n3 1\n") + char(0b10100000), {false, true, false}},
        {"grey, split at half", std::string("P5 3 1 255\n") + char(0) + char(127) + char(200), {false, false, true}},
        {"16-bit grey", std::string("P5 2 1 65535\n") + char(0xff) + char(0xff) + char(0) + char(1), {true, false}},
        {"colour",
         std::string("P6 2 1 255\n") + char(250) + char(250) + char(250) + char(0) + char(0) + char(255),
         {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> data = bytes(c.pnm);
        const PageResult page = chartScanFromPnm(data);
        ASSERT_EQ(page.error, "");
        ASSERT_EQ(page.bitmap.width(), kWidth);
        ASSERT_EQ(page.bitmap.height(), kHeight);
        for (std::size_t x = 0; x < c.whiteTopRow.size(); ++x)
            EXPECT_EQ(page.bitmap.bit(static_cast<int>(x), 0), c.whiteTopRow[x]) << "x " << x;
        // The first pixel right of the page, x = 3 for a page three pixels wide.
        EXPECT_FALSE(page.bitmap.bit(static_cast<int>(c.whiteTopRow.size()), 0)) << "filled with black";
        EXPECT_FALSE(page.bitmap.bit(kWidth - 1, kHeight - 1));
        EXPECT_TRUE(acceptedScanSize(encodeBmp(page.bitmap).size()));
    }
}

TEST(ChartScanFromPnm, CutsALargerPageAtTheRightAndBottom) {
    const int w = kWidth + 20;
    // The surplus columns and rows are white, so scaling the page or cutting it at the left or top
    // would move or lose the black lines.
    const int h = kHeight + 7;
    // All white but the last kept column and row, which are black.
    std::string pnm = "P5 " + std::to_string(w) + " " + std::to_string(h) + " 255\n";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pnm += (x == kWidth - 1 || y == kHeight - 1) ? char(0) : char(255);
    const PageResult page = chartScanFromPnm(bytes(pnm));
    ASSERT_EQ(page.error, "");
    EXPECT_EQ(page.bitmap.width(), kWidth);
    EXPECT_EQ(page.bitmap.height(), kHeight);
    // The diagonal neighbour of the last pixel is still white, which shows that the black lines
    // sit exactly on the edge.
    EXPECT_TRUE(page.bitmap.bit(kWidth - 2, kHeight - 2));
    EXPECT_FALSE(page.bitmap.bit(kWidth - 1, 0));
    EXPECT_FALSE(page.bitmap.bit(0, kHeight - 1));
}

TEST(ChartScanFromPnm, RefusesDamagedPagesWithAReason) {
    // The cases run from the signature through the header to the pixels: P1 is the text form and
    // is not accepted, a width of 0 and a maximum above 65535 are header errors, and a 2 by 2 grey
    // page needs four bytes but has two.
    const std::pair<const char*, const char*> cases[] = {
        {"", "not a PNM page"},
        {"P1\n1 1\n1", "not a PNM page"},
        {"P4\n0 1\n", "damaged PNM header"},
        {"P4\n# only a comment", "damaged PNM header"},
        {"P5 2 2 255\nab", "the page ends early"},
        {"P5 2 1 70000\nabcd", "damaged PNM header"},
    };
    for (const auto& [pnm, reason] : cases) {
        const PageResult page = chartScanFromPnm(bytes(pnm));
        EXPECT_NE(page.error.find(reason), std::string::npos) << "'" << pnm << "': " << page.error;
        // A refused page leaves no partial bitmap behind, even when the header was valid.
        EXPECT_TRUE(page.bitmap.isEmpty());
    }
}

} // namespace
