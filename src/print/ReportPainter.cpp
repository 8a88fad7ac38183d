/*
 * Paints a prepared report onto a paged device: an optional page with the disc and graph pictures,
 * then the table pages. The page loop picks the painter for each page and gives it the page's top
 * in millimetres and the dots per millimetre, from which the positions are computed. The hours
 * summary goes under the pictures when there is a disc page and otherwise under the last table, as
 * far as the paper has room. Layout figures come from the shared template, contents from the
 * report and picture members, which painting only reads.
 */
#include "print/ReportPainter.h"

#include "activities/TRecap.h"
#include "engine/RgbRaster.h"
#include "print/ReportHeading.h"
#include "print/ReportLayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

using namespace reportlayout;

namespace {

enum class Align { Left, Centre, Right };

Align alignOf(Column::Align a) {
    switch (a) {
    case Column::Left:
        return Align::Left;
    case Column::Centre:
        return Align::Centre;
    case Column::Right:
        break;
    }
    return Align::Right;
}

// Millimetre positions on a device of `dpm` dots per millimetre.
struct Mm {
    double dpm;
    double operator()(double mm) const { return mm * dpm; }
};

// A label of the template: its top-left frame corner at (left, top) mm and its designed width; the text grows
// from the left edge, around the centre or towards the left as its alignment says.
void drawLabel(QPainter& painter, const Mm& mm, double left, double top, double width, const QString& text,
               Align align) {
    if (text.isEmpty()) {
        return;
    }
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double textWidth = metrics.horizontalAdvance(text);
    double x = mm(left);
    if (align == Align::Centre) {
        x = mm(left + width / 2) - textWidth / 2;
    } else if (align == Align::Right) {
        // The right edge stays fixed and the text grows leftwards: the km heading (108.48 + 10.85)
        // and its rows (113.77 + 5.56) both end 119.33 mm from the margin.
        x = mm(left + width) - textWidth;
    }
    painter.drawText(QPointF(x, mm(top) + metrics.ascent()), text);
}

} // namespace

QImage DiscPicture(const RgbRaster& displayBitmap) {
    if (displayBitmap.width() <= 0 || displayBitmap.height() <= 0) {
        return {};
    }
    // This QImage only wraps the raster's memory, with the raster's own line stride; the deep copy
    // below lets the result outlive the raster.
    const QImage view(reinterpret_cast<const uchar*>(displayBitmap.data()), displayBitmap.width(),
                      displayBitmap.height(), displayBitmap.bytesPerLine(), QImage::Format_RGB32);
    return view.copy();
}

bool ReportPainter::paint(QPagedPaintDevice& device) const {
    const int pages = m_report.pageCount();
    // An empty report fails before the painter is started on the device.
    if (pages == 0) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // The horizontal resolution serves both axes: 300 dots per inch give about 11.81 dots per
    // millimetre.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int page = 0; page < pages; ++page) {
        // Starting the painter already provides the first page, so a new one is asked for only
        // from the second on.
        if (page > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        paintPage(painter, page, dotsPerMm);
    }
    return painter.end();
}

void ReportPainter::paintPage(QPainter& painter, int page, double dotsPerMm) const {
    // The item band above the first part takes its height on the first page only.
    const double top = kMargin + (page == 0 ? kItemBandHeight : 0.0);
    // Pen, brush, font and render hints set while painting one page are undone before the next.
    painter.save();
    if (m_report.discPage && page == 0) {
        paintDiscPage(painter, top, dotsPerMm);
    } else {
        // The disc page shifts the table pages by one: with it, page 1 shows tablePages[0];
        // without it, page 0 does. An index outside the list leaves the page blank.
        const int index = page - (m_report.discPage ? 1 : 0);
        if (index >= 0 && index < static_cast<int>(m_report.tablePages.size())) {
            paintTablePage(painter, m_report.tablePages[static_cast<std::size_t>(index)], top, dotsPerMm);
        }
    }
    painter.restore();
}

void ReportPainter::paintDiscPage(QPainter& painter, double top, double dotsPerMm) const {
    const Mm mm{dotsPerMm};
    PaintReportTitle(painter, m_report.title, top, dotsPerMm);
    if (m_report.headerShown) {
        PaintReportHeader(painter, m_report.headerLeft, m_report.headerRight, kDiscHeaderLeft, top, dotsPerMm);
    }
    const double left = kMargin + kPictureLeft;
    const PictureFrame& disc = m_report.disc;
    // The frame needs a positive size and a picture that is not null; DiscPicture returns a null
    // image for an empty raster.
    if (disc.enabled && disc.width > 0 && disc.height > 0 && !m_pictures.disc.isNull()) {
        const QRectF frame(mm(left), mm(top + disc.top), mm(pixelsToMm(disc.width)), mm(pixelsToMm(disc.height)));
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(frame, m_pictures.disc);
    }
    const PictureFrame& graph = m_report.graph;
    if (graph.enabled && graph.width > 0 && graph.height > 0 && m_pictures.activities != nullptr) {
        // The graph window's picture, drawn at its own size and stretched into the frame.
        const LinearGraph picture(QSize(620, 260));
        painter.save();
        painter.translate(mm(left), mm(top + graph.top));
        // Each axis is scaled on its own, so 620 by 260 units fill the frame whatever its
        // proportions. The save and restore around this keep the scaling and the clip away from
        // the hours text drawn afterwards.
        painter.scale(mm(pixelsToMm(graph.width)) / picture.size().width(),
                      mm(pixelsToMm(graph.height)) / picture.size().height());
        painter.setClipRect(QRect(QPoint(0, 0), picture.size()));
        picture.paint(painter, *m_pictures.activities, m_pictures.graphStyle, m_pictures.activities->first());
        painter.restore();
    }
    // The hours start below the lowest enabled frame, whether or not its picture could be drawn,
    // and never higher than the disc's template position, which keeps them clear of the header.
    double below = top + kDiscTop;
    if (disc.enabled) {
        below = std::max(below, top + disc.top + pixelsToMm(disc.height));
    }
    if (graph.enabled) {
        below = std::max(below, top + graph.top + pixelsToMm(graph.height));
    }
    paintHours(painter, below + 3.0, dotsPerMm);
}

void ReportPainter::paintHours(QPainter& painter, double top, double dotsPerMm) const {
    const Mm mm{dotsPerMm};
    constexpr double kHoursLine = 4.5;
    const double bottom = kPageHeight - kMargin;
    const double left = kMargin + kPictureLeft;
    // Without hours lines the heading is left out too, and nothing is started that would pass the
    // bottom margin at 287 mm.
    if (m_report.hoursLines.isEmpty() || top + kHoursLine > bottom) {
        return;
    }
    painter.setPen(Qt::black);
    // On the first page a graph at 196.85 mm, 263 pixels (69.59 mm) high, ends at 279.09 mm, so
    // the hours start at 282.09 mm: one line ends at 286.59 mm and fits, a second does not.
    if (top + 2 * kHoursLine > bottom) {
        // Room for one line only (disc and graph both printed): everything on it, cut to the page width.
        painter.setFont(ReportFont(8));
        const QFontMetricsF metrics(painter.font(), painter.device());
        const QString line =
            m_report.hoursHeading + QStringLiteral(": ") + m_report.hoursLines.join(QStringLiteral("; "));
        // A width of 0 is enough here because left alignment does not use it.
        drawLabel(painter, mm, left, top, 0,
                  metrics.elidedText(line, Qt::ElideRight, mm(kPageWidth - kMargin) - mm(left)), Align::Left);
        return;
    }
    painter.setFont(ReportFont(10, true));
    drawLabel(painter, mm, left, top, 0, m_report.hoursHeading, Align::Left);
    painter.setFont(ReportFont(9));
    // One line of the available height is taken by the heading; the check above leaves space for
    // at least one more.
    const int room = static_cast<int>((bottom - top) / kHoursLine) - 1;
    const int lines = static_cast<int>(m_report.hoursLines.size());
    for (int i = 0; i < lines && i < room; ++i) {
        // When not everything fits, the last place tells how many lines are missing, counting the
        // one it replaces: 10 lines in 4 places show three lines and "... and 7 more".
        const bool cut = i == room - 1 && lines > room;
        const QString text = cut ? QStringLiteral("... and %1 more").arg(lines - i) : m_report.hoursLines[i];
        drawLabel(painter, mm, left, top + (i + 1) * kHoursLine, 0, text, Align::Left);
    }
}

void ReportPainter::paintTablePage(QPainter& painter, const ReportTablePage& page, double top, double dotsPerMm) const {
    const Mm mm{dotsPerMm};
    PaintReportTitle(painter, m_report.title, top, dotsPerMm);
    if (!page.continuation && m_report.headerShown) {
        PaintReportHeader(painter, m_report.headerLeft, m_report.headerRight, kTableHeaderLeft, top, dotsPerMm);
    }
    // Continuation pages have no header lines, so box, headings, rule and rows all move up by the
    // same amount and keep their distances.
    const double shift = page.continuation ? kContinuationShift : 0.0;
    const double boxTop = top + kBoxTop - shift;
    const double headingTop = top + kHeadingTop - shift;
    const double ruleTop = top + kRuleTop - shift;
    const double rowsTop = top + kRowsTop - shift;
    const int rows = static_cast<int>(page.rows.size());
    const int columns = m_report.hasConso ? 5 : 4;

    // The column boxes reach one line below the rows; the rule under the headings ends at the km box without
    // consumption.
    QPen pen(Qt::black);
    // The pen width is in device dots, so one template pixel (about 0.26 mm) looks equally thick
    // at any resolution.
    pen.setWidthF(mm(pixelsToMm(1)));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The height follows the number of rows: 10 rows give 11 * 4.23 + 5.56, about 52.13 mm, and a
    // page without rows still gets a box of 9.79 mm.
    const double boxHeight = (rows + 1) * kLineHeight + (kRuleTop - kBoxTop);
    for (int c = 0; c < columns; ++c) {
        const Column& column = kColumns[c];
        painter.drawRect(QRectF(mm(kMargin + column.boxLeft), mm(boxTop), mm(column.boxWidth), mm(boxHeight)));
    }
    const double ruleLength = m_report.hasConso ? kRuleLength : kRuleLengthWithoutConso;
    // The rule runs through the middle of its 2.38 mm frame, between the headings and the first
    // row.
    const double ruleY = mm(ruleTop + kRuleFrameHeight / 2);
    painter.drawLine(QPointF(mm(kMargin + kRuleLeft), ruleY), QPointF(mm(kMargin + kRuleLeft + ruleLength), ruleY));

    const QFont headingFont = ReportFont(10, true);
    for (int c = 0; c < columns; ++c) {
        const Column& column = kColumns[c];
        const QString& heading = m_report.headings[static_cast<std::size_t>(c)];
        // A left-aligned heading grows to the right; one longer than its box ("Consommation") would cross the
        // box's edge and leave the table: it moves left as far as the box allows, then takes the size that fits.
        QFont font = headingFont;
        double left = column.headingLeft;
        if (column.headingAlign == Column::Left) {
            const double right = column.boxLeft + column.boxWidth - kHeadingPad;
            // Dividing by the dots of one millimetre brings the measured width into the unit of
            // the column positions.
            const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(heading) / mm(1);
            if (left + width > right) {
                // In the last column the text must end by 139.73 mm. A heading 16 mm wide moves
                // from 125.15 to 123.73 and fits; one 20 mm wide stops at 122.21, has 17.52 mm
                // left and shrinks from 10 to 8.76 points.
                left = std::max(column.boxLeft + kHeadingPad, right - width);
                if (left + width > right) {
                    font.setPointSizeF(font.pointSizeF() * (right - left) / width);
                }
            }
        }
        painter.setFont(font);
        drawLabel(painter, mm, kMargin + left, headingTop, column.headingWidth, heading, alignOf(column.headingAlign));
    }
    painter.setFont(ReportFont(10));
    for (int r = 0; r < rows; ++r) {
        const ReportRow& row = page.rows[static_cast<std::size_t>(r)];
        // The order must match kColumns. Without consumption the loop below ends after km and the
        // last cell is not drawn.
        const QString* cells[5] = {&row.start, &row.duration, &row.activity, &row.km, &row.conso};
        const double y = rowsTop + r * kLineHeight;
        for (int c = 0; c < columns; ++c) {
            const Column& column = kColumns[c];
            drawLabel(painter, mm, kMargin + column.rowLeft, y, column.rowWidth, *cells[c], alignOf(column.rowAlign));
        }
    }
    // The last page is recognised by its address, so `page` must refer to the element inside
    // tablePages, as paintPage passes it; a copy would never match and the hours would be lost.
    if (!m_report.discPage && &page == &m_report.tablePages.back()) {
        paintHours(painter, boxTop + boxHeight + 4.0, dotsPerMm);
    }
}
