/*
 * Drives the image queue through its button handlers over scan files on disk and checks where the
 * files end up and what the host was told. The host supplies the folder and options, which have to
 * be set before ListBitmapFiles is called, since that call builds the entries and reads the first
 * chart. Its log keeps the charts read, with "read empty" for the empty chart, and its messages
 * pile up, so tests clear them before the step they want to check. Disposing of a scan moves it
 * into a subfolder named for the outcome and then steps the queue on.
 */
#include "QueueFixture.h"

#include <QDateTime>
#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

using ImageQueueTest = QueueFixture;

// The sizes sit on both sides of each limit: 266240 and 271360 are refused, while 266241 and
// 271359 are still accepted.
TEST_F(ImageQueueTest, AcceptsOnlyOneBitScansInsideTheSizeRangeAndMovesTheRestAside) {
    writeFile("A_266240.BMP", scanBytes(266240));
    writeFile("B_266241.BMP", scanBytes(266241));
    // The lower-case extension shows that the case of .BMP does not matter.
    writeFile("C_271359.bmp", scanBytes(271359));
    writeFile("D_271360.BMP", scanBytes(271360));
    // 1445 pixels at one bit need 184 bytes a row once padded to four bytes; 1461 rows and 62
    // bytes of headers and palette make 268886. The size check therefore passes and the content
    // has to be what refuses the file.
    writeFile("E_garbage.BMP", QByteArray(268886, 'x')); // right size, not a bitmap
    QByteArray grey = scanBytes();
    // Byte 28 of a BMP file is the low byte of the bits-per-pixel field: 14 bytes of file header,
    // then offset 14 in the info header.
    grey[28] = 8; // eight bits per pixel
    writeFile("F_grey.BMP", grey);
    writeFile("notes.txt", QByteArray("ignored"));

    ASSERT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_EQ(m_queue.entries(), (QStringList{"B_266241.BMP", "C_271359.bmp"}));
    EXPECT_EQ(filesIn("NON_READABLE"), (QStringList{"A_266240.BMP", "D_271360.BMP", "E_garbage.BMP", "F_grey.BMP"}));
    // A file with another extension is neither moved nor reported.
    EXPECT_EQ(filesIn(), (QStringList{"B_266241.BMP", "C_271359.bmp", "notes.txt"}));
    ASSERT_EQ(m_host.messages.size(), 4); // one per moved file, with the reason on its second line
    const QString moved =
        "The file is moved to the following directory : " + QDir(m_host.directory).filePath("NON_READABLE");
    const QString size = "File size %1 bytes: a chart scan (1 bit, 300 dpi, about 1445 x 1461 pixels) has 266241 to "
                         "271359 bytes";
    EXPECT_EQ(m_host.messages[0],
              "A_266240.BMP : This image is not readable with this software \n" + size.arg(266240) + "\n" + moved);
    // section('\n', 1, 1) picks the second line of the message, the one that holds the reason.
    EXPECT_EQ(m_host.messages[1].section('\n', 1, 1), size.arg(271360));
    EXPECT_EQ(m_host.messages[2].section('\n', 1, 1), "Not an uncompressed BMP picture");
    EXPECT_EQ(m_host.messages[3].section('\n', 1, 1), "Not a black and white picture (1 bit per pixel)");
    EXPECT_EQ(lastRead(), "read B_266241.BMP");
    EXPECT_TRUE(m_host.imageCurrent);
}

// Entries under a scan's name that are no file the program can open: each is set aside into NON_READABLE
// (the entry itself, never what it points to) with a message that says so, and a Refresh finds none again.
TEST_F(ImageQueueTest, OddEntriesAreSetAsideNotReportedMovedWhileTheyStay) {
    namespace fs = std::filesystem;
    writeScans({"1.BMP"});
    const fs::path dir(QFile::encodeName(m_host.directory).toStdString());
    fs::create_symlink(dir / "gone.bin", dir / "DANGLING.BMP");
    // A link to itself can never be resolved, so opening it fails even though the entry exists.
    fs::create_symlink(dir / "LOOP.BMP", dir / "LOOP.BMP");
    // Opening a pipe for reading normally waits for a writer, so a queue that tried to read this
    // entry could hang the test.
    ASSERT_EQ(::mkfifo((dir / "PIPE.BMP").c_str(), 0600), 0);
    // Such a name does not survive conversion to QString and back, which is why this test creates
    // and looks up its entries with std::filesystem.
    const std::string badName = "SCAN\xff\xfe.BMP"; // not UTF-8
    { std::ofstream(dir / badName, std::ios::binary) << scanBytes().toStdString(); }

    ASSERT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_EQ(m_queue.entries(), QStringList{"1.BMP"});
    std::error_code ec;
    for (const std::string name : {"DANGLING.BMP", "LOOP.BMP", "PIPE.BMP", badName.c_str()}) {
        // symlink_status looks at the entry itself. Following the links would report the dangling
        // one as absent wherever it lay, and the check would prove nothing.
        EXPECT_FALSE(fs::exists(fs::symlink_status(dir / name, ec))) << name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / "NON_READABLE" / name, ec))) << name;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "NON_READABLE" / "DANGLING.BMP"));
    ASSERT_EQ(m_host.messages.size(), 4) << m_host.messages.join(" | ").toStdString();
    for (const QString& message : m_host.messages) {
        EXPECT_TRUE(message.contains("The file is moved to the following directory")) << message.toStdString();
    }
    EXPECT_TRUE(m_host.messages.first().contains("the file name is not valid UTF-8"));

    m_host.messages.clear();
    // A second listing must stay silent; an entry still in the scan folder would be reported
    // again.
    m_queue.BtnRefreshClick();
    EXPECT_TRUE(m_host.messages.isEmpty()) << m_host.messages.join(" | ").toStdString();
}

// Covers an unset folder and one that does not exist. Listing returns false and leaves the log
// empty, so not even the empty chart is read.
TEST_F(ImageQueueTest, MissingOrEmptyDirectoryIsReportedAndNothingIsRead) {
    for (const QString& dir : {QString(), m_tmp.filePath("nowhere")}) {
        m_host.directory = dir;
        m_host.messages.clear();
        EXPECT_FALSE(m_queue.ListBitmapFiles());
        EXPECT_EQ(m_host.messages, QStringList{"There is no Bitmap file in the directory  : " + dir});
        EXPECT_FALSE(m_queue.buttons().back);
        EXPECT_FALSE(m_queue.buttons().next);
    }
    EXPECT_TRUE(m_host.log.isEmpty());
}

// The expected key 0x210001 at the end is month 1 at bit 21 (0x200000), day 1 at bit 16 (0x10000)
// and 2 s / 2 = 1, with 1980 counting as year 0.
TEST_F(ImageQueueTest, SortsByNameOrByTimeStamp) {
    writeScans({"c.BMP", "a.BMP", "b.BMP"});
    const QDateTime base(QDate(2026, 3, 1), QTime(10, 0));
    // This order is neither the alphabetical one nor its reverse, so a sort by name cannot pass
    // for a sort by time.
    const QStringList byAge{"b.BMP", "c.BMP", "a.BMP"};
    for (int i = 0; i < byAge.size(); ++i) {
        QFile f(QDir(m_host.directory).filePath(byAge[i]));
        // Qt sets a file time only on an open file. WriteOnly would truncate the scan to nothing
        // and the size check would then refuse it; ReadWrite keeps the content.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(base.addSecs(qint64{60} * i), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_EQ(m_queue.entries(), (QStringList{"a.BMP", "b.BMP", "c.BMP"}));
    // The order is taken from the host's options at the next listing, so no new queue is needed.
    m_host.options.imageOrder = 1;
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_EQ(m_queue.entries(), byAge);
    // The packed stamp: year - 1980, month, day, hour, minute, seconds / 2.
    EXPECT_EQ(ImageQueue::packedTimeKey(QDateTime(QDate(1980, 1, 1), QTime(0, 0, 2))), QString::number(0x210001));
}

TEST_F(ImageQueueTest, NextAndBackRunOffEitherEndAndComeBack) {
    writeScans({"1.BMP", "2.BMP", "3.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_FALSE(m_queue.buttons().back);
    // The handler is called directly, so it has to refuse by itself and not rely on the button
    // being greyed out.
    m_queue.BtnBackClick(); // disabled at the start
    EXPECT_EQ(m_host.log, QStringList{"read 1.BMP"});

    m_queue.BtnNextClick();
    m_queue.BtnNextClick();
    EXPECT_EQ(lastRead(), "read 3.BMP");
    EXPECT_FALSE(m_queue.buttons().next);
    m_queue.BtnNextClick(); // disabled at the end
    // One reading from the listing and two from Next; the refused Next added none.
    EXPECT_EQ(m_host.log.size(), 3);

    // Past the end through Delete and Next on the last entry; Back then reads the last entry again.
    m_host.messages.clear();
    m_queue.BtnDeleteClick();
    EXPECT_EQ(m_host.messages, QStringList{"No More bitmap file to analyse"});
    EXPECT_EQ(lastRead(), "read empty");
    EXPECT_TRUE(m_queue.pastEnd());
    EXPECT_FALSE(m_host.imageCurrent);
    EXPECT_EQ(filesIn("DELETED"), QStringList{"3.BMP"});
    m_queue.BtnBackClick();
    EXPECT_FALSE(m_queue.pastEnd());
    // 3.BMP has left the list, so the last entry is now 2.BMP at index 1.
    EXPECT_EQ(lastRead(), "read 2.BMP");
    EXPECT_EQ(m_queue.position(), 1);
}

// The files vanish without a Refresh, so the queue still counts on them and has to notice the gap
// while it moves, in both directions.
TEST_F(ImageQueueTest, FilesRemovedBehindTheQueuesBackAreSkipped) {
    writeScans({"1.BMP", "2.BMP", "3.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    QFile::remove(QDir(m_host.directory).filePath("2.BMP"));
    m_queue.BtnNextClick();
    EXPECT_EQ(lastRead(), "read 3.BMP");
    m_queue.BtnBackClick();
    EXPECT_EQ(lastRead(), "read 1.BMP");
    QFile::remove(QDir(m_host.directory).filePath("3.BMP"));
    m_host.messages.clear();
    // Unlike Delete on the last entry, which announces that no file is left, Next reaches the end
    // here without a word.
    m_queue.BtnNextClick(); // the last entry is gone: the empty chart, without a message
    EXPECT_TRUE(m_host.messages.isEmpty());
    EXPECT_EQ(lastRead(), "read empty");
    EXPECT_TRUE(m_queue.pastEnd());
}

TEST_F(ImageQueueTest, BackOffTheStartThenNextReadsTheFirstAgain) {
    writeScans({"1.BMP", "2.BMP", "3.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    m_queue.BtnNextClick();
    QFile::remove(QDir(m_host.directory).filePath("1.BMP"));
    m_host.messages.clear();
    // The queue stands on 2.BMP and the only file before it is gone, so Back runs off the start
    // instead of staying where it is.
    m_queue.BtnBackClick();
    EXPECT_EQ(m_host.messages, QStringList{"No previous bitmap file"});
    EXPECT_TRUE(m_queue.beforeStart());
    EXPECT_EQ(lastRead(), "read empty");
    writeScans({"1.BMP"});
    // No Refresh comes in between: once the file is back under its name, Next from before the
    // start reads it again.
    m_queue.BtnNextClick();
    EXPECT_FALSE(m_queue.beforeStart());
    EXPECT_EQ(lastRead(), "read 1.BMP");
}

TEST_F(ImageQueueTest, DeleteAndNextMovesTheFileAndReplacesAnOlderCopy) {
    writeScans({"1.BMP", "2.BMP"});
    ASSERT_TRUE(QDir().mkpath(QDir(m_host.directory).filePath("DELETED")));
    {
        // The inner block closes the file, so its three bytes are on disk before the queue has to
        // replace it.
        QFile old(QDir(m_host.directory).filePath("DELETED/1.BMP"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    m_queue.BtnDeleteClick();
    EXPECT_EQ(lastRead(), "read 2.BMP");
    EXPECT_EQ(m_queue.entries(), QStringList{"2.BMP"});
    EXPECT_EQ(filesIn(), QStringList{"2.BMP"});
    // A full scan's size instead of three bytes proves that the older copy was overwritten.
    EXPECT_EQ(QFileInfo(QDir(m_host.directory).filePath("DELETED/1.BMP")).size(), scanBytes().size());
}

TEST_F(ImageQueueTest, UnwritableFolderKeepsTheFileAndSaysSo) {
    writeScans({"1.BMP", "2.BMP"});
    writeFile("bad.BMP", QByteArray(100, 'x'));
    // A plain file where the subfolder should be: nothing can be moved into it.
    writeFile("DELETED", QByteArray("in the way"));
    // Neither blocking file has a .BMP name, so they are not taken for scans and only bad.BMP
    // causes a message.
    writeFile("NON_READABLE", QByteArray("in the way"));
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    ASSERT_EQ(m_host.messages.size(), 1);
    EXPECT_TRUE(m_host.messages.first().contains("The file cannot be moved to the following directory"));
    EXPECT_TRUE(QFileInfo::exists(QDir(m_host.directory).filePath("bad.BMP")));

    m_host.messages.clear();
    // A failed move does not hold the queue up: 1.BMP stays in the folder, one message says so,
    // and the next scan is read.
    m_queue.BtnDeleteClick();
    EXPECT_TRUE(QFileInfo::exists(QDir(m_host.directory).filePath("1.BMP")));
    ASSERT_EQ(m_host.messages.size(), 1);
    EXPECT_TRUE(m_host.messages.first().startsWith("1.BMP : The file cannot be moved"));
    EXPECT_EQ(lastRead(), "read 2.BMP");
}

TEST_F(ImageQueueTest, RearFirstPairsStandOnTheFrontAndLeaveTogether) {
    // The first field turns on pairs and the 1 after it says that the rear comes first. The pairs
    // are then 1R with 2F and 3R with 4F, and the queue rests on index 1, the front of the first
    // pair.
    m_host.options = {true, 1, 0};
    writeScans({"1R.BMP", "2F.BMP", "3R.BMP", "4F.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_EQ(m_queue.position(), 1);
    EXPECT_EQ(lastRead(), "read 2F.BMP");
    m_queue.BtnBackClick(); // the first chart is current
    EXPECT_EQ(m_host.log.size(), 1);
    // Moves go by whole pairs, from index 1 to index 3, so a rear side is never read as the
    // current chart.
    m_queue.BtnNextClick();
    EXPECT_EQ(lastRead(), "read 4F.BMP");
    m_queue.BtnBackClick();
    EXPECT_EQ(lastRead(), "read 2F.BMP");

    m_queue.BtnDeleteClick();
    EXPECT_EQ(filesIn("DELETED"), (QStringList{"1R.BMP", "2F.BMP"}));
    EXPECT_EQ(m_queue.entries(), (QStringList{"3R.BMP", "4F.BMP"}));
    // Both files of the pair have left the list, so 4F moves from index 3 to index 1 and the queue
    // is on a front again.
    EXPECT_EQ(m_queue.position(), 1);
    EXPECT_EQ(lastRead(), "read 4F.BMP");
}

TEST_F(ImageQueueTest, FrontFirstPairsAndTheLastPair) {
    // With 0 in the second field the front comes first, so the queue rests on the even indexes.
    m_host.options = {true, 0, 0};
    writeScans({"1F.BMP", "2R.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_EQ(lastRead(), "read 1F.BMP");
    m_queue.BtnNextClick(); // the current pair is the last
    EXPECT_EQ(m_host.log.size(), 1);
    EXPECT_TRUE(m_queue.rightClickBackIgnored());
    EXPECT_FALSE(m_queue.rightClickNextIgnored());

    writeScans({"3F.BMP", "4R.BMP"});
    // The new pair becomes known only through this listing; until then the first pair was also the
    // last and Next did nothing.
    m_queue.BtnRefreshClick(); // keeps 1F selected
    EXPECT_EQ(lastRead(), "read 1F.BMP");
    m_queue.BtnNextClick();
    EXPECT_EQ(lastRead(), "read 3F.BMP");
    // Disposal as evaluated takes the rear side along, just as Delete does, only into another
    // subfolder.
    m_queue.requestDisposal(ImageQueue::kEvaluated);
    EXPECT_EQ(filesIn("EVALUATED"), (QStringList{"3F.BMP", "4R.BMP"}));
    EXPECT_EQ(m_host.messages.last(), "No More bitmap file to analyse");
    // The entries left are 1F and 2R. Back from past the end has to land on the front at index 0,
    // not on the last entry.
    m_queue.BtnBackClick();
    EXPECT_EQ(lastRead(), "read 1F.BMP");
}

// Refresh looks for the current file by name. While it exists it is read again; once it is gone
// the queue returns to the first entry, not to a neighbour such as 3.BMP.
TEST_F(ImageQueueTest, RefreshFallsBackToTheFirstEntryWhenTheCurrentOneIsGone) {
    writeScans({"1.BMP", "2.BMP", "3.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    m_queue.BtnNextClick();
    m_queue.BtnRefreshClick();
    EXPECT_EQ(lastRead(), "read 2.BMP");
    QFile::remove(QDir(m_host.directory).filePath("2.BMP"));
    m_queue.BtnRefreshClick();
    EXPECT_EQ(lastRead(), "read 1.BMP");
}

TEST_F(ImageQueueTest, NextKeepsTheClockDialOnTheNewChart) {
    writeScans({"1.BMP", "2.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    m_host.dialShown = m_host.rangeShown = true;
    m_queue.BtnNextClick();
    // "clock" being last in the log shows that the dial is dealt with after the new chart has been
    // read.
    EXPECT_EQ(m_host.log.last(), "clock");
    EXPECT_TRUE(m_host.dialShown);
    // Running off the end removes it.
    m_queue.BtnDeleteClick();
    EXPECT_EQ(m_host.log.last(), "clock");
    EXPECT_FALSE(m_host.dialShown);
}

TEST_F(ImageQueueTest, AccountChangePendingDisposesAndShowsTheEmptyChart) {
    writeScans({"1.BMP", "2.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    m_host.changePending = true;
    // True does not mean that scans were listed: with a change pending the entries are emptied and
    // the empty chart is shown, yet the call succeeds, whereas a missing folder returns false.
    EXPECT_TRUE(m_queue.ListBitmapFiles());
    EXPECT_TRUE(m_queue.entries().isEmpty());
    EXPECT_EQ(lastRead(), "read empty");
    // Of the five button flags only the last stays set.
    EXPECT_EQ(m_queue.buttons(), (ImageQueue::Buttons{false, false, false, false, true}));
}

TEST_F(ImageQueueTest, QuitEmptiesTheQueueAndLeavesTheFilesInPlace) {
    writeScans({"1.BMP", "2.BMP"});
    ASSERT_TRUE(m_queue.ListBitmapFiles());
    m_queue.BtnNextClick();
    m_queue.BtnBackClick(); // Back carries out nothing pending: nothing moves
    EXPECT_TRUE(filesIn("DELETED").isEmpty());
    // Quitting clears the list in memory only; the scans must still be in the folder for the next
    // session.
    m_queue.quit();
    EXPECT_TRUE(m_queue.entries().isEmpty());
    EXPECT_EQ(filesIn(), (QStringList{"1.BMP", "2.BMP"}));
}

} // namespace
