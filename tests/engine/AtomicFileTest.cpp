#include "engine/AtomicFile.h"

#include "../common/FailingFileSystem.h"
#include "../common/SmallDisk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

using test_support::FailingFileSystem;

namespace {

class WriteFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder =
            std::filesystem::temp_directory_path() / ("corvane-write-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path file(const char* name) const { return m_folder / name; }

    void put(const std::filesystem::path& path, const std::string& text) const {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string contents(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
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

struct FailureCase {
    const char* name;
    FailingFileSystem::Step step;
    std::size_t bytesAccepted;
    const char* reasonPart;
};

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
                      FailureCase{"close", FailingFileSystem::Step::Close, 0, "Input/output error"},
                      FailureCase{"rename", FailingFileSystem::Step::Rename, 0, "cannot replace"}),
    [](const ::testing::TestParamInfo<FailureCase>& param) { return std::string(param.param.name); });

TEST_F(WriteFolder, AWriteThatFitsReplacesTheTarget) {
    const std::filesystem::path target = file("chart.xml");
    put(target, "old");
    FailingFileSystem disk(FailingFileSystem::Step::Write, 100);
    EXPECT_TRUE(writeFileAtomically(target, bytesOf("new content"), disk));
    EXPECT_EQ(contents(target), "new content");
    EXPECT_EQ(names().size(), 1u);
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
        ASSERT_TRUE(disk.active());
        written = writeFileAtomically(target, bytesOf(std::string(200000, 'x')), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(contents(target), "good data");
    EXPECT_EQ(names().size(), 1u);
}
