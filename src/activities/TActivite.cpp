/*
 * Implements one dial activity as plain half-minute fields plus a kind letter, which picks the
 * colour and the name in the grid. Values are stored unchecked, so callers keep start within the
 * day themselves.
 */
#include "activities/TActivite.h"

#include <stdexcept>

#include "activities/ActivityGrid.h"
#include "activities/ActivityRow.h"
#include "activities/HalfMinutes.h"

TActivite::TActivite(char kind, std::int32_t start, std::int32_t duration, std::int32_t km, std::int32_t conso,
                     std::int32_t further1, std::int32_t further2, std::int32_t further3)
    : m_kind(kind), m_start(start), m_duration(duration), m_km(km),
      m_conso(conso), m_further{further1, further2, further3} {}

TActivite* TActivite::create(char kind, std::int32_t start, std::int32_t duration, std::int32_t km, std::int32_t conso,
                             std::int32_t further1, std::int32_t further2, std::int32_t further3) {
    return new TActivite(kind, start, duration, km, conso, further1, further2, further3);
}

// The copy constructor carries every field, further values included; a derived class has to
// override this or its clone is sliced to a plain TActivite.
TActivite* TActivite::clone() const {
    return new TActivite(*this);
}

bool TActivite::contains(std::int32_t t) const {
    const std::int32_t b = m_start;
    // Start 2800 with duration 200 ends at 120, so the span wraps and the last test accepts t >=
    // 2800 or t < 120. When both ends are equal, that same test accepts every t.
    const std::int32_t e = (m_start + m_duration) % kHalfMinutesPerDay;
    if (b < e) {
        return b <= t && t < e;
    }
    return t >= b || t < e;
}

void TActivite::ClearDistance() {
    m_km = 0;
    m_conso = 0;
}

// The start and end drop to even values independently: start 5, duration 3 (end 8) becomes 4 and
// 4, while start 4, duration 3 (end 7) becomes 4 and 2.
void TActivite::AlignToMinutes() {
    if (m_start % 2 != 0) {
        m_start -= 1;
        if (m_duration % 2 != 0) {
            m_duration += 1;
        }
    } else if (m_duration % 2 != 0) {
        m_duration -= 1;
    }
}

std::uint32_t TActivite::KindColour(const ActivityColours& colours, std::uint32_t fallback) const {
    switch (m_kind) {
    case 'C':
        return colours.driving;
    case 'T':
        return colours.work;
    case 'D':
        return colours.available;
    case 'R':
        return colours.rest;
    default:
        return fallback;
    }
}

void TActivite::FillGridRow(ActivityGrid& grid, int row, int column, const ActivityGridTexts& texts) const {
    // The modes list shows the distance and consumption of every kind, not only of driving.
    const ActivityRow cells = activityRow(*this, texts.timeSeparator, true);
    grid.setCell(row, column, texts.KindName(m_kind));
    grid.setCell(row, column + 1, cells.start);
    grid.setCell(row, column + 2, cells.duration);
    grid.setCell(row, column + 3, std::to_string(m_km));
    grid.setCell(row, column + 4, std::to_string(m_conso));
}

std::int32_t TActivite::further(int index) const {
    if (index < 1 || index > 3) {
        throw std::out_of_range("further value index must be 1 to 3");
    }
    return m_further[index - 1];
}
