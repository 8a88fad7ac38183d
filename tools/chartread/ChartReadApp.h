#pragma once

#include <QCoreApplication>

#include <memory>

// The application a chartread run needs: a GUI one when it paints reports (they need fonts), drawing
// offscreen when there is no display; a core one otherwise. `argc` must outlive the application.
std::unique_ptr<QCoreApplication> makeChartReadApplication(int& argc, char** argv, bool paintsReports);
