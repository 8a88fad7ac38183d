#pragma once

#include "activities/DayTotalsView.h"
#include "config/Outcome.h"
#include "config/SettingsValues.h"
#include "engine/EngineHost.h"
#include "engine/TDisque.h"
#include "exchange/AccountActivation.h"
#include "exchange/MasterData.h"
#include "view/ChartCommands.h"
#include "view/ImageQueueHost.h"
#include "workflow/ChartAssignment.h"
#include "workflow/ImageQueue.h"
#include "workflow/SessionTexts.h"
#include "workflow/checks/ChartChecks.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class EngineState;
class Installation;

// The texts of the Results box; before the first reading every time reads 00:00 and the distance 0.
struct DayTotalsTexts {
    QString dayStart = QStringLiteral("00:00");
    QString dayEnd = QStringLiteral("00:00");
    // By DayTotalsView::Result: driving, work, availability, rest, total, distance.
    std::array<QString, 6> results = {QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("00:00"),
                                      QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("0")};
};

// The work on the account's charts without a window: the start-up checks, the account activation and
// reload, the image queue, the readings and the read state. It is the engine's host and the queue's host,
// and tells the windows what happened through its signals; the windows send it the operator's commands.
class ChartSession : public QObject, public EngineHost, public ImageQueueHost {
    Q_OBJECT
public:
    // Scans are moved and chart data files written through the state's file system.
    ChartSession(EngineState& state, Installation& installation, QObject* parent = nullptr);
    ~ChartSession() override;

    // The translated texts, once, after the main window is translated.
    void setTexts(const SessionTexts& texts);
    const SessionTexts& texts() const { return m_texts; }

    // --- start-up ---
    // The data folders, the language and settings files, the account mapping and the chart lists. False (the
    // operator has been told) when the program must end. A missing settings file is created from the
    // installation's default settings when ask (shown the question) agrees; without ask, or when there is no
    // default, the start ends with a message that names the folder.
    using Question = std::function<bool(const OperatorMessage&)>;
    bool runStartupChecks(const Question& ask = {});
    // The guide to setting up an account, in the installation's documentation folder.
    static constexpr char kSetupGuideFile[] = "getting-started.md";
    bool startupSucceeded() const { return m_startupSucceeded; }
    // The windows exist and may be drawn on.
    void setUserInterfaceReady(bool ready) { m_uiReady = ready; }
    // The current disc position is that of chart slot 1.
    void initialiseFirstChart();

    // --- account ---
    void FirstActivation();
    void LoadAccountData();
    void ReloadAccount();
    // Account Selection, before its dialog: the change is pending and the old account's queue is emptied.
    void beginAccountChange();
    // The account dialog is shown: the change is no longer pending.
    void accountDialogShown() { m_accountChangePending = false; }
    // Loads the selected account (its scanner values and profile, its master data) and, when that succeeds, lists
    // its chart images: what the first activation and an account reload have in common.
    void activateAccount();
    const AccountSettings& activeAccount() const { return m_account; }
    const MasterData& masterData() const { return m_masterData; }
    // Ends the client as Quit does and starts it again through the relauncher.
    void restartProgram() { quitAndRestart(); }

    // --- commands ---
    void runQueueCommand(QueueCommand command);
    // "Reading with new parameters".
    void readAgain();
    // Automatic calibration: the centre is searched again, then read.
    void calibrateAutomatically();
    // After manual or assisted calibration: the current centre moves by (dx, dy) scan pixels and the chart is
    // read again from the temporary image file, with the assisted centre step or without one.
    void moveCentreAndRead(int dx, int dy, bool assisted);
    void setInvertColours(bool invert) { m_invert = invert; }
    void setAccuracy(int spinValue);
    void setTachograph(int listIndex);
    // 0 none, 1 two litres, 2 five litres.
    void setConsumption(int item);
    // The read state is set and the buttons change.
    void markRead();

    // --- modification mode ---
    // After the activities were confirmed or cancelled: the display bitmap, the picture, the day span and the
    // totals again from the chart's activity list.
    void RecomputeAfterEdit();
    // The totals of activities being edited, shown in the Results box as the chart's are.
    void showTotalsOf(TRecap& activities);
    // The confirmed edits replaced the chart's activity list: whatever follows the activities (the routes,
    // SyncRoutesWithActivities) is told through activitiesEdited().
    void activitiesConfirmed();
    // Set by every edit of the activities, cleared when the operator cancels or the queue moves on; the chart
    // data file records it.
    bool chartModified() const { return m_chartModified; }
    void setChartModified() { m_chartModified = true; }

    // --- state ---
    // The assignment of the chart on screen: its values, the CentreField tab's rules, Save and Next.
    ChartAssignment& assignment() { return m_assignment; }
    ImageQueue& queue() { return m_queue; }
    const ImageQueue& queue() const { return m_queue; }
    bool imageCurrent() const { return m_imageCurrent; }
    bool readState() const { return m_readState; }
    const DayTotalsTexts& dayTotals() const { return m_totalsTexts; }
    // The reading's confidence and the drivers' hours of the activities the Results box shows.
    const ChartChecks& checks() const { return m_checks; }
    // The chart being worked on.
    TDisque& chart();
    // Language text n of the language in use.
    QString text(int number) const;

    // --- EngineHost ---
    bool imagePresent() const override { return m_imageCurrent; }
    std::filesystem::path selectedFile() const override;
    bool invertColours() const override { return m_invert; }
    bool userInterfaceReady() const override { return m_uiReady; }
    PixelPoint centreFields() const override { return m_centreFields; }
    int centreCandidate() const { return m_centreCandidate; }
    // The settings name a language (without one the parameters dialog opens at the first activation).
    bool languageChosen() const { return m_languageChosen; }
    void setCentreFields(PixelPoint centre, int candidate) override;
    std::string translatedText(int number) const override;
    std::string labelText(EngineLabel label) const override;
    void showMessage(const EngineMessage& message) override;
    void beep() override { emit beepRequested(); }
    void beginWait() override { emit waitStarted(); }
    void endWait() override { emit waitEnded(); }
    void readStateUpdate() override { markRead(); }
    void refreshMainWindow() override { emit mainWindowRefresh(); }
    void displayChart(const TDisque& chart) override;
    void redrawDialMarks(const TDisque&) override {
        showPendingChart();
        emit dialMarksOutdated();
    }
    void beginAssignment() override { m_assignment.PrepareAssignment(); }
    void showMainWindow() override { emit mainWindowShowRequested(); }
    DayTotalsView& dayTotalsView() override { return m_totalsRecorder; }

    // --- ImageQueueHost ---
    QString chartImageDirectory() override { return m_account.chartImageDirectory; }
    QueueOptions queueOptions() override;
    bool accountChangePending() override { return m_accountChangePending; }
    void setImageCurrent(bool current) override { m_imageCurrent = current; }
    void resetCalibration() override;
    void clearFaultSelections() override { m_assignment.clearFaultSelections(); }
    void closeRearView() override { emit rearViewCloseRequested(); }
    void clearChartModified() override { m_chartModified = false; }
    void readSelectedImage() override;
    bool clockDialShown() override;
    bool clockOrRangeShown() override;
    void toggleClockFlags() override;
    void clockClick() override {
        showPendingChart();
        emit clockCommand();
    }
    void eraseActivityMarker() override { emit activityMarkerCleared(); }
    void clearDrawingState() override { emit drawingStateReset(); }
    void showMessage(const QString& text) override;
    void buttonsChanged() override { emit queueButtonsChanged(m_queue.buttons()); }

signals:
    void message(const OperatorMessage& message);
    void beepRequested();
    void waitStarted();
    void waitEnded();
    // The read state or the current image changed: the main window's buttons follow.
    void enablesChanged();
    void queueButtonsChanged(const ImageQueue::Buttons& buttons);
    void mainWindowRefresh();
    void mainWindowShowRequested();
    // The chart was drawn afresh: the windows show it.
    void chartShown(const TDisque& chart);
    void dialMarksOutdated();
    void totalsChanged(const DayTotalsTexts& totals);
    // After every reading and edit, with the totals.
    void checksChanged(const ChartChecks& checks);
    // The account in use changed: its identifier and its queue options.
    void accountActivated(const QString& identifier, const QueueOptions& options);
    // The clock button's action, for the queue.
    void clockCommand();
    void activityMarkerCleared();
    void drawingStateReset();
    // Save and Next wants the CentreField page shown, and then the focus in the end odometer field.
    void centreFieldPageWanted();
    void endOdometerFocusWanted();
    // The program ends with this exit code (after a restart through the relauncher: 0).
    void programEndRequested(int code);
    // The chart's activities were replaced by confirmed edits.
    void activitiesEdited();
    // The settings name no language: the parameters dialog must choose one (it ends in a restart).
    void languageChoiceNeeded();
    // The rear-of-chart view shows the next (or the previous) image of the queue; or it closes.
    void rearViewRequested(bool next);
    void rearViewCloseRequested();

private:
    bool prepareStartupFiles(const Question& ask);
    QString setupGuideLines() const;
    class TotalsRecorder : public DayTotalsView {
    public:
        explicit TotalsRecorder(ChartSession& session) : m_session(session) {}
        void showDayStart(const std::string& text) override;
        void showDayEnd(const std::string& text) override;
        void showResult(Result which, const std::string& text) override;

    private:
        ChartSession& m_session;
    };

    void warn(const QString& text);
    void updateChecks();
    void saveChartAndNext();
    void removeAccountLeftovers();
    // After the reading of the selected image: a reading that did not end with an activity list leaves
    // nothing of the chart before and nothing to save.
    void readingEnded(bool loaded);
    void readingFailed(bool loaded);
    void afterRecalibration();
    // Save and Next follows whether the current scan has a reading.
    void allowSave(bool allowed);
    void queueStep(const std::function<void()>& step);
    // A reading shows its chart several times on the way; the windows need only the last picture. Within
    // `work` the chart to show is kept and shown once at the end, or earlier when anything else is about to
    // draw on the chart window or speak to the operator over it.
    void showChartOnceAfter(const std::function<void()>& work);
    void showPendingChart();
    void quitAndRestart();

    EngineState& m_state;
    Installation& m_installation;
    SessionTexts m_texts;
    ImageQueue m_queue;
    AccountActivation m_accounts;
    MasterData m_masterData;
    ChartAssignment m_assignment{m_state};
    AccountSettings m_account;
    TotalsRecorder m_totalsRecorder{*this};
    DayTotalsTexts m_totalsTexts;
    ChartChecks m_checks;
    // The list whose totals are being shown when it is not the chart's own (activities being edited).
    const TRecap* m_totalsList = nullptr;

    PixelPoint m_centreFields{724, 724};
    int m_centreCandidate = 0;
    bool m_languageChosen = true;
    bool m_invert = false;
    bool m_startupSucceeded = false;
    bool m_firstActivationDone = false;
    bool m_imageCurrent = false;
    bool m_readState = false;
    bool m_accountChangePending = false;
    bool m_uiReady = false;
    bool m_chartModified = false;
    bool m_silenced = false;                 // the engine's messages are not shown
    int m_chartShowingHeld = 0;              // depth of showChartOnceAfter
    const TDisque* m_pendingChart = nullptr; // shown when the outermost showChartOnceAfter ends
    int m_lastMasterDataResult = 0;
};
