#pragma once

#include "config/OperatorBoxes.h"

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

// How the client's run ends: the event loop is left with the code. Tests record the code instead.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void end(int code);
};

// The settings windows' boxes, their messages shown through a messenger (as information, with the
// program's title).
class MessengerBoxes : public OperatorBoxes {
public:
    explicit MessengerBoxes(Messenger& messenger) : m_messenger(messenger) {}
    void inform(QWidget* parent, const QString& text) override;

private:
    Messenger& m_messenger;
};
