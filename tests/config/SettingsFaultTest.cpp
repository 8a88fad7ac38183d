// The settings file under write faults: a full disk, a folder that cannot take the file and a folder
// removed under the program. Each write fails with the settings message, the file stays as it was, no
// temporary file is left, and once the fault is gone the next write works.
#include "../common/FailingFileSystem.h"
#include "../common/SmallDisk.h"
#include "config/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QByteArray kOriginal = "[ACCOUNT]\r\nLANG=ENG\r\nAccount Number=1\r\n; the operator's note\r\n";

class SettingsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_settings.setDataDirectories(m_dir.filePath("appdata"));
        ASSERT_TRUE(m_settings.createDataDirectories());
        QFile f(m_settings.settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kOriginal);
    }
    QStringList folderFiles() const {
        return QDir(m_settings.dataDirectory()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static void expectSettingsMessage(const ConfigResult& result) {
        ASSERT_FALSE(result.ok);
        ASSERT_TRUE(result.message.has_value());
        EXPECT_TRUE(result.message->text.startsWith("The settings file ")) << result.message->text.toStdString();
        EXPECT_TRUE(result.message->text.contains("could not be written: ")) << result.message->text.toStdString();
    }

    QTemporaryDir m_dir;
    Settings m_settings;
};

} // namespace

TEST_F(SettingsFaults, FullDiskKeepsTheFileAndTheNextWriteWorks) {
    {
        test_support::SmallDisk disk(16); // the new file needs more than this
        ASSERT_TRUE(disk.active());
        expectSettingsMessage(m_settings.WriteLanguageSetting("FRA"));
    }
    EXPECT_EQ(readFile(m_settings.settingsFile()), kOriginal);
    EXPECT_EQ(folderFiles(), QStringList{"BREVILOX.INI"}); // no temporary file left behind

    ASSERT_TRUE(m_settings.WriteLanguageSetting("FRA").ok);
    EXPECT_EQ(readFile(m_settings.settingsFile()), QByteArray(kOriginal).replace("LANG=ENG", "LANG=FRA"));
}

TEST_F(SettingsFaults, FolderRemovedUnderTheProgram) {
    ASSERT_TRUE(QDir(m_settings.dataDirectory()).removeRecursively());
    expectSettingsMessage(m_settings.WriteLanguageSetting("FRA"));
    EXPECT_FALSE(QDir(m_settings.dataDirectory()).exists()); // nothing half made in its place

    ASSERT_TRUE(m_settings.createDataDirectories());
    EXPECT_TRUE(m_settings.WriteLanguageSetting("FRA").ok);
}

TEST_F(SettingsFaults, FolderThatCannotTakeTheFile) {
    {
        test_support::FailingFileSystem readOnly(test_support::FailingFileSystem::Step::ReadOnlyFolder);
        Settings settings(readOnly);
        settings.setDataDirectories(m_dir.filePath("appdata"));
        expectSettingsMessage(settings.WriteLanguageSetting("FRA"));
    }
    EXPECT_EQ(readFile(m_settings.settingsFile()), kOriginal);
    EXPECT_EQ(folderFiles(), QStringList{"BREVILOX.INI"});
    EXPECT_TRUE(m_settings.WriteLanguageSetting("FRA").ok);
}
