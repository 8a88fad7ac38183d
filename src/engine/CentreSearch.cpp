#include "engine/CentreSearch.h"

#include "engine/FullCirclePattern.h"

#include <cmath>
#include <cstdlib>

namespace {

int roundToInt(double value) {
    return static_cast<int>(std::nearbyint(value));
}

constexpr int kCandidateRadius = 90;

} // namespace

void makeFindCentrePattern(FullCirclePattern& pattern) {
    pattern.createPattern(4, ILine::PairAverage, 0, 2, 3, 30);
}

void makeRefinePattern(CirclePattern& pattern) {
    pattern.createPattern(3, ILine::PairAverage, 1, 6, 5, 16);
}

PixelPoint CandidateSearch(CirclePattern& pattern, CentreCandidates& candidates, float threshold) {
    const bool smallImage = pattern.image() == nullptr || pattern.image()->width() <= 1201;
    const int from = smallImage ? 508 : 709;
    const int to = smallImage ? 516 : 741;

    PixelPoint result{-1, -1};
    candidates.lastScore = 0.0f;
    if (candidates.number == 2) {
        // Every position that ties the best score of candidate 1 (within 0.001) is averaged.
        const float below = static_cast<float>(static_cast<double>(threshold) - 0.001);
        long long sumX = 0;
        long long sumY = 0;
        long long count = 0;
        for (int x = from; x <= to; ++x) {
            for (int y = from; y <= to; ++y) {
                const float s = pattern.firstAbove(kCandidateRadius, x, below, y);
                if (s > 0.0f && s >= static_cast<double>(threshold) - 0.001) {
                    sumX += x;
                    sumY += y;
                    ++count;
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
    for (int x = from; x <= to; ++x) {
        for (int y = from; y <= to; ++y) {
            const float s = pattern.firstAbove(kCandidateRadius, x, threshold, y);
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
    const int a = roundToInt(context.resolution * 0.125);

    FullCirclePattern pattern;
    makeFindCentrePattern(pattern);
    pattern.bindImage(context.image);
    const PixelPoint guess = context.nominal;

    cand.number = 1;
    cand.points[0] = CandidateSearch(pattern, cand, 0.55f);
    cand.scores[0] = cand.lastScore;

    if (context.pass == 0 && cand.scores[0] > 0.0f) {
        cand.number = 2;
        cand.points[1] = CandidateSearch(pattern, cand, cand.scores[0]);
        cand.scores[0] = cand.lastScore;
        cand.scores[1] = cand.lastScore;
        cand.points[0] = cand.points[1];
    }

    PixelPoint choice;
    if (cand.points[0].x < 0) {
        const CentreMatch match = pattern.bestCentre(roundToInt(context.resolution * 0.31),
                                                     SearchRect{guess.x - a, guess.x + a, guess.y - a, guess.y + a});
        if (match.tried) {
            cand.bestCentreScore = match.score;
        }
        cand.fallbackCentre = {match.x, match.y};
        cand.points[0] = cand.fallbackCentre;
        choice = cand.fallbackCentre;
        cand.number = 1;
    } else if (context.pass == 0) {
        // Candidates 3 and 4 are never searched: they stay at (0, 0) with score 0, so candidate 2 wins.
        choice = cand.points[1];
    } else {
        choice = cand.points[0];
    }

    if (choice.x >= 0) {
        context.current = choice;
    }

    RefineCentre(context);

    if (cand.bestCentreScore <= 0.4) {
        cand.points[4].x = 0;
    } else if (cand.refinedCentre.x > 0) {
        if (context.pass == 0) {
            cand.points[4] = cand.refinedCentre;
            cand.number = 5;
        }
        context.current = cand.refinedCentre;
    }

    if (context.pass == 1 && (std::abs(context.current.x - 512) > 5 || std::abs(context.current.y - 512) > 5)) {
        context.current = {512, 512};
    }
    if (context.pass == 0) {
        context.current = cand.points[0];
    }
}

void RefineCentre(CentreSearchContext& context) {
    CirclePattern pattern;
    makeRefinePattern(pattern);
    pattern.bindImage(context.image);
    const int c = roundToInt(context.resolution * 0.05);
    const PixelPoint at = context.current;
    const CentreMatch match = pattern.bestCentre(roundToInt(context.resolution * 0.865),
                                                 SearchRect{at.x - c, at.x + c, at.y - c, at.y + c});
    context.candidates.refinedCentre = {match.x, match.y};
    if (match.tried) {
        context.candidates.bestCentreScore = match.score;
    }
}

PixelPoint ManualCalibration(PixelPoint current, int pointX, int pointY, int cropRadius) {
    return {current.x + pointX - cropRadius, current.y + pointY - cropRadius};
}
