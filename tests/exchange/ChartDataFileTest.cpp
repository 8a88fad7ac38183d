/*
 * Exercises the class that turns one chart and the master data into an XML document and then into
 * a file on disk. A test takes input from sampleChart() and sampleMasterData(), changes the part
 * it is about, and calls NewChartDocument(), WriteChartFile() and SaveChartDocument() in that
 * order on one ChartDataFile. Results are judged by parsing the document back into a flat list of
 * elements, by its raw bytes, or by what lies in a temporary directory afterwards. Failures are
 * judged by the false return value, the text of errorString() and the absence of a new file.
 */
#include "exchange/ChartDataFile.h"

#include "ExchangeFixture.h"

#include "../common/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace exchange_test;

namespace {

using Attributes = QList<QPair<QString, QString>>;

// Builds the document of a whole-chart file; empty when it could not be built.
QByteArray wholeChartDocument(const ChartSaveInput& chart, const MasterData& data, QString* error = nullptr) {
    // This helper returns a value, so it uses EXPECT_TRUE: the ASSERT macros leave the function
    // without a value and compile only where void is returned. A failed start is recorded and the
    // function goes on. The arguments 1, 1 ask for the first of one file, which is the whole
    // chart.
    ChartDataFile file(data);
    EXPECT_TRUE(file.NewChartDocument());
    const bool ok = file.WriteChartFile(chart, 1, 1);
    // The text is copied after a success too, so a non-null error is overwritten whatever the
    // outcome.
    if (error != nullptr) {
        *error = file.errorString();
    }
    return ok ? file.documentText() : QByteArray();
}

// "AMType@StartTime" of every AMode, or "none" without AModeList.
QString modes(const QByteArray& document) {
    const QList<Element> elements = parseElements(document);
    // A missing list and a list without entries must not look alike: the first gives "none", the
    // second an empty string.
    if (findElement(elements, "/AModeList") == nullptr) {
        return QStringLiteral("none");
    }
    QStringList list;
    for (const Element& element : elements) {
        // The suffix with its leading slash finds AMode elements under any parent and keeps out
        // AModeList, whose path ends differently.
        if (element.path.endsWith("/AMode")) {
            list << attribute(&element, "AMType") + "@" + attribute(&element, "StartTime");
        }
    }
    return list.join(',');
}

} // namespace

// The whole file, element by element, in document order, with the attributes in their order.
TEST(ChartDataFile, WholeChartElementByElement) {
    const MasterData data = sampleMasterData();
    ChartSaveInput chart = sampleChart();
    chart.vehicleKey = "2"; // on another site than the driver: a second Site
    // The selection holds zero-based positions in the master data's fault list, not codes: 0 and 2
    // come out below as F01 and F03.
    chart.faultSelection = {0, 2};
    // Both ends of the chart count as inside it. 06:30 and 12:30 equal the start and the finish
    // and are written, so four inputs give two PortOperation elements.
    chart.portOperations = {{1, QDate(2026, 3, 5), "06:29"},
                            {1, QDate(2026, 3, 5), "06:30"},
                            {2, QDate(2026, 3, 5), "12:30"},
                            {2, QDate(2026, 3, 5), "12:31"}};
    chart.doubleManned = true;
    chart.homeDestination = true;
    // The ampersand and the angle brackets must be escaped in the file and come back unchanged
    // from the parser; text written raw or escaped twice would fail the comparison.
    chart.comment = "Late & <back>";
    const QByteArray document = wholeChartDocument(chart, data);
    ASSERT_FALSE(document.isEmpty());

    const QString m = "CXDF/MasterData";
    const QString tc = m + "/TachographChartList/TachographChart";
    // Attributes are held as a list of pairs, not as a map, so their order is compared too. The
    // figures depend on one another: distances 95 and 140 give the 235 in DriverStatistics, fuel
    // 30 and 44 give its 74, and the odometer runs from 1000 to 1235. Changing the sample data
    // therefore moves several entries at once. The Site entries come in the order driver's site,
    // then vehicle's site, and the RefID values there must match the SiteRefID values further
    // down.
    const QList<Element> expected{
        {"CXDF", "", {{"Version", "2"}}, ""},
        {m, "", {}, ""},
        {m + "/SiteList", "", {}, ""},
        {m + "/SiteList/Site",
         "",
         {{"Version", "3"}, {"SiteName", "LEEDS"}, {"RefID", "S1"}, {"Description", "Leeds depot"}},
         ""},
        {m + "/SiteList/Site/WorkingWeek", "", {}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "1"}}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "2"}}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "3"}}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "4"}}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "5"}}, ""},
        {m + "/SiteList/Site",
         "",
         {{"Version", "1"}, {"SiteName", "YORK"}, {"RefID", "S2"}, {"Description", "York yard"}},
         ""},
        {m + "/SiteList/Site/WorkingWeek", "", {}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "1"}}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "3"}}, ""},
        {m + "/SiteList/Site/WorkingWeek/DayOfWeek", "", {{"DayNumber", "6"}}, ""},
        {m + "/DriverList", "", {}, ""},
        {m + "/DriverList/Driver",
         "",
         {{"Version", "14"},
          {"RefID", "D4"},
          {"SiteRefID", "S1"},
          {"Surname", "SURNAME4"},
          {"Forename", "Fore4"},
          {"DriverReference", "DR4"},
          {"StartDate", "2020-01-01T00:00:00"},
          {"FinishDate", "2099-12-31T00:00:00"},
          {"SiteName", "LEEDS"}},
         ""},
        {m + "/VehicleList", "", {}, ""},
        {m + "/VehicleList/Vehicle",
         "",
         {{"Version", "9"},
          {"RefID", "V2"},
          {"SiteRefID", "S2"},
          {"Registration", "KL56 MNO"},
          {"VehicleType", "Van"},
          {"Description", "Panel"},
          {"FleetReference", "F2"},
          {"SiteName", "YORK"}},
         ""},
        {m + "/TachographChartList", "", {}, ""},
        {tc,
         "",
         {{"Version", "14"},
          {"DriverRefID", "D4"},
          {"VehicleRefID", "V2"},
          {"StartDate", "2026-03-05T06:30:00"},
          {"FinishDate", "2026-03-05T12:30:00"}},
         ""},
        {tc + "/ChartStart", "", {}, ""},
        {tc + "/ChartStart/Location", "", {}, "LEEDS"},
        {tc + "/ChartStart/Odometer", "", {}, "1000"},
        {tc + "/ChartFinish", "", {}, ""},
        {tc + "/ChartFinish/Location", "", {}, "HULL"},
        {tc + "/ChartFinish/Odometer", "", {}, "1235"},
        {tc + "/AModeList", "", {}, ""},
        {tc + "/AModeList/AMode",
         "",
         {{"AMType", "R"}, {"StartTime", "00:00:00"}, {"Distance", "0"}, {"Fuel", "0"}},
         ""},
        {tc + "/AModeList/AMode",
         "",
         {{"AMType", "D"}, {"StartTime", "06:30:00"}, {"Distance", "95"}, {"Fuel", "30"}},
         ""},
        {tc + "/AModeList/AMode",
         "",
         {{"AMType", "A"}, {"StartTime", "08:30:00"}, {"Distance", "0"}, {"Fuel", "0"}},
         ""},
        {tc + "/AModeList/AMode",
         "",
         {{"AMType", "D"}, {"StartTime", "09:30:00"}, {"Distance", "140"}, {"Fuel", "44"}},
         ""},
        {tc + "/TachographFaultList", "", {}, ""},
        {tc + "/TachographFaultList/TachographFault", "", {{"Version", "14"}, {"ReferenceCode", "F01"}}, ""},
        {tc + "/TachographFaultList/TachographFault", "", {{"Version", "14"}, {"ReferenceCode", "F03"}}, ""},
        {tc + "/DoubleManning", "", {{"ForceDoubleManning", "Yes"}}, ""},
        {tc + "/PortOperations", "", {}, ""},
        // 06:29 lies a minute before the chart's start and 12:31 a minute after its end.
        {tc + "/PortOperations/PortOperation", "", {{"ActivityDate", "2026-03-05T06:30:00"}}, ""},
        {tc + "/PortOperations/PortOperation", "", {{"ActivityDate", "2026-03-05T12:30:00"}}, ""},
        {tc + "/PassengerService", "", {{"JourneyType", "National"}, {"ServiceType", "Regular"}}, ""},
        {tc + "/Comment", "", {}, "Late & <back>"},
        {tc + "/DriverStatistics", "", {{"Distance", "235"}, {"Fuel", "74"}}, ""},
        {tc + "/ChartModified", "", {}, "N"},
        {tc + "/HomeDestination", "", {}, "Y"},
    };

    QString parseError;
    const QList<Element> actual = parseElements(document, &parseError);
    EXPECT_TRUE(parseError.isEmpty()) << parseError.toStdString();
    // The sizes must agree before the loop, because it indexes the actual list with positions of
    // the expected one; going on with a shorter list would read past its end.
    ASSERT_EQ(actual.size(), expected.size()) << document.toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        // The trace adds the position and expected path to a failure inside the loop, which would
        // otherwise show two strings without saying which element they belong to.
        SCOPED_TRACE(QStringLiteral("element %1: %2").arg(i).arg(expected[i].path).toStdString());
        EXPECT_EQ(actual[i].path, expected[i].path);
        EXPECT_EQ(actual[i].attributes, expected[i].attributes);
        EXPECT_EQ(actual[i].text, expected[i].text);
        // Everything is in the default namespace declared on the root.
        EXPECT_EQ(actual[i].namespaceUri, ChartDataFile::NamespaceUri);
    }
}

TEST(ChartDataFile, TextFormat) {
    // These checks use raw bytes because a parser hides what they are about: the XML declaration,
    // the indentation, the line ends and where the namespace is declared.
    const QByteArray document = wholeChartDocument(sampleChart(), sampleMasterData());
    const QList<QByteArray> lines = document.split('\n');
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    EXPECT_EQ(lines[1], "<CXDF Version=\"2\" xmlns=\"" + ChartDataFile::NamespaceUri.toUtf8() + "\">");
    EXPECT_EQ(lines[2], "    <MasterData>");
    // Indentation is four spaces a level: MasterData is one level below the root and has 4, Driver
    // is three levels below and has 12.
    EXPECT_TRUE(document.contains("\n            <Driver Version=\"14\" RefID=\"D4\""));
    EXPECT_TRUE(document.endsWith("</CXDF>\n"));
    EXPECT_FALSE(document.contains('\r'));
    // A single xmlns means the children inherit the root's namespace; elements created without it
    // could make the writer declare one again further down.
    EXPECT_EQ(document.count("xmlns"), 1);
}

TEST(ChartDataFile, FileNameOfThe5thOfMarchAndSave) {
    QTemporaryDir dir;
    // Neither ACME nor Chart Data exists in the fresh temporary directory, so the save has to
    // create both levels.
    const QString chartData = dir.filePath("ACME/Chart Data");
    ChartDataFile file(sampleMasterData());
    ASSERT_TRUE(file.NewChartDocument());
    ASSERT_TRUE(file.WriteChartFile(sampleChart(), 1, 1)) << file.errorString().toStdString();
    // The stamp in the name is month, day, year, hour and minute: 03 05 2026 06 30 for a start at
    // 06:30 on 5 March. On this date a swap of day and month would show as 0503. After it come D
    // for a driver, the driver's index 4, the surname and the forename.
    EXPECT_EQ(file.fileName(), "CXDF_030520260630_D_4_SURNAME4_Fore4.XML");
    ASSERT_TRUE(file.SaveChartDocument(chartData)) << file.errorString().toStdString();
    EXPECT_EQ(file.savedPath(), QDir(chartData).filePath(file.fileName()));
    EXPECT_EQ(readFile(file.savedPath()), file.documentText());
    // Only the finished file is there: no temporary file beside it.
    EXPECT_EQ(QDir(chartData).entryList(QDir::Files | QDir::Hidden), QStringList({file.fileName()}));

    // Without a driver the chart's vehicle names the file.
    ChartSaveInput chart = sampleChart();
    chart.driverKey.clear();
    chart.vehicleKey = "1";
    // The same object can be used again once NewChartDocument() has been called; the name below
    // must come from the second chart, with nothing left of the driver's name.
    ASSERT_TRUE(file.NewChartDocument());
    ASSERT_TRUE(file.WriteChartFile(chart, 1, 1));
    EXPECT_EQ(file.fileName(), "CXDF_030520260630_V_1_FG34 HIJ.XML");
}

TEST(ChartDataFile, FinishDateOnTheNextDay) {
    ChartSaveInput chart = sampleChart();
    // The activities run through one clock day from minute 0 to 1440, while the chart itself
    // starts with the last of them at 22:00 and goes on past midnight to 05:00. List order is
    // therefore not the order in which the chart's day passes.
    chart.activities = {activity('R', 0, 60), activity('C', 60, 240, 200), activity('R', 300, 1020),
                        activity('T', 1320, 120)};
    // Day bounds are counted in half minutes and activities in minutes, hence the factor 2. Here
    // dayStart is 2640 and dayEnd 600; an end below the start puts the finish on the next date, 6
    // March.
    chart.dayStart = 1320 * 2; // 22:00
    chart.dayEnd = 300 * 2;    // 05:00
    chart.portOperations = {{1, QDate(2026, 3, 6), "05:00"}, {2, QDate(2026, 3, 6), "05:01"}};
    const QList<Element> elements = parseElements(wholeChartDocument(chart, sampleMasterData()));
    const Element* tachographChart = findElement(elements, "/TachographChart");
    EXPECT_EQ(attribute(tachographChart, "StartDate"), "2026-03-05T22:00:00");
    EXPECT_EQ(attribute(tachographChart, "FinishDate"), "2026-03-06T05:00:00");
    const Element* port = findElement(elements, "/PortOperation");
    EXPECT_EQ(attribute(port, "ActivityDate"), "2026-03-06T05:00:00");
    // The count shows that 05:01 was dropped and not just written second: 05:00 on 6 March is the
    // finish itself and stays, a minute later is outside. Comparing clock times without their
    // dates would misjudge both, since 05:00 is earlier in the day than 22:00.
    EXPECT_EQ(std::count_if(elements.begin(), elements.end(),
                            [](const Element& e) { return e.path.endsWith("/PortOperation"); }),
              1);
}

// One row of the mode tests. The name becomes part of the test's name, so it must be unique and
// consist of letters and digits; modes is the expected text in the form that modes() builds.
struct ModesCase {
    const char* name;
    QList<ChartActivity> activities;
    const char* modes;
};

class ChartDataFileModes : public ::testing::TestWithParam<ModesCase> {};

TEST_P(ChartDataFileModes, WrittenActivityModes) {
    // Just the activities are replaced; the day bounds stay those of the sample, so the expected
    // modes depend on the activity list and not on where the day starts or ends.
    ChartSaveInput chart = sampleChart();
    chart.activities = GetParam().activities;
    EXPECT_EQ(modes(wholeChartDocument(chart, sampleMasterData())), GetParam().modes);
}

// The letters are translated on writing: C becomes D, T becomes A, D becomes P, R stays, and a
// letter without a translation, such as X, becomes a question mark. In the first case the rests at
// minutes 120 and 220 close the list and vanish, while the one at 60 stays because an activity
// follows it. With rests alone nothing remains, so the list element itself is absent. In the third
// case C at minute 60 lasts 0 minutes and is left out, so A takes the start 01:00:00.
INSTANTIATE_TEST_SUITE_P(
    Activities, ChartDataFileModes,
    ::testing::Values(ModesCase{"trailingRestsDropped",
                                {activity('C', 0, 60), activity('R', 60, 30), activity('D', 90, 30),
                                 activity('R', 120, 100), activity('R', 220, 1220)},
                                "D@00:00:00,R@01:00:00,P@01:30:00"},
                      ModesCase{"restsOnly", {activity('R', 0, 700), activity('R', 700, 740)}, "none"},
                      ModesCase{"zeroDurationLeftOut",
                                {activity('R', 0, 60), activity('C', 60, 0), activity('T', 60, 30),
                                 activity('X', 90, 30), activity('R', 120, 1320)},
                                "R@00:00:00,A@01:00:00,?@01:30:00"}),
    [](const ::testing::TestParamInfo<ModesCase>& param) { return std::string(param.param.name); });

TEST(ChartDataFile, NamePartsFromMasterDataStaySafe) {
    // Slashes, backslashes and control characters each turn into one underscore, while an
    // apostrophe is kept. Two dots in a row become two underscores: in "J. Smith..." the first
    // pair is replaced, the third dot stays, and so does the single dot after J.
    EXPECT_EQ(ChartDataFile::safeNamePart("O'Neil/Smith"), "O'Neil_Smith");
    EXPECT_EQ(ChartDataFile::safeNamePart("a\tb\\c"), "a_b_c");
    EXPECT_EQ(ChartDataFile::safeNamePart("J. Smith..."), "J. Smith__.");

    MasterData data = sampleMasterData();
    QList<Tdriver_record> drivers = data.drivers();
    // Surname and forename both carry path separators and double dots, and the forename a control
    // character as well. The drivers list is a copy, so the change takes effect through setData(),
    // which takes the five lists together; the other four are handed back unchanged.
    drivers[0].surname = "../../../etc";
    drivers[0].forename = QString("x") + QChar(0x01) + "y/..";
    data.setData(data.sites(), data.weeks(), drivers, data.vehicles(), data.faults());
    ChartSaveInput chart = sampleChart();
    chart.driverKey = "0";

    QTemporaryDir dir;
    const QString chartData = dir.filePath("Chart Data");
    ChartDataFile file(data);
    ASSERT_TRUE(file.NewChartDocument());
    ASSERT_TRUE(file.WriteChartFile(chart, 1, 1));
    const QString name = file.fileName();
    EXPECT_FALSE(name.contains('/') || name.contains('\\') || name.contains("..")) << name.toStdString();
    for (const QChar c : name) {
        EXPECT_GE(c.unicode(), 0x20);
    }
    ASSERT_TRUE(file.SaveChartDocument(chartData));
    // The name check above looks at the string; this one looks at the outcome. The file must lie
    // directly in the chart data directory, and nothing else may have appeared beside that
    // directory.
    EXPECT_EQ(QFileInfo(file.savedPath()).absolutePath(), QDir(chartData).absolutePath());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"Chart Data"}));
}

// A driver's name longer than a file name may be: the name part of the file name is cut at a whole
// character, the file is written, and it holds the full name.
TEST(ChartDataFile, ALongNameIsCutInTheFileNameOnly) {
    MasterData data = sampleMasterData();
    QList<Tdriver_record> drivers = data.drivers();
    // Driver 4 is the one sampleChart() names. The surname takes 300 bytes in UTF-8 and the
    // forename 160, so the two exceed what a file name component may hold on common file systems.
    drivers[4].surname = QString(150, QChar(0x017D));                    // two bytes each
    drivers[4].forename = QString::fromUcs4(U"\U0001F69A").repeated(40); // four bytes each
    data.setData(data.sites(), data.weeks(), drivers, data.vehicles(), data.faults());

    QTemporaryDir dir;
    ChartDataFile file(data);
    ASSERT_TRUE(file.NewChartDocument());
    ASSERT_TRUE(file.WriteChartFile(sampleChart(), 1, 1));
    const QString name = file.fileName();
    // The limit is in bytes, not characters, so the name is measured after conversion to UTF-8.
    // The cut has to come out of the name part: the stamp, the driver's index and the extension
    // stay whole.
    EXPECT_LE(name.toUtf8().size(), ChartDataFile::kMaxFileNameBytes);
    EXPECT_TRUE(name.startsWith("CXDF_030520260630_D_4_\u017D\u017D")) << name.toStdString();
    EXPECT_TRUE(name.endsWith(".XML"));
    // A forename character is a surrogate pair in a QString. Half a pair has no UTF-8 form and
    // would come back as something else, so the round trip exposes a bad cut.
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name); // no character cut in two
    ASSERT_TRUE(file.SaveChartDocument(dir.path())) << file.errorString().toStdString();
    const QString xml = QString::fromUtf8(readFile(file.savedPath()));
    EXPECT_TRUE(xml.contains("Surname=\"" + drivers[4].surname + "\"")) << file.savedPath().toStdString();
    EXPECT_TRUE(xml.contains("Forename=\"" + drivers[4].forename + "\""));
}

// One faulty input: change spoils a valid chart, fileCount and fileNumber go to WriteChartFile()
// as they are, and reason is a fragment that the error text must contain.
struct BadChartCase {
    const char* name;
    std::function<void(ChartSaveInput&)> change;
    int fileCount;
    int fileNumber;
    const char* reason;
};

class ChartDataFileBadInput : public ::testing::TestWithParam<BadChartCase> {};

TEST_P(ChartDataFileBadInput, ClearReasonAndNoFile) {
    const BadChartCase& c = GetParam();
    ChartSaveInput chart = sampleChart();
    // Two valid routes cover rows 1 to 2 and 3 to 4; rows count from 1 and both ends belong to the
    // route. They are set before change runs, so a case can spoil one of them or clear the list.
    chart.routes = {{"0", 1, 2, 0, 0, "", ""}, {"1", 3, 4, 0, 0, "", ""}};
    c.change(chart);
    QTemporaryDir dir;
    ChartDataFile file(sampleMasterData());
    ASSERT_TRUE(file.NewChartDocument());
    EXPECT_FALSE(file.WriteChartFile(chart, c.fileCount, c.fileNumber));
    EXPECT_TRUE(file.errorString().contains(c.reason)) << file.errorString().toStdString();
    // A failed fill must also block the save, so a caller that overlooks the first false still
    // gets no half-filled file.
    EXPECT_FALSE(file.SaveChartDocument(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// Keys are zero-based positions, so the first bad one equals the size of the list: driver 5 of 5,
// vehicle 3 of 3. Route rows count from 1, which makes 0 too low and 6 too high for five
// activities. A file count above 1 has to equal the number of routes, and the file number picks
// the route: the cases that spoil routes[1] ask for file 2 of 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartDataFileBadInput,
    ::testing::Values(
        BadChartCase{"isoDate", [](ChartSaveInput& c) { c.date = "2026-03-05"; }, 1, 1, "not a dd/mm/yyyy date"},
        BadChartCase{"noSuchDay", [](ChartSaveInput& c) { c.date = "31/02/2026"; }, 1, 1, "not a dd/mm/yyyy date"},
        BadChartCase{"driverPastTheEnd", [](ChartSaveInput& c) { c.driverKey = "5"; }, 1, 1,
                     "driver 5 is not in the master data (5 drivers)"},
        BadChartCase{"driverNotANumber", [](ChartSaveInput& c) { c.driverKey = "x"; }, 1, 1, "driver x is not"},
        BadChartCase{"vehiclePastTheEnd",
                     [](ChartSaveInput& c) {
                         // With the routes cleared, the chart's own key is the one vehicle named
                         // in the input, so the message has to be about it.
                         c.vehicleKey = "3";
                         c.routes.clear();
                     },
                     1, 1, "vehicle 3 is not in the master data (3 vehicles)"},
        BadChartCase{"routeVehicle", [](ChartSaveInput& c) { c.routes[1].vehicleKey = "-1"; }, 2, 2, "vehicle -1"},
        BadChartCase{"nobodyAssigned",
                     [](ChartSaveInput& c) {
                         c.driverKey.clear();
                         c.vehicleKey.clear();
                         c.routes.clear();
                     },
                     1, 1, "neither a driver nor a vehicle"},
        BadChartCase{"fault",
                     [](ChartSaveInput& c) {
                         // Position 1 exists and 3 does not; one bad entry rejects the chart, and
                         // the message names that entry, not the selection as a whole.
                         c.faultSelection = {1, 3};
                     },
                     1, 1, "fault 3 is not"},
        BadChartCase{"portTime",
                     [](ChartSaveInput& c) {
                         c.portOperations = {{1, QDate(2026, 3, 5), "ab:cd"}};
                     },
                     1, 1, "port operation 1"},
        BadChartCase{"routeBeforeTheFirst", [](ChartSaveInput& c) { c.routes[0].firstRow = 0; }, 2, 1,
                     "route 1 covers activities 0 to 2 of 5"},
        BadChartCase{"routePastTheLast", [](ChartSaveInput& c) { c.routes[1].lastRow = 6; }, 2, 2, "of 5"},
        BadChartCase{"moreFilesThanRoutes", [](ChartSaveInput&) {}, 3, 3, "does not match the chart's 2 routes"}),
    [](const ::testing::TestParamInfo<BadChartCase>& param) { return std::string(param.param.name); });

// A disk that fills up during the write: the save fails with the reason and leaves no file, not even an
// empty one, where an earlier chart's file stays untouched.
TEST(ChartDataFile, AFullDiskFailsTheSave) {
    QTemporaryDir dir;
    const QString chartData = dir.filePath("Chart Data");
    ChartDataFile file(sampleMasterData());
    ASSERT_TRUE(file.NewChartDocument());
    ASSERT_TRUE(file.WriteChartFile(sampleChart(), 1, 1));
    ASSERT_TRUE(QDir().mkpath(chartData));
    const QString earlier = QDir(chartData).filePath(file.fileName());
    // The earlier file has exactly the name the save is going to use, so writing straight into the
    // target would already have emptied it when the space ran out.
    ASSERT_TRUE(writeFile(earlier, "an earlier chart"));
    // Starts as true so that the check after the block can pass only through the value returned by
    // the save.
    bool saved = true;
    {
        // The disk object lives in this block alone, so it is destroyed before the checks below
        // read the directory.
        test_support::SmallDisk disk(200);
        ASSERT_TRUE(disk.active());
        saved = file.SaveChartDocument(chartData);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(readFile(earlier), "an earlier chart");
    // Hidden files are listed too, because a leftover temporary file might carry a leading dot.
    EXPECT_EQ(QDir(chartData).entryList(QDir::Files | QDir::Hidden), QStringList({file.fileName()}));
}

TEST(ChartDataFile, SaveFailureLeavesNothing) {
    QTemporaryDir dir;
    const QString notADirectory = dir.filePath("Chart Data");
    // A plain file occupies the directory's path, so creating the directory fails whatever rights
    // the test runs with.
    ASSERT_TRUE(writeFile(notADirectory, "a file where the directory should be"));
    ChartDataFile file(sampleMasterData());
    ASSERT_TRUE(file.NewChartDocument());
    ASSERT_TRUE(file.WriteChartFile(sampleChart(), 1, 1));
    EXPECT_FALSE(file.SaveChartDocument(notADirectory));
    EXPECT_TRUE(file.errorString().contains("could not be created")) << file.errorString().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"Chart Data"}));

    // An empty path is refused with its own message. Passed on to QDir it would mean the current
    // directory, and the file would land wherever the program was started.
    EXPECT_FALSE(file.SaveChartDocument(""));
    EXPECT_EQ(file.errorString(), "no chart data directory is set");

    // A document is filled once; a second fill needs a new document.
    EXPECT_FALSE(file.WriteChartFile(sampleChart(), 1, 1));
}
