// chartgen: writes synthetic 1-bit scans of tachograph charts with their ground truth.

#include "ChartFiles.h"
#include "DayPlanner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

// The initial values are what a run without arguments uses. An empty optional means the option was
// not given: truthDir then falls back to the scan folder, while the others go into the chart
// request still empty.
struct Options {
    std::filesystem::path out = ".";
    std::optional<std::filesystem::path> truthDir;
    std::uint64_t seed = 1;
    int count = 1;
    Difficulty difficulty = Difficulty::Clean;
    Background background = Background::Black;
    HoleShape hole = HoleShape::Slot;
    std::optional<DayPattern> pattern;
    bool conso = false;
    RearOrder rear = RearOrder::None;
    std::optional<int> rotation;
    std::string prefix = "SCAN";
    int firstNumber = 1;
    std::string misfit; // "", "wrong-size" or "not-1bit"
    std::optional<std::string> driver;
    std::optional<std::string> date;
    std::optional<std::string> registration;
};

// Goes to standard output for --help and to standard error after a missing value or an unknown
// option; a bad value gets a single line without it. The defaults named here repeat those of
// Options by hand, so change both together.
const char* kUsage =
    "Usage: chartgen [options]\n"
    "Writes synthetic 300 dpi 1-bit scans of 24-hour tachograph charts (PREFIX0001.BMP, ...) and, for\n"
    "each, its ground truth (PREFIX0001.json: activities, km, consumption, rotation, centre).\n"
    "  --out DIR            folder of the scans (default: the current folder)\n"
    "  --truth-dir DIR      folder of the ground-truth files (default: the scan folder)\n"
    "  --seed N             seed of the first chart; chart i uses N + i (default 1)\n"
    "  --count N            number of charts (default 1)\n"
    "  --difficulty D       clean | noisy | hard | real (default clean); real: the noise of noisy and what\n"
    "                       scans of real discs show: a hole of 84-100 px with a torn edge, printed minute\n"
    "                       marks, symbols beside the activity band, lighter or darker ink\n"
    "  --background B       scanner lid: black | white (default black)\n"
    "  --hole H             centre hole: slot (round with a keyway slot) | pear | round (no key) (default slot)\n"
    "  --pattern P          night-rest | split-shift | no-driving | across-midnight | mixed (default mixed)\n"
    "  --conso              draw a consumption trace (5 litres per tooth)\n"
    "  --rear ORDER         none | front-first | rear-first: also write the back of each disc\n"
    "  --rotation K         turn every disc counter-clockwise by K dial steps (default: from the seed)\n"
    "  --driver NAME, --date DD/MM/YYYY, --registration REG   what is written on the back\n"
    "  --prefix NAME        file name prefix (default SCAN)\n"
    "  --first-number N     number of the first file (default 1)\n"
    "  --misfit KIND        instead, write one file the image queue refuses: wrong-size | not-1bit\n"
    "Exit status: 0 written, 1 a file could not be written, 2 bad arguments.\n";

// Succeeds only when the whole text is a number within lo and hi: "12x" is refused because the
// conversion used 2 of 3 characters. Text without a number, or one too large for long long, makes
// stoll throw and leaves value as it was; a number merely out of range is stored even though the
// result is false.
bool parseInt(const std::string& text, long long lo, long long hi, long long& value) {
    try {
        std::size_t used = 0;
        value = std::stoll(text, &used);
        return used == text.size() && value >= lo && value <= hi;
    } catch (const std::exception&) {
        return false;
    }
}

// Returns 0 to go on, otherwise the exit status.
int parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            // Negative rather than 0, since 0 would tell main to go on and write charts; main
            // turns it into exit status 0.
            return -1;
        }
        // Has to be handled before the test for a following argument, because this flag takes none
        // and may stand last on the line.
        if (arg == "--conso") {
            o.conso = true;
            continue;
        }
        // The name has not been looked up yet, so an unknown option at the end of the line also
        // lands here, hence the wording of the message.
        if (i + 1 >= argc) {
            std::cerr << "chartgen: " << arg << " needs a value (or is unknown)\n" << kUsage;
            return 2;
        }
        // The next argument is taken whatever it looks like: "--out --conso" names a folder
        // "--conso" and draws no consumption trace.
        const std::string value = argv[++i];
        long long n = 0;
        // The branches below store their value even when they clear this flag. That does no harm,
        // because a cleared flag ends the parse with status 2 and main then never uses the
        // options.
        bool ok = true;
        if (arg == "--out") {
            o.out = value;
        } else if (arg == "--truth-dir") {
            o.truthDir = value;
        } else if (arg == "--seed") {
            // The lower bound of 0 lets the cast to unsigned keep the value, and the upper one
            // leaves ample room for adding the chart index without wrapping.
            ok = parseInt(value, 0, (1LL << 53), n);
            o.seed = static_cast<std::uint64_t>(n);
        } else if (arg == "--count") {
            ok = parseInt(value, 1, 10000, n);
            o.count = static_cast<int>(n);
        } else if (arg == "--difficulty") {
            const auto d = parseDifficulty(value);
            ok = d.has_value();
            // The fallback only fills the field for a refused name; the check after the chain then
            // stops the run.
            o.difficulty = d.value_or(Difficulty::Clean);
        } else if (arg == "--background") {
            const auto b = parseBackground(value);
            ok = b.has_value();
            o.background = b.value_or(Background::Black);
        } else if (arg == "--hole") {
            ok = value == "slot" || value == "pear" || value == "round";
            o.hole = value == "pear" ? HoleShape::Pear : value == "round" ? HoleShape::Round : HoleShape::Slot;
        } else if (arg == "--pattern") {
            // "mixed" is not handed to parsePattern: it names no single pattern, and an empty
            // optional in the request stands for it.
            if (value != "mixed") {
                o.pattern = parsePattern(value);
                ok = o.pattern.has_value();
            }
        } else if (arg == "--rear") {
            ok = value == "none" || value == "front-first" || value == "rear-first";
            o.rear = value == "front-first"  ? RearOrder::FrontFirst
                     : value == "rear-first" ? RearOrder::RearFirst
                                             : RearOrder::None;
        } else if (arg == "--rotation") {
            ok = parseInt(value, 0, 2879, n);
            o.rotation = static_cast<int>(n);
        } else if (arg == "--prefix") {
            // The prefix becomes part of a file name that is joined to the output folder, so a
            // separator in it would send the file to another folder.
            ok = !value.empty() && value.find_first_of("/\\") == std::string::npos;
            o.prefix = value;
        } else if (arg == "--first-number") {
            // Even with 10000 charts of two files each, counting up from the highest number
            // allowed here stays within int.
            ok = parseInt(value, 0, 99999999, n);
            o.firstNumber = static_cast<int>(n);
        } else if (arg == "--misfit") {
            ok = value == "wrong-size" || value == "not-1bit";
            // Later code compares this only with "wrong-size" and treats any other non-empty text
            // as the grey scan, so a new kind needs a branch in main as well as a name here.
            o.misfit = value;
        } else if (arg == "--driver") {
            o.driver = value;
        } else if (arg == "--date") {
            o.date = value;
        } else if (arg == "--registration") {
            o.registration = value;
        } else {
            std::cerr << "chartgen: unknown option " << arg << "\n" << kUsage;
            return 2;
        }
        if (!ok) {
            std::cerr << "chartgen: bad value for " << arg << ": " << value << "\n";
            return 2;
        }
    }
    return 0;
}

// Four digits are a minimum, not a limit: 7 gives "SCAN0007.BMP" and 12345 gives "SCAN12345.BMP".
// The buffer has room for any int with its sign.
std::string fileName(const std::string& prefix, int number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    return prefix + digits + ".BMP";
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (const int status = parse(argc, argv, o); status != 0) {
        return status < 0 ? 0 : status;
    }
    const std::filesystem::path truthDir = o.truthDir.value_or(o.out);
    // Counts files, not charts, and so runs apart from i: three charts with their backs, starting
    // at 1, use the numbers 1 to 6.
    int number = o.firstNumber;
    for (int i = 0; i < o.count; ++i) {
        ChartRequest request;
        // Seed 5 with a count of 3 requests seeds 5, 6 and 7, so the third request can be repeated
        // alone with --seed 7 and the same other options.
        request.seed = o.seed + static_cast<std::uint64_t>(i);
        request.pattern = o.pattern;
        request.difficulty = o.difficulty;
        request.background = o.background;
        request.hole = o.hole;
        request.conso = o.conso;
        request.rotation = o.rotation;
        request.driverName = o.driver;
        request.date = o.date;
        request.registration = o.registration;
        ChartTruth truth = DayPlanner::plan(request);
        std::string error;
        bool written = false;
        // A misfit takes one number per pass; the rear order and the truth folder play no part in
        // this branch.
        if (!o.misfit.empty()) {
            const std::filesystem::path path = o.out / fileName(o.prefix, number++);
            written = o.misfit == "wrong-size" ? ChartFiles::writeWrongSizeScan(truth, path, &error)
                                               : ChartFiles::writeGreyScan(truth, path, &error);
        } else {
            std::string front = fileName(o.prefix, number++);
            std::string rear;
            if (o.rear != RearOrder::None) {
                rear = fileName(o.prefix, number++);
                // The numbers are already handed out, so swapping the names gives the back the
                // lower one: front-first makes 0001 the front and 0002 the back, rear-first the
                // reverse.
                if (o.rear == RearOrder::RearFirst) {
                    std::swap(front, rear);
                }
            }
            written = ChartFiles::writeChart(truth, o.out, truthDir, front, rear, &error);
        }
        // The first failure ends the run; charts written in earlier passes stay on disk.
        if (!written) {
            std::cerr << "chartgen: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
