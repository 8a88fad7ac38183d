/*
 * Tests the chart archive through real files: chartOf() builds the input of a saved chart, write()
 * turns it into a chart data file with the demo's master data, and ChartArchive records that file
 * or imports the folder holding it. The results are then read back by driver and dates, by count,
 * or as the raw bytes of the database. Each archive test has its own temporary folder for charts
 * and database. The last test needs neither and gives XML text straight to ChartFileReader.
 */
#include <gtest/gtest.h>

#include "archive/ChartArchive.h"
#include "archive/ChartFileReader.h"
#include "common/SmallDisk.h"
#include "exchange/ChartExport.h"
#include "exchange/MasterData.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

const QString kMasterData =
    QStringLiteral(CORVANE_SOURCE_DIR "/data/demo/accounts/PENNWAY01/Master Data/CXDF_PENNWAY01_MasterData.xml");

// Activities laid end to end from a start, in minutes.
struct Piece {
    char kind;
    int minutes;
};

// Times in the result are in half-minutes, 2880 to a day, while pieces and startMinute are in
// minutes. The list must not be empty, since its first and last entries are read to set the day
// span.
ChartSaveInput chartOf(const QString& date, int startMinute, const std::vector<Piece>& pieces, int driver = 0) {
    ChartSaveInput input;
    input.date = date;
    input.driverKey = QString::number(driver);
    int at = startMinute * 2;
    for (const Piece& p : pieces) {
        // The start wraps at midnight but the running position does not: driving from minute 1200
        // for 240 gives start 2400 and duration 480, and the next piece, at 2880, starts at 0.
        // Driving also gets half a kilometre a minute, so 240 minutes give 120.
        input.activities.push_back({p.kind, at % 2880, p.minutes * 2, p.kind == 'C' ? p.minutes / 2 : 0, 0});
        at += p.minutes * 2;
    }
    // Day span as the chart's: past a leading rest, up to a trailing one.
    const auto& first = input.activities.front();
    // With a rest of 1200 minutes in front the day starts at 2400, which is 20:00. A chart of one
    // rest alone keeps that rest's own start.
    input.dayStart = first.kind == 'R' && input.activities.size() > 1 ? input.activities[1].start : first.start;
    const auto& last = input.activities.back();
    // A trailing rest starting at 360 ends the day there, at 03:00. Otherwise the last piece's end
    // is wrapped, so a piece that runs up to midnight gives 0.
    input.dayEnd = last.kind == 'R' ? last.start : (last.start + last.duration) % 2880;
    input.startPlace = QStringLiteral("WAKEFIELD");
    input.endPlace = QStringLiteral("GOOLE");
    input.startKm = 1000;
    input.endKm = 1100;
    return input;
}

class ChartArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        QString report;
        ASSERT_GT(masterData.ReadMasterData(kMasterData, report, MasterData::Repair::InMemory), 0)
            << report.toStdString();
        charts = tmp.filePath(QStringLiteral("Chart Data"));
        archivePath = ChartArchive::archivePath(tmp.path());
    }

    QString write(const ChartSaveInput& input) {
        const ChartSaveResult result = ChartExport::writeChartFiles(input, masterData, charts);
        EXPECT_TRUE(result.ok()) << result.reasons().toStdString();
        return result.paths.value(0);
    }

    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
    MasterData masterData;
    QString charts;
    QString archivePath;
};

TEST_F(ChartArchiveTest, RecordsASavedChartWithItsActivitiesOnTheCalendar) {
    // A night shift: rest to 20:00, driving over midnight, the chart's end at 03:00 the next day.
    const QString file =
        write(chartOf(QStringLiteral("05/03/2026"), 0, {{'R', 1200}, {'C', 240}, {'R', 45}, {'T', 135}, {'R', 1260}}));
    ChartArchive archive(archivePath);
    ASSERT_EQ(archive.record(file, QStringLiteral("SCAN0001.BMP")), ChartArchive::Recorded::Added)
        << archive.errorString().toStdString();

    // Both ends of the range are included, so one day given twice finds the chart, filed under its
    // own date although it ends on the next.
    const auto found = archive.driverCharts(QStringLiteral("D101"), 0, QDate(2026, 3, 5), QDate(2026, 3, 5));
    ASSERT_TRUE(found.has_value()) << archive.errorString().toStdString();
    ASSERT_EQ(found->size(), 1u);
    const ArchivedChart& c = found->front();
    EXPECT_EQ(c.file.toStdString(), QFileInfo(file).fileName().toStdString());
    EXPECT_EQ(c.scan, QStringLiteral("SCAN0001.BMP"));
    EXPECT_EQ(c.driverName, QStringLiteral("HAWKSBY Jonah"));
    EXPECT_EQ(c.driverIndex, 0);
    EXPECT_EQ(c.dayStart, QDateTime(QDate(2026, 3, 5), QTime(20, 0)));
    EXPECT_EQ(c.dayEnd, QDateTime(QDate(2026, 3, 6), QTime(3, 0)));
    EXPECT_EQ(c.startKm, 1000);
    EXPECT_EQ(c.endPlace, QStringLiteral("GOOLE"));
    ASSERT_EQ(c.modes.size(), 4); // the trailing rest is not in the file
    EXPECT_EQ(c.modes[0].kind, QChar('R'));
    EXPECT_EQ(c.modes[0].start, QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    // The file has its own letters: C is read back as D and T as A, and hoursChart() turns D into
    // C again.
    EXPECT_EQ(c.modes[1].kind, QChar('D'));
    EXPECT_EQ(c.modes[1].minutes, 240);
    EXPECT_EQ(c.modes[1].km, 120);
    EXPECT_EQ(c.modes[3].kind, QChar('A'));
    // Driving fills 20:00 to midnight and the rest 45 minutes more, so this mode starts at 00:45
    // on the 6th; its 135 minutes end at 03:00, the 180 minutes of the last check.
    EXPECT_EQ(c.modes[3].start, QDateTime(QDate(2026, 3, 6), QTime(0, 45)));
    EXPECT_EQ(c.modes[3].minutes, 135);

    const hours::Chart h = c.hoursChart();
    EXPECT_EQ(h.day, hours::dayNumber(2026, 3, 5));
    ASSERT_EQ(h.activities.size(), 4u);
    EXPECT_EQ(h.activities[1].kind, 'C');
    EXPECT_EQ(h.activities[3].end, hours::startOf(h.day + 1) + 180);
}

TEST_F(ChartArchiveTest, ImportingAFolderTwiceAddsNothingTwice) {
    // The pieces of each chart add up to 1440 minutes, as in 360 + 240 + 840. The third shares its
    // date with the second and differs by driver.
    write(chartOf(QStringLiteral("02/03/2026"), 0, {{'R', 360}, {'C', 240}, {'R', 840}}));
    write(chartOf(QStringLiteral("03/03/2026"), 0, {{'R', 360}, {'C', 200}, {'R', 880}}));
    const QString third = write(chartOf(QStringLiteral("03/03/2026"), 0, {{'R', 400}, {'T', 60}, {'R', 980}}, 1));
    // Its elements are never closed, so it cannot be read as XML. The import has to report it by
    // name and still add the other three.
    QFile broken(QDir(charts).filePath(QStringLiteral("CXDF_030420260600_D_0_BROKEN.XML")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<?xml version=\"1.0\"?><CXDF><MasterData><TachographChartList>");
    broken.close();

    ChartArchive archive(archivePath);
    ChartArchive::ImportSummary first = archive.importFolder(charts);
    EXPECT_EQ(first.added, 3);
    ASSERT_EQ(first.failures.size(), 1);
    EXPECT_TRUE(first.failures[0].contains(QStringLiteral("BROKEN"))) << first.failures[0].toStdString();

    ChartArchive::ImportSummary second = archive.importFolder(charts);
    EXPECT_EQ(second.added, 0);
    EXPECT_EQ(second.replaced, 0);
    EXPECT_EQ(second.unchanged, 3);
    EXPECT_EQ(archive.chartCount(), 3);

    // The file is the source of truth: a changed file replaces its record, and keeps the scan's name.
    ASSERT_EQ(archive.record(third, QStringLiteral("SCAN0007.BMP")), ChartArchive::Recorded::Replaced);
    QFile changed(third);
    ASSERT_TRUE(changed.open(QIODevice::ReadWrite));
    QByteArray text = changed.readAll();
    // Without this text the replacement would change nothing and the import would count the file
    // as unchanged.
    ASSERT_TRUE(text.contains("<Comment></Comment>"));
    text.replace("<Comment></Comment>", "<Comment>late</Comment>");
    // Reading left the position at the end. Writing from the start does not shorten a file, which
    // is enough here because the new text is longer.
    changed.seek(0);
    changed.write(text);
    changed.close();
    ChartArchive::ImportSummary again = archive.importFolder(charts);
    EXPECT_EQ(again.replaced, 1);
    EXPECT_EQ(again.unchanged, 2);
    EXPECT_EQ(archive.chartCount(), 3);
    const auto d102 = archive.driverCharts(QStringLiteral("D102"), 1, QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_TRUE(d102 && d102->size() == 1);
    EXPECT_EQ(d102->front().scan, QStringLiteral("SCAN0007.BMP"));
    // Only the driver's charts, and only those of the dates asked.
    const auto d101 = archive.driverCharts(QStringLiteral("D101"), 0, QDate(2026, 3, 3), QDate(2026, 3, 9));
    ASSERT_TRUE(d101 && d101->size() == 1);
    EXPECT_EQ(d101->front().date, QDate(2026, 3, 3));
}

TEST_F(ChartArchiveTest, AWriteThatFailsOnAFullDiskLeavesTheArchiveAsItWas) {
    const QString first = write(chartOf(QStringLiteral("02/03/2026"), 0, {{'R', 360}, {'C', 240}, {'R', 840}}));
    std::vector<Piece> many;
    // The 400 pieces of 3 minutes make 1200, and the rest of 240 completes the day. So many
    // activities need more room than the archive's file already has.
    for (int i = 0; i < 200; ++i) {
        many.push_back({'C', 3});
        many.push_back({'T', 3});
    }
    many.push_back({'R', 1440 - 1200});
    const QString second = write(chartOf(QStringLiteral("03/03/2026"), 0, many));
    {
        ChartArchive archive(archivePath);
        ASSERT_TRUE(archive.record(first).has_value()) << archive.errorString().toStdString();
    }
    const QByteArray before = bytesOf(archivePath);
    {
        ChartArchive archive(archivePath);
        // Opened before the limit is set, so the failure falls in record(). The limit is the
        // file's present size, which leaves no room to grow; it ends with the block.
        ASSERT_TRUE(archive.open());
        test_support::SmallDisk disk(static_cast<std::size_t>(before.size()));
        ASSERT_TRUE(disk.active());
        EXPECT_FALSE(archive.record(second).has_value());
        EXPECT_TRUE(archive.errorString().contains(QStringLiteral("was not recorded")))
            << archive.errorString().toStdString();
    }
    // SQLite keeps its rollback journal under this name; one left behind would mean an unfinished
    // transaction.
    EXPECT_FALSE(QFile::exists(archivePath + QStringLiteral("-journal")));
    EXPECT_EQ(bytesOf(archivePath), before);
    ChartArchive reopened(archivePath);
    EXPECT_EQ(reopened.chartCount(), 1);
    // With room again the same chart goes in.
    EXPECT_EQ(reopened.record(second), ChartArchive::Recorded::Added);
    EXPECT_EQ(reopened.chartCount(), 2);
}

TEST_F(ChartArchiveTest, ADamagedOrForeignArchiveIsReportedAndNeverReplaced) {
    {
        ChartArchive archive(archivePath);
        ASSERT_TRUE(archive.open());
    }
    const QByteArray good = bytesOf(archivePath);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* says;
    };
    // Half the file still begins with SQLite's header but lacks pages; the garbage has no header
    // at all.
    QByteArray truncated = good.left(good.size() / 2);
    QByteArray garbage(8192, 'x');
    // Another program's database, and an archive of a later schema.
    const QString otherPath = tmp.filePath(QStringLiteral("other.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(otherPath);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE things (x)"));
        db.close();
    }
    // Qt wants a connection removed only after the QSqlDatabase objects using it are gone, hence
    // the block above.
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    const QString laterPath = tmp.filePath(QStringLiteral("later.sqlite"));
    // A copy of a good archive in which only the version is raised, so nothing else can cause the
    // refusal.
    QFile::copy(archivePath, laterPath);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("later"));
        db.setDatabaseName(laterPath);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("UPDATE archive_info SET value = '2' WHERE key = 'schema_version'"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("later"));

    const std::vector<Case> cases{{"garbage", garbage, "damaged"},
                                  {"truncated", truncated, "damaged"},
                                  {"another database", bytesOf(otherPath), "not a chart archive"},
                                  {"a later schema", bytesOf(laterPath), "later version"}};
    for (const Case& c : cases) {
        QFile f(archivePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        ChartArchive archive(archivePath);
        EXPECT_FALSE(archive.open()) << c.name;
        EXPECT_TRUE(archive.errorString().contains(QString::fromLatin1(c.says)))
            << c.name << ": " << archive.errorString().toStdString();
        // After the failed open, record() must refuse too, and the byte comparison below covers
        // both attempts.
        EXPECT_FALSE(
            archive.record(write(chartOf(QStringLiteral("02/03/2026"), 0, {{'R', 360}, {'C', 60}, {'R', 1020}})))
                .has_value());
        EXPECT_EQ(bytesOf(archivePath), c.bytes) << c.name;
    }
}

TEST(ChartFileReader, RefusesWhatIsNotAChartDataFile) {
    struct Case {
        const char* name;
        QByteArray text;
        const char* says;
    };
    // The cases go one level deeper each time: text that is no XML, XML without a chart, and a
    // chart whose mode letter X is unknown.
    const std::vector<Case> cases{
        {"not XML", "CXDF", "not well-formed"},
        {"no chart", "<CXDF><MasterData/></CXDF>", "not a chart data file"},
        {"bad mode",
         "<CXDF><MasterData><TachographChartList><TachographChart StartDate=\"2026-03-02T06:00:00\" "
         "FinishDate=\"2026-03-02T10:00:00\"><AModeList><AMode AMType=\"X\" StartTime=\"06:00:00\"/></AModeList>"
         "</TachographChart></TachographChartList></MasterData></CXDF>",
         "activity mode"},
    };
    for (const Case& c : cases) {
        ArchivedChart chart;
        ChartFileReader reader;
        EXPECT_FALSE(reader.parse(c.text, chart)) << c.name;
        EXPECT_TRUE(reader.errorString().contains(QString::fromLatin1(c.says)))
            << c.name << ": " << reader.errorString().toStdString();
    }
}

} // namespace
