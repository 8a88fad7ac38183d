#pragma once

#include "engine/TDisqueSpec.h"

#include <memory>
#include <string_view>
#include <vector>

class TDisque;
class TRecap;

// The chart types 1..n of the settings, index 0 holding chart type 1. Chart type 0 is the standard chart
// ("24 EC 4B") and has no entry and no zones.
using ChartTypeTable = std::vector<std::unique_ptr<TDisqueSpec>>;

// The name shown for chart type 0.
inline constexpr const char* kStandardChartName = "24 EC 4B";

// A chart type without zones; the name is cut to 20 characters.
std::unique_ptr<TDisqueSpec> CreateChartType(std::uint32_t number, std::string_view name);

// A zone from its settings text "begin,end,maximum,kind" (minutes, kind letter). With three parts or fewer,
// or begin, end or maximum not integers, the zone is inactive (begin = end = 0).
std::unique_ptr<TDskExclude> ParseZone(std::string_view text);

// Puts the zone in front of the chart type's chain.
void AddZone(TDisqueSpec& chartType, std::unique_ptr<TDskExclude> zone);

// Some active zone removes an activity of this kind from start to end lasting `duration`.
bool ZoneMatches(const TDisqueSpec& chartType, char kind, std::int32_t start, std::int32_t end, std::int32_t duration);

// Gives every sample-list activity that a zone of the chart's type removes to the rest before it.
// Nothing happens for chart type 0 or a number above the table.
void ApplyExclusions(TRecap& samples, const TDisque& chart, const ChartTypeTable& chartTypes);
