/*
 * Lays out a drivers' hours report on pages and paints them. The constructor turns the report into
 * a flat list of lines, all of the same height, and deals them out to pages; paint then draws the
 * stored pages without needing the report again. Both stages step down the page from the same
 * starting heights, so a change to the vertical measures in one must be matched in the other.
 * HoursReportHeader prepares the lines under the title, and WriteHoursReportPdf joins layout and
 * painting for a file.
 */
#include "print/HoursReportPainter.h"

#include "print/ReportHeading.h"
#include "print/ReportLayout.h"
#include "print/ReportPdf.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

#include <utility>

using namespace reportlayout;
using Line = HoursReportPainter::Line;

namespace {

constexpr double kFirstLinesTop = kBoxTop; // below the header, where the chart report's table starts
// Later pages have no header lines, so their content starts higher. Both tops are measured from
// the page's own top, which paintPage adds.
constexpr double kNextLinesTop = kBoxTop - kContinuationShift;
constexpr double kBottom = kPageHeight - kMargin;
// Column edges of the tables, millimetres from the margin: date, driving, work, availability, rest, no chart,
// charts.
constexpr double kEdges[] = {0, 33, 52, 71, 93, 112, 131, 190};
// Eight edges bound seven cells, and cell c lies between kEdges[c] and kEdges[c + 1]: driving,
// cell 1, runs from 33 to 52 mm.
constexpr int kCells = 7;

QString hm(std::int64_t minutes) {
    return QString::fromStdString(hours::hoursText(minutes));
}

QStringList totalsCells(const QString& label, const hours::ActivityTotals& t) {
    return {label, hm(t.driving), hm(t.work), hm(t.availability), hm(t.rest), hm(t.unknown)};
}

// The empty Text lines do more than leave room: a Text line makes paintPage close the frame of the
// table above it.
std::vector<Line> linesOf(const hours::Report& report, const HoursReportTexts& texts) {
    std::vector<Line> lines;
    QStringList heads = texts.heads;
    // Padding to seven cells keeps weekHeads[6] below in range when a language supplies fewer
    // heads.
    heads.resize(kCells);
    lines.push_back({Line::Kind::TableHead, heads, {}});
    for (const hours::DayReport& d : report.days) {
        const hours::CivilDate civil = hours::civilDate(d.day);
        const QDate date(civil.year, civil.month, civil.day);
        // QDate numbers Monday 1, so Monday takes entry 0. value() gives an empty text for an
        // index outside the list, where operator[] would not be allowed.
        const QString dayName = texts.dayNames.value(date.dayOfWeek() - 1);
        QStringList cells = totalsCells(dayName + date.toString(QStringLiteral(" yyyy-MM-dd")), d.totals);
        // This is the seventh cell, which totalsCells leaves to its caller. A day without files
        // shows a blank and not 0.
        cells << (d.files.empty() ? QString() : QString::number(d.files.size()));
        lines.push_back({Line::Kind::TableRow, cells, {}});
    }
    lines.push_back({Line::Kind::Text, {}, {}});
    QStringList weekHeads = heads;
    weekHeads[0] = texts.weekFrom;
    weekHeads[6] = QString();
    lines.push_back({Line::Kind::TableHead, weekHeads, {}});
    for (const hours::WeekReport& w : report.weeks) {
        lines.push_back({Line::Kind::TableRow,
                         totalsCells(QString::fromStdString(hours::isoDate(w.monday)), w.totals) << QString(),
                         {}});
    }
    lines.push_back({Line::Kind::Text, {}, {}});
    lines.push_back({Line::Kind::Heading, {}, texts.gapsHeading});
    if (report.gaps.empty()) {
        lines.push_back({Line::Kind::Text, {}, texts.none});
    }
    for (const hours::Gap& g : report.gaps) {
        lines.push_back({Line::Kind::Text,
                         {},
                         QString(texts.gap).arg(QString::fromStdString(hours::isoMinute(g.from)).replace('T', ' '),
                                                QString::fromStdString(hours::isoMinute(g.to)).replace('T', ' '))});
    }
    lines.push_back({Line::Kind::Text, {}, {}});
    lines.push_back({Line::Kind::Heading, {}, texts.infringementsHeading});
    if (report.infringements.empty()) {
        lines.push_back({Line::Kind::Text, {}, texts.none});
    }
    for (const hours::Infringement& f : report.infringements) {
        // Calling an unset std::function throws, so it is tested before use.
        lines.push_back({Line::Kind::Text,
                         {},
                         texts.infringement ? texts.infringement(f) : QString::fromStdString(hours::describe(f))});
    }
    if (!report.compensations.empty()) {
        lines.push_back({Line::Kind::Text, {}, {}});
        lines.push_back({Line::Kind::Heading, {}, texts.compensationsHeading});
        for (const hours::Compensation& c : report.compensations) {
            lines.push_back({Line::Kind::Text,
                             {},
                             texts.compensation ? texts.compensation(c) : QString::fromStdString(hours::describe(c))});
        }
    }
    return lines;
}

} // namespace

HoursReportPainter::HoursReportPainter(const hours::Report& report, QString title, QStringList header,
                                       const HoursReportTexts& texts)
    : m_title(std::move(title)), m_header(std::move(header)) {
    const std::vector<Line> lines = linesOf(report, texts);
    // Points into lines, which is const and lives until the constructor ends, so it stays valid
    // while m_pages grows.
    const Line* tableHead = nullptr;
    double y = kFirstLinesTop;
    m_pages.emplace_back();
    for (const Line& line : lines) {
        if (line.kind == Line::Kind::TableHead) {
            tableHead = &line;
        } else if (line.kind != Line::Kind::TableRow) {
            tableHead = nullptr;
        }
        // y counts from the page's own top, but kBottom from the edge of the paper. The first
        // page's top lies kMargin + kItemBandHeight down, so both are taken off the limit;
        // otherwise its last lines would run past the bottom margin.
        if (y + kLineHeight > kBottom - kMargin - kItemBandHeight) {
            m_pages.emplace_back();
            y = kNextLinesTop;
            // A table that goes on repeats its headings.
            if (line.kind == Line::Kind::TableRow && tableHead != nullptr) {
                m_pages.back().push_back(*tableHead);
                y += kLineHeight;
            }
        }
        m_pages.back().push_back(line);
        y += kLineHeight;
    }
}

bool HoursReportPainter::paint(QPagedPaintDevice& device) const {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // Turns dots per inch into dots per millimetre: 300 dpi gives about 11.8. The horizontal
    // resolution serves for both directions.
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (int page = 0; page < pageCount(); ++page) {
        // begin has already opened the first page, so a new one is asked for only from the second
        // on.
        if (page > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        paintPage(painter, page, dotsPerMm);
    }
    return painter.end();
}

void HoursReportPainter::paintPage(QPainter& painter, int page, double dotsPerMm) const {
    const auto mm = [dotsPerMm](double v) { return v * dotsPerMm; };
    const double top = kMargin + (page == 0 ? kItemBandHeight : 0.0);
    // Set the painter's font before calling this, because the text is measured with it. Text that
    // is too wide is shortened first, so that right alignment uses the width really drawn.
    // drawText expects the baseline, so the ascent is added and y stays the top of the line.
    const auto text = [&](double left, double y, double width, const QString& s, bool right) {
        const QFontMetricsF metrics(painter.font(), painter.device());
        const QString shown = metrics.elidedText(s, Qt::ElideRight, mm(width));
        const double x = right ? mm(left + width) - metrics.horizontalAdvance(shown) : mm(left);
        painter.drawText(QPointF(x, mm(y) + metrics.ascent()), shown);
    };
    painter.save();
    PaintReportTitle(painter, m_title, top, dotsPerMm);
    if (page == 0) {
        PaintReportHeader(painter,
                          std::span<const QString>(m_header.constData(), static_cast<std::size_t>(m_header.size())), {},
                          kTableHeaderLeft, top, dotsPerMm);
    }
    QPen pen(Qt::black);
    pen.setWidthF(mm(pixelsToMm(1)));
    const std::vector<Line>& lines = m_pages[static_cast<std::size_t>(page)];
    double y = top + (page == 0 ? kFirstLinesTop : kNextLinesTop);
    double tableTop = -1;
    // Draws the frame once the table's end is known: one rectangle for each column, from the head
    // down to bottom, with no rules between rows. A negative tableTop means that no table is open,
    // and the call then does nothing.
    const auto closeTable = [&](double bottom) {
        if (tableTop < 0) {
            return;
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        for (int c = 0; c < kCells; ++c) {
            painter.drawRect(
                QRectF(mm(kMargin + kEdges[c]), mm(tableTop), mm(kEdges[c + 1] - kEdges[c]), mm(bottom - tableTop)));
        }
        tableTop = -1;
    };
    for (const Line& line : lines) {
        switch (line.kind) {
        case Line::Kind::TableHead:
            closeTable(y);
            tableTop = y;
            for (int c = 0; c < kCells && c < line.cells.size(); ++c) {
                // A head longer than its column (a language's longer word) is set smaller, down to 7 points,
                // before it is cut.
                const double width = kEdges[c + 1] - kEdges[c] - 2;
                int points = 10;
                while (points > 7 &&
                       QFontMetricsF(ReportFont(points, true), painter.device()).horizontalAdvance(line.cells[c]) >
                           mm(width)) {
                    --points;
                }
                painter.setFont(ReportFont(points, true));
                text(kMargin + kEdges[c] + 1, y + 0.4, width, line.cells[c], c > 0 && c < 6);
            }
            painter.setPen(pen);
            painter.drawLine(QPointF(mm(kMargin), mm(y + kLineHeight)),
                             QPointF(mm(kMargin + kEdges[kCells]), mm(y + kLineHeight)));
            painter.setPen(Qt::black);
            break;
        case Line::Kind::TableRow:
            painter.setFont(ReportFont(10));
            for (int c = 0; c < kCells && c < line.cells.size(); ++c) {
                // The text keeps 1 mm clear of both column edges, so a 19 mm column leaves 17 mm.
                // Cells 1 to 5 hold durations and are aligned right; the date and the charts are
                // aligned left.
                text(kMargin + kEdges[c] + 1, y + 0.4, kEdges[c + 1] - kEdges[c] - 2, line.cells[c], c > 0 && c < 6);
            }
            break;
        case Line::Kind::Heading:
            closeTable(y);
            painter.setFont(ReportFont(10, true));
            text(kMargin, y, kPageWidth - 2 * kMargin, line.text, false);
            break;
        case Line::Kind::Text:
            closeTable(y);
            painter.setFont(ReportFont(9));
            text(kMargin + 2, y, kPageWidth - 2 * kMargin - 2, line.text, false);
            break;
        }
        y += kLineHeight;
    }
    // A table that reaches the last line of the page has no later line to close it. On the next
    // page the repeated head opens a new frame.
    closeTable(y);
    painter.restore();
}

QString WriteHoursReportPdf(const QString& path, const hours::Report& report, const QString& title,
                            const QStringList& header, const HoursReportTexts& texts) {
    // The callback holds references to this call's arguments, so it must run before WriteA4Pdf
    // returns.
    return WriteA4Pdf(path, title, [&](QPagedPaintDevice& device) {
        return HoursReportPainter(report, title, header, texts).paint(device);
    });
}

QStringList HoursReportHeader(const hours::Report& report, const QString& account, const HoursReportTexts& texts) {
    // The second figure of the summary counts the days that have no files, not the entries in the
    // list of gaps.
    QStringList header{QString(texts.driver).arg(QString::fromStdString(report.driver)),
                       QString(texts.period)
                           .arg(QString::fromStdString(hours::isoDate(report.from)),
                                QString::fromStdString(hours::isoDate(report.to))),
                       QString(texts.summary)
                           .arg(report.infringements.size())
                           .arg(std::count_if(report.days.begin(), report.days.end(),
                                              [](const hours::DayReport& d) { return d.files.empty(); }))};
    if (!account.isEmpty()) {
        // Position 1 puts the account between the driver and the period.
        header.insert(1, QString(texts.account).arg(account));
    }
    return header;
}
