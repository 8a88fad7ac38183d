/*
 * Answers the hours subcommand: arguments are parsed into options, the account and driver are
 * looked up, and a report built from the account's chart archive goes to stdout or into a PDF. An
 * optional import fills the archive before the report is built, so the new charts count in it.
 * Progress and errors go to stderr, which keeps stdout clear for the table or JSON. A step that
 * fails ends the run with its exit code; files that could not be imported are just listed.
 */
#include "chartread/HoursCommand.h"

#include "archive/ChartArchive.h"
#include "archive/DriverReport.h"
#include "chartread/ChartReadApp.h"
#include "config/Settings.h"
#include "exchange/AccountMapping.h"
#include "exchange/ChartExport.h"
#include "exchange/MasterData.h"
#include "hours/HoursText.h"
#include "print/HoursReportPainter.h"

#include <QCoreApplication>

#include <charconv>
#include <cstdio>
#include <memory>

// Printed to stdout for --help and to stderr after an argument error. The options named here have
// to be kept in step with parseHoursArguments.
const char* const kHoursUsage =
    "usage: chartread hours --account N --driver I --from YYYY-MM-DD --to YYYY-MM-DD [--json | --pdf FILE]\n"
    "                       [--import DIR] [--appdata DIR]\n"
    "  The drivers' hours of driver I (master data index, 0 for the first) of account N (1 for the first)\n"
    "  over the days from..to, from the account's chart archive: the days and weeks with their totals, the\n"
    "  days without a chart (never counted as rest) and the infringements.\n"
    "  --json        one JSON object instead of a table (durations in minutes)\n"
    "  --pdf FILE    write the printed report into FILE instead\n"
    "  --import DIR  first record every chart data file (CXDF_*.XML) of DIR in the archive; a file already\n"
    "                there is not added twice\n"
    "  --appdata DIR the machine-wide application data folder (default: as the client)\n";

namespace {

// Accepts the text only if the number uses up all of it: "12x" stops at the x and fails, as do an
// empty text, "+3" and a number too large for int. "-1" does pass, so the caller checks the lower
// limit.
bool wholeNumber(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

// Stops at the first problem and returns what was parsed so far, so the options count only while
// error is empty. The function does not clear error; the caller has to pass it in empty.
HoursOptions parseHoursArguments(const std::vector<std::string>& arguments, std::string& error) {
    HoursOptions o;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign, and only for names with two dashes: "--pdf=a=b.pdf"
        // gives the name "--pdf" and the value "a=b.pdf".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        if (name == "--help" || name == "-h") {
            o.help = true;
            continue;
        }
        if (name == "--json") {
            o.json = true;
            continue;
        }
        // A new option with a value needs a place in this list and a branch of its own below,
        // because the last branch there takes whatever remains as --appdata.
        const bool takesValue = name == "--account" || name == "--driver" || name == "--from" || name == "--to" ||
                                name == "--pdf" || name == "--import" || name == "--appdata";
        if (!takesValue) {
            error = "unknown option " + arguments[i];
            return o;
        }
        // Tested before the value is fetched, as the fetch would otherwise read past the last
        // argument.
        if (!inlineValue && i + 1 >= arguments.size()) {
            error = name + " needs a value";
            return o;
        }
        // Taking the next argument also moves the loop past it. It is taken whatever it begins
        // with, so "--driver -1" reaches the range check and gets its message.
        const std::string value = inlineValue ? *inlineValue : arguments[++i];
        int number = 0;
        if (name == "--account" || name == "--driver") {
            // Accounts count from 1 and drivers from 0: "--account 0" is refused, "--driver 0" is
            // the first driver.
            if (!wholeNumber(value, number) || number < (name == "--account" ? 1 : 0)) {
                error = name;
                error += name == "--account" ? " takes a whole number from 1" : " takes a whole number from 0";
                error += ", not \"" + value + "\"";
                return o;
            }
            (name == "--account" ? o.account : o.driver) = number;
        } else if (name == "--from" || name == "--to") {
            const QDate date = QDate::fromString(QString::fromStdString(value), Qt::ISODate);
            // Validity rejects days such as 2024-02-30. The length test is needed as well, since
            // ISO parsing can accept a date followed by a time, as in "2024-03-05T10:00".
            if (!date.isValid() || value.size() != 10) {
                error = name;
                error += " takes a date YYYY-MM-DD, not \"" + value + "\"";
                return o;
            }
            (name == "--from" ? o.from : o.to) = date;
        } else if (name == "--pdf") {
            o.pdfFile = value;
        } else if (name == "--import") {
            o.importDir = value;
        } else {
            o.appDataDir = value;
        }
    }
    // Help needs none of the required options, so it returns ahead of their checks. A wrong option
    // elsewhere on the line has still set error by then, and the caller looks at that first.
    if (o.help) {
        return o;
    }
    // These rules involve several options, so they wait until the loop has seen them all, in
    // whatever order they came. Equal dates pass and mean a period of one day.
    if (!o.account || !o.driver || !o.from.isValid() || !o.to.isValid()) {
        error = "hours needs --account N, --driver I, --from YYYY-MM-DD and --to YYYY-MM-DD";
    } else if (o.to < o.from) {
        error = "--to is before --from";
    } else if (o.json && !o.pdfFile.empty()) {
        error = "--json and --pdf are two outputs: give one";
    }
    return o;
}

// Parsing comes before the application object, so help and argument errors need no Qt application.
// After that, exit code 2 stands for an account or driver number that does not exist, and 1 for
// data that cannot be read or a PDF that cannot be written.
int runHoursCommand(int argc, char** argv) {
    std::vector<std::string> arguments;
    // Skips the program name and the word "hours".
    for (int i = 2; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    std::string error;
    const HoursOptions options = parseHoursArguments(arguments, error);
    if (!error.empty()) {
        std::fprintf(stderr, "chartread hours: %s\n\n%s", error.c_str(), kHoursUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kHoursUsage, stdout);
        return 0;
    }
    // Held until the function returns, so the application object outlives the Qt work below, the
    // PDF included.
    const std::unique_ptr<QCoreApplication> app = makeChartReadApplication(argc, argv, !options.pdfFile.empty());
    // Prints the reason and hands the code back, so a failing step can report and leave in one
    // return statement.
    const auto failed = [](const QString& why, int code) {
        std::fprintf(stderr, "chartread hours: %s\n", why.toUtf8().constData());
        return code;
    };

    const QString appData =
        options.appDataDir.empty() ? Settings::ReadCommonAppData() : QString::fromStdString(options.appDataDir);
    AccountMapping mapping;
    const QString mappingFile = AccountMapping::mappingFilePath(appData);
    // The result doubles as a status: the two special values are sorted out first, and the size
    // check below uses the list itself.
    const qint16 count = mapping.ReadAccountMapping(mappingFile);
    if (count == AccountMapping::FileMissing) {
        return failed(QStringLiteral("no account mapping at %1").arg(mappingFile), 1);
    }
    if (count == AccountMapping::Unreadable) {
        return failed(QStringLiteral("the account mapping cannot be read: %1").arg(mapping.errorString()), 1);
    }
    // The parser has ensured at least 1, so this upper limit makes the index below valid: with two
    // accounts, 2 becomes index 1 and 3 is refused.
    if (*options.account > mapping.accounts().size()) {
        return failed(QStringLiteral("there is no account %1: the account mapping lists %2")
                          .arg(*options.account)
                          .arg(mapping.accounts().size()),
                      2);
    }
    const Taccount_record& account = mapping.accounts()[*options.account - 1];
    MasterData masterData;
    QString why;
    if (!ChartExport::readMasterDataForTool(account, masterData, why)) {
        return failed(why, 1);
    }
    const Tdriver_record* driver = masterData.driver(*options.driver);
    if (driver == nullptr) {
        return failed(QStringLiteral("there is no driver %1 in the master data of account %2")
                          .arg(*options.driver)
                          .arg(account.identifier),
                      2);
    }
    const QString archiveFile = ChartArchive::archivePath(account.baseDirectory);
    // The archive object lives only in this block, so it is gone before the report is built from
    // the same archive file.
    if (!options.importDir.empty()) {
        ChartArchive archive(archiveFile);
        const ChartArchive::ImportSummary imported = archive.importFolder(QString::fromStdString(options.importDir));
        std::fprintf(stderr, "chartread hours: imported %d chart data files, %d replaced, %d already there\n",
                     imported.added, imported.replaced, imported.unchanged);
        // Files that failed are named one by one, but the run continues and the report covers what
        // the archive holds.
        for (const QString& f : imported.failures) {
            std::fprintf(stderr, "chartread hours: %s\n", f.toUtf8().constData());
        }
    }

    // The trim removes the joining space when the surname or the forename is empty.
    DriverReportRequest request{archiveFile,     driver->refId,
                                *options.driver, (driver->surname + QLatin1Char(' ') + driver->forename).trimmed(),
                                options.from,    options.to};
    hours::Report report;
    if (!BuildDriverReport(request, report, why)) {
        return failed(why, 1);
    }
    if (!options.pdfFile.empty()) {
        const QString path = QString::fromStdString(options.pdfFile);
        // The returned text is the error, and empty means the PDF was written.
        const QString written = WriteHoursReportPdf(path, report, QStringLiteral("Drivers' hours"),
                                                    HoursReportHeader(report, account.identifier));
        if (!written.isEmpty()) {
            return failed(QStringLiteral("no report: %1").arg(written), 1);
        }
        std::fprintf(stderr, "chartread hours: wrote %s\n", options.pdfFile.c_str());
        return 0;
    }
    // The JSON text gets a line end added here; the table is printed exactly as it comes.
    const std::string text = options.json ? hours::toJson(report) + "\n" : hours::toTable(report);
    std::fputs(text.c_str(), stdout);
    return 0;
}
