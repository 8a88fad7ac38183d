#pragma once

#include "engine/TDskExclude.h"

#include <cstdint>
#include <memory>
#include <string>

// A chart type: its number in the settings, its name and its chain of exclusion zones (owned; zones read
// later come first).
struct TDisqueSpec {
    static constexpr std::size_t kNameLength = 20;

    std::uint32_t number = 0;
    std::string name; // at most kNameLength characters
    std::unique_ptr<TDskExclude> zones;
};
