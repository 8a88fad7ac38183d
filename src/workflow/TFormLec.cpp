#include "workflow/TFormLec.h"

#include "activities/SilentAbort.h"
#include "config/Installation.h"
#include "config/LocaliseForm.h"
#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "engine/TimeReference.h"
#include "view/TFormDisk.h"
#include "workflow/HelpWindow.h"
#include "workflow/ProgramLaunch.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>

#include <cmath>
#include <ios>
#include <new>

namespace {

constexpr int kWidth = 280;
constexpr int kButtonSide = 33;
constexpr int kUnexpectedErrorText = 238;
constexpr int kQuestionTitleText = 210;
constexpr int kWarningTitleText = 211;
constexpr int kClockShownText = 193;
constexpr int kClockHiddenText = 194;

struct ButtonSpec {
    const char* name;
    const char* hint;
    const char* glyph;
};

// Top row, then bottom row.
constexpr ButtonSpec kButtonBar[] = {
    {"BtnOuvrir", "Lauch the scanning software", "Scan"},
    {"BtnLecture", "Reading with new parameters", "Read"},
    {"BtnClock", "Show the time and range", "24h"},
    {"BtnAbout", "Zoom", "Zoom"},
    {"BtnTable", "Fault and Port Operations", "Flt"},
    {"BtnGraphe", "Linear Graph", "Grph"},
    {"BtnAide", "Help ", "?"},
    {"BtnQuitter", "Quit", "Quit"},
    {"BtnAutoCalage", "Automatic Calibration", "Auto"},
    {"BtnSAutoCalage", "Assisted Calibration", "Asst"},
    {"BtnCalage", "Manual Calibration", "Man"},
    {"BtnCircCalage", "Time lag correction", "Lag"},
    {"BtnglobalConfig", "Parameters", "Par"},
    {"BtnMAnu", "Mode Modification", "Mod"},
    {"BtnImprimer", "Print the Chart", "Prn"},
    {"BtnAffDisk", "Account Selection", "Acc"},
};

// Help keyword of the control under the pointer.
const std::pair<const char*, const char*> kHoverKeywords[] = {
    {"BtnAbout", "Idh_Loupe"},
    {"BtnOuvrir", "Idh_NewScan"},
    {"BtnClock", "Idh_Horloge"},
    {"BtnLecture", "Idh_Lecture"},
    {"BtnTable", "Idh_Fault"},
    {"BtnGraphe", "Idh_Graphes"},
    {"BtnAide", "idh_helpindex"},
    {"BtnAffDisk", "Idh_Account"},
    {"BtnAutoCalage", "idh_calage"},
    {"BtnSAutoCalage", "idh_calage"},
    {"BtnCalage", "idh_calage"},
    {"BtnCircCalage", "idh_calage"},
    {"BtnglobalConfig", "Idh_Configurer"},
    {"BtnImprimer", "Idh_Imprimer"},
    {"BtnMAnu", "Idh_ModifWindow"},
    {"BtnQuitter", "Idh_MainWindow"},
    {"GroupActiv", "idh_MainWindow"},
    {"GroupPreci", "idh_MainWindow"},
    {"GroupTachy", "idh_MainWindow"},
    {"TabSCentreField", "idh_CentreField"},
    {"TabSVehicleChange", "idh_VehicleChange"},
};

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

QPixmap swatch(std::uint32_t bgr) {
    QPixmap p(12, 12);
    p.fill(QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF), static_cast<int>(bgr >> 16 & 0xFF)));
    return p;
}

// The character after the first "&" of a caption, or none.
QChar acceleratorOf(const QString& caption) {
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

} // namespace

TFormLec::TFormLec(EngineState& state, Installation& installation, Messenger& messenger, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state),
      m_installation(installation), m_messenger(messenger), m_queue(*this) {
    setObjectName(QStringLiteral("FormLec"));
    setWindowTitle(kTitle);
    buildButtonBar();
    buildResults();
    buildChoices();
    buildHiddenControls();
}

TFormLec::~TFormLec() {
    if (qApp) {
        qApp->removeEventFilter(this);
    }
}

TDisque& TFormLec::chart() {
    return m_state.chart(m_state.currentChart);
}

QLabel* TFormLec::addHidden(const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, this);
    l->setObjectName(name);
    l->hide();
    return l;
}

QString TFormLec::hiddenText(const QString& name) const {
    const auto* l = findChild<QLabel*>(name);
    return l ? l->text() : QString();
}

QPushButton* TFormLec::button(const QString& name) const {
    const auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : it->second;
}

void TFormLec::buildButtonBar() {
    int i = 0;
    for (const ButtonSpec& entry : kButtonBar) {
        auto* b = new QPushButton(QString::fromLatin1(entry.glyph), this);
        b->setObjectName(QString::fromLatin1(entry.name));
        b->setToolTip(QString::fromLatin1(entry.hint));
        b->setFocusPolicy(Qt::NoFocus);
        QFont f = b->font();
        f.setPointSize(7);
        b->setFont(f);
        b->setGeometry(4 + (i % 8) * (kButtonSide + 1), 4 + (i / 8) * (kButtonSide + 1), kButtonSide, kButtonSide);
        b->installEventFilter(this);
        m_buttons[b->objectName()] = b;
        ++i;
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
}

void TFormLec::buildResults() {
    m_groupActiv = new QGroupBox(QStringLiteral("Results"), this);
    m_groupActiv->setObjectName(QStringLiteral("GroupActiv"));
    m_groupActiv->installEventFilter(this);
    auto* grid = new QGridLayout(m_groupActiv);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    struct Row {
        const char* name;
        const char* caption;
        int key;    // DayTotalsView::Result, or -1 / -2 for the day start and end
        int colour; // activity kind index, or -1
    };
    const Row rows[] = {{"LabelConduite", "Drive", static_cast<int>(Result::Driving), 3},
                        {"LabelTravail", "Active", static_cast<int>(Result::Work), 2},
                        {"LabelDispo", "Passive", static_cast<int>(Result::Availability), 1},
                        {"LabelRepos", "Rest", static_cast<int>(Result::Rest), 0},
                        {"LabelTotal", "Total", static_cast<int>(Result::Total), -1},
                        {"LabelDistance", "Distance", static_cast<int>(Result::Distance), -1},
                        {"LabelDebut", "Start", -1, -1},
                        {"LabelFin", "End", -2, -1}};
    int row = 0;
    for (const Row& r : rows) {
        auto* picture = new QLabel(m_groupActiv);
        picture->setObjectName(QString::fromLatin1(r.name) + QStringLiteral("Colour"));
        picture->setFixedSize(12, 12);
        auto* caption = new QLabel(QString::fromLatin1(r.caption), m_groupActiv);
        caption->setObjectName(QString::fromLatin1(r.name));
        auto* value = new QLabel(QStringLiteral("00:00"), m_groupActiv);
        value->setObjectName(QString::fromLatin1(r.name) + QStringLiteral("Value"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(picture, row, 0);
        grid->addWidget(caption, row, 1);
        grid->addWidget(value, row, 2);
        if (r.key == -1) {
            m_dayStart = value;
        } else if (r.key == -2) {
            m_dayEnd = value;
        } else {
            m_results.insert(r.key, value);
        }
        ++row;
    }
    m_labelKm = m_results.value(static_cast<int>(Result::Distance));
    m_labelKm->setObjectName(QStringLiteral("LabelKm"));
    m_labelKm->setText(QStringLiteral("0"));
    m_labelKm->setToolTip(QStringLiteral("Double-click to modify the distance"));
    m_labelKm->installEventFilter(this);
    m_groupActiv->setGeometry(4, 76, kWidth - 8, 196);
}

void TFormLec::buildChoices() {
    m_groupPreci = new QGroupBox(QStringLiteral("Accurac&y"), this);
    m_groupPreci->setObjectName(QStringLiteral("GroupPreci"));
    m_groupPreci->installEventFilter(this);
    m_spinPrecis = new QSpinBox(m_groupPreci);
    m_spinPrecis->setObjectName(QStringLiteral("SpinPrecis"));
    m_spinPrecis->setRange(1, 10);
    m_spinPrecis->setGeometry(8, 22, 60, 24);
    m_groupPreci->setGeometry(4, 276, 84, 54);

    m_groupTachy = new QGroupBox(QStringLiteral("Tachogra&ph"), this);
    m_groupTachy->setObjectName(QStringLiteral("GroupTachy"));
    m_groupTachy->installEventFilter(this);
    m_listTachy = new QComboBox(m_groupTachy);
    m_listTachy->setObjectName(QStringLiteral("ListTachy"));
    m_listTachy->setGeometry(8, 22, 168, 24);
    m_groupTachy->setGeometry(92, 276, kWidth - 96, 54);

    m_groupConso = new QGroupBox(QStringLiteral("Cons&umption"), this);
    m_groupConso->setObjectName(QStringLiteral("RadioGroupConso"));
    const char* names[] = {"RadioConsoNone", "RadioConso2L", "RadioConso5L"};
    for (int i = 0; i < 3; ++i) {
        m_conso[i] = new QRadioButton(m_groupConso);
        m_conso[i]->setObjectName(QString::fromLatin1(names[i]));
        m_conso[i]->setGeometry(8 + i * 88, 20, 86, 22);
        connect(m_conso[i], &QRadioButton::clicked, this, &TFormLec::RadioGroupConsoClick);
    }
    m_conso[0]->setChecked(true);
    m_groupConso->setGeometry(4, 334, kWidth - 8, 48);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageCentreField"));
    auto* centre = new QWidget;
    centre->setObjectName(QStringLiteral("TabSCentreField"));
    centre->installEventFilter(this);
    auto* change = new QWidget;
    change->setObjectName(QStringLiteral("TabSVehicleChange"));
    change->installEventFilter(this);
    m_pages->addTab(centre, QStringLiteral("&CentreField"));
    m_pages->addTab(change, QStringLiteral("VehicleCh&ange"));
    m_pages->setGeometry(4, 386, kWidth - 8, 300);

    connect(m_spinPrecis, &QSpinBox::valueChanged, this, &TFormLec::SpinPrecisChange);
    connect(m_listTachy, &QComboBox::currentIndexChanged, this, &TFormLec::ListTachyChange);
}

void TFormLec::buildHiddenControls() {
    m_editX = new QLineEdit(QStringLiteral("724"), this);
    m_editX->setObjectName(QStringLiteral("EditX"));
    m_editY = new QLineEdit(QStringLiteral("724"), this);
    m_editY->setObjectName(QStringLiteral("EditY"));
    m_editZ = new QLineEdit(QStringLiteral("0"), this);
    m_editZ->setObjectName(QStringLiteral("Editz"));
    for (QLineEdit* e : {m_editX, m_editY, m_editZ}) {
        e->hide();
    }
    // Message texts: captions of labels that are never shown, translated with the window.
    addHidden("LabelLibelC", "Drive");
    addHidden("LabelLibelT", "Active");
    addHidden("LabelLibelD", "Passive");
    addHidden("LabelLibelR", "Rest");
    addHidden("LabNone", "None");
    addHidden("Lab2L", "2 Litres");
    addHidden("Lab5L", "5 Litres");
    addHidden("LabMappingMissing", "The file <AccountMapping.xml> is missing");
    addHidden("LabMappingUnreadable", "The company cannot be identified in the file <AccountMapping.xml>");
    addHidden("LabCannotBeUsed", "The software cannot be used");
    addHidden("LabFileMissing", " : This file is missing'");
    addHidden("LabMasterDataDamaged", "The Master Datacompany cannot be identified in the file ");
    addHidden("LabError", "Error");
    addHidden("LabVerifyParameters", "Please verify your parameters ");
    addHidden("LabCannotLaunch", "The software cannot be launched");
    addHidden("LabAlreadyLaunched", " : This file has been already launched");
    addHidden("LabLaunchAgain", "Do you really want to launch it");
    addHidden("LabLaunchError", "There is an error while the software is launched ");
    const QueueTexts q;
    addHidden("LabNoBitmap", q.noBitmapFile);
    addHidden("LabNotReadable", q.notReadable);
    addHidden("LabMovedTo", q.movedTo);
    addHidden("LabNoMore", q.noMore);
    addHidden("LabNoNext", q.noNext);
    addHidden("LabNoPrevious", q.noPrevious);
    addHidden("LabNotMoved", q.notMoved);
}

void TFormLec::translate() {
    const Settings& s = m_installation.settings();
    LocaliseForm(this, QDir(s.languageDirectory()).filePath(s.languageCode() + QStringLiteral("/BreviloxTrad.ini")));
}

bool TFormLec::FormCreate(int screenHeight) {
    Settings& settings = m_installation.settings();
    // 1. Translate; the consumption items come from the hidden labels.
    translate();
    m_conso[0]->setText(hiddenText("LabNone"));
    m_conso[1]->setText(hiddenText("Lab2L"));
    m_conso[2]->setText(hiddenText("Lab5L"));
    QueueTexts q;
    q.noBitmapFile = hiddenText("LabNoBitmap");
    q.notReadable = hiddenText("LabNotReadable");
    q.movedTo = hiddenText("LabMovedTo");
    q.noMore = hiddenText("LabNoMore");
    q.noNext = hiddenText("LabNoNext");
    q.noPrevious = hiddenText("LabNoPrevious");
    q.notMoved = hiddenText("LabNotMoved");
    m_queue.setTexts(q);

    // 2. Keys and activation.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            guarded([this] { FirstActivation(); });
        }
    });

    // 3.-5.
    m_startupSucceeded = false;
    m_firstActivationDone = false;
    m_accountChangePending = false;
    settings.createDataDirectories();

    // 6. Language file and settings file.
    m_lastMasterDataResult = 0;
    const ConfigResult prepared = settings.PrepareStartupFiles();
    if (!prepared) {
        if (prepared.message) {
            const ConfigMessage& m = *prepared.message;
            m_messenger.show(m.box == ConfigMessage::Box::Error ? Messenger::Icon::Error : Messenger::Icon::Warning,
                             m.caption, m.text);
        }
        return false;
    }

    // 7. Account mapping.
    const qint16 accounts = m_mapping.ReadAccountMapping(
        QDir(settings.uploadSettingsDirectory()).filePath(QStringLiteral("AccountMapping.xml")));
    if (accounts == AccountMapping::FileMissing) {
        warnWorkflow(Messenger::joinLines(hiddenText("LabMappingMissing"), hiddenText("LabCannotBeUsed")));
        return false;
    }
    if (accounts == AccountMapping::Unreadable) {
        warnWorkflow(Messenger::joinLines(hiddenText("LabMappingUnreadable"), hiddenText("LabCannotBeUsed")));
        return false;
    }
    std::vector<AccountSettings>& list = settings.accounts();
    list.clear();
    for (Taccount_record a : m_mapping.accounts()) {
        AccountMapping::deriveDirectories(a);
        AccountSettings s;
        s.identifier = a.identifier;
        s.baseDirectory = a.baseDirectory;
        s.masterDataDirectory = a.masterDataDirectory;
        s.chartDataDirectory = a.chartDataDirectory;
        list.push_back(s);
    }
    m_startupSucceeded = true;
    m_languageChosen = settings.ReadLanguageSettings();

    // 9. Place the window at the top left, the height of the screen.
    setFixedSize(kWidth, std::max(600, screenHeight - style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    move(0, 0);

    // 10.-12.
    m_helpKeyword = QStringLiteral("Idh_MainWindow");
    for (int slot = 1; slot <= EngineState::kSlots; ++slot) {
        m_state.sampleList(slot).setCapacity(2880);
        m_state.activityList(slot).setCapacity(2880);
        m_state.dayTotals(slot) = DayTotals{};
    }
    m_scannerLaunched = false;
    CollectAccelerators();
    UpdateButtons();
    return true;
}

void TFormLec::attachChartWindow(TFormDisk* disk) {
    m_disk = disk;
    m_uiReady = disk != nullptr;
}

void TFormLec::settingsLoaded() {
    const Settings& settings = m_installation.settings();
    const QSignalBlocker block(m_listTachy);
    m_listTachy->clear();
    m_listTachy->addItems(m_installation.tachographs().tachographNames());
    m_listTachy->setCurrentIndex(chart().tachographType - 1);
    const char* swatches[] = {"LabelReposColour", "LabelDispoColour", "LabelTravailColour", "LabelConduiteColour"};
    for (int kind = 0; kind < 4; ++kind) {
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(swatches[kind]))) {
            l->setPixmap(swatch(settings.colours().activity(kind)));
        }
    }
    const QSignalBlocker spin(m_spinPrecis);
    m_spinPrecis->setValue(std::max(1, chart().accuracy / 2));
    const int conso = settings.general().conso == 0 ? 0 : (settings.general().twoLitreScale != 0 ? 1 : 2);
    m_conso[conso]->setChecked(true);
}

void TFormLec::initialiseFirstChart() {
    m_state.currentDiscPosition = m_state.chart(1).discPosition;
    if (m_readState && m_disk) {
        TDisque& c = m_state.chart(1);
        m_disk->paintChart(c);
        c.clockDialShown = false;
        c.readingRangeShown = false;
    }
}

void TFormLec::CollectAccelerators() {
    m_accelerators.clear();
    for (QWidget* w : {static_cast<QWidget*>(m_groupPreci), static_cast<QWidget*>(m_groupTachy),
                       static_cast<QWidget*>(m_groupConso)}) {
        const QChar c = acceleratorOf(static_cast<QGroupBox*>(w)->title());
        if (!c.isNull() && !m_accelerators.contains(c)) {
            m_accelerators.insert(c, w);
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
    const QString text = QKeySequence(key).toString();
    if (text.size() != 1 || !isVisible()) {
        return false;
    }
    QWidget* target = m_accelerators.value(text.at(0).toUpper(), nullptr);
    if (!target) {
        return false;
    }
    if (target == m_groupPreci) {
        m_spinPrecis->setFocus();
    } else if (target == m_groupTachy) {
        m_listTachy->setFocus();
    } else if (target == m_groupConso) {
        for (QRadioButton* r : m_conso) {
            if (r->isChecked()) {
                r->setFocus();
            }
        }
    } else if (m_pages->indexOf(target) >= 0) {
        // Each tab's letter works from the other tab.
        if (m_pages->currentWidget() != target) {
            m_pages->setCurrentWidget(target);
        }
    }
    return true;
}

ActivityGridTexts TFormLec::activityNames() const {
    ActivityGridTexts t;
    t.drive = hiddenText("LabelLibelC").toStdString();
    t.active = hiddenText("LabelLibelT").toStdString();
    t.passive = hiddenText("LabelLibelD").toStdString();
    t.rest = hiddenText("LabelLibelR").toStdString();
    return t;
}

// --- activation and account ---

void TFormLec::FirstActivation() {
    if (!m_startupSucceeded || m_firstActivationDone) {
        return;
    }
    if (m_state.calibrationPass != 0) {
        UpdateButtons();
        return;
    }
    m_firstActivationDone = true;
    m_imageCurrent = false;
    repaint();
    // Without a chosen language the parameters dialog would open here and restart the program; that
    // dialog is not part of this client yet, so the base language stays in use.
    activateAccount();
}

void TFormLec::activateAccount() {
    LoadAccountData();
    if (!m_startupSucceeded) {
        UpdateButtons();
        return;
    }
    // The account's own scanner options decide the time reference search's first profile.
    ChooseScannerProfile(m_state.timeReference, ScannerSettings{m_account.background, m_account.centring});
    const QString dir = m_account.chartImageDirectory;
    if (!dir.isEmpty() && !QFileInfo(dir).isDir()) {
        warnWorkflow(Messenger::joinLines(dir + hiddenText("LabFileMissing"), hiddenText("LabCannotBeUsed")));
        return;
    }
    m_queue.setImageToReselect(QString());
    m_imageCurrent = m_queue.ListBitmapFiles();
    setNavigationHints();
    if (m_imageCurrent) {
        setWindowTitle(m_account.identifier);
    }
    UpdateButtons();
}

void TFormLec::LoadAccountData() {
    Settings& settings = m_installation.settings();
    settings.ReadAccountSettings();
    settings.applyScannerToEngine();
    const int selected = settings.selectedAccount();
    const std::vector<AccountSettings>& list = settings.accounts();
    if (selected < 0 || selected >= static_cast<int>(list.size())) {
        m_startupSucceeded = false;
        return;
    }
    m_account = list[static_cast<std::size_t>(selected)];
    Taccount_record record;
    record.identifier = m_account.identifier;
    record.baseDirectory = m_account.baseDirectory;
    record.masterDataDirectory = m_account.masterDataDirectory;
    record.chartDataDirectory = m_account.chartDataDirectory;
    const QString path = MasterData::masterDataFilePath(record);
    QString report;
    const qint16 result = m_masterData.ReadMasterData(record, report);
    if (result == MasterData::FileMissing) {
        warnWorkflow(Messenger::joinLines(path + hiddenText("LabFileMissing"), hiddenText("LabCannotBeUsed")));
        m_startupSucceeded = false;
        m_lastMasterDataResult = 0;
    } else if (result == MasterData::Unreadable && m_lastMasterDataResult == MasterData::Unreadable) {
        m_startupSucceeded = false;
        quitAndRestart();
    } else if (result == MasterData::Unreadable) {
        warnWorkflow(Messenger::joinLines(path + QStringLiteral(" ; ") + hiddenText("LabMasterDataDamaged"),
                                          hiddenText("LabCannotBeUsed")));
        warnWorkflow(report.isEmpty() ? m_masterData.errorString() : report);
        m_startupSucceeded = false;
        m_lastMasterDataResult = MasterData::Unreadable;
    } else {
        m_lastMasterDataResult = result;
        m_startupSucceeded = true;
    }
}

void TFormLec::ReloadAccount() {
    m_state.calibrationPass = 0;
    m_imageCurrent = false;
    activateAccount();
}

void TFormLec::setNavigationHints() {
    if (!m_disk) {
        return;
    }
    const QString next = m_disk->labelText("LabelNext");
    const QString back = m_disk->labelText("LabelBack");
    const QString nextLong = Messenger::joinLines(next, m_disk->labelText("LabelShowNext"));
    const QString backLong = Messenger::joinLines(back, m_disk->labelText("LabelShowBack"));
    if (!m_account.rearScanned) {
        m_disk->setNavigationHints(nextLong, backLong);
    } else if (m_account.rearSequence == 1) {
        m_disk->setNavigationHints(next, backLong);
    } else {
        m_disk->setNavigationHints(nextLong, back);
    }
}

void TFormLec::quitAndRestart() {
    m_queue.quit();
    ProgramLaunch::restartThroughRelauncher(m_installation.settings().programDirectory());
    m_ending = true;
    m_endProgram(0);
}

// --- buttons ---

ButtonEnables TFormLec::currentEnables() const {
    ButtonState s;
    s.modification = m_disk && m_disk->IsInModificationMode();
    s.modificationDisplay = m_disk && m_disk->modificationDisplay();
    s.imageCurrent = m_imageCurrent;
    s.readState = m_readState;
    return buttonEnables(s);
}

void TFormLec::UpdateButtons() {
    const ButtonEnables b = currentEnables();
    button("BtnOuvrir")->setEnabled(b.ouvrir);
    button("BtnLecture")->setEnabled(b.lecture);
    button("BtnQuitter")->setEnabled(b.quitter);
    for (const char* n : {"BtnCalage", "BtnAutoCalage", "BtnSAutoCalage", "BtnCircCalage"}) {
        button(QString::fromLatin1(n))->setEnabled(b.calibration);
    }
    button("BtnglobalConfig")->setEnabled(b.globalConfig);
    for (const char* n : {"BtnTable", "BtnMAnu", "BtnGraphe"}) {
        button(QString::fromLatin1(n))->setEnabled(b.tableGraphManu);
    }
    button("BtnAffDisk")->setEnabled(b.affDisk);
    m_groupTachy->setEnabled(b.tachy);
    m_spinPrecis->setEnabled(b.spinPrecis);
    button("BtnImprimer")->setEnabled(b.imprimer);
    button("BtnClock")->setEnabled(b.clockAbout);
    button("BtnAbout")->setEnabled(b.clockAbout);
    m_labelKm->setEnabled(b.labelKm);
    m_groupActiv->setVisible(b.resultsVisible);
}

void TFormLec::SetAssignmentPanel(const QString& mode) {
    if (m_pages->currentIndex() == 1) {
        m_pages->setCurrentIndex(0);
    }
    if (mode == QStringLiteral("no")) {
        m_pages->setEnabled(false);
    } else if (mode == QStringLiteral("yes")) {
        m_pages->setEnabled(true);
    }
}

void TFormLec::BtnOuvrirClick() {
    guarded([this] {
        const ScannerProgram& s = m_installation.settings().scanner();
        const QString file = QDir(s.directory).filePath(s.exeName);
        const QString shown = QDir::toNativeSeparators(file);
        if (s.exeName.isEmpty() || !QFileInfo(file).isFile()) {
            m_scannerLaunched = false;
            m_messenger.show(Messenger::Icon::Error, kTitle,
                             Messenger::joinLines(shown + hiddenText("LabFileMissing"), hiddenText("LabCannotLaunch")));
            return;
        }
        if (m_scannerLaunched && !m_messenger.askOkCancel(Messenger::Icon::Question, kTitle,
                                                          Messenger::joinLines(shown + hiddenText("LabAlreadyLaunched"),
                                                                               hiddenText("LabLaunchAgain")))) {
            return;
        }
        m_scannerLaunched = ProgramLaunch::LaunchProgram(file, s.parameters, s.directory);
        if (!m_scannerLaunched) {
            m_messenger.show(Messenger::Icon::Error, kTitle,
                             Messenger::joinLines(hiddenText("LabLaunchError"), hiddenText("LabVerifyParameters")));
        }
    });
}

void TFormLec::BtnLectureClick() {
    guarded([this] {
        SetAssignmentPanel(QStringLiteral("null"));
        try {
            ReadWithNewParameters(m_state, *this);
        } catch (...) {
            readStateUpdate();
            throw;
        }
        readStateUpdate();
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
        TDisque& c = chart();
        const bool wasShown = c.clockDialShown || c.readingRangeShown;
        // A clean picture without dial or marker; the flags follow what the picture shows.
        m_disk->paintChart(c);
        c.clockDialShown = false;
        c.readingRangeShown = false;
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

// The fault list, linear graph, time-lag, parameters, modification, print and account windows are not part of
// this client yet: their buttons follow the enabling rules and do nothing.
void TFormLec::BtnTableClick() {}
void TFormLec::BtnGrapheClick() {}
void TFormLec::BtnCircCalageClick() {
    SetAssignmentPanel(QStringLiteral("null"));
}
void TFormLec::BtnglobalConfigClick() {}
void TFormLec::BtnManuClick() {}
void TFormLec::BtnImprimerClick() {}
void TFormLec::BtnAffDiskClick() {}

void TFormLec::BtnAideClick() {
    m_helpKeyword = QStringLiteral("idh_helpindex");
    showHelp();
}

void TFormLec::BtnQuitterClick() {
    m_queue.quit();
    m_ending = true;
    m_endProgram(0);
}

void TFormLec::BtnAutoCalageClick() {
    guarded([this] {
        SetAssignmentPanel(QStringLiteral("null"));
        RecalibrateAndRead(m_state, *this, chart(), CentreStep::Find);
        m_state.timeSearchCentre = m_state.currentCentre(m_state.currentDiscPosition);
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
    if (chart().clockDialShown) {
        BtnClockClick();
    }
    m_disk->ResetDrawingState();
    TDisque& c = chart();
    m_disk->paintChart(c);
    c.clockDialShown = false;
    c.readingRangeShown = false;
    m_helpKeyword = QStringLiteral("Idh_Calage");
    m_disk->startCalibration(assisted);
}

void TFormLec::SpinPrecisChange(int value) {
    chart().accuracy = static_cast<std::uint8_t>(value * 2);
}

void TFormLec::ListTachyChange(int index) {
    if (index >= 0) {
        chart().tachographType = static_cast<std::uint8_t>(index + 1);
    }
}

void TFormLec::RadioGroupConsoClick() {
    int item = 0;
    for (int i = 0; i < 3; ++i) {
        if (m_conso[i]->isChecked()) {
            item = i;
        }
    }
    chart().hasConso = item > 0;
    chart().consoMode = item == 1;
}

void TFormLec::LabelKmDblClick() {
    // The distance entry dialog is not part of this client yet.
    SetAssignmentPanel(QStringLiteral("null"));
    clearActivityMarker();
}

void TFormLec::drawTachographCircles(bool distance) {
    if (!m_disk) {
        return;
    }
    const TachographType* t = m_state.settings.tachograph(chart().tachographType);
    if (!t) {
        return;
    }
    ImageCanvas& canvas = m_disk->canvas();
    m_disk->SetMarkerPen();
    const int R = m_disk->chartRadius();
    canvas.DrawImageCircle(R, R, distance ? t->distanceInner : t->activityInner);
    canvas.DrawImageCircle(R, R, distance ? t->distanceOuter : t->activityOuter);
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
        for (const auto& [name, keyword] : kHoverKeywords) {
            if (watched->objectName() == QLatin1String(name)) {
                m_helpKeyword = QString::fromLatin1(keyword);
            }
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == m_labelKm) {
            guarded([this] { LabelKmDblClick(); });
        } else if (watched == m_groupTachy) {
            guarded([this] { drawTachographCircles(false); });
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_groupTachy) {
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
    const auto* widget = qobject_cast<QWidget*>(target);
    const bool inChartWindow = widget && widget->window() == m_disk;
    const bool ctrlKey = event->key() == Qt::Key_Control;
    const float xs = m_disk->canvas().xs();
    const float ys = m_disk->canvas().ys();
    const auto scaled = [&](QPoint p) {
        return QPoint(static_cast<int>(std::nearbyint(p.x() * static_cast<double>(xs))),
                      static_cast<int>(std::nearbyint(p.y() * static_cast<double>(ys))));
    };
    if (event->type() == QEvent::KeyPress) {
        if (!m_disk->calibrationMode()) {
            return false;
        }
        if (ctrlKey && !m_disk->calibrationDrag()) {
            m_disk->pictureDown(Qt::LeftButton, scaled(m_disk->crossPoint()));
            return true;
        }
        if ((event->modifiers() & Qt::ControlModifier) && (event->modifiers() & Qt::KeypadModifier)) {
            QPoint p = m_disk->crossPoint();
            const int limit = 2 * m_state.settings.options.readRadius;
            switch (event->key()) {
            case Qt::Key_2:
                p.ry() += 1;
                break;
            case Qt::Key_4:
                p.rx() -= 1;
                break;
            case Qt::Key_6:
                p.rx() += 1;
                break;
            case Qt::Key_8:
                p.ry() -= 1;
                break;
            default:
                return false;
            }
            QPoint at = scaled(p);
            at.setX(std::clamp(at.x(), 0, std::max(0, limit)));
            at.setY(std::clamp(at.y(), 0, std::max(0, limit)));
            m_disk->pictureMove(Qt::LeftButton, at);
            return true;
        }
        return false;
    }
    // Key up.
    if (ctrlKey && m_disk->calibrationMode()) {
        guarded([&] { m_disk->pictureUp(Qt::LeftButton, scaled(m_disk->crossPoint())); });
        return true;
    }
    if (inChartWindow) {
        bool used = false;
        guarded([&] { used = m_disk->handleKeyUp(event); });
        return used;
    }
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return true;
    }
    if ((event->modifiers() & Qt::AltModifier) && isVisible()) {
        return altShortcut(event->key());
    }
    if (event->modifiers() & Qt::ControlModifier) {
        const QString keyText = QKeySequence(event->key()).toString();
        if (keyText.size() == 1) {
            static constexpr TFormDisk::ToolbarButton kOrder[] = {TFormDisk::Back, TFormDisk::Next, TFormDisk::Accept,
                                                                  TFormDisk::Delete, TFormDisk::Refresh};
            for (TFormDisk::ToolbarButton b : kOrder) {
                const QChar letter = m_disk->acceleratorLetter(b);
                if (!letter.isNull() && letter.toUpper() == keyText.at(0).toUpper()) {
                    switch (b) {
                    case TFormDisk::Back:
                        queueBack();
                        break;
                    case TFormDisk::Next:
                        queueNext();
                        break;
                    case TFormDisk::Accept:
                        saveAndNext();
                        break;
                    case TFormDisk::Delete:
                        queueDelete();
                        break;
                    default:
                        queueRefresh();
                        break;
                    }
                    return true;
                }
            }
        }
    }
    return false;
}

void TFormLec::reportUnexpectedError(const std::exception* error) {
    QString message = text(kUnexpectedErrorText);
    if (error && (dynamic_cast<const std::bad_alloc*>(error) || dynamic_cast<const std::ios_base::failure*>(error))) {
        message += QLatin1Char('\n');
    }
    while (m_waitDepth > 0) {
        endWait();
    }
    m_messenger.show(Messenger::Icon::None, kTitle, message);
    m_ending = true;
    m_endProgram(3);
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

void TFormLec::warnWorkflow(const QString& message) {
    m_messenger.show(Messenger::Icon::Warning, kTitle, message);
}

bool TFormLec::askOkCancel(int textNumber) {
    return m_messenger.askOkCancel(Messenger::Icon::Question, text(kQuestionTitleText), text(textNumber));
}

void TFormLec::warn(int textNumber) {
    m_messenger.show(Messenger::Icon::Warning, text(kWarningTitleText), text(textNumber));
}

QString TFormLec::text(int number) const {
    return m_installation.settings().text(number);
}

// --- the image queue's steps ---

void TFormLec::queueStep(const std::function<void()>& step) {
    // An error ends the step with a beep; what was done before it stays done.
    try {
        step();
    } catch (...) {
        QApplication::beep();
    }
    UpdateButtons();
}

void TFormLec::queueBack() {
    queueStep([this] { m_queue.BtnBackClick(); });
}
void TFormLec::queueNext() {
    queueStep([this] { m_queue.BtnNextClick(); });
}
void TFormLec::queueDelete() {
    queueStep([this] { m_queue.BtnDeleteClick(); });
}
void TFormLec::queueRefresh() {
    queueStep([this] { m_queue.BtnRefreshClick(); });
}

void TFormLec::queueNextRightClick() {
    // The rear-of-chart view is not part of this client yet: the rules are checked and nothing opens.
    if (!m_queue.rightClickNextIgnored()) {
        (void)m_queue.mayShowNextImage(m_state.calibrationPass > 0 && m_state.listStage);
    }
}

void TFormLec::queueBackRightClick() {
    if (!m_queue.rightClickBackIgnored()) {
        (void)m_queue.mayShowPreviousImage(m_state.calibrationPass > 0 && m_state.listStage);
    }
}

QueueOptions TFormLec::queueOptions() {
    return QueueOptions{m_account.rearScanned, m_account.rearSequence, m_account.imageOrder};
}

void TFormLec::resetCalibration() {
    m_state.calibrationPass = 0;
    m_state.listStage = false;
}

void TFormLec::automaticFirstReading() {
    AutomaticFirstReading(m_state, *this);
}

bool TFormLec::clockDialShown() {
    return chart().clockDialShown;
}

bool TFormLec::clockOrRangeShown() {
    return chart().clockDialShown || chart().readingRangeShown;
}

void TFormLec::toggleClockFlags() {
    TDisque& c = chart();
    c.clockDialShown = !c.clockDialShown;
    c.readingRangeShown = !c.readingRangeShown;
}

void TFormLec::clearActivityMarker() {
    if (m_disk) {
        m_disk->ClearActivityMarker();
    }
}

void TFormLec::resetDrawingState() {
    if (m_disk) {
        m_disk->ResetDrawingState();
    }
}

void TFormLec::showMessage(const QString& message) {
    m_messenger.show(Messenger::Icon::None, kTitle, message);
}

void TFormLec::buttonsChanged() {
    if (m_disk) {
        const ImageQueue::Buttons& b = m_queue.buttons();
        m_disk->setQueueButtons(b.back, b.next, b.accept, b.deleteNext, b.refresh);
    }
}

// --- EngineHost ---

std::filesystem::path TFormLec::selectedFile() const {
    const QString path = QDir(m_account.chartImageDirectory).filePath(m_queue.currentName());
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

bool TFormLec::invertColours() const {
    return m_disk && m_disk->invertColours();
}

PixelPoint TFormLec::centreFields() const {
    return PixelPoint{m_editX->text().toInt(), m_editY->text().toInt()};
}

void TFormLec::setCentreFields(PixelPoint centre, int candidate) {
    m_editX->setText(QString::number(centre.x));
    m_editY->setText(QString::number(centre.y));
    m_editZ->setText(QString::number(candidate));
}

std::string TFormLec::languageText(int number) const {
    return text(number).toStdString();
}

std::string TFormLec::labelText(EngineLabel label) const {
    switch (label) {
    case EngineLabel::Error:
        return hiddenText("LabError").toStdString();
    case EngineLabel::PleaseVerifyParameters:
        return hiddenText("LabVerifyParameters").toStdString();
    case EngineLabel::SoftwareCannotBeUsed:
        return hiddenText("LabCannotBeUsed").toStdString();
    }
    return std::string();
}

void TFormLec::showMessage(const EngineMessage& message) {
    QString body = fromStd(message.text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (message.box == EngineMessage::Box::Error) {
        m_messenger.show(Messenger::Icon::Error, message.title.empty() ? kTitle : fromStd(message.title), body);
    } else {
        m_messenger.show(Messenger::Icon::None, kTitle, body);
    }
}

void TFormLec::beep() {
    QApplication::beep();
}

void TFormLec::beginWait() {
    ++m_waitDepth;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TFormLec::endWait() {
    if (m_waitDepth > 0) {
        --m_waitDepth;
        QGuiApplication::restoreOverrideCursor();
    }
}

void TFormLec::readStateUpdate() {
    m_readState = true;
    UpdateButtons();
}

void TFormLec::refreshMainWindow() {
    update();
}

void TFormLec::showChart(const TDisque& c) {
    if (!m_disk) {
        return;
    }
    m_disk->paintChart(c);
    m_disk->setChartCaption(m_queue.position() + 1, static_cast<int>(m_queue.entries().size()), driverNameText(),
                            vehicleNameText(), m_queue.currentName());
    if (!m_account.identifier.isEmpty()) {
        setWindowTitle(m_account.identifier);
    }
    const QSignalBlocker tachy(m_listTachy);
    m_listTachy->setCurrentIndex(c.tachographType - 1);
    const QSignalBlocker spin(m_spinPrecis);
    m_spinPrecis->setValue(c.accuracy / 2);
}

void TFormLec::redrawDialMarks(const TDisque&) {
    if (m_disk) {
        m_disk->redrawDialMarks();
    }
}

void TFormLec::showMainWindow() {
    show();
}

void TFormLec::repaintChart() {
    TDisque& c = chart();
    if (m_disk) {
        m_disk->paintChart(c);
        m_disk->redrawDialMarks();
    }
}

void TFormLec::recalibrateAndRead(bool assisted) {
    RecalibrateAndRead(m_state, *this, chart(), assisted ? CentreStep::Refine : CentreStep::None);
}

void TFormLec::moveCentre(int dx, int dy) {
    PixelPoint& centre = m_state.currentCentre(m_state.currentDiscPosition);
    centre.x += dx;
    centre.y += dy;
}

// --- DayTotalsView ---

void TFormLec::keepDaySpan(std::uint16_t dayStart, std::uint16_t dayEnd) {
    m_keptDayStart = dayStart;
    m_keptDayEnd = dayEnd;
}

void TFormLec::showDayStart(const std::string& t) {
    m_dayStart->setText(fromStd(t));
}

void TFormLec::showDayEnd(const std::string& t) {
    m_dayEnd->setText(fromStd(t));
}

void TFormLec::showResult(Result which, const std::string& t) {
    if (QLabel* l = m_results.value(static_cast<int>(which), nullptr)) {
        l->setText(fromStd(t));
    }
}
