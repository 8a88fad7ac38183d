#pragma once

#include <cstdint>

#include "activities/ActivityColours.h"
#include "activities/ActivityGridTexts.h"

class ActivityGrid;

// One activity: a span of the 24-hour dial during which the driver did one kind of thing.
// Times are half-minutes (2880 per day). km and conso only mean something for driving ('C').
// The three further values are carried along on every copy and are 0 for activities read from a scan.
//
// Activities are created with new (or create()) and freed with delete by whoever owns them; a
// TRecap never frees on its own, only the operations that say so. The overlay derives a ring
// activity from this class and overrides GetDuration, contains and clone.
class TActivite {
public:
    TActivite(char kind, std::int32_t start, std::int32_t duration, std::int32_t km = 0, std::int32_t conso = 0,
              std::int32_t further1 = 0, std::int32_t further2 = 0, std::int32_t further3 = 0);
    virtual ~TActivite() = default;

    TActivite(const TActivite&) = default;
    TActivite& operator=(const TActivite&) = default;

    // A new activity on the heap; the caller (usually a list it is put into) owns it.
    static TActivite* create(char kind, std::int32_t start, std::int32_t duration, std::int32_t km = 0,
                             std::int32_t conso = 0, std::int32_t further1 = 0, std::int32_t further2 = 0,
                             std::int32_t further3 = 0);

    // A new activity with all of this one's values (a derived class clones its own type).
    virtual TActivite* clone() const;
    // The length in half-minutes.
    virtual std::int32_t GetDuration() const { return m_duration; }
    // Whether time t (half-minutes) lies in [start, start + duration) on the dial. An activity of 0 or
    // 2880 half-minutes contains every time.
    virtual bool contains(std::int32_t t) const;

    // km and conso become 0.
    void ClearDistance();
    // Moves both ends down to whole minutes.
    void AlignToMinutes();
    // The colour of this activity's kind; fallback for a letter that is not one of the four kinds.
    std::uint32_t KindColour(const ActivityColours& colours, std::uint32_t fallback) const;
    // Writes five cells from the column: kind name, start, duration ("hh:mm"), km, conso.
    void FillGridRow(ActivityGrid& grid, int row, int column, const ActivityGridTexts& texts = {}) const;

    char kind() const { return m_kind; }
    std::int32_t start() const { return m_start; }
    // The stored duration field (GetDuration() is the length the activity stands for).
    std::int32_t duration() const { return m_duration; }
    std::int32_t km() const { return m_km; }
    std::int32_t conso() const { return m_conso; }
    // Further value 1, 2 or 3.
    std::int32_t further(int index) const;

    // Plain field setters: no rules applied (TRecap::SetKind applies the kind change rules).
    void SetKind(char kind) { m_kind = kind; }
    void setStart(std::int32_t start) { m_start = start; }
    void setDuration(std::int32_t duration) { m_duration = duration; }
    void setKm(std::int32_t km) { m_km = km; }
    void setConso(std::int32_t conso) { m_conso = conso; }

    bool isDriving() const { return m_kind == 'C'; }
    bool isRest() const { return m_kind == 'R'; }

private:
    char m_kind;
    std::int32_t m_start;
    std::int32_t m_duration;
    std::int32_t m_km;
    std::int32_t m_conso;
    std::int32_t m_further[3];
};
