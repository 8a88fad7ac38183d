#pragma once

#include <QPoint>
#include <Qt>

// What a key does to the calibration cross, as a mouse step on the picture at picture coordinates: Ctrl
// down takes the cross (a press at its place), Ctrl up lets it go (a release there), and Ctrl with the
// keypad's 2, 4, 6 and 8 moves it one chart pixel down, left, right and up (a move, kept inside the read
// area). Any other key does nothing.
struct CalibrationKeyStep {
    enum class Kind { None, Press, Move, Release };
    Kind kind = Kind::None;
    QPoint at;

    bool operator==(const CalibrationKeyStep&) const = default;
};

struct CalibrationKeyInput {
    int key = 0;
    bool release = false; // a key release, else a press
    Qt::KeyboardModifiers modifiers;
};

// cross: the cross in chart pixels; xs, ys: the display scale; limit: the largest picture coordinate a move
// may reach (twice the read radius).
CalibrationKeyStep calibrationKeyStep(const CalibrationKeyInput& input, bool dragging, QPoint cross, float xs, float ys,
                                      int limit);
