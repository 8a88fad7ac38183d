#pragma once

#include <functional>

struct DayTotals;
class TFormDecHor;
class TFormSaisieKm;
class TRecap;
class TextSource;

// The main window's loops around the time-lag and distance dialogs; the window gives the steps that touch
// its own controls and the engine.

struct TimeLagSteps {
    std::function<bool()> clockDialShown;
    std::function<void()> toggleClockDial;
    // Sets the chart's time offset, reads it again (turning the disc when asked) and brings the routes in
    // line with the new activities.
    std::function<void(int offset, bool rotate)> applyOffset;
    // Shows the dialog modally; exec() unless a test drives it.
    std::function<int(TFormDecHor&)> showDialog;
};

// Shows the dialog again after every confirmed shift, with the clock dial shown, until it is closed without one.
// Returns the number of shifts applied.
int CorrectTimeLag(TFormDecHor& dialog, const TimeLagSteps& steps);

struct DistanceSteps {
    std::function<int(TFormSaisieKm&)> showDialog;
    std::function<void(int caption, int text)> errorBox;
    // After a booking: the totals shown again, the table refreshed and the routes brought in line.
    std::function<void()> booked;
};

// Opens the distance entry with the current total and books the difference on the driving activity with the
// most km. True when the chart changed.
bool CorrectDistance(TFormSaisieKm& dialog, TRecap& activities, DayTotals& totals, const DistanceSteps& steps);
