// The work files the reading writes (disc snapshot, templates) under write faults: a full disk and a
// folder removed under the program. The write fails with a reason, the file there before stays whole and
// no temporary file is left.
#include "../common/SmallDisk.h"
#include "engine/BmpCodec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class WorkFileFaults : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("corvane-writefault-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        ASSERT_TRUE(writeBmpFile(target(), MonoBitmap(16, 16, true)));
        m_before = readAll(target());
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path target() const { return m_dir / "DISQUE.BMP"; }
    int filesInFolder() const {
        return static_cast<int>(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()));
    }

    fs::path m_dir;
    std::string m_before;
};

} // namespace

TEST_F(WorkFileFaults, FullDiskKeepsTheFileBeforeAndTheNextWriteWorks) {
    const MonoBitmap disc(944, 944, false);
    std::string error;
    {
        test_support::SmallDisk disk(4096); // the disc needs over 100 kB
        ASSERT_TRUE(disk.active());
        EXPECT_FALSE(writeBmpFile(target(), disc, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(target()), m_before);
    EXPECT_EQ(filesInFolder(), 1);

    ASSERT_TRUE(writeBmpFile(target(), disc));
    EXPECT_EQ(readBmpFile(target()).bitmap.width(), 944);
}

TEST_F(WorkFileFaults, FolderRemovedUnderTheProgram) {
    fs::remove_all(m_dir);
    std::string error;
    EXPECT_FALSE(writeBmpFile(target(), MonoBitmap(8, 8, false), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(m_dir));
}
