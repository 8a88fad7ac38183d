/*
 * Scores ring patterns over small windows of positions and turns the best match into a disc
 * centre. The EngineState overloads pack the state into a CentreSearchContext and the overloads
 * taking that context do the work. CandidateSearch scans a fixed window, BestCentre takes over
 * near the nominal centre when that finds nothing, and RefineCentre then checks the chosen point,
 * so the current centre must be set before it runs. Results pass between the steps through
 * CentreCandidates: its number selects how CandidateSearch works and its lastScore carries the
 * score back.
 */
#include "engine/CentreSearch.h"

#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/FullCirclePattern.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

int roundToInt(double value) {
    // In the default rounding mode halves go to the even neighbour: 510.5 gives 510 and 511.5
    // gives 512.
    return static_cast<int>(std::nearbyint(value));
}

// In pixels whatever the resolution, unlike the BestCentre radii below, which scale with it.
constexpr int kCandidateRadius = 90;

// Candidates are numbered from 1 but stored from 0, so n must be at least 1: 0 would wrap to a
// huge index.
PixelPoint& point(CentreCandidates& candidates, int n) {
    return candidates.points[static_cast<std::size_t>(n - 1)];
}

float& score(CentreCandidates& candidates, int n) {
    return candidates.scores[static_cast<std::size_t>(n - 1)];
}

// FirstAbove at every position of the square window, computed a row at a time (neighbouring x read the same
// bytes) and returned in scan order (x outer, y inner), in which the callers apply their tie rules.
std::vector<float> scoreRows(CirclePattern& pattern, int from, int to, float threshold) {
    std::vector<float> scores;
    pattern.firstAboveWindow(kCandidateRadius, SearchRect{from, to, from, to}, threshold, scores);
    return scores;
}

} // namespace

void makeFindCentrePattern(FullCirclePattern& pattern) {
    pattern.createPattern(4, ILine::PairAverage, 0, 2, 3, 30);
}

void makeRefinePattern(CirclePattern& pattern) {
    pattern.createPattern(3, ILine::PairAverage, 1, 6, 5, 16);
}

PixelPoint CandidateSearch(CirclePattern& pattern, CentreCandidates& candidates, float threshold) {
    // No image counts as a small one. The window 508..516 surrounds 512, the middle of the
    // 1024-pixel square that pass 0 cuts when recentring.
    const bool smallImage = pattern.image() == nullptr || pattern.image()->width() <= 1201;
    const int from = smallImage ? 508 : 709;
    const int to = smallImage ? 516 : 741;

    PixelPoint result{-1, -1};
    candidates.lastScore = 0.0f;
    if (candidates.number == 2) {
        // Every position that ties the best score of candidate 1 (within 0.001) is averaged.
        const double below = static_cast<double>(threshold) - 0.001;
        long long sumX = 0;
        long long sumY = 0;
        long long count = 0;
        const std::vector<float> scores = scoreRows(pattern, from, to, static_cast<float>(below));
        for (int x = from; x <= to; ++x) {
            for (int y = from; y <= to; ++y) {
                // One column of y values follows another: with 508..516 each x takes 9 entries, so
                // (510, 512) is entry 2 * 9 + 4 = 22.
                const float s = scores[static_cast<std::size_t>(x - from) * static_cast<std::size_t>(to - from + 1) +
                                       static_cast<std::size_t>(y - from)];
                // The limit was rounded to float for the pattern, so it is tested again in double;
                // a zero score never counts, even with a limit at or below zero.
                if (s > 0.0f && s >= below) {
                    sumX += x;
                    sumY += y;
                    ++count;
                    // Reports the score being tied, not s, which may lie up to 0.001 lower.
                    candidates.lastScore = threshold;
                }
            }
        }
        if (count > 0) {
            result.x = roundToInt(static_cast<double>(sumX) / static_cast<double>(count));
            result.y = roundToInt(static_cast<double>(sumY) / static_cast<double>(count));
        }
        return result;
    }
    float runningBest = 0.0f;
    // The loop below tests only for a positive score; applying the threshold is left to the
    // pattern.
    const std::vector<float> scores = scoreRows(pattern, from, to, threshold);
    for (int x = from; x <= to; ++x) {
        for (int y = from; y <= to; ++y) {
            const float s = scores[static_cast<std::size_t>(x - from) * static_cast<std::size_t>(to - from + 1) +
                                   static_cast<std::size_t>(y - from)];
            // Strictly better only: of equal scores the first in scan order stays.
            if (s > 0.0f && s > runningBest) {
                result = {x, y};
                runningBest = s;
                candidates.lastScore = s;
            }
        }
    }
    return result;
}

void FindCentre(CentreSearchContext& context) {
    CentreCandidates& cand = context.candidates;
    // Half the side of the fallback window: 25 pixels at 200 dots per inch.
    const int a = roundToInt(context.resolution * 0.125);

    FullCirclePattern pattern;
    makeFindCentrePattern(pattern);
    pattern.bindImage(context.image);
    // Candidate 2 scores the same window of the same image as candidate 1, only against another threshold.
    pattern.keepWindowScores(true);
    const PixelPoint guess = context.nominal;

    cand.number = 1;
    point(cand, 1) = CandidateSearch(pattern, cand, 0.55f);
    score(cand, 1) = cand.lastScore;

    // The score of candidate 1 becomes the value to tie, so this search must come second. Its mean
    // then replaces candidate 1 as well.
    if (context.pass == 0 && score(cand, 1) > 0.0f) {
        cand.number = 2;
        point(cand, 2) = CandidateSearch(pattern, cand, score(cand, 1));
        score(cand, 1) = cand.lastScore;
        score(cand, 2) = cand.lastScore;
        point(cand, 1) = point(cand, 2);
    }

    PixelPoint choice;
    if (point(cand, 1).x < 0) {
        // Nothing looks like the hole in the fixed window: the best ring near the nominal centre.
        const CentreMatch match = pattern.BestCentre(roundToInt(context.resolution * 0.31),
                                                     SearchRect{guess.x - a, guess.x + a, guess.y - a, guess.y + a});
        if (match.tried) {
            cand.bestCentreScore = match.score;
        }
        cand.fallbackCentre = {match.x, match.y};
        point(cand, 1) = cand.fallbackCentre;
        choice = cand.fallbackCentre;
        cand.number = 1;
    } else if (context.pass == 0) {
        // Candidates 3 and 4 are never searched: they stay at (0, 0) with score 0, so candidate 2 wins.
        choice = point(cand, 2);
    } else {
        choice = point(cand, 1);
    }

    // A negative x means no centre was found; the current centre then stays where it was.
    if (choice.x >= 0) {
        context.current = choice;
    }

    RefineCentre(context);

    // An x of 0 makes AutomaticFirstReading mark this candidate as tried in pass 0, so a weak
    // refinement is not attempted.
    if (cand.bestCentreScore <= 0.4) {
        point(cand, 5).x = 0;
    } else if (cand.refinedCentre.x > 0) {
        if (context.pass == 0) {
            point(cand, 5) = cand.refinedCentre;
            cand.number = 5;
        }
        context.current = cand.refinedCentre;
    }

    // The disc snapshot was cut around the centre of pass 0: its centre cannot be far from the middle.
    if (context.pass == 1 && (std::abs(context.current.x - 512) > 5 || std::abs(context.current.y - 512) > 5)) {
        context.current = {512, 512};
    }
    // Must come last, as it undoes the move to the refined centre: with candidate 1 at (512, 511)
    // and a refinement at (514, 510), the current centre ends on (512, 511) and candidate 5 keeps
    // the other.
    if (context.pass == 0) {
        context.current = point(cand, 1);
    }
}

void RefineCentre(CentreSearchContext& context) {
    CirclePattern pattern;
    makeRefinePattern(pattern);
    pattern.bindImage(context.image);
    // At 200 dots per inch, 10 pixels each way around the current centre, with a ring of radius
    // 173.
    const int c = roundToInt(context.resolution * 0.05);
    const PixelPoint at = context.current;
    const CentreMatch match =
        pattern.BestCentre(roundToInt(context.resolution * 0.865), SearchRect{at.x - c, at.x + c, at.y - c, at.y + c});
    context.candidates.refinedCentre = {match.x, match.y};
    if (match.tried) {
        context.candidates.bestCentreScore = match.score;
    }
}

void FindCentre(EngineState& state, EngineHost& host, int discPosition) {
    CentreSearchContext context{state.workingImage,
                                state.calibrationPass,
                                state.resolution,
                                state.nominalCentre(discPosition),
                                state.currentCentre(discPosition),
                                state.candidates};
    FindCentre(context);
    // The context holds its own copy of the current centre, so the result must be written back;
    // the candidates are a reference and already up to date.
    state.currentCentre(discPosition) = context.current;
    if (state.calibrationPass == 0) {
        host.setCentreFields(context.current, state.candidates.number);
    }
}

void RefineCentre(EngineState& state, int discPosition) {
    CentreSearchContext context{state.workingImage,
                                state.calibrationPass,
                                state.resolution,
                                state.nominalCentre(discPosition),
                                state.currentCentre(discPosition),
                                state.candidates};
    RefineCentre(context);
}

// The bitmap's middle (R, R) stands for the current centre, so only the distance from it counts:
// with R = 472, a release at (480, 470) moves (600, 650) to (608, 648). Nothing is clamped here;
// CropDisc does that.
PixelPoint ManualCalibration(PixelPoint current, int pointX, int pointY, int cropRadius) {
    return {current.x + pointX - cropRadius, current.y + pointY - cropRadius};
}
