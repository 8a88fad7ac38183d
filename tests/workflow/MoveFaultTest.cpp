// Moving scans into "NON_READABLE", "DELETED" and "EVALUATED" when the folder cannot be made or the chart
// image directory was removed under the program: the move reports it, and the scan stays whole where it was.
#include "common/FailingFileSystem.h"
#include "workflow/BitmapFolder.h"
#include "workflow/ImageQueue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray kScan = QByteArray("BM") + QByteArray(300, 'x');

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(MoveFaults, AFolderThatCannotBeMadeKeepsTheScan) {
    for (const QString& folder : {ImageQueue::kNonReadable, ImageQueue::kDeleted, ImageQueue::kEvaluated}) {
        QTemporaryDir dir;
        ASSERT_TRUE(writeFile(dir.filePath("SCAN0001.BMP"), kScan));
        // A plain file where the folder should go, as a folder that cannot be written leaves no way in.
        ASSERT_TRUE(writeFile(dir.filePath(folder), "not a folder"));
        EXPECT_EQ(BitmapFolder::MoveBitmapToFolder(dir.path(), folder, "SCAN0001.BMP"),
                  BitmapFolder::MoveResult::Failed)
            << folder.toStdString();
        EXPECT_EQ(readFile(dir.filePath("SCAN0001.BMP")), kScan);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

        // The operator clears the way and moves it again.
        ASSERT_TRUE(QFile::remove(dir.filePath(folder)));
        EXPECT_EQ(BitmapFolder::MoveBitmapToFolder(dir.path(), folder, "SCAN0001.BMP"),
                  BitmapFolder::MoveResult::Moved);
        EXPECT_EQ(readFile(QDir(dir.filePath(folder)).filePath("SCAN0001.BMP")), kScan);
    }
}

TEST(MoveFaults, ADirectoryRemovedUnderTheProgramMovesNothing) {
    QTemporaryDir dir;
    const QString images = dir.filePath("images");
    ASSERT_TRUE(QDir().mkpath(images));
    ASSERT_TRUE(writeFile(QDir(images).filePath("SCAN0001.BMP"), kScan));
    ASSERT_TRUE(QDir(images).removeRecursively());
    EXPECT_EQ(BitmapFolder::MoveBitmapToFolder(images, ImageQueue::kEvaluated, "SCAN0001.BMP"),
              BitmapFolder::MoveResult::SourceMissing);
    EXPECT_FALSE(QDir(images).exists()); // no folder made for a scan that is gone
}

TEST(MoveFaults, AReadOnlyFolderKeepsTheScan) {
    QTemporaryDir dir;
    ASSERT_TRUE(writeFile(dir.filePath("SCAN0001.BMP"), kScan));
    const QString folder = dir.filePath(ImageQueue::kDeleted);
    ASSERT_TRUE(QDir().mkpath(folder));
    test_support::FailingFileSystem readOnly(test_support::FailingFileSystem::Step::ReadOnlyFolder);
    EXPECT_EQ(BitmapFolder::MoveBitmapToFolder(dir.path(), ImageQueue::kDeleted, "SCAN0001.BMP", readOnly),
              BitmapFolder::MoveResult::Failed);
    EXPECT_EQ(readFile(dir.filePath("SCAN0001.BMP")), kScan);
    EXPECT_TRUE(QDir(folder).isEmpty());
}
