// chartread: the headless reader. Reads chart scans as the client does and prints their activities (a table,
// or JSON lines), or writes their chart data files.

#include "chartread/ChartBatch.h"
#include "chartread/ChartReadOptions.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Every scan needs the same few large buffers: keep them in the heap from one scan to the next rather than
    // mapping, clearing and returning fresh pages for each.
    mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("chartread"));

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const ChartReadArguments parsed = parseChartReadArguments(arguments);
    if (parsed.options.help && parsed.ok()) {
        std::fputs(kChartReadUsage, stdout);
        return 0;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "chartread: %s\n\n%s", parsed.error.c_str(), kChartReadUsage);
        return 2;
    }

    std::string error;
    const auto print = [&](const ChartBatch::Output& output) {
        std::fputs(output.notes.c_str(), stderr);
        std::fputs(output.text.c_str(), stdout);
        std::fflush(stdout);
    };
    const int jobs = parsed.options.jobs > 0 ? parsed.options.jobs : ChartBatch::defaultJobs();
    const int status =
        ChartBatch().run(parsed.options, QCoreApplication::applicationDirPath().toStdString(), jobs, print, error);
    if (!error.empty()) {
        std::fprintf(stderr, "chartread: %s\n", error.c_str());
    }
    return status;
}
