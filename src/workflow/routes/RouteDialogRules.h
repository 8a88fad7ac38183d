#pragma once

#include <cstdint>
#include <string>

// The rules of the route dialog's OK: both odometer texts are read with a leading "0", so an empty field
// counts 0.
enum class RouteKmCheck { Accepted, StartAboveEnd, DifferenceTooBig, BadKilometer };

struct RouteKm {
    RouteKmCheck check = RouteKmCheck::Accepted;
    std::int32_t start = 0;
    std::int32_t end = 0;
};

RouteKm CheckRouteKilometres(const std::string& startText, const std::string& endText);

// The part of an odometer field selected when it is entered or clicked: its last three characters when it
// holds more than three, otherwise all of it. Returns the first selected position.
int OdometerSelectionStart(int length);
