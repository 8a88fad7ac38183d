/*
 * Gives the activity windows their common menu, buttons and show and hide behaviour, reaching the
 * rest of the program through the link. Edits are gathered in one flag: setModified raises it,
 * showing clears it and hiding hands the edits on. The OK button and an unexpected error both
 * close the window, so they take that same path.
 */
#include "view/ActivityWindow.h"

#include "activities/HandlerGuard.h"
#include "activities/TextSource.h"
#include "view/ActivityWindowsLink.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <exception>

ActivityWindow::ActivityWindow(ActivityWindowsLink& link, const Frame& frame, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_link(link), m_frame(frame) {
    setObjectName(QString::fromLatin1(frame.objectName));
    // The link is asked for texts already during construction, so it must be able to serve them
    // before its owner is fully built.
    setWindowTitle(textOf(frame.caption));

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenuAct"));
    m_insert = m_popup->addAction(textOf(160));
    m_insert->setObjectName(QStringLiteral("Insrer1"));
    m_change = m_popup->addAction(textOf(161));
    m_change->setObjectName(QStringLiteral("Modifier1"));
    m_dayStart = m_popup->addAction(textOf(162));
    m_dayStart->setObjectName(QStringLiteral("DbutJour1"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_help = new QPushButton(textOf(159), this);
    m_help->setObjectName(QStringLiteral("HelpBtn"));
    connect(m_ok, &QPushButton::clicked, this, &ActivityWindow::OKBtnClick);
    connect(m_help, &QPushButton::clicked, this, &ActivityWindow::HelpBtnClick);
}

QString ActivityWindow::textOf(int number) const {
    return QString::fromStdString(m_link.texts().text(number));
}

void ActivityWindow::enableCommands(bool subject, bool list) {
    const bool dialogs = m_link.activityDialogsAvailable();
    m_insert->setEnabled(subject && dialogs);
    m_change->setEnabled(subject && dialogs);
    m_dayStart->setEnabled(list);
    const QString hint = dialogs ? QString() : tr("Needs the activity dialogs, which this window was not given");
    m_insert->setToolTip(hint);
    m_change->setToolTip(hint);
    // A QAction with an empty tool tip shows its own text instead, so tips are turned on only
    // while they carry the reason.
    m_popup->setToolTipsVisible(!dialogs);
}

void ActivityWindow::guarded(const std::function<void()>& command) {
    RunHandler(command, [this](const std::exception* error) {
        // Closing a shown window runs hideEvent, so edits made before the error are handed on
        // before it is reported.
        close();
        m_link.reportUnexpectedError(error);
    });
}

void ActivityWindow::OKBtnClick() {
    close();
}

void ActivityWindow::HelpBtnClick() {
    m_link.showHelp(QString::fromLatin1(m_frame.helpKeyword));
}

void ActivityWindow::showEvent(QShowEvent* event) {
    m_modified = false;
    m_link.setButtonHint(QString::fromLatin1(m_frame.opener), m_frame.shownHint);
    QWidget::showEvent(event);
}

void ActivityWindow::hideEvent(QHideEvent* event) {
    m_link.setButtonHint(QString::fromLatin1(m_frame.opener), m_frame.hiddenHint);
    if (m_modified) {
        // Cleared before the call, so another hide event during afterEdits cannot hand the same
        // edits on twice.
        m_modified = false;
        m_link.afterEdits();
    }
    QWidget::hideEvent(event);
}
