#pragma once

#include "engine/AtomicFile.h"
#include "exchange/ChartSaveInput.h"
#include "exchange/MasterData.h"

#include <QString>
#include <QStringList>

// What saving a chart produced.
struct ChartSaveResult {
    QStringList paths;   // chart data files written, in route order
    QStringList skipped; // why a route or the chart gave no file although nothing failed
    QStringList errors;  // why a file that was due could not be written

    bool ok() const { return errors.isEmpty(); }
    // Every reason on one line each, for a message or a tool's output.
    QString reasons() const { return (errors + skipped).join(QLatin1Char('\n')); }
};

// Who a chart read without the main window is assigned to.
enum class ChartOwner { Driver, Vehicle };

// Writes the chart data files of one chart: one for the whole chart, or one per route when the chart
// has an assigned vehicle and several routes.
class ChartExport {
public:
    // The file part of "Save and Next": counts the files, adds the default route when the chart has
    // none, and writes every file that is due into directory. The files of the chart are written
    // together or not at all: when one cannot be built or written, errors says why and no file of this
    // chart is left behind (paths is then empty). Every file is written, restored or removed through fileSystem.
    static ChartSaveResult writeChartFiles(const ChartSaveInput& chart, const MasterData& masterData,
                                           const QString& directory, ExistingFile existing = ExistingFile::Replace,
                                           WriteFileSystem& fileSystem = diskFileSystem());

    // A chart read by a tool, assigned to the driver or vehicle with this index of the master data
    // (0-based, as the main window's lists give it), written into outputDirectory. A file of the same name
    // already there is kept and the chart reported as not written. When the master data was mended by
    // blanking a line that moved or removed the entry at that index, nothing is written: the index no longer
    // names the entry the operator sees in the file. For a reader's
    // "--cxdf OUTDIR --driver I" this is all there is to do:
    //     AccountMapping mapping;  mapping.ReadAccountMapping(AccountMapping::mappingFilePath(appData));
    //     ChartSaveInput chart;    // date, day start and end, activities and day totals of the reading
    //     auto result = ChartExport::exportReadChart(*mapping.account(n - 1), ChartOwner::Driver, i, chart, outDir);
    //     result.paths / result.reasons()
    static ChartSaveResult exportReadChart(const MasterData& masterData, ChartOwner owner, int index,
                                           ChartSaveInput chart, const QString& outputDirectory);
    // Why the driver or vehicle with this index cannot be the one a tool assigns the chart to (outside the list,
    // or moved by a mended line of the master data); empty when it can.
    static QString ownerIndexError(const MasterData& masterData, ChartOwner owner, int index);
    // The same with the master data of an account (its base directory and identifier), read without
    // rewriting the file even when it is damaged.
    static ChartSaveResult exportReadChart(const Taccount_record& account, ChartOwner owner, int index,
                                           const ChartSaveInput& chart, const QString& outputDirectory);
    // The master data of an account as a tool reads it: mended in memory, never rewritten. False with the
    // reason when it is missing or cannot be read.
    static bool readMasterDataForTool(const Taccount_record& account, MasterData& masterData, QString& error);
};
