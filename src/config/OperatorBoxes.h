#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The modal boxes the settings windows ask the operator through: a message to read, a file to choose, a
// colour to choose. The defaults show the standard boxes over the asking window; the main window routes the
// messages through its messenger and tests answer in the operator's place.
class OperatorBoxes {
public:
    virtual ~OperatorBoxes() = default;
    virtual void inform(QWidget* parent, const QString& text);
    // The file chosen from start; empty when cancelled.
    virtual QString chooseFile(QWidget* parent, const QString& start);
    // The colour chosen from initial; invalid when cancelled.
    virtual QColor chooseColour(QWidget* parent, const QColor& initial);
};
