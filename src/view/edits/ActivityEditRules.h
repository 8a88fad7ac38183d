#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class TActivite;
class TRecap;

// The rules of the activity dialogs, free of any window: which fields show, how the spin buttons move the
// times, what OK produces and what the insert dialog refuses. Times are half-minutes (2880 per day).

// The distance and consumption fields of a dialog: each allowed by the settings or the chart, the group
// shown only for driving (kind index 3) when at least one is allowed.
struct DrivingFields {
    bool km = false;
    bool conso = false;
    bool group = false;
};
DrivingFields drivingFields(int kindIndex, bool kmEntry, bool hasConso);

// The number in a distance or consumption field: trimmed blanks, 0 when it is not a number.
std::int32_t fieldNumber(std::string_view text);

// The modify-activity dialog's times between its limits. The start moves between the lower limit and the
// point where the end would reach the upper limit; the end moves from the start up to just before the upper
// limit. A step that would leave that range changes nothing.
class ModifyActivityTimes {
public:
    static constexpr std::int32_t kStep = 2; // one minute

    ModifyActivityTimes(std::int32_t start, std::int32_t duration, std::int32_t lower, std::int32_t upper)
        : m_start(start), m_duration(duration), m_lower(lower), m_upper(upper) {}

    std::int32_t start() const { return m_start; }
    std::int32_t duration() const { return m_duration; }
    std::int32_t end() const { return (m_start + m_duration) % 2880; }

    // SpinHDeb up or down; true when the times changed.
    bool stepStart(bool up);
    // SpinDuree and SpinHFin up or down.
    bool stepDuration(bool up);

private:
    std::int32_t m_start;
    std::int32_t m_duration;
    std::int32_t m_lower;
    std::int32_t m_upper;
};

// What the modify-activity dialog's OK writes into its activity.
struct ActivityValues {
    char kind = 'R';
    std::int32_t start = 0;
    std::int32_t duration = 0;
    std::int32_t km = 0;
    std::int32_t conso = 0;
};
// km and conso are read from the visible fields only; any kind but driving stores 0 for both.
ActivityValues modifyResult(int kindIndex, std::int32_t start, std::int32_t duration, const DrivingFields& shown,
                            std::string_view kmText, std::string_view consoText);

// Why the insert dialog refuses a new activity: language text number (170, 171, 172) and the detail that
// follows it; number 0 when the activity lies inside the current one.
struct InsertRefusal {
    int textNumber = 0;
    std::string detail;
    bool refused() const { return textNumber != 0; }
};
// Current activity [a, a + b), new activity start s and duration d.
InsertRefusal checkInsert(std::int32_t a, std::int32_t b, std::int32_t s, std::int32_t d, char separator);

// Puts a new activity of the kind and values at [s, s + d) into the list, inside the current activity c
// (which it replaces, shortens, moves or splits in two). The list owns the new activities; a replaced c is
// freed. The caller normalises afterwards.
void insertActivity(TRecap& list, TActivite* c, std::int32_t s, std::int32_t d, char kind, std::int32_t km,
                    std::int32_t conso);
