#pragma once

#include "activities/TActivite.h"
#include "view/overlay/OverlayGeometry.h"

// An activity of the ring: it knows its neighbours, and its span always runs from its own start to its
// successor's start (the duration field is carried along but not used by the ring).
class TGActivite : public TActivite {
public:
    using TActivite::TActivite;

    // A new, unlinked activity with the same values, selected flag and geometry.
    TGActivite* clone() const override;
    // N when alone in the ring, else the distance to the successor's start.
    std::int32_t GetDuration() const override;
    // Whether t lies in [start, successor's start) on the dial; a lone activity contains every time.
    bool contains(std::int32_t t) const override;

    // Within 3 half-minutes of the time just before this activity's start (its start boundary).
    bool IsNearStart(std::int32_t t) const;
    // Within 3 half-minutes of the successor's start (this activity's end boundary).
    bool IsNearNextStart(std::int32_t t) const;
    // The successor's start when it is nearer to t than the predecessor's, else the predecessor's.
    std::int32_t NearestNeighbourStart(std::int32_t t) const;

    bool alone() const { return m_next == this; }
    int turn() const { return m_geometry != nullptr ? m_geometry->unitsPerTurn : 2880; }

    bool selected = false;
    const OverlayGeometry* m_geometry = nullptr;
    TGActivite* m_previous = nullptr;
    TGActivite* m_next = nullptr;
};
