/*
 * Checks how one key event during calibration turns into a mouse step on the chart picture. Each
 * table row feeds calibrationKeyStep a key, the drag state, the cross in chart pixels, the two
 * scales and the read limit, and compares the whole step it returns. No window or application is
 * needed, as the function works on plain values.
 */
#include "view/CalibrationKeys.h"

#include <gtest/gtest.h>

namespace {

using Kind = CalibrationKeyStep::Kind;

// Both flags are needed for a move: Ctrl alone or the keypad alone gives no step in the table
// below.
constexpr Qt::KeyboardModifiers kCtrlPad = Qt::ControlModifier | Qt::KeypadModifier;

// The cross at chart pixel (100, 50) on a picture at half scale, inside a read area of 0..400 picture pixels.
TEST(CalibrationKeys, EachKeyBecomesOneMouseStepOnThePicture) {
    struct Case {
        const char* name;
        CalibrationKeyInput input;
        bool dragging;
        CalibrationKeyStep step;
    };
    // An empty expected step means the key does nothing, as when Ctrl repeats during a drag.
    for (const Case& c : {
             Case{"Ctrl down takes the cross",
                  {Qt::Key_Control, false, Qt::ControlModifier},
                  false,
                  {Kind::Press, {50, 25}}},
             Case{"Ctrl held while dragging", {Qt::Key_Control, false, Qt::ControlModifier}, true, {}},
             Case{"Ctrl up lets it go", {Qt::Key_Control, true, Qt::NoModifier}, true, {Kind::Release, {50, 25}}},
             Case{"another key up", {Qt::Key_6, true, kCtrlPad}, true, {}},
             Case{"2 moves down", {Qt::Key_2, false, kCtrlPad}, true, {Kind::Move, {50, 26}}},
             Case{"4 moves left", {Qt::Key_4, false, kCtrlPad}, true, {Kind::Move, {50, 25}}},
             Case{"6 moves right", {Qt::Key_6, false, kCtrlPad}, true, {Kind::Move, {50, 25}}},
             Case{"8 moves up", {Qt::Key_8, false, kCtrlPad}, true, {Kind::Move, {50, 24}}},
             Case{"the main row's 6", {Qt::Key_6, false, Qt::ControlModifier}, true, {}},
             Case{"keypad 6 without Ctrl", {Qt::Key_6, false, Qt::KeypadModifier}, true, {}},
             Case{"keypad 5", {Qt::Key_5, false, kCtrlPad}, true, {}},
         }) {
        // The cross moves one chart pixel before scaling. Key 6 gives 101 * 0.5 = 50.5, which
        // rounds to the even 50, while key 2 gives 51 * 0.5 = 25.5, which rounds to 26.
        EXPECT_EQ(calibrationKeyStep(c.input, c.dragging, QPoint(100, 50), 0.5f, 0.5f, 400), c.step) << c.name;
    }
}

// Half-pixel picture positions round to even; a move stays inside the read area.
TEST(CalibrationKeys, MovesRoundToThePictureAndStayInsideTheReadArea) {
    struct Case {
        QPoint cross;
        int key;
        float scale;
        QPoint at;
    };
    // The axis that does not move is rounded as well: 51 * 0.5 = 25.5 becomes 26. At 0 and at 400
    // a step outwards leaves the cross where it is.
    for (const Case& c : {Case{{101, 51}, Qt::Key_6, 0.5f, {51, 26}}, Case{{103, 51}, Qt::Key_4, 0.5f, {51, 26}},
                          Case{{0, 0}, Qt::Key_4, 1.0f, {0, 0}}, Case{{0, 0}, Qt::Key_8, 1.0f, {0, 0}},
                          Case{{400, 400}, Qt::Key_2, 1.0f, {400, 400}}, Case{{400, 400}, Qt::Key_6, 1.0f, {400, 400}},
                          Case{{399, 399}, Qt::Key_6, 1.0f, {400, 399}}}) {
        const CalibrationKeyStep step =
            calibrationKeyStep({c.key, false, kCtrlPad}, true, c.cross, c.scale, c.scale, 400);
        EXPECT_EQ(step, (CalibrationKeyStep{Kind::Move, c.at}))
            << c.cross.x() << "," << c.cross.y() << " key " << c.key;
    }
}

} // namespace
