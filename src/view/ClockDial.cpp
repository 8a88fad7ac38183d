/*
 * Toggles the hour dial and the working day's marker on a canvas by drawing them in xor, and flips
 * the record's flags through the references in DialMarks. DrawClockDial ends with
 * DrawReadingRange, so one call toggles both; the marker can also be toggled alone. The dial is
 * computed afresh each time, so it is removed cleanly only with the same geometry, time offset and
 * canvas scale. The marker is redrawn from stored values, so the same ClockDial object must show
 * and remove it.
 */
#include "view/ClockDial.h"

#include "activities/HalfMinutes.h"

#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kSteps = 96;

int roundToInt(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

void ClockDial::DrawClockDial(ImageCanvas& canvas, const Geometry& g, DialMarks marks) {
    constexpr double pi = std::numbers::pi;
    const float diameter = 2.0f * static_cast<float>(g.radius);
    // Distances from the centre: for radius 472 the ticks run from about 429.5 to 443.7 and the
    // labels are centred at about 453.
    const float tickStart = 0.455f * diameter;
    const float tickEnd = 0.47f * diameter;
    const float labelRadius = 0.48f * diameter;
    const double stepAngle = 3.75 / 180.0 * pi;
    // 1440 half-minutes are half a turn. With offset 0 the first tick, hour 24, lies at pi, left
    // of the centre; y grows downwards, so rising angles run clockwise.
    const double phi0 = marks.timeOffset / 1440.0 * pi + pi;
    const double r = g.radius;

    canvas.SetImageBrushColour(g.background);
    marks.clockShown = !marks.clockShown;
    canvas.SetImagePenMode(ImageCanvas::PenMode::Xor);
    canvas.SetImageStyles(ImageCanvas::Style::Solid, ImageCanvas::Style::Solid);
    double h = 0;
    // Exactly 96 steps: a 97th from rounding would draw the first tick twice and erase it.
    for (int i = 0; i < kSteps; ++i) {
        const double phi = phi0 + i * stepAngle;
        const double c = std::cos(phi);
        const double s = std::sin(phi);
        // True on whole hours, every fourth step. The small addition keeps an h just below a whole
        // number from counting as the hour before.
        if (h + 1e-8 - std::floor(h + 1e-8) <= 0.01) {
            // The hour labels are combined with the picture like the ticks, in the same colour whether the
            // dial is being shown or removed, so that removing the dial gives back the picture.
            canvas.SetImagePenColour(g.around ^ kWhite);
            const int hour = static_cast<int>(std::nearbyint(h));
            const QString label = QString::number(hour == 0 ? 24 : hour);
            canvas.DrawImageText(static_cast<int>(std::trunc(c * labelRadius + r)),
                                 static_cast<int>(std::trunc(s * labelRadius + r)), label, ImageCanvas::kAlignCentre);
            canvas.SetImagePenColour(g.around ^ kWhite);
        } else {
            canvas.SetImagePenColour(kWhite);
        }
        canvas.DrawImageLine(
            static_cast<int>(std::trunc(r + c * tickStart)), static_cast<int>(std::trunc(r + s * tickStart)),
            static_cast<int>(std::trunc(r + c * tickEnd)), static_cast<int>(std::trunc(r + s * tickEnd)));
        h += 1.0 / (kSteps / 24.0);
        if (h > 24) {
            h -= 24;
        }
    }
    DrawReadingRange(canvas, g, marks);
}

// Splits a span that crosses 0 degrees: e = 270 and f = 60 become 270 to 360 and 0 to 60.
void ClockDial::drawPies(ImageCanvas& canvas, int radius, int e, int f, int r) {
    if (e >= f) {
        canvas.DrawImagePie(radius, radius, e, 360, r);
        canvas.DrawImagePie(radius, radius, 0, f, r);
    } else {
        canvas.DrawImagePie(radius, radius, e, f, r);
    }
}

void ClockDial::DrawReadingRange(ImageCanvas& canvas, const Geometry& g, DialMarks marks) {
    marks.rangeShown = !marks.rangeShown;
    canvas.SetImagePenMode(ImageCanvas::PenMode::Xor);
    canvas.SetImageStyles(ImageCanvas::Style::Solid, ImageCanvas::Style::Solid);
    // Over white the xor yields the wanted colour itself: 0x008000 ^ 0xFFFFFF is 0xFF7FFF, and
    // that xor white is 0x008000 again.
    canvas.SetImagePenColour(g.around ^ kWhite);
    const int R = g.radius;
    // Only showing computes the position; removing reuses the stored one.
    if (marks.rangeShown) {
        // Pie angles run counterclockwise from the right, hence the subtraction. With offset 0,
        // 08:00 (960) gives 60 and 18:00 (2160) gives -90, which becomes 270; the pie therefore
        // goes from day end to day start.
        const auto angleOf = [&](int t) {
            int a = 180 - roundToInt((t + marks.timeOffset) / static_cast<double>(kHalfMinutesPerDay) * 360.0);
            return a < 0 ? a + 360 : a;
        };
        m_e = angleOf(marks.dayEnd);
        m_f = angleOf(marks.dayStart);
        m_r = roundToInt(g.dpi * 0.2);
        const auto endPoint = [&](int t) {
            // Here the angle is in radians and clockwise; the added 1440 is the half turn that
            // puts time 0 on the left.
            const float angle = static_cast<float>((t + marks.timeOffset + 1440) / 458.36624);
            const float x = static_cast<float>(R) + static_cast<float>(roundToInt(R * std::cos(angle)));
            const float y = static_cast<float>(R) + static_cast<float>(roundToInt(R * std::sin(angle)));
            return QPoint(static_cast<int>(x), static_cast<int>(y));
        };
        m_startEnd = endPoint(marks.dayStart);
        m_endEnd = endPoint(marks.dayEnd);
    }
    drawPies(canvas, R, m_e, m_f, m_r);
    canvas.DrawImageLine(R, R, m_startEnd.x(), m_startEnd.y());
    canvas.DrawImageLine(R, R, m_endEnd.x(), m_endEnd.y());
}
