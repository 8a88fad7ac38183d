#include "view/edits/TimeLag.h"

#include "view/edits/IntegerText.h"

#include <cstdlib>

namespace timelag {

SliderPositions SplitShift(int minutes) {
    if (std::abs(minutes) <= 60) {
        return {0, minutes};
    }
    // C++ division truncates and the remainder keeps the dividend's sign, as the dialog wants.
    return {minutes / 60, minutes % 60};
}

int ShiftOfSliders(SliderPositions sliders) {
    return sliders.minutes + 60 * sliders.hours;
}

int OffsetOfShift(int minutes) {
    return ((minutes % 1440 + 1440) % 1440) * 2;
}

std::optional<int> ParseShift(std::string_view text) {
    return ParseInteger(text);
}

} // namespace timelag
