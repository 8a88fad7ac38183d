#include "workflow/Messenger.h"

#include <QApplication>
#include <QMessageBox>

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

} // namespace

void Messenger::show(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool Messenger::askOkCancel(Icon icon, const QString& title, const QString& text) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
    return box.exec() == QMessageBox::Ok;
}
