/*
 * Runs the work on the account's charts: start-up checks, account activation, queue commands,
 * readings and edits, with every result going to the windows as a signal. A start goes from the
 * start-up checks to the first activation, which loads the account's master data and then lists
 * its scans. The engine and the queue call back into the session during a reading, and those calls
 * share the current-image flag, the calibration state and the held chart. A reading ends by
 * allowing or refusing Save and Next, and a failed one first clears what the previous chart left.
 * The totals reach the Results box through a recorder, which refreshes the checks once the total
 * arrives.
 */
#include "workflow/ChartSession.h"

#include "archive/ChartArchive.h"

#include "workflow/routes/VehicleChange.h"

#include "activities/DayTotals.h"
#include "activities/HandlerGuard.h"
#include "activities/ProgramTitle.h"
#include "activities/TRecap.h"
#include "config/Installation.h"
#include "engine/AtomicFile.h"
#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "workflow/ProgramLaunch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace {

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

QString programTitle() {
    return QString::fromLatin1(kProgramTitle);
}

// The default of -1 stands for a message without a language text number; the engine's numbers of 0
// or below are mapped to it as well.
OperatorMessage boxed(OperatorMessage::Box box, const QString& caption, const QString& text, int textNumber = -1) {
    OperatorMessage m;
    m.box = box;
    m.caption = caption;
    m.text = text;
    m.textNumber = textNumber;
    return m;
}

QString joinLines(const QString& first, const QString& second) {
    return first + QLatin1Char('\n') + second;
}

} // namespace

// Members are initialised in the order of their declaration, so m_state must stay declared ahead
// of m_assignment, whose initialiser in the class uses it.
ChartSession::ChartSession(EngineState& state, Installation& installation, QObject* parent)
    : QObject(parent), m_state(state), m_installation(installation), m_queue(*this, state.fileSystem()) {}

ChartSession::~ChartSession() = default;

void ChartSession::setTexts(const SessionTexts& texts) {
    m_texts = texts;
    m_queue.setTexts(texts.queue);
}

// The slot is looked up at each call. A reference kept across a change of currentChart still means
// the old slot's chart.
TDisque& ChartSession::chart() {
    return m_state.chart(m_state.currentChart);
}

QString ChartSession::text(int number) const {
    return m_installation.settings().text(number);
}

void ChartSession::warn(const QString& text) {
    emit message(boxed(OperatorMessage::Box::Warning, programTitle(), text));
}

// --- start-up ---

QString ChartSession::setupGuideLines() const {
    const QString docs = m_installation.settings().documentationDirectory();
    // Without a documentation folder the result is empty; otherwise it starts with a line break.
    // Callers can therefore append it to a finished text without testing it.
    if (docs.isEmpty()) {
        return QString();
    }
    return QLatin1Char('\n') +
           joinLines(m_texts.setupGuide, QDir::toNativeSeparators(QDir(docs).filePath(QLatin1String(kSetupGuideFile))));
}

// Tries the files once and, when only the settings are missing, offers to create them and tries
// again. Each false return follows a message to the operator, except where the settings reported a
// failure without one.
bool ChartSession::prepareStartupFiles(const Question& ask) {
    Settings& settings = m_installation.settings();
    ConfigResult prepared = settings.PrepareStartupFiles();
    if (prepared || !prepared.message) {
        return prepared.ok;
    }
    OperatorMessage m = *prepared.message;
    // Only the missing settings file can be cured by asking. Every other problem is shown as it
    // came and ends the start.
    if (m.textNumber != Settings::kSettingsMissingText) {
        emit message(m);
        return false;
    }
    // A first start: the settings are made from the installation's default when the operator agrees.
    const QString folder = QDir::toNativeSeparators(settings.dataDirectory());
    const QString defaults = settings.defaultSettingsFile();
    if (ask && !defaults.isEmpty()) {
        OperatorMessage question =
            boxed(OperatorMessage::Box::Question, programTitle(),
                  joinLines(joinLines(m_texts.settingsMissingIn, folder), m_texts.createSettings));
        // The folder and the default file also travel as separate arguments, so whoever shows the
        // question need not take them out of the text.
        question.args = QStringList{folder, defaults};
        // A refusal falls through to the message below, the same end as having no question
        // callback or no default file.
        if (ask(question)) {
            const ConfigResult created = settings.createSettingsFromDefault(defaults);
            if (!created) {
                emit message(*created.message);
                return false;
            }
            // The first attempt stopped at the missing file, so the whole preparation runs again
            // on the new one. Its result, not the creation's, decides the start.
            prepared = settings.PrepareStartupFiles();
            if (!prepared && prepared.message) {
                emit message(*prepared.message);
            }
            return prepared.ok;
        }
    }
    m.text = joinLines(joinLines(m.text, m_texts.settingsMissingIn), folder) + setupGuideLines();
    m.args = QStringList{folder};
    emit message(m);
    return false;
}

bool ChartSession::runStartupChecks(const Question& ask) {
    Settings& settings = m_installation.settings();
    // The flags of an earlier run are cleared first, so that a return half way leaves the session
    // not started and FirstActivation does nothing.
    m_startupSucceeded = false;
    m_firstActivationDone = false;
    m_accountChangePending = false;
    settings.createDataDirectories();
    // What a write killed before its rename left of the settings.
    removeStaleTemporaryFiles(QFile::encodeName(settings.dataDirectory()).toStdString());

    // The language file and the settings file.
    m_lastMasterDataResult = 0;
    if (!prepareStartupFiles(ask)) {
        return false;
    }

    // The account mapping.
    const QString mappingFile = QDir(settings.uploadSettingsDirectory()).filePath(QStringLiteral("AccountMapping.xml"));
    const AccountActivation::Result accounts = m_accounts.readAccounts(mappingFile, settings);
    if (accounts == AccountActivation::Result::MappingMissing) {
        warn(joinLines(joinLines(m_texts.mappingMissing, QDir::toNativeSeparators(mappingFile)), m_texts.cannotBeUsed) +
             setupGuideLines());
        return false;
    }
    if (accounts == AccountActivation::Result::MappingUnreadable) {
        warn(joinLines(m_texts.mappingUnreadable, m_texts.cannotBeUsed));
        return false;
    }
    m_startupSucceeded = true;
    // FirstActivation uses this answer to choose between the language dialog and the account.
    m_languageChosen = settings.ReadLanguageSettings();

    // Slots count from 1 up to and including kSlots. Each gets room for a day's entries and empty
    // totals before any reading uses it.
    for (int slot = 1; slot <= EngineState::kSlots; ++slot) {
        m_state.sampleList(slot).setCapacity(TRecap::kDayCapacity);
        m_state.activityList(slot).setCapacity(TRecap::kDayCapacity);
        m_state.dayTotals(slot) = DayTotals{};
    }
    return true;
}

void ChartSession::initialiseFirstChart() {
    m_state.currentDiscPosition = m_state.chart(1).discPosition;
}

// --- account ---

void ChartSession::FirstActivation() {
    // The activation needs successful start-up checks and happens once after them; later calls
    // return here without a signal.
    if (!m_startupSucceeded || m_firstActivationDone) {
        return;
    }
    // During a calibration only the buttons are refreshed. The done flag stays false, so a later
    // call can still activate the account.
    if (m_state.calibrationPass != 0) {
        emit enablesChanged();
        return;
    }
    m_firstActivationDone = true;
    m_imageCurrent = false;
    emit mainWindowRefresh();
    // Without a chosen language the parameters dialog opens first; it ends in a restart.
    if (!m_languageChosen) {
        emit languageChoiceNeeded();
        return;
    }
    activateAccount();
}

// Loads first and lists afterwards, because the folders cleaned and listed below come from the
// account that LoadAccountData puts into m_account.
void ChartSession::activateAccount() {
    LoadAccountData();
    // LoadAccountData has no return value; it reports through m_startupSucceeded, which therefore
    // also tells whether the last account load worked.
    if (!m_startupSucceeded) {
        emit enablesChanged();
        return;
    }
    const QString dir = m_account.chartImageDirectory;
    removeAccountLeftovers();
    // An account without an image folder passes this test; only a folder that is named but does
    // not exist stops the activation.
    if (!dir.isEmpty() && !QFileInfo(dir).isDir()) {
        warn(joinLines(dir + m_texts.fileMissing, m_texts.cannotBeUsed));
        emit enablesChanged();
        return;
    }
    m_queue.setImageToReselect(QString());
    m_imageCurrent = m_queue.ListBitmapFiles();
    // The identifier is sent only when the listing left a current image. With an empty queue the
    // windows receive an empty identifier along with the options.
    emit accountActivated(m_imageCurrent ? m_account.identifier : QString(), queueOptions());
    emit enablesChanged();
}

void ChartSession::removeAccountLeftovers() {
    // A save or a move killed half way leaves its temporary files beside the targets: in the chart data and
    // master data folders, and in the folders the scans move into.
    QStringList folders{m_account.chartDataDirectory, m_account.masterDataDirectory};
    // An empty path given to QDir means the working directory. Without this test the clean-up
    // would run there and in subfolders of it.
    if (!m_account.chartImageDirectory.isEmpty()) {
        const QDir images(m_account.chartImageDirectory);
        folders << images.path() << images.filePath(ImageQueue::kEvaluated) << images.filePath(ImageQueue::kDeleted)
                << images.filePath(ImageQueue::kNonReadable);
    }
    for (const QString& folder : folders) {
        if (!folder.isEmpty()) {
            removeStaleTemporaryFiles(QFile::encodeName(folder).toStdString());
        }
    }
}

void ChartSession::saveChartAndNext() {
    // What Save and Next asks of the windows, as the session's signals.
    class Windows : public SaveHost {
    public:
        // As a local class of a member function it may use the session's private members. It holds
        // only a reference and lives on the stack for the one call below.
        explicit Windows(ChartSession& session) : m_session(session) {}
        void closeRearView() override { m_session.closeRearView(); }
        void showCentreFieldPage() override { emit m_session.centreFieldPageWanted(); }
        void warning(const QString& text) override { m_session.warn(text); }
        void focusEndKm() override { emit m_session.endOdometerFocusWanted(); }

    private:
        ChartSession& m_session;
    };
    Windows windows(*this);
    // The assignment keeps its own copy of the modified flag, so it must be given the current
    // value before the save.
    m_assignment.setChartModified(m_chartModified);
    m_assignment.saveChartAndNext(windows, m_account.chartDataDirectory, &m_queue,
                                  ChartArchive::archivePath(m_account.baseDirectory));
}

void ChartSession::LoadAccountData() {
    Settings& settings = m_installation.settings();
    // The selected account's scanner values and the time reference search's first profile, as chartread takes them.
    if (m_accounts.activate(settings, m_state.timeReference) != AccountActivation::Result::Ready) {
        m_startupSucceeded = false;
        return;
    }
    // Taken before m_account is overwritten; the comparison at the end of the method needs the old
    // identifier.
    const QString previousAccount = m_account.identifier;
    m_account = settings.accounts()[static_cast<std::size_t>(m_accounts.index())];
    Taccount_record record;
    record.identifier = m_account.identifier;
    record.baseDirectory = m_account.baseDirectory;
    record.masterDataDirectory = m_account.masterDataDirectory;
    record.chartDataDirectory = m_account.chartDataDirectory;
    const QString path = MasterData::masterDataFilePath(record);
    QString report;
    const qint16 result = m_masterData.ReadMasterData(record, report);
    if (result == MasterData::FileMissing) {
        // A missing file also resets the remembered result to 0, so it breaks a run of unreadable
        // results.
        warn(joinLines(path + m_texts.fileMissing, m_texts.cannotBeUsed));
        m_startupSucceeded = false;
        m_lastMasterDataResult = 0;
    } else if (result == MasterData::Unreadable && m_lastMasterDataResult == MasterData::Unreadable) {
        // Reached on the second unreadable result in a row. The first load warns and stores
        // Unreadable, the next one finds it stored and restarts the program; a good or missing
        // file in between starts the count afresh.
        m_startupSucceeded = false;
        quitAndRestart();
    } else if (result == MasterData::Unreadable) {
        warn(joinLines(path + QStringLiteral(" ; ") + m_texts.masterDataDamaged, m_texts.cannotBeUsed));
        // The second warning gives the detail: the report of the read, or the master data's own
        // error text when the report is empty.
        warn(report.isEmpty() ? m_masterData.errorString() : report);
        m_startupSucceeded = false;
        m_lastMasterDataResult = MasterData::Unreadable;
    } else {
        m_lastMasterDataResult = result;
        m_startupSucceeded = true;
    }
    // The selection lists show what was read (nothing after a failed read).
    m_assignment.masterDataLoaded(&m_masterData);
    // Reloading the same account keeps the assignment's values; only a different identifier
    // discards them.
    if (m_account.identifier != previousAccount) {
        // The keys of the assignment are record positions in the old account's lists.
        m_assignment.startAccount();
    }
}

void ChartSession::beginAccountChange() {
    // Must be set before the listing below, since the queue learns of the change through
    // accountChangePending(). It stays set until accountDialogShown().
    m_accountChangePending = true;
    m_queue.setImageToReselect(QString());
    // With the change pending the queue only disposes of the pending images and empties itself.
    m_queue.ListBitmapFiles();
    m_imageCurrent = false;
    emit enablesChanged();
}

void ChartSession::ReloadAccount() {
    // A reload drops a running calibration instead of waiting for it as the first activation does.
    // A successful load sets m_startupSucceeded again, so a good account can follow one that
    // failed.
    m_state.calibrationPass = 0;
    m_imageCurrent = false;
    activateAccount();
}

void ChartSession::quitAndRestart() {
    // The queue finishes its work before the relauncher is started, and the request to end this
    // program comes last.
    m_queue.quit();
    ProgramLaunch::restartThroughRelauncher(m_installation.settings().programDirectory());
    emit programEndRequested(0);
}

// --- commands ---

void ChartSession::queueStep(const std::function<void()>& step) {
    // An error, a silent abort too, ends the step with a beep; what was done before it stays done.
    if (RunHandler([&] { showChartOnceAfter(step); }, {}) != HandlerEnd::Completed) {
        emit beepRequested();
    }
    // Sent after a failed step too, because the part already done may have changed the current
    // image or the read state.
    emit enablesChanged();
}

// Calls may nest, and the counter keeps the chart back until the outermost ends. With two levels
// it goes 1, 2, 1, 0: the inner end at 1 shows nothing, the outer end at 0 shows the last chart
// kept.
void ChartSession::showChartOnceAfter(const std::function<void()>& work) {
    ++m_chartShowingHeld;
    try {
        work();
    } catch (...) {
        // The chart shown last before the error is on screen, as it was shown.
        if (--m_chartShowingHeld == 0) {
            showPendingChart();
        }
        throw;
    }
    if (--m_chartShowingHeld == 0) {
        showPendingChart();
    }
}

void ChartSession::showPendingChart() {
    // The pointer is emptied before the signal goes out, so a slot that leads back here finds
    // nothing pending and the chart is not shown twice.
    if (const TDisque* c = std::exchange(m_pendingChart, nullptr)) {
        emit chartShown(*c);
    }
}

void ChartSession::runQueueCommand(QueueCommand command) {
    // Used by the two right-click commands only: a calibration pass has begun and the reading has
    // reached its activity list.
    const bool calibrated = m_state.calibrationPass > 0 && m_state.listStage;
    switch (command) {
    case QueueCommand::Back:
        queueStep([this] { m_queue.BtnBackClick(); });
        break;
    case QueueCommand::Next:
        queueStep([this] { m_queue.BtnNextClick(); });
        break;
    case QueueCommand::Delete:
        queueStep([this] { m_queue.BtnDeleteClick(); });
        break;
    case QueueCommand::Refresh:
        queueStep([this] { m_queue.BtnRefreshClick(); });
        break;
    case QueueCommand::SaveAndNext:
        // The command is tested against the button's state, so a Save and Next that arrives by
        // another way has no effect while saving is refused.
        if (m_queue.buttons().accept) {
            queueStep([this] { saveChartAndNext(); });
        }
        break;
    case QueueCommand::NextRightClick:
        // The right clicks open the rear view and do not move the queue, so they bypass queueStep
        // and its refresh of the buttons.
        if (!m_queue.rightClickNextIgnored() && m_queue.mayShowNextImage(calibrated)) {
            emit rearViewRequested(true);
        }
        break;
    case QueueCommand::BackRightClick:
        if (!m_queue.rightClickBackIgnored() && m_queue.mayShowPreviousImage(calibrated)) {
            emit rearViewRequested(false);
        }
        break;
    }
}

// Reads the current scan again. If the engine throws, saving is refused and the read state is set
// before the error goes on to the caller.
void ChartSession::readAgain() {
    bool loaded = false;
    try {
        showChartOnceAfter([&] { loaded = ReadWithNewParameters(m_state, *this); });
    } catch (...) {
        allowSave(false);
        markRead();
        throw;
    }
    // Without a current scan the end-of-reading step is skipped, because it would clear the
    // Results box.
    if (m_imageCurrent) {
        readingEnded(loaded);
    }
    markRead();
}

void ChartSession::calibrateAutomatically() {
    showChartOnceAfter([this] { RecalibrateAndRead(m_state, *this, chart(), CentreStep::Find); });
    // The centre just found becomes the starting point of the time search. An exception in the
    // reading skips this line and keeps the former one.
    m_state.timeSearchCentre = m_state.currentCentre(m_state.currentDiscPosition);
    afterRecalibration();
}

void ChartSession::moveCentreAndRead(int dx, int dy, bool assisted) {
    // A reference into the engine's state, so the shift takes effect at once and remains even if
    // the reading fails. A centre at (700, 710) moved by (3, -2) is read from (703, 708).
    PixelPoint& centre = m_state.currentCentre(m_state.currentDiscPosition);
    centre.x += dx;
    centre.y += dy;
    showChartOnceAfter(
        [&] { RecalibrateAndRead(m_state, *this, chart(), assisted ? CentreStep::Refine : CentreStep::None); });
    afterRecalibration();
}

void ChartSession::afterRecalibration() {
    // A calibration by hand after a failed automatic one gives the scan its activities: it may be saved.
    if (m_imageCurrent && !m_state.activityList(m_state.currentChart).isEmpty()) {
        allowSave(true);
    }
}

void ChartSession::setAccuracy(int spinValue) {
    // The chart holds twice the spin value, so 5 is stored as 10. The result must fit one byte,
    // which limits the spin value to 127.
    chart().accuracy = static_cast<std::uint8_t>(spinValue * 2);
}

void ChartSession::setTachograph(int listIndex) {
    // The list counts from 0 and the chart's type from 1: index 2 gives type 3. A negative index,
    // Qt's sign for no selection, leaves the type unchanged.
    if (listIndex >= 0) {
        chart().tachographType = static_cast<std::uint8_t>(listIndex + 1);
    }
}

void ChartSession::setConsumption(int item) {
    // Item 0 clears both flags, item 1 sets both, and item 2 sets hasConso alone; consoMode thus
    // tells the two kinds apart.
    chart().hasConso = item > 0;
    chart().consoMode = item == 1;
}

void ChartSession::activitiesConfirmed() {
    // The routes pointed into the list the edits replaced: they follow the new one before anything reads them.
    SyncRoutesWithActivities(chart(), m_state.activityList(m_state.currentChart));
    emit activitiesEdited();
}

void ChartSession::RecomputeAfterEdit() {
    const int slot = m_state.currentChart;
    TRecap& list = m_state.activityList(slot);
    // With no activities left nothing is recomputed, and the picture and totals stay as they are.
    if (list.isEmpty()) {
        return;
    }
    TDisque& c = chart();
    RefreshDisplayBitmap(c);
    ShowChart(m_state, *this, c);
    // The old totals are cleared before the context is built, so the new computation does not
    // start from sums made before the edit.
    m_state.dayTotals(slot) = DayTotals{};
    DayTotalsContext context{
        list, m_state.dayTotals(slot), c.dayStart, c.dayEnd, m_state.totalsCopies, m_totalsRecorder, timeSeparator()};
    ComputeDaySpan(context);
    beginWait();
    try {
        RunReading(m_state, *this, list, kRedraw);
    } catch (...) {
        // The wait must end on the error path too, or the windows would go on showing it after the
        // exception.
        endWait();
        throw;
    }
    endWait();
}

// Computes on local totals, day span and copies, so the chart's own values stay untouched while
// the operator is still editing and may cancel.
void ChartSession::showTotalsOf(TRecap& activities) {
    DayTotals totals;
    std::int32_t dayStart = 0;
    std::int32_t dayEnd = 0;
    DayTotalsCopies copies;
    DayTotalsContext context{activities, totals, dayStart, dayEnd, copies, m_totalsRecorder, timeSeparator()};
    // Must be set before the totals are shown: the recorder calls updateChecks on the total, which
    // then checks this list instead of the chart's.
    m_totalsList = &activities;
    ComputeDayTotals(context);
    ShowDayTotals(context);
    // The list belongs to the caller, so the pointer is not kept beyond the call.
    m_totalsList = nullptr;
}

void ChartSession::updateChecks() {
    // Confidence is assessed only when the reading reached its list and recorded doubts; otherwise
    // a default value is passed on.
    const ReadingConfidence confidence = m_state.listStage && !m_state.reading.measures.doubts.empty()
                                             ? AssessConfidence(m_state.reading.measures)
                                             : ReadingConfidence{};
    const TRecap& list = m_totalsList != nullptr ? *m_totalsList : m_state.activityList(m_state.currentChart);
    m_checks = MakeChartChecks(confidence, list, timeSeparator());
    emit checksChanged(m_checks);
}

void ChartSession::markRead() {
    m_readState = true;
    // Sent even when the flag was already set, since other conditions for the buttons may have
    // changed with the reading.
    emit enablesChanged();
}

// --- EngineHost ---

std::filesystem::path ChartSession::selectedFile() const {
    const QString path = QDir(m_account.chartImageDirectory).filePath(m_queue.currentName());
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

void ChartSession::setCentreFields(PixelPoint centre, int candidate) {
    m_centreFields = centre;
    m_centreCandidate = candidate;
}

std::string ChartSession::translatedText(int number) const {
    return text(number).toStdString();
}

std::string ChartSession::labelText(EngineLabel label) const {
    switch (label) {
    case EngineLabel::Error:
        return m_texts.error.toStdString();
    case EngineLabel::PleaseVerifyParameters:
        return m_texts.verifyParameters.toStdString();
    case EngineLabel::SoftwareCannotBeUsed:
        return m_texts.cannotBeUsed.toStdString();
    }
    // The switch has no default, which lets compilers warn about a label added later; this line
    // serves a value outside the listed ones.
    return std::string();
}

void ChartSession::showMessage(const EngineMessage& engineMessage) {
    // Set while readingFailed draws the blank chart. A message arriving then is dropped before it
    // can bring out the pending chart.
    if (m_silenced) {
        return;
    }
    // The operator should see the chart the message is about, so a picture held back is shown
    // first.
    showPendingChart();
    QString body = fromStd(engineMessage.text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (engineMessage.box == EngineMessage::Box::Error) {
        // Only error boxes use the engine's title, with the program's title standing in for an
        // empty one; plain boxes carry the program's title.
        const QString title = engineMessage.title.empty() ? programTitle() : fromStd(engineMessage.title);
        emit message(boxed(OperatorMessage::Box::Error, title, body,
                           engineMessage.textNumber > 0 ? engineMessage.textNumber : -1));
    } else {
        emit message(boxed(OperatorMessage::Box::Plain, programTitle(), body,
                           engineMessage.textNumber > 0 ? engineMessage.textNumber : -1));
    }
}

void ChartSession::displayChart(const TDisque& c) {
    if (m_chartShowingHeld > 0) {
        // Only the address is kept, and each call replaces the one before: three drawings during a
        // reading give one signal. The chart must stay alive until it is shown, and changes made
        // to it meanwhile are shown too.
        m_pendingChart = &c;
    } else {
        emit chartShown(c);
    }
}

// --- ImageQueueHost ---

QueueOptions ChartSession::queueOptions() {
    return QueueOptions{m_account.rearScanned, m_account.rearSequence, m_account.imageOrder};
}

void ChartSession::resetCalibration() {
    m_state.calibrationPass = 0;
    m_state.listStage = false;
}

void ChartSession::readSelectedImage() {
    const bool loaded = AutomaticFirstReading(m_state, *this);
    readingEnded(loaded);
}

void ChartSession::readingEnded(bool loaded) {
    // Success needs both a loaded image and the list stage; either one missing counts as a failed
    // reading of the current scan.
    if (m_imageCurrent && !(loaded && m_state.listStage)) {
        readingFailed(loaded);
    } else if (m_imageCurrent) {
        allowSave(true);
    }
    // A separate test and not another else branch, because readingFailed may just have cleared
    // m_imageCurrent.
    if (!m_imageCurrent) {
        // No scan is current (past either end, or its reading failed): the blank template was shown and
        // nothing was read, so the Results box is cleared.
        m_totalsTexts = DayTotalsTexts{};
        emit totalsChanged(m_totalsTexts);
        m_checks = ChartChecks{};
        emit checksChanged(m_checks);
    }
}

void ChartSession::readingFailed(bool loaded) {
    // Nothing of the chart before may stay: its activities, totals and day span would be saved against this
    // scan. The scan stays where it is; the engine has said why it could not be read.
    TDisque& c = chart();
    // The routes point into the activity list, so they are emptied before the list itself is
    // cleared.
    c.clearRouteActivities();
    c.routes.clear();
    ClearLists(m_state.sampleList(m_state.currentChart), m_state.activityList(m_state.currentChart));
    m_state.dayTotals(m_state.currentChart) = DayTotals{};
    c.dayStart = 0;
    c.dayEnd = 0;
    allowSave(false);
    // A scan that loaded but failed calibration takes the other branch and stays for calibration
    // by hand. One that did not load, or failed for another reason, is replaced by the blank
    // chart.
    if (!loaded || !m_state.reading.calibrationFailed) {
        // Nothing of this scan can be shown either: the empty chart, without the scan's name.
        m_imageCurrent = false;
        resetCalibration();
        // What stopped the reading (a full data folder) may stop the blank one too: it was said once.
        m_silenced = true;
        // The engine asks imagePresent(), which is false by now, so this pass draws the blank
        // template instead of trying the scan again.
        AutomaticFirstReading(m_state, *this);
        m_silenced = false;
        // resetCalibration cleared listStage above, so if it is still false the blank reading did
        // not get through.
        if (!m_state.listStage) {
            // Not even the empty chart could be drawn: a white picture rather than the chart before.
            c.displayBitmap = RgbRaster();
        }
        displayChart(c);
    } else {
        // The scan is on screen and may still be calibrated by hand; until a reading ends there are no totals.
        m_totalsTexts = DayTotalsTexts{};
        emit totalsChanged(m_totalsTexts);
        m_checks = ChartChecks{};
        emit checksChanged(m_checks);
    }
}

void ChartSession::allowSave(bool allowed) {
    ImageQueue::Buttons b = m_queue.buttons();
    // Only a reading of the current entry gives something to save; the queue decides everything else.
    const bool wanted = allowed && !m_queue.currentName().isEmpty() && !m_queue.pastEnd() && !m_queue.beforeStart();
    // Nothing is sent when the state stays the same. Otherwise only accept is changed in the
    // copied buttons, and the rest goes back as the queue had it.
    if (b.accept != wanted) {
        b.accept = wanted;
        m_queue.setButtons(b);
        emit queueButtonsChanged(m_queue.buttons());
    }
}

bool ChartSession::clockDialShown() {
    return chart().clockDialShown;
}

bool ChartSession::clockOrRangeShown() {
    return chart().clockDialShown || chart().readingRangeShown;
}

void ChartSession::toggleClockFlags() {
    TDisque& c = chart();
    // Each flag is inverted by itself. If exactly one was set, the display swaps between dial and
    // range; if both were equal, they stay equal.
    c.clockDialShown = !c.clockDialShown;
    c.readingRangeShown = !c.readingRangeShown;
}

void ChartSession::showMessage(const QString& text) {
    // The queue's messages come through this overload, which m_silenced does not hold back.
    showPendingChart();
    emit message(boxed(OperatorMessage::Box::Plain, programTitle(), text));
}

// --- the Results box ---

void ChartSession::TotalsRecorder::showDayStart(const std::string& text) {
    // Each recorder call stores one text and sends the whole set, so listeners see the box fill
    // step by step, with older values in the fields not yet reached.
    m_session.m_totalsTexts.dayStart = fromStd(text);
    emit m_session.totalsChanged(m_session.m_totalsTexts);
}

void ChartSession::TotalsRecorder::showDayEnd(const std::string& text) {
    m_session.m_totalsTexts.dayEnd = fromStd(text);
    emit m_session.totalsChanged(m_session.m_totalsTexts);
}

void ChartSession::TotalsRecorder::showResult(Result which, const std::string& text) {
    const auto index = static_cast<std::size_t>(which);
    // The enumerator's value is the position in the results array; a value beyond its six entries
    // is ignored.
    if (index < m_session.m_totalsTexts.results.size()) {
        m_session.m_totalsTexts.results[index] = fromStd(text);
        emit m_session.totalsChanged(m_session.m_totalsTexts);
    }
    // The total comes last, after a reading and after every edit.
    if (which == Result::Total) {
        m_session.updateChecks();
    }
}
