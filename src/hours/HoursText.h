#pragma once

#include "hours/HoursReport.h"

#include <string>

// The drivers' hours report as text: one JSON object, or a readable table.
namespace hours {

// {"driver", "from", "to", "days":[{"date", "driving", "work", "availability", "rest", "unknown", "files"}],
//  "weeks":[{"monday", "driving", "work", "availability", "rest", "unknown"}], "gaps":[{"from", "to"}],
//  "infringements":[{"rule", "driver", "at", "amount", "measured", "limit", "seriousness", "text"}]}
// Durations in minutes; dates "YYYY-MM-DD", times "YYYY-MM-DDThh:mm".
std::string toJson(const Report& report);
std::string toTable(const Report& report);

} // namespace hours
