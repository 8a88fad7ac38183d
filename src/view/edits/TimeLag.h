#pragma once

#include <optional>
#include <string_view>

// The rules of the time-lag dialog: a shift of the 24-hour dial in minutes, between -12 h and +12 h on the
// up-down, shown on an hours slider and a minutes slider, and the time offset it gives the chart.
namespace timelag {

constexpr int kMinShift = -720;
constexpr int kMaxShift = 720;

// The two sliders' positions.
struct SliderPositions {
    int hours = 0;
    int minutes = 0;
    bool operator==(const SliderPositions&) const = default;
};

// Up to an hour either way the minutes slider shows the whole shift; beyond, the hours slider takes the whole
// hours (towards zero) and the minutes slider the rest, with the shift's sign.
SliderPositions SplitShift(int minutes);
// The shift the two sliders stand for.
int ShiftOfSliders(SliderPositions sliders);
// The chart's time offset for a shift: the shift taken modulo a day, in half-minutes 0..2878.
int OffsetOfShift(int minutes);
// The shift typed in the minutes edit, none when the text is not an integer (surrounding blanks allowed).
std::optional<int> ParseShift(std::string_view text);

} // namespace timelag
