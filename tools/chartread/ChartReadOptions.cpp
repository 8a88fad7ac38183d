#include "chartread/ChartReadOptions.h"

#include <charconv>
#include <chrono>

const char* const kChartReadUsage =
    "Usage: chartread [--program-dir DIR] [--appdata DIR] [--account N] [--driver I] [--vehicle I]\n"
    "                 [--json] [--cxdf OUTDIR [--accept-poor]] [--date YYYY-MM-DD] [--pdf OUTDIR] [--jobs N]\n"
    "                 SCAN.bmp...\n"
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
    "  --date YYYY-MM-DD  with --cxdf: the date of the first chart (default: today); each further chart\n"
    "                     takes the next date as Save and Next gives it (the next working day of the site),\n"
    "                     whether or not an earlier chart was written\n"
    "  --jobs N           read N scans at once (default: one per processor core); the output keeps the\n"
    "                     order of the scans\n"
    "  --pdf OUTDIR       write each chart's report (header, disc, linear graph, activity table) into OUTDIR as\n"
    "                     <scan name>.pdf, with the driver or vehicle given (reads one scan at a time)\n"
    "  -h, --help         print this text and exit\n"
    "  --version          print the version and exit\n"
    "Exit status: 0 when every scan was read, 1 when any failed (the others are still read), 2 on bad\n"
    "arguments, 3 when every scan was read but the chart data of poor readings was not written.\n";

namespace {

bool parseIndex(const std::string& text, int minimum, int& value) {
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last && value >= minimum;
}

// A calendar date written YYYY-MM-DD.
bool isIsoDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return false;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    if (!parseIndex(text.substr(0, 4), 1, year) || !parseIndex(text.substr(5, 2), 1, month) ||
        !parseIndex(text.substr(8, 2), 1, day)) {
        return false;
    }
    return std::chrono::year_month_day(std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                       std::chrono::day(static_cast<unsigned>(day)))
        .ok();
}

} // namespace

ChartReadArguments parseChartReadArguments(const std::vector<std::string>& arguments) {
    ChartReadArguments result;
    ChartReadOptions& o = result.options;
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (onlyFiles || a.empty() || a[0] != '-' || a == "-") {
            o.scans.push_back(a);
            continue;
        }
        if (a == "--") {
            onlyFiles = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--version") {
            o.version = true;
            continue;
        }
        if (a == "--json") {
            o.json = true;
            continue;
        }
        if (a == "--accept-poor") {
            o.acceptPoor = true;
            continue;
        }
        const bool takesValue = a == "--program-dir" || a == "--appdata" || a == "--account" || a == "--driver" ||
                                a == "--vehicle" || a == "--cxdf" || a == "--date" || a == "--jobs" || a == "--pdf";
        if (!takesValue) {
            result.error = "unknown option " + a;
            return result;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            result.error = a + " needs a value";
            return result;
        }
        const std::string& value = arguments[++i];
        int number = 0;
        if (a == "--program-dir") {
            o.programDir = value;
        } else if (a == "--appdata") {
            o.appDataDir = value;
        } else if (a == "--cxdf") {
            o.cxdfDir = value;
        } else if (a == "--jobs") {
            if (!parseIndex(value, 1, number)) {
                result.error = "--jobs needs a number from 1, not \"" + value + "\"";
                return result;
            }
            o.jobs = number;
        } else if (a == "--date") {
            if (!isIsoDate(value)) {
                result.error = "--date needs a date YYYY-MM-DD, not \"" + value + "\"";
                return result;
            }
            o.date = value;
        } else if (a == "--pdf") {
            o.pdfDir = value;
        } else if (a == "--account") {
            if (!parseIndex(value, 1, number)) {
                result.error = "--account needs a number from 1, not \"" + value + "\"";
                return result;
            }
            o.account = number;
        } else {
            if (!parseIndex(value, 0, number)) {
                result.error = a;
                result.error += " needs an index from 0, not \"" + value + "\"";
                return result;
            }
            (a == "--driver" ? o.driver : o.vehicle) = number;
        }
    }
    if (o.help || o.version) {
        return result;
    }
    if (o.driver && o.vehicle) {
        result.error = "give either --driver or --vehicle, not both";
    } else if (!o.cxdfDir.empty() && !o.driver && !o.vehicle) {
        result.error = "--cxdf needs a driver (--driver I) or a vehicle (--vehicle I) to write the chart data for";
    } else if (o.acceptPoor && o.cxdfDir.empty()) {
        result.error = "--accept-poor is about the chart data files of --cxdf; give --cxdf OUTDIR too";
    } else if (!o.date.empty() && o.cxdfDir.empty()) {
        result.error = "--date dates the chart data files of --cxdf; give --cxdf OUTDIR too";
    } else if (o.scans.empty()) {
        result.error = "no scan given";
    }
    return result;
}
