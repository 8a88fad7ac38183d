#pragma once

#include "activities/ActivityColours.h"
#include "view/overlay/OverlayCanvas.h"
#include "view/overlay/RingGeometry.h"

#include <array>
#include <cstdint>

// Draws the ring's figures on the canvas by exclusive-or: a sector in the colours of its kind and selection
// (by the geometry's drawing mode), and the radius a dragged boundary shows. Drawing a figure twice takes it
// off again, so the ring erases a sector by drawing it with the colours it was last drawn with.
class SectorPainter {
public:
    SectorPainter(const RingGeometry& geometry, OverlayCanvas& canvas, const ActivityColours& colours);

    // The sector from time t1 to time t2 (clockwise on the dial).
    void paintSector(char kind, bool selected, std::int32_t t1, std::int32_t t2);
    // The radius at dial position p.
    void paintRadius(int p);

    // The pen, fill and pen width of a sector of this kind and selection.
    void sectorColours(char kind, bool selected, std::uint32_t& pen, std::uint32_t& fill, int& width) const;
    // The darker shade of a settings colour: white and black swap, other colours halve their red and the top
    // bits of green and blue.
    static std::uint32_t dark(std::uint32_t colour);

private:
    using Table = std::array<std::array<std::uint32_t, 5>, 2>; // [selected][rest, available, work, driving, other]

    const RingGeometry& m_geometry;
    OverlayCanvas& m_canvas;
    Table m_penTable{};
    Table m_fillTable{};
};
