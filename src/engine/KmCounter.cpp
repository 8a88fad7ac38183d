/*
 * Turns the sampled distance trace into kilometres per activity, and draws such a trace back from
 * kilometres. FilterSamples has to run first: it bridges the gaps in the shared thickness and edge
 * buffers and notes which samples were missing. BuildList uses that note for its faded-driving
 * counts and the smoothed edge to find turns, walking the activities once round the day and
 * carrying the last turn and radius from one to the next. WriteBack goes the other way and
 * overwrites the same buffers.
 */
#include "engine/KmCounter.h"

#include "activities/HalfMinutes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "activities/TActivite.h"
#include "activities/TRecap.h"

namespace {

constexpr int kDay = kHalfMinutesPerDay;
constexpr int kMinimumGap = 3;
constexpr int kMovementThreshold = 0;
constexpr int kLongPause = 30;

// Brings any half-minute into 0 to 2879: -10 becomes 2870 and 2883 becomes 3. The remainder alone
// would keep the minus sign.
int wrapDay(int t) {
    const int m = t % kDay;
    return m < 0 ? m + kDay : m;
}

int signOf(int v) {
    return v < 0 ? -1 : 1;
}

// The activity where counting starts: the first driving activity after the longest rest.
TActivite* startActivity(const TRecap& list) {
    // Of equally long rests the first wins. Without a rest the first driving activity is taken, or
    // the list's last activity if there is no driving either.
    TActivite* longestRest = nullptr;
    for (TActivite* a : list) {
        if (a->isRest() && (longestRest == nullptr || a->duration() > longestRest->duration())) {
            longestRest = a;
        }
    }
    if (longestRest == nullptr) {
        for (TActivite* a : list) {
            if (a->isDriving()) {
                return a;
            }
        }
        return list.last();
    }
    TActivite* a = list.NextCyclic(longestRest);
    for (int n = 0; n < list.count(); ++n, a = list.NextCyclic(a)) {
        if (a->isDriving()) {
            return a;
        }
    }
    return longestRest;
}

} // namespace

KmCounter::KmCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge)
    : GraphCounter(thickness, thresholds, steps, edge) {}

std::uint32_t KmCounter::TraceColour(const TActivite& /*activity*/) const {
    return m_colour;
}

void KmCounter::FilterSamples() {
    const int n = m_thickness.length();
    // Kept apart from the buffers because bridging hides the gaps that countFadedDriving has to
    // count.
    m_missing.assign(static_cast<std::size_t>(std::max(n, 0)), false);
    int first = -1;
    for (int t = 0; t < n; ++t) {
        if (m_thickness[t] <= m_noiseThreshold) {
            m_missing[static_cast<std::size_t>(t)] = true;
            m_thickness[t] = 0;
            m_edge[t] = 0;
        } else if (first < 0) {
            first = t;
        }
    }
    if (first >= 0) {
        // Where the trace is missing it is taken to stay where it was.
        const auto bridge = [this](int j, int from) {
            if (m_thickness[j] == 0) {
                m_thickness[j] = 2;
                m_edge[j] = m_edge[from];
            }
        };
        for (int j = first + 1; j < n; ++j) {
            bridge(j, j - 1);
        }
        // The day is a circle, so the samples before the first trace continue from the day's end.
        // With first = 100, sample 0 copies the last sample, which is bridged by then, and 1 to 99
        // follow in order.
        if (first > 0) {
            bridge(0, n - 1);
            for (int j = 1; j < first; ++j) {
                bridge(j, j - 1);
            }
        }
    }
    m_edge.Smooth({1, 2, 4, 2, 1});
}

void KmCounter::countFadedDriving(const TRecap& list) {
    m_drivingSampled = 0;
    m_fadedDriving = 0;
    // Without a full day of gap marks from FilterSamples the indexing below would be out of range,
    // so both counts stay 0.
    if (static_cast<int>(m_missing.size()) != kDay) {
        return;
    }
    for (const TActivite* a : list) {
        if (!a->isDriving()) {
            continue;
        }
        for (int t = a->start(); t < a->start() + a->duration(); ++t) {
            ++m_drivingSampled;
            m_fadedDriving += m_missing[static_cast<std::size_t>(wrapDay(t))] ? 1 : 0;
        }
    }
}

void KmCounter::BuildList(TRecap& list) {
    if (list.isEmpty() || m_steps != kDay) {
        return;
    }
    countFadedDriving(list);
    const int r = m_resolution;
    int lo = 181 * r / 200;
    int hi = 212 * r / 200;

    std::array<std::int16_t, kDay> diffValues{};
    const DataRead d(diffValues.data(), kDay);
    m_edge.Differences(d);
    d.Smooth({1, 2, 1});

    int smallest = (lo + hi) / 2;
    int largest = smallest;
    for (int t = 0; t < kDay; ++t) {
        smallest = std::min(smallest, static_cast<int>(m_edge[t]));
        largest = std::max(largest, static_cast<int>(m_edge[t]));
    }
    // A full stroke is 5 km, so a fifth of the measured range is one km. Edges from 181 to 212
    // span 31 pixels: the unit is 6 and the extremes become 182 and 212.
    int u = static_cast<int>(std::trunc((largest - smallest) / 5.0));
    if ((largest - smallest) % 5 != 0) {
        lo = smallest + 1;
        hi = largest;
    }
    // A range under 5 pixels gives 0, which the divisions below cannot take.
    if (u == 0) {
        u = 1;
    }
    m_low = lo;
    m_high = hi;
    m_unit = u;

    TActivite* const start = startActivity(list);
    int e = -10;
    int ePrevious = -10;
    int g = 0;
    int gPrevious = 0;
    int v = 0;
    int w = 0;
    int carried = 0;
    TActivite* lastWithKm = nullptr;
    int z = 0;

    TActivite* a = start;
    do {
        // Breaks under 15 minutes are read as well, so a turn that falls inside one is still seen.
        if (a->isDriving() || a->duration() < kLongPause) {
            a->setKm(0);
            if (a == start) {
                z = wrapDay(a->start());
            }
            int x = wrapDay(a->start());
            // Runs from the sample after the start up to and including the end, so a sample on the
            // border of two activities is read once.
            for (int i = a->start() + 1; i <= a->start() + a->duration(); ++i) {
                x = wrapDay(i);
                if (m_fixedRadii && v == 0) {
                    v = m_edge[x];
                }
                // z is the last sample where the edge moved. Flat stretches are skipped, so a turn
                // shows as a change of direction however long the trace stood still.
                if (d[x] != 0 && signOf(d[x]) != signOf(d[z])) {
                    // A turn needs more than 3 half-minutes since the last one, and the edge must
                    // have left that turn's radius.
                    const bool accepted = wrapDay(x - e) > kMinimumGap &&
                                          (g == 0 || std::abs(m_edge[wrapDay(x - 1)] - g) > kMovementThreshold);
                    if (accepted) {
                        ePrevious = e;
                        e = x;
                        gPrevious = g;
                        g = m_edge[x];
                        if (!m_fixedRadii) {
                            a->setKm(a->km() + 5);
                        } else {
                            // The first turn is assigned to the nearer extreme; after that the
                            // extremes simply alternate.
                            if (gPrevious == 0) {
                                w = m_edge[x] < (lo + hi) / 2 ? lo : hi;
                            } else {
                                w = w == lo ? hi : lo;
                            }
                            // Between extremes 182 and 212 the turns must lie at least 7 pixels
                            // apart to add distance. A full stroke then gives 30 / 6 = 5 km, which
                            // is also the cap.
                            if (std::abs(gPrevious - g) >= (hi - lo) / 4) {
                                a->setKm(a->km() + std::min(5, std::abs(w - v) / u));
                            }
                            v = w;
                            a->setKm(a->km() + carried);
                            carried = 0;
                        }
                    } else if (!m_fixedRadii) {
                        // A turn too close to the last one was noise: take the last one back.
                        e = ePrevious;
                        g = gPrevious;
                        // With turns at 100 and 110, one at 112 is rejected and the 5 km of 110
                        // are withdrawn, leaving 100 as the last turn. Those 5 km may belong to an
                        // earlier activity.
                        if (a->km() > 0) {
                            a->setKm(a->km() - 5);
                        } else if (lastWithKm != nullptr && lastWithKm->km() > 0) {
                            lastWithKm->setKm(lastWithKm->km() - 5);
                        }
                    }
                }
                if (d[x] != 0) {
                    z = x;
                }
            }
            // Counts the unfinished stroke up to the activity's end. v advances by whole units
            // only, so the remainder is left for the next activity: from 182 to 197 with unit 6
            // gives 2 km, and v becomes 194.
            if (m_fixedRadii) {
                const int s = std::min(5, std::abs(m_edge[x] - v) / u);
                a->setKm(a->km() + s + carried);
                carried = 0;
                if (s > 0) {
                    v += m_edge[x] > v ? s * u : -s * u;
                }
            }
            if (a->km() != 0) {
                lastWithKm = a;
                // A short break may not keep distance; fixed-radii mode adds it to the next
                // activity read.
                if (!a->isDriving()) {
                    carried = a->km();
                    a->setKm(0);
                }
            }
        } else {
            e = wrapDay(e - a->duration());
            ePrevious = wrapDay(ePrevious - a->duration());
        }
        a = list.NextCyclic(a);
    } while (a != start && a != nullptr);
}

void KmCounter::WriteBack(const TRecap& list, const ReadingGeometry& geometry) {
    setGeometry(geometry);
    const int inner = m_geometry.innerRadius;
    const double half = (m_geometry.outerRadius - inner) / 2.0;
    const int halfRounded = static_cast<int>(std::nearbyint(half));
    int m = inner + halfRounded;
    int phase = 0;
    const int steps = m_steps;
    for (const TActivite* a : list) {
        const int end = a->start() + a->duration();
        if (a->isDriving()) {
            const int strokes = a->km() / 5; // whole 5 km strokes
            // Strokes per half-minute: 15 km in 60 half-minutes is 3 strokes, so 0.05. The sine
            // below then runs through 3 half-waves, one per stroke.
            const float h = a->duration() != 0 ? static_cast<float>(strokes) / static_cast<float>(a->duration()) : 0.0f;
            for (int t = a->start(); t < end; ++t) {
                const int i = ((t % steps) + steps) % steps;
                const double wave = std::sin(phase * static_cast<double>(h) * std::numbers::pi);
                m = static_cast<int>(std::nearbyint(halfRounded * 1.5 * wave + halfRounded + inner));
                m_thickness[i] = 8;
                m_edge[i] = static_cast<std::int16_t>(m);
                ++phase;
            }
        } else {
            // Outside driving the trace stays at the last radius drawn, or midway between the two
            // radii before any driving.
            for (int t = a->start(); t < end; ++t) {
                const int i = ((t % steps) + steps) % steps;
                m_thickness[i] = 2;
                m_edge[i] = static_cast<std::int16_t>(m);
            }
        }
    }
}
