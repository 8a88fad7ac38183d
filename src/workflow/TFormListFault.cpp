/*
 * Edits the faults and port operations of one chart in a modal dialog with two tabs, and writes
 * the answers into the AssignmentValues handed to showFor. showFor has to come first: it keeps a
 * pointer to those values, fills both tabs and returns while the dialog is still open, so the
 * values must stay alive as long as the buttons can be used. The fault tab stores positions in the
 * fault list, the port tab stores its two rows once ChartFaults has accepted them, and neither OK
 * closes the dialog. The rules for times live in ChartFaults; the code here carries their results
 * between the fields, the arrows and m_counter.
 */
#include "workflow/TFormListFault.h"

#include "config/LocaliseForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Corvane Scanner Client");
// The input mask, the texts written to the time fields and the ChartFaults calls all take this one
// character; the Backspace handling also compares against it, so it must stay the same in all of
// them.
constexpr QChar kSeparator = QLatin1Char(':');

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// Builds the widgets and their connections only; no chart data is present until showFor, which is
// why the slots that store something test m_values for null.
TFormListFault::TFormListFault(Messenger& messenger, QWidget* parent) : QDialog(parent), m_messenger(messenger) {
    setObjectName(QStringLiteral("FormListFault"));
    setWindowTitle(QStringLiteral("Fault List"));
    // Modal: while it is open the chart on screen cannot change under the selection it edits.
    setModal(true);
    auto* outer = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    outer->addWidget(m_pages);

    // Fault tab.
    auto* faultTab = new QWidget;
    faultTab->setObjectName(QStringLiteral("TabFault"));
    auto* faultLayout = new QVBoxLayout(faultTab);
    m_list = new QTreeWidget(faultTab);
    m_list->setObjectName(QStringLiteral("ListViewFault"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(3);
    // No text editor opens in a cell, yet the ticks still work, because a check box toggles
    // without an editor.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    faultLayout->addWidget(m_list);
    auto* faultButtons = new QHBoxLayout;
    QPushButton* ok = button(faultTab, "BtnOK", QStringLiteral("OK"));
    QPushButton* cancel = button(faultTab, "BtnCancel", QStringLiteral("Annuler"));
    QPushButton* clear = button(faultTab, "BtnClear", QStringLiteral("Clear Faults"));
    ok->setDefault(true);
    faultButtons->addWidget(ok);
    faultButtons->addWidget(cancel);
    faultButtons->addWidget(clear);
    faultLayout->addLayout(faultButtons);
    m_pages->addTab(faultTab, QStringLiteral("Fault           .         "));

    // Port operations tab.
    auto* portTab = new QWidget;
    portTab->setObjectName(QStringLiteral("TabPort"));
    auto* portLayout = new QVBoxLayout(portTab);
    auto* group = new QGroupBox(QStringLiteral("Port Operations"), portTab);
    group->setObjectName(QStringLiteral("GroupPort"));
    auto* grid = new QGridLayout(group);
    // Rows count from 0 in the arrays but from 1 in the object names and captions: index 0 is
    // CheckBox1, index 1 is CheckBox2.
    for (int r = 0; r < 2; ++r) {
        m_check[r] = new QCheckBox(QString::number(r + 1), group);
        m_check[r]->setObjectName(QStringLiteral("CheckBox%1").arg(r + 1));
        m_dates[r] = new QDateEdit(group);
        m_dates[r]->setObjectName(QStringLiteral("DateTimePicker%1").arg(r + 1));
        m_dates[r]->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        m_times[r] = new QLineEdit(group);
        m_times[r]->setObjectName(QStringLiteral("MaskHeur%1").arg(r + 1));
        // A position left blank under this mask is dropped from text(), which shifts the
        // characters after it. The event filter therefore puts a 0 in place of a deleted digit, so
        // that cursor positions and text indices keep matching.
        m_times[r]->setInputMask(QStringLiteral("00") + kSeparator + QStringLiteral("00;_"));
        m_times[r]->setMaximumWidth(60);
        m_times[r]->installEventFilter(this);
        m_arrows[r] = new QSpinBox(group);
        m_arrows[r]->setObjectName(QStringLiteral("UpDown%1").arg(r + 1));
        m_arrows[r]->setRange(-720, 720);
        m_arrows[r]->setFixedWidth(20); // the arrows only; the counter is not shown
        grid->addWidget(m_check[r], r, 0);
        grid->addWidget(m_dates[r], r, 1);
        grid->addWidget(m_times[r], r, 2);
        grid->addWidget(m_arrows[r], r, 3);
        // clicked comes from the operator only, not from setChecked, so code that ticks a box must
        // call setRowEnabled itself.
        connect(m_check[r], &QCheckBox::clicked, this, &TFormListFault::CheckBoxClick);
        // textEdited stays silent on setText, so timeEdited can rewrite the field without calling
        // itself. The row is captured by value because the loop variable is gone when the signal
        // arrives.
        connect(m_times[r], &QLineEdit::textEdited, this, [this, r] { timeEdited(r); });
        connect(m_arrows[r], &QSpinBox::valueChanged, this, [this, r](int value) { arrowsChanged(r, value); });
    }
    auto* startLabel = new QLabel(QStringLiteral("Start time of the chart"), group);
    startLabel->setObjectName(QStringLiteral("LabelMin"));
    auto* endLabel = new QLabel(QStringLiteral("End time of the chart"), group);
    endLabel->setObjectName(QStringLiteral("LabelMax"));
    m_minDate = new QDateEdit(group);
    m_minDate->setObjectName(QStringLiteral("DateTimeMin"));
    m_minTime = new QLineEdit(group);
    m_minTime->setObjectName(QStringLiteral("MaskMin"));
    m_maxDate = new QDateEdit(group);
    m_maxDate->setObjectName(QStringLiteral("DateTimeMax"));
    m_maxTime = new QLineEdit(group);
    m_maxTime->setObjectName(QStringLiteral("MaskMax"));
    for (QDateEdit* d : {m_minDate, m_maxDate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setReadOnly(true);
        d->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    for (QLineEdit* t : {m_minTime, m_maxTime}) {
        t->setReadOnly(true);
        t->setMaximumWidth(60);
    }
    grid->addWidget(startLabel, 2, 0, 1, 4);
    grid->addWidget(m_minDate, 3, 1);
    grid->addWidget(m_minTime, 3, 2);
    grid->addWidget(endLabel, 4, 0, 1, 4);
    grid->addWidget(m_maxDate, 5, 1);
    grid->addWidget(m_maxTime, 5, 2);
    portLayout->addWidget(group);
    auto* portButtons = new QHBoxLayout;
    QPushButton* ok2 = button(portTab, "BtnOK2", QStringLiteral("OK"));
    QPushButton* cancel2 = button(portTab, "BtnCancel2", QStringLiteral("Cancel"));
    portButtons->addWidget(ok2);
    portButtons->addWidget(cancel2);
    portLayout->addLayout(portButtons);
    m_pages->addTab(portTab, QStringLiteral("Port Operation               ."));

    QPushButton* close = button(this, "BtnClose", QStringLiteral("&Close"));
    outer->addWidget(close, 0, Qt::AlignRight);

    // These labels are stores of text: showFor reads the column headings from them and
    // validatePorts the messages, each time anew, so a changed label text shows at the next use.
    m_labelCode = addHiddenLabel(this, "LabelCode", QStringLiteral("Code"));
    m_labelAbb = addHiddenLabel(this, "LabelAbb", QStringLiteral("Abb"));
    m_labelDescription = addHiddenLabel(this, "LabelDescription", QStringLiteral("Description"));
    m_labelError1 = addHiddenLabel(
        this, "LabelError1", QStringLiteral("Port Operation must be between start time and end time of the chart"));
    m_labelError2 = addHiddenLabel(this, "LabelError2",
                                   QStringLiteral("First Port Operation must be earlier than second Port Operation"));

    connect(ok, &QPushButton::clicked, this, &TFormListFault::BtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &TFormListFault::BtnCancelClick);
    connect(clear, &QPushButton::clicked, this, &TFormListFault::BtnClearClick);
    connect(ok2, &QPushButton::clicked, this, &TFormListFault::BtnOK2Click);
    connect(cancel2, &QPushButton::clicked, this, &TFormListFault::BtnCancel2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Connected after both addTab calls on purpose: adding the first tab already emits
    // currentChanged, and PageChanging would then validate port rows that do not exist yet.
    connect(m_pages, &QTabWidget::currentChanged, this, &TFormListFault::PageChanging);
    resize(480, 360);
}

// Loads both tabs from the values and opens the dialog without waiting for an answer. Changes
// reach the values later, through the buttons, so the caller cannot read a result when this
// returns.
void TFormListFault::showFor(const MasterData& masterData, AssignmentValues& values, const QDate& chartDate,
                             int dayStart, int dayEnd) {
    m_values = &values;
    m_list->clear();
    m_list->setHeaderLabels({m_labelCode->text(), m_labelAbb->text(), m_labelDescription->text()});
    // The selection holds positions, not fault codes, so it is first fitted to the number of
    // faults in the present list.
    const QList<int> selection = ChartFaults::boundedSelection(values.faultSelection, int(masterData.faults().size()));
    for (qsizetype i = 0; i < masterData.faults().size(); ++i) {
        const Tfault_record& fault = masterData.faults()[i];
        // Constructing the item with the list as parent appends it. Items follow the order of the
        // master data and the list is not sorted, so row i stays fault i, which BtnOKClick depends
        // on.
        auto* item = new QTreeWidgetItem(m_list, {fault.code, fault.abb, fault.description});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(0, selection.contains(int(i)) ? Qt::Checked : Qt::Unchecked);
    }
    if (m_list->topLevelItemCount() > 0) {
        m_list->scrollToItem(m_list->topLevelItem(0));
    }

    // Clears what an earlier chart left in the rows, as the loop over the stored operations below
    // touches only rows that have one.
    resetPortRows();
    m_span = ChartFaults::chartTimeSpan(chartDate, dayStart, dayEnd);
    for (int r = 0; r < 2; ++r) {
        // The range comes before the date, since a date set under the previous chart's range would
        // be forced into that range. On a one-day chart there is nothing to choose, so the date
        // field is disabled.
        m_dates[r]->setDateRange(m_span.startDate, m_span.endDate);
        m_dates[r]->setDate(m_span.startDate);
        m_dates[r]->setEnabled(!m_span.oneDay());
    }
    m_minDate->setDate(m_span.startDate);
    // The span counts time in steps half as large as those timeText takes, and the integer
    // division drops an odd step: 961 gives 480.
    m_minTime->setText(ChartFaults::timeText(m_span.startTime / 2, kSeparator));
    m_maxDate->setDate(m_span.endDate);
    m_maxTime->setText(ChartFaults::timeText(m_span.endTime / 2, kSeparator));
    for (const Tport_record& port : values.portOperations) {
        // Number 2 goes to the second row and any other number to the first; if two operations
        // land on the same row, the later one stays.
        const int r = port.number == 2 ? 1 : 0;
        m_check[r]->setChecked(true);
        m_dates[r]->setDate(port.date);
        m_times[r]->setText(port.time);
        setRowEnabled(r);
    }
    // Done after the rows are filled: if the dialog was last left on the port tab, this call runs
    // PageChanging, which checks the rows as they stand now.
    m_pages->setCurrentIndex(0);
    show();
    raise();
    // Code a seventh of the list, Abb a tenth, Description the rest: measured once the list is laid out.
    layout()->activate();
    m_pages->currentWidget()->layout()->activate();
    // With a viewport 350 wide the first two columns get 50 and 35; the last column stretches over
    // the remaining 265.
    const int width = m_list->viewport()->width();
    m_list->setColumnWidth(0, width / 7);
    m_list->setColumnWidth(1, width / 10);
}

// Unticks both rows and sets their times and arrows to zero. The dates are left alone; showFor
// sets them from the chart's span.
void TFormListFault::resetPortRows() {
    for (int r = 0; r < 2; ++r) {
        m_check[r]->setChecked(false);
        m_times[r]->setText(ChartFaults::timeText(0, kSeparator));
        // Without the block, setValue would call arrowsChanged, which would step the time just
        // written. The counter is then zeroed by hand to match the arrows.
        const QSignalBlocker block(m_arrows[r]);
        m_arrows[r]->setValue(0);
        m_counter[r] = 0;
        setRowEnabled(r);
    }
}

// The date field is not included, because it depends on the length of the chart and not on the
// tick.
void TFormListFault::setRowEnabled(int row) {
    m_times[row]->setEnabled(m_check[row]->isChecked());
    m_arrows[row]->setEnabled(m_check[row]->isChecked());
}

ChartFaults::PortRow TFormListFault::portRow(int row) const {
    return {m_check[row]->isChecked(), m_dates[row]->date(), m_times[row]->text()};
}

// Rebuilds the whole selection from the ticks, with entry i standing for fault i. The port
// operations are not touched and the dialog stays open.
void TFormListFault::BtnOKClick() {
    if (m_values == nullptr) {
        return;
    }
    QList<bool> ticked;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        ticked.append(m_list->topLevelItem(i)->checkState(0) == Qt::Checked);
    }
    m_values->faultSelection = ChartFaults::selectionFromTicks(ticked);
}

void TFormListFault::BtnCancelClick() {
    close();
}

// Takes effect at once: the stored selection is emptied together with the ticks, so Cancel
// afterwards does not bring it back.
void TFormListFault::BtnClearClick() {
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        m_list->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
    if (m_values != nullptr) {
        m_values->faultSelection.clear();
    }
}

// Checks both rows against the chart's span and shows a box for each message returned. The
// operations are written only when the check passes, so a failure leaves the earlier ones in
// place; a null `stored` asks for the check alone.
bool TFormListFault::validatePorts(QList<Tport_record>* stored) {
    const ChartFaults::PortValidation v = ChartFaults::validatePortOperations(portRow(0), portRow(1), m_span);
    for (int message : v.messages) {
        m_messenger.show(Messenger::Icon::None, kTitle, message == 1 ? m_labelError1->text() : m_labelError2->text());
    }
    if (v.ok() && stored != nullptr) {
        *stored = v.operations;
    }
    return v.ok();
}

void TFormListFault::BtnOK2Click() {
    if (m_values != nullptr) {
        validatePorts(&m_values->portOperations);
    }
}

void TFormListFault::BtnCancel2Click() {
    close();
    // Only the fields are reset. The stored operations remain, and the next showFor loads them
    // again.
    resetPortRows();
}

// Both boxes share this slot, so both rows are refreshed whichever was clicked.
void TFormListFault::CheckBoxClick() {
    setRowEnabled(0);
    setRowEnabled(1);
}

// currentChanged arrives when the page has already switched, so a refusal means switching back.
// The flag makes the signal from that second switch return at once.
void TFormListFault::PageChanging(int index) {
    if (m_revertingPage) {
        return;
    }
    // Leaving the port tab checks it; a failed check keeps it open.
    if (index != m_portPage && !validatePorts(nullptr)) {
        m_revertingPage = true;
        m_pages->setCurrentIndex(m_portPage);
        m_revertingPage = false;
    }
}

void TFormListFault::timeEdited(int row) {
    QLineEdit* field = m_times[row];
    const QString corrected = ChartFaults::correctedTimeText(field->text(), kSeparator);
    if (corrected != field->text()) {
        // setText moves the cursor to the end, so its place is kept for the operator to go on
        // typing where they were.
        const int cursor = field->cursorPosition();
        field->setText(corrected);
        field->setCursorPosition(cursor);
    }
}

// The spin box serves as a pair of arrows: m_counter holds its last accepted value, and arrowStep
// works from that, the new value and the time in the field. Where it settles on another counter,
// the spin box is set to it with signals blocked, so that this is not taken for a further click.
void TFormListFault::arrowsChanged(int row, int value) {
    const ChartFaults::ArrowStep step = ChartFaults::arrowStep(m_times[row]->text(), m_counter[row], value, kSeparator);
    m_counter[row] = step.counter;
    m_times[row]->setText(step.time);
    if (step.counter != value) {
        const QSignalBlocker block(m_arrows[row]);
        m_arrows[row]->setValue(step.counter);
    }
}

bool TFormListFault::eventFilter(QObject* watched, QEvent* event) {
    // Delete and Backspace in a time field type a "0" instead, and reset the row's arrows.
    for (int r = 0; r < 2; ++r) {
        if (watched != m_times[r] || event->type() != QEvent::KeyPress) {
            continue;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace) {
            break;
        }
        QLineEdit* field = m_times[r];
        int at = field->cursorPosition();
        if (key == Qt::Key_Backspace && at > 0) {
            // Backspace steps over the separator to the digit before it: in "12:30" with the
            // cursor at 3, position 2 is the separator, so `at` becomes 1 and the text turns into
            // "10:30" before correction. At position 0 it does not move and zeroes the first
            // digit.
            at -= field->text().at(at - 1) == kSeparator ? 2 : 1;
        }
        // Delete on the separator or at the end of the text changes no digit, but the key is still
        // taken and the arrows are reset.
        if (at >= 0 && at < field->text().size() && field->text().at(at) != kSeparator) {
            QString text = field->text();
            text[at] = QLatin1Char('0');
            field->setText(ChartFaults::correctedTimeText(text, kSeparator));
            field->setCursorPosition(at);
        }
        const QSignalBlocker block(m_arrows[r]);
        m_arrows[r]->setValue(0);
        m_counter[r] = 0;
        // Taking the event keeps the line edit from deleting the character itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// F1 is turned into a signal and goes no further; other keys go on to QDialog, which handles
// Escape and Enter.
void TFormListFault::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(QStringLiteral("Idh_Fault"));
        return;
    }
    QDialog::keyPressEvent(event);
}
