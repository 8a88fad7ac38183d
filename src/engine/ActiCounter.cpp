/*
 * Judges the sampled strokes of the activity band, turns them into a list of activities and can
 * write such a list back into the samples. For each time the buffers hold a thickness and an outer
 * edge; their difference is the inner edge, which the filters compare. Filtering clears samples
 * that cannot be strokes, and BuildList then derives the kinds from thickness alone. Each kind
 * begins one pixel below its threshold, and WriteBack stores just that thickness, so reading the
 * buffers again gives the same kind.
 */
#include "engine/ActiCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "activities/TActivite.h"
#include "activities/TRecap.h"

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int roundInt(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

ActiCounter::ActiCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge)
    : GraphCounter(thickness, thresholds, steps, edge) {}

// The tests run from the thickest kind down and rely on thresholds in that order. With D = 20, W =
// 14 and A = 8, 19 and up is 'C', 13 to 18 is 'T', 7 to 12 is 'D' and less is 'R'.
char ActiCounter::KindOfThickness(int thickness) const {
    if (thickness >= m_thresholds[kDriving] - 1) {
        return 'C';
    }
    if (thickness >= m_thresholds[kWork] - 1) {
        return 'T';
    }
    if (thickness < m_thresholds[kAvailability] - 1) {
        return 'R';
    }
    return 'D';
}

// With thresholds 20, 14 and 8 the gaps are 6, 6 and 8, which gives 4. The floor of 2 holds when
// the thresholds lie close together.
int ActiCounter::tolerance() const {
    const int d = m_thresholds[kDriving];
    const int w = m_thresholds[kWork];
    const int a = m_thresholds[kAvailability];
    return std::max(2, std::min({d - w, w - a, a}) - 2);
}

std::uint32_t ActiCounter::TraceColour(const TActivite& activity) const {
    return activity.KindColour(m_colours, 0x000000);
}

void ActiCounter::DrawSample(int t, const TActivite& activity, int width, float sinValue, float cosValue) {
    if (activity.isRest() || m_canvas == nullptr) {
        return;
    }
    const int e = m_edge[t];
    const int thick = m_thickness[t];
    m_canvas->setPenColour(TraceColour(activity));
    m_canvas->setPenWidth(width);
    const auto cx = static_cast<int>(m_geometry.cx);
    const auto cy = static_cast<int>(m_geometry.cy);
    // Both ends are inclusive radii: edge 100 and thickness 5 run from 99 to 95, five pixels. The
    // sine is subtracted because y grows downwards on the canvas.
    drawLineKeepPen(cx + roundInt((e - 1) * static_cast<double>(cosValue)),
                    cy - roundInt((e - 1) * static_cast<double>(sinValue)),
                    cx + roundInt((e - thick) * static_cast<double>(cosValue)),
                    cy - roundInt((e - thick) * static_cast<double>(sinValue)));
}

// Bit 2 has to be set before the thickness is zeroed, as nothing else then tells that a stroke was
// here. The size test allows for a doubts buffer shorter than the samples; the test for a positive
// limit keeps blank samples unmarked when the availability threshold is 1 or less.
void ActiCounter::rejectSample(int t) {
    const int countable = m_thresholds[kAvailability] - 1;
    if (static_cast<int>(m_doubts.size()) > t && m_thickness[t] >= countable && countable > 0) {
        m_doubts[static_cast<std::size_t>(t)] |= 2;
    }
    m_thickness[t] = 0;
    m_edge[t] = 0;
}

void ActiCounter::FilterSamples() {
    // Print goes first, so that it does not shift the mean inner edge computed next.
    dropPrintedBlobs();
    const int n = m_thickness.length();
    const int noise = m_noiseThreshold;
    long long sum = 0;
    int count = 0;
    for (int t = 0; t < n; ++t) {
        if (m_thickness[t] > noise) {
            sum += m_edge[t] - m_thickness[t];
            ++count;
        }
    }
    const int meanInner = count > 0 ? roundInt(static_cast<double>(sum) / count) : 0;
    // With m_resolution 200 the band is 15 pixels and the cap lies 4 pixels above the driving
    // threshold.
    const int band = roundInt(m_resolution * 0.075);
    const int cap = m_thresholds[kDriving] + roundInt(m_resolution * 0.02);
    for (int t = 0; t < n; ++t) {
        if (std::abs(meanInner + m_thickness[t] - m_edge[t]) > band) {
            rejectSample(t);
        }
        if (m_thickness[t] > cap) {
            // The inner edge stays and the outer one moves in: edge 130, thickness 30 and cap 24
            // become edge 124 and thickness 24, both with inner edge 100.
            m_edge[t] = static_cast<std::int16_t>(m_edge[t] - m_thickness[t] + cap);
            m_thickness[t] = static_cast<std::int16_t>(cap);
        }
        // Compares with the previous sample after its own filtering, so the loop has to run
        // forwards. A sample cleared just before has inner edge 0 and does not condemn this one.
        if (t > 0 && m_edge[t - 1] - m_thickness[t - 1] > m_edge[t]) {
            rejectSample(t);
        }
    }
}

// Takes the medians of the inner and outer edges of all driving-thick samples as the true stroke
// edges, so a minority of printed blobs hardly moves them. A driving threshold of 1 or less would
// let blank samples count as driving, hence the early return.
void ActiCounter::dropPrintedBlobs() {
    const int n = m_thickness.length();
    const int driving = m_thresholds[kDriving] - 1;
    if (driving <= 0) {
        return;
    }
    std::vector<int> inner;
    std::vector<int> outer;
    for (int t = 0; t < n; ++t) {
        if (m_thickness[t] >= driving) {
            inner.push_back(m_edge[t] - m_thickness[t]);
            outer.push_back(m_edge[t]);
        }
    }
    // Too little driving to tell the strokes' edges from print.
    constexpr std::size_t kFewest = 40;
    // At one sample per half-minute, 40 samples are 20 minutes of driving.
    if (inner.size() < kFewest) {
        return;
    }
    auto median = [](std::vector<int>& values) {
        auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        // Only the middle element has to be in place, so a full sort is not needed; the vector is
        // left reordered.
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    const int innerEdge = median(inner);
    const int outerEdge = median(outer);
    // The edges of real strokes wander with the centre's error and the stylus; print lies further off. A run
    // that starts where strokes start but reaches further out is a stroke with print on it: it stays.
    const int off = roundInt(m_resolution * 0.027);
    // With m_resolution 200 the allowance is 5 pixels. For common edges 100 and 124, a run
    // starting at 110 is dropped, and so is one ending at 118, while one from 100 to 135 stays.
    for (int t = 0; t < n; ++t) {
        if (m_thickness[t] >= driving &&
            (std::abs(m_edge[t] - m_thickness[t] - innerEdge) > off || m_edge[t] < outerEdge - off)) {
            rejectSample(t);
        }
    }
}

// Bit 1 is the follower's mark and is only cleared here, bit 2 comes from rejectSample and is left
// alone, and bit 4 is set here for thicknesses close to a limit.
void ActiCounter::markDoubts() {
    const int n = std::min(m_thickness.length(), static_cast<int>(m_doubts.size()));
    // Around a change of kind the strokes are partly sampled and the follower always loses them: marks
    // there say nothing.
    constexpr int kAroundChange = 3;
    std::vector<char> kinds(static_cast<std::size_t>(n));
    for (int t = 0; t < n; ++t) {
        kinds[static_cast<std::size_t>(t)] = KindOfThickness(m_thickness[t]);
    }
    std::vector<bool> nearChange(static_cast<std::size_t>(n), false);
    for (int t = 1; t < n; ++t) {
        if (kinds[static_cast<std::size_t>(t)] != kinds[static_cast<std::size_t>(t - 1)]) {
            // A change at sample 10 covers samples 7 to 12, three on either side of the boundary.
            for (int u = std::max(0, t - kAroundChange); u < std::min(n, t + kAroundChange); ++u) {
                nearChange[static_cast<std::size_t>(u)] = true;
            }
        }
    }
    for (int t = 0; t < n; ++t) {
        std::uint8_t& d = m_doubts[static_cast<std::size_t>(t)];
        const int thick = m_thickness[t];
        if (nearChange[static_cast<std::size_t>(t)] || thick == 0) {
            d = static_cast<std::uint8_t>(d & ~1);
            continue;
        }
        for (int kind = kAvailability; kind <= kDriving; ++kind) {
            const int limit = m_thresholds[static_cast<std::size_t>(kind)] - 1; // the first thickness of the kind
            // With a driving threshold of 20 the limit is 19, so 18 and 19 are marked: one pixel
            // more or less would change the kind.
            if (thick == limit || thick == limit - 1) {
                d |= 4;
            }
        }
    }
}

// Rest samples are appended too, so the list covers the whole day without gaps.
void ActiCounter::appendDay(TRecap& list) const {
    const int n = m_thickness.length();
    for (int t = 0; t < n; ++t) {
        list.AppendSample(KindOfThickness(m_thickness[t]));
    }
}

void ActiCounter::BuildList(TRecap& list) {
    GraphCounter::BuildList(list);
    // Reset on each call, so a beep asked for by an earlier day does not carry over.
    m_wantsBeep = false;
    appendDay(list);
    if (list.count() == 1 && !list.first()->isRest()) {
        // A whole day of one activity is a misread (a black or blank band), not a day of driving.
        list.RemoveIfOnly(list.first());
        // The samples are cleared along with the list entry, so that buffers and list keep telling
        // the same story; the day is then built again from the blank samples.
        m_thickness.clear();
        appendDay(list);
        m_wantsBeep = list.count() == 1;
    }
}

// Rest activities are skipped, so samples under them keep what the buffers held before. The edge
// is the thickness plus the outer radius: value 19 and radius 100 give edge 119, so all written
// strokes share the inner edge 100.
void ActiCounter::WriteBack(const TRecap& list, const ReadingGeometry& geometry) {
    setGeometry(geometry);
    const int steps = m_steps;
    for (const TActivite* a : list) {
        int value = 0;
        switch (a->kind()) {
        case 'C':
            value = m_thresholds[kDriving] - 1;
            break;
        case 'T':
            value = m_thresholds[kWork] - 1;
            break;
        case 'D':
            value = m_thresholds[kAvailability] - 1;
            break;
        default:
            continue;
        }
        const int end = a->start() + a->duration();
        for (int t = a->start(); t < end; ++t) {
            // Wraps activities that cross the ends of the day. The second modulo is needed because
            // % keeps the sign in C++: with 2880 steps, 2890 becomes 10 and -5 becomes 2875.
            const int i = ((t % steps) + steps) % steps;
            m_thickness[i] = static_cast<std::int16_t>(value);
            m_edge[i] = static_cast<std::int16_t>(value + m_geometry.outerRadius);
        }
    }
}
