// Chart data files and the master data repair under write faults: a full disk and a folder removed under
// the program. Each failure is reported, no half-written file is left and nothing already there is lost.
#include "../common/SmallDisk.h"
#include "ExchangeFixture.h"
#include "exchange/ChartExport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exchange_test;

namespace {

ChartSaveInput chartForVehicle() {
    ChartSaveInput chart = sampleChart();
    chart.driverKey.clear();
    chart.vehicleKey = "1";
    return chart;
}

// Line 5 is malformed.
const QByteArray kDamaged = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CXDF>\n<MasterData>\n<DriverList>\n"
                            "<Driver RefID=\"D1\" Surname=ONE/>\n<Driver RefID=\"D2\" Surname=\"TWO\"/>\n"
                            "</DriverList>\n</MasterData>\n</CXDF>\n";

} // namespace

TEST(ChartFileFaults, FullDiskReportsAndLeavesNoPartialFile) {
    QTemporaryDir dir;
    ChartSaveResult result;
    {
        test_support::SmallDisk disk(64);
        ASSERT_TRUE(disk.active());
        result = ChartExport::writeChartFiles(chartForVehicle(), sampleMasterData(), dir.path());
    }
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_FALSE(result.reasons().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty())
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(',').toStdString();

    // Once there is room again the same chart is saved.
    result = ChartExport::writeChartFiles(chartForVehicle(), sampleMasterData(), dir.path());
    EXPECT_TRUE(result.ok()) << result.reasons().toStdString();
    EXPECT_EQ(result.paths.size(), 1);
}

// A removed chart data folder is made again; one that cannot be made (a file in its way) is reported.
TEST(ChartFileFaults, FolderRemovedOrBlocked) {
    QTemporaryDir dir;
    const QString chartData = dir.filePath("Chart Data");
    ChartSaveResult result = ChartExport::writeChartFiles(chartForVehicle(), sampleMasterData(), chartData);
    EXPECT_TRUE(result.ok()) << result.reasons().toStdString();
    EXPECT_EQ(result.paths.size(), 1);

    ASSERT_TRUE(QDir(chartData).removeRecursively());
    ASSERT_TRUE(writeFile(chartData, "not a folder"));
    result = ChartExport::writeChartFiles(chartForVehicle(), sampleMasterData(), chartData);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.paths.isEmpty());
    EXPECT_FALSE(result.errors.isEmpty());
    EXPECT_EQ(readFile(chartData), "not a folder");
}

TEST(MasterDataFaults, FullDiskLeavesTheFileAndRepairsInMemory) {
    QTemporaryDir dir;
    const QString path = dir.filePath("CXDF_A_MasterData.xml");
    ASSERT_TRUE(writeFile(path, kDamaged));
    MasterData data;
    QString report;
    qint16 result = 0;
    {
        test_support::SmallDisk disk(16); // neither the copy nor the repaired file fits
        ASSERT_TRUE(disk.active());
        result = data.ReadMasterData(path, report);
    }
    EXPECT_EQ(result, 1); // the second driver, read from the repair in memory
    EXPECT_EQ(data.blankedLines(), QList<qint64>({5}));
    EXPECT_EQ(readFile(path), kDamaged);
    EXPECT_TRUE(data.errorString().contains("could not be kept")) << data.errorString().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"CXDF_A_MasterData.xml"});
}
