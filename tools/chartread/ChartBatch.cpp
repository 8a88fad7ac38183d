#include "chartread/ChartBatch.h"

#include "chartread/ChartReader.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// One scan read and turned into its output; the chart data files are written only when the scan's turn
// has come, so that they are written in the order of the scans, as one reader would write them. The chart
// date moves on from scan to scan whichever reader writes, and also past a scan that failed or was not
// written: each scan has its date slot, so a rerun gives every chart the same date.
ChartBatch::Output readOne(ChartReader& reader, const ChartReadOptions& options, const std::string& scan,
                           const std::function<void()>& waitForTurn, QDate& chartDate) {
    ChartBatch::Output output;
    ScanReport report = reader.read(scan);
    bool written = false;
    if (!options.cxdfDir.empty() || !options.pdfDir.empty()) {
        waitForTurn();
        // Every scan takes its date slot, read or not, so that no chart's date depends on which charts failed.
        const QDate slot = chartDate;
        chartDate = reader.dateAfter(slot);
        reader.setChartDate(slot);
        if (report.ok && !options.pdfDir.empty()) {
            written = reader.writeReport(report);
        }
        if (report.ok && !options.cxdfDir.empty()) {
            if (report.confidence == "poor" && !options.acceptPoor) {
                // A picture that is no chart reads as one with a poor confidence; its data is not sent on unasked.
                output.notWritten = true;
                report.notes.emplace_back("no chart data file: the reading is poor (--accept-poor writes it)");
                output.notes += "chartread: " + scan + ": no chart data file: the reading is poor\n";
            } else {
                written = reader.writeChartData(report);
            }
        }
    }
    if (written && options.json) {
        for (const std::string& path : report.writtenFiles) {
            output.notes += "chartread: wrote " + path + "\n";
        }
    }
    output.ok = report.ok;
    output.notWritten = output.notWritten && report.ok;
    // A failure goes to standard error; the JSON lines keep their object for every scan.
    if (!report.ok) {
        output.notes += "chartread: " + scan + ": " + report.error + "\n";
    }
    if (options.json) {
        output.text = report.toJson() + "\n";
    } else if (report.ok) {
        output.text = report.toText(reader.texts()) + "\n";
    }
    return output;
}

} // namespace

void ChartBatch::keepBuffersBetweenScans() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

int ChartBatch::defaultJobs() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int ChartBatch::run(const ChartReadOptions& options, const std::string& defaultProgramDir, int jobs, const Sink& sink,
                    std::string& error) {
    const std::size_t scans = options.scans.size();
    const std::size_t workers =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), 1, std::max<std::size_t>(scans, 1));
    std::vector<std::unique_ptr<ChartReader>> readers;
    for (std::size_t i = 0; i < workers; ++i) {
        auto reader = std::make_unique<ChartReader>();
        const ChartReader::SetUp ready = reader->setUp(options, defaultProgramDir, error);
        if (ready != ChartReader::SetUp::Ready) {
            return ready == ChartReader::SetUp::BadArgument ? 2 : 1;
        }
        readers.push_back(std::move(reader));
    }

    bool allRead = true;
    bool allWritten = true;
    const auto status = [&] { return !allRead ? 1 : !allWritten ? 3 : 0; };
    // Written only by the reader whose turn it is to write.
    QDate chartDate = readers.front()->chartDate();
    if (workers == 1) {
        for (const std::string& scan : options.scans) {
            const Output output = readOne(
                *readers.front(), options, scan, [] {}, chartDate);
            allRead = allRead && output.ok;
            allWritten = allWritten && !output.notWritten;
            sink(output);
        }
        return status();
    }

    // Scans are taken in order; a worker waits before taking one more than `window` ahead of the next to hand
    // out, and the outputs wait here until their turn.
    const std::size_t window = 4 * workers;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextToTake = 0;
    std::size_t nextToHandOut = 0;
    std::map<std::size_t, Output> ready;

    const auto work = [&](ChartReader& reader) {
        for (;;) {
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return nextToTake >= scans || nextToTake < nextToHandOut + window; });
                if (nextToTake >= scans) {
                    return;
                }
                index = nextToTake++;
            }
            const auto waitForTurn = [&] {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return nextToHandOut == index; });
            };
            Output output;
            try {
                output = readOne(reader, options, options.scans[index], waitForTurn, chartDate);
            } catch (const std::exception& e) {
                output.ok = false;
                output.text = options.scans[index] + ": the reading failed: " + e.what() + "\n";
            }
            {
                std::lock_guard lock(mutex);
                ready.emplace(index, std::move(output));
            }
            changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(readers.size());
    for (const auto& reader : readers) {
        threads.emplace_back(work, std::ref(*reader));
    }
    while (nextToHandOut < scans) {
        Output output;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return ready.count(nextToHandOut) > 0; });
            output = std::move(ready.at(nextToHandOut));
            ready.erase(nextToHandOut);
        }
        allRead = allRead && output.ok;
        allWritten = allWritten && !output.notWritten;
        sink(output);
        {
            std::lock_guard lock(mutex);
            ++nextToHandOut;
        }
        changed.notify_all();
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return status();
}
