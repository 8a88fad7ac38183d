/*
 * Draws the title and the header lines of a report page, turning the template's millimetres into
 * device dots. Both painting functions set font and pen first and then hand each text to one
 * helper, which measures with the painter's current font.
 */
#include "print/ReportHeading.h"

#include "print/ReportLayout.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cstddef>

using namespace reportlayout;

namespace {

// Draws `text` with its top at `top` millimetres, from `left`, or centred on the page.
void drawText(QPainter& painter, double dotsPerMm, double left, double top, const QString& text, bool centred) {
    if (text.isEmpty()) {
        return;
    }
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Centred text may fill the 190 mm between the margins, other text only the space from `left`
    // to the right margin: the right column starts at 126.42 mm and so has 73.58 mm.
    const double room = centred ? (kPageWidth - 2 * kMargin) * dotsPerMm : (kPageWidth - kMargin - left) * dotsPerMm;
    const QString shown =
        metrics.horizontalAdvance(text) > room ? metrics.elidedText(text, Qt::ElideRight, room) : text;
    const double x = centred ? kPageWidth / 2 * dotsPerMm - metrics.horizontalAdvance(shown) / 2 : left * dotsPerMm;
    // QPainter places text by its baseline, so the ascent is added to make `top` the upper edge.
    painter.drawText(QPointF(x, top * dotsPerMm + metrics.ascent()), shown);
}

} // namespace

QFont ReportFont(int points, bool bold, bool underline) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

void PaintReportTitle(QPainter& painter, const QString& title, double top, double dotsPerMm) {
    painter.setFont(ReportFont(20, true, true));
    painter.setPen(Qt::black);
    drawText(painter, dotsPerMm, kMargin, top + kTitleTop, title, true);
}

void PaintReportHeader(QPainter& painter, std::span<const QString> leftLines, std::span<const QString> rightLines,
                       double left, double top, double dotsPerMm) {
    painter.setFont(ReportFont(10));
    painter.setPen(Qt::black);
    // Six is the length of both position arrays; a shorter span leaves its remaining places blank.
    for (std::size_t i = 0; i < 6; ++i) {
        if (i < leftLines.size()) {
            drawText(painter, dotsPerMm, kMargin + left, top + kHeaderLeftTops[i], leftLines[i], false);
        }
        if (i < rightLines.size()) {
            drawText(painter, dotsPerMm, kMargin + kHeaderRight, top + kHeaderRightTops[i], rightLines[i], false);
        }
    }
}
