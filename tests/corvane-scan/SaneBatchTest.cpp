/*
 * Runs the built corvane-scan program as a separate process and judges it from outside, by its
 * exit status, its two output streams and the files it leaves. The successful runs use SANE's test
 * backend in place of a scanner and pass each resulting file to ImageQueue's own check; the
 * failing runs look for a reason on standard error.
 */
#include "workflow/ImageQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// corvane-scan driving SANE's test backend (scripts/setup.sh installs sane-utils): every page it writes is
// a scan the image queue accepts.
TEST(SaneBatch, EveryScannedPageIsAFileTheQueueAccepts) {
    ASSERT_FALSE(QStandardPaths::findExecutable("scanimage").isEmpty()) << "scanimage (sane-utils) is missing";
    struct Case {
        const char* name;
        QStringList arguments;
        int files;
    };
    // The test backend's feeder runs empty after 10 sheets.
    const Case cases[] = {
        {"three pages", {"--device", "test", "--pages=3"}, 3},
        {"the whole feeder", {"--device=test"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps the pages of an earlier run out of the file count.
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        // Scans does not exist yet, so the program has to create its output folder.
        const QString out = tmp.filePath("Scans");
        QProcess scan;
        scan.start(CORVANE_BIN_DIR "/corvane-scan", QStringList(c.arguments) << out << "--"
                                                                             << "--test-picture"
                                                                             << "Grid");
        // False after two minutes or when the program cannot be started; the exit code means
        // something only once the process has finished.
        ASSERT_TRUE(scan.waitForFinished(120000));
        const QString errors = QString::fromUtf8(scan.readAllStandardError());
        EXPECT_EQ(scan.exitCode(), 0) << errors.toStdString();
        const QStringList files = QDir(out).entryList({"*.BMP"}, QDir::Files, QDir::Name);
        EXPECT_EQ(files.size(), c.files) << errors.toStdString();
        // The program names each file it wrote, in page order.
        const QStringList printed = QString::fromUtf8(scan.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(printed.size(), files.size());
        for (const QString& f : files) {
            EXPECT_EQ(ImageQueue::refusalReason(QDir(out).filePath(f)), ImageQueue::Refusal::None) << f.toStdString();
        }
    }
}

TEST(SaneBatch, AMissingDeviceOrBadArgumentsFailWithAOneLineReason) {
    QTemporaryDir tmp;
    // Status 1 stands for a device that fails to open, status 2 for arguments that are refused.
    // The table uses tmp, which therefore has to be declared first.
    const struct {
        QStringList arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"--device", "no-such-scanner:0", tmp.filePath("a")}, 1, "open of device no-such-scanner:0 failed"},
        {{"--pages", "0", tmp.filePath("b")}, 2, "--pages needs a number"},
        {{"--device"}, 2, "--device needs a value"},
        {{}, 2, "no OUTDIR"},
    };
    for (const auto& c : cases) {
        QProcess scan;
        scan.start(CORVANE_BIN_DIR "/corvane-scan", c.arguments);
        ASSERT_TRUE(scan.waitForFinished(120000));
        const QString errors = QString::fromUtf8(scan.readAllStandardError());
        EXPECT_EQ(scan.exitCode(), c.status) << errors.toStdString();
        // Looks for a part of the output only, so text around the reason may differ.
        EXPECT_TRUE(errors.contains(c.says)) << errors.toStdString();
    }
}

} // namespace
