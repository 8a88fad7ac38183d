/*
 * Exercises the layer that decides how many chart data files a chart gives and for whom, and
 * checks the files by reading them back from a temporary directory. writeChartFiles() handles a
 * chart with its routes, while exportReadChart() writes one file for a driver or vehicle chosen by
 * index, from master data in memory or from an account's file. Both return a ChartSaveResult:
 * written paths, skipped routes and errors are kept apart, and reasons() gives the text for the
 * operator. A skipped route or a chart without activities still counts as ok(), so the tests look
 * at the paths as well.
 */
#include "exchange/ChartExport.h"

#include "ExchangeFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange_test;

namespace {

// Seven activities: rest to 06:00, driving, work, driving, rest, driving, rest to midnight.
QList<ChartActivity> routeActivities() {
    // The arguments are letter, start minute, duration, then distance and fuel. The seven rows
    // follow one another without a gap up to 780 + 660 = 1440, and routes refer to them by row
    // number from 1. Route sums can be read off here: rows 2, 4 and 6 carry distances 100, 50 and
    // 120.
    return {activity('R', 0, 360),          activity('C', 360, 120, 100, 30), activity('T', 480, 60),
            activity('C', 540, 60, 50, 10), activity('R', 600, 60),           activity('C', 660, 120, 120, 40),
            activity('R', 780, 660)};
}

// Both rows belong to the route. Odometer readings and places start as zero and empty; a test that
// needs them sets the fields afterwards.
ChartRoute route(const QString& vehicle, int first, int last) {
    return ChartRoute{vehicle, first, last, 0, 0, QString(), QString()};
}

QList<Element> parsedFile(const QString& path) {
    // The list is returned by value and findElement() gives a pointer to one of its elements, so a
    // caller that keeps the pointer must keep the list in a variable for as long.
    return parseElements(readFile(path));
}

// Directories are stripped because the temporary path differs from run to run. Joining in order
// lets one comparison check the number, the order and the names of the files.
QString names(const QStringList& paths) {
    QStringList list;
    for (const QString& path : paths) {
        list << QFileInfo(path).fileName();
    }
    return list.join(',');
}

} // namespace

// Three routes without a driver, the second without a vehicle: two files, both marked modified.
TEST(ChartExport, RouteFilesWithoutDriver) {
    ChartSaveInput chart = sampleChart();
    chart.driverKey.clear();
    chart.vehicleKey = "0";
    chart.activities = routeActivities();
    // Route 1 takes rows 1 to 3, opening with the rest that ends at minute 360. Route 2 is row 4
    // alone, and with neither driver nor vehicle nobody could be named in its file. Route 3 takes
    // rows 5 and 6, again with a rest in front, which moves its start from minute 600 to 660, or
    // 11:00.
    chart.routes = {route("0", 1, 3), route("", 4, 4), route("1", 5, 6)};
    chart.routes[2].startKm = 1150;
    chart.routes[2].endKm = 1270;
    chart.routes[2].startPlace = "YORK";
    QTemporaryDir dir;
    const ChartSaveResult result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    // Leaving out a route without a vehicle is not an error: the result stays ok() and the route
    // is reported in skipped.
    EXPECT_TRUE(result.ok()) << result.reasons().toStdString();
    EXPECT_EQ(names(result.paths), "CXDF_030520260600_V_0_AB12 CDE.XML,CXDF_030520261100_V_1_FG34 HIJ.XML");
    EXPECT_EQ(result.skipped, QStringList({"route 2 has no vehicle: no chart data file"}));
    ASSERT_EQ(result.paths.size(), 2);

    // Route 1 starts after its opening rest; its statistics are the sums of its own modes.
    QList<Element> first = parsedFile(result.paths[0]);
    // Rows 1 to 3 end at minute 480 + 60 = 540, hence 09:00. Distance 100 and fuel 30 come from
    // row 2, the one row of this route that has any; the chart's totals must not show up here.
    EXPECT_EQ(attribute(findElement(first, "/TachographChart"), "StartDate"), "2026-03-05T06:00:00");
    EXPECT_EQ(attribute(findElement(first, "/TachographChart"), "FinishDate"), "2026-03-05T09:00:00");
    EXPECT_EQ(attribute(findElement(first, "/DriverStatistics"), "Distance"), "100");
    EXPECT_EQ(attribute(findElement(first, "/DriverStatistics"), "Fuel"), "30");
    EXPECT_EQ(findElement(first, "/ChartModified")->text, "Y");
    EXPECT_EQ(findElement(first, "/DriverList"), nullptr);

    QList<Element> third = parsedFile(result.paths[1]);
    const Element* tachographChart = findElement(third, "/TachographChart");
    EXPECT_EQ(attribute(tachographChart, "VehicleRefID"), "V1");
    EXPECT_EQ(attribute(tachographChart, "DriverRefID"), "");
    EXPECT_EQ(attribute(tachographChart, "StartDate"), "2026-03-05T11:00:00");
    // Place and odometer come from the fields set on the third route, not from the chart, whose
    // own start is LEEDS at 1000 in the sample.
    EXPECT_EQ(findElement(third, "/ChartStart/Location")->text, "YORK");
    EXPECT_EQ(findElement(third, "/ChartStart/Odometer")->text, "1150");
    EXPECT_EQ(findElement(third, "/ChartFinish/Odometer")->text, "1270");
    EXPECT_EQ(attribute(findElement(third, "/DriverStatistics"), "Distance"), "120");
    EXPECT_EQ(findElement(third, "/ChartModified")->text, "Y");
}

// With a driver every route gives a file named after the driver; a route ending in a rest ends before it.
TEST(ChartExport, RouteFilesWithDriver) {
    ChartSaveInput chart = sampleChart();
    chart.activities = routeActivities();
    // The first route covers rows 1 to 5. Its opening rest is skipped and its closing rest at
    // minute 600 is cut, so it runs from 06:00 to 10:00 with a distance of 100 + 50 = 150. Both
    // files carry the same driver, so the start time is what keeps their names apart.
    chart.routes = {route("0", 1, 5), route("1", 6, 6)};
    QTemporaryDir dir;
    const ChartSaveResult result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    ASSERT_TRUE(result.ok()) << result.reasons().toStdString();
    EXPECT_EQ(names(result.paths), "CXDF_030520260600_D_4_SURNAME4_Fore4.XML,CXDF_030520261100_D_4_SURNAME4_Fore4.XML");
    const QList<Element> first = parsedFile(result.paths.value(0));
    EXPECT_EQ(attribute(findElement(first, "/TachographChart"), "FinishDate"), "2026-03-05T10:00:00");
    EXPECT_EQ(attribute(findElement(first, "/DriverStatistics"), "Distance"), "150");
    EXPECT_EQ(attribute(findElement(first, "/Vehicle"), "RefID"), "V0");
}

// A route whose first activity lies after midnight is dated on the next day, also when it is not the
// first activity after midnight.
TEST(ChartExport, RoutesAfterMidnightAreDatedTheNextDay) {
    ChartSaveInput chart = sampleChart();
    chart.driverKey.clear();
    // Midnight falls inside row 2: the rest starts at 1320, lasts 180 minutes and ends at minute
    // 60 of the next day. Row 3 starts at 60, below the 1320 before it, which reveals the change
    // of date. Row 4 starts at 180, above row 3, so a look at its neighbour alone would miss it;
    // the date of route 3 depends on the rows before the route.
    chart.activities = {activity('C', 1200, 120, 80), activity('R', 1320, 180),    activity('C', 60, 120, 90),
                        activity('T', 180, 60),       activity('C', 240, 120, 70), activity('R', 360, 840)};
    chart.dayStart = 1200 * 2;
    chart.dayEnd = 360 * 2;
    chart.routes = {route("0", 1, 2), route("1", 3, 3), route("0", 4, 5)};
    QTemporaryDir dir;
    const ChartSaveResult result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    ASSERT_TRUE(result.ok()) << result.reasons().toStdString();
    ASSERT_EQ(result.paths.size(), 3);
    // The parsed list is a temporary that lasts until the end of the return expression, long
    // enough for the attribute to be read from it; the lambda hands back a value, not a pointer
    // into the list.
    const auto startDate = [&](int i) {
        return attribute(findElement(parsedFile(result.paths[i]), "/TachographChart"), "StartDate");
    };
    EXPECT_EQ(startDate(0), "2026-03-05T20:00:00");
    EXPECT_EQ(startDate(1), "2026-03-06T01:00:00");
    EXPECT_EQ(startDate(2), "2026-03-06T03:00:00");
    // The name uses the route's own date as well: 0306 for 6 March, not the chart date's 0305.
    EXPECT_EQ(QFileInfo(result.paths[2]).fileName(), "CXDF_030620260300_V_0_AB12 CDE.XML");
}

// A list that opens with a rest from the evening before: the day starts after it, on the chart date.
TEST(ChartExport, OpeningRestAcrossMidnightKeepsTheChartDate) {
    ChartSaveInput chart = sampleChart();
    // The rest starts at 18:00 and lasts 720 minutes, so the next row's 360 is below 1080 just as
    // after a midnight within the day. Here that drop must not add a day: the opening rest belongs
    // to the evening before, and the first activity at 06:00 is on the chart date. The second
    // route, at minute 600, keeps that date too.
    chart.activities = {activity('R', 1080, 720), activity('C', 360, 240, 150), activity('T', 600, 120),
                        activity('R', 720, 360)};
    chart.dayStart = 360 * 2;
    chart.routes = {route("0", 1, 2), route("1", 3, 3)};
    QTemporaryDir dir;
    const ChartSaveResult result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    ASSERT_EQ(result.paths.size(), 2) << result.reasons().toStdString();
    EXPECT_EQ(attribute(findElement(parsedFile(result.paths[0]), "/TachographChart"), "StartDate"),
              "2026-03-05T06:00:00");
    EXPECT_EQ(attribute(findElement(parsedFile(result.paths[1]), "/TachographChart"), "StartDate"),
              "2026-03-05T10:00:00");
}

TEST(ChartExport, WholeChartAndItsDefaultRoute) {
    ChartSaveInput chart = sampleChart();
    chart.driverKey.clear();
    chart.vehicleKey = "1";
    QTemporaryDir dir;
    ChartSaveResult result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    ASSERT_TRUE(result.ok()) << result.reasons().toStdString();
    EXPECT_EQ(names(result.paths), "CXDF_030520260630_V_1_FG34 HIJ.XML");
    const QList<Element> elements = parsedFile(result.paths.value(0));
    EXPECT_EQ(attribute(findElement(elements, "/Vehicle"), "RefID"), "V1");
    EXPECT_EQ(attribute(findElement(elements, "/DriverStatistics"), "Distance"), "235"); // the day totals
    // A chart written whole is marked N, while the route files of the first test carry Y.
    EXPECT_EQ(findElement(elements, "/ChartModified")->text, "N");

    // A driver with routes but no chart vehicle: one file, the vehicle of the first route.
    chart = sampleChart();
    // The driver still names the file, so the route's key 2 can show up only in the Vehicle
    // element.
    chart.vehicleKey.clear();
    chart.routes = {route("2", 1, 4)};
    result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    ASSERT_EQ(result.paths.size(), 1);
    EXPECT_EQ(attribute(findElement(parsedFile(result.paths[0]), "/Vehicle"), "RefID"), "V2");
}

TEST(ChartExport, NoActivitiesNoFile) {
    ChartSaveInput chart = sampleChart();
    chart.activities.clear();
    QTemporaryDir dir;
    const ChartSaveResult result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    // Nothing to write is not a failure. A caller that wants to know whether a file exists has to
    // look at paths, and the explanation is still found in reasons().
    EXPECT_TRUE(result.ok());
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_TRUE(result.reasons().contains("no activities"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A chart whose files cannot all be made gives none: the operator corrects it and saves again.
TEST(ChartExport, OneBadRouteNoFileOfTheChart) {
    ChartSaveInput chart = sampleChart();
    chart.driverKey.clear();
    chart.activities = routeActivities();
    // Route 1 names a vehicle that does not exist, and route 2 is valid but must not be written
    // either. This holds only if the documents of the chart are built and checked before the first
    // one is saved. The error is prefixed with the route number so that the operator can find it.
    chart.routes = {route("7", 1, 3), route("1", 4, 6)};
    QTemporaryDir dir;
    const ChartSaveResult result = ChartExport::writeChartFiles(chart, sampleMasterData(), dir.path());
    EXPECT_EQ(result.errors, QStringList({"route 1: vehicle 7 is not in the master data (3 vehicles)"}));
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(ChartExport, ReadChartForADriverOrVehicleIndex) {
    ChartSaveInput chart = sampleChart();
    chart.driverKey = "1"; // replaced by the index given
    // The two routes must have no effect here: one file results, for the index given, and without
    // a VehicleList.
    chart.routes = {route("1", 1, 2), route("2", 3, 4)};
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    ChartSaveResult result = ChartExport::exportReadChart(sampleMasterData(), ChartOwner::Driver, 4, chart, out);
    ASSERT_TRUE(result.ok()) << result.reasons().toStdString();
    EXPECT_EQ(names(result.paths), "CXDF_030520260630_D_4_SURNAME4_Fore4.XML");
    EXPECT_EQ(findElement(parsedFile(result.paths[0]), "/VehicleList"), nullptr);

    result = ChartExport::exportReadChart(sampleMasterData(), ChartOwner::Vehicle, 2, chart, out);
    EXPECT_EQ(names(result.paths), "CXDF_030520260630_V_2_KL56 MNO.XML");

    // The index 3 equals the number of vehicles and is the first one too high; -1 below is the
    // first one too low. Both are refused with the valid count in the message, before a path is
    // added.
    result = ChartExport::exportReadChart(sampleMasterData(), ChartOwner::Vehicle, 3, chart, out);
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_EQ(result.reasons(), "vehicle index 3 is outside the master data's 3 vehicles");
    result = ChartExport::exportReadChart(sampleMasterData(), ChartOwner::Driver, -1, chart, out);
    EXPECT_EQ(result.reasons(), "driver index -1 is outside the master data's 5 drivers");
}

// A damaged line is left out of the lists read in memory; an index at or after it would name another entry
// than the one at that place in the file, so the tool refuses it and names the line.
TEST(ChartExport, ReadChartRefusesAnIndexMovedByTheRepair) {
    QTemporaryDir dir;
    Taccount_record account;
    account.identifier = "ACME01";
    account.baseDirectory = dir.filePath("ACME01");
    ASSERT_TRUE(QDir(dir.path()).mkpath("ACME01/Master Data"));
    const QByteArray file = "<CXDF>\n<MasterData>\n<DriverList>\n"
                            "<Driver RefID=\"D0\" Surname=\"ZERO\"/>\n"
                            "<Driver RefID=\"D1\" Surname=\"ON\x01E\"/>\n" // a control character: line 5
                            "<Driver RefID=\"D2\" Surname=\"TWO\"/>\n"
                            "</DriverList>\n<VehicleList>\n"
                            "<Vehicle RefID=\"V0\" Registration=\"AB1\"/>\n"
                            "</VehicleList>\n</MasterData>\n</CXDF>\n";
    ASSERT_TRUE(writeFile(MasterData::masterDataFilePath(account), file));
    const ChartSaveInput chart = sampleChart();
    const QString out = dir.filePath("out");

    ChartSaveResult result = ChartExport::exportReadChart(account, ChartOwner::Driver, 1, chart, out);
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_TRUE(result.reasons().contains("line 5 of the master data")) << result.reasons().toStdString();
    result = ChartExport::exportReadChart(account, ChartOwner::Driver, 2, chart, out);
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_TRUE(result.reasons().contains("line 5")) << result.reasons().toStdString();

    // Entries before the damaged line, and other lists, keep their places.
    result = ChartExport::exportReadChart(account, ChartOwner::Driver, 0, chart, out);
    // The driver has no Forename, yet the underscore in front of it is written, which gives the
    // name ending in ZERO_.
    EXPECT_EQ(names(result.paths), "CXDF_030520260630_D_0_ZERO_.XML") << result.reasons().toStdString();
    result = ChartExport::exportReadChart(account, ChartOwner::Vehicle, 0, chart, out);
    EXPECT_EQ(names(result.paths), "CXDF_030520260630_V_0_AB1.XML") << result.reasons().toStdString();
}

// A tool never replaces a chart data file: a second chart with the same name is reported, the first stays.
TEST(ChartExport, ReadChartKeepsAFileOfTheSameName) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out");
    ChartSaveInput chart = sampleChart();
    ChartSaveResult result = ChartExport::exportReadChart(sampleMasterData(), ChartOwner::Driver, 4, chart, out);
    ASSERT_TRUE(result.ok()) << result.reasons().toStdString();
    const QByteArray first = readFile(result.paths.value(0));

    // The comment changes the content but not the name, which is made from the start and the
    // owner; the second export therefore meets the first file.
    chart.comment = "another chart of the same day";
    result = ChartExport::exportReadChart(sampleMasterData(), ChartOwner::Driver, 4, chart, out);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_TRUE(result.reasons().contains("already exists")) << result.reasons().toStdString();
    const QStringList files = QDir(out).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // Comparing the bytes, and not just the number of files, shows that the first chart was not
    // rewritten under its old name.
    EXPECT_EQ(readFile(QDir(out).filePath(files.first())), first);
}

TEST(ChartExport, ReadChartWithAnAccountsMasterData) {
    QTemporaryDir dir;
    Taccount_record account;
    account.identifier = "ACME01";
    account.baseDirectory = dir.filePath("ACME01");
    ChartSaveInput chart = sampleChart();

    // The base directory does not exist yet, so the first call meets a missing file. The test then
    // goes on to a good file and to a broken one at the same path.
    ChartSaveResult result = ChartExport::exportReadChart(account, ChartOwner::Driver, 0, chart, dir.filePath("out"));
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_TRUE(result.reasons().contains("the master data file is missing")) << result.reasons().toStdString();

    ASSERT_TRUE(QDir(dir.path()).mkpath("ACME01/Master Data"));
    const QString masterData = MasterData::masterDataFilePath(account);
    // QFile::copy() creates no directories and does not replace an existing file, so the folder
    // has to be made first and the target must still be absent.
    ASSERT_TRUE(QFile::copy(dataFile("CXDF_ACME01_MasterData.xml"), masterData));
    // The index is the position in the account's list and not the RefID: position 2 is the driver
    // whose RefID is D2001.
    result = ChartExport::exportReadChart(account, ChartOwner::Driver, 2, chart, dir.filePath("out"));
    ASSERT_TRUE(result.ok()) << result.reasons().toStdString();
    EXPECT_EQ(names(result.paths), "CXDF_030520260630_D_2_FENWICK_Tom.XML");
    const QList<Element> elements = parsedFile(result.paths.value(0));
    EXPECT_EQ(attribute(findElement(elements, "/Site"), "RefID"), "S200");
    EXPECT_EQ(attribute(findElement(elements, "/Driver"), "RefID"), "D2001");

    // MasterData is opened but not closed, so the file is not well-formed and the call must report
    // that it cannot be read, not that it is missing.
    ASSERT_TRUE(writeFile(masterData, "<CXDF>\n<MasterData>\n</CXDF>\n"));
    result = ChartExport::exportReadChart(account, ChartOwner::Driver, 0, chart, dir.filePath("out"));
    EXPECT_TRUE(result.reasons().contains("the master data cannot be read")) << result.reasons().toStdString();
    EXPECT_EQ(readFile(masterData), "<CXDF>\n<MasterData>\n</CXDF>\n"); // a tool leaves the file alone
}
