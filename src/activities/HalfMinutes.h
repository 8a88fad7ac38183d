#pragma once

// Times of the day are counted in half-minutes: a day has 2880 of them.
inline constexpr int kHalfMinutesPerDay = 2880;
