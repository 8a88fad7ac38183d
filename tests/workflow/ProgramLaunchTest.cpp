/*
 * Starts real programs through ProgramLaunch and checks what reached them. A small probe program
 * stands in for the scanner or the client; when run, it logs its working directory, arguments and
 * start time, and the tests read that log back. The fixture passes the log's path in an
 * environment variable and installs the probe in a temporary directory, so both must be done
 * before a launch. Tests of failing launches expect the log to stay empty, while the tests that
 * build paths and argument lists start no process.
 */
#include "workflow/ProgramLaunch.h"

#include "relance/LaunchProbeLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProgramLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        // Started programs inherit this process's environment, so the probe finds its log.
        qputenv("CORVANE_PROBE_OUT", m_log.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(m_directory));
        ASSERT_TRUE(LaunchProbeLog::install("corvane_launch_probe", m_directory, "scanner"));
    }

    // The environment belongs to the whole process, so a variable left set would reach programs
    // started by later tests.
    void TearDown() override { qunsetenv("CORVANE_PROBE_OUT"); }

    // Must stay the first member: the initialisers of the next two call filePath on it, and
    // members are built in the order they are declared.
    QTemporaryDir m_tmp;
    LaunchProbeLog m_log{m_tmp.filePath("probe.log")};
    // The space in the name makes the launches using this directory also check that such a path
    // isn't split.
    QString m_directory = m_tmp.filePath("Scanner Software");
};

TEST_F(ProgramLaunchTest, LaunchProgramStartsWithSplitParametersInTheDirectoryGiven) {
    // Only the quotes have a meaning here: they keep "Flatbed 2" together as one argument. The
    // other shell signs are plain text, so $(touch subst) breaks at its space into "$(touch" and
    // "subst)".
    const QString parameters = R"(/source "Flatbed 2" ;rm -rf x $(touch subst) >out)";
    ASSERT_TRUE(ProgramLaunch::LaunchProgram(m_directory + "/scanner", parameters, m_directory));

    // The probe is a process of its own and may write its entry after LaunchProgram has returned,
    // so the log is waited for.
    const QList<ProbeRun> runs = m_log.waitForRuns(1, 10000);
    ASSERT_EQ(runs.size(), 1);
    // A process may see its working directory under another spelling, for example when the
    // temporary path goes through a symbolic link, so the expected path is made canonical.
    EXPECT_EQ(runs.first().cwd, LaunchProbeLog::canonical(m_directory));
    EXPECT_EQ(runs.first().arguments,
              (QStringList{"/source", "Flatbed 2", ";rm", "-rf", "x", "$(touch", "subst)", ">out"}));
    // No shell saw the text: nothing was created by it.
    EXPECT_EQ(QDir(m_directory).entryList(QDir::Files), QStringList{"scanner"});
}

TEST_F(ProgramLaunchTest, LaunchProgramReportsWhatCannotBeStarted) {
    QFile document(m_directory + "/notes.txt");
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write("echo started > started\n");
    document.close();
    // Without the execute bit the file would be refused for its permissions alone. With it, the
    // system's exec still fails for want of a known header, and a fallback to a shell would run
    // the echo and create "started".
    ASSERT_TRUE(document.setPermissions(document.permissions() | QFile::ExeOwner));

    struct Case {
        QString file;
        QString directory;
    };
    const Case cases[] = {
        {m_directory + "/missing", m_directory},           // no such program
        {m_directory + "/notes.txt", m_directory},         // a text file: only a shell would run it
        {m_directory, m_tmp.path()},                       // a directory
        {m_directory + "/scanner", m_directory + "/gone"}, // working directory missing
        {m_directory + "/scanner", QString()},             // no working directory
        {QString(), m_directory},                          // no program
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ProgramLaunch::LaunchProgram(c.file, QString(), c.directory))
            << c.file.toStdString() << " in " << c.directory.toStdString();
    }
    // That nothing happens can't be waited for, so a wrongly started program gets half a second to
    // leave its trace before the two checks.
    QThread::msleep(500);
    EXPECT_TRUE(m_log.runs().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_directory + "/started"));
}

TEST(ProgramLaunchFile, NamesTheSettingsAsTheyStand) {
    // The scan button names this file when it is missing: never the client's working folder.
    EXPECT_EQ(ProgramLaunch::programFile("/opt/scan", "twain"), "/opt/scan/twain");
    // A separator already there is not doubled.
    EXPECT_EQ(ProgramLaunch::programFile("/opt/scan/", "twain"), "/opt/scan/twain");
    EXPECT_EQ(ProgramLaunch::programFile("/opt/scan", ""), "/opt/scan/");
    // An empty directory adds no separator; "/twain" would point to the root of the file system.
    EXPECT_EQ(ProgramLaunch::programFile("", "twain"), "twain");
    EXPECT_EQ(ProgramLaunch::programFile("", ""), "");
}

// The root directory is the edge case: removing its only separator would leave an empty path, so
// "/" stays as it is.
TEST(ProgramLaunchArguments, RelauncherGetsTheDirectoryWithoutSeparatorTheClientAndTheTitle) {
    const std::pair<QString, QString> directories[] = {
        {"/opt/corvane", "/opt/corvane"},
        {"/opt/corvane/", "/opt/corvane"},
        {"/opt/Corvane Scanner Client/", "/opt/Corvane Scanner Client"},
        {"/", "/"},
    };
    for (const auto& [given, expected] : directories) {
        EXPECT_EQ(ProgramLaunch::relauncherArguments(given),
                  (QStringList{expected, "CORVANESCANNERCLIENT", "Corvane Scanner Client"}))
            << given.toStdString();
    }
}

TEST_F(ProgramLaunchTest, RestartStartsRelanceWhichStartsTheClientAgain) {
    if (!QFileInfo::exists(LaunchProbeLog::builtProgram("Relance"))) {
        GTEST_SKIP() << "Relance is not part of this build";
    }
    const QString programDirectory = m_tmp.filePath("Program Files/Corvane Client");
    ASSERT_TRUE(QDir().mkpath(programDirectory));
    ASSERT_TRUE(LaunchProbeLog::install("Relance", programDirectory, "Relance"));
    // The probe takes the client's name, so the program that Relance starts is the one that writes
    // the log.
    ASSERT_TRUE(LaunchProbeLog::install("corvane_launch_probe", programDirectory, "CORVANESCANNERCLIENT"));

    // Taken before the call, so that the difference below covers the whole way from the request to
    // the client's start.
    const qint64 startedMs = QDateTime::currentMSecsSinceEpoch();
    ASSERT_TRUE(ProgramLaunch::restartThroughRelauncher(programDirectory + "/"));

    const QList<ProbeRun> runs = m_log.waitForRuns(1, 10000);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().cwd, LaunchProbeLog::canonical(programDirectory));
    // What Relance is given on its command line must not be handed on to the client.
    EXPECT_TRUE(runs.first().arguments.isEmpty());
    // The lower bound shows that the client isn't started at once, the upper one that the restart
    // doesn't hang.
    EXPECT_GE(runs.first().startedMs - startedMs, 950);
    EXPECT_LT(runs.first().startedMs - startedMs, 8000);
}

// The fixture's directory holds only "scanner", so there is no Relance to start; an empty
// directory must fail as well.
TEST_F(ProgramLaunchTest, RestartFailsWhenRelanceIsMissing) {
    EXPECT_FALSE(ProgramLaunch::restartThroughRelauncher(m_directory));
    EXPECT_FALSE(ProgramLaunch::restartThroughRelauncher(QString()));
    QThread::msleep(300);
    EXPECT_TRUE(m_log.runs().isEmpty());
}

} // namespace

namespace {

// The scanning program of new installations is a bare name found on PATH, given the account's image folder.
TEST_F(ProgramLaunchTest, ScannerNamedWithoutAFolderIsFoundOnThePathAndGetsTheImageFolder) {
    // Kept so that PATH can be put back below. The checks in between are EXPECT, not ASSERT, since
    // an ASSERT that fails would leave the test before PATH is restored.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (m_directory + ":" + QString::fromLocal8Bit(path)).toLocal8Bit());
    EXPECT_EQ(ProgramLaunch::scannerProgram("", "scanner"), m_directory + "/scanner");
    EXPECT_EQ(ProgramLaunch::scannerProgram("", "no-such-scanner-program"), "");
    // With a folder, or a path, the name is taken as it is.
    EXPECT_EQ(ProgramLaunch::scannerProgram("/opt/scan", "scanner"), "/opt/scan/scanner");
    // A name with a separator is not looked up, although PATH would give a "scanner" at this
    // point.
    EXPECT_EQ(ProgramLaunch::scannerProgram("", "./scanner"), "./scanner");
    qputenv("PATH", path);

    // The folder has a space and still arrives as one argument, both alone and inside --out=, so
    // its text is not split again after it is put in.
    EXPECT_EQ(ProgramLaunch::scannerArguments(R"(--device "test 1" %IMAGES% --out=%IMAGES%/x)", "/home/a b/Scans"),
              (QStringList{"--device", "test 1", "/home/a b/Scans", "--out=/home/a b/Scans/x"}));
}

} // namespace
