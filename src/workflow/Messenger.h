#pragma once

#include <QString>

class QWidget;

// The message boxes of the client. Windows show every message through one messenger, so that a test (or a
// run without an operator) can take the place of the boxes.
class Messenger {
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~Messenger() = default;
    virtual void show(Icon icon, const QString& title, const QString& text);
    // True when the operator chose OK.
    virtual bool askOkCancel(Icon icon, const QString& title, const QString& text);

    // Line break between the two texts of a message.
    static QString joinLines(const QString& first, const QString& second) { return first + "\n" + second; }
};
