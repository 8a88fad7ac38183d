/*
 * Turns an activity's kind, selection and times into a coloured ring sector for the canvas. The
 * constructor works out the pen and fill tables once from the settings colours; paintSector then
 * picks from them by drawing mode and adds angles and boxes from the geometry. The tables hold
 * exclusive-or masks, not the colours seen.
 */
#include "view/overlay/SectorPainter.h"

#include <numbers>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The column order must match byKind in the constructor; other kinds share column 4, which takes
// nothing from the settings.
std::size_t kindColumn(char kind) {
    switch (kind) {
    case 'R':
        return 0;
    case 'D':
        return 1;
    case 'T':
        return 2;
    case 'C':
        return 3;
    default:
        return 4;
    }
}

} // namespace

std::uint32_t SectorPainter::dark(std::uint32_t c) {
    if (c == 0) {
        return kWhite;
    }
    if (c == kWhite) {
        return 0;
    }
    return ((c >> 17) << 16) | (c & 0x7F00) | (c & 0x7F);
}

SectorPainter::SectorPainter(const RingGeometry& geometry, OverlayCanvas& canvas, const ActivityColours& colours)
    : m_geometry(geometry), m_canvas(canvas) {
    const std::array<std::uint32_t, 4> byKind{colours.rest, colours.available, colours.work, colours.driving};
    for (std::size_t k = 0; k < byKind.size(); ++k) {
        // Stored inverted so that exclusive-or on white gives the colour: 0xFF0000 is kept as
        // 0x00FFFF, and 0xFFFFFF ^ 0x00FFFF is 0xFF0000.
        m_penTable[0][k] = (byKind[k] ^ kWhite) & kWhite;
        m_penTable[1][k] = (dark(byKind[k] & kWhite) ^ kWhite) & kWhite;
        m_fillTable[0][k] = 0;
        m_fillTable[1][k] = m_penTable[1][k];
    }
    m_penTable[0][4] = m_penTable[1][4] = 0;
    m_fillTable[0][4] = kWhite;
    m_fillTable[1][4] = 0;
}

void SectorPainter::sectorColours(char kind, bool selected, std::uint32_t& pen, std::uint32_t& fill, int& width) const {
    const std::size_t sel = selected ? 1 : 0;
    const std::size_t k = kindColumn(kind);
    switch (m_geometry.values().drawingMode) {
    case 1:
        pen = fill = m_fillTable[sel][k];
        width = 1;
        break;
    case 2:
        pen = m_penTable[sel][k];
        // The fill comes from the opposite selection row.
        fill = m_fillTable[1 - sel][k];
        width = 1;
        break;
    case 3:
        pen = m_penTable[sel][k];
        fill = 0;
        width = static_cast<int>(sel) + 1;
        break;
    case 4:
        pen = m_fillTable[sel][k];
        fill = 0;
        width = static_cast<int>(sel) + 1;
        break;
    default: // 0 and 5
        pen = fill = m_penTable[sel][k];
        width = 1;
        break;
    }
}

void SectorPainter::paintSector(char kind, bool selected, std::int32_t t1, std::int32_t t2) {
    const float ts = m_geometry.angleOfTime(t1);
    const float te = m_geometry.angleOfTime(t2);
    SectorFigure f;
    f.from = te;
    // Time runs clockwise and angles counter-clockwise, so the sweep goes from te up to ts. With
    // ts = 0.5 and te = 6.0 it crosses 0 and spans about 0.78; equal angles give the full circle.
    f.span = te >= ts ? kTwoPi - te + ts : ts - te;
    const OverlayGeometry& g = m_geometry.values();
    m_geometry.box(g.outerRadius, f.left, f.top, f.right, f.bottom);
    if (g.innerRadius > 0) {
        m_geometry.box(g.innerRadius, f.innerLeft, f.innerTop, f.innerRight, f.innerBottom);
    }
    sectorColours(kind, selected, f.pen, f.fill, f.penWidth);
    m_canvas.paintSector(f);
}

void SectorPainter::paintRadius(int p) {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    m_geometry.radiusLine(p, x1, y1, x2, y2);
    m_canvas.drawLine(x1, y1, x2, y2, kWhite);
}
