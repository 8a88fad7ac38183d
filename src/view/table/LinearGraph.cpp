/*
 * Lays out and draws a day as four rows of bars, and turns a mouse position back into a time. Bars
 * and the current mark both go through walkWrapped(), which cuts a span at the row ends and hands
 * each piece to a visitor, so the mark is split exactly as its bar. paint() works from back to
 * front: background, axes, bars, mark. The object holds only the picture size; list, style and
 * current activity come with each call.
 */
#include "view/table/LinearGraph.h"

#include "activities/TRecap.h"
#include "activities/TextSource.h"
#include "activities/TimeText.h"
#include "engine/EngineSettings.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <cmath>

namespace {

QColor colourOf(std::uint32_t bgr) {
    // The lowest byte is red: 0x00FF8040 gives red 0x40, green 0x80 and blue 0xFF.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

int roundHalfEven(double v) {
    // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

LinearGraphStyle GraphStyleOf(const EngineSettings& settings, int tachographType) {
    LinearGraphStyle style;
    style.colours = settings.colours.activities;
    if (const TachographType* type = settings.tachograph(tachographType)) {
        style.workLevel = type->work;
        style.drivingLevel = type->driving;
        style.availableLevel = type->available;
    }
    return style;
}

// In a 760 by 400 picture a half-minute is one pixel wide. Start 600 with duration 300 gives x =
// 620 on baseline 70: 120 pixels reach the right end at 740, and the remaining 180 start at x = 20
// on baseline 170.
template <typename Visit>
void LinearGraph::walkWrapped(int start, int duration, Visit visit) const {
    const int h = rowHeight();
    const int p = plotWidth();
    if (p <= 0 || h <= 0) {
        return;
    }
    const int row = start / kRowSpan;
    const int offset = start - kRowSpan * row;
    int y = baseline(row);
    int x = roundHalfEven(static_cast<double>(p) * offset / kRowSpan) + kMargin;
    int w = roundHalfEven(static_cast<double>(duration) * p / kRowSpan);
    // A bar longer than the day would come round again; one day at most is drawn.
    for (int rows = 0; x + w >= rightEnd() && rows < 5; ++rows) {
        visit(x, y, rightEnd() - x);
        // The modulo leads from the last row to the first: at height 400, 370 + 100 becomes 70.
        y = (y + h) % m_size.height();
        w -= rightEnd() - x;
        x = kMargin;
    }
    visit(x, y, w);
}

std::vector<QRect> LinearGraph::barRects(int start, int duration, int height) const {
    std::vector<QRect> rects;
    // y is the baseline, so the rectangle is moved up by its height to stand on it.
    walkWrapped(start, duration, [&](int x, int y, int w) { rects.emplace_back(x, y - height, w, height); });
    return rects;
}

std::vector<QLine> LinearGraph::markerLines(int start, int duration, int drivingLevel) const {
    std::vector<QLine> lines;
    walkWrapped(start, duration, [&](int x, int y, int w) {
        // Two pixels above the top of a driving bar, whatever the kind of the marked activity.
        const int level = y - drivingLevel - 2;
        lines.emplace_back(x, level, x + w, level);
    });
    return lines;
}

int LinearGraph::timeAt(QPoint at, int dpi, int drivingLevel) const {
    if (dpi <= 0 || plotWidth() <= 0) {
        return -1;
    }
    const int h = rowHeight();
    // The geometry is laid out at 96 pixels per inch; a window at another density is scaled back.
    const int y = at.y() * 96 / dpi;
    const int hScaled = h * 96 / dpi;
    if (hScaled <= 0) {
        return -1;
    }
    const int row = roundHalfEven(static_cast<double>(y - kBaselineOffset) / hScaled);
    // With a picture 240 high at 96 pixels per inch and driving level 12, row 1 accepts y from 79
    // to 89, just above its baseline at 90.
    const bool inBand =
        row * (96 * h) / dpi + kBaselineOffset - drivingLevel < y && y < hScaled * row + kBaselineOffset;
    if (!inBand || at.x() <= kMargin || at.x() >= rightEnd()) {
        return -1;
    }
    int t = roundHalfEven(720.0 * (at.x() - kMargin) / plotWidth());
    if (t > 360) {
        t -= 2;
    }
    return t + kRowSpan * row;
}

void LinearGraph::paintAxes(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, 1));
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const int h = rowHeight();
    // The position is summed as a fraction and rounded only for drawing, so rounding errors do not
    // add up along the row.
    float realX = kMargin;
    const float step = static_cast<float>(plotWidth()) * 30.0f / 720.0f;
    int y = baseline(0);
    // One tick per quarter of an hour, 24 to a row; every fourth is longer and carries the hour,
    // from 1 to 24.
    for (int i = 1; i <= 96; ++i) {
        realX += step;
        const int x = roundHalfEven(realX);
        if (i % 4 != 0) {
            painter.drawLine(x, y, x, y + 7);
        } else {
            painter.drawLine(x - 1, y, x - 1, y + 15);
            painter.drawText(QRect(x - 10, y + 15, 40, 16), Qt::AlignLeft | Qt::AlignTop, QString::number(i / 4));
        }
        // At the end of a row x returns to the margin. The row's left edge tick is drawn here,
        // before y moves on, because the loop starts one step to the right of it.
        if (i % 24 == 0) {
            realX = kMargin;
            painter.drawLine(kMargin, y, kMargin, y + 15);
            y += h;
        }
    }
}

void LinearGraph::paintMarker(QPainter& painter, const TActivite& activity, int drivingLevel,
                              const QColor& colour) const {
    painter.setPen(QPen(colour, 1));
    for (const QLine& line : markerLines(activity.start(), activity.duration(), drivingLevel)) {
        painter.drawLine(line);
    }
}

void LinearGraph::paint(QPainter& painter, const TRecap& activities, const LinearGraphStyle& style,
                        const TActivite* current) const {
    painter.fillRect(QRect(QPoint(0, 0), m_size), Qt::white);
    paintAxes(painter);
    // Starting values for a list whose first activity has an unknown kind: it is drawn like rest.
    QColor colour = colourOf(style.colours.rest);
    int height = 1;
    for (const TActivite* a : activities) {
        switch (a->kind()) {
        case 'R':
            colour = colourOf(style.colours.rest);
            height = 1;
            break;
        case 'T':
            colour = colourOf(style.colours.work);
            height = style.workLevel;
            break;
        case 'C':
            colour = colourOf(style.colours.driving);
            height = style.drivingLevel;
            break;
        case 'D':
            colour = colourOf(style.colours.available);
            height = style.availableLevel;
            break;
        default:
            break; // another kind keeps the colour and height of the bar before it
        }
        // Uses the stored duration, not the distance to the next start, so the list must have its
        // duration fields filled in.
        for (const QRect& r : barRects(a->start(), a->duration(), height)) {
            painter.fillRect(r, colour);
        }
    }
    // Membership is tested before current is read, so an activity that is not in this list gets no
    // mark.
    if (current != nullptr && activities.contains(current)) {
        paintMarker(painter, *current, style.drivingLevel, Qt::black);
    }
}

QString LinearGraph::infoText(const TActivite& activity, const TextSource& texts) {
    // 'D' and any unlisted letter keep text 4.
    int kindText = 4;
    switch (activity.kind()) {
    case 'R':
        kindText = 3;
        break;
    case 'T':
        kindText = 5;
        break;
    case 'C':
        kindText = 6;
        break;
    default:
        break;
    }
    const char separator = texts.timeSeparator();
    // The end is reduced to the day: start 2800 with duration 200 ends at 3000, shown as 120
    // half-minutes, one hour after midnight.
    const std::string text =
        texts.text(kindText) + " " + texts.text(112) + " " + FormatHalfMinutes(activity.start(), separator) + " " +
        texts.text(113) + " " +
        FormatHalfMinutes((activity.start() + activity.duration()) % kHalfMinutesPerDay, separator);
    return QString::fromStdString(text);
}

TActivite* ActivityContaining(const TRecap& activities, int t) {
    // The second modulo handles negative times: -10 becomes 2870, while 3000 becomes 120.
    const int time = ((t % kHalfMinutesPerDay) + kHalfMinutesPerDay) % kHalfMinutesPerDay;
    for (TActivite* a : activities) {
        if (a->contains(time)) {
            return a;
        }
    }
    return nullptr;
}
