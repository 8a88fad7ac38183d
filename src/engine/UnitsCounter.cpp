#include "engine/UnitsCounter.h"

#include "activities/HalfMinutes.h"
#include "engine/EngineState.h"
#include "engine/MonoBitmap.h"
#include "engine/TraceCanvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr int kSteps = kHalfMinutesPerDay;
constexpr int kSlotInner = 80;
constexpr int kSlotOuter = 160;
constexpr int kSlotRadii = kSlotOuter - kSlotInner + 1;
constexpr int kRingInner = 674;
constexpr int kRingOuter = 692;
constexpr int kMarkFrom = kRingOuter + 10;
constexpr int kMinimumResult = 10;
constexpr int kAttempts = 6;

// Line k of the search points k x 2 pi / 2880 counter-clockwise from 3 o'clock; its sine and cosine are
// computed directly, not taken from the 32-bit dial tables.
double lineAngle(int k) {
    return k * 2.0 * std::numbers::pi / kSteps;
}

int offsetX(int r, int k) {
    return static_cast<int>(std::nearbyint(r * std::cos(lineAngle(k))));
}

int offsetY(int r, int k) {
    return -static_cast<int>(std::nearbyint(r * std::sin(lineAngle(k))));
}

// The offsets of every point of phase 1 (radii 80 to 160 of every line) from the centre: the same for every
// search, so they are computed once.
struct SlotOffsets {
    std::vector<std::int16_t> dx;
    std::vector<std::int16_t> dy;

    SlotOffsets() : dx(static_cast<std::size_t>(kSteps * kSlotRadii)), dy(dx.size()) {
        for (int k = 0; k < kSteps; ++k) {
            for (int r = kSlotInner; r <= kSlotOuter; ++r) {
                const auto at = static_cast<std::size_t>(k * kSlotRadii + r - kSlotInner);
                dx[at] = static_cast<std::int16_t>(offsetX(r, k));
                dy[at] = static_cast<std::int16_t>(offsetY(r, k));
            }
        }
    }
};

const SlotOffsets& offsetsOfSlots() {
    static const SlotOffsets offsets;
    return offsets;
}

// The palette index whose colour has a red component (a set point) or has none; -1 when the palette has
// no such colour.
int paletteIndexFor(const MonoBitmap& picture, bool set) {
    for (int i = 0; i < 2; ++i) {
        if (((picture.paletteColour(i) & 0xFF0000u) != 0) == set) {
            return i;
        }
    }
    return -1;
}

void paint(MonoBitmap& picture, int x, int y, bool set) {
    const int index = paletteIndexFor(picture, set);
    if (index >= 0 && x >= 0 && y >= 0 && x < picture.width() && y < picture.height()) {
        picture.setBit(x, y, index != 0);
    }
}

constexpr std::array<int, CandidateAngles::kLists> kMinimumCounts{61, 61, 61, 56, 53};

} // namespace

int MeanAngle(const std::int32_t* angles, std::int32_t& count, bool lastTry, bool& manyAngles) {
    const int limit = lastTry ? 300 : 200;
    const int n = count;
    if (n >= limit) {
        if (n < 300) {
            manyAngles = true;
        }
        return 0;
    }
    if (n <= 0) {
        return 0;
    }
    std::vector<std::int32_t> a(angles, angles + n);
    const auto [lo, hi] = std::minmax_element(a.begin(), a.end());
    bool wraps = *lo < 1000 && *hi > 2000;
    if (wraps) {
        int nearZero = 0;
        int mid = 0;
        for (const std::int32_t v : a) {
            nearZero += (v < 30 || v > 2770) ? 1 : 0;
            mid += (v > 200 && v < 2400) ? 1 : 0;
        }
        if (mid > 5 && nearZero < mid) {
            wraps = false;
        }
    }
    long long sum = 0;
    for (std::int32_t& v : a) {
        if (wraps && v < 1000) {
            v += kSteps;
        }
        sum += v;
    }
    const long long mean = sum / n;
    long long keptSum = 0;
    int kept = 0;
    for (const std::int32_t v : a) {
        if (std::llabs(v - mean) <= 100) {
            keptSum += v;
            ++kept;
        }
    }
    count = kept;
    if (kept < 1) {
        return 0;
    }
    const int result = static_cast<int>((keptSum / kept) % kSteps);
    return result == 0 ? 1 : result;
}

UnitsCounter::UnitsCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps,
                           std::int16_t* edge)
    : ConsoCounter(thickness, thresholds, steps, edge) {}

std::uint32_t UnitsCounter::TraceColour(const TActivite& /*activity*/) const {
    return 0xFF0000;
}

void UnitsCounter::FindTimeReference(const MonoBitmap& picture, const ReadingGeometry& geometry,
                                     TimeReferenceState& state, bool lastTry, MonoBitmap* marks) {
    setGeometry(geometry);
    setCandidateAngles(&state.lists);
    const int cx = static_cast<int>(geometry.cx);
    const int cy = static_cast<int>(geometry.cy);
    if (m_steps < kSteps) {
        state.found = false;
        state.result = kMinimumResult;
        return;
    }

    state.found = false;
    state.attempt = 1;
    m_slotLinesOf = {}; // the picture may have changed since an earlier search: read its lines again
    while (!state.found && state.attempt <= kAttempts) {
        state.lists.clear();
        if (state.attempt >= 2) {
            // The scanner may not be the one the account says: try the other background from here on.
            state.scannerProfile = state.scannerProfile == "EPSON" ? "PANASONIC" : "EPSON";
            state.runMarker = state.runMarker == 81 ? 79 : 81;
        }
        // A trace point is dark paper under a black lid ("PANASONIC") and light under a white one ("EPSON").
        const bool traceWhenSet = state.scannerProfile == "EPSON";
        m_thickness.clear();

        sampleSlotLines(picture, cx, cy, traceWhenSet, state.attempt, state.runMarker);

        std::array<int, CandidateAngles::kLists> means{};
        for (int list = 0; list < CandidateAngles::kLists; ++list) {
            const auto i = static_cast<std::size_t>(list);
            means[i] = MeanAngle(state.lists.angles[i].data(), state.lists.counts[i], lastTry, state.manyAngles);
        }
        state.result = 0;
        int qualifyingCount = 0;
        for (int list = 0; list < CandidateAngles::kLists; ++list) {
            const auto i = static_cast<std::size_t>(list);
            if (state.lists.counts[i] >= kMinimumCounts[i] && means[i] >= 1) {
                state.result = means[i];
                state.found = true;
                qualifyingCount = state.lists.counts[i];
                break;
            }
        }
        state.qualifyingCount = qualifyingCount;
        // Few lines while another list had too many to trust: try again unless this is the last candidate.
        if (state.found && state.manyAngles && qualifyingCount < 120 && !lastTry) {
            state.found = false;
        }

        // The result line, in the colour that is not a trace point. Only on the picture shown: on the one
        // searched, the next attempt would read it back as slot lines under the other profile.
        if (marks != nullptr) {
            const SlotOffsets& offsets = offsetsOfSlots();
            const int line = ((state.result % kSteps) + kSteps) % kSteps;
            for (int r = kSlotInner; r <= kSlotOuter; ++r) {
                const auto at = static_cast<std::size_t>(line * kSlotRadii + r - kSlotInner);
                paint(*marks, cx + offsets.dx[at], cy + offsets.dy[at], !traceWhenSet);
            }
        }

        sampleOuterRing(picture, cx, cy, traceWhenSet, state.result, marks);
        ++state.attempt;
    }
}

void UnitsCounter::readSlotLines(const MonoBitmap& picture, int cx, int cy) {
    const MonoView view = MonoView::of(picture);
    DialLinesCache& cache = m_lineCache != nullptr ? *m_lineCache : m_ownLines;
    const DialLines* lines = cache.lines(view.stride(), kSlotInner, kSlotOuter, DialLines::Angles::Direct);
    const bool inside = lines->inside(view, cx, cy);
    m_slotLines.resize(kSteps);
    for (int k = 0; k < kSteps; ++k) {
        m_slotLines[static_cast<std::size_t>(k)] = lines->line(view, cx, cy, k, inside);
    }
    m_slotLinesOf = {&picture, cx, cy};
}

void UnitsCounter::sampleSlotLines(const MonoBitmap& picture, int cx, int cy, bool traceWhenSet, int attempt,
                                   int& marker) {
    if (m_slotLinesOf.picture != &picture || m_slotLinesOf.cx != cx || m_slotLinesOf.cy != cy) {
        readSlotLines(picture, cx, cy);
    }
    const bool firstRunOnly = attempt <= 2;
    if (!firstRunOnly) {
        marker = attempt <= 4 ? 76 : 70;
    }
    const DialLines::Bits all = dialbits::ones(kSlotRadii);
    for (int k = 0; k < kSteps; ++k) {
        const DialLines::Bits set = m_slotLines[static_cast<std::size_t>(k)];
        const DialLines::Bits trace = traceWhenSet ? set : ~set & all;
        if (firstRunOnly) {
            // The first run, ending at the first point past it, or at the outer radius when it reaches it.
            if (trace != 0) {
                const int start = dialbits::lowest(trace);
                const int length = dialbits::runUp(trace, start);
                bool inRun = true;
                KeepFirstRun(inRun, length, marker,
                             start + length < kSlotRadii ? kSlotInner + start + length : kSlotOuter, k);
            }
            continue;
        }
        // A run counts from the inner radius or the point after it; any later run only from its second point, as
        // its first comes two or more points after the last trace point. The length kept is that of the last run
        // that counted.
        int length = 0;
        for (DialLines::Bits rest = trace; rest != 0;) {
            const int start = dialbits::lowest(rest);
            const int run = dialbits::runUp(rest, start);
            const int counted = start <= 1 ? run : run - 1;
            if (counted > 0) {
                length = counted;
            }
            rest &= ~(dialbits::ones(run) << start);
        }
        bool record = true;
        KeepFirstRun(record, length, marker, kSlotOuter, k);
    }
}

void UnitsCounter::sampleOuterRing(const MonoBitmap& picture, int cx, int cy, bool traceWhenSet, int& result,
                                   MonoBitmap* marks) {
    int from = std::max(result - 10, 0);
    int to = result + 10;
    if (to > kSteps - 1) {
        from -= to - (kSteps - 1);
        to = kSteps - 1;
    }
    std::array<int, 21> runCounts{};
    {
        const MonoView view = MonoView::of(picture);
        for (int k = from; k <= to; ++k) {
            bool inRun = false;
            int run = 0;
            int runs = 0;
            for (int r = kRingInner; r <= kRingOuter; ++r) {
                if (view.isSet(cx + offsetX(r, k), cy + offsetY(r, k)) == traceWhenSet) {
                    if (inRun) {
                        ++run;
                    } else {
                        inRun = true;
                        run = 1;
                        ++runs;
                    }
                } else {
                    KeepLongestRun(inRun, run, r, k);
                }
            }
            KeepLongestRun(inRun, run, kRingOuter, k);
            runCounts[static_cast<std::size_t>(k - from)] = runs;
        }
    }
    FilterSamples();
    result = std::max(result, kMinimumResult);
    if (marks == nullptr) {
        return;
    }
    // A tick beyond the ring for every line that met the trace, longer for more runs.
    for (int k = from; k <= to; ++k) {
        const int n = runCounts[static_cast<std::size_t>(k - from)];
        if (n == 0) {
            continue;
        }
        const int end = kRingOuter + 5 * n;
        for (int r = std::min(kMarkFrom, end); r <= std::max(kMarkFrom, end); ++r) {
            paint(*marks, cx + offsetX(r, k), cy + offsetY(r, k), true);
        }
    }
}
