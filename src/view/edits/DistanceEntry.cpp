/*
 * Checks a typed distance and books a changed total on a single driving activity. The difference
 * from the old total goes to the activity with the most km, and both writes come after the checks,
 * so a refusal leaves the data intact.
 */
#include "view/edits/DistanceEntry.h"

#include "activities/DayTotals.h"
#include "activities/TActivite.h"
#include "activities/TRecap.h"
#include "view/edits/IntegerText.h"

namespace distance {

std::optional<int> ParseDistance(std::string_view text) {
    const std::optional<int> value = ParseInteger(text);
    if (!value || *value < 0 || *value > kMaxDistance) {
        return std::nullopt;
    }
    return value;
}

Booking BookDistance(TRecap& activities, DayTotals& totals, int entered) {
    const int old = totals.km;
    if (entered == old) {
        return {};
    }
    TActivite* largest = nullptr;
    for (TActivite* a : activities) {
        if (a->isDriving() && (largest == nullptr || a->km() > largest->km())) {
            largest = a;
        }
    }
    const int difference = entered - old;
    // Going from 300 to 250 needs 50 km: a largest of 120 drops to 70, a largest of 40 is refused.
    if (largest == nullptr || largest->km() <= 0 || largest->km() + difference < 0) {
        return {BookingOutcome::Refused, nullptr};
    }
    largest->setKm(largest->km() + difference);
    totals.km = entered;
    return {BookingOutcome::Booked, largest};
}

} // namespace distance
