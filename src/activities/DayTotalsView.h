#pragma once

#include <cstdint>
#include <string>

// Where the day totals are shown: the main window's results box implements it. The default
// implementation shows nothing, for headless runs.
class DayTotalsView {
public:
    enum class Result { Driving, Work, Availability, Rest, Total, Distance };

    virtual ~DayTotalsView() = default;
    // The main window keeps the day start and end of the last computation.
    virtual void keepDaySpan(std::uint16_t dayStart, std::uint16_t dayEnd) {
        (void)dayStart;
        (void)dayEnd;
    }
    virtual void showDayStart(const std::string& text) { (void)text; }
    virtual void showDayEnd(const std::string& text) { (void)text; }
    virtual void showResult(Result which, const std::string& text) {
        (void)which;
        (void)text;
    }
};
