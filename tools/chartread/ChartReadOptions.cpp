/*
 * Turns the argument list into options or one error text. Each option is looked up in a table,
 * whose entry stores the value or returns what is wrong with it, and the first error ends the
 * parse. Rules that tie options together are checked after the whole list has been read, so they
 * hold whatever order the options came in.
 */
#include "chartread/ChartReadOptions.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iterator>

// Written by hand beside the table kOptions: an option added, renamed or given another default
// needs its text changed here too.
const char* const kChartReadUsage =
    "Usage: chartread [--program-dir DIR] [--appdata DIR] [--account N] [--driver I] [--vehicle I]\n"
    "                 [--json] [--cxdf OUTDIR [--accept-poor]] [--date YYYY-MM-DD] [--pdf OUTDIR] [--jobs N]\n"
    "                 SCAN.bmp...\n"
    "       chartread hours --account N --driver I --from YYYY-MM-DD --to YYYY-MM-DD [--json | --pdf FILE]\n"
    "                 (a driver's hours over days and weeks: chartread hours --help)\n"
    "Reads tachograph chart scans as the client does when it opens them, with the settings and language\n"
    "files of an installation, and prints each chart's activities and day totals.\n"
    "  --program-dir DIR  folder holding LANG/ (default: beside this program)\n"
    "  --appdata DIR      machine-wide application data folder (default: as the client finds it)\n"
    "  --account N        account to use, 1 for the first (default: the account selected in the settings)\n"
    "  --driver I         with --cxdf or --pdf: the charts are the driver's with master data index I (0 for\n"
    "                     the first)\n"
    "  --vehicle I        with --cxdf or --pdf: the charts are the vehicle's with master data index I\n"
    "  --json             one JSON object per scan and line; times in half-minutes\n"
    "  --cxdf OUTDIR      write each chart's chart data file into OUTDIR, as Save and Next would; a file\n"
    "                     of the same name already there is kept and the chart reported as failed; a\n"
    "                     reading whose confidence is poor gives no file (its line says so)\n"
    "  --accept-poor      with --cxdf: write the chart data files of poor readings too\n"
    "  --date YYYY-MM-DD  with --cxdf or --pdf: the date of the first chart (default: today); each further\n"
    "                     chart takes the next date as Save and Next gives it (the next working day of the\n"
    "                     site), whether or not an earlier chart was written\n"
    "  --jobs N           read N scans at once (default: one per processor core); the output keeps the\n"
    "                     order of the scans\n"
    "  --pdf OUTDIR       write each chart's report (header, disc, linear graph, activity table) into OUTDIR as\n"
    "                     <scan name>.pdf, with the driver or vehicle given (reads one scan at a time)\n"
    "  -h, --help         print this text and exit\n"
    "  --version          print the version and exit\n"
    "An option's value may also follow an equals sign: --jobs=4.\n"
    "Exit status: 0 when every scan was read, 1 when any failed (the others are still read), 2 on bad\n"
    "arguments, 3 when every scan was read but the chart data of poor readings was not written.\n";

namespace {

// Takes plain decimal digits only: from_chars skips no spaces and accepts no plus sign. "4x" fails
// because the conversion stops before the end, and empty or overflowing text fails with an error
// code. A number below the minimum is still stored in value, so callers must look at the result
// first.
bool parseIndex(const std::string& text, int minimum, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && value >= minimum;
}

// A calendar date written YYYY-MM-DD.
bool isIsoDate(const std::string& text) {
    // Fixes the layout before the parts are cut out: "2024-2-5" is refused for its length, and the
    // substr calls below stay within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    // The minimum of 1 also catches a part such as "-5", which parses as a negative number, so the
    // casts to unsigned below only see positive values.
    if (!parseIndex(text.substr(0, 4), 1, year) || !parseIndex(text.substr(5, 2), 1, month) ||
        !parseIndex(text.substr(8, 2), 1, day)) {
        return false;
    }
    // Checks the day against the month and leap years: 2024-02-29 passes, 2023-02-29 does not.
    return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day)))
        .ok();
}

} // namespace

namespace {

// The options of the command line: a flag, or an option with a value given as the next argument or after
// "=". Each sets its field of the options, or says why the value is wrong.
struct OptionRule {
    // Compared whole, dashes included; abbreviations are not recognised.
    const char* name;
    // Decides whether the parser may consume the next argument, and whether "=" after the name is
    // an error.
    bool takesValue;
    // Returns an empty string on success, otherwise the message for the user. It is a plain
    // function pointer, so the lambdas in the table cannot capture anything.
    std::string (*apply)(ChartReadOptions& o, const std::string& value);
};

// Leaves out untouched on failure, so a default survives a bad value. The message knows two cases
// only: any minimum other than 0 is described as "from 1".
std::string number(const std::string& name, const std::string& value, int minimum, int& out) {
    int parsed = 0;
    if (!parseIndex(value, minimum, parsed)) {
        return name + " needs " + (minimum == 0 ? "an index from 0" : "a number from 1") + ", not \"" + value + "\"";
    }
    out = parsed;
    return {};
}

// Fills the optional only after a good parse, which keeps "not given" apart from index 0:
// "--driver 0" yields an optional holding 0, and the later checks count it as given.
std::string optionalNumber(const std::string& name, const std::string& value, int minimum, std::optional<int>& out) {
    int parsed = 0;
    std::string error = number(name, value, minimum, parsed);
    if (error.empty()) {
        out = parsed;
    }
    return error;
}

// One entry per spelling, so --help and -h each have their own. Entries that parse a number repeat
// their name for the error message; keep the two alike. An option given twice simply applies
// twice, and the later value replaces the earlier one.
const OptionRule kOptions[] = {
    {"--help", false,
     [](ChartReadOptions& o, const std::string&) {
         o.help = true;
         return std::string();
     }},
    {"-h", false,
     [](ChartReadOptions& o, const std::string&) {
         o.help = true;
         return std::string();
     }},
    {"--version", false,
     [](ChartReadOptions& o, const std::string&) {
         o.version = true;
         return std::string();
     }},
    {"--json", false,
     [](ChartReadOptions& o, const std::string&) {
         o.json = true;
         return std::string();
     }},
    {"--accept-poor", false,
     [](ChartReadOptions& o, const std::string&) {
         o.acceptPoor = true;
         return std::string();
     }},
    {"--program-dir", true,
     [](ChartReadOptions& o, const std::string& v) {
         o.programDir = v;
         return std::string();
     }},
    {"--appdata", true,
     [](ChartReadOptions& o, const std::string& v) {
         o.appDataDir = v;
         return std::string();
     }},
    {"--cxdf", true,
     [](ChartReadOptions& o, const std::string& v) {
         o.cxdfDir = v;
         return std::string();
     }},
    {"--pdf", true,
     [](ChartReadOptions& o, const std::string& v) {
         o.pdfDir = v;
         return std::string();
     }},
    {"--account", true,
     [](ChartReadOptions& o, const std::string& v) { return optionalNumber("--account", v, 1, o.account); }},
    {"--driver", true,
     [](ChartReadOptions& o, const std::string& v) { return optionalNumber("--driver", v, 0, o.driver); }},
    {"--vehicle", true,
     [](ChartReadOptions& o, const std::string& v) { return optionalNumber("--vehicle", v, 0, o.vehicle); }},
    {"--jobs", true, [](ChartReadOptions& o, const std::string& v) { return number("--jobs", v, 1, o.jobs); }},
    {"--date", true,
     [](ChartReadOptions& o, const std::string& v) {
         if (!isIsoDate(v)) {
             return "--date needs a date YYYY-MM-DD, not \"" + v + "\"";
         }
         // Kept as text; the check above guarantees a real calendar date to whoever converts it.
         o.date = v;
         return std::string();
     }},
};

} // namespace

ChartReadArguments parseChartReadArguments(const std::vector<std::string>& arguments) {
    ChartReadArguments result;
    ChartReadOptions& o = result.options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // A lone "-" and an empty argument count as scan names, as does everything after "--",
        // which lets a file name begin with a dash.
        if (onlyFiles || a.empty() || a[0] != '-' || a == "-") {
            o.scans.push_back(a);
            continue;
        }
        if (a == "--") {
            onlyFiles = true;
            continue;
        }
        // Only long options are split at "=", and at the first one: "--pdf=a=b" gives the name
        // "--pdf" and the value "a=b". Without one, npos makes substr take the whole argument, so
        // "-h=1" is looked up as it stands and is unknown.
        const std::string::size_type equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        const std::string name = a.substr(0, equals);
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [&name](const OptionRule& s) { return name == s.name; });
        if (option == std::end(kOptions)) {
            result.error = "unknown option " + name;
            return result;
        }
        std::string value;
        if (!option->takesValue) {
            if (equals != std::string::npos) {
                result.error = name + " takes no value";
                return result;
            }
        } else if (equals != std::string::npos) {
            value = a.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument even when it begins with a dash, and moves i on so that it
            // is not read again as an option or a scan. At the end of the list value stays empty
            // for the check below.
            value = arguments[++i];
        }
        // One test covers a missing value, "--jobs=" and an empty argument, so the entries that
        // take a value never receive an empty one.
        if (option->takesValue && value.empty()) {
            result.error = name + " needs a value";
            return result;
        }
        result.error = option->apply(o, value);
        if (!result.error.empty()) {
            return result;
        }
    }
    // Returns before the checks on combinations, so that --help works without a scan. A faulty
    // option anywhere on the line has already been reported by then, even after --help.
    if (o.help || o.version) {
        return result;
    }
    // Only the first rule broken is reported. The order matters to the second test, which can ask
    // for either a driver or a vehicle because having both is already ruled out; --pdf alone
    // requires neither.
    if (o.driver && o.vehicle) {
        result.error = "give either --driver or --vehicle, not both";
    } else if (!o.cxdfDir.empty() && !o.driver && !o.vehicle) {
        result.error = "--cxdf needs a driver (--driver I) or a vehicle (--vehicle I) to write the chart data for";
    } else if (o.acceptPoor && o.cxdfDir.empty()) {
        result.error = "--accept-poor is about the chart data files of --cxdf; give --cxdf OUTDIR too";
    } else if (!o.date.empty() && o.cxdfDir.empty() && o.pdfDir.empty()) {
        result.error = "--date dates the charts of --cxdf or --pdf; give one of them too";
    } else if (o.scans.empty()) {
        result.error = "no scan given";
    }
    return result;
}
