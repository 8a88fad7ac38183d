/*
 * Builds the panels of the main window from fixed tables and shows the values handed to them.
 * Object names set here are the keys by which buttons, labels and translated captions are found
 * again. Values come in through the show and set methods, which do not report back as operator
 * changes; the operator's own choices leave through the signals of the choices panel, or pass the
 * page guard of the tabs. Button enabling, totals and colours are decided elsewhere and only
 * displayed here. The tabs also remember which page was last accepted, so that a refused change
 * can be undone.
 */
#include "workflow/MainWindowPanels.h"

#include "view/ButtonGlyphs.h"
#include "workflow/ChecksPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// One row of kButtonBar. The position in the table fixes both the place in the grid and the Tab
// order, since the buttons are created in that order.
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

// Which rule enables each button.
const std::pair<const char*, bool ButtonEnables::*> kButtonRules[] = {
    {"BtnOuvrir", &ButtonEnables::ouvrir},          {"BtnLecture", &ButtonEnables::lecture},
    {"BtnQuitter", &ButtonEnables::quitter},        {"BtnCalage", &ButtonEnables::calibration},
    {"BtnAutoCalage", &ButtonEnables::calibration}, {"BtnSAutoCalage", &ButtonEnables::calibration},
    {"BtnCircCalage", &ButtonEnables::calibration}, {"BtnglobalConfig", &ButtonEnables::globalConfig},
    {"BtnTable", &ButtonEnables::tableGraphManu},   {"BtnMAnu", &ButtonEnables::tableGraphManu},
    {"BtnGraphe", &ButtonEnables::tableGraphManu},  {"BtnAffDisk", &ButtonEnables::affDisk},
    {"BtnImprimer", &ButtonEnables::imprimer},      {"BtnClock", &ButtonEnables::clockAbout},
    {"BtnAbout", &ButtonEnables::clockAbout},
};

// The colour has red in its low byte, the reverse of Qt's usual order, so the bytes are taken
// apart by hand: 0x00FF8000 gives red 0, green 128, blue 255.
QPixmap swatch(std::uint32_t bgr) {
    QPixmap p(12, 12);
    p.fill(QColor(static_cast<int>(bgr & 0xFF), static_cast<int>(bgr >> 8 & 0xFF), static_cast<int>(bgr >> 16 & 0xFF)));
    return p;
}

} // namespace

// --- ButtonBar ---

ButtonBar::ButtonBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ButtonBarPanel"));
    int i = 0;
    for (const ButtonSpec& entry : kButtonBar) {
        auto* b = new QPushButton(QString::fromLatin1(entry.glyph), this);
        b->setObjectName(QString::fromLatin1(entry.name));
        b->setToolTip(QString::fromLatin1(entry.hint));
        // Tab reaches every command, Space or Enter runs it; a click leaves the focus where it was.
        b->setFocusPolicy(Qt::TabFocus);
        // Outside a QDialog a push button does not react to Enter unless it is auto-default, so
        // this is what makes Enter work on the focused button.
        b->setAutoDefault(true);
        QFont f = b->font();
        f.setPointSize(7);
        b->setFont(f);
        // Eight buttons fill a row, one pixel apart. Entry 9 falls in column 1 of row 1, so both
        // its x and y are 4 + 34 = 38.
        b->setGeometry(4 + (i % 8) * (kButtonSide + 1), 4 + (i / 8) * (kButtonSide + 1), kButtonSide, kButtonSide);
        // The picture stands for the short caption, which stays the button's name where no picture exists.
        ButtonGlyphs::apply(b, true);
        m_buttons[b->objectName()] = b;
        ++i;
    }
    // With a side of 33 this gives 276 by 72 pixels, which fits the window width of 280. A
    // seventeenth button would start a third row outside this height.
    setGeometry(0, 0, 4 + 8 * (kButtonSide + 1), 4 + 2 * (kButtonSide + 1));
}

// Returns nullptr for an unknown name; the shortcut code in the main window relies on that to skip
// a key without a button.
QPushButton* ButtonBar::button(const QString& name) const {
    const auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : it->second;
}

// Each rule is a pointer to a bool member of ButtonEnables, so several buttons can share one flag.
// The lookup result is used without a null test, so every name in kButtonRules must also stand in
// kButtonBar. BtnAide has no rule and keeps its state.
void ButtonBar::showEnables(const ButtonEnables& enables) {
    for (const auto& [name, rule] : kButtonRules) {
        button(QString::fromLatin1(name))->setEnabled(enables.*rule);
    }
}

void ButtonBar::showPictures() {
    for (const auto& [name, b] : m_buttons) {
        ButtonGlyphs::apply(b, true);
    }
}

// --- ResultsPanel ---

ResultsPanel::ResultsPanel(QWidget* parent) : QGroupBox(QStringLiteral("Results"), parent) {
    setObjectName(QStringLiteral("GroupActiv"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    using Result = DayTotalsView::Result;
    // The caption label carries the plain name; the swatch and the value add "Colour" and "Value"
    // to it, so the three can be told apart by name.
    struct Row {
        const char* name;
        const char* caption;
        int key; // DayTotalsView::Result, or -1 / -2 for the day start and end
    };
    const Row rows[] = {{"LabelConduite", "Drive", static_cast<int>(Result::Driving)},
                        {"LabelTravail", "Active", static_cast<int>(Result::Work)},
                        {"LabelDispo", "Passive", static_cast<int>(Result::Availability)},
                        {"LabelRepos", "Rest", static_cast<int>(Result::Rest)},
                        {"LabelTotal", "Total", static_cast<int>(Result::Total)},
                        {"LabelDistance", "Distance", static_cast<int>(Result::Distance)},
                        {"LabelDebut", "Start", -1},
                        {"LabelFin", "End", -2}};
    int row = 0;
    for (const Row& r : rows) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QString::fromLatin1(r.name) + QStringLiteral("Colour"));
        picture->setFixedSize(12, 12);
        auto* caption = new QLabel(QString::fromLatin1(r.caption), this);
        caption->setObjectName(QString::fromLatin1(r.name));
        auto* value = new QLabel(QStringLiteral("00:00"), this);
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
            // The six Result values must fill slots 0 to 5 without a gap, because showTotals
            // writes to every slot.
            m_results[static_cast<std::size_t>(r.key)] = value;
        }
        ++row;
    }
    // The distance value gets a name of its own in place of LabelDistanceValue, and starts as a
    // plain number instead of a time. The main window's event filter compares against this label
    // to catch the double click.
    m_labelKm = m_results[static_cast<std::size_t>(Result::Distance)];
    m_labelKm->setObjectName(QStringLiteral("LabelKm"));
    m_labelKm->setText(QStringLiteral("0"));
    m_labelKm->setToolTip(QStringLiteral("Double-click to modify the distance"));
    m_checks = new ChecksPanel(this);
    // After the loop row is 8, so the checks panel spans the full height beside the totals.
    grid->addWidget(m_checks, 0, 3, row, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(3, 110);
}

// The texts are matched by index, so totals.results must be in the order of DayTotalsView::Result.
void ResultsPanel::showTotals(const DayTotalsTexts& totals) {
    m_dayStart->setText(totals.dayStart);
    m_dayEnd->setText(totals.dayEnd);
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        m_results[i]->setText(totals.results[i]);
    }
}

void ResultsPanel::showColours(const std::array<std::uint32_t, 4>& colours) {
    // The order follows the colour array, not the rows on screen: index 0 colours the Rest row and
    // index 3 the Drive row. The swatches of the other rows stay empty.
    const char* swatches[] = {"LabelReposColour", "LabelDispoColour", "LabelTravailColour", "LabelConduiteColour"};
    for (std::size_t kind = 0; kind < colours.size(); ++kind) {
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(swatches[kind]))) {
            l->setPixmap(swatch(colours[kind]));
        }
    }
}

// Hiding the box also hides the checks panel, which is its child.
void ResultsPanel::showEnables(const ButtonEnables& enables) {
    m_labelKm->setEnabled(enables.labelKm);
    setVisible(enables.resultsVisible);
}

// --- ChoicesPanel ---

ChoicesPanel::ChoicesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChoicesPanel"));
    const int width = kMainWindowWidth;
    // The letter after "&" in each group title is read by CollectAccelerators as the group's Alt
    // letter, so these letters should differ from one another and from those of the tabs.
    m_groupPreci = new QGroupBox(QStringLiteral("Accurac&y"), this);
    m_groupPreci->setObjectName(QStringLiteral("GroupPreci"));
    m_spinPrecis = new QSpinBox(m_groupPreci);
    m_spinPrecis->setObjectName(QStringLiteral("SpinPrecis"));
    m_spinPrecis->setRange(1, 10);
    m_spinPrecis->setGeometry(8, 22, 60, 24);
    m_groupPreci->setGeometry(4, 0, 84, 54);

    m_groupTachy = new QGroupBox(QStringLiteral("Tachogra&ph"), this);
    m_groupTachy->setObjectName(QStringLiteral("GroupTachy"));
    m_listTachy = new QComboBox(m_groupTachy);
    m_listTachy->setObjectName(QStringLiteral("ListTachy"));
    m_listTachy->setGeometry(8, 22, 168, 24);
    // The box starts 4 pixels after the accuracy box (4 + 84 + 4 = 92) and is 184 wide, so it ends
    // at 276 and leaves the same margin on the right.
    m_groupTachy->setGeometry(92, 0, width - 96, 54);

    m_groupConso = new QGroupBox(QStringLiteral("Cons&umption"), this);
    m_groupConso->setObjectName(QStringLiteral("RadioGroupConso"));
    const char* names[] = {"RadioConsoNone", "RadioConso2L", "RadioConso5L"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(m_groupConso);
        radio->setObjectName(QString::fromLatin1(names[i]));
        radio->setGeometry(8 + i * 88, 20, 86, 22);
        // The clicked signal comes from the operator, not from setChecked, so showConsumption does
        // not raise consumptionChanged. Clicking the item already chosen does emit it again with
        // the same number.
        connect(radio, &QRadioButton::clicked, this, [this] {
            int item = 0;
            for (std::size_t r = 0; r < m_conso.size(); ++r) {
                if (m_conso[r]->isChecked()) {
                    item = static_cast<int>(r);
                }
            }
            emit consumptionChanged(item);
        });
        m_conso[static_cast<std::size_t>(i)] = radio;
    }
    m_conso[0]->setChecked(true);
    m_groupConso->setGeometry(4, 58, width - 8, 48);

    // Connected last, so that setting the range, which lifts the spin value from 0 to 1, is not
    // reported as a change.
    connect(m_spinPrecis, &QSpinBox::valueChanged, this, &ChoicesPanel::accuracyChanged);
    connect(m_listTachy, &QComboBox::currentIndexChanged, this, &ChoicesPanel::tachographChanged);
}

void ChoicesPanel::setConsumptionCaptions(const QString& none, const QString& twoLitres, const QString& fiveLitres) {
    m_conso[0]->setText(none);
    m_conso[1]->setText(twoLitres);
    m_conso[2]->setText(fiveLitres);
}

void ChoicesPanel::setTachographNames(const QStringList& names) {
    // Clearing and refilling the list moves its current index, which would otherwise look like a
    // choice by the operator. The old selection is lost, so the chart's type has to be shown again
    // afterwards.
    const QSignalBlocker block(m_listTachy);
    m_listTachy->clear();
    m_listTachy->addItems(names);
}

void ChoicesPanel::showChartValues(int tachographType, int accuracy) {
    const QSignalBlocker tachy(m_listTachy);
    // Types count from 1 and list entries from 0: type 3 selects entry 2, and type 0 gives -1,
    // which selects nothing. The tachographChanged signal carries the list index, not the type.
    m_listTachy->setCurrentIndex(tachographType - 1);
    const QSignalBlocker spin(m_spinPrecis);
    m_spinPrecis->setValue(accuracy);
}

// The item indexes the array directly and must be 0, 1 or 2, as in consumptionChanged.
void ChoicesPanel::showConsumption(int item) {
    m_conso[static_cast<std::size_t>(item)]->setChecked(true);
}

void ChoicesPanel::showEnables(const ButtonEnables& enables) {
    m_groupTachy->setEnabled(enables.tachy);
    m_spinPrecis->setEnabled(enables.spinPrecis);
}

bool ChoicesPanel::focusGroup(QWidget* group) {
    if (group == m_groupPreci) {
        m_spinPrecis->setFocus();
    } else if (group == m_groupTachy) {
        m_listTachy->setFocus();
    } else if (group == m_groupConso) {
        // The focus goes to the checked item, so that reaching the group by its letter does not
        // alter the choice.
        for (QRadioButton* r : m_conso) {
            if (r->isChecked()) {
                r->setFocus();
            }
        }
    } else {
        // The main window takes false as the sign that the target may be a tab page instead.
        return false;
    }
    return true;
}

// --- AssignmentTabs ---

AssignmentTabs::AssignmentTabs(AssignmentPageGuard& guard, QWidget* parent) : QTabWidget(parent), m_guard(guard) {
    setObjectName(QStringLiteral("PageCentreField"));
    auto* centre = new QWidget;
    centre->setObjectName(QStringLiteral("TabSCentreField"));
    auto* change = new QWidget;
    change->setObjectName(QStringLiteral("TabSVehicleChange"));
    addTab(centre, QStringLiteral("&CentreField"));
    addTab(change, QStringLiteral("VehicleCh&ange"));
    connect(this, &QTabWidget::currentChanged, this, &AssignmentTabs::pageChanged);
}

// Swaps the empty page made in the constructor for the real one and keeps its caption. Signals are
// blocked because removing and inserting can move the current tab, which would ask the guard.
// removeTab does not delete the page, hence the explicit delete.
void AssignmentTabs::setVehicleChangePage(QWidget* page) {
    QWidget* placeholder = widget(1);
    const QString caption = tabText(1);
    const QSignalBlocker quiet(this);
    removeTab(1);
    insertTab(1, page, caption);
    setCurrentIndex(m_shown);
    delete placeholder;
}

// Qt reports the change after the tab has already switched, so a refusal means switching back.
// From page 0 to page 1 the guard is asked with 0; false returns to page 0, true makes m_shown 1.
void AssignmentTabs::pageChanged(int index) {
    if (m_reverting || index == m_shown) {
        return;
    }
    if (!m_guard.assignmentPageChanging(m_shown)) {
        // The change is refused: the page that was shown stays.
        m_reverting = true;
        setCurrentIndex(m_shown);
        m_reverting = false;
        return;
    }
    m_shown = index;
}

// To be called once: a widget that already has a layout does not take a second one.
void AssignmentTabs::setCentreField(QWidget* panel) {
    QWidget* page = widget(0);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void AssignmentTabs::showCentreFieldPage() {
    const QSignalBlocker quiet(this);
    setCurrentIndex(0);
    // pageChanged does not run while signals are blocked, so m_shown is set by hand. Left at 1, it
    // would make the operator's next move to page 1 look like no change and skip the guard.
    m_shown = 0;
}

void AssignmentTabs::applyMode(const QString& mode) {
    // The VehicleChange page is left whatever the mode, even when the enabled state stays as it
    // is.
    if (currentIndex() == 1) {
        showCentreFieldPage();
    }
    if (mode == QStringLiteral("no")) {
        setEnabled(false);
    } else if (mode == QStringLiteral("yes")) {
        setEnabled(true);
    }
}
