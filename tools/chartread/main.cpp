// chartread: the headless reader. Reads chart scans as the client does and prints their activities (a table,
// or JSON lines), or writes their chart data files.

#include "chartread/ChartBatch.h"
#include "chartread/ChartReadApp.h"
#include "chartread/ChartReadOptions.h"
#include "chartread/HoursCommand.h"

#include "CorvaneVersion.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "hours") == 0) {
        return runHoursCommand(argc, argv);
    }
    ChartBatch::keepBuffersBetweenScans();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const ChartReadArguments parsed = parseChartReadArguments(arguments);
    const std::unique_ptr<QCoreApplication> app = makeChartReadApplication(argc, argv, !parsed.options.pdfDir.empty());
    if (parsed.options.help && parsed.ok()) {
        std::fputs(kChartReadUsage, stdout);
        return 0;
    }
    if (parsed.options.version && parsed.ok()) {
        std::printf("chartread %s\n", kCorvaneVersion);
        return 0;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "chartread: %s (chartread --help lists the options)\n", parsed.error.c_str());
        return 2;
    }

    std::string error;
    // A write to standard output that fails (a full disk, a closed pipe) fails the run.
    bool outputFailed = false;
    const auto print = [&](const ChartBatch::Output& output) {
        std::fputs(output.notes.c_str(), stderr);
        if (std::fputs(output.text.c_str(), stdout) == EOF || std::fflush(stdout) == EOF) {
            outputFailed = true;
        }
    };
    // Reports are drawn on the thread of the application that holds the fonts: one worker.
    const int jobs = !parsed.options.pdfDir.empty() ? 1
                     : parsed.options.jobs > 0      ? parsed.options.jobs
                                                    : ChartBatch::defaultJobs();
    const int status =
        ChartBatch().run(parsed.options, QCoreApplication::applicationDirPath().toStdString(), jobs, print, error);
    if (!error.empty()) {
        std::fprintf(stderr, "chartread: %s\n", error.c_str());
    }
    if (outputFailed || std::fflush(stdout) == EOF || std::ferror(stdout)) {
        std::fprintf(stderr, "chartread: the output could not be written: %s\n", std::strerror(errno));
        return status == 2 ? 2 : 1;
    }
    return status;
}
