#pragma once

#include "hours/HoursReport.h"

#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The words of the report, English unless a language gives others.
struct HoursReportTexts {
    QStringList heads{QStringLiteral("Date"),      QStringLiteral("Driving"), QStringLiteral("Work"),
                      QStringLiteral("Available"), QStringLiteral("Rest"),    QStringLiteral("No chart"),
                      QStringLiteral("Charts")};
    // Monday to Sunday, before each day's date.
    QStringList dayNames{QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"), QStringLiteral("Thu"),
                         QStringLiteral("Fri"), QStringLiteral("Sat"), QStringLiteral("Sun")};
    QString weekFrom = QStringLiteral("Week from");
    QString gapsHeading = QStringLiteral("Days without a chart (not counted as rest)");
    QString none = QStringLiteral("None");
    QString gap = QStringLiteral("%1 to %2");
    QString infringementsHeading = QStringLiteral("Infringements");
    QString compensationsHeading = QStringLiteral("Reduced weekly rests to make up");
    QString driver = QStringLiteral("Driver: %1");
    QString account = QStringLiteral("Account: %1");
    QString period = QStringLiteral("Period: %1 to %2");
    QString summary = QStringLiteral("Infringements: %1, days without a chart: %2");
    // An infringement's line; the engine's English description when not set.
    std::function<QString(const hours::Infringement&)> infringement;
    // A reduced weekly rest's line; the engine's English description when not set.
    std::function<QString(const hours::Compensation&)> compensation;
};

// The drivers' hours report on paper, in the chart report's look: the underlined title on every page, the
// header lines, the days and the weeks in framed columns, the days without a chart and the infringements.
class HoursReportPainter {
public:
    // header: the lines under the title (driver, period, account).
    HoursReportPainter(const hours::Report& report, QString title, QStringList header,
                       const HoursReportTexts& texts = {});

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
                            const QStringList& header, const HoursReportTexts& texts = {});

// The header lines of a driver's report: driver, period, and the account when given.
QStringList HoursReportHeader(const hours::Report& report, const QString& account, const HoursReportTexts& texts = {});
