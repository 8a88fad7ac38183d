/*
 * Follows an assigned chart from the accept button to the next one: the checks, the chart data
 * files, the move of the scan to EVALUATED, the archive entry and the panel prepared for another
 * day. The fixture works in a temporary folder and passes engine, panel, queue and paths to each
 * save as one context. A test assigns values, saves, and compares the folders, the panel, the
 * engine and the host's log. Failures come from a folder that refuses files, names already taken
 * and a full disk, and show what must stay unchanged when a file cannot be written.
 */
#include "assignment/AssignmentFixture.h"

#include "archive/ChartArchive.h"
#include "common/FailingFileSystem.h"
#include "common/SmallDisk.h"
#include "workflow/ImageQueue.h"
#include "workflow/save/ChartSaveInputs.h"
#include "workflow/save/SaveAndNext.h"

#include <QTemporaryDir>

using Box = AssignmentPanelModel::Box;

// Writes all host calls into one list, so a test can check their order as well as their content.
// Warnings carry a prefix by which they are picked out again.
class RecordingSaveHost : public SaveHost {
public:
    QStringList log;
    void closeRearView() override { log << QStringLiteral("rear closed"); }
    void showCentreFieldPage() override { log << QStringLiteral("centre page"); }
    void warning(const QString& text) override { log << QStringLiteral("warning ") + text; }
    void focusEndKm() override { log << QStringLiteral("focus end km"); }
    // The filter matches the text anywhere in an entry, so no other log entry may contain it.
    QStringList warnings() const { return log.filter(QStringLiteral("warning ")); }
};

// A chart of Tuesday 10 November 2026 (rest to 06:00, a 2-hour drive of 80 km, rest) assigned on the
// panel of AssignmentFixture, with a chart data folder and a queue of two scans.
class SaveFixture : public AssignmentFixture {
protected:
    SaveFixture() {
        // The fatal ASSERT macros return from the function and cannot be used in a constructor, so
        // a bad folder is only recorded here.
        EXPECT_TRUE(m_tmp.isValid());
        m_chartData = m_tmp.filePath(QStringLiteral("Chart Data"));
        // Times count 120 to the hour: 720 is 06:00 and 960 is 08:00, the two hours of the drive.
        m_engine.chart(1).dayStart = 720;
        m_engine.chart(1).dayEnd = 960;
        m_engine.totalsCopies.km = 80;
        m_panel.MskPickerDateChange(QDate(2026, 11, 10));
        m_queueHost.directory = m_tmp.filePath(QStringLiteral("Scans"));
        // Opening a file for writing does not create its folder, so the scans need this one
        // beforehand.
        QDir().mkpath(m_queueHost.directory);
        m_queueHost.queue = &m_queue;
    }

    // An empty name leaves its box as it is and does not clear an earlier choice. The readings are
    // passed as text, the way they are typed.
    void assign(const QString& driver, const QString& vehicle, const char* start, const char* end) {
        if (!driver.isEmpty()) {
            choose(Box::DriverName, driver);
        }
        if (!vehicle.isEmpty()) {
            choose(Box::VehicleName, vehicle);
        }
        m_panel.kmStart = QString::fromLatin1(start);
        m_panel.kmEnd = QString::fromLatin1(end);
    }
    void queueScans(const QStringList& names, QueueOptions options = {}) {
        // The options must be in place before the folder is listed, because they decide which
        // image becomes current.
        m_queueHost.options = options;
        const QByteArray scan = QueueFixtureScan::bytes();
        for (const QString& name : names) {
            // The file is closed when the object goes out of scope at the end of each pass, so the
            // scan is complete on disk before the folder is listed. A fatal failure here ends only
            // this helper, not the calling test.
            QFile f(QDir(m_queueHost.directory).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(scan);
        }
        ASSERT_TRUE(m_queue.ListBitmapFiles());
    }
    SaveOutcome save() {
        // Put together anew for each save, so it picks up a chart folder or a modified flag that
        // the test has just changed.
        SaveAndNext::Context context{m_engine, m_panel, m_master, m_chartData, &m_queue, m_chartModified, QString()};
        return m_save.BtnAcceptClick(context);
    }
    // Hidden files are listed too, so a leftover hidden file would be noticed. Folders are not
    // listed, and a folder that does not exist gives an empty list.
    QStringList chartFiles() const { return QDir(m_chartData).entryList(QDir::Files | QDir::Hidden); }
    QStringList evaluated() const {
        return QDir(QDir(m_queueHost.directory).filePath(QStringLiteral("EVALUATED"))).entryList(QDir::Files);
    }

    // A blank scan of an accepted size, made by the queue tests' fixture.
    struct QueueFixtureScan : QueueFixture {
        static QByteArray bytes() { return scanBytes(); }
        // testing::Test declares this as pure virtual; the empty body makes the struct a complete
        // class, though only its static function is used.
        void TestBody() override {}
    };

    // Deletes the folder and all files in it when the test ends.
    QTemporaryDir m_tmp;
    QString m_chartData;
    bool m_chartModified = false;
    RecordingSaveHost m_saveHost;
    // The disk, until a test makes a folder refuse the files.
    test_support::FailingFileSystem m_fileSystem{test_support::FailingFileSystem::Step::None};
    // Built on the host and the file system above it, so it has to be declared after them; the
    // same holds for the queue and its host.
    SaveAndNext m_save{m_saveHost, m_clock, m_fileSystem};
    RecordingQueueHost m_queueHost;
    ImageQueue m_queue{m_queueHost};
};

// Each case breaks one rule and expects exactly one warning, no matter which checks would follow.
// 2501 - 500 = 2001 km is too much, and the two cases after it use a plain 100 km so that the
// kilometre checks let them through.
TEST_F(SaveFixture, ChecksStopInOrderWithTheirMessages) {
    const QString cannot = QStringLiteral("\r\nThe chart cannot be saved");
    struct {
        const char* driver;
        const char* vehicle;
        const char* start;
        const char* end;
        QString warning;
    } cases[] = {
        {"HAWKSBY,Jonah", "", "500", "400", QStringLiteral(" Start Km  > End Km ") + cannot},
        {"HAWKSBY,Jonah", "", "500", "2501", QStringLiteral("Km difference is too big.") + cannot},
        {"", "", "100", "200", QStringLiteral("You must specify a driver or a vehicle") + cannot},
        // Finished on 30 June 2026, before the chart of 10 November.
        {"ELLERBY,Priya", "", "100", "200",
         QStringLiteral("The driver employment date falls outside the chart start date ") + cannot},
    };
    for (const auto& c : cases) {
        m_saveHost.log.clear();
        // Filling the lists again removes the choice of the preceding case, which assign would
        // keep for an empty name.
        m_panel.FillSelectionLists(QStringLiteral("Chauf"));
        m_panel.FillSelectionLists(QStringLiteral("Vehic"));
        assign(QString::fromLatin1(c.driver), QString::fromLatin1(c.vehicle), c.start, c.end);
        const SaveOutcome outcome = save();
        EXPECT_EQ(outcome.stage, SaveOutcome::Stage::Checked) << c.start << " " << c.end;
        EXPECT_EQ(m_saveHost.warnings(), QStringList(QStringLiteral("warning ") + c.warning));
        // The rear view is closed and the centre page shown before the warning, so the operator
        // sees the fields it speaks of.
        EXPECT_EQ(m_saveHost.log.mid(0, 2), QStringList({"rear closed", "centre page"}));
    }
    EXPECT_TRUE(chartFiles().isEmpty());

    // A start odometer that is not a number.
    m_saveHost.log.clear();
    m_panel.kmStart = QStringLiteral("1O0");
    // The driver of the last case is still chosen and would fail the employment check as well, so
    // this message shows that the readings are tested first.
    EXPECT_EQ(save().message, QStringLiteral(" Bad kilometer") + cannot);
    EXPECT_TRUE(chartFiles().isEmpty());
}

// Both limits count as employed days: a start on the chart's date passes, one a day later does
// not, and a finish the day before is outside. An empty date sets no limit. A date in another
// notation is reported as unreadable instead of being taken for either answer.
TEST(DriverEmployment, EmptyDatesAreOpenEnded) {
    Tdriver_record driver;
    const QDate chart(2026, 11, 10);
    const struct {
        const char* start;
        const char* finish;
        SaveAndNext::Employment expected;
    } cases[] = {
        {"2026-11-10T00:00:00", "2099-12-31", SaveAndNext::Employment::Employed}, // starts on the chart date
        {"2026-11-11T00:00:00", "2099-12-31", SaveAndNext::Employment::Outside},
        {"2018-01-01", "", SaveAndNext::Employment::Employed}, // still employed
        {"", "", SaveAndNext::Employment::Employed},
        {"2018-01-01", "2026-11-09", SaveAndNext::Employment::Outside},
        {"2018-01-01", "31/12/2099", SaveAndNext::Employment::Unreadable},
    };
    for (const auto& c : cases) {
        driver.startDate = QString::fromLatin1(c.start);
        driver.finishDate = QString::fromLatin1(c.finish);
        EXPECT_EQ(SaveAndNext::employmentOf(driver, chart), c.expected) << c.start << " / " << c.finish;
    }
}

TEST_F(SaveFixture, SavedChartGoesToEvaluatedAndTheNextChartIsPrepared) {
    // Two scans are needed to see that the queue moves on after the first has been filed.
    queueScans({QStringLiteral("SCAN0001.BMP"), QStringLiteral("SCAN0002.BMP")});
    // Driver 3 has no FinishDate: still employed.
    assign(QStringLiteral("ROSEDALE,Kira"), QStringLiteral("PN72 GLE"), "120500", "120580");
    m_panel.fromPlace = QStringLiteral("GOOLE");
    m_panel.setToPlace(QStringLiteral("HULL"));
    m_panel.comment = QStringLiteral("late start");
    // Selections count from 0, so 1 and 3 come out as the faults F02 and F04.
    m_values.faultSelection = {1, 3};
    m_values.portOperations = {Tport_record{1, QDate(2026, 11, 10), QStringLiteral("07:30")}};
    m_chartModified = true;

    const SaveOutcome outcome = save();
    ASSERT_TRUE(outcome.saved()) << outcome.message.toStdString();
    // The name is built from month, day and year, the start time, the driver's key and the
    // driver's name, whose comma turns into an underscore: 11102026, then 0600, then 3.
    EXPECT_EQ(chartFiles(), QStringList(QStringLiteral("CXDF_111020260600_D_3_ROSEDALE_Kira.XML")));
    QFile file(QDir(m_chartData).filePath(chartFiles().value(0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(file.readAll());
    // Looks for single fragments, one for each kind of input, so the order of other elements does
    // not matter here.
    for (const char* part :
         {"<TachographFault Version=\"2\" ReferenceCode=\"F02\"/>",
          "<TachographFault Version=\"2\" ReferenceCode=\"F04\"/>",
          "<PortOperation ActivityDate=\"2026-11-10T07:30:00\"/>", "<ChartModified>Y</ChartModified>",
          "<Comment>late start</Comment>", "<Odometer>120580</Odometer>",
          "<AMode AMType=\"D\" StartTime=\"06:00:00\" Distance=\"80\" Fuel=\"0\"/>"}) {
        EXPECT_TRUE(xml.contains(QString::fromLatin1(part))) << part;
    }

    // The image went to EVALUATED and the queue moved on.
    EXPECT_EQ(evaluated(), QStringList(QStringLiteral("SCAN0001.BMP")));
    EXPECT_EQ(m_queue.currentName(), QStringLiteral("SCAN0002.BMP"));

    // The next chart: Wednesday for a site working Monday to Saturday, the end values carried.
    EXPECT_EQ(m_panel.date, QDate(2026, 11, 11));
    // The reading and the place where this chart ended become the start of the next, while the
    // end, the destination and the comment are emptied. The driver stays chosen.
    EXPECT_EQ(m_panel.kmStart, QStringLiteral("120580"));
    EXPECT_EQ(m_panel.kmEnd, QStringLiteral("0"));
    EXPECT_EQ(m_panel.fromPlace, QStringLiteral("HULL"));
    EXPECT_EQ(m_panel.toPlace, QString());
    EXPECT_EQ(m_panel.comment, QString());
    EXPECT_EQ(m_panel.driverName.text, QStringLiteral("ROSEDALE,Kira"));
    // The engine's chart must agree with the panel, or the next save would work from values the
    // operator does not see.
    const TDisque& chart = m_engine.chart(1);
    EXPECT_EQ(chart.date, "11/11/2026");
    EXPECT_EQ(chart.startOdometer, 120580);
    EXPECT_EQ(chart.endOdometer, 0);
    EXPECT_EQ(chart.fromPlace, "HULL");
    // The finished chart's routes must not reach the next one, whose rows are different.
    EXPECT_TRUE(chart.routes.empty());
    // The start is already carried over, so the cursor goes to the end reading, and this is the
    // last call of the save.
    EXPECT_EQ(m_saveHost.log.last(), QStringLiteral("focus end km"));
}

TEST_F(SaveFixture, RearImagesGoWithTheFrontInBothSequences) {
    // Front first: [F1, R1, F2, R2] with F1 current; rear first: [R1, F1, R2, F2] with F1 current.
    queueScans({"A1.BMP", "A2.BMP", "A3.BMP", "A4.BMP"}, QueueOptions{true, 0, 0});
    assign(QString(), QStringLiteral("PN21 WFD"), "0", "80");
    // One save files two images: the current front A1 and the rear A2 behind it. The next front,
    // A3, becomes current.
    ASSERT_TRUE(save().saved());
    EXPECT_EQ(evaluated(), QStringList({"A1.BMP", "A2.BMP"}));
    EXPECT_EQ(m_queue.currentName(), QStringLiteral("A3.BMP"));
}

TEST_F(SaveFixture, RearFirstSequenceTakesThePreviousImage) {
    queueScans({"B1.BMP", "B2.BMP", "B3.BMP", "B4.BMP"}, QueueOptions{true, 1, 0});
    // In this sequence the rear comes first, so the second file is the current one. The save files
    // B1 along with B2 and skips B3, the rear of the next chart, to stop at B4.
    ASSERT_EQ(m_queue.currentName(), QStringLiteral("B2.BMP"));
    assign(QString(), QStringLiteral("PN21 WFD"), "0", "80");
    ASSERT_TRUE(save().saved());
    EXPECT_EQ(evaluated(), QStringList({"B1.BMP", "B2.BMP"}));
    EXPECT_EQ(m_queue.currentName(), QStringLiteral("B4.BMP"));
}

// Checks both limits on the next date: days the site does not work are passed over, from the 11th
// across Saturday and Sunday to the 14th, but a date after today is not offered.
TEST_F(SaveFixture, NextDateSkipsTheWeekendButNeverPassesToday) {
    // Friday 11 December 2026 on a Monday-to-Friday site: Monday 14th. Today is Wednesday 16th.
    assign(QStringLiteral("HAWKSBY,Jonah"), QString(), "0", "0");
    m_panel.MskPickerDateChange(QDate(2026, 12, 11));
    ASSERT_TRUE(save().saved());
    EXPECT_EQ(m_panel.date, QDate(2026, 12, 14));
    // A chart of today, Wednesday: Thursday would be later than today, so the next chart is today's too.
    m_panel.MskPickerDateChange(QDate(2026, 12, 16));
    ASSERT_TRUE(save().saved());
    EXPECT_EQ(m_panel.date, QDate(2026, 12, 16));
}

TEST_F(SaveFixture, AFolderThatRefusesTheFileKeepsEverything) {
    queueScans({QStringLiteral("SCAN0001.BMP"), QStringLiteral("SCAN0002.BMP")});
    // Created beforehand, so that writing into the folder fails and not creating it.
    ASSERT_TRUE(QDir().mkpath(m_chartData));
    assign(QStringLiteral("HAWKSBY,Jonah"), QStringLiteral("PN21 WFD"), "1000", "1080");
    m_panel.setToPlace(QStringLiteral("LEEDS"));
    m_values.faultSelection = {0};
    // The path is passed in the encoding used for file names on this system.
    m_fileSystem.refuseFolder(QFile::encodeName(m_chartData).toStdString());

    const SaveOutcome outcome = save();
    EXPECT_EQ(outcome.stage, SaveOutcome::Stage::WriteFailed);
    ASSERT_EQ(m_saveHost.warnings().size(), 1);
    const QString message = m_saveHost.warnings().first();
    // The message shows the path with the platform's own separators, so the expected text is
    // converted too.
    EXPECT_TRUE(message.contains(QStringLiteral("The chart data file cannot be written into the folder ") +
                                 QDir::toNativeSeparators(m_chartData)))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("The chart cannot be saved")));
    EXPECT_GT(message.count(QStringLiteral("\r\n")), 1); // the reason has a line of its own
    EXPECT_TRUE(chartFiles().isEmpty());
    // The image stays current, the chart keeps its assignment, nothing is prepared for the next one.
    EXPECT_TRUE(evaluated().isEmpty());
    EXPECT_EQ(m_queue.currentName(), QStringLiteral("SCAN0001.BMP"));
    EXPECT_EQ(m_panel.kmEnd, QStringLiteral("1080"));
    EXPECT_EQ(m_panel.toPlace, QStringLiteral("LEEDS"));
    EXPECT_EQ(m_values.faultSelection, QList<int>({0}));
    // The assignment had already reached the engine when the write failed, and it stays there, so
    // another save can start from the same values.
    EXPECT_EQ(m_engine.chart(1).endOdometer, 1080);
}

TEST_F(SaveFixture, AMissingFolderIsCreated) {
    // Neither level of this path exists yet, so both have to be created.
    m_chartData = m_tmp.filePath(QStringLiteral("account/Chart Data"));
    assign(QString(), QStringLiteral("PN21 WFD"), "0", "80");
    ASSERT_TRUE(save().saved());
    EXPECT_EQ(chartFiles().size(), 1);
}

// One chart with two vehicles gives two files, and they are written together or not at all. A name
// in use is never overwritten, whether a file or a folder holds it.
TEST_F(SaveFixture, AFileInTheWayOfOneRouteStopsTheWholeChartAndNothingIsReplaced) {
    // Five activities; rows 1..2 with vehicle 0, rows 3..4 with vehicle 1: two route files.
    TRecap& list = m_engine.activityList(1);
    list.ClearAndFree();
    list.add(TActivite::create('C', 0, 240, 40));
    list.add(TActivite::create('R', 240, 120));
    list.add(TActivite::create('C', 360, 240, 50));
    list.add(TActivite::create('T', 600, 120));
    // Runs from 720 to 2880 and closes the 24 hours. As the last activity it belongs to no route.
    list.add(TActivite::create('R', 720, 2160));
    assign(QStringLiteral("HAWKSBY,Jonah"), QStringLiteral("PN21 WFD"), "100", "190");
    TDisque& chart = m_engine.chart(1);
    chart.routes.clear();
    // The readings follow the rows: 100 + 40 = 140 for the first route and 140 + 50 = 190 for the
    // second, which matches the end on the panel.
    chart.routes.push_back(std::make_unique<TTournee>(TTournee{1, "0", 100, 140, "A", "B", 1, 2}));
    chart.routes.push_back(std::make_unique<TTournee>(TTournee{2, "1", 140, 190, "B", "C", 3, 4}));

    // The first route's name is taken by another chart's file; the second by a folder.
    ASSERT_TRUE(QDir().mkpath(m_chartData));
    // The names differ only in the start time of the route: 0 is 00:00, and 360 at 120 to the hour
    // is 03:00.
    const QString first = QDir(m_chartData).filePath(QStringLiteral("CXDF_111020260000_D_0_HAWKSBY_Jonah.XML"));
    const QString second = QDir(m_chartData).filePath(QStringLiteral("CXDF_111020260300_D_0_HAWKSBY_Jonah.XML"));
    {
        QFile earlier(first);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier save");
    }
    ASSERT_TRUE(QDir().mkpath(second));

    const SaveOutcome outcome = save();
    EXPECT_EQ(outcome.stage, SaveOutcome::Stage::WriteFailed);
    EXPECT_TRUE(outcome.files.paths.isEmpty());
    EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(first))) << outcome.message.toStdString();
    // Both paths are named, so the operator learns of all the obstacles at once and not one with
    // each attempt.
    EXPECT_TRUE(outcome.message.contains(QDir::toNativeSeparators(second))) << outcome.message.toStdString();
    // The folder that blocks the second name is not listed, so the earlier file alone means that
    // nothing new was written.
    EXPECT_EQ(chartFiles(), QStringList(QStringLiteral("CXDF_111020260000_D_0_HAWKSBY_Jonah.XML")));
    QFile kept(first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier save"));
    EXPECT_EQ(chart.routes.size(), 2u); // the routes stay for another try

    // The other chart's file is never replaced; once it has been dealt with, both files are written.
    QDir(second).removeRecursively();
    // The second name is free now, but the first is still taken, so this attempt fails as well.
    EXPECT_FALSE(save().saved());
    ASSERT_TRUE(QFile::remove(first));
    m_saveHost.log.clear();
    ASSERT_TRUE(save().saved());
    EXPECT_EQ(chartFiles().size(), 2);
}

TEST_F(SaveFixture, ChartSaveInputIsWhatTheFileIsWrittenFrom) {
    assign(QStringLiteral("HAWKSBY,Jonah"), QStringLiteral("PN21 WFD"), "10", "90");
    // Moves the panel's values into the engine. The input below is read from the engine, so
    // without this step it would lack the driver and the readings.
    ASSERT_TRUE(m_panel.CommitAssignment(false));
    const ChartSaveInput input = chartSaveInput(m_engine, 1, m_values, true);
    EXPECT_EQ(input.date, QStringLiteral("10/11/2026"));
    EXPECT_EQ(input.dayStart, 720);
    EXPECT_EQ(input.driverKey, QStringLiteral("0"));
    EXPECT_EQ(input.activities.size(), 3);
    EXPECT_EQ(input.activities.at(1).km, 80);
    // No route was entered, yet there is one, ending at the 90 km typed on the panel.
    ASSERT_EQ(input.routes.size(), 1);
    EXPECT_EQ(input.routes.first().endKm, 90);
    EXPECT_EQ(input.totalKm, 80);
    EXPECT_TRUE(input.chartModified);
}

TEST_F(SaveFixture, SavedChartsGoIntoTheArchiveAndAFullDiskThereLosesNoChart) {
    queueScans({QStringLiteral("SCAN0001.BMP"), QStringLiteral("SCAN0002.BMP"), QStringLiteral("SCAN0003.BMP")});
    assign(QStringLiteral("ROSEDALE,Kira"), QString(), "120500", "120580");
    const QString archiveFile = ChartArchive::archivePath(m_tmp.path());
    // Sets the scan's name before each save, because that name is stored in the archive with the
    // chart.
    const auto saveWithArchive = [&](const char* scan) {
        m_engine.chartFileName = scan;
        SaveAndNext::Context context{m_engine, m_panel, m_master, m_chartData, &m_queue, m_chartModified, archiveFile};
        return m_save.BtnAcceptClick(context);
    };
    ASSERT_TRUE(saveWithArchive("SCAN0001.BMP").saved());
    EXPECT_TRUE(m_saveHost.warnings().isEmpty()) << m_saveHost.warnings().join('\n').toStdString();
    {
        // The archive is closed at the end of this block, before its bytes are read and the next
        // save opens it.
        ChartArchive archive(archiveFile);
        const auto charts = archive.driverCharts(QStringLiteral("D104"), 3, QDate(2026, 11, 10), QDate(2026, 11, 10));
        ASSERT_TRUE(charts && charts->size() == 1) << archive.errorString().toStdString();
        EXPECT_EQ(charts->front().scan, QStringLiteral("SCAN0001.BMP"));
        EXPECT_EQ(charts->front().file, QStringLiteral("CXDF_111020260600_D_3_ROSEDALE_Kira.XML"));
    }

    // The disk fills while the archive writes: the chart data file is saved and the image moves on, the
    // operator is told, and the archive is as it was.
    QFile archiveBytes(archiveFile);
    ASSERT_TRUE(archiveBytes.open(QIODevice::ReadOnly));
    const QByteArray before = archiveBytes.readAll();
    archiveBytes.close();
    // The first save carried 120580 over as the start and put the end back to 0; without a higher
    // end the kilometre check would stop this save.
    m_panel.kmEnd = QStringLiteral("120700");
    // Declared outside the block, since the small disk lasts only until the end of it and the
    // result is examined afterwards.
    SaveOutcome full;
    {
        test_support::SmallDisk disk(4096);
        ASSERT_TRUE(disk.active());
        full = saveWithArchive("SCAN0002.BMP");
    }
    // A chart counts as saved once its file is written; a failing archive is reported separately
    // in archiveError.
    ASSERT_TRUE(full.saved()) << full.message.toStdString();
    EXPECT_EQ(chartFiles().size(), 2);
    EXPECT_EQ(evaluated(), QStringList({QStringLiteral("SCAN0001.BMP"), QStringLiteral("SCAN0002.BMP")}));
    EXPECT_FALSE(full.archiveError.isEmpty());
    // The log was not emptied in between, so one entry means that the first save gave no warning
    // and the second exactly one.
    ASSERT_EQ(m_saveHost.warnings().size(), 1);
    EXPECT_TRUE(m_saveHost.warnings()[0].contains(SaveTexts().archiveFailed)) << m_saveHost.warnings()[0].toStdString();
    ASSERT_TRUE(archiveBytes.open(QIODevice::ReadOnly));
    EXPECT_EQ(archiveBytes.readAll(), before);
    archiveBytes.close();

    // The files are the source of truth: importing the folder later completes the archive.
    ChartArchive archive(archiveFile);
    const ChartArchive::ImportSummary imported = archive.importFolder(m_chartData);
    // The folder holds two files: the first chart is already in the archive and stays unchanged,
    // the second is added, which makes two.
    EXPECT_EQ(imported.added, 1);
    EXPECT_EQ(imported.unchanged, 1);
    EXPECT_EQ(archive.chartCount(), 2);
}
