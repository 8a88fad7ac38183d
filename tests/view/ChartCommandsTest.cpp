/*
 * Checks the translation of key presses into commands, which both windows share. keyCommand takes
 * the key, its modifiers, the toolbar letters and a context that says where the key was pressed,
 * and the tables compare the full command it returns. keyLetter, tested last, turns a Qt key code
 * into a letter or into a null character. Everything here is a plain value, so no window is
 * created.
 */
#include "common/QtTestSupport.h"

#include "view/ChartCommands.h"

#include <gtest/gtest.h>

namespace {

using Kind = KeyCommand::Kind;

// The letters stand in the order Back, Next, SaveAndNext, Delete, Refresh.
ToolbarLetters englishLetters() {
    // "< &Back", "&Next >", "&Save and Next", "&Delete and Next", "&Refresh"
    return ToolbarLetters{{QChar('B'), QChar('N'), QChar('S'), QChar('D'), QChar('R')}};
}

TEST(ChartCommands, OneKeyTableForBothWindows) {
    const ToolbarLetters letters = englishLetters();
    // As the cases use them, the flags mean: pressed in the chart window, editing the overlay, and
    // Alt letters accepted by the main window.
    const KeyContext main{false, false, true};
    const KeyContext chart{true, false, true};
    const KeyContext editing{true, true, true};
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        KeyContext context;
        KeyCommand expected;
    };
    // An empty expected command means the key is left alone. Editing takes Ctrl+N away from the
    // queue, yet F1 still gives help there.
    const Case cases[] = {
        {"Ctrl+B in the main window", Qt::Key_B, Qt::ControlModifier, main, {Kind::Queue, QueueCommand::Back}},
        {"Ctrl+N in the chart window", Qt::Key_N, Qt::ControlModifier, chart, {Kind::Queue, QueueCommand::Next}},
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, chart, {Kind::Queue, QueueCommand::SaveAndNext}},
        {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, main, {Kind::Queue, QueueCommand::Delete}},
        {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, main, {Kind::Queue, QueueCommand::Refresh}},
        {"Ctrl+X: no letter", Qt::Key_X, Qt::ControlModifier, main, {}},
        {"plain N", Qt::Key_N, Qt::NoModifier, chart, {}},
        {"F1 anywhere", Qt::Key_F1, Qt::NoModifier, editing, {Kind::Help}},
        {"editing: Ctrl letters rest", Qt::Key_N, Qt::ControlModifier, editing, {}},
        {"editing: Left", Qt::Key_Left, Qt::NoModifier, editing, {Kind::Overlay}},
        {"editing: Delete", Qt::Key_Delete, Qt::NoModifier, editing, {Kind::Overlay}},
        {"editing: Ctrl+Z undoes", Qt::Key_Z, Qt::ControlModifier, editing, {Kind::Overlay}},
        {"editing: Ctrl+Y redoes", Qt::Key_Y, Qt::ControlModifier, editing, {Kind::Overlay}},
        {"editing: plain Z", Qt::Key_Z, Qt::NoModifier, editing, {}},
        {"browsing: Left does nothing", Qt::Key_Left, Qt::NoModifier, chart, {}},
        {"Alt letter of the main window", Qt::Key_Y, Qt::AltModifier, main, {Kind::AltLetter}},
        {"Alt from the chart window", Qt::Key_Y, Qt::AltModifier, chart, {Kind::AltLetter}},
        {"Alt while the main window refuses", Qt::Key_Y, Qt::AltModifier, KeyContext{true, false, false}, {}},
        // Ctrl and Alt together: the chart window tries its toolbar, the main window its groups.
        {"Ctrl+Alt+N in the chart window",
         Qt::Key_N,
         Qt::ControlModifier | Qt::AltModifier,
         chart,
         {Kind::Queue, QueueCommand::Next}},
        {"Ctrl+Alt+N in the main window", Qt::Key_N, Qt::ControlModifier | Qt::AltModifier, main, {Kind::AltLetter}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyCommand(c.key, c.modifiers, letters, c.context), c.expected) << c.name;
    }
}

TEST(ChartCommands, TheFirstMatchingLetterWinsAndLettersIgnoreCase) {
    // A translation may give two buttons one letter: Back is tried first.
    const ToolbarLetters twice{{QChar('s'), QChar('S'), QChar(), QChar(), QChar('r')}};
    // Both 's' and 'S' match Key_S, so only the order of the letters decides: the first gives
    // Back, the second would give Next. The null letters in between match nothing and do not stop
    // the search from reaching 'r'.
    EXPECT_EQ(keyCommand(Qt::Key_S, Qt::ControlModifier, twice, {}), (KeyCommand{Kind::Queue, QueueCommand::Back}));
    EXPECT_EQ(keyCommand(Qt::Key_R, Qt::ControlModifier, twice, {}), (KeyCommand{Kind::Queue, QueueCommand::Refresh}));
}

TEST(ChartCommands, KeyLetters) {
    // For Latin letters the Qt key code equals the character code of the capital, so the code can
    // serve as the letter.
    EXPECT_EQ(keyLetter(Qt::Key_A), QChar('A'));
    EXPECT_EQ(keyLetter(Qt::Key_Eacute), QChar(0xC9));
    EXPECT_EQ(keyLetter(0x0418), QChar(0x0418)); // a Cyrillic key
    EXPECT_TRUE(keyLetter(Qt::Key_Space).isNull());
    // Function and modifier keys have Qt codes from 0x01000000 up, too large for a 16-bit QChar.
    // Cut down to 16 bits, F1 would pass for the digit 0.
    EXPECT_TRUE(keyLetter(Qt::Key_F1).isNull());
    EXPECT_TRUE(keyLetter(Qt::Key_Control).isNull());
}

} // namespace
