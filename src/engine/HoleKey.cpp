#include "engine/HoleKey.h"

#include "activities/HalfMinutes.h"
#include "engine/MonoBitmap.h"
#include "engine/TraceCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr int kLines = kHalfMinutesPerDay;
constexpr int kInside = 40;    // the hole's inside is judged from radius 40 to 70
constexpr int kFrom = 72;      // its end is searched from here ...
constexpr int kTo = 260;       // ... to here
constexpr int kMinRadius = 70; // a hole of the usual size: radius 70 to 120
constexpr int kMaxRadius = 120;
constexpr int kMinReach = 18; // the key reaches at least this far beyond the usual radius
constexpr int kMinWidth = 16; // and covers 2 to 80 degrees
constexpr int kMaxWidth = 640;
constexpr int kGap = 6; // lines of a key may miss it by this many in a row (dust, the rim)

int pointX(int cx, int r, int k) {
    return cx + static_cast<int>(std::lround(r * std::cos(k * 2.0 * std::numbers::pi / kLines)));
}

int pointY(int cy, int r, int k) {
    return cy - static_cast<int>(std::lround(r * std::sin(k * 2.0 * std::numbers::pi / kLines)));
}

} // namespace

HoleKey FindHoleKey(const MonoBitmap& picture, int cx, int cy) {
    HoleKey key;
    const MonoView view = MonoView::of(picture);
    // The colour of the hole's inside: the majority from radius 40 to 70.
    long setCount = 0;
    long total = 0;
    for (int k = 0; k < kLines; k += 8) {
        for (int r = kInside; r <= 70; ++r) {
            setCount += view.isSet(pointX(cx, r, k), pointY(cy, r, k)) ? 1 : 0;
            ++total;
        }
    }
    const bool insideSet = setCount * 2 > total;

    std::vector<int> end(kLines, kTo);
    for (int k = 0; k < kLines; ++k) {
        bool previous = false;
        for (int r = kFrom; r <= kTo; ++r) {
            const bool other = view.isSet(pointX(cx, r, k), pointY(cy, r, k)) != insideSet;
            if (other && previous) {
                end[static_cast<std::size_t>(k)] = r - 1;
                break;
            }
            previous = other;
        }
    }
    std::vector<int> sorted = end;
    std::nth_element(sorted.begin(), sorted.begin() + kLines / 2, sorted.end());
    key.holeRadius = sorted[kLines / 2];
    if (key.holeRadius < kMinRadius || key.holeRadius > kMaxRadius) {
        return key;
    }

    // The stretches of lines that reach beyond the usual radius, read round the dial; the longest is the key.
    const int limit = key.holeRadius + kMinReach;
    auto beyond = [&](int k) { return end[static_cast<std::size_t>(((k % kLines) + kLines) % kLines)] >= limit; };
    int start = 0;
    while (start < kLines && beyond(start)) {
        ++start; // begin outside a stretch, so that none is cut at line 0
    }
    if (start == kLines) {
        return key;
    }
    int bestFirst = -1;
    int bestLast = -1;
    int secondWidth = 0;
    for (int i = 0; i < kLines;) {
        const int k = start + i;
        if (!beyond(k)) {
            ++i;
            continue;
        }
        int last = k;
        int j = k + 1;
        while (j < start + kLines && j - last <= kGap) {
            if (beyond(j)) {
                last = j;
            }
            ++j;
        }
        if (bestFirst < 0 || last - k > bestLast - bestFirst) {
            if (bestFirst >= 0) {
                secondWidth = std::max(secondWidth, bestLast - bestFirst + 1);
            }
            bestFirst = k;
            bestLast = last;
        } else {
            secondWidth = std::max(secondWidth, last - k + 1);
        }
        i = last + 1 - start;
    }
    const int width = bestLast - bestFirst + 1;
    if (bestFirst < 0 || width < kMinWidth || width > kMaxWidth) {
        return key;
    }
    // Dust in the hole or ink by its edge makes short stretches; a second long one leaves the key in doubt.
    if (secondWidth >= kMinWidth) {
        return key;
    }
    int reach = 0;
    for (int k = bestFirst; k <= bestLast; ++k) {
        reach = std::max(reach, end[static_cast<std::size_t>(k % kLines)] - key.holeRadius);
    }
    // The middle of the key, each line weighted by how far beyond the usual radius it reaches: the wide
    // flanks of a pear count little, its narrow end much.
    double weighted = 0;
    double weights = 0;
    for (int k = bestFirst - kMinReach; k <= bestLast + kMinReach; ++k) {
        const int w = end[static_cast<std::size_t>(((k % kLines) + kLines) % kLines)] - key.holeRadius - 4;
        if (w > 0) {
            weighted += static_cast<double>(k) * w;
            weights += w;
        }
    }
    key.found = true;
    key.line = static_cast<int>(std::lround(weighted / weights)) % kLines;
    key.reach = reach;
    key.width = width;
    return key;
}
