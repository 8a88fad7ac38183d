/*
 * Builds the chart window's button strip and turns clicks into signals. The constructor creates
 * and connects the controls, layOut places them for a window width, and the show and hide methods
 * switch between queue and editing mode. Queue button clicks pass through their slots into
 * command(), which emits queueCommand unless a modal dialog is open; OK and Cancel make the same
 * check. Right clicks and the pointer entering a queue button are caught by eventFilter instead.
 */
#include "view/ChartToolbar.h"

#include "view/ButtonGlyphs.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kToolbarHeight = 40;

// Qt deletes the button with its parent, so the returned pointer must not be deleted separately.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    ButtonGlyphs::apply(b, false);
    return b;
}

} // namespace

ChartToolbar::ChartToolbar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToollBarPanel"));
    m_buttons[Back] = makeButton(this, "BtnBack", QStringLiteral("< &Back"), QStringLiteral("Previous Bitmap file"));
    m_buttons[Next] = makeButton(this, "BtnNext", QStringLiteral("&Next >"), QStringLiteral("Next Bitmap file"));
    m_buttons[Accept] = makeButton(this, "BtnAccept", QStringLiteral("&Save and Next"),
                                   QStringLiteral("Save datas and load next bitmap file"));
    m_buttons[Delete] = makeButton(this, "BtnDelete", QStringLiteral("&Delete and Next"),
                                   QStringLiteral("Delete this bitmap file and load next bitmap file"));
    m_buttons[Refresh] = makeButton(this, "BtnRefresh", QStringLiteral("&Refresh"),
                                    QStringLiteral("Refresh the list of bitmapf files yo can load new scanned charts"));
    // Refresh comes after Delete in the enum and stays enabled; the other four wait for
    // setQueueButtons.
    for (int i = Back; i <= Delete; ++i) {
        m_buttons[i]->setEnabled(false);
    }
    m_ok = makeButton(this, "OKBtn", QStringLiteral("O&K"), QString());
    m_cancel = makeButton(this, "CancelBtn", QStringLiteral("&Cancel"), QString());
    m_ok->hide();
    m_cancel->hide();

    m_reportPanel = new QWidget(this);
    m_reportPanel->setObjectName(QStringLiteral("ReportPanel"));
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    int x = 2;
    // A label is 60 wide with a gap of 2, except the name label, which gets 110 and moves x on by
    // 50 more. The labels thus start at 2, 114, 176 and 238, and x ends at 300, which becomes the
    // panel's width.
    for (const auto& [name, caption] : {std::pair{"LabelNomActi", "la"}, std::pair{"LabelDActi", "ld"},
                                        std::pair{"Label1", "_"}, std::pair{"LabelFActi", "Lf"}}) {
        auto* l = new QLabel(QString::fromLatin1(caption), m_reportPanel);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(bold);
        l->setGeometry(x, 10, 60, 20);
        x += 62;
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("LabelNomActi")) {
            m_labelName = l;
            l->setFixedWidth(110);
            x += 50;
        } else if (n == QLatin1String("LabelDActi")) {
            m_labelStart = l;
        } else if (n == QLatin1String("LabelFActi")) {
            m_labelEnd = l;
        }
    }
    m_reportPanel->resize(x, kToolbarHeight);
    m_reportPanel->hide();

    m_toolbarMulti = new QWidget(this);
    m_toolbarMulti->setObjectName(QStringLiteral("ToollBarPanelMulti"));
    // Room for the box and the apply button; it stands left of the report panel, whose end time it would
    // otherwise cover.
    m_toolbarMulti->resize(4 + 120 + 4 + 30 + 4, kToolbarHeight);
    m_checkMulti = new QCheckBox(QStringLiteral("MultiSelect"), m_toolbarMulti);
    m_checkMulti->setObjectName(QStringLiteral("CheckMulti"));
    m_checkMulti->setGeometry(4, 10, 120, 20);
    auto* multiSelect = makeButton(m_toolbarMulti, "BtnMultiSelect", QString(), QStringLiteral("Create Activity"));
    auto* deselect = makeButton(m_toolbarMulti, "BtnDeselect", QString(), QStringLiteral("Delete Activity"));
    multiSelect->hide();
    deselect->hide();
    m_toolbarMulti->hide();
    // A child of the toolbar, not of the panel: created later, it lies above the panel's right
    // end, and it must be shown and hidden separately.
    m_multiApply = makeButton(this, "BtnMultiApply", QStringLiteral("..."), QString());
    m_multiApply->setEnabled(false);
    m_multiApply->hide();
    m_panelInvert = new QWidget(this);
    m_panelInvert->setObjectName(QStringLiteral("PanelInvert"));
    m_checkInvert = new QCheckBox(QStringLiteral("Invert Colors"), m_panelInvert);
    m_checkInvert->setObjectName(QStringLiteral("CheckInvert"));
    m_checkInvert->setGeometry(4, 10, 150, 20);
    m_panelInvert->resize(160, kToolbarHeight);
    m_panelInvert->hide();

    connect(m_buttons[Back], &QPushButton::clicked, this, &ChartToolbar::BtnBackClick);
    connect(m_buttons[Next], &QPushButton::clicked, this, &ChartToolbar::BtnNextClick);
    connect(m_buttons[Accept], &QPushButton::clicked, this, &ChartToolbar::BtnAcceptClick);
    connect(m_buttons[Delete], &QPushButton::clicked, this, &ChartToolbar::BtnDeleteClick);
    connect(m_buttons[Refresh], &QPushButton::clicked, this, &ChartToolbar::BtnRefreshClick);
    connect(m_ok, &QPushButton::clicked, this, &ChartToolbar::OKBtnClick);
    connect(m_cancel, &QPushButton::clicked, this, &ChartToolbar::CancelBtnClick);
    // Unlike toggled, clicked is not raised when code changes the box with setChecked.
    connect(m_checkMulti, &QCheckBox::clicked, this, &ChartToolbar::multiClicked);
    connect(m_multiApply, &QPushButton::clicked, this, &ChartToolbar::multiApplyClicked);
    connect(m_checkInvert, &QCheckBox::clicked, this, &ChartToolbar::CheckInvertClick);
    // The filter is needed for right clicks, since a push button's clicked signal answers the left
    // mouse button only.
    for (QPushButton* b : m_buttons) {
        b->installEventFilter(this);
    }
}

// The right-hand controls are placed from right to left, each from its neighbour's x, so sizes
// must be set before the moves and the order kept. With clientWidth 1000 and border 4 the toolbar
// is 984 wide: Cancel stands at 896, OK at 811, the report panel (300 wide) at 506, the
// multi-selection panel (162 wide) at 339 and the apply button at 471.
void ChartToolbar::layOut(int clientWidth, int border) {
    setGeometry(0, 0, clientWidth - 4 * border, kToolbarHeight);
    const int toolbarWidth = width();
    m_cancel->resize(80, 30);
    m_ok->resize(80, 30);
    m_cancel->move(toolbarWidth - 2 * border - m_cancel->width(), 5);
    m_ok->move(m_cancel->x() - 5 - m_ok->width(), 5);
    m_reportPanel->move(m_ok->x() - 5 - m_reportPanel->width(), 0);
    // In a narrow window the panel stops at the left edge instead of leaving the toolbar.
    m_toolbarMulti->move(std::max(0, m_reportPanel->x() - 5 - m_toolbarMulti->width()), 0);
    m_panelInvert->move(m_toolbarMulti->pos());
    m_multiApply->resize(30, 30);
    m_multiApply->move(m_toolbarMulti->x() + m_toolbarMulti->width() - m_multiApply->width(), 5);
    // Six gaps of 4 make the 24; three normal buttons of 10 parts and two wide ones of 12.5 make
    // the 55. For clientWidth 1124, w is 200 and wide 250, and 3 * 200 + 2 * 250 + 24 gives 1124
    // again.
    const int w = ((clientWidth - 24) * 10) / 55;
    const int wide = static_cast<int>(std::trunc(w * 125 / 100.0));
    int left = 4;
    for (int i = Back; i <= Refresh; ++i) {
        const int bw = i == Accept || i == Delete ? wide : w;
        m_buttons[i]->setGeometry(left, 5, bw, 30);
        left += bw + 4;
    }
    // A new layout leaves this panel hidden; showEditingControls brings it back.
    m_toolbarMulti->hide();
}

bool ChartToolbar::invertChecked() const {
    return m_checkInvert->isChecked();
}

// Meant for fresh captions: the "&" is replaced, so a second run finds none and clears the
// letters. "&Save and Next" gives the letter S and becomes ".Save and Next"; a caption without
// "&", or ending in it, gives a null letter.
void ChartToolbar::SetToolbarAccelerators() {
    for (int i = Back; i < ToolbarButtonCount; ++i) {
        QString caption = m_buttons[i]->text();
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < caption.size()) {
            m_letters.letters[static_cast<std::size_t>(i)] = caption.at(amp + 1);
            // The letter works with Ctrl, not Alt: the button shows no mnemonic.
            caption[amp] = QLatin1Char('.');
            m_buttons[i]->setText(caption);
        } else {
            m_letters.letters[static_cast<std::size_t>(i)] = QChar();
        }
    }
}

void ChartToolbar::setQueueButtons(bool back, bool next, bool accept, bool deleteNext, bool refresh) {
    m_buttons[Back]->setEnabled(back);
    m_buttons[Next]->setEnabled(next);
    m_buttons[Accept]->setEnabled(accept);
    m_buttons[Delete]->setEnabled(deleteNext);
    m_buttons[Refresh]->setEnabled(refresh);
}

void ChartToolbar::setNavigationHints(const QueueOptions& options, const QString& next, const QString& back,
                                      const QString& showNext, const QString& showBack) {
    const QString nextLong = next + QLatin1Char('\n') + showNext;
    const QString backLong = back + QLatin1Char('\n') + showBack;
    // The side that is a chart's rear shows no neighbour on a right click.
    const bool nextShows = !options.rearScanned || options.rearSequence != 1;
    // With the rear scanned, exactly one button gets the long hint: Back when rearSequence is 1,
    // otherwise Next.
    const bool backShows = !options.rearScanned || options.rearSequence == 1;
    m_buttons[Next]->setToolTip(nextShows ? nextLong : next);
    m_buttons[Back]->setToolTip(backShows ? backLong : back);
}

void ChartToolbar::showEditingControls() {
    for (QPushButton* b : m_buttons) {
        b->hide();
    }
    m_toolbarMulti->show();
    // The box keeps its state while hidden, so the apply button returns only if it is still
    // ticked.
    m_multiApply->setVisible(m_checkMulti->isChecked());
}

void ChartToolbar::showQueueControls() {
    m_toolbarMulti->hide();
    m_multiApply->hide();
    for (QPushButton* b : m_buttons) {
        b->show();
    }
}

// Leaves the multi-selection controls alone; showQueueControls hides those.
void ChartToolbar::hideEditDisplay() {
    m_reportPanel->hide();
    m_cancel->hide();
    m_ok->hide();
}

bool ChartToolbar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter) {
        emit pointerEntered();
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A right click alone shows the neighbouring image.
        if (me->button() == Qt::RightButton && me->buttons() == Qt::RightButton && me->modifiers() == Qt::NoModifier) {
            if (watched == m_buttons[Next]) {
                emit queueCommand(QueueCommand::NextRightClick);
            } else if (watched == m_buttons[Back]) {
                emit queueCommand(QueueCommand::BackRightClick);
            }
        }
    }
    // The base class returns false, so the button still receives the event and reacts to it as
    // usual.
    return QWidget::eventFilter(watched, event);
}

bool ChartToolbar::refusedUnderModalDialog() {
    if (QApplication::activeModalWidget() == nullptr) {
        return false;
    }
    QApplication::beep();
    return true;
}

// Common path of the five queue slots; a refused command is dropped, not kept for later.
void ChartToolbar::command(QueueCommand command) {
    if (!refusedUnderModalDialog()) {
        emit queueCommand(command);
    }
}

void ChartToolbar::BtnBackClick() {
    command(QueueCommand::Back);
}

void ChartToolbar::BtnNextClick() {
    command(QueueCommand::Next);
}

void ChartToolbar::BtnAcceptClick() {
    command(QueueCommand::SaveAndNext);
}

void ChartToolbar::BtnDeleteClick() {
    command(QueueCommand::Delete);
}

void ChartToolbar::BtnRefreshClick() {
    command(QueueCommand::Refresh);
}

void ChartToolbar::OKBtnClick() {
    if (!refusedUnderModalDialog()) {
        emit okClicked();
    }
}

void ChartToolbar::CancelBtnClick() {
    if (!refusedUnderModalDialog()) {
        emit cancelClicked();
    }
}

void ChartToolbar::CheckInvertClick() {
    // The box has already changed when clicked arrives, so this is the new state.
    emit invertToggled(m_checkInvert->isChecked());
}
