// The repair of a damaged master data file as the client reads it at start-up: 8,000 drivers (about 1 MB),
// every fourth line broken by a bare "&", so that 2,000 lines are blanked and the file is rewritten.
//
//   bench_MasterDataRepair --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "exchange/MasterData.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kDrivers = 8000;
// Must divide kDrivers without remainder, because the expected number of damaged lines is
// calculated as kDrivers / kBadEvery.
constexpr int kBadEvery = 4;

QByteArray damagedFile() {
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<CXDF Version=\"2\">\r\n<MasterData>\r\n"
                     "<SiteList>\r\n<Site Version=\"1\" SiteName=\"DEPOT\" RefID=\"S1\" Description=\"Depot\"/>\r\n"
                     "</SiteList>\r\n<DriverList>\r\n";
    for (int i = 0; i < kDrivers; ++i) {
        // Drivers 1, 5, 9 and so on up to 7997 get the bare ampersand, which is not well-formed
        // XML. Each driver has a line of its own, so blanking a bad line loses no good driver.
        const QByteArray surname = i % kBadEvery == 1 ? "SMITH & SONS" : "SMITHSON";
        xml += "<Driver Version=\"1\" RefID=\"D" + QByteArray::number(i) + "\" SiteRefID=\"S1\" Surname=\"" + surname +
               "\" Forename=\"JOHN\" StartDate=\"2001-01-01\" FinishDate=\"\"/>\r\n";
    }
    xml += "</DriverList>\r\n</MasterData>\r\n</CXDF>\r\n";
    return xml;
}

void repairDamagedFile(benchmark::State& bench) {
    const QByteArray original = damagedFile();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("CXDF_A_MasterData.xml"));
    qint16 result = 0;
    qsizetype blanked = 0;
    for (auto _ : bench) {
        // The repair changes the file, so each iteration starts from the damaged text again,
        // without the file or damaged copy of an earlier one. This preparation is not timed.
        bench.PauseTiming();
        QFile::remove(path);
        QFile::remove(MasterData::damagedCopyPath(path));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(original) != original.size()) {
            bench.SkipWithError("cannot write the file");
            return;
        }
        // Closing flushes the buffered text to disk before ReadMasterData opens the same path.
        file.close();
        bench.ResumeTiming();
        MasterData data;
        QString report;
        result = data.ReadMasterData(path, report);
        blanked = data.blankedLines().size();
    }
    bench.counters["bytes"] = static_cast<double>(original.size());
    bench.counters["blanked"] = static_cast<double>(blanked);
    // The expected result is the one site plus the undamaged drivers: 1 + 8000 - 2000 = 6001, with
    // 2000 lines blanked. A faster repair that loses good lines is therefore reported as an error.
    if (result != 1 + kDrivers - kDrivers / kBadEvery || blanked != kDrivers / kBadEvery) {
        bench.SkipWithError("the repair did not end with the good lines");
    }
}
BENCHMARK(repairDamagedFile)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
