// chartread: the headless reader. Reads chart scans as the client does and prints their activities (a table,
// or JSON lines), or writes their chart data files.

#include "chartread/ChartReadOptions.h"
#include "chartread/ChartReader.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    const ChartReadArguments parsed = parseChartReadArguments(arguments);
    // Reports need fonts, so a GUI application; without a display it draws offscreen.
    std::unique_ptr<QCoreApplication> app;
    if (!parsed.options.pdfDir.empty()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("chartread"));
    if (parsed.options.help && parsed.ok()) {
        std::fputs(kChartReadUsage, stdout);
        return 0;
    }
    if (!parsed.ok()) {
        std::fprintf(stderr, "chartread: %s\n\n%s", parsed.error.c_str(), kChartReadUsage);
        return 2;
    }

    ChartReader reader;
    std::string error;
    const ChartReader::SetUp ready =
        reader.setUp(parsed.options, QCoreApplication::applicationDirPath().toStdString(), error);
    if (ready != ChartReader::SetUp::Ready) {
        std::fprintf(stderr, "chartread: %s\n", error.c_str());
        return ready == ChartReader::SetUp::BadArgument ? 2 : 1;
    }
    bool allRead = true;
    for (const std::string& scan : parsed.options.scans) {
        ScanReport report = reader.read(scan);
        bool wrote = false;
        if (report.ok && !parsed.options.cxdfDir.empty()) {
            wrote = reader.writeChartData(report);
        }
        if (report.ok && !parsed.options.pdfDir.empty()) {
            wrote = reader.writeReport(report);
        }
        if (wrote && parsed.options.json) {
            for (const std::string& path : report.writtenFiles) {
                std::fprintf(stderr, "chartread: wrote %s\n", path.c_str());
            }
        }
        allRead = allRead && report.ok;
        const std::string text = parsed.options.json ? report.toJson() + "\n" : report.toText(reader.texts()) + "\n";
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
    return allRead ? 0 : 1;
}
