/*
 * Gathers what one chart's printed report shows into a plain ChartReport. ReportAssignmentOf first
 * resolves the operator's driver and vehicle keys to printable names, and its result goes into
 * FillChartReport with the chart, its totals and its activities. That function fills the captions,
 * places the pictures by the ticked parts and the zoom, and cuts the activity rows into pages. The
 * picture sizes link one fill to the next: those returned in a report can be passed as previous,
 * where a zoom of 0 keeps them.
 */
#include "print/ChartReport.h"

#include "hours/DriversHours.h"

#include "activities/ActivityRow.h"
#include "activities/DayTotals.h"
#include "activities/TRecap.h"
#include "activities/TextSource.h"
#include "activities/TimeText.h"
#include "engine/TDisque.h"
#include "exchange/AssignmentValues.h"
#include "exchange/MasterData.h"
#include "exchange/OdometerCheck.h"
#include "print/ReportLayout.h"

#include <algorithm>

namespace {

QString textOf(const TextSource& texts, int number) {
    return QString::fromStdString(texts.text(number));
}

QString caption(const TextSource& texts, int number, const QString& value) {
    return textOf(texts, number) + QStringLiteral(" : ") + value;
}

// The text numbers are those of the header's right column: 'R' shares 3 with rest, 'D' shares 4
// with availability and 'T' shares 5 with work. So 'D' does not stand for driving here; driving is
// the default with text 6, which also catches any other kind.
QString activityName(char kind, const TextSource& texts) {
    switch (kind) {
    case 'R':
        return textOf(texts, 3);
    case 'D':
        return textOf(texts, 4);
    case 'T':
        return textOf(texts, 5);
    default:
        return textOf(texts, 6);
    }
}

// The master data record whose index a key holds; none for an empty or foreign key.
template <typename Record>
const Record* recordOf(const QString& key, const Record* (MasterData::*find)(int) const, const MasterData* data) {
    bool number = false;
    const int index = key.trimmed().toInt(&number);
    // toInt gives 0 for a key it cannot read, so the flag decides and not the value; without it an
    // empty key would look up record 0.
    return data != nullptr && number ? (data->*find)(index) : nullptr;
}

} // namespace

ReportAssignment ReportAssignmentOf(const AssignmentValues& values, const MasterData* masterData) {
    ReportAssignment a;
    a.driver = values.driverName;
    // The key is looked up only when the values carry no name. If it finds no record, the driver
    // stays empty, while the vehicle below falls back to its trimmed key.
    if (a.driver.isEmpty()) {
        if (const Tdriver_record* d = recordOf(values.driverKey, &MasterData::driver, masterData)) {
            a.driver = d->surname + QLatin1Char(',') + d->forename;
        }
    }
    const Tvehicle_record* v = recordOf(values.vehicleKey, &MasterData::vehicle, masterData);
    a.vehicle = v != nullptr ? v->registration : values.vehicleKey.trimmed();
    a.fromPlace = values.fromPlace;
    a.toPlace = values.toPlace;
    a.startKm = values.startKm;
    a.endKm = values.endKm;
    return a;
}

ChartReport FillChartReport(const TDisque& chart, const DayTotals& totals, const TRecap& activities,
                            const ReportAssignment& assignment, const TextSource& texts, const ReportParts& parts,
                            int zoom, const PictureSizes& previous) {
    ChartReport report;
    const char separator = texts.timeSeparator();
    // Durations are held in half minutes, so 150 means 1 hour 15 minutes. The table rows and the
    // hours lines get the same separator.
    auto time = [separator](std::int32_t halfMinutes) {
        return QString::fromStdString(FormatHalfMinutes(halfMinutes, separator));
    };
    report.hasConso = chart.hasConso;
    report.title = textOf(texts, 66) + QStringLiteral(" n° ") + QString::fromStdString(chart.label) + QLatin1Char(' ') +
                   textOf(texts, 72) + QStringLiteral("  ") + QString::fromStdString(chart.date);

    report.headerLeft = {
        caption(texts, 73, assignment.driver),
        caption(texts, 74, assignment.vehicle),
        caption(texts, 75, assignment.fromPlace),
        caption(texts, 76, assignment.toPlace),
        caption(texts, 77, QString::number(Odometer::shownDistance(assignment.startKm, assignment.endKm))),
        caption(texts, 78, QString::number(totals.km)),
    };
    // Entries are known by their position, so without consumption the sixth is left empty.
    report.headerRight = {
        caption(texts, 71, QString::number(chart.accuracy / 2)) + QLatin1Char(' ') + textOf(texts, 79),
        caption(texts, 3, time(totals.rest)),
        caption(texts, 6, time(totals.driving)),
        caption(texts, 5, time(totals.work)),
        caption(texts, 4, time(totals.availability)),
        chart.hasConso ? caption(texts, 252, QString::number(totals.conso)) : QString(),
    };
    report.headings = {textOf(texts, 80), textOf(texts, 81), textOf(texts, 82), textOf(texts, 36), textOf(texts, 252)};

    // Zoom: both pictures scaled from their designed sizes; 0 keeps the sizes of the last fill.
    PictureSizes sizes = previous;
    // Each zoom starts from the designed sizes and not from the previous ones, so rounding does
    // not build up over several fills. Fractions of a pixel are dropped: 263 at zoom 50 gives 131.
    if (zoom > 0) {
        sizes.discWidth = reportlayout::kDiscPixels * zoom / 100;
        sizes.discHeight = reportlayout::kDiscPixels * zoom / 100;
        sizes.graphHeight = reportlayout::kGraphHeightPixels * zoom / 100;
        sizes.graphWidth = reportlayout::kGraphWidthPixels * zoom / 100;
    }
    report.sizes = sizes;

    // The header needs a page to stand on, so on its own it opens the disc page. With the table
    // ticked and no picture, the table page carries it and there is no disc page.
    report.discPage = parts.graph || parts.disc || (parts.header && !parts.table);
    report.headerShown = parts.header;
    if (report.discPage) {
        report.disc = {parts.disc, reportlayout::kDiscTop, sizes.discWidth, sizes.discHeight};
        if (parts.disc) {
            // The graph keeps its designed place under the disc; a disc without the graph leaves it empty.
            report.graph = {parts.graph, reportlayout::kGraphTop, parts.graph ? sizes.graphWidth : 0,
                            parts.graph ? reportlayout::kGraphHeightPixels : 0};
        } else {
            // Without the disc the graph takes the disc's place and height.
            report.graph = {parts.graph, reportlayout::kDiscTop, sizes.graphWidth, sizes.discHeight};
        }
    }

    if (parts.table) {
        std::vector<ReportRow> rows;
        rows.reserve(static_cast<std::size_t>(activities.count()));
        // An empty cell of the printed table holds one space.
        const auto printed = [](const std::string& cell) {
            return cell.empty() ? QStringLiteral(" ") : QString::fromStdString(cell);
        };
        for (const TActivite* a : activities) {
            const ActivityRow cells = activityRow(*a, separator, chart.hasConso);
            ReportRow row;
            row.start = QString::fromStdString(cells.start);
            row.duration = QString::fromStdString(cells.duration);
            row.activity = activityName(a->kind(), texts);
            row.km = printed(cells.km);
            row.conso = printed(cells.conso);
            rows.push_back(row);
        }
        std::size_t next = 0;
        // Copies up to count of the remaining rows to a new page and moves next past them; the min
        // keeps the end inside the list. With the limits used below, 120 activities make pages of
        // 49, 50 and 21 rows, and 170 make 49, 50, 59 and 12.
        auto take = [&](std::size_t count, bool continuation) {
            ReportTablePage page;
            page.continuation = continuation;
            const std::size_t end = std::min(rows.size(), next + count);
            page.rows.assign(rows.begin() + static_cast<std::ptrdiff_t>(next),
                             rows.begin() + static_cast<std::ptrdiff_t>(end));
            next = end;
            report.tablePages.push_back(std::move(page));
        };
        // Called without a test, so a ticked table gets its page even when there are no
        // activities. Continuation pages are made only for rows left over.
        take(kTablePageRows, false);
        if (next < rows.size()) {
            take(kFirstContinuationRows, true);
        }
        while (next < rows.size()) {
            take(kContinuationCapacity, true);
        }
    }

    report.hoursHeading = QStringLiteral("Drivers' hours within the day");
    // The check reads the activity list itself, so it does not depend on the table being ticked.
    for (const DriversHours::Infringement& f : DriversHours::check(activities)) {
        report.hoursLines << QString::fromStdString(DriversHours::describe(f, separator));
    }
    if (report.hoursLines.isEmpty()) {
        report.hoursLines << QStringLiteral("No infringement of the driving and rest limits.");
    }
    return report;
}
