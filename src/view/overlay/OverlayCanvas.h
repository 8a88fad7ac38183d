#pragma once

#include <cstdint>

// One ring sector as drawn on the chart picture: the band between two radii from `from` counter-clockwise
// over `span` radians (0 at 3 o'clock, screen y down), in picture pixels. An inner radius of 0 makes a pie.
struct SectorFigure {
    int left = 0; // outer bounding box
    int top = 0;
    int right = 0;
    int bottom = 0;
    int innerLeft = 0; // inner bounding box (empty when there is no inner radius)
    int innerTop = 0;
    int innerRight = 0;
    int innerBottom = 0;
    float from = 0.0f;
    float span = 0.0f;
    std::uint32_t pen = 0; // settings colours (red in the low byte), combined by exclusive-or
    std::uint32_t fill = 0;
    int penWidth = 1;

    bool operator==(const SectorFigure&) const = default;
};

// What the ring draws on. Every figure is combined with the picture by exclusive-or, so drawing the same
// figure twice restores the pixels under it. The chart window draws on its picture; tests record.
class OverlayCanvas {
public:
    virtual ~OverlayCanvas() = default;
    virtual void paintSector(const SectorFigure& figure) = 0;
    // A one-pixel line in picture pixels.
    virtual void drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour) = 0;
};
