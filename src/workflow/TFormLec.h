#pragma once

#include "activities/ActivityGridTexts.h"
#include "activities/DayTotalsView.h"
#include "config/SettingsValues.h"
#include "engine/EngineHost.h"
#include "exchange/AccountMapping.h"
#include "exchange/MasterData.h"
#include "view/ChartWindowLink.h"
#include "workflow/ButtonRules.h"
#include "workflow/ImageQueue.h"
#include "workflow/ImageQueueHost.h"
#include "workflow/Messenger.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <map>

class EngineState;
class HelpWindow;
class Installation;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TFormDisk;

// The main window: the button bar, the day totals of the current chart, the accuracy, tachograph and
// consumption choices and the assignment panel. It runs the start-up checks, activates the account, keeps
// the image queue, decides which commands are available, and is the engine's host.
class TFormLec : public QWidget,
                 public EngineHost,
                 public ChartWindowLink,
                 public ImageQueueHost,
                 public DayTotalsView {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Corvane Scanner Client");

    TFormLec(EngineState& state, Installation& installation, Messenger& messenger, QWidget* parent = nullptr);
    ~TFormLec() override;

    // Creation with the start-up checks; false when the program must end.
    bool FormCreate(int screenHeight);
    bool startupSucceeded() const { return m_startupSucceeded; }
    // The chart window, once it exists; the user interface is ready from then on.
    void attachChartWindow(TFormDisk* disk);
    // After the settings are loaded: the tachograph list, the colours, the accuracy and consumption choice.
    void settingsLoaded();
    // The current disc position is that of chart slot 1; the chart is shown again when it has been read.
    void initialiseFirstChart();

    // --- workflow ---
    void FirstActivation();
    void LoadAccountData();
    void ReloadAccount();
    void UpdateButtons();
    void SetAssignmentPanel(const QString& mode);
    ImageQueue& queue() { return m_queue; }
    bool imageCurrent() const { return m_imageCurrent; }
    bool readState() const { return m_readState; }
    const QString& helpKeyword() const { return m_helpKeyword; }
    const AccountSettings& activeAccount() const { return m_account; }
    ButtonEnables currentEnables() const;
    // Hints of the chart window's Next and Back from the rear image options.
    void setNavigationHints();
    // Loads the selected account and, when that succeeds, chooses its scanner profile and lists its
    // chart images: what the first activation and an account reload have in common.
    void activateAccount();
    // How the program is ended (the event loop is left with this code); tests record it instead.
    void setProgramEnd(std::function<void(int)> end) { m_endProgram = std::move(end); }
    // The application-wide error handler: language text 238, then the program ends.
    void reportUnexpectedError(const std::exception* error);
    // Ctrl release and key-down of the calibration keys, Alt letters, Ctrl toolbar letters, F1.
    bool handleKey(QObject* target, QKeyEvent* event);

    // --- EngineHost ---
    bool imagePresent() const override { return m_imageCurrent; }
    std::filesystem::path selectedFile() const override;
    bool invertColours() const override;
    bool userInterfaceReady() const override { return m_uiReady; }
    PixelPoint centreFields() const override;
    void setCentreFields(PixelPoint centre, int candidate) override;
    std::string languageText(int number) const override;
    std::string labelText(EngineLabel label) const override;
    void showMessage(const EngineMessage& message) override;
    void beep() override;
    void beginWait() override;
    void endWait() override;
    void readStateUpdate() override;
    void refreshMainWindow() override;
    void showChart(const TDisque& chart) override;
    void redrawDialMarks(const TDisque& chart) override;
    void prepareAssignment() override {}
    void showMainWindow() override;
    DayTotalsView& dayTotalsView() override { return *this; }

    // --- ChartWindowLink ---
    bool chartLoaded() const override { return m_imageCurrent; }
    bool mainWindowEnabled() const override { return isEnabled(); }
    void updateButtons() override { UpdateButtons(); }
    void readWithNewParameters() override { BtnLectureClick(); }
    bool altShortcut(int key) override;
    QString text(int number) const override;
    void setHelpKeyword(const QString& keyword) override { m_helpKeyword = keyword; }
    void showHelp() override;
    QString driverNameText() const override { return QString(); }
    QString vehicleNameText() const override { return QString(); }
    void queueBack() override;
    void queueNext() override;
    void queueDelete() override;
    void queueRefresh() override;
    void saveAndNext() override {}
    void queueNextRightClick() override;
    void queueBackRightClick() override;
    void repaintChart() override;
    void recalibrateAndRead(bool assisted) override;
    void moveCentre(int dx, int dy) override;
    bool askOkCancel(int textNumber) override;
    void warn(int textNumber) override;
    void guarded(const std::function<void()>& action) override;

    // --- ImageQueueHost ---
    QString chartImageDirectory() override { return m_account.chartImageDirectory; }
    QueueOptions queueOptions() override;
    bool accountChangePending() override { return m_accountChangePending; }
    void setImageCurrent(bool current) override { m_imageCurrent = current; }
    void resetCalibration() override;
    void clearFaultSelections() override {}
    void closeRearView() override {}
    void clearChartModified() override {}
    void automaticFirstReading() override;
    bool clockDialShown() override;
    bool clockOrRangeShown() override;
    void toggleClockFlags() override;
    void clockClick() override { BtnClockClick(); }
    void clearActivityMarker() override;
    void resetDrawingState() override;
    void showMessage(const QString& text) override;
    void buttonsChanged() override;

    // --- DayTotalsView ---
    void keepDaySpan(std::uint16_t dayStart, std::uint16_t dayEnd) override;
    void showDayStart(const std::string& text) override;
    void showDayEnd(const std::string& text) override;
    void showResult(Result which, const std::string& text) override;

    // The display names of the kinds, from the hidden labels as translated (for the activity texts).
    ActivityGridTexts activityNames() const;
    QPushButton* button(const QString& name) const;
    QString hiddenText(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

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
    void RadioGroupConsoClick();
    void LabelKmDblClick();

private:
    void buildButtonBar();
    void buildResults();
    void buildChoices();
    void buildHiddenControls();
    void translate();
    void CollectAccelerators();
    void startCalibration(bool assisted);
    void drawTachographCircles(bool distance);
    void warnWorkflow(const QString& text);
    void quitAndRestart();
    void queueStep(const std::function<void()>& step);
    QLabel* addHidden(const QString& name, const QString& caption);
    TDisque& chart();

    EngineState& m_state;
    Installation& m_installation;
    Messenger& m_messenger;
    ImageQueue m_queue;
    AccountMapping m_mapping;
    MasterData m_masterData;
    TFormDisk* m_disk = nullptr;
    HelpWindow* m_help = nullptr;

    std::map<QString, QPushButton*> m_buttons;
    QGroupBox* m_groupActiv = nullptr;
    QGroupBox* m_groupPreci = nullptr;
    QGroupBox* m_groupTachy = nullptr;
    QGroupBox* m_groupConso = nullptr;
    QSpinBox* m_spinPrecis = nullptr;
    QComboBox* m_listTachy = nullptr;
    QRadioButton* m_conso[3] = {};
    QTabWidget* m_pages = nullptr;
    QLabel* m_labelKm = nullptr;
    QHash<int, QLabel*> m_results;
    QLabel* m_dayStart = nullptr;
    QLabel* m_dayEnd = nullptr;
    QLineEdit* m_editX = nullptr;
    QLineEdit* m_editY = nullptr;
    QLineEdit* m_editZ = nullptr;
    QHash<QChar, QWidget*> m_accelerators;

    bool m_startupSucceeded = false;
    bool m_firstActivationDone = false;
    bool m_imageCurrent = false;
    bool m_readState = false;
    bool m_scannerLaunched = false;
    bool m_accountChangePending = false;
    bool m_uiReady = false;
    bool m_languageChosen = true;
    bool m_ending = false;
    std::function<void(int)> m_endProgram = [](int code) { QCoreApplication::exit(code); };
    int m_lastMasterDataResult = 0;
    int m_waitDepth = 0;
    QString m_helpKeyword;
    AccountSettings m_account;
    std::uint16_t m_keptDayStart = 0;
    std::uint16_t m_keptDayEnd = 0;
};
