/*
 * Decides what a key press asks for and returns it as a value, running nothing itself. keyCommand
 * looks at F1 first, then at the window and its mode, and hands Ctrl letters to toolbarCommand,
 * which compares the upper-case character from keyLetter with the toolbar's letters.
 */
#include "view/ChartCommands.h"

QChar ToolbarLetters::letter(QueueCommand command) const {
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        if (kOrder[i] == command) {
            return letters[i];
        }
    }
    return QChar();
}

QChar keyLetter(int key) {
    // Printable keys carry their character's code; named keys start at Qt::Key_Escape.
    if (key <= 0 || key >= Qt::Key_Escape || key == Qt::Key_Space || key > 0xFFFF) {
        return QChar();
    }
    return QChar(static_cast<char16_t>(key)).toUpper();
}

namespace {

KeyCommand toolbarCommand(int key, const ToolbarLetters& letters) {
    const QChar typed = keyLetter(key);
    if (typed.isNull()) {
        return {};
    }
    // The first match wins.
    for (std::size_t i = 0; i < ToolbarLetters::kOrder.size(); ++i) {
        const QChar letter = letters.letters[i];
        if (!letter.isNull() && letter.toUpper() == typed) {
            return {KeyCommand::Kind::Queue, ToolbarLetters::kOrder[i]};
        }
    }
    return {};
}

} // namespace

KeyCommand keyCommand(int key, Qt::KeyboardModifiers modifiers, const ToolbarLetters& letters,
                      const KeyContext& context) {
    if (key == Qt::Key_F1) {
        return {KeyCommand::Kind::Help};
    }
    if (context.chartWindow) {
        // Modification mode returns from this branch in every case, so toolbar letters and Alt
        // letters do nothing until it ends.
        if (context.modification) {
            // Shift is not tested, so Shift+Delete still counts as plain; Ctrl and Alt held
            // together are neither plain nor ctrl.
            const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier));
            const bool ctrl = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
            if ((plain && (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Delete)) ||
                (ctrl && (key == Qt::Key_Z || key == Qt::Key_Y))) {
                return {KeyCommand::Kind::Overlay};
            }
            return {};
        }
        if (modifiers & Qt::ControlModifier) {
            return toolbarCommand(key, letters);
        }
        if ((modifiers & Qt::AltModifier) && context.altAllowed) {
            return {KeyCommand::Kind::AltLetter};
        }
        return {};
    }
    // Alt is tried before Ctrl here, the reverse of the chart window: with altAllowed set,
    // Ctrl+Alt+N is an Alt letter here but is looked up among the toolbar letters there.
    if ((modifiers & Qt::AltModifier) && context.altAllowed) {
        return {KeyCommand::Kind::AltLetter};
    }
    if (modifiers & Qt::ControlModifier) {
        return toolbarCommand(key, letters);
    }
    return {};
}
