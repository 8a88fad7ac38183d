#include "ChartRenderer.h"

#include "ChartGeometry.h"
#include "GlyphFont.h"
#include "InkCanvas.h"
#include "Rng.h"

#include <array>
#include <cmath>
#include <numbers>

using namespace chartgeo;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kStepAngle = 2.0 * kPi / kSteps;

// Turns between the scan (x right, y down) and the disc's own frame (X right, Y up, unturned).
class DiscFrame {
public:
    DiscFrame(int cx, int cy, int rotation, bool mirrored)
        : m_cx(cx), m_cy(cy), m_cos(std::cos(rotation * kStepAngle)), m_sin(std::sin(rotation * kStepAngle)),
          m_mirror(mirrored ? -1.0 : 1.0) {}

    // Disc frame coordinates of the centre of scan pixel (x, y).
    void toDisc(int x, int y, double& X, double& Y) const {
        const double sx = x - m_cx;
        const double sy = m_cy - y;
        X = (sx * m_cos + sy * m_sin) * m_mirror;
        Y = -sx * m_sin + sy * m_cos;
    }
    void toScan(double X, double Y, double& x, double& y) const {
        X *= m_mirror;
        x = m_cx + X * m_cos - Y * m_sin;
        y = m_cy - (X * m_sin + Y * m_cos);
    }
    // Point of dial time t (half-minutes, fractional) at radius r.
    void dialPoint(double t, double r, double& x, double& y) const {
        const double a = kPi - t * kStepAngle;
        toScan(r * std::cos(a), r * std::sin(a), x, y);
    }

private:
    int m_cx;
    int m_cy;
    double m_cos;
    double m_sin;
    double m_mirror;
};

// Dial time (0..2880) of a disc frame direction.
double dialTime(double X, double Y) {
    double t = (kPi - std::atan2(Y, X)) / kStepAngle;
    if (t < 0) {
        t += kSteps;
    }
    if (t >= kSteps) {
        t -= kSteps;
    }
    return t;
}

struct Noise {
    double edge = 0.0;      // amplitude of per-pixel edge roughness
    double wobble = 0.0;    // slow drift of the band's inner radius, pixels
    int blackSpecks = 0;    // dust on the paper
    int whiteSpecks = 0;    // drop-outs on the dark lid, away from the centre
    double widthSpread = 0; // per-activity change of stroke width
    double pinholes = 0.0;  // share of missing pixels inside driving strokes
    int blotches = 0;       // ink blots beside the bands
    double lineGaps = 0.0;  // chance per step of a small gap in thin lines
};

Noise noiseFor(Difficulty difficulty) {
    Noise n;
    if (difficulty == Difficulty::Clean) {
        return n;
    }
    // "real" carries the noise of "noisy"; its own traits are in the truth.
    n.edge = 0.8;
    n.wobble = 0.8;
    n.blackSpecks = 400;
    n.whiteSpecks = 150;
    if (difficulty == Difficulty::Hard) {
        n.edge = 1.0;
        n.wobble = 1.2;
        n.blackSpecks = 700;
        n.whiteSpecks = 300;
        n.widthSpread = 1.0;
        n.pinholes = 0.004;
        n.blotches = 10;
        n.lineGaps = 0.01;
    }
    return n;
}

double baseWidth(char kind) {
    switch (kind) {
    case 'C':
        return kDrivingWidth;
    case 'T':
        return kWorkWidth;
    case 'D':
        return kAvailabilityWidth;
    default:
        return kRestWidth;
    }
}

// Largest change of stroke width per kind that keeps every reading inside its class limits.
double widthSpreadLimit(char kind) {
    switch (kind) {
    case 'C':
        return 1.5;
    case 'T':
        return 0.4;
    case 'D':
        return 0.3;
    default:
        return 0.0;
    }
}

void drawText(InkCanvas& canvas, const DiscFrame& frame, const std::string& text, double X, double Y, double cell,
              double dotRadius, Rng* shake) {
    const double width = (static_cast<double>(text.size()) * 4 - 1) * cell;
    forEachGlyphDot(text, [&](int col, int row) {
        double px = X - width / 2 + (col + 0.5) * cell;
        double py = Y + (2.0 - row) * cell;
        if (shake != nullptr) {
            px += shake->real(-0.25, 0.25) * cell + row * 0.15 * cell; // a hand's slant
            py += shake->real(-0.25, 0.25) * cell;
        }
        double x = 0;
        double y = 0;
        frame.toScan(px, py, x, y);
        canvas.fillDisc(x, y, dotRadius);
    });
}

bool lidAt(double X, double Y, double r, const ChartTruth& truth, bool& shadow);

// Specks between two radii; dust lands on the paper only, never in the hole or the slot.
void scatterSpecks(InkCanvas& canvas, Rng& rng, int count, bool ink, double minRadius, double maxRadius,
                   const DiscFrame& frame, const ChartTruth& truth) {
    for (int i = 0; i < count; ++i) {
        const double r = rng.real(minRadius, maxRadius);
        const double a = rng.real(0.0, 2.0 * kPi);
        double x = 0;
        double y = 0;
        frame.toScan(r * std::cos(a), r * std::sin(a), x, y);
        if (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height()) {
            continue;
        }
        bool shadow = false;
        if (ink && lidAt(r * std::cos(a), r * std::sin(a), r, truth, shadow)) {
            continue;
        }
        // A speck resting on the thin rest line would read as a short availability: the ground truth
        // could no longer say what the chart shows there.
        if (ink && r > kActivityBase - 7 && r < kActivityBase + kDrivingWidth + 14) {
            continue;
        }
        // Likewise a speck on the distance line would bend it into an extra stroke.
        if (ink && r > kDistanceSampleInner - 3 && r < kDistanceSampleOuter + 3) {
            continue;
        }
        canvas.fillDisc(x, y, rng.real(0.6, 1.6), ink);
    }
}

// The lid shows through the hole and the slot, and outside the disc. Returns true when (X, Y) in the
// disc frame is lid; `shadow` tells whether it lies within the paper edge's thin shadow.
bool lidAt(double X, double Y, double r, const ChartTruth& truth, bool& shadow) {
    const HoleShape hole = truth.hole;
    double holeRadius = truth.traits.holeRadius;
    if (truth.traits.holeRagged > 0) {
        // A torn edge: wanders by a few pixels around the hole.
        const double a = std::atan2(Y, X);
        const double phase = static_cast<double>(truth.seed % 97);
        holeRadius += truth.traits.holeRagged * (0.6 * std::sin(7 * a + phase) + 0.4 * std::sin(19 * a + 2 * phase));
    }
    shadow = false;
    if (r >= kDiscRadius) {
        shadow = r < kDiscRadius + kRimWidth;
        return true;
    }
    if (hole != HoleShape::Slot) {
        const double c = r > 0 && hole == HoleShape::Pear ? std::max(0.0, X / r) : 0.0;
        const double edge = holeRadius + kPearReach * std::pow(c, 6);
        shadow = r >= edge - kRimWidth;
        return r < edge;
    }
    const bool inSlot = X > 0 && std::abs(Y) <= kSlotHalfWidth && X <= kSlotEnd;
    if (r < holeRadius) {
        const bool slotMouth = X > 0 && std::abs(Y) < kSlotHalfWidth - kRimWidth;
        shadow = r >= holeRadius - kRimWidth && !slotMouth;
        return true;
    }
    if (inSlot) {
        shadow = std::abs(Y) >= kSlotHalfWidth - kRimWidth || X >= kSlotEnd - kRimWidth;
        return true;
    }
    return false;
}

void drawLidAndPaper(InkCanvas& canvas, const ChartTruth& truth, const DiscFrame& frame) {
    const bool blackLid = truth.background == Background::Black;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            double X = 0;
            double Y = 0;
            frame.toDisc(x, y, X, Y);
            // The radius from integer offsets, so that the turn's rounding never moves a pixel across it.
            const double dx = x - truth.centreX;
            const double dy = y - truth.centreY;
            const double r = std::sqrt(dx * dx + dy * dy);
            bool shadow = false;
            if (lidAt(X, Y, r, truth, shadow)) {
                canvas.set(x, y, blackLid || shadow);
            }
        }
    }
}

void drawPrintedScale(InkCanvas& canvas, const DiscFrame& frame, const ChartTruth& truth) {
    const int cx = truth.centreX;
    const int cy = truth.centreY;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double r = std::sqrt(dx * dx + dy * dy);
            if ((r >= kPrintedCircleInner && r < kPrintedCircleOuter) || std::abs(r - kScaleCircle) < 0.75 ||
                std::abs(r - kOuterPrintedCircle) < 0.75) {
                canvas.set(x, y, true);
            }
        }
    }
    for (int half = 0; half < 48; ++half) {
        const double t = half * 60.0;
        const double outer = half % 2 == 0 ? kHourTickOuter : kHourTickInner + 7.0;
        double x0 = 0;
        double y0 = 0;
        double x1 = 0;
        double y1 = 0;
        frame.dialPoint(t, kHourTickInner, x0, y0);
        frame.dialPoint(t, outer, x1, y1);
        canvas.fillCapsule(x0, y0, x1, y1, half % 2 == 0 ? 1.0 : 0.7);
    }
    if (truth.traits.minuteMarks) {
        // Short radial marks every 5 minutes, longer on the hour, as real discs print them.
        for (int mark = 0; mark < kSteps / 10; ++mark) {
            const double t = mark * 10.0;
            double x0 = 0;
            double y0 = 0;
            double x1 = 0;
            double y1 = 0;
            frame.dialPoint(t, kMinuteMarkInner, x0, y0);
            frame.dialPoint(t, mark % 12 == 0 ? kMinuteMarkInner + 12.0 : kMinuteMarkInner + 6.0, x1, y1);
            canvas.fillCapsule(x0, y0, x1, y1, 0.8);
        }
    }
    if (truth.traits.bandSymbols > 0) {
        // Printed symbols just beyond the activity band's outer edge: small rings and crosses.
        Rng rng(truth.seed ^ 0x5E3B0u);
        for (int i = 0; i < truth.traits.bandSymbols; ++i) {
            const double t = rng.real(0.0, kSteps);
            double x = 0;
            double y = 0;
            frame.dialPoint(t, kActivitySampleOuter + 9.0, x, y);
            canvas.fillDisc(x, y, 4.0);
            canvas.fillDisc(x, y, 2.0, false);
        }
    }
    if (truth.traits.symbolsInBand > 0) {
        // Printed symbols standing in the band, as real discs have them: a solid blob from past the middle of a
        // driving stroke to beyond its edge, as thick as a driving stroke.
        Rng rng(truth.seed ^ 0x5E3B1u);
        for (int i = 0; i < truth.traits.symbolsInBand; ++i) {
            double x = 0;
            double y = 0;
            frame.dialPoint(rng.real(0.0, kSteps), kActivityBase + kDrivingWidth + 4.0, x, y);
            canvas.fillDisc(x, y, 6.0);
        }
    }
    for (int hour = 0; hour < 24; hour += 2) {
        const double a = kPi - hour * 120.0 * kStepAngle;
        drawText(canvas, frame, std::to_string(hour), kNumeralRadius * std::cos(a), kNumeralRadius * std::sin(a), 4.0,
                 2.2, nullptr);
    }
}

void drawActivityBand(InkCanvas& canvas, const ChartTruth& truth, const DiscFrame& frame, const Noise& noise) {
    std::array<double, kSteps> width{};
    std::array<char, kSteps> kind{};
    kind.fill('R');
    Rng rng(truth.seed ^ 0xAC71u);
    for (const auto& a : truth.activities) {
        const double spread = std::min(noise.widthSpread, widthSpreadLimit(a.kind));
        const double w = std::max(0.5, baseWidth(a.kind) + (spread > 0 ? rng.real(-spread, spread) : 0.0) +
                                           (a.kind == 'R' ? 0.0 : truth.traits.inkSpread));
        for (int i = 0; i < a.duration; ++i) {
            const int t = (a.start + i) % kSteps;
            width[t] = w;
            kind[t] = a.kind;
        }
    }
    const double wobblePhase = Rng::hashUnit(truth.seed, 7, 7) * 2.0 * kPi;
    const double lo = kActivityBase - 3.0;
    const double hi = kActivityBase + kDrivingWidth + 6.0;
    const int x0 = std::max(0, static_cast<int>(truth.centreX - hi - 1));
    const int x1 = std::min(canvas.width() - 1, static_cast<int>(truth.centreX + hi + 1));
    const int y0 = std::max(0, static_cast<int>(truth.centreY - hi - 1));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>(truth.centreY + hi + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double X = 0;
            double Y = 0;
            frame.toDisc(x, y, X, Y);
            const double r = std::sqrt(X * X + Y * Y);
            if (r < lo || r >= hi) {
                continue;
            }
            const double d = dialTime(X, Y);
            const int t = static_cast<int>(std::floor(d + 0.5)) % kSteps;
            const double rough = noise.edge > 0 ? (Rng::hashUnit(truth.seed, x, y) - 0.5) * noise.edge : 0.0;
            const double rough2 = noise.edge > 0 ? (Rng::hashUnit(truth.seed + 1, x, y) - 0.5) * noise.edge : 0.0;
            const bool restLine = kind[t] == 'R';
            const double inner = kActivityBase + noise.wobble * std::sin(d * kStepAngle * 3.0 + wobblePhase) +
                                 (restLine ? 0.0 : 0.4 * rough2);
            const double outer = inner + width[t] + (restLine ? 0.0 : rough);
            if (r < inner || r >= outer) {
                continue;
            }
            if (restLine && noise.lineGaps > 0 && Rng::hashUnit(truth.seed + 2, t, 0) < noise.lineGaps * 4) {
                continue; // a skip of the stylus
            }
            if (kind[t] == 'C' && noise.pinholes > 0 && r - inner > 3 && r < outer - 3 &&
                Rng::hashUnit(truth.seed + 3, x, y) < noise.pinholes) {
                continue;
            }
            canvas.set(x, y, true);
        }
    }
}

void drawDistanceTrace(InkCanvas& canvas, const ChartTruth& truth, const DiscFrame& frame, const Noise& noise) {
    std::vector<double> atStart;
    std::vector<double> atEnd;
    ChartRenderer::strokePositions(truth, atStart, atEnd);
    constexpr int kSub = 8; // polyline points per half-minute
    Rng rng(truth.seed ^ 0xD157u);
    double px = 0;
    double py = 0;
    int gapLeft = 0;
    for (int j = 0; j <= kSteps * kSub; ++j) {
        const int t = (j / kSub) % kSteps;
        const double f = static_cast<double>(j % kSub) / kSub;
        const double p = atStart[t] + (atEnd[t] - atStart[t]) * f;
        // No jitter here: a line that wanders while the vehicle stands reads as extra strokes.
        const double r = ChartRenderer::distanceRadius(p);
        double x = 0;
        double y = 0;
        frame.dialPoint(static_cast<double>(j) / kSub, r, x, y);
        if (gapLeft == 0 && noise.lineGaps > 0 && rng.chance(noise.lineGaps / kSub)) {
            gapLeft = rng.range(10, 16);
        }
        if (j > 0 && gapLeft == 0) {
            canvas.fillCapsule(px, py, x, y, kDistanceLineWidth / 2);
        }
        if (gapLeft > 0) {
            --gapLeft;
        }
        px = x;
        py = y;
    }
}

void drawConsumptionTrace(InkCanvas& canvas, const ChartTruth& truth, const DiscFrame& frame) {
    const std::vector<double> teeth = ChartRenderer::toothTimes(truth);
    const double hi = kConsoBase + kConsoBaseWidth + kConsoToothHeight + 1;
    const int x0 = std::max(0, static_cast<int>(truth.centreX - hi - 1));
    const int x1 = std::min(canvas.width() - 1, static_cast<int>(truth.centreX + hi + 1));
    const int y0 = std::max(0, static_cast<int>(truth.centreY - hi - 1));
    const int y1 = std::min(canvas.height() - 1, static_cast<int>(truth.centreY + hi + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            double X = 0;
            double Y = 0;
            frame.toDisc(x, y, X, Y);
            const double r = std::sqrt(X * X + Y * Y);
            if (r < kConsoBase || r >= hi) {
                continue;
            }
            const double d = dialTime(X, Y);
            double h = kConsoBaseWidth;
            for (double tip : teeth) {
                double gap = std::abs(d - tip);
                gap = std::min(gap, kSteps - gap);
                if (gap < kConsoToothHalfWidth) {
                    h += kConsoToothHeight * (1.0 - gap / kConsoToothHalfWidth);
                }
            }
            if (r < kConsoBase + h) {
                canvas.set(x, y, true);
            }
        }
    }
}

void drawBlotches(InkCanvas& canvas, const ChartTruth& truth, const DiscFrame& frame, int count) {
    // Just outside the radii the reader samples, so that they test its windows, not its luck.
    constexpr std::array<double, 3> kRings = {255.5, 329.0, 465.0};
    constexpr std::array<double, 3> kSizes = {2.5, 3.5, 2.5};
    Rng rng(truth.seed ^ 0xB107u);
    for (int i = 0; i < count; ++i) {
        const int ring = rng.range(0, 2);
        const double t = rng.real(0.0, kSteps);
        double x = 0;
        double y = 0;
        frame.dialPoint(t, kRings[ring] + rng.real(-0.5, 0.5), x, y);
        canvas.fillDisc(x, y, kSizes[ring] * rng.real(0.6, 1.0));
        // One draw a statement: the order of a call's arguments is the compiler's choice, and the scans
        // must come out the same from every compiler.
        const double dy = rng.real(-1.5, 1.5);
        const double dx = rng.real(-1.5, 1.5);
        canvas.fillDisc(x + dx, y + dy, kSizes[ring] * 0.5);
    }
}

} // namespace

void ChartRenderer::strokePositions(const ChartTruth& truth, std::vector<double>& atStart, std::vector<double>& atEnd) {
    atStart.assign(kSteps, truth.strokePhase);
    atEnd.assign(kSteps, truth.strokePhase);
    std::vector<const ChartActivity*> byTime(kSteps, nullptr);
    for (const auto& a : truth.activities) {
        for (int i = 0; i < a.duration; ++i) {
            byTime[(a.start + i) % kSteps] = &a;
        }
    }
    double p = truth.strokePhase;
    for (int t = 0; t < kSteps; ++t) {
        const ChartActivity* a = byTime[t];
        atStart[t] = p;
        if (a != nullptr && a->kind == 'C' && a->km > 0 && a->duration > 0) {
            p += static_cast<double>(a->km) / kKmPerStroke / a->duration;
            const int last = a->start + a->duration - 1;
            if (t == last % kSteps) {
                // land exactly on the half-stroke so no rounding creeps into later drives
                p = std::round(p - 0.5) + 0.5;
            }
        }
        atEnd[t] = p;
    }
}

double ChartRenderer::distanceRadius(double strokePosition) {
    double m = std::fmod(strokePosition, 2.0);
    if (m < 0) {
        m += 2.0;
    }
    const double tri = m <= 1.0 ? m : 2.0 - m;
    return kDistanceLow + (kDistanceHigh - kDistanceLow) * tri;
}

std::vector<double> ChartRenderer::toothTimes(const ChartTruth& truth) {
    std::vector<double> tips;
    if (!truth.hasConso) {
        return tips;
    }
    for (const auto& a : truth.activities) {
        const int teeth = a.kind == 'C' ? a.conso / kLitresPerTooth : 0;
        for (int j = 0; j < teeth; ++j) {
            tips.push_back(a.start + (j + 0.5) * a.duration / teeth);
        }
    }
    return tips;
}

MonoBitmap ChartRenderer::renderFront(const ChartTruth& truth) {
    InkCanvas canvas(kScanWidth, kScanHeight);
    const DiscFrame frame(truth.centreX, truth.centreY, truth.rotation, false);
    const Noise noise = noiseFor(truth.difficulty);

    drawLidAndPaper(canvas, truth, frame);
    drawPrintedScale(canvas, frame, truth);
    drawActivityBand(canvas, truth, frame, noise);
    drawDistanceTrace(canvas, truth, frame, noise);
    if (truth.hasConso) {
        drawConsumptionTrace(canvas, truth, frame);
    }
    if (noise.blotches > 0) {
        drawBlotches(canvas, truth, frame, noise.blotches);
    }
    Rng rng(truth.seed ^ 0x5BEC5u);
    // Dust on the paper, drop-outs only far out on the lid, so the hole's ring stays whole.
    scatterSpecks(canvas, rng, noise.blackSpecks, true, kHoleRadius + 8, kDiscRadius - 4, frame, truth);
    if (truth.background == Background::Black) {
        scatterSpecks(canvas, rng, noise.whiteSpecks, false, kDiscRadius + 4, kDiscRadius + 300, frame, truth);
    }
    if (truth.traits.sourceDpi > 0 || truth.traits.stretchX != 0.0) {
        return canvas.resampled(kDpi, truth.traits.sourceDpi, truth.centreX, truth.traits.stretchX).toBitmap(kDpi);
    }
    return canvas.toBitmap(kDpi);
}

MonoBitmap ChartRenderer::renderRear(const ChartTruth& truth) {
    InkCanvas canvas(kScanWidth, kScanHeight);
    // Turned over, the disc shows its slot on the other side and turns the other way.
    const DiscFrame frame(truth.centreX, truth.centreY, (kSteps - truth.rotation) % kSteps, true);
    const DiscFrame textFrame(truth.centreX, truth.centreY, (kSteps - truth.rotation) % kSteps, false);
    drawLidAndPaper(canvas, truth, frame);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const double dx = x - truth.centreX;
            const double dy = y - truth.centreY;
            const double r = std::sqrt(dx * dx + dy * dy);
            if (std::abs(r - 690.0) < 0.8 || std::abs(r - 560.0) < 0.6) {
                canvas.set(x, y, true);
            }
        }
    }

    const ChartTotals totals = totalsOf(truth);
    struct Field {
        const char* label;
        std::string value;
        double y;
    };
    const std::array<Field, 5> fields = {{
        {"NAME", truth.driverName, 430.0},
        {"DATE", truth.date, 330.0},
        {"REG", truth.registration, 230.0},
        {"KM END", std::to_string(truth.odometerStart + totals.km), -250.0},
        {"KM START", std::to_string(truth.odometerStart), -350.0},
    }};
    Rng hand(truth.seed ^ 0x4A4Du);
    for (const auto& f : fields) {
        const double halfLine = std::sqrt(540.0 * 540.0 - f.y * f.y) - 20.0;
        double x0 = 0;
        double y0 = 0;
        double x1 = 0;
        double y1 = 0;
        textFrame.toScan(-halfLine + 140.0, f.y - 14.0, x0, y0);
        textFrame.toScan(halfLine, f.y - 14.0, x1, y1);
        canvas.fillCapsule(x0, y0, x1, y1, 0.8);
        drawText(canvas, textFrame, f.label, -halfLine + 70.0, f.y, 3.0, 1.6, nullptr);
        drawText(canvas, textFrame, f.value, 80.0, f.y + 4.0, 7.0, 4.0, &hand);
    }
    Rng rng(truth.seed ^ 0x5BEC6u);
    const Noise noise = noiseFor(truth.difficulty);
    scatterSpecks(canvas, rng, noise.blackSpecks, true, kHoleRadius + 8, kDiscRadius - 4, frame, truth);
    return canvas.toBitmap(kDpi);
}
