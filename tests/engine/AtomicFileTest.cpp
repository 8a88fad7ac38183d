/*
 * Checks that a file is replaced either wholly or not at all, by running the writer on a disk that
 * refuses a chosen step, on a real disk that fills up and over a file that must be kept. Each test
 * works in a folder of its own, which the fixture empties before and removes after. The usual
 * course is to put old data in place, call writeFileAtomically, read the target back and list the
 * folder, since a leftover temporary file shows up only in that listing.
 */
#include "engine/AtomicFile.h"

#include "../common/FailingFileSystem.h"
#include "../common/SmallDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using test_support::FailingFileSystem;

namespace {

class WriteFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart and the test name keeps tests apart. A
        // parameterised test has a slash in its name, as in KeepTheTargetAndSayWhy/flush, so its
        // path goes one level deeper and needs create_directories.
        m_folder =
            std::filesystem::temp_directory_path() / ("corvane-write-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path file(const char* name) const { return m_folder / name; }

    // The stream is a temporary that closes at the end of the statement, so the bytes can be read
    // back as soon as put returns.
    void put(const std::filesystem::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A missing file gives an empty string, not an error, because the iterator of a stream that
    // failed to open equals the end iterator.
    std::string contents(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The order of a directory listing is unspecified, so callers expect a single name, look at
    // the count alone or sort first.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder)) {
            out.push_back(entry.path().filename().string());
        }
        return out;
    }

    std::filesystem::path m_folder;
};

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The name becomes the last part of the test's name, so it must be unique and free of spaces.
struct FailureCase {
    const char* name;
    FailingFileSystem::Step step;
    std::size_t bytesAccepted;
    const char* reasonPart;
};

// WriteFolder already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class WriteFailures : public WriteFolder, public ::testing::WithParamInterface<FailureCase> {};

} // namespace

// Whatever step the disk refuses, the good file stays as it was, no temporary file is left and the
// caller learns why.
TEST_P(WriteFailures, KeepTheTargetAndSayWhy) {
    const FailureCase& c = GetParam();
    const std::filesystem::path target = file("settings.ini");
    put(target, "good data");
    FailingFileSystem disk(c.step, c.bytesAccepted);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, bytesOf(std::string(5000, 'x')), disk, &error));
    EXPECT_NE(error.find(c.reasonPart), std::string::npos) << error;
    EXPECT_EQ(contents(target), "good data");
    EXPECT_EQ(names(), std::vector<std::string>{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    EveryStep, WriteFailures,
    ::testing::Values(FailureCase{"fullAtOnce", FailingFileSystem::Step::Write, 0, "No space left"},
                      FailureCase{"fullHalfWay", FailingFileSystem::Step::Write, 4096, "No space left"},
                      FailureCase{"flush", FailingFileSystem::Step::Flush, 0, "No space left"},
                      FailureCase{"sync", FailingFileSystem::Step::Sync, 0, "Input/output error"},
                      FailureCase{"close", FailingFileSystem::Step::Close, 0, "Input/output error"},
                      FailureCase{"rename", FailingFileSystem::Step::Rename, 0, "cannot replace"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(WriteFolder, AWriteThatFitsReplacesTheTarget) {
    const std::filesystem::path target = file("chart.xml");
    put(target, "old");
    // The 11 bytes written stay under the 100 accepted, so the refusal never comes.
    FailingFileSystem disk(FailingFileSystem::Step::Write, 100);
    EXPECT_TRUE(writeFileAtomically(target, bytesOf("new content"), disk));
    EXPECT_EQ(contents(target), "new content");
    EXPECT_EQ(names().size(), 1u);
}

// A power cut right after the write must find the new file whole: its bytes reach the disk before the rename
// publishes it, and the rename reaches the disk (the folder is synced) before the write reports success.
TEST_F(WriteFolder, TheFileIsOnTheDiskBeforeItIsPublishedAndTheRenameAfter) {
    const std::filesystem::path target = file("CXDF_a.XML");
    FailingFileSystem disk(FailingFileSystem::Step::None);
    ASSERT_TRUE(writeFileAtomically(target, bytesOf("chart"), disk));
    // Stops the test on a mismatch, because the lines below index the log and step past its first
    // entry.
    ASSERT_EQ(disk.log.size(), 5u);
    // Searching backwards from position 0 can only match at the start, so this tests a prefix; the
    // rest of the temporary name is not fixed.
    EXPECT_EQ(disk.log[0].rfind("create CXDF_a.XML.part", 0), 0u) << disk.log[0];
    EXPECT_EQ(std::vector<std::string>(disk.log.begin() + 1, disk.log.end()),
              (std::vector<std::string>{"sync", "close", "rename CXDF_a.XML", "sync folder"}));

    // A folder that cannot be synced: the caller learns it and must not count on the file.
    FailingFileSystem noFolderSync(FailingFileSystem::Step::SyncFolder);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(file("CXDF_b.XML"), bytesOf("chart"), noFolderSync, &error));
    EXPECT_NE(error.find("to the disk"), std::string::npos) << error;
}

// The temporary files of a writer that was killed before its rename go at the next run; those of a writer
// still at work (this process) stay, and so does every other file.
TEST_F(WriteFolder, LeftoversOfAKilledWriterAreRemoved) {
    // The child exits at once, which yields a process id that no longer belongs to a running
    // process. Leaving through _exit skips the exit handlers and stream buffers inherited from the
    // test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    // Until it is waited for, an ended child keeps its process id as a zombie and could still pass
    // for alive.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    put(file(("CXDF_a.XML.part" + dead + "-123").c_str()), "half a chart");
    put(file(("BREVILOX.INI.part" + dead + "-9").c_str()), "half the settings");
    const std::filesystem::path mine = temporaryPathBeside(file("CXDF_b.XML"));
    put(mine, "being written");
    put(file("CXDF_c.XML"), "a chart");
    put(file("notes.part"), "not a temporary file");

    EXPECT_EQ(removeStaleTemporaryFiles(m_folder), 2);
    std::vector<std::string> left = names();
    std::sort(left.begin(), left.end());
    // Cutting the length of the target path off the temporary path leaves just the added suffix,
    // which the test cannot spell out beforehand.
    EXPECT_EQ(left, (std::vector<std::string>{"CXDF_b.XML" + mine.string().substr(file("CXDF_b.XML").string().size()),
                                              "CXDF_c.XML", "notes.part"}));
    EXPECT_EQ(removeStaleTemporaryFiles(file("missing")), 0);
}

TEST_F(WriteFolder, KeepingAnExistingFileRefusesToReplaceIt) {
    const std::filesystem::path target = file("CXDF_a.XML");
    put(target, "first chart");
    std::string error;
    EXPECT_FALSE(writeFileAtomically(target, bytesOf("second chart"), &error, ExistingFile::Keep));
    EXPECT_NE(error.find("already exists"), std::string::npos) << error;
    EXPECT_EQ(contents(target), "first chart");
    EXPECT_EQ(names().size(), 1u);

    const std::filesystem::path fresh = file("CXDF_b.XML");
    EXPECT_TRUE(writeFileAtomically(fresh, bytesOf("second chart"), nullptr, ExistingFile::Keep));
    EXPECT_EQ(contents(fresh), "second chart");
    EXPECT_EQ(names().size(), 2u);
}

// The real disk, full after 1000 bytes: the refusal comes from the kernel, through the C library.
TEST_F(WriteFolder, AFullDiskFailsTheWriteAndKeepsTheTarget) {
    const std::filesystem::path target = file("work.tmp");
    put(target, "good data");
    std::string error;
    bool written = true;
    {
        test_support::SmallDisk disk(1000);
        // Without a working limit the write would succeed and the test would say nothing about a
        // full disk.
        ASSERT_TRUE(disk.active());
        written = writeFileAtomically(target, bytesOf(std::string(200000, 'x')), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(contents(target), "good data");
    EXPECT_EQ(names().size(), 1u);
}
