#pragma once

#include "print/ChartReport.h"
#include "print/ReportPainter.h"

#include <functional>

// What a report run needs of the program: the current chart's report filled for the chosen parts and zoom
// (false when no chart has been read), and the step that shows the chart again afterwards.
struct ReportSource {
    std::function<bool(const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                       ReportPictures& pictures)>
        fill;
    std::function<void()> chartShownAgain;
    std::function<void(const QString& keyword)> showHelp;
};
