#include "print/ReportPainter.h"

#include "activities/TRecap.h"
#include "engine/RgbRaster.h"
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

QFont reportFont(int points, bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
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
        x = mm(left + width) - textWidth;
    }
    painter.drawText(QPointF(x, mm(top) + metrics.ascent()), text);
}

} // namespace

QImage DiscPicture(const RgbRaster& displayBitmap) {
    if (displayBitmap.width() <= 0 || displayBitmap.height() <= 0) {
        return {};
    }
    const QImage view(reinterpret_cast<const uchar*>(displayBitmap.data()), displayBitmap.width(),
                      displayBitmap.height(), displayBitmap.bytesPerLine(), QImage::Format_RGB32);
    return view.copy();
}

bool ReportPainter::paint(QPagedPaintDevice& device) const {
    const int pages = m_report.pageCount();
    if (pages == 0) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int page = 0; page < pages; ++page) {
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
    painter.save();
    if (m_report.discPage && page == 0) {
        paintDiscPage(painter, top, dotsPerMm);
    } else {
        const int index = page - (m_report.discPage ? 1 : 0);
        if (index >= 0 && index < static_cast<int>(m_report.tablePages.size())) {
            paintTablePage(painter, m_report.tablePages[static_cast<std::size_t>(index)], top, dotsPerMm);
        }
    }
    painter.restore();
}

void ReportPainter::paintTitle(QPainter& painter, double top, double dotsPerMm) const {
    const Mm mm{dotsPerMm};
    painter.setFont(reportFont(20, true, true));
    painter.setPen(Qt::black);
    drawLabel(painter, mm, kMargin, top + kTitleTop, kPageWidth - 2 * kMargin, m_report.title, Align::Centre);
}

void ReportPainter::paintHeader(QPainter& painter, double left, double top, double dotsPerMm) const {
    const Mm mm{dotsPerMm};
    painter.setFont(reportFont(10));
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < 6; ++i) {
        drawLabel(painter, mm, kMargin + left, top + kHeaderLeftTops[i], 0, m_report.headerLeft[i], Align::Left);
        drawLabel(painter, mm, kMargin + kHeaderRight, top + kHeaderRightTops[i], 0, m_report.headerRight[i],
                  Align::Left);
    }
}

void ReportPainter::paintDiscPage(QPainter& painter, double top, double dotsPerMm) const {
    const Mm mm{dotsPerMm};
    paintTitle(painter, top, dotsPerMm);
    if (m_report.headerShown) {
        paintHeader(painter, kDiscHeaderLeft, top, dotsPerMm);
    }
    const double left = kMargin + kPictureLeft;
    const PictureFrame& disc = m_report.disc;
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
        painter.scale(mm(pixelsToMm(graph.width)) / picture.size().width(),
                      mm(pixelsToMm(graph.height)) / picture.size().height());
        painter.setClipRect(QRect(QPoint(0, 0), picture.size()));
        picture.paint(painter, *m_pictures.activities, m_pictures.graphStyle, m_pictures.activities->first());
        painter.restore();
    }
}

void ReportPainter::paintTablePage(QPainter& painter, const ReportTablePage& page, double top, double dotsPerMm) const {
    const Mm mm{dotsPerMm};
    paintTitle(painter, top, dotsPerMm);
    if (!page.continuation && m_report.headerShown) {
        paintHeader(painter, kTableHeaderLeft, top, dotsPerMm);
    }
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
    pen.setWidthF(mm(pixelsToMm(1)));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double boxHeight = (rows + 1) * kLineHeight + (kRuleTop - kBoxTop);
    for (int c = 0; c < columns; ++c) {
        const Column& column = kColumns[c];
        painter.drawRect(QRectF(mm(kMargin + column.boxLeft), mm(boxTop), mm(column.boxWidth), mm(boxHeight)));
    }
    const double ruleLength = m_report.hasConso ? kRuleLength : kRuleLengthWithoutConso;
    const double ruleY = mm(ruleTop + kRuleFrameHeight / 2);
    painter.drawLine(QPointF(mm(kMargin + kRuleLeft), ruleY), QPointF(mm(kMargin + kRuleLeft + ruleLength), ruleY));

    const QFont headingFont = reportFont(10, true);
    for (int c = 0; c < columns; ++c) {
        const Column& column = kColumns[c];
        const QString& heading = m_report.headings[static_cast<std::size_t>(c)];
        // A left-aligned heading grows to the right; one longer than its box ("Consommation") would cross the
        // box's edge and leave the table: it moves left as far as the box allows, then takes the size that fits.
        QFont font = headingFont;
        double left = column.headingLeft;
        if (column.headingAlign == Column::Left) {
            const double right = column.boxLeft + column.boxWidth - kHeadingPad;
            const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(heading) / mm(1);
            if (left + width > right) {
                left = std::max(column.boxLeft + kHeadingPad, right - width);
                if (left + width > right) {
                    font.setPointSizeF(font.pointSizeF() * (right - left) / width);
                }
            }
        }
        painter.setFont(font);
        drawLabel(painter, mm, kMargin + left, headingTop, column.headingWidth, heading, alignOf(column.headingAlign));
    }
    painter.setFont(reportFont(10));
    for (int r = 0; r < rows; ++r) {
        const ReportRow& row = page.rows[static_cast<std::size_t>(r)];
        const QString* cells[5] = {&row.start, &row.duration, &row.activity, &row.km, &row.conso};
        const double y = rowsTop + r * kLineHeight;
        for (int c = 0; c < columns; ++c) {
            const Column& column = kColumns[c];
            drawLabel(painter, mm, kMargin + column.rowLeft, y, column.rowWidth, *cells[c], alignOf(column.rowAlign));
        }
    }
}
