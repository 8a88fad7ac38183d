#pragma once

#include "view/overlay/OverlayHost.h"

#include <cstdint>

class RingGeometry;
class SectorPainter;
class TCamembert;
class TGActivite;

enum class RingKey { Left, Right, Delete };

// The mouse and keys on the ring: a press on a boundary of the selected activity grabs it, moves show the
// radius it would go to, the release commits it (one undo step per gesture); a press elsewhere selects.
// Left and Right walk the selection round the ring; Delete removes the selected activity.
//
// With "multi-activity change", a boundary dragged past a neighbour's boundary is committed there (the
// neighbour is squeezed out) and the drag goes on at the boundary next to it.
class RingGestures {
public:
    RingGestures(TCamembert& ring, const RingGeometry& geometry, SectorPainter& painter, OverlayHost& host,
                 bool multiActivityChange);

    void mouseDown(bool left, int x, int y);
    void mouseMove(int x, int y);
    void mouseUp(bool left, int x, int y);
    void keyUp(RingKey key);

    // The time under the last right click (where the popup commands act).
    std::int32_t lastClickTime() const;
    // The cursor the pointer shows over a picture point: a resize cursor over a grabbable boundary.
    OverlayCursor cursorAt(int x, int y) const;

    TGActivite* dragTarget() const { return m_dragTarget; }
    bool dragging() const { return m_dragging; }
    int lastDragPosition() const { return m_lastDragPosition; }
    // The grabbed activity left the ring.
    void dropTarget() { m_dragTarget = nullptr; }
    // The ring was replaced as a whole (undo, redo): no gesture goes on.
    void reset();

private:
    void press(bool left, int x, int y, bool restart);
    // Moves the radius shown to dial position p (taking the previous one off).
    void showRadius(int p);
    bool inNeighbourRange(const TGActivite* target, std::int32_t t) const;
    std::int32_t nextStartAfter(std::int32_t t0) const;
    std::int32_t lastStartAtOrBefore(std::int32_t t0) const;

    TCamembert& m_ring;
    const RingGeometry& m_geometry;
    SectorPainter& m_painter;
    OverlayHost& m_host;
    bool m_multiActivityChange;

    TGActivite* m_dragTarget = nullptr;
    bool m_dragging = false;
    int m_lastDragPosition = -1;
    int m_lastClickX = 0;
    int m_lastClickY = 0;
    bool m_restartDrag = false;
    bool m_movingForward = false;
    int m_previousDragPosition = 0;
    std::int32_t m_committedTime = 0;
};
