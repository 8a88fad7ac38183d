#pragma once

#include "print/ChartReport.h"
#include "view/table/LinearGraph.h"

#include <QImage>

class QPagedPaintDevice;
class QPainter;
class RgbRaster;
class TRecap;

// The pictures of the report: the chart's display bitmap and the activity list the linear graph is drawn
// from (with the graph window's colours and levels).
struct ReportPictures {
    QImage disc;
    const TRecap* activities = nullptr;
    LinearGraphStyle graphStyle;
};

// The chart's display bitmap as a picture (a copy: the report may outlive the next reading).
QImage DiscPicture(const RgbRaster& displayBitmap);

// Draws a filled report at the template's millimetre positions: each part on a page of its own, starting
// after the 10 mm margin (and, on the first page, after the chart's empty item band). Works on any paged
// device: a printer, the preview's printer, a PDF writer. The device's origin must be the paper's corner.
class ReportPainter {
public:
    ReportPainter(const ChartReport& report, const ReportPictures& pictures) : m_report(report), m_pictures(pictures) {}

    // Paints every page, starting a new one on the device between them. False when nothing could be painted.
    bool paint(QPagedPaintDevice& device) const;
    // Paints one page (0-based) with a painter already on a device of `dotsPerMm` dots per millimetre.
    void paintPage(QPainter& painter, int page, double dotsPerMm) const;

private:
    void paintDiscPage(QPainter& painter, double top, double dotsPerMm) const;
    void paintTablePage(QPainter& painter, const ReportTablePage& page, double top, double dotsPerMm) const;
    // The drivers' hours section from `top` (millimetres); lines that would pass the bottom margin are left out
    // but the last line printed says how many.
    void paintHours(QPainter& painter, double top, double dotsPerMm) const;

    const ChartReport& m_report;
    const ReportPictures& m_pictures;
};
