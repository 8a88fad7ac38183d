// corvane-scan: scans chart discs with SANE's scanimage and writes each page into OUTDIR as a chart scan
// the client's image queue accepts. scanimage is started directly with separate arguments, never through a
// shell.

#include "CorvaneVersion.h"
#include "ScanPages.h"
#include "engine/BmpCodec.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kScanned = 0;
// Also returned when some pages were saved but others were not, so files may exist in OUTDIR after
// this status.
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

const char kUsage[] =
    "Usage: corvane-scan [--device NAME] [--pages N] OUTDIR [-- SCANNER-OPTION...]\n"
    "Scans chart discs with SANE (scanimage) at 300 dpi line art, every sheet of the document feeder when the\n"
    "scanner has one (else one page), and writes each page into OUTDIR as a 1-bit BMP chart scan of 1445 x 1461\n"
    "pixels.\n"
    "  --device NAME   the SANE device (scanimage -L lists them; default: SANE's default device)\n"
    "  --pages N       scan N pages\n"
    "  -- ...          further options for the scanner, given to scanimage as they are\n"
    "  --help, --version\n";

// Returns the exit status, so that main can report and leave in one statement.
int badArguments(const std::string& what) {
    std::cerr << "corvane-scan: " << what << "\nTry 'corvane-scan --help'.\n";
    return kBadArguments;
}

struct Arguments {
    std::string device;
    // No value leaves the count to scannerCall, which then tells a feeder from a flatbed.
    std::optional<int> pages;
    QString outDir;
    std::vector<std::string> extra;
};

// Reads "--name value" and "--name=value"; a value may not be missing.
std::optional<std::string> optionValue(const QStringList& args, int& i, const QString& name, std::string& error) {
    const QString& a = args[i];
    // "--pages=3" gives "3". "--device=" gives an empty text, which counts as a value and selects
    // the default device.
    if (a.startsWith(name + QLatin1Char('=')))
        return a.mid(name.size() + 1).toStdString();
    // No value together with an empty error means that this is another argument; a missing value
    // sets the error as well. The caller has to look at both.
    if (a != name)
        return std::nullopt;
    if (i + 1 >= args.size()) {
        error = name.toStdString() + " needs a value";
        return std::nullopt;
    }
    // Moves the caller's index onto the value, so that its loop does not read the value as an
    // argument of its own. A value that begins with a dash is accepted.
    return args[++i].toStdString();
}

QString scanName(const QDir& dir, const QDateTime& at, int page) {
    const QString stem = QStringLiteral("SCAN-") + at.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A name already taken moves on by 1000: page 1 tries 001, 1001, 2001 and page 2 tries 002,
    // 1002. Up to page 999 the pages of a run therefore never compete for a name.
    for (int n = page;; n += 1000) {
        QString name = stem + QStringLiteral("-%1.BMP").arg(n, 3, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

} // namespace

// Works in four stages: read the arguments, ask the device for its options, let scanimage write
// all pages into a temporary folder, then convert them one by one into OUTDIR. The output folder
// and the scanner are checked before any paper moves.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    Arguments parsed;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        std::string error;
        // Takes effect as soon as it is reached, so later arguments are not checked, while a bad
        // one before it has already ended the run.
        if (a == QLatin1String("--help")) {
            std::cout << kUsage;
            return kScanned;
        }
        if (a == QLatin1String("--version")) {
            std::cout << "corvane-scan " << kCorvaneVersion << "\n";
            return kScanned;
        }
        // Everything after the two dashes is collected unread, even words that look like this
        // program's options, and the outer loop ends.
        if (a == QLatin1String("--")) {
            for (++i; i < args.size(); ++i)
                parsed.extra.push_back(args[i].toStdString());
            break;
        }
        if (const auto device = optionValue(args, i, QStringLiteral("--device"), error)) {
            parsed.device = *device;
            continue;
        }
        if (const auto pages = optionValue(args, i, QStringLiteral("--pages"), error)) {
            bool ok = false;
            // toInt accepts only a complete number, so "3x" is refused just as 0 is.
            const int n = QString::fromStdString(*pages).toInt(&ok);
            if (!ok || n < 1)
                return badArguments("--pages needs a number of pages, 1 or more: '" + *pages + "'");
            parsed.pages = n;
            continue;
        }
        // Must come before the test for a leading dash, or "--device" without its value would be
        // reported as an unknown option.
        if (!error.empty())
            return badArguments(error);
        if (a.startsWith(QLatin1Char('-')))
            return badArguments("unknown option '" + a.toStdString() + "'");
        if (!parsed.outDir.isEmpty())
            return badArguments("one OUTDIR only");
        parsed.outDir = a;
    }
    if (parsed.outDir.isEmpty())
        return badArguments("no OUTDIR given");
    const QDir outDir(parsed.outDir);
    // mkpath also succeeds when the folder exists already.
    if (!QDir().mkpath(parsed.outDir) || !outDir.exists())
        return badArguments("OUTDIR " + parsed.outDir.toStdString() + " cannot be made");

    const QString scanimage = QStandardPaths::findExecutable(QStringLiteral("scanimage"));
    if (scanimage.isEmpty()) {
        std::cerr << "corvane-scan: scanimage was not found on PATH (install SANE's sane-utils)\n";
        return kFailed;
    }
    // The device's options: its modes, depths and sources.
    QStringList helpCall;
    // The same device must be named here and in the scan, because the listed modes and sources are
    // those of the device that answers.
    if (!parsed.device.empty())
        helpCall << QStringLiteral("--device-name") << QString::fromStdString(parsed.device);
    helpCall << QStringLiteral("--help");
    QProcess help;
    help.start(scanimage, helpCall);
    // Waits up to two minutes. waitForFinished also returns false when the program could not be
    // started, so that case ends here too.
    if (!help.waitForFinished(120000) || help.exitStatus() != QProcess::NormalExit || help.exitCode() != 0) {
        std::cerr << "corvane-scan: the scanner " << (parsed.device.empty() ? "(SANE's default)" : parsed.device)
                  << " cannot be opened: " << help.readAllStandardError().trimmed().toStdString() << "\n";
        return kFailed;
    }
    const ScanPages::DeviceOptions device = ScanPages::parseDeviceOptions(help.readAllStandardOutput().toStdString());

    // The folder and the raw pages in it are deleted when main returns, on every path, so each
    // page has to be converted before that.
    QTemporaryDir work;
    if (!work.isValid()) {
        std::cerr << "corvane-scan: no temporary folder: " << work.errorString().toStdString() << "\n";
        return kFailed;
    }
    ScanPages::ScanPlan plan;
    plan.device = parsed.device;
    plan.pages = parsed.pages;
    // scanimage replaces %d with the page number. The loop further down looks for page1.pnm,
    // page2.pnm and so on, so both patterns must change together.
    plan.batchPattern = work.filePath(QStringLiteral("page%d.pnm")).toStdString();
    plan.extra = parsed.extra;
    const ScanPages::ScannerCall call = ScanPages::scannerCall(plan, device);
    QStringList scanArgs;
    for (const std::string& s : call.arguments)
        scanArgs << QString::fromStdString(s);
    QProcess scan;
    // Messages from scanimage go straight to the user's error output while it runs.
    scan.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Its standard output is discarded, which leaves this program's own output as a plain list of
    // saved files.
    scan.setStandardOutputFile(QProcess::nullDevice());
    scan.start(scanimage, scanArgs);
    // -1 waits without a limit, as a full feeder may take any length of time.
    scan.waitForFinished(-1);
    // Only remembered for now; it is reported after the pages that did arrive have been saved.
    const bool scanOk = scan.exitStatus() == QProcess::NormalExit && scan.exitCode() == 0;

    // Every page scanimage wrote, in order, even when it stopped early.
    const QDateTime now = QDateTime::currentDateTime();
    int written = 0;
    // A page that cannot be read, converted or saved clears this and the loop goes on, so one bad
    // page does not cost the others.
    bool allPages = true;
    for (int page = 1;; ++page) {
        const QString pnmPath = work.filePath(QStringLiteral("page%1.pnm").arg(page));
        QFile pnm(pnmPath);
        // The first missing number ends the loop, and later pages would not be looked for.
        if (!pnm.exists())
            break;
        if (!pnm.open(QIODevice::ReadOnly)) {
            std::cerr << "corvane-scan: page " << page << ": " << pnm.errorString().toStdString() << "\n";
            allPages = false;
            continue;
        }
        // The span passed to the conversion only points into these bytes, so they must stay alive
        // and unchanged during the call.
        const QByteArray bytes = pnm.readAll();
        const ScanPages::PageResult result = ScanPages::chartScanFromPnm(std::span(
            reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
        if (!result.error.empty()) {
            std::cerr << "corvane-scan: page " << page << ": " << result.error << "\n";
            allPages = false;
            continue;
        }
        // All pages of a run share one time stamp, taken before the loop, and differ in their
        // number.
        const QString target = outDir.filePath(scanName(outDir, now, page));
        std::string error;
        if (!writeBmpFile(std::filesystem::path(QFile::encodeName(target).toStdString()), result.bitmap, &error)) {
            std::cerr << "corvane-scan: " << target.toStdString() << ": " << error << "\n";
            allPages = false;
            continue;
        }
        // Printed only after the file was written, so each path on standard output names a
        // finished scan.
        std::cout << target.toStdString() << "\n";
        ++written;
    }
    // The scanner's own failure is reported first, as it usually explains a missing or short set
    // of pages, which the next two checks would report.
    if (!scanOk) {
        std::cerr << "corvane-scan: scanimage ended with status " << scan.exitCode() << " after " << written
                  << " page(s)\n";
        return kFailed;
    }
    if (written == 0) {
        std::cerr << "corvane-scan: the scanner delivered no page\n";
        return kFailed;
    }
    // Without --pages there is no number to compare with. With --pages 5 and four files saved, the
    // run fails but the four files stay.
    if (parsed.pages && written != *parsed.pages) {
        std::cerr << "corvane-scan: " << written << " of " << *parsed.pages << " pages scanned\n";
        return kFailed;
    }
    return allPages ? kScanned : kFailed;
}
