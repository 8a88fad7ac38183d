#include "config/IniFile.h"
#include "config/TFineIniFile.h"

#include "../common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

namespace {
IniFile fromBytes(const QByteArray& bytes) {
    IniFile ini;
    ini.setContent(bytes);
    return ini;
}
} // namespace

TEST(IniFile, ReadsWithWindowsRules) {
    const IniFile ini = fromBytes("; comment=1\r\n[ General ]\r\n  Accuracy =  2  \r\nACCURACY=9\r\nName=\r\n"
                                  "noequals\r\n[general]\r\nExtra=1\r\n[Other]\nKey=v\n");
    EXPECT_EQ(ini.readInteger("GENERAL", "accuracy", -1), 2);      // first of two equal keys wins
    EXPECT_EQ(ini.readString("general", "Name", "dflt"), "");      // present but empty
    EXPECT_EQ(ini.readString("general", "Extra", "dflt"), "dflt"); // the second equal section is not read
    EXPECT_EQ(ini.readString("other", "KEY", ""), "v");
    EXPECT_EQ(ini.readInteger("General", "Missing", 7), 7);
    EXPECT_FALSE(ini.valueExists("General", "; comment"));
    EXPECT_EQ(ini.sectionKeys("GENERAL"), QStringList({"Accuracy", "Name"}));
}

TEST(IniFile, ParsesIntegersOrRefuses) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"16711935", 16711935},
        {"$00FF00FF", 16711935},
        {"0x00ff00ff", 16711935},
        {" 42 ", 42},
        {"-5", -5},
        {"+7", 7},
        {"$FFFFFFFF", -1},
        {"-2147483648", INT32_MIN},
        {"2147483648", {}},
        {"$100000000", {}},
        {"12a", {}},
        {"", {}},
        {"$", {}},
        {"1.5", {}},
        {"0x", {}},
        {"--1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IniFile::integerOf(c.text), c.value) << c.text;
    const IniFile ini = fromBytes("[S]\r\nA=$00FF00FF\r\nB=16711935\r\nC=garbled\r\n");
    EXPECT_EQ(ini.readInteger("S", "A", 0), ini.readInteger("S", "B", 1));
    EXPECT_EQ(ini.readInteger("S", "C", 33), 33);
}

TEST(IniFile, WriteChangesOnlyItsLine) {
    const QByteArray original = "; settings\r\n[General]\r\nAccuracy = 2\r\nname=x\r\n\r\n[Other]\nK=1\n";
    IniFile ini = fromBytes(original);
    ini.writeInteger("GENERAL", "ACCURACY", 5);
    EXPECT_EQ(ini.content(), QByteArray("; settings\r\n[General]\r\nAccuracy =5\r\nname=x\r\n\r\n[Other]\nK=1\n"));

    ini.writeString("general", "New", "v");  // a new key goes before the blank line ending its section
    ini.writeString("Third", "Key", "a\nb"); // a new section at the end; a line break cannot split the line
    EXPECT_EQ(ini.content(), QByteArray("; settings\r\n[General]\r\nAccuracy =5\r\nname=x\r\nNew=v\r\n\r\n"
                                        "[Other]\nK=1\n[Third]\r\nKey=a b\r\n"));
    EXPECT_EQ(ini.sectionKeys("Third"), QStringList({"Key"}));

    IniFile unterminated = fromBytes("[A]\nX=1");
    unterminated.writeString("A", "Y", "2");
    EXPECT_EQ(unterminated.content(), QByteArray("[A]\nX=1\nY=2\n"));
}

TEST(IniFile, WrittenValuesReadBackTheSame) {
    // Reading trims a value and takes off one pair of enclosing quotes: the values that would change are
    // written in double quotes; the others as they stand, as the files in use have them.
    const struct {
        QString value;
        QByteArray line;
    } cases[] = {
        {"Standard 24h", "K=Standard 24h"},
        {"Compact 24h 300 ", "K=\"Compact 24h 300 \""},
        {" lead", "K=\" lead\""},
        {"  ", "K=\"  \""},
        {"", "K="},
        {"\"quoted\"", "K=\"\"quoted\"\""},
        {"'single'", "K=\"'single'\""},
        {"\"open", "K=\"open"},
        {"a \"b\" c", "K=a \"b\" c"},
    };
    for (const auto& c : cases) {
        for (const IniFile::Encoding encoding : {IniFile::Encoding::Utf8, IniFile::Encoding::Windows1252}) {
            IniFile ini(QString(), encoding);
            ini.writeString("S", "K", c.value);
            EXPECT_EQ(ini.content(), "[S]\r\n" + c.line + "\r\n") << c.value.toStdString();
            EXPECT_EQ(ini.readString("S", "K", "dflt"), c.value) << c.value.toStdString();
            const IniFile reread = fromBytes(ini.content());
            EXPECT_EQ(reread.readString("S", "K", "dflt"), c.value) << c.value.toStdString();
        }
    }
}

TEST(IniFile, SavesAtomicallyOrReportsTheFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("BREVILOX.INI");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\r\nX=1\r\n");
    }
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ini.writeInteger("A", "X", 2);
    ASSERT_TRUE(ini.save());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nX=2\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"BREVILOX.INI"})); // no temporary left

    IniFile nowhere(dir.filePath("missing/BREVILOX.INI"));
    EXPECT_FALSE(nowhere.load());
    nowhere.writeInteger("A", "X", 1);
    QString reason;
    EXPECT_FALSE(nowhere.save(&reason));
    EXPECT_FALSE(reason.isEmpty());
}

// A disk that fills up while the file is written: the save fails and the old file stays whole.
TEST(IniFile, AFullDiskKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BREVILOX.INI");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[A]\r\nX=1\r\n");
    }
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    ini.writeString("A", "Long", QString(5000, QLatin1Char('x')));
    QString reason;
    bool saved = true;
    {
        test_support::SmallDisk disk(1000);
        ASSERT_TRUE(disk.active());
        saved = ini.save(&reason);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(reason.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[A]\r\nX=1\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"BREVILOX.INI"}));
}

namespace {

// Loading `path` fails, and a key written afterwards is not saved over it.
void expectNoSaveOverUnreadable(const QString& path) {
    IniFile ini(path);
    ASSERT_FALSE(ini.load());
    ini.writeInteger("A", "Y", 2);
    QString reason;
    EXPECT_FALSE(ini.save(&reason));
    EXPECT_EQ(reason, "the file exists but cannot be read");
}

} // namespace

// A settings path that exists but cannot be read: a file without read permission, or a link to a folder (the
// one root cannot read either). Saving what was read would put the new keys alone in its place.
TEST(IniFile, NeverSavesOverAFileItCouldNotRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("BREVILOX.INI");
    const QString target = dir.filePath("target");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(QFile::link(target, path));
    expectNoSaveOverUnreadable(path);
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target); // the link is still there, not replaced by a file
    EXPECT_TRUE(QDir(target).isEmpty());

    // A socket under the name: no one can open it for reading, root included.
    ASSERT_TRUE(QFile::remove(path));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    expectNoSaveOverUnreadable(path);
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(QFileInfo(path).isFile()); // still the socket, not a new file
    ::close(socket);

    // A file that opens but fails partway through reading (here at its first byte) was not read: what was
    // read is not saved over it.
    const QString memory = QStringLiteral("/proc/self/mem");
    ASSERT_TRUE(QFileInfo::exists(memory));
    expectNoSaveOverUnreadable(memory);
}

TEST(TFineIniFile, SplitsFieldsAtTheA4Byte) {
    TFineIniFile ini;
    ini.setContent("[Form]\r\nCaptionOnly= Open \r\nTrailing=Open\xA4\r\nCleared=Open\xA4\xA4third\r\n"
                   "Both=Open \xA4 Opens the file\r\nEmpty=\r\nAccent=Caf\xE9\r\n");
    EXPECT_EQ(ini.ReadFieldList("Form", "CaptionOnly"), QStringList({"Open"}));
    EXPECT_EQ(ini.ReadFieldList("Form", "Trailing"), QStringList({"Open"}));
    EXPECT_EQ(ini.ReadFieldList("Form", "Cleared"), QStringList({"Open", "", "third"}));
    EXPECT_EQ(ini.ReadField("Form", "Both", "d", 1), "Opens the file");
    EXPECT_EQ(ini.ReadField("Form", "Trailing", "d", 1), "d");
    EXPECT_EQ(ini.ReadField("Form", "Missing", "d", 0), "d");
    EXPECT_TRUE(ini.ReadFieldList("Form", "Empty").isEmpty());
    EXPECT_EQ(ini.ReadField("form", "accent", "d", 0), QString::fromUtf8("Caf\u00e9"));
}
