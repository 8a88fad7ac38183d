// The demo installation (data/demo): its scans pass or fail the chart image queue's acceptance rules as
// meant, they are what chartgen makes from their ground truth today, they read back as that truth, and the
// settings carry the generator's radii and thresholds under the language file's words.

#include "ProbeExpectations.h"

#include "chartgen/ChartGeometry.h"
#include "chartgen/ChartRenderer.h"
#include "chartgen/DayPlanner.h"

#include "engine/BmpCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path kDemo = fs::path(CORVANE_SOURCE_DIR) / "data" / "demo";
// The order matters: the settings test pairs entry i with the keys numbered i + 1, so PENNWAY01
// has to be BITMAP-ACCOUNT1 and KESTREL02 BITMAP-ACCOUNT2.
const std::vector<std::string> kAccounts = {"PENNWAY01", "KESTREL02"};

// Binary mode keeps every byte, which the comparisons with freshly rendered scans depend on. A
// file that cannot be opened gives an empty string, so it shows up as a mismatch in the caller,
// not as an error here.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The queue's rule: size in 266241..271359 bytes and a bitmap of one bit per pixel.
bool queueAccepts(const fs::path& file) {
    // Both bounds are inclusive. The size is tested first, so a file outside the range is refused
    // without being decoded; a path that does not exist makes file_size throw.
    const auto size = fs::file_size(file);
    return size >= 266241 && size <= 271359 && readBmpFile(file).ok();
}

TEST(DemoScans, QueueTakesEveryScanButTheTwoMisfits) {
    std::set<std::string> refused;
    std::map<std::string, int> accepted;
    for (const auto& account : kAccounts) {
        for (const auto& entry : fs::directory_iterator(kDemo / "accounts" / account / "Scans")) {
            // The comparison is case-sensitive: a scan ending in ".bmp" would be counted neither
            // as accepted nor as refused.
            if (entry.path().extension() != ".BMP") {
                continue;
            }
            if (queueAccepts(entry.path())) {
                ++accepted[account];
                const BmpResult read = readBmpFile(entry.path());
                EXPECT_EQ(read.bitmap.width(), 1445);
                EXPECT_EQ(read.bitmap.height(), 1461);
            } else {
                refused.insert(account + "/" + entry.path().filename().string());
            }
        }
    }
    // An account without accepted scans reads as 0 through operator[], so it fails on the count.
    EXPECT_EQ(accepted["PENNWAY01"], 12);
    EXPECT_EQ(accepted["KESTREL02"], 4); // two fronts, each followed by its rear
    EXPECT_EQ(refused, (std::set<std::string>{"PENNWAY01/SCAN0013.BMP", "PENNWAY01/SCAN0014.BMP"}));
    // One refused for its size, the other only for its bit depth.
    const fs::path scans = kDemo / "accounts" / "PENNWAY01" / "Scans";
    EXPECT_LT(fs::file_size(scans / "SCAN0013.BMP"), 266241u);
    EXPECT_GE(fs::file_size(scans / "SCAN0014.BMP"), 266241u);
    EXPECT_EQ(readBmpFile(scans / "SCAN0014.BMP").error, BmpError::UnsupportedDepth);
}

// Finds the first `"name": value` in the text, with exactly one space after the colon. Group 1 is
// the whole value and group 2 the inside of a quoted one: `"seed": 42` gives 42 through group 1,
// `"driver": "X"` gives X through group 2. The name goes into the expression unescaped, so it must
// hold no regex characters. A missing field is recorded as a failure and the test carries on with
// an empty string, on which std::stoull would then throw.
std::string field(const std::string& json, const std::string& name) {
    const std::regex pattern("\"" + name + "\": (\"([^\"]*)\"|[0-9a-z]+)");
    std::smatch match;
    if (!std::regex_search(json, match, pattern)) {
        ADD_FAILURE() << "no field " << name;
        return {};
    }
    return match[2].matched ? match[2].str() : match[1].str();
}

struct DemoChart {
    std::string account;
    fs::path truthFile;
};

// Every entry of a truth folder counts as a chart, whatever its extension. The account travels
// with the file because it also names the Scans folder to look in.
std::vector<DemoChart> demoCharts() {
    std::vector<DemoChart> charts;
    for (const auto& account : kAccounts) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(kDemo / "truth" / account)) {
            files.push_back(entry.path());
        }
        // directory_iterator gives no fixed order; sorting keeps the order of the charts, and so
        // of the failure messages, the same on each machine.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            charts.push_back({account, f});
        }
    }
    return charts;
}

TEST(DemoScans, ScansAreWhatTheGeneratorMakesOfTheirTruthAndReadBack) {
    const auto charts = demoCharts();
    // A rear has no chart of its own here: 12 scans of the first account and 2 fronts of the
    // second make 14. Without this check an empty truth folder would let the loop below pass
    // without testing anything.
    ASSERT_EQ(charts.size(), 14u);
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.truthFile.string());
        const std::string json = slurp(chart.truthFile);
        ChartRequest request;
        request.seed = std::stoull(field(json, "seed"));
        request.pattern = parsePattern(field(json, "pattern"));
        // An unknown word falls back to a default instead of stopping; the comparison of the whole
        // JSON text below then exposes it.
        request.difficulty = parseDifficulty(field(json, "difficulty")).value_or(Difficulty::Clean);
        request.background = parseBackground(field(json, "background")).value_or(Background::Black);
        request.conso = field(json, "hasConso") == "true";
        request.driverName = field(json, "driver");
        request.date = field(json, "date");
        request.registration = field(json, "registration");
        // Rotation and centre are not taken from the truth file, so the plan has to arrive at them
        // again from the request alone.
        ChartTruth truth = DayPlanner::plan(request);
        // The file names are not part of the request. They must be filled in before truthToJson,
        // or the text could not equal the stored one.
        truth.frontFile = field(json, "file");
        truth.rearFile = field(json, "rearFile");
        EXPECT_EQ(truthToJson(truth), json) << "run scripts/make-demo.sh after changing the generator";

        const fs::path scans = kDemo / "accounts" / chart.account / "Scans";
        const std::string front = slurp(scans / truth.frontFile);
        const auto rendered = encodeBmp(ChartRenderer::renderFront(truth));
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings, over 260 KB
        // each, on a mismatch.
        EXPECT_TRUE(std::string(rendered.begin(), rendered.end()) == front)
            << truth.frontFile << " is stale: run scripts/make-demo.sh";
        if (!truth.rearFile.empty()) {
            const std::string rear = slurp(scans / truth.rearFile);
            const auto renderedRear = encodeBmp(ChartRenderer::renderRear(truth));
            EXPECT_TRUE(std::string(renderedRear.begin(), renderedRear.end()) == rear);
        }
        // The demanded share drops as the scan gets harder to read; the last value serves
        // everything that is neither Clean nor Noisy.
        const double share = truth.difficulty == Difficulty::Clean   ? 0.99
                             : truth.difficulty == Difficulty::Noisy ? 0.985
                                                                     : 0.97;
        // Reads the stored scan, not the bitmap rendered above, so a stale file is also judged on
        // what it really shows.
        expectReadsAsTruth(readBmpFile(scans / truth.frontFile).bitmap, truth, share);
    }
}

// Sections and keys of a settings file, names upper-cased, values trimmed.
using Ini = std::map<std::string, std::map<std::string, std::string>>;

std::string upper(std::string text) {
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The "\r" removes what binary reading leaves of a CRLF line end. " a b " has first = 1 and last =
// 3, giving "a b". A blank line has no first character, and substr would throw on npos without the
// check.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// Keys before any section header land under the empty name, a repeated key keeps its last value,
// and lines that are neither header nor assignment are skipped. Only the first '=' splits, so
// "Read Radius = 4=5" becomes READ RADIUS with "4=5".
Ini readIni(const fs::path& path) {
    Ini ini;
    std::istringstream in(slurp(path));
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            section = upper(line.substr(1, line.size() - 2));
        } else if (const auto eq = line.find('='); eq != std::string::npos) {
            ini[section][upper(trimmed(line.substr(0, eq)))] = trimmed(line.substr(eq + 1));
        }
    }
    return ini;
}

TEST(DemoSettings, CarryTheGeneratorsGeometryUnderTheLanguageWords) {
    // Language text n is line n + 1 of the language file.
    std::vector<std::string> texts;
    std::istringstream lang(slurp(fs::path(CORVANE_SOURCE_DIR) / "data" / "LANG" / "ENG" / "BREVILOX.TXT"));
    // Blank lines are stored too; dropping one would shift the number of every text after it.
    for (std::string line; std::getline(lang, line);) {
        texts.push_back(trimmed(line));
    }
    // word() indexes without a bounds check; this guarantees the highest number used below, 225,
    // exists.
    ASSERT_GT(texts.size(), 250u);
    auto word = [&](int n) { return upper(texts[n]); };

    Ini ini = readIni(kDemo / "appdata" / "CorvaneScannerClient" / "BREVILOX.INI");
    // Looking up a missing section creates an empty one, and at() then throws for the key, which
    // fails the test. The reference stays valid while later lookups add sections, as std::map does
    // not move its elements.
    const auto& general = ini[word(26)];
    EXPECT_EQ(general.at(word(223)), "300");
    // Both yes letters, English "Y" and French "O": the setting reads as yes in every shipped language.
    EXPECT_EQ(general.at("GRAPHICANGCORRECTION"), "YO");
    EXPECT_EQ(general.at(word(28)), "1");
    EXPECT_NE(general.at(word(27)), "-1");
    EXPECT_EQ(general.at(word(13)), "1*0");
    // Integer division rounds down to a multiple of 8, so 472 to 479 pixels all pass.
    EXPECT_EQ(chartgeo::pixelsForSettingsLength(std::stoi(general.at("READ RADIUS"))) / 8 * 8, 472);
    const int tachographs = std::stoi(general.at(word(92)));
    ASSERT_EQ(tachographs, 2);
    for (int n = 1; n <= tachographs; ++n) {
        // operator[] on both levels turns a missing section or name into an empty string, so each
        // type is reported by its number instead of ending the test with an exception.
        EXPECT_FALSE(ini[word(13) + " " + std::to_string(n)][word(14)].empty()) << "type " << n << " needs a name";
    }

    const auto& type = ini[word(13) + " 1"];
    // Settings hold lengths, the generator works in pixels; each value is converted before it is
    // compared.
    auto px = [&](const std::string& key) { return chartgeo::pixelsForSettingsLength(std::stoi(type.at(key))); };
    EXPECT_EQ(px(word(15)), chartgeo::kActivitySampleInner);
    EXPECT_EQ(px(word(16)), chartgeo::kActivitySampleOuter);
    EXPECT_EQ(px(word(17)), chartgeo::kDistanceSampleInner);
    EXPECT_EQ(px(word(18)), chartgeo::kDistanceSampleOuter);
    EXPECT_EQ(px(word(224)), chartgeo::kConsoSampleInner);
    EXPECT_EQ(px(word(225)), chartgeo::kConsoSampleOuter);
    EXPECT_EQ(px("CONSO"), chartgeo::kConsoThreshold);
    EXPECT_EQ(px("DRIVING"), chartgeo::kDrivingThreshold);
    EXPECT_EQ(px("WORK"), chartgeo::kWorkThreshold);
    EXPECT_EQ(px("AVAILABLE"), chartgeo::kAvailabilityThreshold);
    // The band radii leave the drawn traces inside, clear of the printed circle and of each other.
    EXPECT_GT(px(word(17)), chartgeo::kPrintedCircleOuter);
    EXPECT_LT(px(word(17)), chartgeo::kDistanceLow - chartgeo::kDistanceLineWidth);
    EXPECT_GT(px(word(18)), chartgeo::kDistanceHigh + chartgeo::kDistanceLineWidth);
    // Together these checks order the bands outwards from the centre: distance, activity, then
    // conso, each starting beyond the end of the one before.
    EXPECT_GT(px(word(15)), px(word(18)));
    EXPECT_LT(px(word(15)), chartgeo::kActivityBase - 6);
    EXPECT_GT(px(word(16)), chartgeo::kActivityBase + chartgeo::kDrivingWidth + 6);
    EXPECT_GT(px(word(224)), px(word(16)));
    EXPECT_LT(px(word(224)), chartgeo::kConsoBase);
    EXPECT_GT(px(word(225)), chartgeo::kConsoBase + chartgeo::kConsoBaseWidth + chartgeo::kConsoToothHeight);

    // Accounts: each chart image directory and base directory of the mapping lies in the demo copy.
    const auto& account = ini["ACCOUNT"];
    EXPECT_EQ(account.at("LANG"), "ENG");
    const std::string mapping = slurp(kDemo / "appdata" / "CorvaneAutomaticUpload" / "Settings" / "AccountMapping.xml");
    for (std::size_t i = 0; i < kAccounts.size(); ++i) {
        const std::string& id = kAccounts[i];
        const std::string n = std::to_string(i + 1);
        // The placeholder is compared literally, so the files in the source tree must keep it
        // unreplaced.
        EXPECT_EQ(account.at("BITMAP-ACCOUNT" + n), "@DEMO_DIR@/accounts/" + id + "/Scans");
        // The mapping is searched as plain text, not parsed: BaseDirectory must follow the quoted
        // id after a single space.
        const std::string entry = "\"" + id + "\" BaseDirectory=\"@DEMO_DIR@/accounts/";
        EXPECT_NE(mapping.find(entry + id + "\""), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(kDemo / "accounts" / id / "Master Data" / ("CXDF_" + id + "_MasterData.xml")));
        EXPECT_TRUE(fs::is_directory(kDemo / "accounts" / id / "Chart Data"));
    }
    EXPECT_EQ(account.at("SCANNER_COLORBACK2"), "1"); // the second account's lid is white
    EXPECT_EQ(account.at("SCANNER_REARBITMAP2"), "1");
}

} // namespace
