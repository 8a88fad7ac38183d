#pragma once

#include <cstdint>
#include <string>

// Where the day totals are shown: the main window's results box implements it. The default
// implementation shows nothing, for headless runs.
class DayTotalsView {
public:
    enum class Result { Driving, Work, Availability, Rest, Total, Distance };

    virtual ~DayTotalsView() = default;
    virtual void showDayStart(const std::string& text) { (void)text; }
    virtual void showDayEnd(const std::string& text) { (void)text; }
    virtual void showResult(Result which, const std::string& text) {
        (void)which;
        (void)text;
    }
};
