#pragma once

#include <cstdint>
#include <memory>

// An exclusion zone of a chart type: activities of `kind` that lie wholly inside [begin, end] and last at
// most `maximum` half-minutes are given to a preceding rest. A zone with begin = end is inactive.
struct TDskExclude {
    std::int32_t begin = 0;   // half-minutes
    std::int32_t end = 0;     // half-minutes; above 2880 for a window that runs past midnight
    std::int32_t maximum = 0; // half-minutes
    char kind = '\0';
    std::unique_ptr<TDskExclude> next; // owned: a zone destroys its successor

    TDskExclude() = default;
    TDskExclude(const TDskExclude&) = delete;
    TDskExclude& operator=(const TDskExclude&) = delete;
    // Unlinks the chain iteratively, so a long chain cannot exhaust the stack.
    ~TDskExclude();
};
