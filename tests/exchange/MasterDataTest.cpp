#include "exchange/MasterData.h"

#include "ExchangeFixture.h"

#include "../common/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange_test;

TEST(MasterData, ReadsTheExampleFile) {
    MasterData data;
    QString report;
    ASSERT_EQ(data.ReadMasterData(dataFile("CXDF_ACME01_MasterData.xml"), report), 2 + 3 + 2);
    EXPECT_TRUE(report.isEmpty());
    ASSERT_EQ(data.faults().size(), 3); // fault codes are not counted
    EXPECT_TRUE(data.fault(1)->unused.isEmpty());
    EXPECT_EQ(data.fault(1)->code, "F02");
    EXPECT_EQ(data.fault(1)->abb, "CLOCK");

    const Tdriver_record* driver = data.driver(2);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->version, "1");
    EXPECT_EQ(driver->refId, "D2001");
    EXPECT_EQ(driver->siteRefId, "S200");
    EXPECT_EQ(driver->title, "Mr");
    EXPECT_EQ(driver->surname, "FENWICK");
    EXPECT_EQ(driver->forename, "Tom");
    EXPECT_EQ(driver->driverReference, "DR07");
    EXPECT_EQ(driver->startDate, "2023-01-09T00:00:00");
    EXPECT_EQ(driver->finishDate, "2099-12-31T00:00:00");
    EXPECT_EQ(driver->siteName, "YORK YARD");

    const Tvehicle_record* vehicle = data.vehicle(1);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->registration, "YK70 PRT");
    EXPECT_EQ(vehicle->vehicleType, "Artic");
    EXPECT_EQ(vehicle->fleetReference, "F502");

    const int york = data.siteIndexOfRefId("S200");
    ASSERT_EQ(york, 1);
    EXPECT_EQ(data.site(york)->siteName, "YORK YARD");
    EXPECT_EQ(data.workingWeek(york)->siteRefId, "S200");
    EXPECT_EQ(data.workingWeek(york)->workingDays, QStringList({"1", "3", "6"}));
    EXPECT_EQ(data.workingWeek(0)->workingDays, QStringList({"1", "2", "3", "4", "5"}));

    EXPECT_EQ(data.driver(3), nullptr);
    EXPECT_EQ(data.driver(-1), nullptr);
    EXPECT_EQ(data.vehicle(2), nullptr);
    EXPECT_EQ(data.fault(3), nullptr);
    EXPECT_EQ(data.siteIndexOfRefId("S999"), -1);
}

TEST(MasterData, FileNameBelowTheAccount) {
    Taccount_record account;
    account.identifier = "ACME01";
    account.baseDirectory = "/base/ACME01";
    EXPECT_EQ(MasterData::masterDataFilePath(account), "/base/ACME01/Master Data/CXDF_ACME01_MasterData.xml");
}

// Item fields: sites by position, the others by name; later lists replace earlier ones.
TEST(MasterData, ItemFieldsAndListRules) {
    QTemporaryDir dir;
    const QString path = dir.filePath("md.xml");
    ASSERT_TRUE(writeFile(path, R"(<R><M>
<SiteList>
  <S Description="d1" RefID="r1" SiteName="n1" Version="v1"><W><Day n="1"/></W><W/><W><Day x="y" n="4"/><Day n="5"/></W></S>
  <S a="S2" b="B" c="X"/>
  <S a="S3" b="B" c="X"/>
</SiteList>
<DriverList><D Surname="FIRST"/><D Surname="SECOND"/></DriverList>
<VehicleList><V FleetReference="F9" Registration="XY12" Colour="red"/></VehicleList>
<DriverList><D Surname="THIRD" Forename="Ann"/></DriverList>
<Other><Z/></Other>
</M></R>)"));
    MasterData data;
    QString report;
    ASSERT_EQ(data.ReadMasterData(path, report), 3 + 1 + 1);

    // By position: the names say otherwise, the order wins.
    EXPECT_EQ(data.site(0)->version, "d1");
    EXPECT_EQ(data.site(0)->siteName, "r1");
    EXPECT_EQ(data.site(0)->refId, "n1");
    EXPECT_EQ(data.site(0)->description, "v1");
    EXPECT_EQ(data.site(1)->refId, "X");
    EXPECT_EQ(data.site(1)->description, "");
    // The working week is the last fourth-level element that has days; a day is its last attribute.
    EXPECT_EQ(data.workingWeek(0)->siteRefId, "n1");
    EXPECT_EQ(data.workingWeek(0)->workingDays, QStringList({"4", "5"}));
    EXPECT_TRUE(data.workingWeek(1)->workingDays.isEmpty());
    // The last site with a RefID wins.
    EXPECT_EQ(data.siteIndexOfRefId("X"), 2);

    ASSERT_EQ(data.drivers().size(), 1);
    EXPECT_EQ(data.driver(0)->surname, "THIRD");
    EXPECT_EQ(data.driver(0)->forename, "Ann");

    const Tvehicle_record* vehicle = data.vehicle(0);
    EXPECT_EQ(vehicle->fleetReference, "F9");
    EXPECT_EQ(vehicle->registration, "XY12");
    EXPECT_TRUE(vehicle->version.isEmpty());
    EXPECT_TRUE(vehicle->refId.isEmpty());
    EXPECT_TRUE(vehicle->siteRefId.isEmpty());
    EXPECT_TRUE(vehicle->vehicleType.isEmpty());
    EXPECT_TRUE(vehicle->description.isEmpty());
    EXPECT_TRUE(vehicle->siteName.isEmpty());
}

namespace {

// Line 12 is malformed.
const QByteArray damagedFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<CXDF Version=\"2\">\n"
                               "<MasterData>\n"
                               "<SiteList>\n"
                               "<Site Version=\"1\" SiteName=\"LEEDS\" RefID=\"S1\" Description=\"Depot\">\n"
                               "<WorkingWeek><DayOfWeek DayNumber=\"1\"/></WorkingWeek>\n"
                               "</Site>\n"
                               "</SiteList>\n"
                               "<DriverList>\n"
                               "<Driver Version=\"1\" RefID=\"D1\" Surname=\"ONE\"/>\n"
                               "<Driver Version=\"1\" RefID=\"D2\" Surname=\"TWO\"/>\n"
                               "<Driver Version=\"1\" RefID=\"D3\" Surname=THREE Forename=\"X\"/>\n"
                               "<Driver Version=\"1\" RefID=\"D4\" Surname=\"FOUR\"/>\n"
                               "</DriverList>\n"
                               "<VehicleList>\n"
                               "<Vehicle Registration=\"XY\"/>\n"
                               "</VehicleList>\n"
                               "</MasterData>\n"
                               "</CXDF>\n";

QByteArray withLineBlanked(const QByteArray& data, int line) {
    QList<QByteArray> lines = data.split('\n');
    lines[line - 1].clear();
    return lines.join("\r\n");
}

} // namespace

TEST(MasterData, RepairBlanksLine12AndKeepsTheOriginal) {
    QTemporaryDir dir;
    const QString path = dir.filePath("CXDF_A_MasterData.xml");
    ASSERT_TRUE(writeFile(path, damagedFile));
    ASSERT_TRUE(writeFile(MasterData::damagedCopyPath(path), "an older damaged copy"));

    MasterData data;
    QString report;
    EXPECT_EQ(data.ReadMasterData(path, report), 1 + 3 + 1); // the count, not 999
    const QString line12 = QString::fromUtf8(damagedFile.split('\n').at(11));
    EXPECT_TRUE(report.endsWith("\r\n- line :: 12\r\n" + line12.left(40))) << report.toStdString();
    EXPECT_FALSE(report.startsWith("\r\n")); // the parser's reason comes first
    EXPECT_EQ(data.blankedLines(), QList<qint64>({12}));
    ASSERT_EQ(data.drivers().size(), 3);
    EXPECT_EQ(data.driver(2)->surname, "FOUR");

    // The file is rewritten with line 12 empty and CR LF line ends; the original is kept beside it.
    EXPECT_EQ(readFile(path), withLineBlanked(damagedFile, 12));
    EXPECT_EQ(readFile(MasterData::damagedCopyPath(path)), damagedFile);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind

    // The repaired file now reads cleanly and leaves the caller's report alone.
    MasterData again;
    QString untouched = "caller's text";
    EXPECT_EQ(again.ReadMasterData(path, untouched), 5);
    EXPECT_EQ(untouched, "caller's text");
    EXPECT_TRUE(again.blankedLines().isEmpty());
}

TEST(MasterData, RepairInMemoryLeavesTheFileAlone) {
    QTemporaryDir dir;
    const QString path = dir.filePath("md.xml");
    ASSERT_TRUE(writeFile(path, damagedFile));
    MasterData data;
    QString report;
    EXPECT_EQ(data.ReadMasterData(path, report, MasterData::Repair::InMemory), 5);
    EXPECT_TRUE(report.contains("- line :: 12"));
    EXPECT_EQ(readFile(path), damagedFile);
    EXPECT_FALSE(QFileInfo::exists(MasterData::damagedCopyPath(path)));
}

// Found by fuzzing: a repair that stops unreadable leaves the file with line 6 blanked; the next start
// blanks line 1 of that file and must not put it in place of the kept original.
TEST(MasterData, ARepairGoingOnAtTheNextStartKeepsTheFirstOriginal) {
    const QByteArray fuzzed("<?xml version\x08\0\0\0\0\0\0\0ncoding=\"utf-8\"?>\r\n<MasterData>\r\n<Data>\r\n"
                            "<DriverList>\r\n<Driver RefID=\"1\" Surname=\"Able\" Forename=\"Ann\"/>\r\n"
                            "<Driver RefID=\"2\" Surname=\"B&ad\" Forename=\"\xff\"/>\r\n<Driver RefID=\"3\" "
                            "Surname=\"Cole\"/>\r\n</DriverList>\r\n</Data>\r\n</MasterData>\r\n",
                            251);
    QTemporaryDir dir;
    const QString path = dir.filePath("md.xml");
    ASSERT_TRUE(writeFile(path, fuzzed));
    QString report;
    MasterData first;
    EXPECT_EQ(first.ReadMasterData(path, report), MasterData::Unreadable);
    EXPECT_EQ(first.blankedLines(), QList<qint64>({6}));
    EXPECT_EQ(readFile(MasterData::damagedCopyPath(path)), fuzzed);

    MasterData next;
    EXPECT_EQ(next.ReadMasterData(path, report), 2);
    EXPECT_EQ(next.blankedLines(), QList<qint64>({1}));
    EXPECT_EQ(readFile(MasterData::damagedCopyPath(path)), fuzzed);

    // A different damaged file later replaces the copy, as before.
    ASSERT_TRUE(writeFile(path, damagedFile));
    EXPECT_EQ(MasterData().ReadMasterData(path, report), 5);
    EXPECT_EQ(readFile(MasterData::damagedCopyPath(path)), damagedFile);
}

// Without a copy of the original the file must not be changed: the repair goes on in memory.
TEST(MasterData, NoRewriteWhenTheOriginalCannotBeKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath("md.xml");
    ASSERT_TRUE(writeFile(path, damagedFile));
    ASSERT_TRUE(QDir(dir.path()).mkdir("md.xml.damaged")); // a folder where the copy should go
    MasterData data;
    QString report;
    EXPECT_EQ(data.ReadMasterData(path, report), 5);
    EXPECT_EQ(readFile(path), damagedFile);
    EXPECT_TRUE(data.errorString().contains("could not be kept")) << data.errorString().toStdString();
}

struct RepairCase {
    const char* name;
    QByteArray xml;
    qint16 result;
    QList<qint64> blanked;
    const char* reportPart;
};

class MasterDataRepairCases : public ::testing::TestWithParam<RepairCase> {};

TEST_P(MasterDataRepairCases, ResultBlankedLinesAndReport) {
    const RepairCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("md.xml");
    ASSERT_TRUE(writeFile(path, c.xml));
    MasterData data;
    QString report;
    EXPECT_EQ(data.ReadMasterData(path, report), c.result);
    EXPECT_EQ(data.blankedLines(), c.blanked);
    EXPECT_TRUE(report.contains(QString::fromUtf8(c.reportPart))) << report.toStdString();
    if (c.result == MasterData::Unreadable) {
        EXPECT_TRUE(data.drivers().isEmpty());
    }
    // A file that was changed has its original beside it; one that was not, has none.
    EXPECT_EQ(QFileInfo::exists(MasterData::damagedCopyPath(path)), !c.blanked.isEmpty());
    if (!c.blanked.isEmpty()) {
        EXPECT_EQ(readFile(MasterData::damagedCopyPath(path)), c.xml);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TinyBrokenFiles, MasterDataRepairCases,
    ::testing::Values(
        RepairCase{"twoBadLines",
                   "<R><M><DriverList>\n<D a=\"1\"/>\n<D a=2/>\n<D a=\"3\"/>\n<D a=/>\n</DriverList></M></R>\n",
                   2,
                   {3, 5},
                   "- line :: 5"},
        // The end is missing: the reported line lies past the last text, blanking cannot help.
        RepairCase{"unclosedRoot", "<R><M><DriverList>\n<D a=\"1\"/>\n</DriverList>\n", 999, {}, "Premature end"},
        // Each blanked closing tag only moves the fault down until the end is reached.
        RepairCase{"unclosedItem",
                   "<R>\n<M>\n<DriverList>\n<D a=\"1\">\n</DriverList>\n</M>\n</R>\n",
                   999,
                   {5, 6, 7},
                   "Premature end"},
        // Blanking the only line leaves nothing to read.
        RepairCase{"notXml", "plain text", 999, {1}, "- line :: 1"},
        // The reader places a badly encoded byte on line 1; the repair blanks the line that holds it.
        RepairCase{"badUtf8",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R><M><DriverList>\n<D a=\"Andr\xE9\"/>\n<D "
                   "a=\"2\"/>\n</DriverList></M></R>\n",
                   1,
                   {3},
                   "incorrectly encoded content.\r\n- line :: 3"},
        RepairCase{"latin1Declared",
                   "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<R><M><DriverList>\n<D "
                   "a=\"Andr\xE9\"/>\n</DriverList></M></R>\n",
                   1,
                   {},
                   ""},
        RepairCase{"empty", "", 999, {}, "Premature end"},
        // The reader counts a lone CR as a line end; so does the repair.
        RepairCase{"carriageReturnsOnly",
                   "<R><M><DriverList>\r<D a=\"1\"/>\r<D a=2/>\r<D a=\"3\"/>\r</DriverList></M></R>\r",
                   2,
                   {3},
                   "- line :: 3\r\n<D a=2/>"},
        // A tag or value left open is noticed on the next line; the fault is the line that opened it, and
        // the good lines after it stay.
        RepairCase{"tagLeftOpen",
                   "<R><M><DriverList>\n<D a=\"1\"\n<D a=\"2\"/>\n<D a=\"3\"/>\n<D a=\"4\"/>\n</DriverList></M></R>\n",
                   3,
                   {2},
                   "- line :: 2\r\n<D a=\"1\""},
        RepairCase{"valueLeftOpen",
                   "<R><M><DriverList>\n  <D a=\"1\n  <D a=\"2\"/>\n  <D a=\"3\"/>\n</DriverList></M></R>\n",
                   2,
                   {2},
                   "- line :: 2"},
        RepairCase{"tagEndsAtTheLineEnd",
                   "<R><M><DriverList>\n<D a=\"1\"/>\n<D a=\"2\"/\n\n\n<D a=\"3\"/>\n</DriverList></M></R>\n",
                   2,
                   {3},
                   "- line :: 3"},
        RepairCase{"itemWithoutAttributes",
                   "<R><M>\n<VehicleList>\n<V/>\n</VehicleList></M></R>",
                   999,
                   {},
                   "item element <V> carries no attribute\r\n- line :: 3\r\n<V/>"},
        RepairCase{"noItems", "<R><M><DriverList/></M></R>", 0, {}, ""}),
    [](const ::testing::TestParamInfo<RepairCase>& param) { return std::string(param.param.name); });

// Many damaged lines of several kinds: each is blanked, in order, the good lines all read, and the file is
// written back with exactly those lines empty. (A badly encoded line is reported before any markup fault, so
// one after a markup fault would end the repair: the only one here comes first.)
TEST(MasterData, ManyDamagedLinesAreBlankedInOneRepair) {
    QByteArrayList lines{"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<R xmlns=\"http://example.org/md\">", "<M>",
                         "<DriverList>"};
    QList<qint64> expected;
    int good = 0;
    for (int i = 0; i < 300; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i % 7 == 3) {
            lines << "<D a=\"" + n + " & co\"/>"; // a bare ampersand
        } else if (i == 0) {
            lines << "<D a=\"Andr\xE9" + n + "\"/>"; // not UTF-8, reported before any markup fault
        } else if (i % 31 == 8) {
            lines << "<D a=\"" + n + "\""; // the tag left open runs into the next line
        } else {
            lines << "  <D a=\"" + n + "\"/>  ";
            ++good;
            continue;
        }
        expected << lines.size();
    }
    lines << "</DriverList>"
          << "</M>"
          << "</R>";
    const QByteArray original = lines.join('\n') + '\n';
    QTemporaryDir dir;
    const QString path = dir.filePath("CXDF_A_MasterData.xml");
    ASSERT_TRUE(writeFile(path, original));

    MasterData data;
    QString report;
    EXPECT_EQ(data.ReadMasterData(path, report), good);
    EXPECT_EQ(data.blankedLines(), expected);
    EXPECT_TRUE(report.contains(QStringLiteral("- line :: %1").arg(expected.last()))) << report.toStdString();
    for (const qint64 line : expected) {
        lines[line - 1].clear();
    }
    lines << QByteArray();
    EXPECT_EQ(readFile(path), lines.join("\r\n"));
    EXPECT_EQ(readFile(MasterData::damagedCopyPath(path)), original);
}

// A full disk refuses the copy of the damaged file: nothing is replaced by an empty file, the repair goes on
// in memory and the operator learns that the file was not rewritten.
TEST(MasterData, AFullDiskLeavesTheFileAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath("CXDF_A_MasterData.xml");
    ASSERT_TRUE(writeFile(path, damagedFile));
    MasterData data;
    QString report;
    qint16 result = 0;
    {
        test_support::SmallDisk disk(64);
        ASSERT_TRUE(disk.active());
        result = data.ReadMasterData(path, report);
    }
    EXPECT_EQ(result, 5);
    EXPECT_EQ(readFile(path), damagedFile);
    EXPECT_FALSE(QFileInfo::exists(MasterData::damagedCopyPath(path)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"CXDF_A_MasterData.xml"});
    EXPECT_TRUE(data.errorString().contains("could not be kept")) << data.errorString().toStdString();
}

// The damaged copy fits but the repaired file does not: the live file stays whole.
TEST(MasterData, AFullDiskDuringTheRewriteKeepsTheLiveFile) {
    // Forty good lines and a short bad one: written back with CR LF line ends, the file grows.
    QByteArray file = "<R><M><DriverList>\n";
    for (int i = 0; i < 40; ++i) {
        file += QByteArray("<D a=\"") + QByteArray::number(i) + "\"/>\n" + (i == 19 ? "<D a=2/>\n" : "");
    }
    file += "</DriverList></M></R>\n";
    QTemporaryDir dir;
    const QString path = dir.filePath("CXDF_A_MasterData.xml");
    ASSERT_TRUE(writeFile(path, file));
    MasterData data;
    QString report;
    {
        test_support::SmallDisk disk(static_cast<std::size_t>(file.size()) + 10);
        ASSERT_TRUE(disk.active());
        EXPECT_EQ(data.ReadMasterData(path, report), 40);
    }
    EXPECT_EQ(data.blankedLines(), QList<qint64>({22}));
    EXPECT_EQ(readFile(path), file);
    EXPECT_EQ(readFile(MasterData::damagedCopyPath(path)), file);
    EXPECT_TRUE(data.errorString().contains("could not be written")) << data.errorString().toStdString();
}

TEST(MasterData, MissingFileGivesZero) {
    MasterData data;
    QString report;
    EXPECT_EQ(data.ReadMasterData(QStringLiteral("/nonexistent/CXDF_X_MasterData.xml"), report), 0);
    EXPECT_TRUE(report.isEmpty());
    EXPECT_TRUE(data.errorString().contains("does not exist"));
}
