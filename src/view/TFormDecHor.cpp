/*
 * Asks for a shift of the dial in minutes and turns it into a time offset. The number in the edit
 * is what counts: arrows and sliders write it through setPosition, and done parses it again to
 * compute the offset. A confirmed shift or Annuler sets m_closeRequested and calls done with
 * Rejected, which done turns into Accepted. OK and Escape call it without the flag, so the dialog
 * really ends as Rejected. The caller tells the two apart by that result.
 */
#include "view/TFormDecHor.h"

#include "activities/TextSource.h"

#include <QApplication>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

QString textOf(const TextSource& texts, int number) {
    return QString::fromStdString(texts.text(number));
}

QSlider* slider(QWidget* parent, const char* name, int minimum, int maximum) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(minimum, maximum);
    s->setSingleStep(1);
    s->setPageStep(1);
    s->setTickPosition(QSlider::TicksBelow);
    return s;
}

QLabel* scale(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPointSize(7);
    label->setFont(font);
    return label;
}

} // namespace

// The window flags leave a title bar without a close button, so the operator ends the dialog
// through its buttons or Escape.
TFormDecHor::TFormDecHor(const TextSource& texts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_texts(texts) {
    setObjectName(QStringLiteral("FormDecHor"));
    setWindowTitle(textOf(texts, 245));
    m_errorBox = [this](const QString& caption, const QString& text) { QMessageBox::critical(this, caption, text); };

    auto* title = new QLabel(textOf(texts, 246), this);
    title->setObjectName(QStringLiteral("LabelDecaler"));
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("Editmn"));
    m_edit->setMaximumWidth(70);
    m_edit->installEventFilter(this);
    // The up-down bound to the edit: one minute a click, -720..720.
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("UpDown1"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("UpDown1Down"));
    m_down->setArrowType(Qt::DownArrow);
    auto* units = new QLabel(textOf(texts, 79), this);
    units->setObjectName(QStringLiteral("Label2"));
    // The arrows show no caption: assistive technology reads the step they make.
    m_up->setAccessibleName(QStringLiteral("%1 +1 %2").arg(title->text().trimmed(), units->text()));
    m_down->setAccessibleName(QStringLiteral("%1 -1 %2").arg(title->text().trimmed(), units->text()));

    m_sliderMin = slider(this, "JvxSliderMin", -60, 60);
    auto* minUnits = new QLabel(textOf(texts, 79), this);
    minUnits->setObjectName(QStringLiteral("Label1"));
    auto* minScale =
        scale(this, "JvBehaviorLabel1", "-60               -30       -10     0    10         30                60");
    m_sliderHour = slider(this, "JvxSliderHeure", -12, 12);
    auto* hourUnits = new QLabel(textOf(texts, 166), this);
    hourUnits->setObjectName(QStringLiteral("Label3"));
    auto* hourScale =
        scale(this, "JvBehaviorLabel2", "-12                -6         -2 -1  0 1  2           6                 12");

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn2"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return would then
    // press one of them. Here Return belongs to the edit, where it confirms the typed shift.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(textOf(texts, 158), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    m_cancel->setAutoDefault(false);
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(100);

    auto* grid = new QGridLayout(this);
    grid->addWidget(title, 0, 0, 1, 2);
    grid->addWidget(m_edit, 0, 2);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    grid->addLayout(arrows, 0, 3);
    grid->addWidget(units, 0, 4);
    grid->addWidget(m_sliderMin, 1, 0, 1, 4);
    grid->addWidget(minUnits, 1, 4);
    grid->addWidget(minScale, 2, 0, 1, 4);
    grid->addWidget(m_sliderHour, 3, 0, 1, 4);
    grid->addWidget(hourUnits, 3, 4);
    grid->addWidget(hourScale, 4, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 5, 0, 1, 5);

    // The up-down and the sliders confirm when the mouse is released on them.
    connect(m_up, &QToolButton::released, this, [this] { UpDown1MouseUp(1); });
    connect(m_down, &QToolButton::released, this, [this] { UpDown1MouseUp(-1); });
    connect(m_sliderMin, &QSlider::sliderReleased, this, &TFormDecHor::JvxSliderMouseUp);
    connect(m_sliderHour, &QSlider::sliderReleased, this, &TFormDecHor::JvxSliderMouseUp);
    connect(m_ok, &QPushButton::clicked, this, &TFormDecHor::BitBtn2Click);
    connect(m_cancel, &QPushButton::clicked, this, &TFormDecHor::BtnCancelClick);
    connect(m_timer, &QTimer::timeout, this, &TFormDecHor::Timer1Timer);
}

// Keeps the number and the edit's text in step and within the limits. The sliders don't follow by
// themselves: callers that didn't start from them call splitIntoSliders afterwards, which reads
// m_position.
void TFormDecHor::setPosition(int minutes) {
    m_position = std::clamp(minutes, timelag::kMinShift, timelag::kMaxShift);
    m_edit->setText(QString::number(m_position));
}

void TFormDecHor::startCorrection() {
    setPosition(0);
    splitIntoSliders();
    m_offset = 0;
}

void TFormDecHor::splitIntoSliders() {
    const timelag::SliderPositions sliders = timelag::SplitShift(m_position);
    const QSignalBlocker blockMinutes(m_sliderMin);
    const QSignalBlocker blockHours(m_sliderHour);
    m_sliderMin->setValue(sliders.minutes);
    m_sliderHour->setValue(sliders.hours);
}

// Both flags are set before done runs, because done reads m_closeRequested to tell a confirmed
// shift from a plain close. m_applyRotation stays set until the caller clears it.
void TFormDecHor::confirm() {
    m_applyRotation = true;
    m_closeRequested = true;
    done(QDialog::Rejected); // closing turns a requested close into OK
}

void TFormDecHor::UpDown1MouseUp(int step) {
    // The up-down starts from the edit's number when the operator typed one.
    const std::optional<int> typed = timelag::ParseShift(m_edit->text().toStdString());
    // The typed number is limited before the step and the result again after it. If 900 is read it
    // counts as 720: down gives 719, and up gives 721, which setPosition brings back to 720. An
    // unreadable text falls back to the last position.
    setPosition((typed ? std::clamp(*typed, timelag::kMinShift, timelag::kMaxShift) : m_position) + step);
    splitIntoSliders();
    confirm();
}

void TFormDecHor::JvxSliderMouseUp() {
    // Both sliders are read together, so moving one keeps the part set on the other.
    setPosition(timelag::ShiftOfSliders({m_sliderHour->value(), m_sliderMin->value()}));
    confirm();
}

void TFormDecHor::EditmnConfirm() {
    // An unreadable text leaves position and sliders alone but still goes on to confirm, since
    // done is the place that shows the error and keeps the dialog open.
    if (const std::optional<int> typed = timelag::ParseShift(m_edit->text().toStdString())) {
        m_position = std::clamp(*typed, timelag::kMinShift, timelag::kMaxShift);
        splitIntoSliders();
    }
    confirm();
}

void TFormDecHor::BitBtn2Click() {
    QApplication::beep();
    done(QDialog::Rejected);
}

// Annuler closes twice. The first close passes a shift of 0 as a confirmed one, so that the caller
// can put the dial back; the timer then closes the dialog again 100 ms later, this time as
// Rejected, which ends the correction.
void TFormDecHor::BtnCancelClick() {
    setPosition(0);
    {
        const QSignalBlocker block(m_sliderMin);
        m_sliderMin->setValue(0);
    }
    m_applyRotation = true;
    m_closeRequested = true;
    done(QDialog::Rejected);
    m_timer->start();
}

void TFormDecHor::Timer1Timer() {
    // A QTimer repeats until stopped, and this close is wanted once for each Annuler.
    m_timer->stop();
    // The dialog is normally shown again by then; when the reading in between took longer, it closes as
    // soon as it is shown.
    if (isVisible()) {
        done(QDialog::Rejected);
    } else {
        m_closeWhenShown = true;
    }
}

void TFormDecHor::done(int result) {
    if (result == QDialog::Accepted || m_closeRequested) {
        // The request is used up before the text is parsed. Left set after an unreadable number,
        // it would turn the next OK or Escape into a confirmed shift.
        m_closeRequested = false;
        const std::optional<int> minutes = timelag::ParseShift(m_edit->text().toStdString());
        if (!minutes) {
            m_offset = 0;
            m_edit->setFocus();
            m_errorBox(textOf(m_texts, 241), textOf(m_texts, 244));
            // Returning without QDialog::done keeps the dialog open, with the focus on the edit
            // for a correction.
            return;
        }
        m_offset = timelag::OffsetOfShift(*minutes);
        QDialog::done(QDialog::Accepted);
        return;
    }
    m_closeRequested = false;
    QDialog::done(result);
}

void TFormDecHor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_sliderMin->setFocus();
    if (m_closeWhenShown) {
        m_closeWhenShown = false;
        // exec shows the dialog before it starts its own event loop. A done called straight from
        // the show event would come too early to end that loop, so the close is queued for it.
        QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    }
}

// Returning true ends the event here: Return doesn't travel on to the dialog's default handling,
// and a double-click confirms instead of selecting a word.
bool TFormDecHor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edit) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            EditmnConfirm();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                EditmnConfirm();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormDecHor::keyPressEvent(QKeyEvent* event) {
    // Escape answers both "OK" (which ends the correction) and "Annuler"; the dialog ends the correction.
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    QDialog::keyPressEvent(event);
}
