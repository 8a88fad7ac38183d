#pragma once

#include <array>
#include <cstdint>

// The five lists of candidate dial angles that the time reference search collects while it samples the
// centre slot: list 1 takes the lines whose first run reaches the run marker, list 2 those that come within
// one pixel of it, and so on down to list 5. Each list keeps at most kCapacity angles.
struct CandidateAngles {
    static constexpr int kLists = 5;
    static constexpr int kCapacity = 998;

    std::array<std::array<std::int32_t, kCapacity>, kLists> angles{};
    std::array<std::int32_t, kLists> counts{};

    void clear() { counts.fill(0); }
    // Appends an angle to list index 0..4 unless the list is full.
    void add(int list, std::int32_t angle) {
        auto& count = counts[static_cast<std::size_t>(list)];
        if (count < kCapacity) {
            angles[static_cast<std::size_t>(list)][static_cast<std::size_t>(count)] = angle;
            ++count;
        }
    }
};
