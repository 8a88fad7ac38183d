#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class MasterData;
class TDisque;
class TRecap;
class TextSource;
struct AssignmentValues;
struct DayTotals;

// The assignment the header block prints, taken from the operator's values (what Save and Next would save).
struct ReportAssignment {
    QString driver;  // the driver's name as the name box shows it
    QString vehicle; // the vehicle's registration
    QString fromPlace;
    QString toPlace;
    int startKm = 0;
    int endKm = 0;
};

// The printed assignment of the values: the driver's name (from the master data when the values carry only
// the key) and the registration of the vehicle whose master data index the key holds (the key itself when the
// master data does not have it).
ReportAssignment ReportAssignmentOf(const AssignmentValues& values, const MasterData* masterData);

// The parts of the report the operator ticks in the print dialog.
struct ReportParts {
    bool header = true;
    bool disc = true;
    bool graph = false;
    bool table = false;

    bool any() const { return header || disc || graph || table; }
};

// A picture frame in template pixels (96 per inch); its top in millimetres from the top of the disc page.
struct PictureFrame {
    bool enabled = false;
    double top = 0;
    int width = 0;
    int height = 0;
};

// The sizes the pictures had after the last fill; a zoom of 0 keeps them.
struct PictureSizes {
    int discWidth = 500;
    int discHeight = 500;
    int graphWidth = 500;
    int graphHeight = 263;
};

// One line of the activity table.
struct ReportRow {
    QString start, duration, activity, km, conso;
};

// One page of the activity table: the table page or a continuation page.
struct ReportTablePage {
    bool continuation = false; // no header block; the table starts 39.69 mm higher
    std::vector<ReportRow> rows;
};

// Everything the report prints for one chart, filled from the chart record, its day totals and its activity
// list. Plain data: the painter only places it.
struct ChartReport {
    QString title;
    std::array<QString, 6> headerLeft;  // driver, vehicle, From, To, entered km, read km
    std::array<QString, 6> headerRight; // accuracy, rest, driving, work, availability, consumption
    std::array<QString, 5> headings;    // start, duration, activity, km, consumption
    bool hasConso = false;

    bool discPage = false;
    bool headerShown = false; // the header block on the disc page and on the table page
    PictureFrame disc;
    PictureFrame graph;
    PictureSizes sizes; // for the next fill with zoom 0

    // The table page and its continuation pages, in print order; empty when the table is not ticked.
    std::vector<ReportTablePage> tablePages;

    int pageCount() const { return (discPage ? 1 : 0) + static_cast<int>(tablePages.size()); }
};

// Rows per page: 49 on the table page, 50 on the first continuation page, the rest on the second (and, for a
// day of more activities than it holds, on further continuation pages of the same layout).
constexpr int kTablePageRows = 49;
constexpr int kFirstContinuationRows = 50;
constexpr int kContinuationCapacity = 59; // rows that fit a continuation page between its top and the margin

// Fills the report for a chart and the operator's assignment of it.
ChartReport FillChartReport(const TDisque& chart, const DayTotals& totals, const TRecap& activities,
                            const ReportAssignment& assignment, const TextSource& texts, const ReportParts& parts,
                            int zoom, const PictureSizes& previous = {});
