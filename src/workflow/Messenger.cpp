#include "workflow/Messenger.h"

#include "activities/ProgramTitle.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

QMessageBox::Icon boxIcon(Messenger::Icon icon) {
    switch (icon) {
    case Messenger::Icon::Information:
        return QMessageBox::Information;
    case Messenger::Icon::Warning:
        return QMessageBox::Warning;
    case Messenger::Icon::Error:
        return QMessageBox::Critical;
    case Messenger::Icon::Question:
        return QMessageBox::Question;
    case Messenger::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The window a message belongs to: the open dialog, else the active window, else a shown window of the
// program. Without a window manager nothing is active, and a box without a parent could open behind them.
QWidget* ownerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !(w->windowFlags() & (Qt::Popup | Qt::ToolTip | Qt::SplashScreen))) {
            return w;
        }
    }
    return nullptr;
}

int showOnTop(QMessageBox& box) {
    // Raised once shown, over any window of the program.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    return box.exec();
}

} // namespace

void Messenger::show(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, ownerWindow());
    showOnTop(box);
}

bool Messenger::askOkCancel(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel, ownerWindow());
    return showOnTop(box) == QMessageBox::Ok;
}

void ProgramEnd::end(int code) {
    QCoreApplication::exit(code);
}

void MessengerBoxes::inform(QWidget* /*parent*/, const QString& text) {
    m_messenger.show(Messenger::Icon::Information, QString::fromLatin1(kProgramTitle), text);
}
