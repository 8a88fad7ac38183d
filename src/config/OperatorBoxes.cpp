/*
 * Shows Qt's standard message, file and colour boxes over the asking window and hands back what
 * was chosen.
 */
#include "config/OperatorBoxes.h"

#include "activities/ProgramTitle.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>

void OperatorBoxes::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QString::fromLatin1(kProgramTitle), text);
}

QString OperatorBoxes::chooseFile(QWidget* parent, const QString& start) {
    return QFileDialog::getOpenFileName(parent, QString(), start);
}

QColor OperatorBoxes::chooseColour(QWidget* parent, const QColor& initial) {
    // getColor takes the starting colour before the parent, the reverse of this method's order.
    return QColorDialog::getColor(initial, parent);
}
