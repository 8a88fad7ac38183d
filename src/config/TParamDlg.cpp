/*
 * Edits the program's parameters on four pages, each with its own OK and Cancel. FormShow loads
 * the pages from the settings through the fill methods; tachograph entries and activity colours
 * are edited in the copies m_params and m_colours, the rest in the widgets themselves. An OK
 * handler moves its page's values into the settings, has them written and passes the result
 * through written(), which shows an error message if there is one. Until a language has been
 * chosen, just the General page can be used and the dialog cannot be dismissed.
 */
#include "config/TParamDlg.h"

#include "config/DialogFolder.h"
#include "config/FormLanguage.h"
#include "config/Installation.h"
#include "config/OperatorBoxes.h"
#include "config/Settings.h"
#include "config/TachographSettings.h"

#include "config/LocaliseForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Pairs of object name and English text. inform() and fillAnalysis look them up by name, so the
// names used there must match the ones here.
const char* const kHidden[][2] = {
    {"LabelConfirmOK", "The selected parameters have been saved"},
    {"LabelConfirmCancel", "Not Saved .The previous selected parameters still continue to be used"},
    {"LabNone", "None"},
    {"Lab2L", "2 Litres"},
    {"Lab5L", "5 Litres"},
    {"LabelBlack", "Black"},
    {"LabelWhite", "White"},
    {"LabelFalse", "False"},
    {"LabelTrue", "True"},
    {"LabelFont", "Font-Rear-Font-..."},
    {"LabelRear", "Rear-Font-Rear-..."},
    {"LabelSortName", "Name"},
    {"LabelSortDate", "Date"},
};

// Colours are stored 0x00BBGGRR.
QColor toQColor(std::uint32_t c) {
    // The lowest byte is red: 0x00FF8000 gives red 0, green 128 and blue 255. The top byte is
    // ignored.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

// Reverse of toQColor: pure red (255, 0, 0) becomes 0x000000FF. Alpha is not kept, and the top
// byte is always 0.
std::uint32_t fromQColor(const QColor& c) {
    return static_cast<std::uint32_t>(c.red()) | (static_cast<std::uint32_t>(c.green()) << 8) |
           (static_cast<std::uint32_t>(c.blue()) << 16);
}

// The caller passes the object name because each page has its own OK button, and the names have to
// differ within the form.
QPushButton* okButton(const QString& name, QWidget* parent) {
    auto* b = new QPushButton(QStringLiteral("&OK"), parent);
    b->setObjectName(name);
    return b;
}

QPushButton* cancelButton(const QString& name, QWidget* parent) {
    auto* b = new QPushButton(QStringLiteral("&Cancel"), parent);
    b->setObjectName(name);
    return b;
}

// The row has no parent yet; the page layout takes it over in addLayout(). The stretch in front
// keeps both buttons at the right edge.
QHBoxLayout* buttonRow(QPushButton* ok, QPushButton* cancel) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// build() comes before PrepareFormLanguage so that the named widgets exist when the form is handed
// over. Values are not loaded here but in FormShow, when the dialog is shown.
TParamDlg::TParamDlg(Installation& installation, OperatorBoxes& boxes, QWidget* parent)
    : QDialog(parent), m_installation(installation), m_boxes(boxes) {
    setObjectName(QStringLiteral("ParamDlg"));
    setWindowTitle(QStringLiteral("Paramètres"));
    setModal(true);
    build();
    PrepareFormLanguage(this, m_installation.settings());
}

// The order of the pages matters: FormShow takes page 0 to be General and hides the pages from 1
// on while no language has been chosen. A new page therefore belongs after General.
void TParamDlg::build() {
    auto* layout = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(m_pages);

    // General.
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("TabGeneral"));
    auto* generalForm = new QFormLayout;
    m_language = new QComboBox(general);
    m_language->setObjectName(QStringLiteral("ComboLanguage"));
    auto* languageLabel = new QLabel(QStringLiteral("Language"), general);
    languageLabel->setObjectName(QStringLiteral("LabelLanguage"));
    generalForm->addRow(languageLabel, m_language);
    auto* okGeneral = okButton(QStringLiteral("BtnOkGeneral"), general);
    auto* cancelGeneral = cancelButton(QStringLiteral("BtnCancelGeneral"), general);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addLayout(generalForm);
    generalLayout->addStretch();
    generalLayout->addLayout(buttonRow(okGeneral, cancelGeneral));
    m_pages->addTab(general, QStringLiteral("General"));

    // Scanner Software.
    auto* scanner = new QWidget;
    scanner->setObjectName(QStringLiteral("TabScanner"));
    auto* group = new QGroupBox(QStringLiteral("Selection of Scanner Software"), scanner);
    group->setObjectName(QStringLiteral("GroupScanner"));
    auto* scannerForm = new QFormLayout(group);
    m_directory = new QLineEdit(group);
    m_directory->setObjectName(QStringLiteral("EditDirectory"));
    m_directory->setReadOnly(true);
    auto* select = new QPushButton(QStringLiteral("Select the software"), group);
    select->setObjectName(QStringLiteral("BtnSelectSoftware"));
    auto* directoryRow = new QHBoxLayout;
    directoryRow->addWidget(m_directory);
    directoryRow->addWidget(select);
    m_exeName = new QLineEdit(group);
    m_exeName->setObjectName(QStringLiteral("EditExeName"));
    m_parameters = new QLineEdit(group);
    m_parameters->setObjectName(QStringLiteral("EditParameters"));
    const auto label = [](const QString& name, const QString& caption, QWidget* parent) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        return l;
    };
    scannerForm->addRow(label(QStringLiteral("LabelDirectory"), QStringLiteral("Directory"), group), directoryRow);
    scannerForm->addRow(label(QStringLiteral("LabelExeName"), QStringLiteral("Software name"), group), m_exeName);
    scannerForm->addRow(label(QStringLiteral("LabelParameters"), QStringLiteral("Parameters"), group), m_parameters);
    auto* okScanner = okButton(QStringLiteral("BtnOkScanner"), scanner);
    auto* cancelScanner = cancelButton(QStringLiteral("BtnCancelScanner"), scanner);
    auto* scannerLayout = new QVBoxLayout(scanner);
    scannerLayout->addWidget(group);
    scannerLayout->addStretch();
    scannerLayout->addLayout(buttonRow(okScanner, cancelScanner));
    m_pages->addTab(scanner, QStringLiteral("Scanner Software"));

    // Analysis.
    auto* analysis = new QWidget;
    analysis->setObjectName(QStringLiteral("TabAnalysis"));
    auto* analysisForm = new QFormLayout;
    m_accuracy = new QSpinBox(analysis);
    m_accuracy->setObjectName(QStringLiteral("SpinAccuracy"));
    // The spin box pulls values into this range, so a stored accuracy of 0 would show as 1, and
    // the next OK on this page would store that 1.
    m_accuracy->setRange(1, 10);
    m_tachograph = new QComboBox(analysis);
    m_tachograph->setObjectName(QStringLiteral("ComboTachograph"));
    m_chartType = new QComboBox(analysis);
    m_chartType->setObjectName(QStringLiteral("ComboChartType"));
    m_conso = new QComboBox(analysis);
    m_conso->setObjectName(QStringLiteral("ComboConso"));
    analysisForm->addRow(label(QStringLiteral("LabelAccuracy"), QStringLiteral("Accuracy"), analysis), m_accuracy);
    analysisForm->addRow(label(QStringLiteral("LabelTachograph"), QStringLiteral("Tachograph"), analysis),
                         m_tachograph);
    analysisForm->addRow(label(QStringLiteral("LabelChartType"), QStringLiteral("Chart Type"), analysis), m_chartType);
    analysisForm->addRow(label(QStringLiteral("LabelConso"), QStringLiteral("Consumption"), analysis), m_conso);
    auto* okAnalysis = okButton(QStringLiteral("BtnOkAnalysis"), analysis);
    auto* cancelAnalysis = cancelButton(QStringLiteral("BtnCancelAnalysis"), analysis);
    auto* analysisLayout = new QVBoxLayout(analysis);
    analysisLayout->addLayout(analysisForm);
    analysisLayout->addStretch();
    analysisLayout->addLayout(buttonRow(okAnalysis, cancelAnalysis));
    m_pages->addTab(analysis, QStringLiteral("Analysis tab"));

    // Tachograph.
    auto* tachy = new QWidget;
    tachy->setObjectName(QStringLiteral("TabTachograph"));
    m_tachyTabs = new QTabBar(tachy);
    m_tachyTabs->setObjectName(QStringLiteral("TabTachyRow"));
    auto* tachyGroup = new QGroupBox(QStringLiteral("Tachygraphe"), tachy);
    tachyGroup->setObjectName(QStringLiteral("GroupTachy"));
    auto* tachyForm = new QFormLayout(tachyGroup);
    // Builds one entry field of the tachograph page. The validator admits digits and blanks, which
    // keeps out signs and decimal points but still lets an empty field or "1 2" through;
    // storeTachographFields refuses those. The field owns its validator.
    const auto field = [tachyGroup](const QString& name, int length, bool digits) {
        auto* e = new QLineEdit(tachyGroup);
        e->setObjectName(name);
        e->setMaxLength(length);
        if (digits) {
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), e));
        }
        return e;
    };
    // Names of up to 20 characters are kept: a shorter field would cut them at the next OK.
    m_name = field(QStringLiteral("EditNom"), 20, false);
    m_driving = field(QStringLiteral("EditConduite"), 3, true);
    m_work = field(QStringLiteral("EditTravail"), 3, true);
    m_available = field(QStringLiteral("EditDispo"), 3, true);
    tachyForm->addRow(label(QStringLiteral("LabelNom"), QStringLiteral("Nom"), tachyGroup), m_name);
    tachyForm->addRow(label(QStringLiteral("LabelConduite"), QStringLiteral("Conduite"), tachyGroup), m_driving);
    tachyForm->addRow(label(QStringLiteral("LabelTravail"), QStringLiteral("Travail"), tachyGroup), m_work);
    tachyForm->addRow(label(QStringLiteral("LabelDispo"), QStringLiteral("Dispo"), tachyGroup), m_available);
    auto* squares = new QHBoxLayout;
    // The position in this table is the activity number: 0 rest, 1 availability, 2 work, 3
    // driving. m_squares, m_colours and the colours in the settings use the same numbers, so
    // reordering the rows would attach colours to the wrong activity. The display order comes from
    // the loop alone.
    const char* const squareNames[4][2] = {
        {"ShapeRepos", "Repos"}, {"ShapeDispo", "Dispo"}, {"ShapeTravail", "Travail"}, {"ShapeConduite", "Conduite"}};
    // Shown in the order driving, work, availability, rest.
    for (int kind = 3; kind >= 0; --kind) {
        auto* square = new QPushButton(QString::fromUtf8(squareNames[kind][1]), tachy);
        square->setObjectName(QString::fromLatin1(squareNames[kind][0]));
        square->setMinimumSize(64, 32);
        m_squares[static_cast<std::size_t>(kind)] = square;
        squares->addWidget(square);
        // kind is captured by value, because each square must keep its own number after the loop
        // has moved on.
        connect(square, &QPushButton::clicked, this, [this, kind] { ShapeClick(kind); });
    }
    auto* okTachy = okButton(QStringLiteral("BtnOkTachy"), tachy);
    auto* cancelTachy = cancelButton(QStringLiteral("BtnCancelTachy"), tachy);
    auto* tachyLayout = new QVBoxLayout(tachy);
    tachyLayout->addWidget(m_tachyTabs);
    tachyLayout->addWidget(tachyGroup);
    tachyLayout->addLayout(squares);
    tachyLayout->addStretch();
    tachyLayout->addLayout(buttonRow(okTachy, cancelTachy));
    m_pages->addTab(tachy, QStringLiteral("Tachograph"));

    // Close and version.
    auto* bottom = new QHBoxLayout;
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("BtnClose"));
    auto* version = new QLabel(kVersion, this);
    version->setObjectName(QStringLiteral("LabVersion"));
    bottom->addWidget(m_close);
    bottom->addStretch();
    bottom->addWidget(version);
    layout->addLayout(bottom);

    addHiddenLabels(this, kHidden);

    connect(m_language, &QComboBox::activated, this, &TParamDlg::ComboLanguageChange);
    connect(okGeneral, &QPushButton::clicked, this, &TParamDlg::BtnOkGeneralClick);
    connect(cancelGeneral, &QPushButton::clicked, this, &TParamDlg::BtnCancelGeneralClick);
    connect(select, &QPushButton::clicked, this, &TParamDlg::BtnSelectSoftwareClick);
    connect(okScanner, &QPushButton::clicked, this, &TParamDlg::BtnOkScannerClick);
    connect(cancelScanner, &QPushButton::clicked, this, &TParamDlg::BtnCancelScannerClick);
    connect(okAnalysis, &QPushButton::clicked, this, &TParamDlg::BtnOkAnalysisClick);
    connect(cancelAnalysis, &QPushButton::clicked, this, &TParamDlg::BtnCancelAnalysisClick);
    // Unlike activated on the combo boxes, currentChanged is also sent when code changes the tab.
    // That is why FormShow blocks the signal and the slot checks for its own tab.
    connect(m_tachyTabs, &QTabBar::currentChanged, this, &TParamDlg::TabTachyChanging);
    connect(okTachy, &QPushButton::clicked, this, &TParamDlg::BtnOkTachyClick);
    connect(cancelTachy, &QPushButton::clicked, this, &TParamDlg::BtnCancelTachyClick);
    // Close ends the dialog through accept(), which the check in reject() does not cover. FormShow
    // disables the button instead while no language has been chosen.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
}

// Takes the object name of a hidden label, not the text itself, so the message comes from the
// form's own labels.
void TParamDlg::inform(const QString& labelName) {
    m_boxes.inform(this, hiddenText(this, labelName));
}

// Shows the message of a failed write, if it has one, and hands the result on. Callers add their
// own confirmation just when this returns true, so an error is not followed by "saved".
bool TParamDlg::written(const Outcome& result) {
    if (!result.ok && result.message) {
        m_boxes.inform(this, result.message->text);
    }
    return result.ok;
}

void TParamDlg::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

// Starts each showing from the settings, so edits left over in m_params, m_colours or the fields
// are replaced. The copies must be loaded before the fill and paint calls further down, which read
// them.
void TParamDlg::FormShow() {
    Settings& s = m_installation.settings();
    const int resolution = s.resolution();
    // The count comes from the settings while the tachographs sit in a fixed number of slots. A
    // negative count becomes 0 and one that is too large is cut to kTachographSlots, so the
    // indexing below stays in range.
    const int count = std::clamp(s.general().tachographCount, 0, static_cast<int>(EngineSettings::kTachographSlots));
    m_params.clear();
    for (int n = 1; n <= count; ++n) {
        const TachographType& t = s.engine().tachographs[static_cast<std::size_t>(n - 1)];
        // The settings hold these three values in pixels, while the dialog shows and edits
        // lengths. BtnOkTachyClick converts back, and both directions must use the same
        // resolution.
        m_params.push_back({QString::fromStdString(t.name), Settings::pixelsToLength(t.driving, resolution),
                            Settings::pixelsToLength(t.work, resolution),
                            Settings::pixelsToLength(t.available, resolution)});
    }
    for (int kind = 0; kind < 4; ++kind) {
        m_colours[static_cast<std::size_t>(kind)] = s.colours().activity(kind);
    }
    fillLanguages();
    fillScanner();
    fillAnalysis();
    {
        // Removing and adding tabs changes the current tab. Without the blocker, TabTachyChanging
        // could run with the old m_visibleTachograph and store the fields of the last showing into
        // the freshly loaded m_params.
        const QSignalBlocker quiet(m_tachyTabs);
        while (m_tachyTabs->count() > 0) {
            m_tachyTabs->removeTab(0);
        }
        for (int n = 1; n <= count; ++n) {
            m_tachyTabs->addTab(QString::number(n));
        }
        m_tachyTabs->setCurrentIndex(0);
    }
    // Set by hand because the blocked signal did not update it. It has to match the tab selected
    // above, since it decides which entry the fields are stored into.
    m_visibleTachograph = 0;
    fillTachographFields(0);
    for (int kind = 0; kind < 4; ++kind) {
        paintSquare(kind);
    }
    for (int i = 1; i < m_pages->count(); ++i) {
        m_pages->setTabVisible(i, m_languageChosen);
    }
    if (!m_languageChosen) {
        m_pages->setCurrentIndex(0);
    }
    m_close->setEnabled(m_languageChosen);
}

// Also serves as the undo for Cancel on the General page, as it resets both the list and
// m_chosenLanguage.
void TParamDlg::fillLanguages() {
    Settings& s = m_installation.settings();
    m_language->clear();
    for (const Tlistlang_record& l : s.languages()) {
        // A language without a name is listed by its code. The code also goes along as item data,
        // which is what the search below and ComboLanguageChange use.
        m_language->addItem(l.name.isEmpty() ? l.code : l.name, l.code);
    }
    // A code that is not in the list gives -1 and leaves nothing selected, but m_chosenLanguage
    // still receives that code.
    m_language->setCurrentIndex(m_language->findData(s.languageCode()));
    m_chosenLanguage = s.languageCode();
}

void TParamDlg::fillScanner() {
    const ScannerProgram& p = m_installation.settings().scanner();
    m_directory->setText(p.directory);
    m_exeName->setText(p.exeName);
    m_parameters->setText(p.parameters);
}

void TParamDlg::fillAnalysis() {
    Settings& s = m_installation.settings();
    const GeneralOptions& g = s.general();
    m_accuracy->setValue(g.accuracy);
    m_tachograph->clear();
    m_tachograph->addItems(m_installation.tachographs().tachographNames());
    // Tachographs are numbered from 1 in the settings and from 0 in the list: number 3 selects
    // item 2, and number 0 becomes -1, which selects nothing. The chart type below is 0-based in
    // both places.
    m_tachograph->setCurrentIndex(g.currentTachograph - 1);
    m_chartType->clear();
    m_chartType->addItems(m_installation.tachographs().chartTypeNames());
    m_chartType->setCurrentIndex(g.currentChartType);
    // The position in this list is cast to and from ConsumptionChoice, so the entries must stay in
    // the order of its values.
    m_conso->clear();
    m_conso->addItems({hiddenText(this, QStringLiteral("LabNone")), hiddenText(this, QStringLiteral("Lab2L")),
                       hiddenText(this, QStringLiteral("Lab5L"))});
    m_conso->setCurrentIndex(static_cast<int>(s.consumptionChoice()));
}

// An index without an entry, such as 0 when there are no tachographs, empties the fields instead
// of leaving old values on show.
void TParamDlg::fillTachographFields(int index) {
    if (index < 0 || index >= static_cast<int>(m_params.size())) {
        for (QLineEdit* e : {m_name, m_driving, m_work, m_available}) {
            e->clear();
        }
        return;
    }
    const TachographEntry& t = m_params[static_cast<std::size_t>(index)];
    m_name->setText(t.name);
    m_driving->setText(QString::number(t.driving));
    m_work->setText(QString::number(t.work));
    m_available->setText(QString::number(t.available));
}

// The caption turns white on dark colours and black on light ones: black has lightness 0 and gets
// white text, white has 255 and gets black. Call this after each change to m_colours, as the
// square does not follow by itself.
void TParamDlg::paintSquare(int kindIndex) {
    QPushButton* square = m_squares[static_cast<std::size_t>(kindIndex)];
    const QColor c = toQColor(m_colours[static_cast<std::size_t>(kindIndex)]);
    square->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

// Copies the fields into one entry and tells whether all three lengths are whole numbers above 0:
// " 12 " counts as 12, while "", "1 2" and "0" are refused. An index without an entry returns
// true, as there is nothing to check; with no tachographs, OK can then still go on to the colours.
bool TParamDlg::storeTachographFields(int index) {
    if (index < 0 || index >= static_cast<int>(m_params.size())) {
        return true;
    }
    TachographEntry& t = m_params[static_cast<std::size_t>(index)];
    t.name = m_name->text().trimmed().left(20);
    bool ok[3] = {};
    t.driving = m_driving->text().trimmed().toInt(&ok[0], 10);
    t.work = m_work->text().trimmed().toInt(&ok[1], 10);
    t.available = m_available->text().trimmed().toInt(&ok[2], 10);
    return ok[0] && ok[1] && ok[2] && t.driving > 0 && t.work > 0 && t.available > 0;
}

// --- General ---

void TParamDlg::ComboLanguageChange(int index) {
    if (index >= 0) {
        // Just remembers the code held as item data; the settings change in BtnOkGeneralClick.
        m_chosenLanguage = m_language->itemData(index).toString();
    }
}

void TParamDlg::BtnOkGeneralClick() {
    Settings& s = m_installation.settings();
    // An unchanged language needs no write, and the dialog stays open. While no language has been
    // chosen yet, OK goes on even with the same code, because confirming it is what completes the
    // first choice.
    if (m_chosenLanguage == s.languageCode() && m_languageChosen) {
        return;
    }
    // After a failed write the settings keep the old code and the dialog stays open, so the user
    // can try again or cancel.
    if (!written(s.WriteLanguageSetting(m_chosenLanguage))) {
        return;
    }
    // The language takes effect with the restart the main window starts when this dialog has closed.
    s.setLanguageCode(m_chosenLanguage);
    inform(QStringLiteral("LabelConfirmOK"));
    m_languageChosen = true;
    accept();
}

void TParamDlg::BtnCancelGeneralClick() {
    fillLanguages();
    inform(QStringLiteral("LabelConfirmCancel"));
}

// Escape and the window's close button also arrive here. Not passing the call on is what keeps the
// dialog open.
void TParamDlg::reject() {
    // Without a chosen language the dialog only ends through OK on the General tab.
    if (m_languageChosen) {
        QDialog::reject();
    }
}

// --- Scanner Software ---

void TParamDlg::BtnSelectSoftwareClick() {
    const QString file = m_boxes.chooseFile(this, DialogStart({m_directory->text()}));
    if (file.isEmpty()) {
        return;
    }
    // Splits the chosen path over two fields: C:\Scan\scan.exe gives the directory C:\Scan and the
    // name scan.exe. Just the fields change here; the settings follow with OK on this page.
    const QFileInfo info(file);
    m_directory->setText(QDir::toNativeSeparators(info.absolutePath()));
    m_exeName->setText(info.fileName());
}

void TParamDlg::BtnOkScannerClick() {
    Settings& s = m_installation.settings();
    s.scanner().directory = m_directory->text();
    s.scanner().exeName = m_exeName->text();
    s.scanner().parameters = m_parameters->text();
    // The scanner program is written together with the account settings, so this call follows the
    // three assignments above.
    if (written(s.WriteAccountSettings())) {
        inform(QStringLiteral("LabelConfirmOK"));
    }
}

// Typed text lives just in the fields until OK, so refilling them from the settings undoes it.
void TParamDlg::BtnCancelScannerClick() {
    fillScanner();
    inform(QStringLiteral("LabelConfirmCancel"));
}

// --- Analysis ---

void TParamDlg::BtnOkAnalysisClick() {
    Settings& s = m_installation.settings();
    GeneralOptions& g = s.general();
    g.accuracy = m_accuracy->value();
    // With nothing selected the index is -1, and the stored number is kept instead of becoming 0.
    // Otherwise item 2 is stored as number 3, the reverse of fillAnalysis.
    if (m_tachograph->currentIndex() >= 0) {
        g.currentTachograph = m_tachograph->currentIndex() + 1;
    }
    if (m_chartType->currentIndex() >= 0) {
        g.currentChartType = m_chartType->currentIndex();
    }
    // No selection (-1) is raised to 0 and so counts as the first entry, since -1 must not be cast
    // to a choice.
    s.setConsumptionChoice(static_cast<ConsumptionChoice>(std::max(0, m_conso->currentIndex())));
    const bool ok = written(s.WriteGeneralOptions());
    // Sent even when writing failed, because the options in memory have already changed by then.
    emit analysisApplied();
    if (ok) {
        inform(QStringLiteral("LabelConfirmOK"));
    }
}

void TParamDlg::BtnCancelAnalysisClick() {
    fillAnalysis();
    inform(QStringLiteral("LabelConfirmCancel"));
}

// --- Tachograph ---

void TParamDlg::TabTachyChanging(int index) {
    // An empty tab bar reports -1. The second test ends the repeat call that the slot causes
    // itself when it sets the tab back below.
    if (index < 0 || index == m_visibleTachograph) {
        return;
    }
    if (!storeTachographFields(m_visibleTachograph)) {
        // Invalid fields keep their tab.
        m_tachyTabs->setCurrentIndex(m_visibleTachograph);
        return;
    }
    // Moves on just after the old fields are stored, because storing needs the index of the tab
    // being left.
    m_visibleTachograph = index;
    fillTachographFields(index);
}

void TParamDlg::BtnOkTachyClick() {
    // Just the visible tab still has to be stored: TabTachyChanging stored the others as they were
    // left. Invalid fields stop here, before the settings are touched.
    if (!storeTachographFields(m_visibleTachograph)) {
        return;
    }
    Settings& s = m_installation.settings();
    const int resolution = s.resolution();
    bool ok = true;
    for (int n = 1; n <= static_cast<int>(m_params.size()); ++n) {
        TachographEntry& t = m_params[static_cast<std::size_t>(n - 1)];
        TachographType& type = s.engine().tachographs[static_cast<std::size_t>(n - 1)];
        type.name = t.name.toStdString();
        type.driving = Settings::lengthToPixels(t.driving, resolution);
        type.work = Settings::lengthToPixels(t.work, resolution);
        type.available = Settings::lengthToPixels(t.available, resolution);
        // written() stands before && ok so that it runs for each entry. The other way round, one
        // failure would skip writing all the tachographs after it.
        ok = written(m_installation.tachographs().WriteTachographType(n)) && ok;
        // What the fields show is what the settings now hold.
        t.driving = Settings::pixelsToLength(type.driving, resolution);
        t.work = Settings::pixelsToLength(type.work, resolution);
        t.available = Settings::pixelsToLength(type.available, resolution);
    }
    for (int kind = 0; kind < 4; ++kind) {
        s.colours().setActivity(kind, m_colours[static_cast<std::size_t>(kind)]);
    }
    // Again the write comes first, so the colours are written even if a tachograph failed; ok then
    // covers both.
    ok = written(s.WriteColours()) && ok;
    fillTachographFields(m_visibleTachograph);
    // Refreshes the names before the signal, so its receivers run after the renamed tachographs
    // have been taken up.
    m_installation.tachographs().refreshTachographNames();
    emit tachographsApplied();
    if (ok) {
        inform(QStringLiteral("LabelConfirmOK"));
    }
}

void TParamDlg::BtnCancelTachyClick() {
    fillTachographFields(m_visibleTachograph);
}

void TParamDlg::ShapeClick(int kindIndex) {
    const std::uint32_t before = m_colours[static_cast<std::size_t>(kindIndex)];
    const QColor chosen = m_boxes.chooseColour(this, toQColor(before));
    // An invalid colour means nothing was chosen and leaves the square as it is. A valid one goes
    // into m_colours; BtnOkTachyClick is what carries it into the settings.
    if (chosen.isValid()) {
        m_colours[static_cast<std::size_t>(kindIndex)] = fromQColor(chosen);
        paintSquare(kindIndex);
    }
    if (kindIndex == 3) {
        inform(m_colours[3] != before ? QStringLiteral("LabelConfirmOK") : QStringLiteral("LabelConfirmCancel"));
    }
}

// F1 asks for the same help topic on all pages. Other keys go on to QDialog, so Escape still
// reaches reject().
void TParamDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(QStringLiteral("Idh_Configurer"));
        return;
    }
    QDialog::keyPressEvent(event);
}
