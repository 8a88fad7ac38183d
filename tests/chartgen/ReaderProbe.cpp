/*
 * Reads a chart scan back into numbers by sampling pixels along circles and rays. The scan becomes
 * a picture of trace pixels, a ring search finds the hole, and rays through the hole give the
 * rotation. The picture is then cropped and turned upright, the centre is refined on that
 * snapshot, and a second crop puts it at a known pixel. Activity kinds and distance turns are
 * sampled from this last crop, so an error in the centre or the rotation shifts what they read.
 * The functions keep no state; data passes through arguments and results.
 */
#include "ReaderProbe.h"

#include "chartgen/ChartGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSteps = 2880;

// nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2, 3.5 gives
// 4. It treats v and -v alike, which keeps mirrored points mirrored.
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// A ring of paired points (a point and its mirror through the centre), scored as the mean pair average.
struct Ring {
    std::vector<std::array<int, 2>> offsets; // offset of point A; B is its negation

    // A pair counts 1 when both points are set and 0.5 when one is. Points outside the picture
    // read as clear. The offsets must not be empty, as their number is the divisor.
    float score(const ReaderProbe::Picture& p, int x, int y) const {
        float sum = 0;
        for (const auto& o : offsets) {
            const int a = p.at(x + o[0], y + o[1]) ? 1 : 0;
            const int b = p.at(x - o[0], y - o[1]) ? 1 : 0;
            sum += static_cast<float>(a + b) / 2.0f;
        }
        const float s = sum / static_cast<float>(offsets.size()) + 0.00000001f;
        return s < 1.0f ? s : 1.0f;
    }
};

// Spokes cover only half the dial, 1440 of 2880 steps, because the mirrored points supply the
// other half. With 30 spokes they stand 48 steps apart, and 4 samples with step 3 lie 0, 3, 6 and
// 9 steps after each spoke.
Ring placeRing(int radius, int spokes, int samples, int firstSample, int step) {
    Ring ring;
    for (int c = 0; c < spokes; ++c) {
        for (int g = firstSample; g < firstSample + samples; ++g) {
            const int k = (1440 / spokes) * c + g * step;
            ring.offsets.push_back({roundEven(radius * static_cast<double>(ReaderProbe::dialCos(k))),
                                    -roundEven(radius * static_cast<double>(ReaderProbe::dialSin(k)))});
        }
    }
    return ring;
}

// Circular weighted average: the first and last entries are neighbours. The weights must be odd in
// number, since w is read from -k to +k around its middle. The division truncates towards zero, so
// with weights 1, 2, 1 a sum of 3 or -3 becomes 0 and single-pixel jitter in the differences
// disappears.
void Smooth(std::vector<int>& v, const std::vector<int>& w) {
    const int n = static_cast<int>(v.size());
    const int k = static_cast<int>(w.size()) / 2;
    int total = 0;
    for (int x : w) {
        total += x;
    }
    // The result goes to a second vector, so later entries still average the unsmoothed
    // neighbours.
    std::vector<int> out(v.size());
    for (int j = 0; j < n; ++j) {
        int s = 0;
        for (int d = -k; d <= k; ++d) {
            s += v[((j + d) % n + n) % n] * w[d + k];
        }
        out[j] = s / total;
    }
    v = out;
}

} // namespace

// Dial step 0 points left, 720 up, 1440 right and 2160 down when y is taken as centre minus radius
// times dialSin, so steps run clockwise on the picture.
float ReaderProbe::dialCos(int i) {
    return static_cast<float>(std::cos((1440 - i) * 2.0 * std::numbers::pi / kSteps));
}

float ReaderProbe::dialSin(int i) {
    return static_cast<float>(std::sin((1440 - i) * 2.0 * std::numbers::pi / kSteps));
}

ReaderProbe::Picture ReaderProbe::import(const MonoBitmap& scan, int* allBlackBytes) {
    int zero = 0;
    for (std::uint8_t b : scan.storedRows()) {
        zero += b == 0 ? 1 : 0;
    }
    if (allBlackBytes != nullptr) {
        *allBlackBytes = zero;
    }
    // Exactly 100000 zero bytes still inverts. When inverted, a clear bit becomes a set pixel;
    // otherwise a set bit does.
    const bool invert = zero <= 100000;
    Picture p;
    p.width = scan.width();
    p.height = scan.height();
    p.set.resize(static_cast<std::size_t>(p.width) * p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            p.set[static_cast<std::size_t>(y) * p.width + x] = (scan.bit(x, y) == !invert) ? 1 : 0;
        }
    }
    return p;
}

// The first pass finds the best score of at least 0.55, which is 264 of the 480 points of the two
// rings. A hole larger than the rings gives a patch of equal best scores, and the first pass stops
// at its left edge; the second pass averages the patch to get its middle. The snapshot search
// returns the first best position without averaging.
std::array<int, 2> ReaderProbe::holeCentre(const Picture& picture, bool snapshot) {
    // Both radii of the full pattern share one centre.
    Ring ring = placeRing(90, 30, 4, 0, 3);
    const Ring outer = placeRing(91, 30, 4, 0, 3);
    ring.offsets.insert(ring.offsets.end(), outer.offsets.begin(), outer.offsets.end());
    const int lo = snapshot ? 508 : 709;
    const int hi = snapshot ? 516 : 741;
    float best = 0;
    std::array<int, 2> first{-1, -1};
    for (int x = lo; x <= hi; ++x) {
        for (int y = lo; y <= hi; ++y) {
            const float s = ring.score(picture, x, y);
            if (s >= 0.55f && s > best) {
                best = s;
                first = {x, y};
            }
        }
    }
    if (snapshot || first[0] < 0) {
        return first;
    }
    long sx = 0;
    long sy = 0;
    int count = 0;
    for (int x = lo; x <= hi; ++x) {
        for (int y = lo; y <= hi; ++y) {
            // One point changes the score by 1/480, about 0.002, so a tolerance of 0.001 admits
            // equal scores only and merely absorbs float error. The best position itself
            // qualifies, so count is at least 1.
            if (ring.score(picture, x, y) >= best - 0.001f) {
                sx += x;
                sy += y;
                ++count;
            }
        }
    }
    return {roundEven(static_cast<double>(sx) / count), roundEven(static_cast<double>(sy) / count)};
}

// Each position takes the best of six radii, so the printed ring may be a few pixels wider or
// narrower. Equal scores go to the position scanned last, the one with the larger x, then y. As
// best starts at 0 and ties are accepted, the initial (-1, -1) is always replaced.
std::array<int, 2> ReaderProbe::refinedCentre(const Picture& picture, std::array<int, 2> around) {
    std::vector<Ring> rings;
    for (int r = 260; r <= 265; ++r) {
        rings.push_back(placeRing(r, 16, 3, 1, 5));
    }
    float best = 0;
    std::array<int, 2> result{-1, -1};
    for (int x = around[0] - 15; x <= around[0] + 15; ++x) {
        for (int y = around[1] - 15; y <= around[1] + 15; ++y) {
            float radiusBest = -1;
            for (const auto& ring : rings) {
                radiusBest = std::max(radiusBest, ring.score(picture, x, y));
            }
            if (radiusBest >= best) {
                best = radiusBest;
                result = {x, y};
            }
        }
    }
    return result;
}

// Casts a ray at each of 2880 angles and keeps those whose first run of trace pixels is at least
// `marker` long; their mean is the direction of the slot. Angles here start at the right and run
// counter-clockwise, unlike the dial steps. Radii 80..160 are 81 pixels, so a marker of 81 wants
// the whole ray set and 79 lets two be missing.
int ReaderProbe::timeReference(const MonoBitmap& scan, std::array<int, 2> centre, bool blackIsTrace, int marker,
                               int* slotLines) {
    std::vector<int> angles;
    for (int k = 0; k < kSteps; ++k) {
        const double theta = k * 2.0 * std::numbers::pi / kSteps;
        int run = 0;
        bool inRun = false;
        bool recorded = false;
        // Radius 161 is never a trace: it closes a run that reaches 160, which would otherwise not
        // be recorded.
        for (int r = 80; r <= 161 && !recorded; ++r) {
            bool trace = false;
            if (r <= 160) {
                const int x = centre[0] + roundEven(r * std::cos(theta));
                const int y = centre[1] - roundEven(r * std::sin(theta));
                trace = scan.bit(x, y) == !blackIsTrace;
            }
            if (trace) {
                run = inRun ? run + 1 : 1;
                inRun = true;
            } else if (inRun) {
                recorded = true;
            }
        }
        if (recorded && run >= marker) {
            angles.push_back(k);
        }
    }
    if (slotLines != nullptr) {
        *slotLines = static_cast<int>(angles.size());
    }
    const int n = static_cast<int>(angles.size());
    if (n < 61 || n >= 200) {
        return 0;
    }
    int lo = kSteps;
    int hi = -1;
    for (int a : angles) {
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    // A slot across angle 0 has lines at both ends of the range. For 2870..2879 with 0..69 the
    // plain mean is 389; with 2880 added to the low ones it is 2909, which the final modulo turns
    // into 29. The shift is dropped when more than 5 lines lie in 201..2399 and they outnumber
    // those near 0, as the spread then has another cause.
    bool wrap = lo < 1000 && hi > 2000;
    if (wrap) {
        int near0 = 0;
        int mid = 0;
        for (int a : angles) {
            near0 += (a < 30 || a > 2770) ? 1 : 0;
            mid += (a > 200 && a < 2400) ? 1 : 0;
        }
        if (mid > 5 && near0 < mid) {
            wrap = false;
        }
    }
    long sum = 0;
    for (int& a : angles) {
        if (wrap && a < 1000) {
            a += kSteps;
        }
        sum += a;
    }
    const long mean = sum / n;
    long kept = 0;
    int count = 0;
    // Stray lines are cut off before the final mean. With 70 lines at 800..869 and 5 at 1500 the
    // mean is 878; the five lie over 100 away and the result becomes 834.
    for (int a : angles) {
        if (std::abs(a - mean) <= 100) {
            kept += a;
            ++count;
        }
    }
    if (count == 0) {
        return 0;
    }
    const int result = static_cast<int>((kept / count) % kSteps);
    // A found direction is at least 10, which keeps 0 free to mean that none was found.
    return std::max(result == 0 ? 1 : result, 10);
}

ReaderProbe::Picture ReaderProbe::cropAndTurn(const Picture& picture, std::array<int, 2> centre, int radius,
                                              int offset) {
    Picture out;
    out.width = out.height = 2 * radius;
    out.set.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // This step makes c and s the cosine and sine of the offset angle. With offset 720 it is 720,
    // c is 0 and s is 1, so the pixel right of the centre is fetched from straight above it: the
    // slot ends up pointing right. Offset 0 gives 1440, a plain crop.
    const int k = ((4320 - offset) % kSteps + kSteps) % kSteps;
    const double c = dialCos(k);
    const double s = dialSin(k);
    const int h = radius;
    // Walks the target and looks up the source, so turning leaves no unfilled gaps. Corners whose
    // source lies outside the square stay clear.
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int dx = x - h;
            const int dy = y - h;
            const int sx = h + roundEven(dx * c + dy * s);
            const int sy = h + roundEven(dy * c - dx * s);
            if (sx >= 0 && sx < out.width && sy >= 0 && sy < out.height) {
                out.set[static_cast<std::size_t>(y) * out.width + x] =
                    picture.at(centre[0] - radius + sx, centre[1] - radius + sy) ? 1 : 0;
            }
        }
    }
    return out;
}

std::vector<char> ReaderProbe::readActivities(const Picture& disc, std::array<int, 2> centre, int inner, int outer) {
    constexpr int kD = 12;
    constexpr int kW = 8;
    constexpr int kA = 4;
    constexpr int kNoise = 4;
    const int a = kA;
    const int b = std::max(2, std::min({kD - kW, kW - kA, kA}) - 2);
    auto isSet = [&](int i, int r) {
        return disc.at(centre[0] + roundEven(r * static_cast<double>(dialCos(i))),
                       centre[1] - roundEven(r * static_cast<double>(dialSin(i))));
    };
    std::vector<int> thick(kSteps, 0);
    std::vector<int> edge(kSteps, 0);
    // Finds the longest run on one ray; of equal runs the innermost stays. The edge is the radius
    // just past the run, so edge minus thickness is where the stroke starts.
    auto scan = [&](int t) {
        bool inRun = false;
        int run = 0;
        auto keep = [&](int r) {
            if (inRun && thick[t] < run) {
                thick[t] = run;
                edge[t] = r;
            }
            inRun = false;
        };
        for (int r = inner; r <= outer; ++r) {
            if (isSet(t, r)) {
                run = inRun ? run + 1 : 1;
                inRun = true;
            } else {
                keep(r);
            }
        }
        keep(outer);
    };
    bool track = false;
    int c = 0;
    for (int t = 0; t < kSteps; ++t) {
        // Follows the stroke from the previous half-minute instead of searching the ray again, so
        // a longer mark elsewhere on the ray does not take over. Set pixels are counted within the
        // old stroke, then inwards and outwards while they stay connected.
        if (track) {
            const int T = thick[t - 1];
            const int E = edge[t - 1];
            int count = 0;
            int out = c;
            for (int r = c; r <= E - 1; ++r) {
                if (isSet(t, r)) {
                    ++count;
                } else if (r == out + 1) {
                    out = r;
                }
            }
            for (int r = c - 1; r >= inner && isSet(t, r); --r) {
                out = r;
                ++count;
            }
            for (int r = E; r <= outer && isSet(t, r); ++r) {
                ++count;
            }
            // Here b is 2, so the thickness may change by one pixel: after 8, the counts 7, 8 and
            // 9 continue the stroke. A jump to 12 ends the tracking and the ray is scanned afresh.
            if (T - b < count && count < T + b && count >= a - 1) {
                thick[t] = count;
                edge[t] = out + count;
                c = out;
                continue;
            }
            track = false;
        }
        scan(t);
        c = edge[t] - thick[t];
        track = thick[t] >= a - 1 && t + 1 < kSteps;
    }
    // Cleaning: strokes must start near the common inner edge; caps at D + 6.
    long sum = 0;
    int n = 0;
    for (int t = 0; t < kSteps; ++t) {
        if (thick[t] > kNoise) {
            sum += edge[t] - thick[t];
            ++n;
        }
    }
    const int m = n > 0 ? roundEven(static_cast<double>(sum) / n) : 0;
    for (int t = 0; t < kSteps; ++t) {
        // m + thick - edge is how far the stroke starts from the mean start of strokes thicker
        // than 4; beyond 22 pixels it is taken for a stray mark.
        if (std::abs(m + thick[t] - edge[t]) > 22) {
            thick[t] = edge[t] = 0;
        }
        if (thick[t] > kD + 6) {
            edge[t] = edge[t] - thick[t] + kD + 6;
            thick[t] = kD + 6;
        }
        if (t > 0 && edge[t - 1] - thick[t - 1] > edge[t]) {
            thick[t] = edge[t] = 0;
        }
    }
    std::vector<char> kinds(kSteps);
    for (int t = 0; t < kSteps; ++t) {
        const int v = thick[t];
        // Each limit gives way by one pixel: 11 and more is C, 7..10 is T, 3..6 is D, and below 3,
        // blank rays included, is R.
        kinds[t] = v >= kD - 1 ? 'C' : v >= kW - 1 ? 'T' : v < kA - 1 ? 'R' : 'D';
    }
    return kinds;
}

std::vector<int> ReaderProbe::readDistanceEdges(const Picture& disc, std::array<int, 2> centre, int inner, int outer) {
    constexpr int kNoise = 4;
    std::vector<int> thick(kSteps, 0);
    std::vector<int> edge(kSteps, 0);
    for (int t = 0; t < kSteps; ++t) {
        bool inRun = false;
        int run = 0;
        auto keep = [&](int r) {
            if (inRun && thick[t] < run) {
                thick[t] = run;
                edge[t] = r;
            }
            inRun = false;
        };
        for (int r = inner; r <= outer; ++r) {
            if (disc.at(centre[0] + roundEven(r * static_cast<double>(dialCos(t))),
                        centre[1] - roundEven(r * static_cast<double>(dialSin(t))))) {
                run = inRun ? run + 1 : 1;
                inRun = true;
            } else {
                keep(r);
            }
        }
        keep(outer);
    }
    int first = -1;
    for (int t = 0; t < kSteps; ++t) {
        if (thick[t] <= kNoise) {
            thick[t] = edge[t] = 0;
        } else if (first < 0) {
            first = t;
        }
    }
    if (first >= 0) {
        // Starting after the first trace and going once round the dial means the entry before a
        // blank is already filled. A blank left at edge 0 would look like a steep fall and rise
        // and produce false turns. With no trace at all the edges stay 0 and no turn follows.
        for (int j = 1; j < kSteps; ++j) {
            const int t = (first + j) % kSteps;
            if (thick[t] == 0) {
                thick[t] = 2;
                edge[t] = edge[(t + kSteps - 1) % kSteps];
            }
        }
    }
    Smooth(edge, {1, 2, 4, 2, 1});
    return edge;
}

std::vector<int> ReaderProbe::distanceTurns(const std::vector<int>& edges) {
    std::vector<int> d(kSteps);
    for (int i = 0; i < kSteps; ++i) {
        d[i] = edges[i] - edges[(i + kSteps - 1) % kSteps];
    }
    Smooth(d, {1, 2, 1});
    std::vector<int> turns;
    int z = -1;
    for (int i = 0; i < kSteps; ++i) {
        // Flat stretches are skipped, so differences 2, 0, 0, -2 give one turn, at the -2, where
        // the new direction begins.
        if (d[i] == 0) {
            continue;
        }
        if (z >= 0 && (d[i] > 0) != (d[z] > 0)) {
            turns.push_back(i);
        }
        z = i;
    }
    return turns;
}

ReaderProbe::Reading ReaderProbe::read(const MonoBitmap& scan, bool whiteLid, int* allBlackBytes) {
    Reading reading;
    const Picture picture = import(scan, allBlackBytes);
    reading.centre = holeCentre(picture, false);
    // The slot is looked for on the raw scan, not on the imported picture, so the lid colour has
    // to choose which bit value counts as trace.
    reading.offset = timeReference(scan, reading.centre, !whiteLid, whiteLid ? 79 : 81, &reading.slotLines);
    const Picture snapshot = cropAndTurn(picture, reading.centre, 512, reading.offset);
    reading.snapshotCentre = refinedCentre(snapshot, holeCentre(snapshot, true));
    // A second crop without turning puts the refined centre at exactly (472, 472), the point both
    // band readers are given.
    const Picture disc = cropAndTurn(snapshot, reading.snapshotCentre, 472, 0);
    reading.kinds = readActivities(disc, {472, 472}, chartgeo::kActivitySampleInner, chartgeo::kActivitySampleOuter);
    // Works in place, so each half-minute is compared with an already corrected predecessor: R D R
    // D D becomes R R R D D. The first and last half-minutes have only one neighbour in the list
    // and are left alone.
    for (int t = 1; t + 1 < kSteps; ++t) {
        if (reading.kinds[t] != reading.kinds[t - 1] && reading.kinds[t] != reading.kinds[t + 1]) {
            reading.kinds[t] = reading.kinds[t - 1];
        }
    }
    reading.turns = distanceTurns(
        readDistanceEdges(disc, {472, 472}, chartgeo::kDistanceSampleInner, chartgeo::kDistanceSampleOuter));
    return reading;
}
