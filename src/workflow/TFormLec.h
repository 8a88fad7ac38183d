#pragma once

#include "activities/HandlerGuard.h"
#include "workflow/ButtonRules.h"
#include "workflow/ChartSession.h"
#include "workflow/MainWindowPanels.h"
#include "workflow/Messenger.h"

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class AssignmentPanel;
class ActivityWindows;
class ButtonBar;
class ChoicesPanel;
class EngineState;
class HelpWindow;
class Installation;
class QKeyEvent;
class QLabel;
class QPushButton;
class QScrollArea;
class ResultsPanel;
class TFormDecHor;
class TFormDisk;
class TFormImageRear;
class TFormSelectCompany;
class TParamDlg;
class VehicleChangePanel;
class TFormListFault;
class TFormImprim;
class TFormSaisieKm;
class TextSource;
struct CentreChoice;

// The main window, assembled from its panels: the button bar, the Results box, the accuracy, tachograph and
// consumption choices and the assignment tabs. It translates them, shows what the chart session tells and
// passes the operator's commands of both windows to the session.
class TFormLec : public QWidget, public UnexpectedErrorReport, public AssignmentPageGuard {
    Q_OBJECT
public:
    // The session is the program's: it is made before the window and outlives it. programEnd: how the run ends
    // (Quit, a restart, an unexpected error).
    TFormLec(EngineState& state, Installation& installation, ChartSession& session, Messenger& messenger,
             ProgramEnd& programEnd, QWidget* parent = nullptr);
    ~TFormLec() override;

    // Creation with the start-up checks; false when the program must end.
    bool FormCreate(int screenHeight);
    // The chart window, once it exists; the user interface is ready from then on.
    void attachChartWindow(TFormDisk* disk);
    // After the settings are loaded: the tachograph list, the colours, the accuracy and consumption choice.
    void settingsLoaded();
    // The current disc position is that of chart slot 1; the chart is shown again when it has been read.
    void initialiseFirstChart();

    ChartSession& session() { return m_session; }
    void UpdateButtons();
    void SetAssignmentPanel(const QString& mode);
    ButtonEnables currentEnables() const;
    const QString& helpKeyword() const { return m_helpKeyword; }
    // The application-wide error handler: language text 238, then the program ends.
    void reportUnexpectedError(const std::exception* error) override;
    // Runs an action of a window; an error that is not a silent abort goes to the error handler.
    void guarded(const std::function<void()>& action);
    // The keys of both windows: the calibration keys, F1, Alt letters and the toolbar's Ctrl letters.
    bool handleKey(QObject* target, QKeyEvent* event);
    // The Alt letter shortcuts of the groups and tabs; true when the key was used.
    bool altShortcut(int key);

    QPushButton* button(const QString& name) const;
    TParamDlg* parametersDialog() const { return m_paramDlg; }
    TFormSelectCompany* accountDialog() const { return m_selectCompany; }
    VehicleChangePanel* vehicleChangePanel() const { return m_vehicleChange; }
    TFormImageRear* rearView() const { return m_rear; }
    // Closes the rear-of-chart view when it is shown.
    void closeRearView();
    // The CentreField tab's panel, and the fault list dialog once the fault button opened it.
    AssignmentPanel* assignmentPanel() const { return m_assignment; }
    TFormListFault* faultList() const { return m_faults; }
    // The linear graph and activity table, the time-lag, distance and print dialogs (once the chart window exists).
    ActivityWindows* activityWindows() const { return m_activityWindows.get(); }
    TFormDecHor* timeLagDialog() const { return m_decHor.get(); }
    TFormSaisieKm* distanceDialog() const { return m_saisieKm.get(); }
    TFormImprim* printDialog() const { return m_imprim.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Closing the window from the window manager quits as the Quit button does.
    void closeEvent(QCloseEvent* event) override;

private slots:
    void BtnOuvrirClick();
    void BtnLectureClick();
    void BtnClockClick();
    void BtnAboutClick();
    void BtnTableClick();
    void BtnGrapheClick();
    void BtnAideClick();
    void BtnQuitterClick();
    void BtnAutoCalageClick();
    void BtnCalageClick();
    void BtnCircCalageClick();
    void BtnglobalConfigClick();
    void BtnManuClick();
    void BtnImprimerClick();
    void BtnAffDiskClick();
    void SpinPrecisChange(int value);
    void ListTachyChange(int index);
    void RadioGroupConsoClick(int item);
    void LabelKmDblClick();

private:
    void connectSession();
    void connectChartWindow();
    void CollectAccelerators();
    // The keys of the button bar's commands, acting in `window` (the main or the chart window).
    void addButtonShortcuts(QWidget* window);
    // The hint with the button's key after it, as every button of the bar shows it.
    static QString withButtonKey(const char* name, const QString& hint);
    void startCalibration(bool assisted);
    void chooseCentre(const CentreChoice& choice);
    void showChartOfSession(const TDisque& chart);
    void createChartDialogs();
    void CorrectTimeLag();
    void CorrectDistance();
    void drawTachographCircles(bool distance);
    void showOperatorMessage(const OperatorMessage& message);
    void connectAssignment();
    void redrawAfterAssignment();
    QString translationFile() const;
    void showHelp();
    void endProgram(int code);
    QString text(int number) const;
    void createDialogs();
    void showRearView(bool next);
    bool assignmentPageChanging(int leaving) override;
    void showChoicesFromSettings();
    void showClockHint();

    EngineState& m_state;
    Installation& m_installation;
    Messenger& m_messenger;
    ProgramEnd& m_programEnd;
    MessengerBoxes m_boxes{m_messenger};
    ChartSession& m_session;
    TFormDisk* m_disk = nullptr;
    HelpWindow* m_help = nullptr;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_form = nullptr;
    ButtonBar* m_bar = nullptr;
    ResultsPanel* m_results = nullptr;
    ChoicesPanel* m_choices = nullptr;
    AssignmentTabs* m_pages = nullptr;
    VehicleChangePanel* m_vehicleChange = nullptr;
    TParamDlg* m_paramDlg = nullptr;
    TFormSelectCompany* m_selectCompany = nullptr;
    TFormImageRear* m_rear = nullptr;
    AssignmentPanel* m_assignment = nullptr;
    TFormListFault* m_faults = nullptr;
    QHash<QChar, QWidget*> m_accelerators;
    // The keys whose press acted, until their release (which is then taken).
    QSet<int> m_keysActed;

    bool m_scannerLaunched = false;
    bool m_closing = false;
    int m_waitDepth = 0;
    QString m_helpKeyword;

    std::unique_ptr<TextSource> m_texts;
    std::unique_ptr<ActivityWindows> m_activityWindows;
    std::unique_ptr<TFormDecHor> m_decHor;
    std::unique_ptr<TFormSaisieKm> m_saisieKm;
    std::unique_ptr<TFormImprim> m_imprim;
};
