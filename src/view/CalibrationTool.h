#pragma once

#include <QPoint>

// What the operator chose when the calibration cross was let go: the move of the centre in chart pixels.
struct CentreChoice {
    static constexpr int kRefusedOffset = 200; // a centre further than this from the disc centre is refused
    int dx = 0;
    int dy = 0;
    bool assisted = false; // assisted calibration: the centre step refines the chosen centre

    bool tooFar() const;
    bool operator==(const CentreChoice&) const = default;
};

// Manual and assisted calibration on the chart picture: the cross's place and whether it is being dragged.
// It only keeps state; the chart window draws the cross and reports the choice.
class CalibrationTool {
public:
    // The cross starts at the disc centre (radius, radius).
    void start(bool assisted, int radius);
    // The button goes down on the picture: the cross follows the pointer from now on.
    void press();
    // The pointer moved to this chart pixel while dragging.
    void moveTo(QPoint chartPoint);
    // The cross was let go: calibration ends with the cross's offset from the disc centre.
    CentreChoice release(int radius);
    // Calibration ends without a choice.
    void reset();

    bool active() const { return m_active; }
    bool dragging() const { return m_drag; }
    bool assisted() const { return m_assisted; }
    QPoint cross() const { return m_cross; }

private:
    bool m_active = false;
    bool m_assisted = false;
    bool m_drag = false;
    QPoint m_cross;
};
