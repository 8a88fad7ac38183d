/*
 * Checks how FillChartReport turns a chart, its totals, activities and assignment into a printed
 * report: title, header, picture sizes, table pages and drivers' hours lines. ReportChart supplies
 * these inputs for a given number of activities, and a test may change them before the fill. The
 * parts are switched in the order header, disc, graph, table, followed by the zoom in percent.
 * Where the header values must be looked up in master data, ReportAssignmentOf prepares the
 * assignment first.
 */
#include "ReportFixture.h"

#include "exchange/AssignmentValues.h"
#include "exchange/MasterData.h"
#include "print/ChartReport.h"

#include <gtest/gtest.h>

namespace {

// One vector holds both the number of pages and the rows on each, so a single comparison checks
// the whole split.
std::vector<std::size_t> rowsPerPage(const ChartReport& report) {
    std::vector<std::size_t> rows;
    rows.reserve(report.tablePages.size());
    for (const ReportTablePage& page : report.tablePages) {
        rows.push_back(page.rows.size());
    }
    return rows;
}

} // namespace

TEST(ChartReportTest, TitleHeaderAndRows) {
    ReportChart c(8);
    const ReportTexts texts;
    const ChartReport r =
        FillChartReport(c.chart, c.totals, c.list, c.assignment, texts, {true, true, true, true}, 100);
    EXPECT_EQ(r.title, QString::fromUtf8("Disque n° 1 du  14/12/2026"));
    EXPECT_EQ(r.headerLeft[0], "Conducteur : Ada Moreau");
    EXPECT_EQ(r.headerLeft[1], QString::fromUtf8("Véhicule : AB-123-CD"));
    EXPECT_EQ(r.headerLeft[3], QString::fromUtf8("Arrivée : Grenoble"));
    EXPECT_EQ(r.headerLeft[4], "Km saisis : 112");
    EXPECT_EQ(r.headerLeft[5], "Km lus : 112");
    EXPECT_EQ(r.headerRight[0], QString::fromUtf8("Précision : 1 mn"));
    // The four times of the header add up to the full day: 08:20 + 09:00 + 04:10 + 02:30 = 24:00.
    EXPECT_EQ(r.headerRight[1], "Repos : 08:20");
    EXPECT_EQ(r.headerRight[2], "Conduite : 09:00");
    EXPECT_EQ(r.headerRight[3], "Travail : 04:10");
    EXPECT_EQ(r.headerRight[4], QString::fromUtf8("Disponibilité : 02:30"));
    EXPECT_EQ(r.headerRight[5], "Consommation : 40");
    ASSERT_EQ(r.tablePages.size(), 1u);
    // Index 1 is the second activity: with eight in 24 h it starts at 03:00 and lasts 3 h.
    const ReportRow& drive = r.tablePages[0].rows[1];
    EXPECT_EQ(drive.start, "03:00");
    EXPECT_EQ(drive.duration, "03:00");
    EXPECT_EQ(drive.activity, "Conduite");
    EXPECT_EQ(drive.km, "1");
    EXPECT_EQ(drive.conso, "2");
    const ReportRow& work = r.tablePages[0].rows[2];
    EXPECT_EQ(work.activity, "Travail");
    // A single space, not an empty string, fills the cell when there is no value.
    EXPECT_EQ(work.km, " ");
    EXPECT_EQ(work.conso, " ");
}

TEST(ChartReportTest, WithoutConsumptionNoConsoCaptionOrValues) {
    ReportChart c(8, false);
    const ChartReport r =
        FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {true, false, false, true}, 100);
    EXPECT_FALSE(r.hasConso);
    // The header caption becomes an empty string while the table cell keeps its space; the
    // distance beside it stays.
    EXPECT_EQ(r.headerRight[5], "");
    EXPECT_EQ(r.tablePages[0].rows[1].conso, " ");
    EXPECT_EQ(r.tablePages[0].rows[1].km, "1");
}

TEST(ChartReportTest, ContinuationPages) {
    // The first table page takes 49 rows, the second 50 and the third 59, so 170 activities leave
    // 170 - 49 - 50 - 59 = 12 for a fourth. Exactly 49 or 99 activities must not open an empty
    // page.
    const std::pair<int, std::vector<std::size_t>> cases[] = {
        {1, {1}},           {49, {49}},          {50, {49, 1}},           {99, {49, 50}},
        {100, {49, 50, 1}}, {120, {49, 50, 21}}, {170, {49, 50, 59, 12}},
    };
    for (const auto& [activities, rows] : cases) {
        ReportChart c(activities);
        const ChartReport r =
            FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {false, false, false, true}, 100);
        EXPECT_EQ(rowsPerPage(r), rows) << activities;
        EXPECT_FALSE(r.discPage);
        EXPECT_FALSE(r.tablePages[0].continuation);
        for (std::size_t i = 1; i < r.tablePages.size(); ++i) {
            EXPECT_TRUE(r.tablePages[i].continuation);
        }
    }
}

TEST(ChartReportTest, PartsChooseThePages) {
    struct Case {
        ReportParts parts;
        // Expected for a disc or a graph, and for a header alone; a header with only the table
        // goes without this page.
        bool discPage;
        bool disc;
        bool graph;
        // The table takes three pages (49 + 50 + 21) and the disc page adds one, so all parts
        // together make 4.
        int pages; // for 120 activities
    };
    const Case cases[] = {
        {{true, true, false, false}, true, true, false, 1},    {{true, false, false, false}, true, false, false, 1},
        {{false, false, true, false}, true, false, true, 1},   {{true, false, false, true}, false, false, false, 3},
        {{false, false, false, true}, false, false, false, 3}, {{true, true, true, true}, true, true, true, 4},
    };
    ReportChart c(120);
    for (const Case& k : cases) {
        const ChartReport r = FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), k.parts, 100);
        // Labels a failure with the four switches: 1001 is header and table.
        const std::string name = std::to_string(k.parts.header) + std::to_string(k.parts.disc) +
                                 std::to_string(k.parts.graph) + std::to_string(k.parts.table);
        EXPECT_EQ(r.discPage, k.discPage) << name;
        EXPECT_EQ(r.disc.enabled, k.disc) << name;
        EXPECT_EQ(r.graph.enabled, k.graph) << name;
        EXPECT_EQ(r.headerShown, k.parts.header) << name;
        EXPECT_EQ(r.pageCount(), k.pages) << name;
    }
    // The outer parentheses keep the commas inside the braces from splitting the macro argument.
    EXPECT_FALSE((ReportParts{false, false, false, false}.any()));
}

TEST(ChartReportTest, ZoomScalesThePictures) {
    ReportChart c(10);
    const ReportTexts texts;
    // Zoom 50 with disc and graph: the disc at 250 x 250; the graph keeps its top and height, half as wide.
    ChartReport r = FillChartReport(c.chart, c.totals, c.list, c.assignment, texts, {true, true, true, false}, 50);
    EXPECT_EQ(r.disc.width, 250);
    EXPECT_EQ(r.disc.height, 250);
    EXPECT_DOUBLE_EQ(r.graph.top, 196.85);
    EXPECT_EQ(r.graph.height, 263);
    EXPECT_EQ(r.graph.width, 250);
    // The graph alone takes the disc's place and its (zoomed) height.
    r = FillChartReport(c.chart, c.totals, c.list, c.assignment, texts, {false, false, true, false}, 50);
    // Below the disc the graph kept its height of 263 at zoom 50; alone it moves up from 196.85 to
    // 56.89 and its height follows the zoom, 500 * 50 / 100 = 250.
    EXPECT_DOUBLE_EQ(r.graph.top, 56.89);
    EXPECT_EQ(r.graph.height, 250);
    EXPECT_EQ(r.graph.width, 250);
    // Zoom 0 keeps the sizes of the last fill.
    const ChartReport again =
        FillChartReport(c.chart, c.totals, c.list, c.assignment, texts, {true, true, false, false}, 0, r.sizes);
    // By now r is the graph-only fill, yet the sizes it hands back still make the disc 250 wide.
    // Without them, the next fill falls back to 500.
    EXPECT_EQ(again.disc.width, 250);
    const ChartReport fresh =
        FillChartReport(c.chart, c.totals, c.list, c.assignment, texts, {true, true, false, false}, 0);
    EXPECT_EQ(fresh.disc.width, 500);
}

// The drivers' hours section: a line per rule the day breaks, or one saying it breaks none.
TEST(ChartReportTest, DriversHoursSection) {
    ReportChart none(1); // one rest of 24 h
    // No part is named here, and the hours lines are expected all the same.
    const ChartReport quiet =
        FillChartReport(none.chart, none.totals, none.list, none.assignment, ReportTexts(), {}, 100);
    EXPECT_EQ(quiet.hoursHeading, QStringLiteral("Drivers' hours within the day"));
    EXPECT_EQ(quiet.hoursLines, QStringList{QStringLiteral("No infringement of the driving and rest limits.")});

    // Rest 6 h, driving 6 h, work 6 h, availability 6 h: 6 h of driving without a break, and no 9 h rest.
    ReportChart broken(4);
    const ChartReport r =
        FillChartReport(broken.chart, broken.totals, broken.list, broken.assignment, ReportTexts(), {}, 100);
    // Driving starts at 06:00 and reaches 4 h 30 at 10:30. Work and availability add no rest, so
    // the 6 h from 00:00 stay the longest. The order of the lines matters to the comparison.
    EXPECT_EQ(r.hoursLines,
              (QStringList{QStringLiteral("Continuous driving 06:00 without a 45 min break (4 h 30 passed at 10:30)"),
                           QStringLiteral("Longest rest 06:00 from 00:00: no daily rest of 9 h")}));
}

// The header block prints the operator's assignment, not what the chart record last stored: the name as the
// name box shows it, the registration of the vehicle the key names, the places and the entered distance.
TEST(ChartReportTest, HeaderPrintsTheAssignmentValues) {
    // Keys are row positions counted from 0, not the first column: vehicle key 1 names the second
    // row, whose first column is 2.
    MasterData master;
    master.setData({}, {}, {{"3", "D101", "S10", "Mr", "HAWKSBY", "Jonah", "PW011", "", "", ""}},
                   {{"3", "V21", "S10", "PN21 WFD", "Rigid", "Box", "PF21", ""},
                    {"2", "V22", "S10", "PN68 WKF", "Artic", "Curtain", "PF22", ""}},
                   {});
    AssignmentValues shown;
    shown.driverKey = QStringLiteral("0");
    // Differs from the name in the master data, so the header shows that a given name wins over a
    // looked-up one.
    shown.driverName = QStringLiteral("HAWKSBY,Jon"); // fitted to the name box
    shown.vehicleKey = QStringLiteral("1");
    shown.startKm = 182400;
    shown.endKm = 182655;
    shown.fromPlace = QStringLiteral("WAKEFIELD");
    shown.toPlace = QStringLiteral("HULL");
    ReportChart c(8);
    // This name and the vehicle key below contradict the assignment, so a header read from the
    // chart would fail the test.
    c.chart.driverName = "Stale Name";
    c.chart.vehicleKey = "0";
    const ChartReport r = FillChartReport(c.chart, c.totals, c.list, ReportAssignmentOf(shown, &master), ReportTexts(),
                                          {true, true, false, false}, 100);
    EXPECT_EQ(r.headerLeft[0], "Conducteur : HAWKSBY,Jon");
    EXPECT_EQ(r.headerLeft[1], QString::fromUtf8("Véhicule : PN68 WKF"));
    EXPECT_EQ(r.headerLeft[2], QString::fromUtf8("Départ : WAKEFIELD"));
    EXPECT_EQ(r.headerLeft[3], QString::fromUtf8("Arrivée : HULL"));
    EXPECT_EQ(r.headerLeft[4], "Km saisis : 255");

    struct Case {
        const char* driverKey;
        const char* driverName;
        const char* vehicleKey;
        bool withMaster;
        const char* driver;
        const char* vehicle;
    };
    // A tool gives only the key: the name comes from the master data. A key the master data lacks prints as
    // it stands; nothing assigned prints empty.
    for (const Case& k :
         {Case{"0", "", "", true, "HAWKSBY,Jonah", ""}, Case{"", "", "0", true, "", "PN21 WFD"},
          Case{"", "", "9", true, "", "9"}, Case{"0", "", "1", false, "", "1"}, Case{"", "", "", true, "", ""}}) {
        AssignmentValues v;
        v.driverKey = QString::fromLatin1(k.driverKey);
        v.driverName = QString::fromLatin1(k.driverName);
        v.vehicleKey = QString::fromLatin1(k.vehicleKey);
        // Without master data a vehicle key still prints as it stands, but a driver key alone
        // gives an empty driver. A name that is looked up is joined from surname and first name by
        // a comma without a space.
        const ReportAssignment a = ReportAssignmentOf(v, k.withMaster ? &master : nullptr);
        EXPECT_EQ(a.driver, QString::fromLatin1(k.driver)) << k.driverKey << "/" << k.vehicleKey;
        EXPECT_EQ(a.vehicle, QString::fromLatin1(k.vehicle)) << k.driverKey << "/" << k.vehicleKey;
    }
}

// The distance is end minus start, but not below 0: 182655 - 182400 gives 255, while the reversed
// pair would give -255 and prints 0.
TEST(ChartReportTest, KmEnteredIsNeverNegative) {
    struct Case {
        int start;
        int end;
        const char* shown;
    };
    // The next chart starts with the carried start reading and an end of 0: nothing is entered yet.
    for (const Case& k : {Case{182400, 182655, "Km saisis : 255"}, Case{309211, 0, "Km saisis : 0"},
                          Case{182655, 182400, "Km saisis : 0"}, Case{0, 0, "Km saisis : 0"}}) {
        ReportChart c(8);
        c.assignment.startKm = k.start;
        c.assignment.endKm = k.end;
        const ChartReport r =
            FillChartReport(c.chart, c.totals, c.list, c.assignment, ReportTexts(), {true, true, false, false}, 100);
        EXPECT_EQ(r.headerLeft[4], k.shown) << k.start << ".." << k.end;
    }
}
