// The chartread program on a copy of the demo installation: JSON lines compared with the scans' ground truth,
// failures that do not stop the other scans, exit codes, and chart data files.
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/DemoInstallation.h"
#include "engine/BmpCodec.h"

#include <array>

namespace {

// The macro comes from the build and must expand to a string literal, as QStringLiteral accepts
// nothing else.
const QString kBin = QStringLiteral(CORVANE_BIN_DIR);

// A copy of the demo installation whose folder paths point into the copy.
class DemoInstallation : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running. GoogleTest builds a new fixture
    // for each test, so edits to one copy do not reach another test.
    void SetUp() override { ASSERT_TRUE(m_demo.create()); }

    QString path(const QString& relative) const { return m_demo.demoDir() + QLatin1Char('/') + relative; }
    // The number is padded to four digits: 7 gives SCAN0007.BMP.
    QString scan(int number) const {
        return path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN%1.BMP").arg(number, 4, 10, QLatin1Char('0')));
    }
    QString masterData() const {
        return path(QStringLiteral("accounts/PENNWAY01/Master Data/CXDF_PENNWAY01_MasterData.xml"));
    }
    // Replaces text in a file of the copy.
    static void edit(const QString& file, const QByteArray& from, const QByteArray& to) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and is reported as failed.
        ASSERT_TRUE(test_support::DemoInstallation::replaceText(file, from, to)) << from.toStdString();
    }

    // The exit code starts at -1, which the program does not use as a result in these tests.
    struct Run {
        int exitCode = -1;
        QList<QByteArray> lines;
        QByteArray errors;
    };
    // The program run on the copy's application data; the option follows a leading subcommand ("hours").
    Run chartread(QStringList arguments) const {
        // A subcommand has to stay first, so the option goes in after it: "hours --json" becomes
        // "hours --appdata DIR --json". The folder is inserted before its option name, because the
        // second insertion at the same place pushes the first one to the right.
        const qsizetype at = !arguments.isEmpty() && arguments.first() == QStringLiteral("hours") ? 1 : 0;
        arguments.insert(at, path(QStringLiteral("appdata")));
        arguments.insert(at, QStringLiteral("--appdata"));
        QProcess process;
        process.start(kBin + QStringLiteral("/chartread"), arguments);
        EXPECT_TRUE(process.waitForFinished(120000));
        Run run;
        // A crash leaves no meaningful exit code. It becomes -1, so it cannot pass for one of the
        // failure codes the tests expect.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // Splitting at line breaks leaves an empty piece after the last one. Empty lines are
        // dropped, so line counts in the tests are counts of lines with content.
        for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty()) {
                run.lines.append(line);
            }
        }
        run.errors = process.readAllStandardError();
        return run;
    }

    test_support::DemoInstallation m_demo;
};

// Kind per half-minute of a list of {"kind", "start", "duration"} objects.
std::array<char, 2880> kinds(const QJsonArray& activities) {
    // Half-minutes no activity covers stay 0, which is no kind letter.
    std::array<char, 2880> out{};
    for (const QJsonValue v : activities) {
        const QJsonObject a = v.toObject();
        const char kind = a.value("kind").toString().toLatin1().at(0);
        const int start = a.value("start").toInt();
        for (int t = start; t < start + a.value("duration").toInt(); ++t) {
            // The modulo carries an activity past the end of the dial: start 2870 with duration 20
            // fills 2870..2879 and 0..9.
            out[static_cast<std::size_t>(t % 2880)] = kind;
        }
    }
    return out;
}

} // namespace

TEST_F(DemoInstallation, JsonLinesFollowTheTruthAndAFailureDoesNotStopTheOthers) {
    // Two readable scans enclose a missing file and a picture that is no chart, so the last line
    // shows that the run went on after both failures.
    const Run run = chartread({QStringLiteral("--json"), path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0001.BMP")),
                               path(QStringLiteral("accounts/PENNWAY01/Scans/missing.BMP")),
                               path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0014.BMP")),
                               path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0002.BMP"))});
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    // Failed scans get a line too, in the order of the arguments; the indexes below depend on
    // that.
    ASSERT_EQ(run.lines.size(), 4);

    QFile truthFile(path(QStringLiteral("truth/PENNWAY01/SCAN0001.json")));
    ASSERT_TRUE(truthFile.open(QIODevice::ReadOnly));
    const QJsonObject truth = QJsonDocument::fromJson(truthFile.readAll()).object();
    const QJsonObject first = QJsonDocument::fromJson(run.lines[0]).object();
    EXPECT_TRUE(first.value("ok").toBool());
    const auto expected = kinds(truth.value("activities").toArray());
    const auto read = kinds(first.value("activities").toArray());
    int same = 0;
    for (std::size_t t = 0; t < read.size(); ++t) {
        same += read[t] == expected[t] ? 1 : 0;
    }
    // Evaluated from the left in whole numbers: 285120 / 100 is 2851, so 29 half-minutes may
    // differ. Writing 99 / 100 first would give 0.
    EXPECT_GE(same, 2880 * 99 / 100);
    // The disc centre and turn found on the scan itself.
    const QJsonArray centre = first.value("centre").toArray();
    EXPECT_NEAR(centre.at(0).toInt(), truth.value("centre").toArray().at(0).toInt(), 3);
    EXPECT_NEAR(centre.at(1).toInt(), truth.value("centre").toArray().at(1).toInt(), 3);
    // The offset is in dial steps of half a minute, so 3 steps are a minute and a half on the
    // chart.
    EXPECT_NEAR(first.value("offset").toInt(), truth.value("rotation").toInt(), 3);
    const QJsonObject totals = first.value("totals").toObject();
    // The four kinds must share out the whole dial: 2880 half-minutes, none lost and none counted
    // twice.
    EXPECT_EQ(totals.value("rest").toInt() + totals.value("availability").toInt() + totals.value("work").toInt() +
                  totals.value("driving").toInt(),
              2880);
    // 10 km is the length of two strokes of the distance line, so the reading may miss or add that
    // much.
    EXPECT_NEAR(totals.value("km").toInt(), truth.value("totals").toObject().value("km").toInt(), 10);

    const QJsonObject missing = QJsonDocument::fromJson(run.lines[1]).object();
    EXPECT_FALSE(missing.value("ok").toBool());
    EXPECT_EQ(missing.value("error").toString(), "file not found");
    const QJsonObject grey = QJsonDocument::fromJson(run.lines[2]).object();
    EXPECT_FALSE(grey.value("ok").toBool());
    EXPECT_TRUE(grey.value("error").toString().contains("not a chart scan"));
    EXPECT_TRUE(QJsonDocument::fromJson(run.lines[3]).object().value("ok").toBool());
}

TEST_F(DemoInstallation, TheTableUsesTheLanguageTextsAndAllReadMeansExitZero) {
    const Run run = chartread({path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0003.BMP"))});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QByteArray text = run.lines.join('\n');
    EXPECT_TRUE(text.contains("SCAN0003.BMP"));
    EXPECT_TRUE(text.contains("totals:"));
    EXPECT_TRUE(text.contains("Rest")) << text.toStdString();
}

// As a Unix tool: the table holds the charts read, a scan that fails is reported on standard error, a bad
// argument gets one line with a hint, and output that cannot be written fails the run.
TEST_F(DemoInstallation, FailuresGoToStandardErrorAndAFailedWriteFailsTheRun) {
    const QString good = path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0003.BMP"));
    const QString missing = path(QStringLiteral("accounts/PENNWAY01/Scans/missing.BMP"));
    const Run run = chartread({good, missing});
    EXPECT_EQ(run.exitCode, 1);
    const QByteArray table = run.lines.join('\n');
    EXPECT_TRUE(table.contains("SCAN0003.BMP")) << table.toStdString();
    EXPECT_FALSE(table.contains("missing.BMP")) << table.toStdString();
    // Compares the whole of standard error, so a second message about the same scan would fail the
    // test too.
    EXPECT_EQ(run.errors, "chartread: " + missing.toUtf8() + ": file not found\n");

    // An argument error is found before any scan is read: exit code 2 instead of 1, and nothing on
    // standard output although a good scan was given.
    const Run bad = chartread({QStringLiteral("--jobs=none"), good});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.errors, "chartread: --jobs needs a number from 1, not \"none\" (chartread --help lists the "
                          "options)\n");
    EXPECT_TRUE(bad.lines.isEmpty());

    // Started by hand because the helper collects standard output through a pipe. Each write to
    // /dev/full fails as if the disk were full, while standard error stays readable. The scan
    // itself is good, so exit code 1 can only come from the failed output.
    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(kBin + QStringLiteral("/chartread"),
               {QStringLiteral("--appdata"), path(QStringLiteral("appdata")), good});
    ASSERT_TRUE(full.waitForFinished(120000));
    EXPECT_EQ(full.exitCode(), 1);
    EXPECT_TRUE(full.readAllStandardError().contains("the output could not be written"));
}

TEST_F(DemoInstallation, ChartDataFilesNeedADriverOrVehicle) {
    const QString scan = path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0001.BMP"));
    const QString out = path(QStringLiteral("out"));
    // A scan alone does not say whose chart it is, so this is refused as a wrong command line,
    // with code 2 and no output.
    const Run refused = chartread({QStringLiteral("--cxdf"), out, scan});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.lines.isEmpty());
    EXPECT_TRUE(refused.errors.contains("driver")) << refused.errors.toStdString();

    const Run written = chartread({QStringLiteral("--account"), QStringLiteral("1"), QStringLiteral("--driver"),
                                   QStringLiteral("0"), QStringLiteral("--cxdf"), out, scan});
    EXPECT_EQ(written.exitCode, 0) << written.errors.toStdString();
    const QStringList files = QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    // The table names the file it wrote, so a user can match the scan with its chart data.
    EXPECT_TRUE(written.lines.join('\n').contains(files.first().toUtf8()));

    // Index 500 is a well-formed number, and that it does not exist shows only against the master
    // data: the chart fails with code 1. An unknown account below ends the run with code 2.
    const Run noSuchDriver =
        chartread({QStringLiteral("--driver"), QStringLiteral("500"), QStringLiteral("--cxdf"), out, scan});
    EXPECT_EQ(noSuchDriver.exitCode, 1);
    // The one file is from the run before; the refused driver added nothing.
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files).size(), 1);

    const Run noSuchAccount = chartread({QStringLiteral("--account"), QStringLiteral("9"), scan});
    EXPECT_EQ(noSuchAccount.exitCode, 2);
}

TEST_F(DemoInstallation, SeveralWorkersGiveTheOutputAndFilesOfOneInTheOrderOfTheScans) {
    // More scans than workers, failures among them, so that workers finish out of order.
    QStringList scans;
    for (const char* name :
         {"SCAN0001", "SCAN0013", "SCAN0002", "SCAN0003", "SCAN0014", "SCAN0004", "SCAN0005", "SCAN0006", "SCAN0007"}) {
        scans << path(QStringLiteral("accounts/PENNWAY01/Scans/%1.BMP").arg(QLatin1String(name)));
    }
    // Puts the options in front of the same list of scans, so the runs differ in nothing else.
    const auto withOptions = [&](QStringList options) {
        options << scans;
        return options;
    };
    // The run with one worker is the reference the others are compared with.
    const Run one = chartread(withOptions({QStringLiteral("--json"), QStringLiteral("--jobs"), QStringLiteral("1")}));
    EXPECT_EQ(one.exitCode, 1);
    ASSERT_EQ(one.lines.size(), scans.size());
    // Worker counts from 2 up to 8, one less than the nine scans, so that at least one worker has
    // to take a second scan.
    for (const QString& jobs : {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("8")}) {
        const Run many = chartread(withOptions({QStringLiteral("--json"), QStringLiteral("--jobs"), jobs}));
        EXPECT_EQ(many.exitCode, 1) << jobs.toStdString() << many.errors.toStdString();
        // Compares the lines byte for byte and in order, so output in the order of finishing would
        // fail here.
        EXPECT_EQ(many.lines, one.lines) << jobs.toStdString();
    }

    // Chart data files: the same files, reported in the same order.
    const auto written = [&](const QString& out, const QString& jobs) {
        const Run run = chartread(withOptions({QStringLiteral("--json"), QStringLiteral("--account"),
                                               QStringLiteral("1"), QStringLiteral("--driver"), QStringLiteral("0"),
                                               QStringLiteral("--cxdf"), out, QStringLiteral("--jobs"), jobs}));
        EXPECT_EQ(run.exitCode, 1) << jobs.toStdString() << run.errors.toStdString();
        QByteArrayList names;
        for (const QByteArray& line : run.errors.split('\n')) {
            // The prefix is 17 characters long and the path follows it. Only the file name is
            // kept, because the runs write to different folders. The list keeps the order of the
            // messages, which is part of what is compared.
            if (line.startsWith("chartread: wrote ")) {
                names << QFileInfo(QString::fromUtf8(line.mid(17))).fileName().toUtf8();
            }
        }
        return names;
    };
    const QByteArrayList alone = written(path(QStringLiteral("out1")), QStringLiteral("1"));
    // Two of the nine scans cannot be read, which leaves seven files.
    EXPECT_EQ(alone.size(), scans.size() - 2);
    EXPECT_EQ(written(path(QStringLiteral("out4")), QStringLiteral("4")), alone);
    // The folders are compared as well as the messages; the comparison covers the file names.
    EXPECT_EQ(QDir(path(QStringLiteral("out4"))).entryList(QDir::Files),
              QDir(path(QStringLiteral("out1"))).entryList(QDir::Files));
}

// Two charts with the same name in one run: the second is a failure and the first file stays. With a date,
// each chart takes the next date as Save and Next gives it (the driver's site works Monday to Friday).
TEST_F(DemoInstallation, ChartDataFilesAreNeverReplaced) {
    const QString out = path(QStringLiteral("out"));
    const QStringList driver0{QStringLiteral("--json"), QStringLiteral("--driver"), QStringLiteral("0"),
                              QStringLiteral("--cxdf"), out};
    // The same scan twice without a date gives the same file name twice, which forces the clash.
    const Run clash = chartread(driver0 + QStringList{scan(1), scan(1)});
    EXPECT_EQ(clash.exitCode, 1) << clash.errors.toStdString();
    ASSERT_EQ(clash.lines.size(), 2);
    EXPECT_TRUE(clash.lines[1].contains("already exists")) << clash.lines[1].toStdString();
    const QStringList first = QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files);
    ASSERT_EQ(first.size(), 1);

    const QString dated = path(QStringLiteral("dated"));
    // The same scan three times again, but now the date in the name differs, so there is no clash
    // and the run ends with 0.
    const Run run = chartread({QStringLiteral("--driver"), QStringLiteral("0"), QStringLiteral("--cxdf"), dated,
                               QStringLiteral("--date"), QStringLiteral("2026-03-06"), scan(1), scan(1), scan(1)});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString() << run.lines.join('\n').toStdString();
    // Names carry month, day, then year, so within one year sorting by name is sorting by date.
    QStringList files = QDir(dated).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].startsWith("CXDF_03062026")) << files[0].toStdString(); // Friday
    EXPECT_TRUE(files[1].startsWith("CXDF_03092026")) << files[1].toStdString(); // Monday
    EXPECT_TRUE(files[2].startsWith("CXDF_03102026")) << files[2].toStdString(); // Tuesday

    // 30 February has the right form but is no day of the calendar, and counts as a wrong command
    // line.
    const Run badDate = chartread({QStringLiteral("--date"), QStringLiteral("2026-02-30"), QStringLiteral("--driver"),
                                   QStringLiteral("0"), QStringLiteral("--cxdf"), dated, scan(1)});
    EXPECT_EQ(badDate.exitCode, 2);
}

// Each scan has its date slot whether or not its file is written: a failed scan does not shift the dates
// of those after it, one worker or several, and a rerun into the same folder writes nothing twice.
TEST_F(DemoInstallation, AFailedChartKeepsItsDateSlot) {
    const auto run = [&](const QString& out, const QString& jobs) {
        // Five scans take five working days from Friday the 6th: 6, 9, 10, 11 and 12 March. The
        // second and fourth fail, so files for the 6th, 10th and 12th remain.
        return chartread({QStringLiteral("--driver"), QStringLiteral("0"), QStringLiteral("--cxdf"), out,
                          QStringLiteral("--date"), QStringLiteral("2026-03-06"), QStringLiteral("--jobs"), jobs,
                          scan(1), path(QStringLiteral("accounts/PENNWAY01/Scans/missing.BMP")), scan(1), scan(14),
                          scan(1)});
    };
    const QString out = path(QStringLiteral("out"));
    const Run first = run(out, QStringLiteral("1"));
    EXPECT_EQ(first.exitCode, 1) << first.errors.toStdString();
    const QStringList files = QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 3) << files.join(' ').toStdString();
    EXPECT_TRUE(files[0].startsWith("CXDF_03062026")) << files[0].toStdString(); // Friday
    EXPECT_TRUE(files[1].startsWith("CXDF_03102026")) << files[1].toStdString(); // Monday 9 was the missing scan's
    EXPECT_TRUE(files[2].startsWith("CXDF_03122026")) << files[2].toStdString(); // Wednesday 11 was SCAN0014's

    const QString parallel = path(QStringLiteral("parallel"));
    // With three workers a later scan can finish before an earlier one. Equal names show that the
    // date depends on the place in the argument list, not on the order of finishing.
    EXPECT_EQ(run(parallel, QStringLiteral("3")).exitCode, 1);
    EXPECT_EQ(QDir(parallel).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files, QDir::Name), files);

    // The readable scans now meet their own files from the first run. The run fails with 1 and the
    // folder holds the same names as before.
    const Run again = run(out, QStringLiteral("2"));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files, QDir::Name), files);
}

// A run killed half way leaves its work folder and the temporary file of a chart data file not yet in place:
// the next run removes both, and leaves those of a run still going.
TEST_F(DemoInstallation, LeftoversOfAKilledRunAreRemoved) {
    const QString dead = QStringLiteral("999999999"); // above any process id the system hands out
    const QString temp = path(QStringLiteral("tmp"));
    const QString out = path(QStringLiteral("out"));
    // The process id in a leftover's name tells whose it is, and removal depends on whether that
    // process still runs.
    const QString killedFolder = temp + QStringLiteral("/chartread-%1-aB3dE9").arg(dead);
    // The test's own process id stands for a run still going, as the test is alive while the
    // program works.
    const QString liveFolder = temp + QStringLiteral("/chartread-%1-Zz9yX8").arg(QCoreApplication::applicationPid());
    const QString killedPart = out + QStringLiteral("/CXDF_030620260630_D_0_X_Y.XML.part%1-77").arg(dead);
    for (const QString& folder : {killedFolder, liveFolder}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // A file inside means the folder cannot be removed as an empty one; its content has to go
        // first.
        QFile(folder + QStringLiteral("/SCANIMG.tmp")).open(QIODevice::WriteOnly);
    }
    ASSERT_TRUE(QDir().mkpath(out));
    QFile(killedPart).open(QIODevice::WriteOnly);

    QProcess process;
    // A process environment replaces the inherited one as a whole, so it starts as a copy with
    // only TMPDIR changed. The helper has no way to pass an environment, hence the separate
    // process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp);
    process.setProcessEnvironment(environment);
    process.start(kBin + QStringLiteral("/chartread"),
                  {QStringLiteral("--appdata"), path(QStringLiteral("appdata")), QStringLiteral("--driver"),
                   QStringLiteral("0"), QStringLiteral("--cxdf"), out, scan(1)});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(killedFolder));
    EXPECT_FALSE(QFileInfo::exists(killedPart));
    EXPECT_TRUE(QFileInfo::exists(liveFolder));
    // The one file left is the chart data file just written; the partial file beside it is gone.
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 1);
    // Its own work folder went with it.
    EXPECT_EQ(QDir(temp).entryList({QStringLiteral("chartread-*")}, QDir::Dirs),
              QStringList{QFileInfo(liveFolder).fileName()});
}

// A damaged line in the master data is left out of the lists read in memory. An index at or after it
// would give the chart to another driver: the run refuses and names the line.
TEST_F(DemoInstallation, ADriverMovedByTheRepairIsRefused) {
    // XML 1.0 does not allow the character 0x01, so this line cannot be read as it stands.
    edit(masterData(), "Surname=\"HAWKSBY\"", "Surname=\"HAWK\x01SBY\""); // line 26
    const QString out = path(QStringLiteral("out"));
    // Index 0 is the damaged entry itself. Index 1 comes after it and would name another driver
    // once the list is one entry shorter, so both have to be refused.
    for (const char* index : {"0", "1"}) {
        const Run run = chartread({QStringLiteral("--json"), QStringLiteral("--driver"), QString::fromLatin1(index),
                                   QStringLiteral("--cxdf"), out, scan(1)});
        EXPECT_EQ(run.exitCode, 1) << index;
        ASSERT_EQ(run.lines.size(), 1);
        const QJsonObject line = QJsonDocument::fromJson(run.lines[0]).object();
        // The message names the line in the file, so the user can find and mend it.
        EXPECT_TRUE(line.value("error").toString().contains("line 26")) << run.lines[0].toStdString();
    }
    EXPECT_TRUE(QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files).isEmpty());
    // A vehicle is not moved by a driver's line.
    const Run vehicle =
        chartread({QStringLiteral("--vehicle"), QStringLiteral("0"), QStringLiteral("--cxdf"), out, scan(1)});
    EXPECT_EQ(vehicle.exitCode, 0) << vehicle.lines.join('\n').toStdString();
}

// Pictures padded to the size of a scan are no charts: a disc centre outside the picture fails the reading.
TEST_F(DemoInstallation, PicturesThatAreNotChartsFail) {
    QStringList files;
    // One picture is a single pixel, the other is as tall as 1461 rows but only 8 pixels wide, so
    // the middle of a disc cannot lie inside either.
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{8, 1461}}) {
        std::vector<std::uint8_t> bytes = encodeBmp(MonoBitmap(width, height, true));
        // Zero bytes are appended up to 266300. A check of the file size alone would take these
        // pictures for scans, so the failure has to come from the reading.
        bytes.resize(266300, 0);
        const QString file = path(QStringLiteral("picture%1x%2.bmp").arg(width).arg(height));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        files << file;
    }
    const Run run = chartread(QStringList{QStringLiteral("--json")} + files);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), 2);
    for (const QByteArray& line : run.lines) {
        const QJsonObject report = QJsonDocument::fromJson(line).object();
        EXPECT_FALSE(report.value("ok").toBool()) << line.toStdString();
        EXPECT_TRUE(report.value("error").toString().contains("not a chart")) << line.toStdString();
    }
}

// The demo installation in French: its yes/no values read the same, so the charts read as in English.
TEST_F(DemoInstallation, TheFrenchInstallationReadsTheCharts) {
    // The edit fails the test when the old text is not in the file, so the run cannot pass in
    // English by mistake.
    edit(path(QStringLiteral("appdata/CorvaneScannerClient/BREVILOX.INI")), "LANG=ENG", "LANG=FRA");
    const Run run = chartread({QStringLiteral("--json"), scan(1), scan(2)});
    EXPECT_EQ(run.exitCode, 0) << run.lines.join('\n').toStdString();
    ASSERT_EQ(run.lines.size(), 2);
    for (const QByteArray& line : run.lines) {
        EXPECT_TRUE(QJsonDocument::fromJson(line).object().value("ok").toBool()) << line.toStdString();
    }
}

// Each scan's report as a PDF through the client's report painter: header, disc, graph and table pages.
TEST_F(DemoInstallation, ReportsAsPdf) {
    const QString out = path(QStringLiteral("reports"));
    const Run run =
        chartread({QStringLiteral("--pdf"), out, path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0001.BMP")),
                   path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0003.BMP"))});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QStringList files = QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // A report takes the name of its scan with the ending changed to pdf.
    ASSERT_EQ(files, (QStringList{QStringLiteral("SCAN0001.pdf"), QStringLiteral("SCAN0003.pdf")}));
    QProcess info;
    // pdfinfo has to be installed and on the path. If it does not start, waitForFinished returns
    // false and the test stops here.
    info.start(QStringLiteral("pdfinfo"), {QDir(out).filePath(files.first())});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QByteArray text = info.readAllStandardOutput();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")).match(QString::fromUtf8(text)).hasMatch())
        << text.toStdString(); // disc page and table page
    EXPECT_TRUE(text.contains("A4")) << text.toStdString();
}

namespace {

// Writes one generated scan into `folder` with chartgen; its path.
QString generatedScan(const QString& folder, const QStringList& options) {
    // With a count of 1 the generator writes SCAN0001.BMP, the name returned below. Callers use
    // separate folders for separate scans. A failed generator is reported by EXPECT, and the path
    // is returned all the same.
    QProcess process;
    process.start(kBin + QStringLiteral("/chartgen"),
                  QStringList{QStringLiteral("--out"), folder, QStringLiteral("--count"), QStringLiteral("1")} +
                      options);
    EXPECT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return folder + QStringLiteral("/SCAN0001.BMP");
}

// Charts written by --cxdf go into the account's chart archive; "hours" reports the driver's week from it.
TEST_F(DemoInstallation, HoursReportsTheArchivedChartsOfADriver) {
    const QString out = path(QStringLiteral("out"));
    // 2 March 2026 is a Monday, so the five scans take Monday to Friday and the weekend of the
    // reported week stays without charts.
    QStringList write{
        QStringLiteral("--account"), QStringLiteral("1"),          QStringLiteral("--driver"), QStringLiteral("0"),
        QStringLiteral("--date"),    QStringLiteral("2026-03-02"), QStringLiteral("--cxdf"),   out};
    for (int i = 1; i <= 5; ++i) {
        write << scan(i);
    }
    const Run written = chartread(write);
    ASSERT_EQ(written.exitCode, 0) << written.errors.toStdString();
    const QStringList files = QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files);
    ASSERT_EQ(files.size(), 5);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("accounts/PENNWAY01/ChartArchive.sqlite"))));

    // Puts the subcommand first, where the helper looks for it before it inserts the application
    // data option.
    const auto hours = [this](QStringList arguments) {
        arguments.prepend(QStringLiteral("hours"));
        return chartread(arguments);
    };
    const QStringList week{QStringLiteral("--account"), QStringLiteral("1"),         QStringLiteral("--driver"),
                           QStringLiteral("0"),         QStringLiteral("--from"),    QStringLiteral("2026-03-02"),
                           QStringLiteral("--to"),      QStringLiteral("2026-03-08")};
    // Appends to a copy, as the list for the week serves the later calls unchanged.
    const Run json = hours(QStringList(week) << QStringLiteral("--json"));
    ASSERT_EQ(json.exitCode, 0) << json.errors.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(json.lines.value(0)).object();
    EXPECT_EQ(report.value("driver").toString(), QStringLiteral("HAWKSBY Jonah"));
    EXPECT_EQ(report.value("from").toString(), QStringLiteral("2026-03-02"));
    const QJsonArray days = report.value("days").toArray();
    // Both end dates belong to the report: the 2nd to the 8th are seven days.
    ASSERT_EQ(days.size(), 7);
    QStringList reported;
    int charted = 0;
    for (const QJsonValue v : days) {
        const QJsonObject day = v.toObject();
        // This report counts in minutes, not half-minutes, so a full day is 1440. Time without a
        // chart is in "unknown" and must be part of the sum.
        const int minutes = day.value("driving").toInt() + day.value("work").toInt() +
                            day.value("availability").toInt() + day.value("rest").toInt() +
                            day.value("unknown").toInt();
        EXPECT_EQ(minutes, 1440) << day.value("date").toString().toStdString();
        for (const QJsonValue f : day.value("files").toArray()) {
            reported << f.toString();
        }
        // Counts days with at least one chart. Five files listed once each give at most five such
        // days out of seven, so the gaps compared below cannot be empty.
        charted += day.value("files").toArray().isEmpty() ? 0 : 1;
    }
    reported.sort();
    // Equality with the folder shows that each written file is reported on exactly one day, none
    // missing and none twice.
    EXPECT_EQ(reported, files);
    // Every day without a chart is a gap, never rest.
    EXPECT_EQ(report.value("gaps").toArray().isEmpty(), charted == 7);
    EXPECT_EQ(report.value("weeks").toArray().size(), 1);
    // Checks the form of whatever infringements there are; a week without one passes as well.
    for (const QJsonValue v : report.value("infringements").toArray()) {
        const QJsonObject f = v.toObject();
        EXPECT_FALSE(f.value("rule").toString().isEmpty());
        EXPECT_TRUE(f.value("at").toString().startsWith(QStringLiteral("2026-03-")));
        EXPECT_GT(f.value("amount").toInt(), 0);
        EXPECT_TRUE(f.contains("seriousness"));
    }

    // Importing the folder the files were written to adds nothing twice.
    const Run imported = hours(QStringList(week) << QStringLiteral("--import") << out << QStringLiteral("--json"));
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_TRUE(imported.errors.contains("imported 0 chart data files, 0 replaced, 5 already there"))
        << imported.errors.toStdString();
    EXPECT_EQ(imported.lines.value(0), json.lines.value(0));

    const QString pdf = path(QStringLiteral("week.pdf"));
    // For the hours report --pdf takes a file, whereas for scans it takes a folder.
    const Run printed = hours(QStringList(week) << QStringLiteral("--pdf") << pdf);
    EXPECT_EQ(printed.exitCode, 0) << printed.errors.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes.
    EXPECT_TRUE(file.read(5) == "%PDF-");

    // A period that ends before it begins is a wrong command line, code 2.
    EXPECT_EQ(hours({QStringLiteral("--account"), QStringLiteral("1"), QStringLiteral("--driver"), QStringLiteral("0"),
                     QStringLiteral("--from"), QStringLiteral("2026-03-08"), QStringLiteral("--to"),
                     QStringLiteral("2026-03-02")})
                  .exitCode,
              2);
    // Here an unknown driver ends with code 2, while a run over scans reports it as a failed chart
    // with code 1.
    EXPECT_EQ(hours({QStringLiteral("--account=1"), QStringLiteral("--driver=500"), QStringLiteral("--from=2026-03-02"),
                     QStringLiteral("--to=2026-03-08")})
                  .exitCode,
              2);
    // Another account's archive does not exist yet: said plainly, nothing made up.
    const Run none = hours({QStringLiteral("--account"), QStringLiteral("2"), QStringLiteral("--driver"),
                            QStringLiteral("0"), QStringLiteral("--from"), QStringLiteral("2026-03-02"),
                            QStringLiteral("--to"), QStringLiteral("2026-03-08")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.errors.contains("no chart archive")) << none.errors.toStdString();
}

} // namespace

// A hole with no key on a white lid: no attempt of the time reference finds anything. The chart still reads,
// but as "poor", and says why in the JSON and in the table.
TEST_F(DemoInstallation, ATimeReferenceNotFoundIsPoorAndSaysSo) {
    // The seed is fixed, so the generator draws the same chart for each run, and the rotation is
    // far from 0, so an upright result cannot pass for a found reference.
    const QString scan = generatedScan(path(QStringLiteral("round")),
                                       {QStringLiteral("--seed"), QStringLiteral("45"), QStringLiteral("--hole"),
                                        QStringLiteral("round"), QStringLiteral("--background"),
                                        QStringLiteral("white"), QStringLiteral("--rotation"), QStringLiteral("700")});
    const Run json = chartread({QStringLiteral("--account"), QStringLiteral("2"), QStringLiteral("--json"), scan});
    ASSERT_EQ(json.lines.size(), 1) << json.errors.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(json.lines[0]).object();
    // Poor is a judgement on a reading that worked: ok stays true and the confidence carries the
    // doubt.
    EXPECT_TRUE(read.value("ok").toBool());
    const QJsonObject confidence = read.value("confidence").toObject();
    EXPECT_EQ(confidence.value("level").toString(), "poor");
    EXPECT_EQ(confidence.value("reasons").toArray().at(0).toString(), "time-reference-not-found");

    const Run table = chartread({QStringLiteral("--account"), QStringLiteral("2"), scan});
    EXPECT_TRUE(table.lines.join('\n').contains("reading: poor - the time reference was not found"))
        << table.lines.join('\n').toStdString();
}

// A reading judged poor (no time reference: this is likely no chart, or a chart read wrong) writes no chart
// data unless asked; the line says so and the exit status 3 tells it from a clean run.
TEST_F(DemoInstallation, APoorReadingWritesNoChartDataUnlessAsked) {
    // The same seed and options as in the test before give a chart whose time reference is not
    // found.
    const QString poor = generatedScan(path(QStringLiteral("round")),
                                       {QStringLiteral("--seed"), QStringLiteral("45"), QStringLiteral("--hole"),
                                        QStringLiteral("round"), QStringLiteral("--background"),
                                        QStringLiteral("white"), QStringLiteral("--rotation"), QStringLiteral("700")});
    const QString good = path(QStringLiteral("accounts/KESTREL02/Scans/SCAN0001.BMP"));
    const auto run = [&](const QString& out, const QStringList& extra) {
        // The poor scan comes before the good one, so the first JSON line is the poor one and the
        // good one shows that the run continued. The date gives the two charts different file
        // names.
        return chartread(QStringList{QStringLiteral("--account"), QStringLiteral("2"), QStringLiteral("--json"),
                                     QStringLiteral("--driver"), QStringLiteral("0"), QStringLiteral("--date"),
                                     QStringLiteral("2026-03-06"), QStringLiteral("--cxdf"), out} +
                         extra + QStringList{poor, good});
    };
    const QString out = path(QStringLiteral("out"));
    const Run refused = run(out, {});
    // Code 3 separates a withheld file from 1, a scan that failed, and from 2, a wrong command
    // line.
    EXPECT_EQ(refused.exitCode, 3) << refused.errors.toStdString();
    ASSERT_EQ(refused.lines.size(), 2);
    const QJsonObject line = QJsonDocument::fromJson(refused.lines[0]).object();
    EXPECT_TRUE(line.value("ok").toBool());
    EXPECT_EQ(line.value("confidence").toObject().value("level").toString(), "poor");
    EXPECT_TRUE(line.value("notes").toArray().at(0).toString().contains("no chart data file"))
        << refused.lines[0].toStdString();
    EXPECT_TRUE(refused.errors.contains("no chart data file: the reading is poor")) << refused.errors.toStdString();
    // The one file belongs to the good scan.
    EXPECT_EQ(QDir(out).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files).size(), 1);

    const QString accepted = path(QStringLiteral("accepted"));
    const Run asked = run(accepted, {QStringLiteral("--accept-poor")});
    // With the option given, the poor chart is written like the other, and the run counts as clean
    // with code 0.
    EXPECT_EQ(asked.exitCode, 0) << asked.errors.toStdString();
    EXPECT_EQ(QDir(accepted).entryList({QStringLiteral("CXDF_*.XML")}, QDir::Files).size(), 2);
}

// A pear-shaped hole: the key comes from the hole's narrow end; the printed hour ticks confirm it, so the
// reading has nothing left to check.
TEST_F(DemoInstallation, APearShapedHoleGivesTheKey) {
    const QString scan = generatedScan(path(QStringLiteral("pear")),
                                       {QStringLiteral("--seed"), QStringLiteral("42"), QStringLiteral("--hole"),
                                        QStringLiteral("pear"), QStringLiteral("--background"), QStringLiteral("white"),
                                        QStringLiteral("--rotation"), QStringLiteral("1500")});
    const Run json = chartread({QStringLiteral("--account"), QStringLiteral("2"), QStringLiteral("--json"), scan});
    ASSERT_EQ(json.lines.size(), 1) << json.errors.toStdString();
    const QJsonObject read = QJsonDocument::fromJson(json.lines[0]).object();
    // A rotation of 1500 is just over half a turn, so taking the wide end of the hole for the
    // narrow one would miss by about 1440 steps, far outside the tolerance of 3.
    EXPECT_NEAR(read.value("offset").toInt(), 1500, 3);
    const QJsonObject confidence = read.value("confidence").toObject();
    EXPECT_EQ(confidence.value("level").toString(), "good");
    EXPECT_TRUE(confidence.value("reasons").toArray().isEmpty());
}

// The day of SCAN0005 drives 4 h 32 without a 45-minute break; that of SCAN0004 keeps every limit.
TEST_F(DemoInstallation, InfringementsOfTheDay) {
    const Run run = chartread({QStringLiteral("--json"), scan(5), scan(4)});
    ASSERT_EQ(run.lines.size(), 2) << run.errors.toStdString();
    const QJsonArray five = QJsonDocument::fromJson(run.lines[0]).object().value("infringements").toArray();
    ASSERT_EQ(five.size(), 1);
    EXPECT_EQ(five.at(0).toObject().value("rule").toString(), "continuous-driving");
    // The amount is in half-minutes: 544 are 272 minutes, the 4 h 32 of the table.
    EXPECT_EQ(five.at(0).toObject().value("amount").toInt(), 544);
    const QJsonObject four = QJsonDocument::fromJson(run.lines[1]).object();
    EXPECT_TRUE(four.value("infringements").toArray().isEmpty());
    // The day without infringements must also be read well; an empty list from a doubtful reading
    // would prove little.
    EXPECT_EQ(four.value("confidence").toObject().value("level").toString(), "good");

    const Run table = chartread({scan(5)});
    EXPECT_TRUE(table.lines.join('\n').contains("drivers' hours: Continuous driving 04:32 without a 45 min break"))
        << table.lines.join('\n').toStdString();
}

// The report's header names the driver or the vehicle the options give, as the chart data file would; an index
// the master data does not have writes no report.
TEST_F(DemoInstallation, PdfReportsPrintTheDriverOrVehicleGiven) {
    const QString scan = path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0001.BMP"));
    const auto textOf = [](const QString& pdf) {
        QProcess text;
        // The "-" sends the text to standard output instead of a file, and -layout keeps words
        // where they stand on the page. pdftotext has to be installed.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.waitForFinished(60000));
        return QString::fromUtf8(text.readAllStandardOutput());
    };
    const QString drivers = path(QStringLiteral("driver"));
    const Run driver = chartread({QStringLiteral("--account"), QStringLiteral("1"), QStringLiteral("--driver"),
                                  QStringLiteral("0"), QStringLiteral("--pdf"), drivers, scan});
    EXPECT_EQ(driver.exitCode, 0) << driver.errors.toStdString();
    const QString driverText = textOf(QDir(drivers).filePath(QStringLiteral("SCAN0001.pdf")));
    EXPECT_TRUE(driverText.contains(QStringLiteral("HAWKSBY,Jonah"))) << driverText.toStdString();

    const QString vehicles = path(QStringLiteral("vehicle"));
    const Run vehicle = chartread({QStringLiteral("--account"), QStringLiteral("1"), QStringLiteral("--vehicle"),
                                   QStringLiteral("1"), QStringLiteral("--pdf"), vehicles, scan});
    EXPECT_EQ(vehicle.exitCode, 0) << vehicle.errors.toStdString();
    const QString vehicleText = textOf(QDir(vehicles).filePath(QStringLiteral("SCAN0001.pdf")));
    EXPECT_TRUE(vehicleText.contains(QStringLiteral("PN68 WKF"))) << vehicleText.toStdString();
    // With a vehicle given, the driver's name must not appear in the header.
    EXPECT_FALSE(vehicleText.contains(QStringLiteral("HAWKSBY")));

    // Dated as asked, the next chart the next day; the disc is the chart's picture with its traces drawn in
    // the activity colours, as the chart window shows it.
    const QString dated = path(QStringLiteral("dated"));
    // No account is given here, and the options use the "=" form. 9 November 2026 is a Monday, so
    // the next chart falls on the Tuesday without a weekend between them.
    const Run twoDays =
        chartread({QStringLiteral("--driver=0"), QStringLiteral("--date=2026-11-09"), QStringLiteral("--pdf=") + dated,
                   scan, path(QStringLiteral("accounts/PENNWAY01/Scans/SCAN0002.BMP"))});
    EXPECT_EQ(twoDays.exitCode, 0) << twoDays.errors.toStdString();
    const QString firstDay = textOf(QDir(dated).filePath(QStringLiteral("SCAN0001.pdf")));
    const QString secondDay = textOf(QDir(dated).filePath(QStringLiteral("SCAN0002.pdf")));
    // The date is printed with the day first: the following day reads 10/11/2026.
    EXPECT_TRUE(firstDay.contains(QStringLiteral("09/11/2026"))) << firstDay.toStdString();
    EXPECT_TRUE(secondDay.contains(QStringLiteral("10/11/2026"))) << secondDay.toStdString();
    QProcess images;
    // Takes the pictures of page 1 only and writes them as PNG files named after the last argument
    // and numbered from 000, so the first picture is disc-000.png.
    images.start(QStringLiteral("pdfimages"),
                 {QStringLiteral("-png"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                  QStringLiteral("1"), QDir(dated).filePath(QStringLiteral("SCAN0001.pdf")), path("disc")});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QImage disc(path(QStringLiteral("disc-000.png")));
    ASSERT_FALSE(disc.isNull()) << "no picture on the disc page";
    int coloured = 0;
    // Looks at every second pixel in both directions, a quarter of the picture, to save time.
    for (int y = 0; y < disc.height(); y += 2) {
        for (int x = 0; x < disc.width(); x += 2) {
            const QColor c = disc.pixelColor(x, y);
            // Black, white and grey have no saturation, so they are not counted. The limit on the
            // value leaves out very dark pixels, whose saturation can be high though they look
            // black.
            coloured += c.saturation() > 128 && c.value() > 64 ? 1 : 0;
        }
    }
    // 200 sampled pixels stand for roughly 800 in the picture, more than a few stray coloured
    // pixels would give.
    EXPECT_GT(coloured, 200) << "the traces are drawn on the disc";

    const QString none = path(QStringLiteral("none"));
    const Run noSuchDriver =
        chartread({QStringLiteral("--driver"), QStringLiteral("500"), QStringLiteral("--pdf"), none, scan});
    EXPECT_EQ(noSuchDriver.exitCode, 1);
    // Holds whether the folder was created and left empty or not created at all, since listing a
    // folder that does not exist gives an empty list.
    EXPECT_TRUE(QDir(none).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}
