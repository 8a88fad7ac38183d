#pragma once

#include <cstdint>
#include <string>

// The parameters of a chart record: where the chart sits and how to read it, and what the main window
// assigns to it. The engine reads the first group and only holds the assignment fields.
struct TDisqueParam {
    static constexpr std::size_t kLabelLength = 12;
    static constexpr std::size_t kDateLength = 10;
    static constexpr std::size_t kNameLength = 30;
    static constexpr std::size_t kVehicleKeyLength = 12;
    static constexpr std::size_t kPlaceLength = 30;

    std::uint8_t discPosition = 1; // 1 for chart slot 1
    std::string label;             // chart number text, "1" after loading
    std::uint8_t accuracy = 1;     // minimum activity duration, half-minutes (the setting in minutes x 2)
    bool hasConso = false;         // the tachograph records a consumption trace
    bool consoMode = false;        // the 2-litre scale setting is non-zero

    // Assignment, filled by the main window and written to the chart data file.
    std::string date;       // dd/mm/yyyy
    std::string driverName; // at most 30 characters
    std::string vehicleKey; // master data index of the vehicle, decimal text
    std::int32_t startOdometer = 0;
    std::string fromPlace;
    std::int32_t endOdometer = 0;
    std::string toPlace;

    std::uint8_t tachographType = 1; // 1-based index into the tachograph types
    std::uint8_t chartType = 0;      // 0 standard chart, n >= 1 chart type n
};
