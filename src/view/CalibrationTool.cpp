/*
 * Holds the calibration state from start to release: a press counts only while active, and release
 * turns the last cross position into an offset from the disc centre.
 */
#include "view/CalibrationTool.h"

#include <cstdlib>

bool CentreChoice::tooFar() const {
    return std::abs(dx) > kRefusedOffset || std::abs(dy) > kRefusedOffset;
}

void CalibrationTool::start(bool assisted, int radius) {
    m_active = true;
    m_assisted = assisted;
    m_cross = QPoint(radius, radius);
}

void CalibrationTool::press() {
    if (m_active) {
        m_drag = true;
    }
}

void CalibrationTool::moveTo(QPoint chartPoint) {
    m_cross = chartPoint;
}

CentreChoice CalibrationTool::release(int radius) {
    m_active = false;
    m_drag = false;
    // With radius 500 and the cross at (520, 490), the choice is (20, -10).
    return CentreChoice{m_cross.x() - radius, m_cross.y() - radius, m_assisted};
}

void CalibrationTool::reset() {
    m_active = false;
    m_drag = false;
}
