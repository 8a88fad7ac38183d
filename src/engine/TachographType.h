#pragma once

#include <cstdint>
#include <string>

// One tachograph type of the settings: where the traces lie on the disc and the kind thresholds of the
// activity trace. All lengths are in pixels at the scan resolution.
struct TachographType {
    static constexpr std::size_t kNameLength = 20;

    std::int32_t number = 0; // 1-based position in the table
    std::string name = " ";  // a single blank marks a type that was not read
    std::int32_t activityOuter = 0;
    std::int32_t activityInner = 0;
    std::int32_t distanceOuter = 0;
    std::int32_t distanceInner = 0;
    std::int32_t consoOuter = 0;
    std::int32_t consoInner = 0;
    std::int32_t consoLength = 0; // the "Conso" value: threshold of the consumption peaks
    std::int32_t driving = 0;     // kind thresholds: driving, work, availability
    std::int32_t work = 0;
    std::int32_t available = 0;
};
