/*
 * Maps one key event to at most one calibration step without keeping any state: the caller
 * supplies the drag flag and the cross in chart pixels, and gets the step back in picture pixels.
 */
#include "view/CalibrationKeys.h"

#include <algorithm>
#include <cmath>

CalibrationKeyStep calibrationKeyStep(const CalibrationKeyInput& input, bool dragging, QPoint cross, float xs, float ys,
                                      int limit) {
    using Kind = CalibrationKeyStep::Kind;
    const bool ctrlKey = input.key == Qt::Key_Control;
    const auto scaled = [&](QPoint p) {
        return QPoint(static_cast<int>(std::nearbyint(p.x() * static_cast<double>(xs))),
                      static_cast<int>(std::nearbyint(p.y() * static_cast<double>(ys))));
    };
    if (input.release) {
        return ctrlKey ? CalibrationKeyStep{Kind::Release, scaled(cross)} : CalibrationKeyStep{};
    }
    if (ctrlKey && !dragging) {
        return CalibrationKeyStep{Kind::Press, scaled(cross)};
    }
    // A repeated Ctrl press during a drag also falls through to here and ends as no step, so the
    // cross is not taken twice.
    if (!(input.modifiers & Qt::ControlModifier) || !(input.modifiers & Qt::KeypadModifier)) {
        return CalibrationKeyStep{};
    }
    QPoint p = cross;
    switch (input.key) {
    case Qt::Key_2:
        p.ry() += 1;
        break;
    case Qt::Key_4:
        p.rx() -= 1;
        break;
    case Qt::Key_6:
        p.rx() += 1;
        break;
    case Qt::Key_8:
        p.ry() -= 1;
        break;
    default:
        return CalibrationKeyStep{};
    }
    QPoint at = scaled(p);
    // Raising a negative limit to 0 keeps the range valid, since std::clamp is undefined when the
    // upper bound lies below the lower.
    at.setX(std::clamp(at.x(), 0, std::max(0, limit)));
    at.setY(std::clamp(at.y(), 0, std::max(0, limit)));
    return CalibrationKeyStep{Kind::Move, at};
}
