#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class TActivite;
class TRecap;
struct DayTotals;

// The rules of the distance entry: the operator replaces the chart's total driven distance and the
// difference is booked on one driving activity.
namespace distance {

constexpr int kMaxDistance = 2000;
// Language texts of the refusals: a distance outside 0..2000 or not a number, and a change that no driving
// activity can absorb, with their captions.
constexpr int kInvalidDistanceText = 240;
constexpr int kInvalidCaption = 241;
constexpr int kNotBookableText = 248;
constexpr int kNotBookableCaption = 247;

// The distance typed, none when it is not an integer or lies outside 0..2000.
std::optional<int> ParseDistance(std::string_view text);

enum class BookingOutcome {
    Unchanged, // the entered distance is the current total
    Refused,   // no driving activity has km, or the one with the most would go below 0
    Booked,
};

struct Booking {
    BookingOutcome outcome = BookingOutcome::Unchanged;
    TActivite* activity = nullptr; // the activity that took the difference when booked
};

// Books entered - totals.km on the driving activity with the most km (the first of equals) and makes the
// entered value the total; a refusal changes nothing.
Booking BookDistance(TRecap& activities, DayTotals& totals, int entered);

} // namespace distance
