#include "workflow/TFormLec.h"

#include "activities/ProgramTitle.h"
#include "activities/SilentAbort.h"
#include "activities/TextSource.h"
#include "config/Installation.h"
#include "config/LocaliseForm.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "print/SessionReport.h"
#include "print/TFormImprim.h"
#include "view/ActivityWindows.h"
#include "view/ChartCorrections.h"
#include "view/TFormDecHor.h"
#include "view/TFormDisk.h"
#include "view/TFormGraph.h"
#include "view/TFormSaisieKm.h"
#include "view/TFormTab.h"
#include "view/edits/TimeLagCorrection.h"
#include "workflow/HelpWindow.h"
#include "workflow/MainWindowPanels.h"
#include "workflow/MainWindowTexts.h"
#include "workflow/ProgramLaunch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <ios>
#include <new>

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

TFormLec::TFormLec(EngineState& state, Installation& installation, Messenger& messenger, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_installation(installation), m_messenger(messenger), m_session(state, installation) {
    setObjectName(QStringLiteral("FormLec"));
    setWindowTitle(kTitle);
    m_bar = new ButtonBar(this);
    m_results = new ResultsPanel(this);
    m_results->setGeometry(4, 76, kMainWindowWidth - 8, 196);
    m_choices = new ChoicesPanel(this);
    m_choices->setGeometry(0, 276, kMainWindowWidth, 106);
    m_pages = new AssignmentTabs(this);
    m_pages->setGeometry(4, 386, kMainWindowWidth - 8, 300);
    addHiddenLabels(this);

    for (const QString& name : controlsWithHelpKeyword()) {
        if (QWidget* w = findChild<QWidget*>(name)) {
            w->installEventFilter(this);
        }
    }
    m_results->distanceLabel()->installEventFilter(this);
    m_choices->tachographGroup()->installEventFilter(this);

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
}

QPushButton* TFormLec::button(const QString& name) const {
    return m_bar->button(name);
}

void TFormLec::connectSession() {
    ChartSession* s = &m_session;
    connect(s, &ChartSession::message, this, &TFormLec::showOperatorMessage);
    connect(s, &ChartSession::beepRequested, this, [] { QApplication::beep(); });
    connect(s, &ChartSession::waitStarted, this, [this] {
        ++m_waitDepth;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    });
    connect(s, &ChartSession::waitEnded, this, [this] {
        if (m_waitDepth > 0) {
            --m_waitDepth;
            QGuiApplication::restoreOverrideCursor();
        }
    });
    connect(s, &ChartSession::enablesChanged, this, &TFormLec::UpdateButtons);
    connect(s, &ChartSession::mainWindowRefresh, this, [this] { update(); });
    connect(s, &ChartSession::mainWindowShowRequested, this, [this] { show(); });
    connect(s, &ChartSession::chartShown, this, &TFormLec::showChartOfSession);
    connect(s, &ChartSession::totalsChanged, m_results, &ResultsPanel::showTotals);
    connect(s, &ChartSession::accountActivated, this, [this](const QString& identifier, const QueueOptions& options) {
        if (m_disk) {
            m_disk->setNavigationHints(options);
        }
        if (!identifier.isEmpty()) {
            setWindowTitle(identifier);
        }
    });
    connect(s, &ChartSession::clockCommand, this, &TFormLec::BtnClockClick);
    connect(s, &ChartSession::programEndRequested, this, &TFormLec::endProgram);
}

void TFormLec::connectChartWindow() {
    TFormDisk* d = m_disk;
    ChartSession* s = &m_session;
    connect(s, &ChartSession::queueButtonsChanged, d, [d](const ImageQueue::Buttons& b) {
        d->setQueueButtons(b.back, b.next, b.accept, b.deleteNext, b.refresh);
    });
    connect(s, &ChartSession::dialMarksOutdated, d, &TFormDisk::redrawDialMarks);
    connect(s, &ChartSession::activityMarkerCleared, d, &TFormDisk::ClearActivityMarker);
    connect(s, &ChartSession::drawingStateReset, d, &TFormDisk::ResetDrawingState);
    connect(d, &TFormDisk::queueCommand, this,
            [this](QueueCommand c) { guarded([&] { m_session.runQueueCommand(c); }); });
    connect(d, &TFormDisk::invertToggled, this, [this](bool invert) {
        m_session.setInvertColours(invert);
        BtnLectureClick();
    });
    connect(d, &TFormDisk::centreChosen, this, &TFormLec::chooseCentre);
    connect(d, &TFormDisk::helpKeywordChanged, this, [this](const QString& keyword) { m_helpKeyword = keyword; });
    connect(d, &TFormDisk::drawingStateReset, this, &TFormLec::UpdateButtons);
    connect(d, &TFormDisk::readStateTouched, s, &ChartSession::markRead);
}

bool TFormLec::FormCreate(int screenHeight) {
    // Translate; the consumption items and the session's texts come from the hidden labels.
    const Settings& settings = m_installation.settings();
    LocaliseForm(
        this,
        QDir(settings.languageDirectory()).filePath(settings.languageCode() + QStringLiteral("/BreviloxTrad.ini")));
    const SessionTexts texts = hiddenLabelTexts(this);
    m_choices->setConsumptionCaptions(texts.consoNone, texts.conso2L, texts.conso5L);
    m_session.setTexts(texts);

    // Keys and activation.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            guarded([this] { m_session.FirstActivation(); });
        }
    });

    if (!m_session.runStartupChecks()) {
        return false;
    }
    // At the top left, the height of the screen.
    setFixedSize(kMainWindowWidth, std::max(600, screenHeight - style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    move(0, 0);
    m_helpKeyword = QStringLiteral("Idh_MainWindow");
    m_scannerLaunched = false;
    CollectAccelerators();
    UpdateButtons();
    return true;
}

void TFormLec::attachChartWindow(TFormDisk* disk) {
    m_disk = disk;
    m_session.setUserInterfaceReady(disk != nullptr);
    if (disk) {
        connectChartWindow();
        createChartDialogs();
    }
}

namespace {

// The language texts of the session for the windows that take numbered texts.
class SessionTextSource : public TextSource {
public:
    explicit SessionTextSource(const ChartSession& session) : m_session(session) {}
    std::string text(int number) const override { return m_session.languageText(number); }

private:
    const ChartSession& m_session;
};

} // namespace

void TFormLec::createChartDialogs() {
    if (m_activityWindows) {
        return;
    }
    m_texts = std::make_unique<SessionTextSource>(m_session);
    ActivityWindows::Hooks hooks;
    hooks.setChartModified = [this] { m_session.setChartModified(); };
    // The activity dialogs come with the overlay editor; until then insert and change stay disabled.
    hooks.dialogsAvailable = [] { return false; };
    hooks.setButtonHint = [this](const QString& name, int number) {
        if (QPushButton* b = button(name)) {
            b->setToolTip(text(number));
        }
    };
    hooks.showHelp = [this](const QString& keyword) {
        m_helpKeyword = keyword;
        showHelp();
    };
    hooks.markActivity = [this](const TActivite* a) {
        if (!m_disk) {
            return;
        }
        m_disk->ClearActivityMarker();
        if (a != nullptr) {
            const int offset = m_session.chart().timeOffset;
            m_disk->SetMarkerPen();
            m_disk->DrawActivityMarker((a->start() + offset) % 2880, (a->start() + a->duration() + offset) % 2880);
        }
    };
    m_activityWindows = std::make_unique<ActivityWindows>(m_state, m_session, *m_texts, hooks, this);
    m_decHor = std::make_unique<TFormDecHor>(*m_texts, this);
    m_saisieKm = std::make_unique<TFormSaisieKm>(*m_texts, this);
    ReportSource source;
    source.fill = [this](const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                         ReportPictures& pictures) {
        return FillSessionReport(m_state, *m_texts, parts, zoom, previous, report, pictures);
    };
    source.chartShownAgain = [this] { m_session.initialiseFirstChart(); };
    source.showHelp = [this](const QString& keyword) {
        m_helpKeyword = keyword;
        showHelp();
    };
    m_imprim = std::make_unique<TFormImprim>(*m_texts, source, m_state.resolution, this);
}

void TFormLec::settingsLoaded() {
    const Settings& settings = m_installation.settings();
    TDisque& c = m_session.chart();
    m_choices->setTachographNames(m_installation.tachographs().tachographNames());
    const auto& colours = settings.colours();
    m_results->showColours({colours.activity(0), colours.activity(1), colours.activity(2), colours.activity(3)});
    m_choices->showChartValues(c.tachographType, std::max(1, c.accuracy / 2));
    m_choices->showConsumption(settings.general().conso == 0 ? 0 : (settings.general().twoLitreScale != 0 ? 1 : 2));
}

void TFormLec::initialiseFirstChart() {
    m_session.initialiseFirstChart();
    if (m_session.readState() && m_disk) {
        m_disk->showPlainChart(m_state.chart(1));
    }
}

void TFormLec::CollectAccelerators() {
    m_accelerators.clear();
    for (QGroupBox* g : {m_choices->accuracyGroup(), m_choices->tachographGroup(), m_choices->consumptionGroup()}) {
        const QChar c = acceleratorOf(g->title());
        if (!c.isNull() && !m_accelerators.contains(c)) {
            m_accelerators.insert(c, g);
        }
    }
    for (int i = 0; i < m_pages->count(); ++i) {
        const QChar c = acceleratorOf(m_pages->tabText(i));
        if (!c.isNull() && !m_accelerators.contains(c)) {
            m_accelerators.insert(c, m_pages->widget(i));
        }
    }
}

bool TFormLec::altShortcut(int key) {
    const QChar letter = keyLetter(key);
    if (letter.isNull() || !isVisible()) {
        return false;
    }
    QWidget* target = m_accelerators.value(letter, nullptr);
    if (!target) {
        return false;
    }
    // Each tab's letter works from the other tab.
    if (!m_choices->focusGroup(target) && m_pages->indexOf(target) >= 0 && m_pages->currentWidget() != target) {
        m_pages->setCurrentWidget(target);
    }
    return true;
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
}

void TFormLec::SetAssignmentPanel(const QString& mode) {
    m_pages->applyMode(mode);
}

void TFormLec::BtnOuvrirClick() {
    guarded([this] {
        const SessionTexts& t = m_session.texts();
        const ScannerProgram& s = m_installation.settings().scanner();
        const QString file = QDir(s.directory).filePath(s.exeName);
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
        m_scannerLaunched = ProgramLaunch::LaunchProgram(file, s.parameters, s.directory);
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
        button("BtnClock")->setToolTip(text(c.clockDialShown ? kClockShownText : kClockHiddenText));
    });
}

void TFormLec::BtnAboutClick() {
    if (m_disk) {
        m_disk->toggleZoomMode();
    }
}

// The fault list, parameters, modification and account windows are not part of this client yet: their buttons
// follow the enabling rules and do nothing.
void TFormLec::BtnTableClick() {}
void TFormLec::BtnglobalConfigClick() {}
void TFormLec::BtnManuClick() {}
void TFormLec::BtnAffDiskClick() {}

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
    TimeLagSteps steps;
    steps.clockDialShown = [this] { return m_session.chart().clockDialShown; };
    steps.toggleClockDial = [this] { BtnClockClick(); };
    steps.applyOffset = [this](int offset, bool rotate) {
        ApplyTimeLag(m_state, m_session, offset, rotate);
        // The routes follow the activities once vehicle changes are part of this client.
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
    guarded([&] {
        try {
            if (choice.tooFar()) {
                m_messenger.show(Messenger::Icon::Warning, text(kWarningTitleText), text(kTooFarText));
                m_disk->restoreChart();
            } else if (m_messenger.askOkCancel(Messenger::Icon::Question, text(kQuestionTitleText),
                                               text(kMoveCentreText))) {
                m_session.moveCentreAndRead(choice.dx, choice.dy, choice.assisted);
            } else {
                m_disk->restoreChart();
            }
        } catch (...) {
            m_disk->restoreChart();
        }
    });
}

void TFormLec::SpinPrecisChange(int value) {
    m_session.setAccuracy(value);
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
    // The driver and vehicle names come with the assignment.
    m_disk->setChartCaption(queue.position() + 1, static_cast<int>(queue.entries().size()), QString(),
                            text(kVehicleText), QString(), queue.currentName());
    const QString& identifier = m_session.activeAccount().identifier;
    if (!identifier.isEmpty()) {
        setWindowTitle(identifier);
    }
    m_choices->showChartValues(c.tachographType, c.accuracy / 2);
    if (m_activityWindows) {
        m_activityWindows->refresh();
    }
}

// --- help, keys, errors ---

void TFormLec::showHelp() {
    if (!m_help) {
        m_help = new HelpWindow(this);
        m_help->setWindowFlag(Qt::Window);
        // At the right edge of the screen, beside the two windows of the client.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            m_help->move(area.right() - m_help->width(), area.top());
        }
    }
    m_help->showTopic(m_installation.settings().helpDirectory(), m_helpKeyword);
}

bool TFormLec::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The application sends one event to each widget on the way up: handle it once, at its receiver.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched) == QApplication::focusWidget()) {
            return handleKey(watched, static_cast<QKeyEvent*>(event));
        }
        if (watched->isWidgetType() && !QApplication::focusWidget() && static_cast<QWidget*>(watched)->isWindow()) {
            return handleKey(watched, static_cast<QKeyEvent*>(event));
        }
        break;
    case QEvent::Enter:
        if (const QString keyword = hoverKeyword(watched->objectName()); !keyword.isEmpty()) {
            m_helpKeyword = keyword;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == m_results->distanceLabel()) {
            guarded([this] { LabelKmDblClick(); });
        } else if (watched == m_choices->tachographGroup()) {
            guarded([this] { drawTachographCircles(false); });
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_choices->tachographGroup()) {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton && me->buttons() == Qt::RightButton) {
                guarded([this] { drawTachographCircles(true); });
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormLec::mousePressEvent(QMouseEvent* event) {
    m_helpKeyword = QStringLiteral("Idh_MainWindow");
    QWidget::mousePressEvent(event);
}

bool TFormLec::handleKey(QObject* target, QKeyEvent* event) {
    if (!m_disk) {
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        return m_disk->calibrationKey(event);
    }
    if (m_disk->calibrationKey(event)) {
        return true;
    }
    const auto* widget = qobject_cast<QWidget*>(target);
    KeyContext context;
    context.chartWindow = widget && widget->window() == m_disk;
    context.modification = context.chartWindow && m_disk->IsInModificationMode();
    context.altAllowed = context.chartWindow ? isEnabled() : isVisible();
    const KeyCommand command = keyUpCommand(event->key(), event->modifiers(), m_disk->toolbarLetters(), context);
    switch (command.kind) {
    case KeyCommand::Kind::Help:
        showHelp();
        return true;
    case KeyCommand::Kind::Queue:
        guarded([&] { m_session.runQueueCommand(command.queue); });
        return true;
    case KeyCommand::Kind::AltLetter:
        return altShortcut(event->key());
    case KeyCommand::Kind::None:
        break;
    }
    return false;
}

void TFormLec::reportUnexpectedError(const std::exception* error) {
    QString message = text(kUnexpectedErrorText);
    if (error && (dynamic_cast<const std::bad_alloc*>(error) || dynamic_cast<const std::ios_base::failure*>(error))) {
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
    try {
        action();
    } catch (const SilentAbort&) {
        // The action ends without a message.
    } catch (const std::exception& e) {
        reportUnexpectedError(&e);
    } catch (...) {
        reportUnexpectedError(nullptr);
    }
}

void TFormLec::endProgram(int code) {
    m_endProgram(code);
}

void TFormLec::showOperatorMessage(const OperatorMessage& message) {
    m_messenger.show(iconOf(message.box), message.caption, message.text);
}

QString TFormLec::text(int number) const {
    return m_session.text(number);
}
