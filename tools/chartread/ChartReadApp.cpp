/*
 * Creates the Qt application object that suits the run and names it; a platform or display chosen
 * in the environment is left alone.
 */
#include "chartread/ChartReadApp.h"

#include <QGuiApplication>

std::unique_ptr<QCoreApplication> makeChartReadApplication(int& argc, char** argv, bool paintsReports) {
    std::unique_ptr<QCoreApplication> app;
    if (paintsReports) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
            // Must come before the QGuiApplication constructor, which picks its platform plugin
            // from this variable.
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("chartread"));
    return app;
}
