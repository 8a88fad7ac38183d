#include "workflow/TFormLec.h"

#include "activities/HandlerGuard.h"
#include "activities/ProgramTitle.h"
#include "activities/TextSource.h"
#include "config/Installation.h"
#include "config/LocaliseForm.h"
#include "config/TFormSelectCompany.h"
#include "config/TParamDlg.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "print/SessionReport.h"
#include "print/TFormImprim.h"
#include "view/ActivityWindows.h"
#include "view/ChartCorrections.h"
#include "view/OverlayEditor.h"
#include "view/TFormDecHor.h"
#include "view/TFormDisk.h"
#include "view/TFormGraph.h"
#include "view/TFormImageRear.h"
#include "view/TFormSaisieKm.h"
#include "view/TFormTab.h"
#include "view/edits/TimeLagCorrection.h"
#include "workflow/AssignmentPanel.h"
#include "workflow/HelpWindow.h"
#include "workflow/MainWindowPanels.h"
#include "workflow/MainWindowTexts.h"
#include "workflow/ProgramLaunch.h"
#include "workflow/TFormListFault.h"
#include "workflow/VehicleChangePanel.h"
#include "workflow/routes/PageChange.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kUnexpectedErrorText = 238;
constexpr int kQuestionTitleText = 210;
constexpr int kWarningTitleText = 211;
constexpr int kClockShownText = 193;
constexpr int kClockHiddenText = 194;
constexpr int kVehicleText = 74;
constexpr int kTooFarText = 227;
constexpr int kMoveCentreText = 69;

const QString kTitle = QString::fromLatin1(kProgramTitle);

// The form's height where the assignment tabs have their smallest height.
constexpr int kFormMinimumHeight = 690;

Messenger::Icon iconOf(OperatorMessage::Box box) {
    switch (box) {
    case OperatorMessage::Box::Warning:
        return Messenger::Icon::Warning;
    case OperatorMessage::Box::Error:
        return Messenger::Icon::Error;
    case OperatorMessage::Box::Information:
        return Messenger::Icon::Information;
    case OperatorMessage::Box::Question:
        return Messenger::Icon::Question;
    case OperatorMessage::Box::Plain:
        break;
    }
    return Messenger::Icon::None;
}

} // namespace

TFormLec::TFormLec(EngineState& state, Installation& installation, ChartSession& session, Messenger& messenger,
                   ProgramEnd& programEnd, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_installation(installation), m_messenger(messenger), m_programEnd(programEnd), m_session(session) {
    setObjectName(QStringLiteral("FormLec"));
    setWindowTitle(kTitle);
    // The form keeps its fixed places inside a scroll area, which scrolls only when the screen is too small
    // for it (a large scale factor, a small screen).
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("FormScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("FormArea"));
    m_form->resize(kMainWindowWidth, kFormMinimumHeight);
    m_scroll->setWidget(m_form);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_bar = new ButtonBar(m_form);
    m_results = new ResultsPanel(m_form);
    m_results->setGeometry(4, 76, kMainWindowWidth - 8, 196);
    m_choices = new ChoicesPanel(m_form);
    m_choices->setGeometry(0, 276, kMainWindowWidth, 106);
    m_pages = new AssignmentTabs(*this, m_form);
    m_assignment = new AssignmentPanel(m_session.assignment().model(), m_messenger, *this);
    m_pages->setCentreField(m_assignment);
    m_pages->setGeometry(4, 386, kMainWindowWidth - 8, 386);
    ChartAssignment& assignment = m_session.assignment();
    m_vehicleChange = new VehicleChangePanel(assignment.routes(), m_state.activityList(1), assignment, m_messenger);
    m_pages->setVehicleChangePage(m_vehicleChange);
    connectAssignment();
    addHiddenLabels(this);

    // Every button of the bar but Help, Quit and Mode Modification closes the rear view before its own action
    // (the modification mode closes it as it starts).
    for (const char* name :
         {"BtnOuvrir", "BtnLecture", "BtnClock", "BtnAbout", "BtnTable", "BtnGraphe", "BtnAutoCalage", "BtnSAutoCalage",
          "BtnCalage", "BtnCircCalage", "BtnglobalConfig", "BtnImprimer", "BtnAffDisk"}) {
        connect(button(QLatin1String(name)), &QPushButton::clicked, this, &TFormLec::closeRearView);
    }
    connect(button("BtnOuvrir"), &QPushButton::clicked, this, &TFormLec::BtnOuvrirClick);
    connect(button("BtnLecture"), &QPushButton::clicked, this, &TFormLec::BtnLectureClick);
    connect(button("BtnClock"), &QPushButton::clicked, this, &TFormLec::BtnClockClick);
    connect(button("BtnAbout"), &QPushButton::clicked, this, &TFormLec::BtnAboutClick);
    connect(button("BtnTable"), &QPushButton::clicked, this, &TFormLec::BtnTableClick);
    connect(button("BtnGraphe"), &QPushButton::clicked, this, &TFormLec::BtnGrapheClick);
    connect(button("BtnAide"), &QPushButton::clicked, this, &TFormLec::BtnAideClick);
    connect(button("BtnQuitter"), &QPushButton::clicked, this, &TFormLec::BtnQuitterClick);
    connect(button("BtnAutoCalage"), &QPushButton::clicked, this, &TFormLec::BtnAutoCalageClick);
    connect(button("BtnSAutoCalage"), &QPushButton::clicked, this, &TFormLec::BtnCalageClick);
    connect(button("BtnCalage"), &QPushButton::clicked, this, &TFormLec::BtnCalageClick);
    connect(button("BtnCircCalage"), &QPushButton::clicked, this, &TFormLec::BtnCircCalageClick);
    connect(button("BtnglobalConfig"), &QPushButton::clicked, this, &TFormLec::BtnglobalConfigClick);
    connect(button("BtnMAnu"), &QPushButton::clicked, this, &TFormLec::BtnManuClick);
    connect(button("BtnImprimer"), &QPushButton::clicked, this, &TFormLec::BtnImprimerClick);
    connect(button("BtnAffDisk"), &QPushButton::clicked, this, &TFormLec::BtnAffDiskClick);
    connect(m_choices, &ChoicesPanel::accuracyChanged, this, &TFormLec::SpinPrecisChange);
    connect(m_choices, &ChoicesPanel::tachographChanged, this, &TFormLec::ListTachyChange);
    connect(m_choices, &ChoicesPanel::consumptionChanged, this, &TFormLec::RadioGroupConsoClick);
    connectSession();
}

TFormLec::~TFormLec() {
    if (qApp) {
        qApp->removeEventFilter(this);
    }
    // Pages removed while the window goes are no operator's tab change: the guard is not asked.
    m_pages->blockSignals(true);
    // The panel shows the session's assignment model: it goes before the session does.
    delete m_faults;
    delete m_assignment;
}

QPushButton* TFormLec::button(const QString& name) const {
    return m_bar->button(name);
}

bool TFormLec::FormCreate(int screenHeight) {
    // Translate; the consumption items and the session's texts come from the hidden labels.
    LocaliseForm(this, translationFile());
    m_bar->showPictures();
    const SessionTexts texts = hiddenLabelTexts(this);
    m_session.assignment().model().setTexts(m_assignment->assignmentTexts());
    m_session.assignment().setSaveTexts(m_assignment->saveTexts());
    m_choices->setConsumptionCaptions(texts.consoNone, texts.conso2L, texts.conso5L);
    m_session.setTexts(texts);
    ActivityGridTexts names;
    names.drive = texts.drive.toStdString();
    names.active = texts.active.toStdString();
    names.passive = texts.passive.toStdString();
    names.rest = texts.rest.toStdString();
    m_vehicleChange->setActivityTexts(names);
    m_vehicleChange->takeTexts();

    // Keys and activation. The one filter on the application sees the events of every widget, the panels'
    // included: a filter on a widget as well would run each handler twice.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            guarded([this] { m_session.FirstActivation(); });
        }
    });

    const auto ask = [this](const OperatorMessage& m) {
        return m_messenger.askOkCancel(Messenger::Icon::Question, m.caption, m.text);
    };
    if (!m_session.runStartupChecks(ask)) {
        return false;
    }
    // At the top left, the height of the screen; a screen too small for the form gets a scroll bar.
    const int available = std::max(1, screenHeight - style()->pixelMetric(QStyle::PM_TitleBarHeight));
    // The form is never lower than its tabs need: below that, it scrolls rather than cutting them off.
    const int formHeight = std::max({kFormMinimumHeight, 390 + m_pages->minimumSizeHint().height(), available});
    m_form->resize(kMainWindowWidth, formHeight);
    const bool scrolls = formHeight > available;
    const int scrollBar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scroll) : 0;
    setFixedSize(kMainWindowWidth + scrollBar, std::min(formHeight, available));
    move(0, 0);
    m_pages->setGeometry(4, 386, kMainWindowWidth - 8, formHeight - 390);
    // A field that gets the focus (Tab, an Alt letter, a message's return) is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The whole field, its top first where it is higher than the window (an item view's own cursor
        // rectangle would show only its current cell).
        if (now && m_form->isAncestorOf(now)) {
            const QRect field(now->mapTo(m_form, QPoint(0, 0)), now->size());
            m_scroll->ensureVisible(field.left(), field.bottom(), 0, 4);
            m_scroll->ensureVisible(field.left(), field.top(), 0, 4);
        }
    });
    createDialogs();
    m_helpKeyword = QStringLiteral("Idh_MainWindow");
    m_scannerLaunched = false;
    CollectAccelerators();
    addButtonShortcuts(this);
    UpdateButtons();
    return true;
}

void TFormLec::settingsLoaded() {
    const Settings& settings = m_installation.settings();
    TDisque& c = m_session.chart();
    m_choices->setTachographNames(m_installation.tachographs().tachographNames());
    const auto& colours = settings.colours();
    m_results->showColours({colours.activity(0), colours.activity(1), colours.activity(2), colours.activity(3)});
    m_choices->showChartValues(c.tachographType, std::max(1, c.accuracy / 2));
    m_choices->showConsumption(settings.general().conso == 0 ? 0 : (settings.general().twoLitreScale != 0 ? 1 : 2));
    if (m_disk) {
        TFormDisk::EditingSetup e;
        e.texts = &settings.texts();
        e.colours = {colours.activity(0), colours.activity(1), colours.activity(2), colours.activity(3)};
        e.kmEntry = settings.general().kmEntry;
        e.multiActivityChange = settings.general().multiActivityChange;
        e.ask = [this](int number) {
            return m_messenger.askOkCancel(Messenger::Icon::Question, text(kQuestionTitleText), text(number));
        };
        e.warn = [this](const QString& message) {
            m_messenger.show(Messenger::Icon::Warning, text(kWarningTitleText), message);
        };
        e.help = [this](const QString& keyword) {
            m_helpKeyword = keyword;
            showHelp();
        };
        e.chartLoaded = [this] { return m_session.imageCurrent(); };
        m_disk->setEditingSetup(e);
    }
}

void TFormLec::initialiseFirstChart() {
    m_session.initialiseFirstChart();
    if (m_session.readState() && m_disk) {
        m_disk->showPlainChart(m_state.chart(1));
    }
}

// --- buttons ---

ButtonEnables TFormLec::currentEnables() const {
    ButtonState s;
    s.modification = m_disk && m_disk->IsInModificationMode();
    s.modificationDisplay = m_disk && m_disk->modificationDisplay();
    s.imageCurrent = m_session.imageCurrent();
    s.readState = m_session.readState();
    return buttonEnables(s);
}

void TFormLec::UpdateButtons() {
    const ButtonEnables b = currentEnables();
    m_bar->showEnables(b);
    m_choices->showEnables(b);
    m_results->showEnables(b);
    showClockHint();
}

void TFormLec::showClockHint() {
    // The hint says what the button does next: a reading or a new chart takes the dial off as well.
    if (m_session.imageCurrent()) {
        button("BtnClock")
            ->setToolTip(
                withButtonKey("BtnClock", text(m_session.chart().clockDialShown ? kClockShownText : kClockHiddenText)));
    }
}

void TFormLec::SetAssignmentPanel(const QString& mode) {
    if (m_pages->currentIndex() == 1) {
        m_pages->showCentreFieldPage();
        // The tab change's handling for the now shown CentreField page stores the assignment and refreshes the
        // modes list; whether it would have let the tab change does not matter here.
        assignmentPageChanging(0);
    }
    m_pages->applyMode(mode);
}

void TFormLec::BtnOuvrirClick() {
    guarded([this] {
        closeRearView();
        const SessionTexts& t = m_session.texts();
        const ScannerProgram& s = m_installation.settings().scanner();
        const QString found = ProgramLaunch::scannerProgram(s.directory, s.exeName);
        const QString file = found.isEmpty() ? s.exeName : found;
        const QString shown = QDir::toNativeSeparators(file);
        if (s.exeName.isEmpty() || !QFileInfo(file).isFile()) {
            m_scannerLaunched = false;
            m_messenger.show(Messenger::Icon::Error, kTitle,
                             Messenger::joinLines(shown + t.fileMissing, t.cannotLaunch));
            return;
        }
        if (m_scannerLaunched &&
            !m_messenger.askOkCancel(Messenger::Icon::Question, kTitle,
                                     Messenger::joinLines(shown + t.alreadyLaunched, t.launchAgain))) {
            return;
        }
        // A program found on PATH runs in its own folder.
        const QString folder = s.directory.isEmpty() ? QFileInfo(file).absolutePath() : s.directory;
        m_scannerLaunched = ProgramLaunch::launchWithArguments(
            file, ProgramLaunch::scannerArguments(s.parameters, m_session.chartImageDirectory()), folder);
        if (!m_scannerLaunched) {
            m_messenger.show(Messenger::Icon::Error, kTitle, Messenger::joinLines(t.launchError, t.verifyParameters));
        }
    });
}

void TFormLec::BtnLectureClick() {
    guarded([this] {
        SetAssignmentPanel(QStringLiteral("null"));
        m_session.readAgain();
    });
}

void TFormLec::BtnClockClick() {
    guarded([this] {
        if (!m_disk) {
            return;
        }
        m_disk->ResetDrawingState();
        m_disk->ClearActivityMarker();
        SetAssignmentPanel(QStringLiteral("null"));
        TDisque& c = m_session.chart();
        const bool wasShown = c.clockDialShown || c.readingRangeShown;
        // A clean picture without dial or marker; the flags follow what the picture shows.
        m_disk->showPlainChart(c);
        if (!m_disk->IsInModificationMode() && !wasShown) {
            m_disk->DrawClockDial();
        }
        showClockHint();
    });
}

void TFormLec::BtnAboutClick() {
    if (m_disk) {
        m_disk->toggleZoomMode();
    }
}

void TFormLec::BtnTableClick() {
    guarded([this] {
        if (m_faults == nullptr) {
            m_faults = new TFormListFault(m_messenger, this);
            m_faults->setWindowFlag(Qt::Window);
            LocaliseForm(m_faults, translationFile());
            connect(m_faults, &TFormListFault::helpRequested, this, [this](const QString& keyword) {
                m_helpKeyword = keyword;
                showHelp();
            });
        }
        ChartAssignment& a = m_session.assignment();
        // Fields not yet left are taken first, so that the dialog shows the chart's date.
        a.model().CommitAssignment(false);
        m_assignment->showModel();
        const TDisque& c = m_session.chart();
        m_faults->showFor(m_session.masterData(), a.values(), a.values().date, c.dayStart, c.dayEnd);
    });
}

void TFormLec::redrawAfterAssignment() {
    // The chart is drawn again with its hour dial as it was: the flags are turned over and the clock button
    // turns them back while it draws.
    if (!m_session.imageCurrent() || m_disk == nullptr) {
        return;
    }
    TDisque& c = m_session.chart();
    c.clockDialShown = !c.clockDialShown;
    c.readingRangeShown = !c.readingRangeShown;
    BtnClockClick();
}

QString TFormLec::translationFile() const {
    const Settings& settings = m_installation.settings();
    return QDir(settings.languageDirectory()).filePath(settings.languageCode() + QStringLiteral("/BreviloxTrad.ini"));
}
void TFormLec::BtnManuClick() {
    // A calibration in progress ends with the next release on the picture; until then the chart stays as it is.
    if (m_disk && !m_disk->calibrationMode()) {
        guarded([this] { m_disk->EnterModificationMode(); });
    }
}

void TFormLec::showChoicesFromSettings() {
    const GeneralOptions& g = m_installation.settings().general();
    m_choices->showChartValues(g.currentTachograph, g.accuracy);
    m_choices->showConsumption(g.conso == 0 ? 0 : (g.twoLitreScale != 0 ? 1 : 2));
}

void TFormLec::BtnglobalConfigClick() {
    guarded([this] {
        closeRearView();
        Settings& settings = m_installation.settings();
        const QString before = settings.languageCode();
        m_paramDlg->setLanguageChosen(m_session.languageChosen());
        m_paramDlg->exec();
        // A new language, or the first one, takes effect with a fresh start.
        if (settings.languageCode() == before && m_session.languageChosen()) {
            return;
        }
        m_session.restartProgram();
    });
}

void TFormLec::BtnAffDiskClick() {
    guarded([this] {
        closeRearView();
        m_session.beginAccountChange();
        m_session.accountDialogShown();
        m_selectCompany->exec();
    });
}

void TFormLec::closeRearView() {
    if (m_rear && m_rear->isVisible()) {
        m_rear->close();
    }
}

void TFormLec::showRearView(bool next) {
    if (!m_rear) {
        return;
    }
    const ImageQueue& queue = m_session.queue();
    m_rear->setImageList(m_session.activeAccount().chartImageDirectory, queue.entries(), queue.position());
    m_rear->setDirection(next ? TFormImageRear::Direction::Next : TFormImageRear::Direction::Previous);
    m_rear->showRear();
}

void TFormLec::BtnGrapheClick() {
    guarded([this] {
        if (m_activityWindows) {
            m_activityWindows->toggleGraph();
        }
    });
}

void TFormLec::BtnImprimerClick() {
    guarded([this] {
        if (m_imprim) {
            // A report saved as PDF goes to the account's folder first.
            m_imprim->setPdfFolder(m_session.activeAccount().baseDirectory);
            m_imprim->exec();
        }
    });
}

void TFormLec::BtnCircCalageClick() {
    guarded([this] {
        SetAssignmentPanel(QStringLiteral("null"));
        CorrectTimeLag();
    });
}

void TFormLec::CorrectTimeLag() {
    if (!m_decHor || !m_disk) {
        return;
    }
    // Each shift reads the chart again from its scan, which drops the operator's corrections: asked first.
    if (m_session.chartModified() && !m_messenger.askOkCancel(Messenger::Icon::Question, text(kQuestionTitleText),
                                                              m_session.texts().timeLagDropsEdits)) {
        return;
    }
    TimeLagSteps steps;
    steps.clockDialShown = [this] { return m_session.chart().clockDialShown; };
    steps.toggleClockDial = [this] { BtnClockClick(); };
    steps.applyOffset = [this](int offset, bool rotate) {
        ApplyTimeLag(m_state, m_session, offset, rotate);
        m_session.activitiesConfirmed(); // the reading replaced the activities the routes pointed at
    };
    ::CorrectTimeLag(*m_decHor, steps);
}

void TFormLec::CorrectDistance() {
    if (!m_saisieKm) {
        return;
    }
    const int slot = m_state.currentChart;
    DistanceSteps steps;
    steps.errorBox = [this](int caption, int message) {
        m_messenger.show(Messenger::Icon::Error, text(caption), text(message));
    };
    steps.booked = [this, slot] {
        DayTotalsContext context{m_state.activityList(slot), m_state.dayTotals(slot), m_state.chart(slot).dayStart,
                                 m_state.chart(slot).dayEnd, m_state.totalsCopies,    m_session.dayTotalsView(),
                                 m_session.timeSeparator()};
        ShowDayTotals(context);
        if (m_activityWindows) {
            m_activityWindows->refresh();
        }
        m_session.activitiesConfirmed();
    };
    ::CorrectDistance(*m_saisieKm, m_state.activityList(slot), m_state.dayTotals(slot), steps);
}

void TFormLec::BtnAideClick() {
    m_helpKeyword = QStringLiteral("idh_helpindex");
    showHelp();
}

void TFormLec::BtnQuitterClick() {
    m_session.queue().quit();
    endProgram(0);
}

void TFormLec::BtnAutoCalageClick() {
    guarded([this] {
        SetAssignmentPanel(QStringLiteral("null"));
        m_session.calibrateAutomatically();
    });
}

void TFormLec::BtnCalageClick() {
    const bool assisted = sender() == button("BtnSAutoCalage");
    guarded([this, assisted] { startCalibration(assisted); });
}

void TFormLec::startCalibration(bool assisted) {
    if (!m_disk) {
        return;
    }
    SetAssignmentPanel(QStringLiteral("null"));
    if (m_session.chart().clockDialShown) {
        BtnClockClick();
    }
    m_disk->ResetDrawingState();
    m_disk->showPlainChart(m_session.chart());
    m_helpKeyword = QStringLiteral("Idh_Calage");
    m_disk->startCalibration(assisted);
}

void TFormLec::chooseCentre(const CentreChoice& choice) {
    const auto choose = [&] {
        if (choice.tooFar()) {
            m_messenger.show(Messenger::Icon::Warning, text(kWarningTitleText), text(kTooFarText));
            m_disk->restoreChart();
        } else if (m_messenger.askOkCancel(Messenger::Icon::Question, text(kQuestionTitleText),
                                           text(kMoveCentreText))) {
            m_session.moveCentreAndRead(choice.dx, choice.dy, choice.assisted);
        } else {
            m_disk->restoreChart();
        }
    };
    // A failed choice puts the chart back as it was shown, without a message.
    guarded([&] {
        if (RunHandler(choose, {}) != HandlerEnd::Completed) {
            m_disk->restoreChart();
        }
    });
}

void TFormLec::SpinPrecisChange(int value) {
    m_session.setAccuracy(value);
    // In modification mode the ring absorbs activities shorter than the new accuracy from its next edit on.
    if (m_disk && m_disk->IsInModificationMode() && m_disk->overlayEditor() && m_disk->overlayEditor()->ring()) {
        m_disk->overlayEditor()->ring()->SetMinDuration(m_session.chart().accuracy);
    }
}

void TFormLec::ListTachyChange(int index) {
    m_session.setTachograph(index);
}

void TFormLec::RadioGroupConsoClick(int item) {
    m_session.setConsumption(item);
}

void TFormLec::LabelKmDblClick() {
    SetAssignmentPanel(QStringLiteral("null"));
    if (m_disk) {
        m_disk->ClearActivityMarker();
    }
    CorrectDistance();
}

void TFormLec::drawTachographCircles(bool distance) {
    if (!m_disk) {
        return;
    }
    if (const TachographType* t = m_state.settings.tachograph(m_session.chart().tachographType)) {
        m_disk->drawBandCircles(*t, distance);
    }
}

void TFormLec::showChartOfSession(const TDisque& c) {
    if (!m_disk) {
        return;
    }
    const ImageQueue& queue = m_session.queue();
    m_disk->paintChart(c);
    if (!m_session.imageCurrent()) {
        m_disk->clearChartCaption();
    } else {
        m_disk->setChartCaption(queue.position() + 1, static_cast<int>(queue.entries().size()),
                                m_assignment->driverNameText(), text(kVehicleText), m_assignment->vehicleNameText(),
                                queue.currentName());
    }
    const QString& identifier = m_session.activeAccount().identifier;
    if (!identifier.isEmpty()) {
        setWindowTitle(identifier);
    }
    m_choices->showChartValues(c.tachographType, c.accuracy / 2);
    showClockHint();
    if (m_activityWindows) {
        m_activityWindows->refresh();
    }
}

// --- help, keys, errors ---

void TFormLec::showHelp() {
    if (!m_help) {
        m_help = new HelpWindow(this);
        m_help->setWindowFlag(Qt::Window);
    }
    // It opens beside the two windows of the client, covering neither.
    QList<QRect> windows{frameGeometry()};
    if (m_disk && m_disk->isVisible()) {
        windows.append(m_disk->frameGeometry());
    }
    m_help->showTopic(m_installation.settings().helpDirectory(), m_helpKeyword, windows);
}

void TFormLec::reportUnexpectedError(const std::exception* error) {
    QString message = text(kUnexpectedErrorText);
    if (IsResourceFault(error)) {
        message += QLatin1Char('\n');
    }
    while (m_waitDepth > 0) {
        --m_waitDepth;
        QGuiApplication::restoreOverrideCursor();
    }
    m_messenger.show(Messenger::Icon::None, kTitle, message);
    endProgram(3);
}

void TFormLec::guarded(const std::function<void()>& action) {
    RunHandler(action, *this);
}

void TFormLec::endProgram(int code) {
    m_programEnd.end(code);
}

void TFormLec::showOperatorMessage(const OperatorMessage& message) {
    m_messenger.show(iconOf(message.box), message.caption, message.text);
}

QString TFormLec::text(int number) const {
    return m_session.text(number);
}
