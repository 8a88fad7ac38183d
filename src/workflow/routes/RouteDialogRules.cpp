/*
 * Checks a route's two odometer texts and places the selection in an odometer field, without any
 * state.
 */
#include "workflow/routes/RouteDialogRules.h"

#include <charconv>

namespace {

bool readWhole(const std::string& text, std::int32_t& value) {
    // An empty text reads as 0, while "-5" becomes "0-5", stops at the sign and is refused, so
    // accepted values are never negative.
    const std::string digits = "0" + text;
    const char* end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    return ec == std::errc() && ptr == end;
}

} // namespace

RouteKm CheckRouteKilometres(const std::string& startText, const std::string& endText) {
    RouteKm km;
    if (!readWhole(startText, km.start) || !readWhole(endText, km.end)) {
        km.check = RouteKmCheck::BadKilometer;
        return km;
    }
    if (km.end < km.start) {
        km.check = RouteKmCheck::StartAboveEnd;
    } else if (km.end - km.start > 2000) {
        km.check = RouteKmCheck::DifferenceTooBig;
    }
    return km;
}

int OdometerSelectionStart(int length) {
    return length > 3 ? length - 3 : 0;
}
