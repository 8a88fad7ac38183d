#include "exchange/ChartExport.h"

#include "exchange/ChartDataFile.h"

#include "engine/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// A chart data file is a few kilobytes; anything far larger under its name is not one to restore.
constexpr std::uintmax_t kMaxKeptFileSize = std::uintmax_t{16} * 1024 * 1024;

} // namespace

ChartSaveResult ChartExport::writeChartFiles(const ChartSaveInput& input, const MasterData& masterData,
                                             const QString& directory, ExistingFile existing,
                                             WriteFileSystem& fileSystem) {
    ChartSaveResult result;
    ChartSaveInput chart = input;
    const bool vehicleAssigned = !chart.vehicleKey.trimmed().isEmpty();
    const bool driverAssigned = !chart.driverKey.trimmed().isEmpty();

    int fileCount = 1;
    if (vehicleAssigned && !chart.routes.isEmpty()) {
        fileCount = static_cast<int>(chart.routes.size());
    } else if (chart.routes.isEmpty() && !chart.activities.isEmpty()) {
        // The whole chart as one route of the chart's own vehicle.
        ChartRoute route;
        route.vehicleKey = chart.vehicleKey;
        route.firstRow = 1;
        route.lastRow = std::max(1, static_cast<int>(chart.activities.size()) - 1);
        route.startKm = chart.startKm;
        route.endKm = chart.endKm;
        route.startPlace = chart.startPlace;
        route.endPlace = chart.endPlace;
        chart.routes.append(route);
    }

    if (chart.activities.isEmpty()) {
        result.skipped.append(QStringLiteral("the chart has no activities: no chart data file"));
        return result;
    }
    // Every document is built before the first file is written: a chart that cannot be described whole
    // gives no file at all.
    std::vector<std::unique_ptr<ChartDataFile>> files;
    for (int o = 1; o <= fileCount; ++o) {
        if (fileCount > 1) {
            chart.chartModified = true;
        }
        if (!driverAssigned && fileCount > 1 && chart.routes.at(o - 1).vehicleKey.trimmed().isEmpty()) {
            result.skipped.append(QStringLiteral("route %1 has no vehicle: no chart data file").arg(o));
            continue;
        }
        auto file = std::make_unique<ChartDataFile>(masterData);
        if (!file->NewChartDocument() || !file->WriteChartFile(chart, fileCount, o)) {
            result.errors.append(fileCount > 1 ? QStringLiteral("route %1: %2").arg(o).arg(file->errorString())
                                               : file->errorString());
            continue;
        }
        files.push_back(std::move(file));
    }
    if (existing == ExistingFile::Keep) {
        // Said before anything is written, and for every file, so the operator sees what stands in the way.
        for (const auto& file : files) {
            const QString path = QDir(directory).absoluteFilePath(file->fileName());
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
                result.errors.append(QStringLiteral("%1 already exists: the chart data file of another chart is kept")
                                         .arg(QDir::toNativeSeparators(path)));
            }
        }
    }
    if (!result.errors.isEmpty()) {
        return result;
    }
    // The files of one chart are saved together or not at all: when one cannot be written, those written
    // before it are taken back (a file this save replaced gets its earlier content again).
    struct Written {
        QString path;
        bool existed = false;
        std::vector<std::uint8_t> before;
    };
    std::vector<Written> written;
    for (const auto& file : files) {
        Written w;
        w.path = QDir(directory).absoluteFilePath(file->fileName());
        w.existed = QFileInfo(w.path).isFile() &&
                    readWholeFile(QFile::encodeName(w.path).toStdString(), kMaxKeptFileSize, w.before);
        if (!file->SaveChartDocument(directory, existing, fileSystem)) {
            result.errors.append(file->errorString());
            // A write can fail after its file is in place (the folder could not be synced): a file that was
            // not there before and holds this document is this save's, and goes with the rest.
            std::vector<std::uint8_t> onDisk;
            const QByteArray document = file->documentText();
            if (!w.existed && readWholeFile(QFile::encodeName(w.path).toStdString(), kMaxKeptFileSize, onDisk) &&
                QByteArray(reinterpret_cast<const char*>(onDisk.data()), static_cast<qsizetype>(onDisk.size())) ==
                    document) {
                fileSystem.remove(QFile::encodeName(w.path).toStdString());
            }
            break;
        }
        written.push_back(std::move(w));
        result.paths.append(file->savedPath());
    }
    if (!result.errors.isEmpty()) {
        for (const Written& w : written) {
            const std::filesystem::path path = QFile::encodeName(w.path).toStdString();
            if (w.existed) {
                writeFileAtomically(path, w.before, fileSystem);
            } else {
                fileSystem.remove(path);
            }
        }
        result.paths.clear();
    }
    return result;
}

QString ChartExport::ownerIndexError(const MasterData& masterData, ChartOwner owner, int index) {
    const bool driver = owner == ChartOwner::Driver;
    const qsizetype count = driver ? masterData.drivers().size() : masterData.vehicles().size();
    if (const qint64 blanked = masterData.blankedLineShifting(
            driver ? MasterData::ItemList::Drivers : MasterData::ItemList::Vehicles, index)) {
        return QStringLiteral("line %1 of the master data cannot be read and was left out, so %2 "
                              "index %3 no longer names the %2 at that place in the file; mend the "
                              "file or give the index in the list without that line")
            .arg(blanked)
            .arg(driver ? QStringLiteral("driver") : QStringLiteral("vehicle"))
            .arg(index);
    }
    if (index < 0 || index >= count) {
        return QStringLiteral("%1 index %2 is outside the master data's %3 %1s")
            .arg(driver ? QStringLiteral("driver") : QStringLiteral("vehicle"))
            .arg(index)
            .arg(count);
    }
    return {};
}

ChartSaveResult ChartExport::exportReadChart(const MasterData& masterData, ChartOwner owner, int index,
                                             ChartSaveInput chart, const QString& outputDirectory) {
    ChartSaveResult result;
    const bool driver = owner == ChartOwner::Driver;
    if (const QString error = ownerIndexError(masterData, owner, index); !error.isEmpty()) {
        result.errors.append(error);
        return result;
    }
    chart.driverKey = driver ? QString::number(index) : QString();
    chart.vehicleKey = driver ? QString() : QString::number(index);
    chart.routes.clear();
    return writeChartFiles(chart, masterData, outputDirectory, ExistingFile::Keep);
}

ChartSaveResult ChartExport::exportReadChart(const Taccount_record& account, ChartOwner owner, int index,
                                             const ChartSaveInput& chart, const QString& outputDirectory) {
    MasterData masterData;
    QString error;
    if (!readMasterDataForTool(account, masterData, error)) {
        ChartSaveResult result;
        result.errors.append(error);
        return result;
    }
    return exportReadChart(masterData, owner, index, chart, outputDirectory);
}

bool ChartExport::readMasterDataForTool(const Taccount_record& account, MasterData& masterData, QString& error) {
    QString report;
    const QString path = MasterData::masterDataFilePath(account);
    const qint16 read = masterData.ReadMasterData(path, report, MasterData::Repair::InMemory);
    // A file without items also gives 0; only a missing file stops here.
    const bool missing = read == MasterData::FileMissing && !QFileInfo(path).isFile();
    if (missing || read == MasterData::Unreadable) {
        error = missing ? QStringLiteral("%1: the master data file is missing").arg(path)
                        : QStringLiteral("%1: the master data cannot be read\n%2").arg(path, masterData.errorString());
        return false;
    }
    return true;
}
