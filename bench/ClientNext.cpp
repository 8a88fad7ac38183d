// The client's Next, from the click to the painted chart: starts the client on a copy of the demo installation
// (Qt's offscreen platform), shows the main and chart windows, then steps through the demo account's scans
// with the chart session's Next command, each time until the chart window has painted what it was told. Prints the
// median per Next: wall clock, and the user interface thread's processor time, which a busy machine disturbs less.
//
//   QT_QPA_PLATFORM=offscreen bench_ClientNext [--benchmark_repetitions=N]

#include "BenchTiming.h"

#include "app/ClientStartup.h"
#include "view/TFormDisk.h"
#include "workflow/ChartSession.h"
#include "workflow/TFormLec.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Messages are dropped; every question is answered OK.
class QuietMessenger : public Messenger {
public:
    void show(Icon, const QString&, const QString&) override {}
    bool askOkCancel(Icon, const QString&, const QString&) override { return true; }
};

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
    }
}

// A copy of the demo installation and of the language files, with the folder paths pointing at the copy.
bool prepareInstallation(const QTemporaryDir& folder) {
    copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG"), folder.filePath("program/LANG"));
    copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/demo"), folder.filePath("demo"));
    QDirIterator it(folder.filePath("demo"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(".xml") && !path.endsWith(".INI")) {
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        QByteArray data = file.readAll();
        file.close();
        if (data.contains("@DEMO_DIR@")) {
            data.replace("@DEMO_DIR@", folder.filePath("demo").toUtf8());
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
                return false;
            }
        }
    }
    return true;
}

void nextToPaintedChart(benchmark::State& bench) {
    QTemporaryDir folder;
    if (!folder.isValid() || !prepareInstallation(folder)) {
        bench.SkipWithError("cannot copy the demo installation");
        return;
    }
    QuietMessenger messenger;
    ProgramEnd programEnd;
    ClientStartup::Options options;
    options.programDirectory = folder.filePath("program");
    options.appData = folder.filePath("demo/appdata");
    options.splash = false;
    options.screenHeight = 1000;
    ClientStartup startup(options, messenger, programEnd);
    if (!startup.createWindows()) {
        bench.SkipWithError("the client did not start on the demo installation");
        return;
    }
    TFormLec& lec = *startup.mainWindow();
    TFormDisk& disk = *startup.chartWindow();
    ChartSession& session = lec.session();
    lec.show();
    disk.show();
    session.FirstActivation();
    QApplication::processEvents();
    const int count = static_cast<int>(session.queue().entries().size());
    if (count < 2) {
        bench.SkipWithError("the demo queue holds fewer than two scans");
        return;
    }

    std::vector<double> wallMs;
    std::vector<double> cpuMs;
    for (auto _ : bench) {
        if (session.queue().position() + 1 >= count) {
            // Back to the first scan, outside the measured part.
            bench.PauseTiming();
            while (session.queue().position() > 0) {
                session.runQueueCommand(QueueCommand::Back);
                QApplication::processEvents();
            }
            bench.ResumeTiming();
        }
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = timing::threadSeconds();
        session.runQueueCommand(QueueCommand::Next);
        // The chart window paints what the reading left for it.
        QApplication::processEvents();
        cpuMs.push_back((timing::threadSeconds() - cpuStart) * 1000.0);
        wallMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
    }
    bench.counters["median_ms"] = timing::median(wallMs);
    bench.counters["median_cpu_ms"] = timing::median(cpuMs);
    if (!session.readState()) {
        bench.SkipWithError("the last scan was not read");
    }
}

BENCHMARK(nextToPaintedChart)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(22)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
