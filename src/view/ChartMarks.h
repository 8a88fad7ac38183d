#pragma once

#include "engine/ReadingConfidence.h"
#include "view/ClockDial.h"

#include <QPoint>

#include <vector>

class EngineState;
class ImageCanvas;
class QPainter;
class TDisque;
struct TachographType;

// What the chart window draws on its picture besides the ring of activities: the chart itself with the
// reading's spans to check, the hour dial and the reading range, the activity marker, the calibration cross
// and the band circles of a tachograph type. The marks drawn in not-xor come off when drawn a second time.
class ChartMarks {
public:
    ChartMarks(EngineState& state, ImageCanvas& canvas);

    // The radius of the current chart's display bitmap (the crop radius before any chart).
    int chartRadius() const;

    // Draws the chart's display bitmap stretched over the picture, with the marked spans (without dial,
    // range or marker).
    void paintChart(const TDisque& chart);
    // A clean picture: the flags of the dial and the range marker follow what it shows.
    void showPlainChart(TDisque& chart);
    // The reading's spans to check; true when they changed.
    bool setMarkedSpans(const std::vector<ConfidenceSpan>& spans);
    const std::vector<ConfidenceSpan>& markedSpans() const { return m_markedSpans; }

    // Red, solid, no fill, not-xor.
    void setMarkerPen();
    // The activity marker over dial positions p1 to p2; drawn again at the same place it comes off.
    void drawActivityMarker(int p1, int p2);
    void clearActivityMarker();
    bool activityMarkerShown() const { return m_markerShown; }
    // The calibration cross at a chart point: two circles and a cross.
    void drawCalibrationCross(QPoint cross);
    // The inner and outer circles of the tachograph type's activity band, or of its distance band.
    void drawBandCircles(const TachographType& type, bool distance);

    ClockDial& clockDial() { return m_dial; }
    // Toggles the hour dial and the range marker of the current chart.
    void drawClockDial();
    // Toggles the reading range of a chart.
    void drawReadingRange(TDisque& chart);
    // After a repaint: draws the dial and the marker again when the chart shows them.
    void redrawDialMarks();

private:
    void drawSpanMarks(QPainter& painter, const TDisque& chart, double xs, double ys) const;
    DialMarks dialMarks(TDisque& chart) const;
    ClockDial::Geometry dialGeometry() const;

    EngineState& m_state;
    ImageCanvas& m_canvas;
    ClockDial m_dial;
    bool m_markerShown = false;
    int m_markerP1 = 0;
    int m_markerP2 = 0;
    std::vector<ConfidenceSpan> m_markedSpans;
};
