/*
 * Counts the crests of a one-day thickness trace as consumption on a list's activities. BuildList
 * smooths the cyclic differences of the thickness, then walks the list once round from the first
 * driving activity, adding a step wherever the slope turns from rising to falling. If some were
 * found outside driving, a backward pass moves them to the driving activity before.
 */
#include "engine/ConsoCounter.h"

#include "activities/HalfMinutes.h"

#include <array>
#include <cstdlib>

#include "activities/TActivite.h"
#include "activities/TRecap.h"

namespace {

constexpr int kDay = kHalfMinutesPerDay;
constexpr int kPeakGap = 10;

// The remainder of a negative t is negative, so a day is added: -10 becomes 2870.
int wrapDay(int t) {
    const int m = t % kDay;
    return m < 0 ? m + kDay : m;
}

} // namespace

ConsoCounter::ConsoCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps,
                           std::int16_t* edge)
    : GraphCounter(thickness, thresholds, steps, edge) {}

std::uint32_t ConsoCounter::TraceColour(const TActivite& /*activity*/) const {
    return m_colour;
}

void ConsoCounter::FilterSamples() {
    m_thickness.Smooth({1, 2, 1});
}

void ConsoCounter::WriteBack(const TRecap& /*list*/, const ReadingGeometry& /*geometry*/) {}

void ConsoCounter::BuildList(TRecap& list) {
    // The difference buffer holds exactly kDay values and positions wrap at kDay.
    if (m_steps != kDay) {
        return;
    }
    std::array<std::int16_t, kDay> diffValues{};
    const DataRead d(diffValues.data(), kDay);
    m_thickness.Differences(d);
    d.Smooth({1, 2, 1});

    TActivite* first = nullptr;
    for (TActivite* a : list) {
        if (a->isDriving()) {
            first = a;
            break;
        }
    }
    if (first == nullptr) {
        return;
    }
    const int step = m_geometry.consoStepFlag != 0 ? 5 : 2;
    const int threshold = m_geometry.consoThreshold;
    int e = -kPeakGap;
    int ePrevious = -kPeakGap;
    int q = -1;
    bool outsideDriving = false;
    int z = 0;

    TActivite* a = first;
    do {
        // With FUEL24H, the activities that start within the hour after a driving activity count too.
        const bool counted = a->isDriving() || (m_fuel24h && q >= 0 && a->start() + 1 - q < 60);
        if (counted) {
            if (a->isDriving()) {
                // One past the end: start 100 and duration 50 give 151, so a later start of 209
                // still counts and 210 does not.
                q = a->start() + a->duration() + 1;
            }
            a->setConso(0);
            if (a == first) {
                z = wrapDay(a->start());
            }
            for (int i = a->start() + 1; i <= a->start() + a->duration(); ++i) {
                const int x = wrapDay(i);
                // The last crest must lie more than kPeakGap back: after one at 100, 110 is
                // refused and 111 accepted.
                if (d[x] < 0 && d[z] > 0 && wrapDay(x - e) > kPeakGap &&
                    std::abs(m_thickness[wrapDay(x - 1)]) > threshold) {
                    ePrevious = e;
                    e = x;
                    a->setConso(a->conso() + step);
                    if (!a->isDriving()) {
                        outsideDriving = true;
                    }
                }
                // Flat stretches leave z alone, so slopes 3, 0, 0, -2 still make one crest, at the
                // -2.
                if (d[x] != 0) {
                    z = x;
                }
            }
        } else {
            e = wrapDay(e - a->duration());
            ePrevious = wrapDay(ePrevious - a->duration());
        }
        a = list.NextCyclic(a);
    } while (a != first && a != nullptr);

    if (outsideDriving) {
        int sum = 0;
        TActivite* b = list.last();
        // Going backward, driving 4, rest 2, rest 2 gathers 4 and leaves the driving activity with
        // 8.
        for (int n = 0; n < list.count() && b != nullptr; ++n) {
            if (!b->isDriving()) {
                if (b->conso() > 0) {
                    sum += b->conso();
                    b->setConso(0);
                }
            } else {
                b->setConso(b->conso() + sum);
                sum = 0;
            }
            b = list.PreviousCyclic(b);
        }
    }
}
