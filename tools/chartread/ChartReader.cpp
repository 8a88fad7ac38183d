/*
 * Turns scan files into reports and, on request, into chart data files and PDFs, all through one
 * engine state that the steps share. The setup has to come first: it stores the options, loads the
 * installation and picks the account and the first chart date. A reading leaves its chart in the
 * engine state, and the two writing steps take the chart from there, so they must run before the
 * next scan is read. Master data is loaded at first need and then kept. Failures in reading and
 * writing end up as a cleared ok flag and a text in the report.
 */
#include "chartread/ChartReader.h"

#include "activities/SilentAbort.h"
#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "archive/ChartArchive.h"
#include "engine/AtomicFile.h"
#include "engine/BmpCodec.h"
#include "engine/ScanFile.h"
#include "engine/ScanReading.h"
#include "exchange/ChartExport.h"
#include "exchange/NextChartDate.h"
#include "hours/DriversHours.h"
#include "print/ReportPdf.h"
#include "print/SessionReport.h"
#include "workflow/assignment/AssignmentPanelModel.h"
#include "workflow/save/ChartSaveInputs.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <exception>
#include <filesystem>

namespace {

// The length is passed explicitly, so the text does not end at an embedded null character.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Puts the caption in front when there is one: caption "Settings" and text "not found" give
// "Settings: not found". A failed result without a message still yields a sentence, so the
// caller's error is not left empty.
std::string messageText(const ConfigResult& result) {
    if (result.message) {
        const QString caption = result.message->caption;
        return toUtf8(caption.isEmpty() ? result.message->text : caption + QStringLiteral(": ") + result.message->text);
    }
    return "the installation cannot be used";
}

} // namespace

ChartReader::ChartReader() = default;

// Works in two passes: the wildcard lists candidates, the pattern then accepts a name and yields
// the process id in it. A folder goes only when that process has ended, so a run still at work
// keeps its own.
int ChartReader::removeStaleWorkFolders() {
    // "chartread-4312-a1B2c3" matches and captures 4312; "chartread-4312-ab" does not, as six
    // characters must follow the second dash. At most nine digits are accepted, so the number fits
    // even a 32-bit long and the conversion cannot overflow.
    static const QRegularExpression name(QStringLiteral("^chartread-([0-9]{1,9})-[A-Za-z0-9]{6}$"));
    int removed = 0;
    const QDir temp(QDir::tempPath());
    // Symbolic links are left out of the list, so a link with a matching name is not taken for a
    // work folder.
    for (const QString& entry : temp.entryList({QStringLiteral("chartread-*")}, QDir::Dirs | QDir::NoSymLinks)) {
        const QRegularExpressionMatch match = name.match(entry);
        // The order matters: the removal is the last operand, so it runs only after the name and
        // the process id have passed. A folder that could not be removed completely is not
        // counted.
        if (match.hasMatch() && processEnded(match.captured(1).toLong()) &&
            QDir(temp.filePath(entry)).removeRecursively()) {
            ++removed;
        }
    }
    return removed;
}

// Goes from the program folder to the settings, the accounts and the choice of account, and stops
// at the first step that fails. The options are copied before anything else because the later
// methods read them from the member, not from an argument.
ChartReader::SetUp ChartReader::setUp(const ChartReadOptions& options, const std::string& defaultProgramDir,
                                      std::string& error) {
    m_options = options;
    // What killed runs left: their work folders, and the temporary files of chart data files not yet in place.
    removeStaleWorkFolders();
    if (!options.cxdfDir.empty()) {
        removeStaleTemporaryFiles(options.cxdfDir);
    }
    const QString programDir = fromUtf8(options.programDir.empty() ? defaultProgramDir : options.programDir);
    const QString appData = options.appDataDir.empty() ? Settings::ReadCommonAppData() : fromUtf8(options.appDataDir);
    // Checked ahead of the load so that a wrong program folder gets an error naming the folder and
    // the option that sets it.
    if (!QFileInfo(programDir + QStringLiteral("/LANG")).isDir()) {
        error = "no LANG folder in the program folder " + toUtf8(programDir) + " (see --program-dir)";
        return SetUp::Unusable;
    }
    const ConfigResult loaded = m_installation.load(programDir, appData, false);
    if (!loaded) {
        error = messageText(loaded);
        return SetUp::Unusable;
    }

    // The accounts matter for --account (the scanner values of that account), --cxdf and an assigned --pdf (its
    // master data).
    const bool accountsNeeded = options.account.has_value() || !options.cxdfDir.empty() ||
                                (!options.pdfDir.empty() && (options.driver || options.vehicle));
    const QString mappingFile = AccountMapping::mappingFilePath(appData);
    Settings& settings = m_installation.settings();
    // A mapping that cannot be read is fatal only if an option depends on the accounts; otherwise
    // scans can still be read with the settings as loaded, and the setup ends here without picking
    // an account.
    const AccountActivation::Result read = m_accounts.readAccounts(mappingFile, settings);
    if (read != AccountActivation::Result::Ready) {
        if (accountsNeeded) {
            error = read == AccountActivation::Result::MappingMissing
                        ? "no account mapping at " + toUtf8(mappingFile)
                        : "the account mapping cannot be read: " + toUtf8(m_accounts.errorString());
            return SetUp::Unusable;
        }
        return SetUp::Ready;
    }
    // The starting point of the date sequence. It is not moved on in here when a chart is written:
    // the caller does that with dateAfter and setChartDate.
    m_chartDate = options.date.empty() ? QDate::currentDate()
                                       : QDate::fromString(QString::fromStdString(options.date), Qt::ISODate);
    if (m_accounts.activate(settings, m_state->timeReference, options.account) != AccountActivation::Result::Ready) {
        // The settings count accounts from 0 and the message from 1: a stored selection of 2 is
        // reported as account 3. The result is BadArgument even when the number came from the
        // settings.
        const int asked = options.account ? *options.account : settings.selectedAccount() + 1;
        error = "there is no account " + std::to_string(asked) + ": the account mapping lists " +
                std::to_string(settings.accounts().size());
        return SetUp::BadArgument;
    }
    // Later used as the index both into the mapping, for the master data, and into the settings'
    // accounts, for the archive folder.
    m_account = m_accounts.index();
    return SetUp::Ready;
}

// Wraps readInto so that an exception from the engine becomes a failed report and a batch can go
// on with the next scan.
ScanReport ChartReader::read(const std::string& file) {
    ScanReport report;
    report.file = file;
    try {
        readInto(report);
    } catch (const SilentAbort&) {
        // An abandoned reading has its own handler ahead of the general one, and a fixed text
        // instead of an exception's message.
        report.ok = false;
        report.error = "the reading was abandoned";
    } catch (const std::exception& e) {
        report.ok = false;
        report.error = std::string("the reading failed: ") + e.what();
    }
    // readInto sets ok before it has copied everything, so an exception after that point can leave
    // activities behind. Clearing them keeps a failed report from showing part of a day.
    if (!report.ok) {
        report.activities.clear();
    }
    return report;
}

// The checks run from cheap to costly: file, size, bitmap, reading, disc centre. An early return
// sets just the error; ok becomes true once all of them have passed, and the results are copied
// after that.
void ChartReader::readInto(ScanReport& report) {
    const std::filesystem::path path(report.file);
    std::error_code ec;
    // With the error code argument a file system failure does not throw but gives false, so an
    // unreachable path, like a folder, is reported as not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        report.error = "file not found";
        return;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The error code is tested first because the size has no meaning when the query failed.
    if (ec || !acceptedScanSize(size)) {
        report.error = "not a chart scan: " + std::to_string(size) + " bytes, a 300 dpi scan has " +
                       std::to_string(kSmallestScanBytes) + " to " + std::to_string(kLargestScanBytes);
        return;
    }
    BmpResult bitmap = readBmpFile(path);
    if (!bitmap.ok()) {
        report.error = "not a chart scan: " + bitmap.reason;
        return;
    }
    // Both are taken now because the bitmap is moved into the reading below, while the centre
    // check afterwards still needs them.
    const int width = bitmap.bitmap.width();
    const int height = bitmap.bitmap.height();
    ReadingOptions options;
    // A report shows the disc with its traces as the chart window does.
    options.displayPicture = !m_options.pdfDir.empty();
    options.scanName = report.file;
    options.texts = &texts();
    const ChartReading reading = ReadScan(*m_state, std::move(bitmap.bitmap), options);
    // The list is dereferenced last, after the reading and its listReady flag have been tested. An
    // empty list counts as a failure too.
    if (!reading || !reading.listReady || reading.activities->isEmpty()) {
        std::string reason;
        for (const EngineMessage& m : reading.messages) {
            // Joins the engine's messages with "; " and no leading separator: "a" and "b" give "a;
            // b". The general text is used only when there were none.
            reason += (reason.empty() ? "" : "; ") + m.text;
        }
        report.error = reason.empty() ? "no activity list could be read from the scan" : reason;
        return;
    }

    // A disc whose centre lies outside the picture is no disc that was read: the picture is not a chart.
    const PixelPoint centre = reading.centre;
    // Pixel positions run from 0 to width - 1 and height - 1: in a picture 2000 wide, x = 1999 is
    // accepted and x = 2000 refused.
    if (centre.x < 0 || centre.y < 0 || centre.x >= width || centre.y >= height) {
        report.error = "not a chart scan: the disc centre found (" + std::to_string(centre.x) + "," +
                       std::to_string(centre.y) + ") lies outside the " + std::to_string(width) + " x " +
                       std::to_string(height) + " picture";
        return;
    }
    report.ok = true;
    report.centre = {centre.x, centre.y};
    report.offset = reading.timeOffset;
    report.dayStart = reading.dayStart;
    report.dayEnd = reading.dayEnd;
    // The values are copied out, so the report keeps no pointer to the engine's activities and
    // stays valid when the next scan is read.
    for (const TActivite* a : *reading.activities) {
        report.activities.push_back({a->kind(), a->start(), a->duration(), a->km(), a->conso()});
    }
    const DayTotals& totals = reading.totals;
    report.rest = totals.rest;
    report.availability = totals.availability;
    report.work = totals.work;
    report.driving = totals.driving;
    report.km = totals.km;
    report.conso = totals.conso;
    const ReadingConfidence& confidence = reading.confidence;
    report.confidence = levelName(confidence.level);
    for (const ConfidenceReason reason : confidence.reasons) {
        // The two lists grow together: the name and the text at the same position describe the
        // same reason.
        report.confidenceReasons.emplace_back(reasonName(reason));
        report.confidenceTexts.push_back(describe(reason));
    }
    for (const ConfidenceSpan& span : confidence.spans) {
        report.spans.push_back({span.start, span.end, reasonName(span.reason)});
    }
    for (const DriversHours::Infringement& f : DriversHours::check(*reading.activities)) {
        report.infringements.push_back(
            {DriversHours::ruleName(f.rule), f.at, f.amount, DriversHours::describe(f, texts().timeSeparator())});
    }
    // The reading beeped: no activity trace was found, or a read outside the image cut the calibration short.
    if (reading.noActivityTrace || reading.calibrationFailed) {
        report.notes.push_back("the whole day read as one activity: no activity trace was found");
    } else if (report.activities.size() == 1 && report.activities.front().kind == 'R') {
        // Reached only when the engine raised neither flag. A single rest activity is still
        // doubtful, whereas a single activity of another kind gets no note.
        report.notes.push_back("no activity trace was found: the whole day reads as rest (is this a chart?)");
    }
}

// Success is remembered, failure is not: after a failure the next call tries again and puts the
// reason into its own report.
bool ChartReader::readMasterData(ScanReport& report, const std::string& prefix) {
    if (m_masterDataRead) {
        return true;
    }
    const Taccount_record* record = m_accounts.mapping().account(m_account);
    if (record == nullptr) {
        report.ok = false;
        report.error = prefix + "no account to take the master data from";
        return false;
    }
    // The directories are derived on a copy, so the mapping's own record stays as it was read.
    Taccount_record account = *record;
    AccountMapping::deriveDirectories(account);
    QString error;
    if (!ChartExport::readMasterDataForTool(account, m_masterData, error)) {
        report.ok = false;
        report.error = prefix + toUtf8(error);
        return false;
    }
    m_masterDataRead = true;
    return true;
}

// With neither option it succeeds at once, leaves the values untouched and needs no master data.
// If both are set, the driver takes precedence, as in writeChartData.
bool ChartReader::ownerValues(ScanReport& report, const std::string& prefix, AssignmentValues& values) {
    if (!m_options.driver && !m_options.vehicle) {
        return true;
    }
    if (!readMasterData(report, prefix)) {
        return false;
    }
    const ChartOwner owner = m_options.driver ? ChartOwner::Driver : ChartOwner::Vehicle;
    // The checked index becomes the key as decimal text: driver 3 gives the driver key "3" and
    // leaves the vehicle key alone.
    const int index = m_options.driver ? *m_options.driver : *m_options.vehicle;
    if (const QString error = ChartExport::ownerIndexError(m_masterData, owner, index); !error.isEmpty()) {
        report.ok = false;
        report.error = prefix + toUtf8(error);
        return false;
    }
    (owner == ChartOwner::Driver ? values.driverKey : values.vehicleKey) = QString::number(index);
    return true;
}

// When there is nothing to write the answer is the report's own state: false after a failed
// reading, true when no folder was asked for. A real failure clears ok, which also makes a later
// writeReport do nothing.
bool ChartReader::writeChartData(ScanReport& report) {
    if (!report.ok || m_options.cxdfDir.empty()) {
        return report.ok;
    }
    if (!readMasterData(report, "no chart data file: ")) {
        return false;
    }

    // As in the main window: the first chart takes the date given (today by default), each one saved moves
    // the date on as Save and Next does; nothing else is assigned yet, and the owner is set by the export.
    // The client's Save and Next builds its input the same way.
    AssignmentValues values;
    values.date = m_chartDate;
    const ChartSaveInput input = chartSaveInput(*m_state, 1, values, false);

    const QString folder = fromUtf8(m_options.cxdfDir);
    // mkpath also succeeds when the folder exists already, so repeated charts pass here.
    if (!QDir().mkpath(folder)) {
        report.ok = false;
        report.error = "cannot create the folder " + m_options.cxdfDir;
        return false;
    }
    const ChartOwner owner = m_options.driver ? ChartOwner::Driver : ChartOwner::Vehicle;
    const int index = m_options.driver ? *m_options.driver : m_options.vehicle.value_or(0);
    const ChartSaveResult saved = ChartExport::exportReadChart(m_masterData, owner, index, input, folder);
    // Paths are noted before the result is judged, so files written ahead of a failure still
    // appear in the report.
    for (const QString& p : saved.paths) {
        report.writtenFiles.push_back(toUtf8(p));
    }
    // An export without errors that produced no file counts as a failure as well.
    if (!saved.ok() || saved.paths.isEmpty()) {
        report.ok = false;
        report.error = "no chart data file: " + toUtf8(saved.reasons());
        return false;
    }
    // Comes last because the archive takes in the finished files. Its failure is a note, so the
    // chart still counts as written.
    recordInArchive(report, saved.paths);
    return true;
}

// Looks up the site of the chosen driver or vehicle and lets NextChartDate apply it. Nothing is
// stored: the caller hands the result to setChartDate.
QDate ChartReader::dateAfter(const QDate& date) {
    // A scratch report takes the error of a failed load, so missing master data spoils no chart's
    // report; the site then stays empty.
    ScanReport ignored;
    QString siteRefId;
    if (readMasterData(ignored, std::string())) {
        const int index = m_options.driver ? *m_options.driver : m_options.vehicle.value_or(-1);
        const Tdriver_record* driver = m_options.driver ? m_masterData.driver(index) : nullptr;
        const Tvehicle_record* vehicle = m_options.vehicle ? m_masterData.vehicle(index) : nullptr;
        siteRefId = driver ? driver->siteRefId : vehicle ? vehicle->siteRefId : QString();
    }
    return NextChartDate(date, siteRefId, m_masterData);
}

// Needs a valid account index. That holds here because writeChartData calls it only after the
// master data of that account was read.
void ChartReader::recordInArchive(ScanReport& report, const QStringList& chartFiles) {
    const AccountSettings& account = m_installation.settings().accounts()[static_cast<std::size_t>(m_account)];
    ChartArchive archive(ChartArchive::archivePath(account.baseDirectory));
    // The folder is dropped: "/scans/a.bmp" is recorded as "a.bmp".
    const QString scan = QFileInfo(fromUtf8(report.file)).fileName();
    for (const QString& path : chartFiles) {
        // Stops at the first file that fails, so there is at most one such note per chart.
        if (!archive.record(path, scan)) {
            // The chart data file is written; importing the folder later completes the archive.
            report.notes.push_back("the chart archive did not record the chart data file: " +
                                   toUtf8(archive.errorString()));
            return;
        }
    }
}

// Does not depend on writeChartData having run, but prints the chart now in the engine state.
// Nothing to do gives the report's ok, as there.
bool ChartReader::writeReport(ScanReport& report) {
    if (!report.ok || m_options.pdfDir.empty()) {
        return report.ok;
    }
    const QString folder = fromUtf8(m_options.pdfDir);
    if (!QDir().mkpath(folder)) {
        report.ok = false;
        report.error = "cannot create the folder " + m_options.pdfDir;
        return false;
    }
    // The header shows the driver or vehicle the options assign the chart to, as the chart data file does.
    AssignmentValues values;
    if (!ownerValues(report, "no report: ", values)) {
        return false;
    }
    values.date = m_chartDate;
    // The report's title carries the chart's date, as the main window's date field sets it.
    m_state->chart(1).date = AssignmentPanelModel::chartDateText(m_chartDate).toStdString();
    ChartReport chartReport;
    ReportPictures pictures;
    // Master data is handed over only if it was loaded, so a report without a driver or vehicle
    // can be made without it.
    if (!FillSessionReport(*m_state, ReportAssignmentOf(values, m_masterDataRead ? &m_masterData : nullptr), texts(),
                           ReportParts{true, true, true, true}, 100, {}, chartReport, pictures)) {
        report.ok = false;
        report.error = "no report: the chart has no activity list";
        return false;
    }
    // Only the last suffix is replaced: "day.1.bmp" becomes "day.1.pdf".
    const QString path =
        QDir(folder).filePath(QFileInfo(fromUtf8(report.file)).completeBaseName() + QStringLiteral(".pdf"));
    const QString error = WriteReportPdf(path, chartReport, pictures);
    if (!error.isEmpty()) {
        report.ok = false;
        report.error = "no report: " + toUtf8(error);
        return false;
    }
    // Listed only after the PDF was written without an error.
    report.writtenFiles.push_back(toUtf8(path));
    return true;
}
