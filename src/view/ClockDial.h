#pragma once

#include "view/ImageCanvas.h"

#include <QPoint>

#include <cstdint>

// What the hour dial and the reading-range marker read and toggle on the current chart record.
struct DialMarks {
    bool& clockShown;
    bool& rangeShown;
    int timeOffset = 0; // half-minutes
    int dayStart = 0;
    int dayEnd = 0;
};

// The hour dial around the disc centre and the marker of the working day's span, drawn in xor on the
// chart picture: drawing them again removes them. The marker remembers where it was drawn, so that it
// is removed from there even when the day's span changed in between.
class ClockDial {
public:
    // R: half the side of the chart bitmap; dpi: the scan resolution; colours as in the settings.
    struct Geometry {
        int radius = 472;
        int dpi = 300;
        std::uint32_t background = 0xFFFFFF;
        std::uint32_t around = 0x008000;
    };

    // Toggles the dial, then the range marker; the chart record's flags say what is shown (the main window's
    // clock hint reads them).
    void DrawClockDial(ImageCanvas& canvas, const Geometry& g, DialMarks marks);
    void DrawReadingRange(ImageCanvas& canvas, const Geometry& g, DialMarks marks);

private:
    static void drawPies(ImageCanvas& canvas, int radius, int e, int f, int r);

    int m_e = 0;
    int m_f = 0;
    int m_r = 0;
    QPoint m_startEnd;
    QPoint m_endEnd;
};
