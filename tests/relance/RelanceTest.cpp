/*
 * Runs the built Relance program as a child process and checks both how it ends and what it
 * starts. The launch probe stands in for the client: each test installs it under the client's name
 * in a folder of its own temporary directory, and the probe reports its start, working directory
 * and arguments through a log file. Relance's exit code and output come back from runRelance,
 * while the probe's record arrives independently and has to be polled for. A test therefore checks
 * that Relance finished first, then reads the log.
 */
#include "relance/LaunchProbeLog.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr int relanceStarted = 0;
constexpr int relanceStartFailed = 1;
constexpr int relanceBadArguments = 2;

// The started program must come about one second after Relance starts; the machine may be loaded, so
// the upper bound is generous.
constexpr qint64 minDelayMs = 950;
constexpr qint64 maxDelayMs = 8000;

// The exit code and output mean something only when finished is true, so tests assert that first.
struct RelanceRun {
    qint64 startedMs = 0;
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
};

class RelanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        // A fatal failure here skips the test body, so an unbuilt Relance shows up as such and not
        // as a failed start.
        ASSERT_TRUE(QFileInfo::exists(LaunchProbeLog::builtProgram("Relance")));
    }

    // A program folder holding the probe as the client.
    QString programDirectory(const QString& name) {
        QString directory = m_tmp.filePath(name);
        // EXPECT and not ASSERT, since ASSERT needs a function returning void; a failed setup
        // marks the test but the path is still returned.
        EXPECT_TRUE(QDir().mkpath(directory));
        // The copy does not overwrite, so one test can prepare a given folder name only once.
        EXPECT_TRUE(LaunchProbeLog::install("corvane_launch_probe", directory, "CORVANESCANNERCLIENT"));
        return directory;
    }

    // Runs Relance from a folder that is not the program folder and waits for it to end. Without its one-second
    // pause unless a test asks for it.
    RelanceRun runRelance(const QStringList& arguments, const QString& probeHoldMs = {}, bool pause = false) {
        QProcess relance;
        // Starts from the full system environment, because a process given its own environment
        // sees only what is in it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set on Relance, and has to reach the probe by inheritance.
        environment.insert("CORVANE_PROBE_OUT", m_log.path());
        if (!pause) {
            environment.insert("CORVANE_RELANCE_PAUSE_MS", "0");
        }
        if (!probeHoldMs.isEmpty()) {
            environment.insert("CORVANE_PROBE_HOLD_MS", probeHoldMs);
        }
        relance.setProcessEnvironment(environment);
        // This is the parent of the program folders, so the working directory check passes only if
        // Relance sets the directory itself.
        relance.setWorkingDirectory(m_tmp.path());
        RelanceRun run;
        // Taken before the start, so measured delays include Relance's own startup time.
        run.startedMs = QDateTime::currentMSecsSinceEpoch();
        relance.start(LaunchProbeLog::builtProgram("Relance"), arguments);
        // False on a timeout and also on a crash.
        run.finished = relance.waitForFinished(20000) && relance.exitStatus() == QProcess::NormalExit;
        run.exitCode = relance.exitCode();
        run.output = relance.readAllStandardOutput() + relance.readAllStandardError();
        return run;
    }

    // Must stay declared before m_log, whose initializer takes its path from it.
    QTemporaryDir m_tmp;
    LaunchProbeLog m_log{m_tmp.filePath("probe.log")};
};

struct StartCase {
    const char* name;
    const char* directory;
    QStringList extraArguments; // after the title
    QStringList expectedArguments;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class RelanceStartTest : public RelanceTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RelanceStartTest, StartsTheProgramOnceInItsDirectory) {
    const StartCase& c = GetParam();
    const QString directory = programDirectory(c.directory);
    const RelanceRun run =
        runRelance(QStringList{directory, "CORVANESCANNERCLIENT", "Corvane Scanner Client"} + c.extraArguments);

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, relanceStarted);
    EXPECT_TRUE(run.output.isEmpty()) << run.output.constData();

    // Relance may end before the probe has written its complete record.
    QList<ProbeRun> runs = m_log.waitForRuns(1, 10000);
    ASSERT_EQ(runs.size(), 1);
    const ProbeRun& probe = runs.first();
    // The canonical form keeps a symbolic link in the temporary path from failing the comparison.
    EXPECT_EQ(probe.cwd, LaunchProbeLog::canonical(directory));
    EXPECT_EQ(probe.arguments, c.expectedArguments);

    // Relance has ended; nothing may start after it.
    QThread::msleep(700);
    EXPECT_EQ(m_log.runs().size(), 1);
    // The parameters never reach a shell: no redirection or command substitution happened.
    EXPECT_EQ(QDir(directory).entryList(QDir::Files), QStringList{"CORVANESCANNERCLIENT"});
}

// The last case passes one string that must split at blanks outside double quotes into nine
// arguments: "two words" stays one, $(touch subst) breaks into two, and three quotes in a row give
// one literal quote. A shell would instead have created files such as pwned or out.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RelanceStartTest,
    ::testing::Values(StartCase{"ThreeArgumentsGiveNoParameters", "program dir with blanks", {}, {}},
                      StartCase{"FourthArgumentIsThePlainParameterText", "prog", {"-lang EN"}, {"-lang", "EN"}},
                      StartCase{"EmptyFourthArgumentGivesNoParameters", "program dir with blanks", {""}, {}},
                      StartCase{
                          "QuotedWordsStayTogetherAndShellSyntaxIsLiteral",
                          "program dir with blanks",
                          {R"(--scan "two words" ;touch pwned $(touch subst) `id` >out """q""")"},
                          {"--scan", "two words", ";touch", "pwned", "$(touch", "subst)", "`id`", ">out", "\"q\""}}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

// The pause gives the ending client time to release its lock.
TEST_F(RelanceTest, StartsTheProgramOneSecondAfterItStarts) {
    const QString directory = programDirectory("prog");
    const RelanceRun run = runRelance({directory, "CORVANESCANNERCLIENT", "Corvane Scanner Client"}, {}, true);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, relanceStarted);
    const QList<ProbeRun> runs = m_log.waitForRuns(1, 10000);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_GE(runs.first().startedMs - run.startedMs, minDelayMs);
    EXPECT_LT(runs.first().startedMs - run.startedMs, maxDelayMs);
}

TEST_F(RelanceTest, EndsWithoutWaitingForTheStartedProgram) {
    const QString directory = programDirectory("program dir with blanks");
    const RelanceRun run =
        runRelance({directory, "CORVANESCANNERCLIENT", "Corvane Scanner Client"}, QStringLiteral("4000"));
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, relanceStarted);

    const QList<ProbeRun> runs = m_log.waitForRuns(1, 10000);
    ASSERT_EQ(runs.size(), 1);
    // The probe stays alive for 4000 ms. Had Relance waited for it, runRelance would have returned
    // only after that, with the exit already logged.
    EXPECT_FALSE(runs.first().exited) << "Relance waited for the program it started";
    EXPECT_TRUE(m_log.waitForExit(20000)); // let the probe finish before its folder goes
}

struct FailureCase {
    const char* name;
    QStringList arguments; // "%DIR%" stands for the program folder
    int exitCode;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class RelanceFailureTest : public RelanceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RelanceFailureTest, EndsSilentlyWithoutStartingAnything) {
    const FailureCase& c = GetParam();
    const QString directory = programDirectory("program dir with blanks");
    QStringList arguments = c.arguments;
    // Replaces inside longer strings too, so "%DIR%/gone" becomes a missing subfolder of the real
    // program folder.
    arguments.replaceInStrings("%DIR%", directory);

    const RelanceRun run = runRelance(arguments);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(run.output.isEmpty()) << run.output.constData();
    // An absence cannot be polled for, so a late start gets a fixed time to show up.
    QThread::msleep(700);
    EXPECT_TRUE(m_log.runs().isEmpty());
}

// "%DIR%/.." with the folder's own name gives a path that exists but is a directory, so existence
// alone must not count as startable. Five arguments are refused even when the fourth is empty.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RelanceFailureTest,
    ::testing::Values(
        FailureCase{"MissingProgram", {"%DIR%", "NOT_THERE", "Corvane Scanner Client"}, relanceStartFailed},
        FailureCase{"MissingDirectory", {"%DIR%/gone", "CORVANESCANNERCLIENT", "T"}, relanceStartFailed},
        FailureCase{"ProgramIsADirectory", {"%DIR%/..", "program dir with blanks", "T"}, relanceStartFailed},
        FailureCase{"NoArguments", {}, relanceBadArguments},
        FailureCase{"TwoArguments", {"%DIR%", "CORVANESCANNERCLIENT"}, relanceBadArguments},
        FailureCase{"FiveArguments", {"%DIR%", "CORVANESCANNERCLIENT", "T", "", "x"}, relanceBadArguments}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

} // namespace
