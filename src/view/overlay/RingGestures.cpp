/*
 * Turns pointer and key events on the ring into selections, boundary drags and edits. A left press
 * opens an edit, then either grabs the boundary under the pointer or selects an activity and
 * closes the edit. Moves swap the radius drawn on the picture; the release writes the new start,
 * normalises the ring and closes the edit. Between events the state is the grabbed activity, the
 * position shown and the drag flags. A squeezing drag releases and presses again from within a
 * move, leaving the edit open across the two.
 */
#include "view/overlay/RingGestures.h"

#include "activities/TimeText.h"
#include "view/overlay/RingGeometry.h"
#include "view/overlay/SectorPainter.h"
#include "view/overlay/TCamembert.h"

namespace {

// a <= x < b on the dial; for b < a the range wraps; for a = b it is empty.
bool inCircularRange(std::int32_t x, std::int32_t a, std::int32_t b) {
    if (a < b) {
        return a <= x && x < b;
    }
    // With a = 2700 and b = 60, x = 2750 and x = 30 are inside and x = 60 is not.
    if (b < a) {
        return x >= a || x < b;
    }
    return false;
}

} // namespace

RingGestures::RingGestures(TCamembert& ring, const RingGeometry& geometry, SectorPainter& painter, OverlayHost& host,
                           bool multiActivityChange)
    : m_ring(ring), m_geometry(geometry), m_painter(painter), m_host(host), m_multiActivityChange(multiActivityChange) {
}

void RingGestures::reset() {
    m_dragTarget = nullptr;
    m_dragging = false;
    // Forgets the radius without painting, so the next showRadius draws only its own line.
    m_lastDragPosition = -1;
}

std::int32_t RingGestures::lastClickTime() const {
    return m_geometry.timeAt(m_lastClickX, m_lastClickY);
}

OverlayCursor RingGestures::cursorAt(int x, int y) const {
    const int p = m_geometry.positionAt(x, y);
    if (m_ring.BoundaryAt(m_geometry.timeOfPosition(p)) != nullptr) {
        return RingGeometry::cursorForPosition(p, m_geometry.unitsPerTurn());
    }
    return OverlayCursor::Default;
}

bool RingGestures::inNeighbourRange(const TGActivite* target, std::int32_t t) const {
    // With two activities both neighbours are the same one and this range is empty, so callers
    // test count() != 2 first.
    return inCircularRange(t, target->m_previous->start(), target->m_next->start());
}

// Scans in list order and falls back to 0 when no start lies after t0: with starts 100, 400 and
// 900, 400 leads to 900 and 900 leads to 0.
std::int32_t RingGestures::nextStartAfter(std::int32_t t0) const {
    for (int i = 0; i < m_ring.count(); ++i) {
        if (m_ring.ring(i)->start() > t0) {
            return m_ring.ring(i)->start();
        }
    }
    return 0;
}

std::int32_t RingGestures::lastStartAtOrBefore(std::int32_t t0) const {
    for (int i = m_ring.count() - 1; i >= 0; --i) {
        if (m_ring.ring(i)->start() <= t0) {
            return m_ring.ring(i)->start();
        }
    }
    return m_geometry.unitsPerTurn();
}

void RingGestures::showRadius(int p) {
    // -1 means that no radius is on the picture, so there is none to take off.
    if (m_lastDragPosition != -1) {
        m_painter.paintRadius(m_lastDragPosition);
    }
    m_lastDragPosition = p;
    m_painter.paintRadius(p);
}

void RingGestures::mouseDown(bool left, int x, int y) {
    press(left, x, y, false);
}

void RingGestures::press(bool left, int x, int y, bool restart) {
    if (!left) {
        m_lastClickX = x;
        m_lastClickY = y;
        if (!m_ring.multiSelectMode()) {
            m_host.openPopup(x, y);
        }
        return;
    }
    std::int32_t t = m_geometry.timeAt(x, y);
    // Only the release of a squeezing drag leads here with the merged flag meaning anything: the drag goes on
    // at the boundary next to the one just committed.
    const bool merged = restart && m_ring.m_merged;
    if (merged) {
        m_host.beep();
        t = m_movingForward ? nextStartAfter(m_committedTime) : lastStartAtOrBefore(m_committedTime);
    }
    // A restarted drag still has the edit of its first press open; the whole sweep stays one edit.
    if (!restart) {
        m_ring.beginEdit();
    }
    m_dragTarget = m_ring.BoundaryAt(t);
    if (merged) {
        m_host.beep();
        m_ring.m_merged = false;
    }
    if (m_dragTarget != nullptr) {
        m_dragging = true;
        m_host.setCursor(OverlayCursor::SizeAll);
        return;
    }
    m_ring.SelectAt(x, y);
    if (m_ring.pendingLeftBehind()) {
        m_ring.Normalise();
    }
    m_ring.endEdit();
}

void RingGestures::mouseMove(int x, int y) {
    if (!m_dragging) {
        const OverlayCursor c = cursorAt(x, y);
        if (c != m_host.cursor()) {
            m_host.setCursor(c);
        }
        return;
    }
    int c = m_geometry.positionAt(x, y);
    // The direction comes from the raw pointer position, before c is clamped below; a clamped
    // position would stand still at the neighbour.
    m_movingForward = c > m_previousDragPosition;
    m_previousDragPosition = c;
    if (c == m_lastDragPosition || m_dragTarget == nullptr) {
        return;
    }
    if (m_ring.count() != 2 && !inNeighbourRange(m_dragTarget, m_geometry.timeOfPosition(c))) {
        c = m_geometry.positionOfTime(m_dragTarget->NearestNeighbourStart(m_geometry.timeOfPosition(c)));
        if (m_multiActivityChange) {
            m_restartDrag = true;
        }
    }
    showRadius(c);
    const int currentIndex = m_ring.currentIndex();
    const TGActivite* current = currentIndex < m_ring.count() ? m_ring.ring(currentIndex) : nullptr;
    m_host.showDragTime(current == m_dragTarget,
                        FormatHalfMinutes(m_geometry.timeOfPosition(c), m_host.timeSeparator()));
    // The release runs inside the move: it commits the squeeze, and press looks for the next
    // boundary while the button is still down.
    if (m_restartDrag) {
        mouseUp(true, x, y);
    }
}

void RingGestures::mouseUp(bool left, int x, int y) {
    if (!left || !m_dragging) {
        return;
    }
    if (m_lastDragPosition != -1 && m_dragTarget != nullptr) {
        int d = m_geometry.positionAt(x, y);
        // In a squeeze the pointer is already past the neighbour, so the clamped position on show
        // is committed instead.
        if (d != m_lastDragPosition && m_ring.count() != 2 &&
            !inNeighbourRange(m_dragTarget, m_geometry.timeOfPosition(d))) {
            d = m_lastDragPosition;
        }
        m_painter.paintRadius(m_lastDragPosition);
        m_lastDragPosition = -1;
        m_ring.SetCurrentIndex(m_ring.currentIndex());
        m_committedTime = m_geometry.timeOfPosition(d);
        // Compared before SetStart, which makes the two equal.
        if (m_committedTime != m_dragTarget->start()) {
            m_host.setChartModified();
        }
        m_ring.SetStart(m_dragTarget, m_committedTime);
        m_ring.Normalise();
    }
    m_dragging = false;
    if (m_restartDrag) {
        // Cleared before press, or the next move that shows a radius would release the drag again.
        m_restartDrag = false;
        press(true, x, y, true);
        return;
    }
    m_ring.m_merged = false;
    m_dragTarget = nullptr;
    m_host.setCursor(OverlayCursor::Default);
    m_ring.endEdit();
}

void RingGestures::keyUp(RingKey key) {
    switch (key) {
    case RingKey::Left:
        m_ring.SelectOnly(static_cast<TGActivite*>(m_ring.PreviousCyclic(m_ring.FirstSelected())));
        break;
    case RingKey::Right:
        m_ring.SelectOnly(static_cast<TGActivite*>(m_ring.NextCyclic(m_ring.FirstSelected())));
        break;
    case RingKey::Delete:
        m_ring.DeleteSelected();
        return;
    }
    if (m_ring.pendingLeftBehind()) {
        m_ring.beginEdit();
        m_ring.Normalise();
        m_ring.endEdit();
    }
}
