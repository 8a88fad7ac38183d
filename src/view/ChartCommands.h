#pragma once

#include <QChar>
#include <QtCore/qnamespace.h>

#include <array>

// The commands of the chart window's toolbar and what the keys of both windows ask for. The chart window
// emits the queue commands; the main window runs them through the chart session.
enum class QueueCommand {
    Back,
    Next,
    SaveAndNext,
    Delete,
    Refresh,
    NextRightClick, // a right click alone on Next
    BackRightClick, // a right click alone on Back
};

// The toolbar's accelerator letters that work with Ctrl (no letter: a null character), in the order the
// keys try them: Back, Next, Save and Next, Delete and Next, Refresh.
struct ToolbarLetters {
    static constexpr std::array<QueueCommand, 5> kOrder = {
        QueueCommand::Back, QueueCommand::Next, QueueCommand::SaveAndNext, QueueCommand::Delete, QueueCommand::Refresh};
    std::array<QChar, 5> letters{};

    QChar letter(QueueCommand command) const;
};

// What a key asks for. Every command acts on the press.
struct KeyCommand {
    enum class Kind {
        None,
        Help,      // F1
        Queue,     // a Ctrl letter of the toolbar
        AltLetter, // an Alt letter of the main window's groups and tabs
        Overlay,   // modification mode: Left, Right, Delete, Ctrl+Z (undo), Ctrl+Y (redo)
    };
    Kind kind = Kind::None;
    QueueCommand queue = QueueCommand::Back;

    bool operator==(const KeyCommand&) const = default;
};

// Where the key went and what the windows allow.
struct KeyContext {
    bool chartWindow = false;  // the key went to the chart window
    bool modification = false; // the chart window edits the overlay: F1 and the overlay's keys work there
    bool altAllowed = false;   // the main window takes Alt letters (chart window: it is enabled; itself: shown)
};

// The one table of key commands of both windows.
KeyCommand keyCommand(int key, Qt::KeyboardModifiers modifiers, const ToolbarLetters& letters,
                      const KeyContext& context);

// The character a key stands for, as a one-character key sequence shows it (upper case), or a null character
// for keys without one (function keys, Space, ...).
QChar keyLetter(int key);
