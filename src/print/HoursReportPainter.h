#pragma once

#include "hours/HoursReport.h"

#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

#include <vector>

// The drivers' hours report on paper, in the chart report's look: the underlined title on every page, the
// header lines, the days and the weeks in framed columns, the days without a chart and the infringements.
class HoursReportPainter {
public:
    // header: the lines under the title (driver, period, account).
    HoursReportPainter(const hours::Report& report, QString title, QStringList header);

    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // Paints every page; false when the device refuses.
    bool paint(QPagedPaintDevice& device) const;

    struct Line {
        enum class Kind { Heading, TableHead, TableRow, Text };
        Kind kind = Kind::Text;
        QStringList cells; // table lines
        QString text;      // headings and text lines
    };

private:
    void paintPage(class QPainter& painter, int page, double dotsPerMm) const;

    QString m_title;
    QStringList m_header;
    std::vector<std::vector<Line>> m_pages;
};

// Writes the report as an A4 PDF file that appears complete or not at all; an empty text on success, else
// what went wrong.
QString WriteHoursReportPdf(const QString& path, const hours::Report& report, const QString& title,
                            const QStringList& header);

// The header lines of a driver's report: driver, period, and the account when given.
QStringList HoursReportHeader(const hours::Report& report, const QString& account);
