#pragma once

#include <cstdint>
#include <string>

// A route: a range of a chart's activities driven with one vehicle. The chart record owns its routes;
// the main window creates and edits them.
struct TTournee {
    std::int32_t number = 0; // 1-based position in the route list
    std::string vehicleKey;  // master data index of the vehicle as decimal text, as long as the chart's key
    std::int32_t startOdometer = 0;
    std::int32_t endOdometer = 0;
    std::string startPlace;    // at most 30 characters
    std::string endPlace;      // at most 30 characters
    std::int32_t firstRow = 0; // first activity of the route, 1-based row of the modes list
    std::int32_t lastRow = 0;  // last activity of the route
};
