#include "engine/PrintedMarks.h"

#include "engine/DialTables.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The ink of the circle of radius r, counted per phase of the repeat.
void countPhases(const TMemImage& image, const DialTables& dial, PixelPoint centre, int r, int period,
                 std::vector<int>& counts) {
    const int width = image.width();
    const int height = image.height();
    for (int i = 0; i < DialTables::kSteps; ++i) {
        const int x = dial.pointX(centre.x, r, i);
        const int y = dial.pointY(centre.y, r, i);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            continue;
        }
        counts[static_cast<std::size_t>(i % period)] +=
            image.pixel(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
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

} // namespace

MarkRing FindMarkRing(const TMemImage& image, const DialTables& dial, PixelPoint centre, const MarkRingSearch& search) {
    MarkRing best;
    const int period = search.period;
    if (period < 2 || DialTables::kSteps % period != 0 || search.radiusStep < 1) {
        return best;
    }
    std::vector<std::vector<int>> perRadius;
    std::vector<int> radii;
    for (int r = search.innerRadius; r <= search.outerRadius; r += search.radiusStep) {
        std::vector<int> counts(static_cast<std::size_t>(period), 0);
        countPhases(image, dial, centre, r, period, counts);
        perRadius.push_back(std::move(counts));
        radii.push_back(r);
    }
    const int window = std::max(1, search.ringWidth);
    for (std::size_t first = 0; first + static_cast<std::size_t>(window) <= perRadius.size(); ++first) {
        std::vector<int> counts(static_cast<std::size_t>(period), 0);
        for (std::size_t k = first; k < first + static_cast<std::size_t>(window); ++k) {
            for (int j = 0; j < period; ++j) {
                counts[static_cast<std::size_t>(j)] += perRadius[k][static_cast<std::size_t>(j)];
            }
        }
        const Gathering g = gathering(counts, period);
        if (g.strength > best.strength) {
            best.strength = g.strength;
            best.phase = g.phase;
            best.radius = (radii[first] + radii[first + static_cast<std::size_t>(window) - 1]) / 2;
        }
    }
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
