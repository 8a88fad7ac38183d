/*
 * Draws a chart and its overlays onto a shared canvas. paintChart replaces the whole picture, span
 * marks included, and so wipes the dial, the range and the activity marker; it resets only the
 * marker's flag, while the dial and range flags live in the chart. After it, showPlainChart clears
 * those flags to match, whereas redrawDialMarks relies on them still being set to know what to
 * draw again. The activity marker and the band circles use a not-xor pen, so drawing the same
 * shape twice restores the picture.
 */
#include "view/ChartMarks.h"

#include "activities/HalfMinutes.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "view/ImageCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int roundToInt(double v) {
    return static_cast<int>(std::nearbyint(v));
}

constexpr std::uint32_t kRed = 0x0000FF;

} // namespace

ChartMarks::ChartMarks(EngineState& state, ImageCanvas& canvas) : m_state(state), m_canvas(canvas) {}

int ChartMarks::chartRadius() const {
    const TDisque& chart = m_state.chart(1);
    return chart.displayBitmap.isEmpty() ? m_state.cropRadius : chart.displayBitmap.width() / 2;
}

void ChartMarks::paintChart(const TDisque& chart) {
    QImage& target = m_canvas.image();
    if (chart.displayBitmap.isEmpty()) {
        target.fill(Qt::white);
    } else {
        // This image borrows the bitmap's memory without copying it, so it must not outlive the
        // chart's bitmap.
        const QImage source(reinterpret_cast<const uchar*>(chart.displayBitmap.data()), chart.displayBitmap.width(),
                            chart.displayBitmap.height(), chart.displayBitmap.bytesPerLine(), QImage::Format_RGB32);
        QPainter p(&target);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(target.rect(), source);
        if (!m_markedSpans.empty()) {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            drawSpanMarks(p, chart, target.width() / static_cast<double>(chart.displayBitmap.width()),
                          target.height() / static_cast<double>(chart.displayBitmap.height()));
        }
    }
    // The picture is clean: no marker is left to take off.
    m_markerShown = false;
    if (m_canvas.changed) {
        m_canvas.changed();
    }
}

void ChartMarks::drawSpanMarks(QPainter& p, const TDisque& chart, double xs, double ys) const {
    // Time t lies at 180 - t x 360 / 2880 degrees (00:00 at 9 o'clock, clockwise), moved by the chart's offset.
    const TachographType* type = m_state.settings.tachograph(chart.tachographType);
    const double R = chart.displayBitmap.width() / 2.0;
    // Inside the activity band's outer limit, beyond the strokes; orange, which no activity is drawn in.
    const double radius = (type != nullptr && type->activityOuter > 0 ? type->activityOuter : R * 0.6) - 12.0;
    // The two scales are applied separately so that the arcs stretch with the picture. With R =
    // 500 and no band limit from a type, radius is 288, and at scale 0.5 the box runs from 106 to
    // 394.
    const QRectF box((R - radius) * xs, (R - radius) * ys, 2 * radius * xs, 2 * radius * ys);
    QPen pen(QColor(255, 128, 0));
    pen.setWidthF(std::max(4.0, 16.0 * xs));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ConfidenceSpan& span : m_markedSpans) {
        const int from = span.start + chart.timeOffset;
        const int length = std::max(span.end - span.start, 12); // a short span stays visible
        const double startAngle = 180.0 - from * 360.0 / kHalfMinutesPerDay;
        const double sweep = -length * 360.0 / kHalfMinutesPerDay;
        // QPainter takes sixteenths of a degree, negative sweeps being clockwise: a span from 720
        // to 1440 with offset 0 starts at 90 degrees (1440) and sweeps -90 (-1440).
        p.drawArc(box, static_cast<int>(std::lround(startAngle * 16)), static_cast<int>(std::lround(sweep * 16)));
    }
}

void ChartMarks::showPlainChart(TDisque& chart) {
    paintChart(chart);
    chart.clockDialShown = false;
    chart.readingRangeShown = false;
}

void ChartMarks::setMarkerPen() {
    m_canvas.setPenWidth(1);
    m_canvas.SetImagePenColour(kRed);
    m_canvas.SetImageStyles(ImageCanvas::Style::Solid, ImageCanvas::Style::Clear);
    m_canvas.SetImagePenMode(ImageCanvas::PenMode::NotXor);
}

// The pen must already be set by setMarkerPen, and a marker shown elsewhere must be cleared first:
// its position is overwritten here, after which clearActivityMarker can no longer take it off.
void ChartMarks::drawActivityMarker(int p1, int p2) {
    // Drawn in not-xor: a second drawing at the same place takes it off.
    m_markerShown = !(m_markerShown && p1 == m_markerP1 && p2 == m_markerP2);
    m_markerP1 = p1;
    m_markerP2 = p2;
    const int R = chartRadius();
    const int r = R - roundToInt(m_state.resolution * 0.1);
    const int b = roundToInt(p2 / static_cast<double>(kHalfMinutesPerDay) * 360.0);
    // Angles fall as dial time rises, so the later position p2 gives the lower angle e: 720 to
    // 1440 becomes 0 to 90 degrees.
    int e = 180 - b;
    const int a = roundToInt(p1 / static_cast<double>(kHalfMinutesPerDay) * 360.0);
    // The extra degree gives a marker some width when both ends round to the same angle: a = b =
    // 90 gives 90 to 91.
    int f = 180 - a + (a == b ? 1 : 0);
    if (e < 0) {
        e += 360;
    }
    // Zero is raised to 360 as well because f is the upper end: 1440 to 2160 gives 270 to 360 in
    // one piece.
    if (f <= 0) {
        f += 360;
    }
    // The slice crosses angle 0 and is drawn in two parts: 1200 to 1680 gives e = 330 and f = 30,
    // so 330 to 360 and then 0 to 30.
    if (e >= f) {
        m_canvas.DrawImagePie(R, R, e, 360, r);
        m_canvas.DrawImagePie(R, R, 0, f, r);
    } else {
        m_canvas.DrawImagePie(R, R, e, f, r);
    }
}

void ChartMarks::clearActivityMarker() {
    if (m_markerShown) {
        setMarkerPen();
        drawActivityMarker(m_markerP1, m_markerP2);
    }
}

// Draws with whatever pen the canvas holds and records nothing, so the caller has to choose the
// pen and keep track of the cross.
void ChartMarks::drawCalibrationCross(QPoint cross) {
    const int dpi = m_state.resolution;
    const int x = cross.x();
    const int y = cross.y();
    m_canvas.DrawImageCircle(x, y, roundToInt(dpi * 0.315));
    m_canvas.DrawImageCircle(x, y, roundToInt(dpi * 0.875));
    m_canvas.DrawImageLine(x - 10, y, x + 10, y);
    m_canvas.DrawImageLine(x, y - 10, x, y + 10);
}

void ChartMarks::drawBandCircles(const TachographType& type, bool distance) {
    setMarkerPen();
    const int R = chartRadius();
    m_canvas.DrawImageCircle(R, R, distance ? type.distanceInner : type.activityInner);
    m_canvas.DrawImageCircle(R, R, distance ? type.distanceOuter : type.activityOuter);
}

DialMarks ChartMarks::dialMarks(TDisque& chart) const {
    return DialMarks{chart.clockDialShown, chart.readingRangeShown, chart.timeOffset, chart.dayStart, chart.dayEnd};
}

ClockDial::Geometry ChartMarks::dialGeometry() const {
    return ClockDial::Geometry{chartRadius(), m_state.resolution, m_state.settings.colours.background,
                               m_state.settings.colours.around};
}

void ChartMarks::drawClockDial() {
    TDisque& chart = m_state.chart(m_state.currentChart);
    m_dial.DrawClockDial(m_canvas, dialGeometry(), dialMarks(chart));
}

void ChartMarks::redrawDialMarks() {
    TDisque& chart = m_state.chart(m_state.currentChart);
    // The repaint wiped them while the flags still say shown: draw them afresh.
    if (chart.clockDialShown) {
        // The dial toggle covers the range marker as well, so both flags are cleared; left set,
        // they would make the toggle take the marks as already shown.
        chart.clockDialShown = false;
        chart.readingRangeShown = false;
        drawClockDial();
    } else if (chart.readingRangeShown) {
        chart.readingRangeShown = false;
        drawReadingRange(chart);
    }
}

bool ChartMarks::setMarkedSpans(const std::vector<ConfidenceSpan>& spans) {
    // Nothing is repainted here: new spans appear at the next paintChart, and false tells the
    // caller that the picture needs no repaint for them.
    if (spans == m_markedSpans) {
        return false;
    }
    m_markedSpans = spans;
    return true;
}

void ChartMarks::drawReadingRange(TDisque& chart) {
    m_dial.DrawReadingRange(m_canvas, dialGeometry(), dialMarks(chart));
}
