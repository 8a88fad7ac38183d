#include "engine/PrintedMarks.h"

#include "engine/DialTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The ink of the circle of radius r, counted per phase of the repeat; with `every` above 1, only one
// stretch of `period` dial steps in `every`.
void countPhases(const TMemImage& image, const DialTables& dial, PixelPoint centre, int r, int period, int every,
                 std::vector<int>& counts) {
    const int width = image.width();
    const int height = image.height();
    for (int first = 0; first < DialTables::kSteps; first += period * every) {
        for (int i = first; i < first + period; ++i) {
            const int x = dial.pointX(centre.x, r, i);
            const int y = dial.pointY(centre.y, r, i);
            if (x < 0 || y < 0 || x >= width || y >= height) {
                continue;
            }
            counts[static_cast<std::size_t>(i - first)] +=
                image.pixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
        }
    }
}

struct Gathering {
    double strength = 0;
    double phase = 0;
};

// The first harmonic of the phase counts against what as much ink scattered at random gives: squared
// length of the mean resultant times the ink (Rayleigh's statistic; about 1 for scattered ink).
Gathering gathering(const std::vector<int>& counts, int period) {
    double c = 0;
    double s = 0;
    double n = 0;
    for (int j = 0; j < period; ++j) {
        const double a = 2.0 * std::numbers::pi * j / period;
        const double w = counts[static_cast<std::size_t>(j)];
        c += w * std::cos(a);
        s += w * std::sin(a);
        n += w;
    }
    Gathering g;
    if (n <= 0) {
        return g;
    }
    g.strength = (c * c + s * s) / n;
    double phase = std::atan2(s, c) * period / (2.0 * std::numbers::pi);
    if (phase < 0) {
        phase += period;
    }
    g.phase = phase;
    return g;
}

// The best window of `window` neighbouring radii from `first` to `last`, counted with `every`.
MarkRing bestWindow(const TMemImage& image, const DialTables& dial, PixelPoint centre, int period, int first, int last,
                    int step, int window, int every) {
    std::vector<std::vector<int>> perRadius;
    std::vector<int> radii;
    for (int r = first; r <= last; r += step) {
        std::vector<int> counts(static_cast<std::size_t>(period), 0);
        countPhases(image, dial, centre, r, period, every, counts);
        perRadius.push_back(std::move(counts));
        radii.push_back(r);
    }
    MarkRing best;
    const auto span = static_cast<std::size_t>(std::max(1, window));
    for (std::size_t k0 = 0; k0 + span <= perRadius.size(); ++k0) {
        std::vector<int> counts(static_cast<std::size_t>(period), 0);
        for (std::size_t k = k0; k < k0 + span; ++k) {
            for (std::size_t j = 0; j < counts.size(); ++j) {
                counts[j] += perRadius[k][j];
            }
        }
        const Gathering g = gathering(counts, period);
        if (g.strength > best.strength) {
            best.strength = g.strength;
            best.phase = g.phase;
            best.radius = (radii[k0] + radii[k0 + span - 1]) / 2;
        }
    }
    return best;
}

} // namespace

MarkRing FindMarkRing(const TMemImage& image, const DialTables& dial, PixelPoint centre, const MarkRingSearch& search) {
    const int period = search.period;
    if (period < 2 || DialTables::kSteps % period != 0 || search.radiusStep < 1) {
        return {};
    }
    // Where the ring lies, from one stretch of marks in eight and every second radius step; then its phase
    // and strength from every dial step of the radii around it.
    const int every = DialTables::kSteps % (period * 8) == 0 ? 8 : 1;
    const MarkRing coarse = bestWindow(image, dial, centre, period, search.innerRadius, search.outerRadius,
                                       search.radiusStep * 2, 2, every);
    const int reach = search.radiusStep * (search.ringWidth / 2 + 1);
    MarkRing best = bestWindow(image, dial, centre, period, coarse.radius - reach, coarse.radius + reach,
                               search.radiusStep, search.ringWidth, 1);
    best.found = best.strength >= search.minStrength;
    return best;
}

double MarkPhaseError(const MarkRing& ring, double offset, int period) {
    // Dial step i shows the time offset + i, so a mark printed at a multiple of the period lies where
    // offset + phase is one.
    double error = std::fmod(ring.phase + offset, period);
    if (error < 0) {
        error += period;
    }
    if (error > period / 2.0) {
        error -= period;
    }
    return error;
}
