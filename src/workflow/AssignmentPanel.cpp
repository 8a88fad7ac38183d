/*
 * Builds the widgets for one chart's assignment and keeps them in step with an
 * AssignmentPanelModel held by reference. Plain edits copy their text straight into the model. A
 * choice in a box, Return, a new date or a loss of focus goes through runHandler, which runs one
 * model rule and then redraws the controls with showModel. showModel blocks the signals that would
 * otherwise come back as user changes. The texts handed to the model are read from hidden labels,
 * so they must be set again after a translation.
 */
#include "workflow/AssignmentPanel.h"

#include "config/LocaliseForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

#include <iterator>

namespace {

const QString kTitle = QStringLiteral("Corvane Scanner Client");

// Keys that move the focus or edit without typing a character pass the odometer fields' filter.
bool typesCharacter(const QKeyEvent* key) {
    // The empty test also protects eventFilter, which reads the first character of the text only
    // after this returned true. Tab, Backtab and Escape can carry a control character as text, so
    // they are named here. Return and Backspace carry one too but are not listed, so
    // Odometer::AcceptKmKey decides on them.
    if (key->text().isEmpty() || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
        key->key() == Qt::Key_Escape) {
        return false;
    }
    // Ctrl+C, for example, can arrive with a control character as its text, so the modifiers are
    // tested as well. Shift is not in the mask: a shifted character is still filtered.
    return !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

AssignmentPanel::AssignmentPanel(AssignmentPanelModel& model, Messenger& messenger, UnexpectedErrorReport& failures,
                                 QWidget* parent)
    : QWidget(parent), m_model(model), m_messenger(messenger), m_failures(failures) {
    // The model reaches the window through this pointer for focus, messages and signals. It stays
    // set until the destructor clears it.
    m_model.setHost(this);
    setObjectName(QStringLiteral("AssignmentPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto* group = new QGroupBox(QStringLiteral("Chart"), this);
    group->setObjectName(QStringLiteral("GroupChart"));
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);

    m_siteDriver = addBox(group, "CBSocChauf", AssignmentPanelModel::Box::SiteDriver, true);
    m_driverCode = addBox(group, "CBChauf", AssignmentPanelModel::Box::DriverCode, false);
    m_driverName = addBox(group, "CBNomChauf", AssignmentPanelModel::Box::DriverName, true);
    m_from = addEdit(group, "EditVilDep", 71);
    m_to = addEdit(group, "EditVilArr", 30);
    m_home = new QCheckBox(QStringLiteral("&Home Destination"), group);
    m_home->setObjectName(QStringLiteral("CheckBoxHome"));
    // The user cannot tick this box: the model derives the value from the destination, and
    // showModel and EditVilDepChange show it.
    m_home->setEnabled(false);
    m_date = new QDateEdit(group);
    m_date->setObjectName(QStringLiteral("MskPickerDate"));
    m_date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_date->setCalendarPopup(true);
    m_date->setMaximumDate(m_model.latestDate);
    m_date->setDate(m_model.date);
    m_double = new QCheckBox(QStringLiteral("Double &Manned"), group);
    m_double->setObjectName(QStringLiteral("CheckTDbl"));
    m_siteVehicle = addBox(group, "CBSocVehic", AssignmentPanelModel::Box::SiteVehicle, true);
    m_vehicleCode = addBox(group, "CBVehic", AssignmentPanelModel::Box::VehicleCode, false);
    m_vehicleName = addBox(group, "CBNomVehic", AssignmentPanelModel::Box::VehicleName, true);
    m_comment = addEdit(group, "EdComment", 80);
    m_kmEnd = addEdit(group, "EditKmArr", Odometer::kMaxLength);
    m_kmStart = addEdit(group, "EditKmDep", Odometer::kMaxLength);
    m_distance = addEdit(group, "EdDistance", Odometer::kMaxLength);
    m_distance->setEnabled(false);
    for (QComboBox* code : {m_driverCode, m_vehicleCode}) {
        code->setEnabled(false); // display only
    }

    // One control a row, the label in front: the tab is narrow.
    int row = 0;
    const auto addRow = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        // row is captured by reference and moves on once per call. The two rows below that are
        // placed without addRow have to move it on themselves.
        grid->addWidget(field, row++, 1, 1, 2);
    };
    addRow(addLabel(group, "LabelSocChauf", QStringLiteral("S&ite"), m_siteDriver), m_siteDriver);
    addRow(addLabel(group, "LabelChauf", QStringLiteral("Driver code"), m_driverCode), m_driverCode);
    addRow(addLabel(group, "LabelNomChauf", QStringLiteral("&Name"), m_driverName), m_driverName);
    addRow(addLabel(group, "LabelDate", QStringLiteral("&Date"), m_date), m_date);
    addRow(addLabel(group, "LabelVilDep", QStringLiteral("&From"), m_from), m_from);
    addRow(addLabel(group, "LabelVilArr", QStringLiteral("&To"), m_to), m_to);
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_double);
    checks->addWidget(m_home);
    grid->addLayout(checks, row++, 0, 1, 3);
    addRow(addLabel(group, "LabelSocVehic", QStringLiteral("Site"), m_siteVehicle), m_siteVehicle);
    addRow(addLabel(group, "LabelVehic", QStringLiteral("Vehicle Code"), m_vehicleCode), m_vehicleCode);
    addRow(addLabel(group, "LabelNomVehic", QStringLiteral("&VRN"), m_vehicleName), m_vehicleName);
    auto* kmRow = new QHBoxLayout;
    kmRow->setSpacing(3);
    kmRow->addWidget(m_kmStart);
    kmRow->addWidget(addLabel(group, "LabelKmArr", QStringLiteral("&End"), m_kmEnd));
    kmRow->addWidget(m_kmEnd);
    // The label and the two odometer fields share one grid row, so row moves on only in the second
    // of these calls.
    grid->addWidget(addLabel(group, "LabelKmDep", QStringLiteral("&Start"), m_kmStart), row, 0);
    grid->addLayout(kmRow, row++, 1, 1, 2);
    addRow(addLabel(group, "LabelEdDistance", QStringLiteral("Distance"), m_distance), m_distance);
    addRow(addLabel(group, "LabelComment", QStringLiteral("C&omments"), m_comment), m_comment);
    for (QWidget* w : {static_cast<QWidget*>(m_driverCode), static_cast<QWidget*>(m_vehicleCode),
                       static_cast<QWidget*>(m_distance)}) {
        w->setMaximumWidth(90);
        grid->setAlignment(w, Qt::AlignLeft);
    }
    m_date->setMinimumWidth(100);
    grid->setAlignment(m_date, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    // Tab goes through the fields as they are laid out, not as they were made.
    QWidget* const order[] = {m_siteDriver,  m_driverCode, m_driverName, m_date,        m_from,
                              m_to,          m_double,     m_home,       m_siteVehicle, m_vehicleCode,
                              m_vehicleName, m_kmStart,    m_kmEnd,      m_distance,    m_comment};
    // setTabOrder links two widgets at a time and the links must be made in sequence: the 15
    // entries give 14 pairs, starting with order[0] and order[1]. Disabled fields stay in the
    // chain, and Tab skips them.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Texts the tab and Save and Next show; labels that are never shown, so that they are translated.
    addHidden("LabelAll", QStringLiteral("<all>"));
    addHidden("LabelBadKm", QStringLiteral(" Bad kilometer"));
    addHidden("LabelKmStartEnd", QStringLiteral(" Start Km  > End Km "));
    addHidden("LabelKmTooBig", QStringLiteral("Km difference is too big."));
    addHidden("LabelNotSaved", QStringLiteral("The chart cannot be saved"));
    addHidden("LabelNoDriverVehicle", QStringLiteral("You must specify a driver or a vehicle"));
    addHidden("LabelEmployment", QStringLiteral("The driver employment date falls outside the chart start date "));
    addHidden("LabelWriteFailed", QStringLiteral("The chart data file cannot be written into the folder"));
    // This label never gets a text. fitName only takes its font, to measure names with.
    m_testLength = new QLabel(this);
    m_testLength->setObjectName(QStringLiteral("LabelTestLeng"));
    m_testLength->hide();

    for (QLineEdit* km : {m_kmStart, m_kmEnd}) {
        km->setText(QStringLiteral("0"));
        km->installEventFilter(this);
        // The text goes to the model as typed, without a redraw. The rule in EditKmExit waits for
        // Return or the loss of focus.
        connect(km, &QLineEdit::textEdited, this,
                [this, km](const QString& text) { (km == m_kmStart ? m_model.kmStart : m_model.kmEnd) = text; });
    }
    m_distance->setText(QStringLiteral("0"));
    connect(m_from, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.fromPlace = text; });
    connect(m_to, &QLineEdit::textEdited, this, &AssignmentPanel::EditVilDepChange);
    m_to->installEventFilter(this);
    connect(m_comment, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.comment = text; });
    connect(m_double, &QCheckBox::toggled, this, [this](bool on) { m_model.doubleManned = on; });
    // dateChanged also fires when code sets the date. It is connected after the first setDate
    // above, so that filling in the start date does not run the handler.
    connect(m_date, &QDateEdit::dateChanged, this, &AssignmentPanel::MskPickerDateChange);
    // This has to come after the addHidden calls, because assignmentTexts reads the labels they
    // make.
    m_model.setTexts(assignmentTexts());
}

AssignmentPanel::~AssignmentPanel() {
    // The model is not owned here and can outlive the panel, so it must not keep a pointer to it.
    m_model.setHost(nullptr);
}

// An editable combo and its line edit are both entered in m_boxes under the same box, so that
// eventFilter finds the box whichever of the two reports the loss of focus. A combo that is not
// editable gets no connections and only displays what the model holds.
QComboBox* AssignmentPanel::addBox(QGroupBox* group, const char* name, AssignmentPanelModel::Box box, bool editable) {
    auto* combo = new QComboBox(group);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(editable);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    combo->setMinimumContentsLength(6);
    // The width follows the minimum of six characters and not the longest entry, so a long name in
    // the list does not widen the tab.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_boxes[combo] = box;
    // lineEdit() is null for a combo that is not editable, so this wiring depends on the
    // setEditable call above.
    if (editable) {
        combo->lineEdit()->setCompleter(nullptr); // a typed name is only taken when it is one of the entries
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        m_boxes[combo->lineEdit()] = box;
        connect(combo, &QComboBox::activated, this,
                [this, box](int index) { runHandler([this, box, index] { m_model.CBClick(box, index); }); });
        // The index -1 tells the model that the text was typed and not picked. The call bypasses
        // runHandler, so showModel does not rewrite the box on each keystroke.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                [this, box](const QString& text) { m_model.CBChange(box, -1, text); });
        // Return counts as leaving the box, although the focus stays in it.
        connect(combo->lineEdit(), &QLineEdit::returnPressed, this,
                [this, box] { runHandler([this, box] { m_model.exitBox(box); }); });
    }
    return combo;
}

QLineEdit* AssignmentPanel::addEdit(QGroupBox* group, const char* name, int maxLength) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

QLabel* AssignmentPanel::addLabel(QGroupBox* group, const char* name, const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, group);
    label->setObjectName(QString::fromLatin1(name));
    // The buddy gets the focus when the Alt key is pressed with the letter marked by & in the
    // caption.
    label->setBuddy(buddy);
    return label;
}

void AssignmentPanel::addHidden(const char* name, const QString& caption) {
    QLabel* label = addHiddenLabel(this, name, caption);
    m_hidden[label->objectName()] = label;
}

QString AssignmentPanel::driverNameText() const {
    return m_driverName->currentText();
}

QString AssignmentPanel::vehicleNameText() const {
    return m_vehicleName->currentText();
}

QString AssignmentPanel::hiddenText(const QString& name) const {
    const auto it = m_hidden.find(name);
    // An unknown name gives an empty text and no error, so a label renamed in the constructor must
    // be renamed in assignmentTexts and saveTexts too.
    return it == m_hidden.end() ? QString() : it->second->text();
}

AssignmentTexts AssignmentPanel::assignmentTexts() const {
    AssignmentTexts texts;
    texts.all = hiddenText(QStringLiteral("LabelAll"));
    texts.badKilometer = hiddenText(QStringLiteral("LabelBadKm"));
    return texts;
}

SaveTexts AssignmentPanel::saveTexts() const {
    SaveTexts texts;
    texts.startAboveEnd = hiddenText(QStringLiteral("LabelKmStartEnd"));
    texts.differenceTooBig = hiddenText(QStringLiteral("LabelKmTooBig"));
    texts.badKilometer = hiddenText(QStringLiteral("LabelBadKm"));
    texts.cannotSave = hiddenText(QStringLiteral("LabelNotSaved"));
    texts.noDriverOrVehicle = hiddenText(QStringLiteral("LabelNoDriverVehicle"));
    texts.employment = hiddenText(QStringLiteral("LabelEmployment"));
    texts.writeFailed = hiddenText(QStringLiteral("LabelWriteFailed"));
    return texts;
}

QString AssignmentPanel::fitName(const QString& name) const {
    // The name label is 144 pixels wide at 96 dots per inch (180 at 120).
    const qreal dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // The fraction is cut off, so the limit is never rounded up: 97 dots per inch gives 145.5 and
    // so 145 pixels.
    const int maxWidth = static_cast<int>(144 * dpi / 96.0);
    const QFontMetrics metrics(m_testLength->font());
    return FitNameWidth(
        name, [&metrics](const QString& t) { return metrics.horizontalAdvance(t); }, maxWidth);
}

void AssignmentPanel::setMasterData(const MasterData* masterData) {
    m_model.setTexts(assignmentTexts());
    // The fitter captures this panel, so it can be called only while the panel exists.
    m_model.setMasterData(masterData, [this](const QString& name) { return fitName(name); });
    m_model.FillSelectionLists(QStringLiteral("ALL"));
    showModel();
}

// Nothing is redrawn here: the controls keep their old contents until showModel runs.
void AssignmentPanel::setChart(TDisque* chart, ChartRoutes* routes, TDisque* previous) {
    m_model.setChart(chart, routes);
    m_model.setPreviousChart(previous);
}

void AssignmentPanel::showBox(QComboBox* combo, const SelectionBox& box) {
    const QSignalBlocker block(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) {
        shown << combo->itemText(i);
    }
    // The list is rebuilt only when its entries differ, so the redraw after each handler leaves an
    // unchanged list alone.
    if (shown != box.entries) {
        combo->clear();
        combo->addItems(box.entries);
    }
    combo->setCurrentIndex(box.selected);
    if (combo->isEditable()) {
        // This has to follow setCurrentIndex, which overwrites the line edit with the entry's
        // text. In this order a typed text that matches no entry stays visible.
        combo->setEditText(box.text);
    } else if (box.selected < 0 && !box.text.isEmpty()) {
        // Without a line edit, a text that is not among the entries can only appear as the
        // placeholder, which is drawn while the index is -1.
        combo->setCurrentIndex(-1);
        combo->setPlaceholderText(box.text);
    }
}

void AssignmentPanel::showModel() {
    const AssignmentPanelModel& m = m_model;
    showBox(m_siteDriver, m.siteDriver);
    showBox(m_driverCode, m.driverCode);
    showBox(m_driverName, m.driverName);
    showBox(m_siteVehicle, m.siteVehicle);
    showBox(m_vehicleCode, m.vehicleCode);
    showBox(m_vehicleName, m.vehicleName);
    const auto setText = [](QLineEdit* edit, const QString& text) {
        // setText moves the cursor to the end and drops the selection, so a field that already
        // shows the right text is left untouched.
        if (edit->text() != text) {
            const QSignalBlocker block(edit);
            edit->setText(text);
        }
    };
    setText(m_from, m.fromPlace);
    setText(m_to, m.toPlace);
    setText(m_comment, m.comment);
    setText(m_kmStart, m.kmStart);
    setText(m_kmEnd, m.kmEnd);
    setText(m_distance, m.distance);
    {
        const QSignalBlocker block(m_date);
        // The limit goes first because setDate keeps to the range in force. With an old limit of
        // 10 May, a new date of 12 May set first would end up as 10 May.
        m_date->setMaximumDate(m.latestDate);
        m_date->setDate(m.date);
    }
    // setChecked emits toggled, which would write the value back into the model. m_home has no
    // connection and needs no blocker.
    const QSignalBlocker blockDouble(m_double);
    m_double->setChecked(m.doubleManned);
    m_home->setChecked(m.homeDestination);
    m_vehicleName->setEnabled(m.enabled);
    m_driverName->setEnabled(m.enabled);
}

// A call that arrives while another one runs is dropped, not queued, so its rule does not run. The
// outer call still redraws every control at its end.
void AssignmentPanel::runHandler(const std::function<void()>& handler) {
    // A message box or a focus change inside a handler must not start another exit handler.
    if (m_inHandler) {
        return;
    }
    m_inHandler = true;
    RunHandler(handler, m_failures);
    // The flag is still set during the redraw, because showModel can disable a name box that has
    // the focus. The focus-out this causes would otherwise start an exit handler.
    showModel();
    m_inHandler = false;
}

bool AssignmentPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == m_kmStart || watched == m_kmEnd)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (typesCharacter(key) && !Odometer::AcceptKmKey(key->text().at(0))) {
            return true; // dropped
        }
        // Return runs the exit rule while the focus stays in the field, so leaving the field later
        // runs it again. The key is then swallowed and does not reach the line edit.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const auto field =
                watched == m_kmStart ? AssignmentPanelModel::KmField::Start : AssignmentPanelModel::KmField::End;
            runHandler([this, field] { m_model.EditKmExit(field); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The drop-down list of a box takes the focus while it is open: that is not leaving the box.
        if (reason == Qt::PopupFocusReason) {
            return QWidget::eventFilter(watched, event);
        }
        if (watched == m_kmStart || watched == m_kmEnd) {
            const auto field =
                watched == m_kmStart ? AssignmentPanelModel::KmField::Start : AssignmentPanelModel::KmField::End;
            runHandler([this, field] { m_model.EditKmExit(field); });
        } else if (watched == m_to) {
            // Typing has already stored this text through EditVilDepChange. Setting it again on
            // exit goes through runHandler and so brings the full redraw that typing leaves out.
            runHandler([this] { m_model.setToPlace(m_to->text()); });
        } else if (const auto it = m_boxes.find(watched); it != m_boxes.end()) {
            const AssignmentPanelModel::Box box = it->second;
            runHandler([this, box] { m_model.exitBox(box); });
        }
    }
    // The focus-out is passed on after the rule has run, so that the control still does its own
    // work on losing the focus.
    return QWidget::eventFilter(watched, event);
}

// By default QDateEdit reports each change while a date is being typed, so this rule can run
// several times for one entry.
void AssignmentPanel::MskPickerDateChange() {
    runHandler([this] { m_model.MskPickerDateChange(m_date->date()); });
}

// This slot belongs to m_to, although EditVilDep is the object name of m_from. It runs on each
// edit of the destination and redraws only the home tick, which leaves the cursor in the field
// alone.
void AssignmentPanel::EditVilDepChange() {
    m_model.setToPlace(m_to->text());
    m_home->setChecked(m_model.homeDestination);
}

void AssignmentPanel::bringToFront() {
    if (QWidget* w = window()) {
        // raise changes only the stacking order and activateWindow asks for the keyboard focus, so
        // both are needed.
        w->raise();
        w->activateWindow();
    }
}

void AssignmentPanel::focusField(Field field) {
    // Each Field value needs its own case: target starts as null and is used right after the
    // switch.
    QWidget* target = nullptr;
    switch (field) {
    case Field::DriverName:
        target = m_driverName;
        break;
    case Field::VehicleName:
        target = m_vehicleName;
        break;
    case Field::StartKm:
        target = m_kmStart;
        break;
    case Field::EndKm:
        target = m_kmEnd;
        break;
    }
    // The field left behind gets a focus-out with this reason, which eventFilter treats as leaving
    // it. When the model asks for the focus inside a handler, runHandler drops that exit.
    target->setFocus(Qt::OtherFocusReason);
}

QString AssignmentPanel::windowCaption() const {
    return window() != nullptr ? window()->windowTitle() : QString();
}

void AssignmentPanel::plainMessage(const QString& text) {
    m_messenger.show(Messenger::Icon::None, kTitle, text);
}
