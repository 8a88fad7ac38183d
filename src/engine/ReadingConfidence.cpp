#include "engine/ReadingConfidence.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

void raise(ReadingConfidence& confidence, ConfidenceLevel level, ConfidenceReason reason) {
    confidence.level = std::max(confidence.level, level);
    if (std::find(confidence.reasons.begin(), confidence.reasons.end(), reason) == confidence.reasons.end()) {
        confidence.reasons.push_back(reason);
    }
}

// Groups the half-minutes that carry `bit` into spans; returns the marks of the spans kept.
int collectSpans(const std::vector<std::uint8_t>& doubts, std::uint8_t bit, ConfidenceReason reason,
                 const ConfidenceLimits& limits, std::vector<ConfidenceSpan>& spans) {
    int kept = 0;
    int first = -1;
    int last = -1;
    int marks = 0;
    auto close = [&] {
        if (first >= 0 && marks >= limits.spanMarks) {
            spans.push_back({first, last + 1, reason});
            kept += marks;
        }
        first = -1;
        marks = 0;
    };
    const int n = static_cast<int>(doubts.size());
    for (int t = 0; t < n; ++t) {
        if ((doubts[static_cast<std::size_t>(t)] & bit) == 0) {
            continue;
        }
        if (first >= 0 && t - last > limits.window) {
            close();
        }
        if (first < 0) {
            first = t;
        }
        last = t;
        ++marks;
    }
    close();
    return kept;
}

} // namespace

ReadingConfidence AssessConfidence(const ConfidenceMeasures& measures, const ConfidenceLimits& limits) {
    ReadingConfidence confidence;
    confidence.assessed = true;
    const bool lateKey =
        measures.timeReferenceAttempt >= limits.lateAttempt || measures.qualifyingCount < limits.fewLines;
    // The hole's shape or a late search gives the key only roughly.
    const bool roughKey =
        measures.timeReferenceSearched && (measures.timeReferenceFromHole || !measures.timeReferenceFound || lateKey);
    // A correction is trusted where it cannot have taken the wrong period: a small one, one that the minute marks
    // and the hour ticks both gave, or one of the hour ticks (which repeat every half hour) within the few minutes
    // a clearly read key is sure to.
    const bool trustedMarks =
        measures.timeFromMarks() &&
        (measures.correctionConfirmed || std::abs(measures.timeCorrection) <= limits.trustedCorrection ||
         (measures.correctionFromTicks && !roughKey));
    if (measures.timeReferenceSearched) {
        if (measures.timeReferenceFromHole) {
            // The hole's shape gives the key to a few minutes; marks that agree, or that set the time within the
            // trusted correction, leave nothing to check.
            if (!measures.timeConfirmed && !trustedMarks) {
                raise(confidence, ConfidenceLevel::Check, ConfidenceReason::TimeReferenceFromHole);
            }
        } else if (!measures.timeReferenceFound) {
            raise(confidence, ConfidenceLevel::Poor, ConfidenceReason::TimeReferenceNotFound);
        } else if (lateKey) {
            raise(confidence, ConfidenceLevel::Check, ConfidenceReason::TimeReferenceLate);
        }
    }
    // A weak hole matters not where the centre was read from the disc's edge and confirmed by the printed rings.
    if (!measures.centreFromEdge && measures.centreScore > 0 && measures.centreScore < limits.weakCentre) {
        raise(confidence, ConfidenceLevel::Check, ConfidenceReason::WeakCentre);
    }
    if (measures.noActivityTrace) {
        raise(confidence, ConfidenceLevel::Poor, ConfidenceReason::OneActivity);
    } else if (measures.oneActivity) {
        raise(confidence, ConfidenceLevel::Check, ConfidenceReason::OneActivity);
    }

    if (measures.centreDisagrees) {
        raise(confidence, ConfidenceLevel::Poor, ConfidenceReason::CentreDisagrees);
    } else if (measures.centreFromEdge) {
        // Read around the edge's centre, with the minute marks and the hour ticks both agreeing: said, and trusted.
        raise(confidence, ConfidenceLevel::Good, ConfidenceReason::CentreFromEdge);
    }
    if (measures.timeDisagrees) {
        raise(confidence, ConfidenceLevel::Poor, ConfidenceReason::TimeDisagrees);
    } else if (measures.timeUnconfirmed) {
        raise(confidence, ConfidenceLevel::Check, ConfidenceReason::TimeUnconfirmed);
    } else if (measures.timeFromMarks()) {
        // Said either way; only a correction that may have taken the wrong period asks for a look, and one of the
        // hour ticks alone on a rough key is a guess.
        const ConfidenceLevel level = trustedMarks                               ? ConfidenceLevel::Good
                                      : measures.correctionFromTicks && roughKey ? ConfidenceLevel::Poor
                                                                                 : ConfidenceLevel::Check;
        raise(confidence, level, ConfidenceReason::TimeFromMarks);
    }
    // A zig-zag that faded reads as too few strokes: km far below what the driving time makes likely.
    const bool fewKm = measures.drivingRead >= limits.thinDrivingFrom &&
                       measures.kmRead * 120 < limits.thinKmPerHour * measures.drivingRead;
    const bool faded = measures.drivingSampled >= limits.thinDrivingFrom &&
                       measures.fadedDriving * 100 > limits.fadedPercent * measures.drivingSampled;
    if (fewKm || faded) {
        raise(confidence, ConfidenceLevel::Check, ConfidenceReason::ThinDistance);
    }

    int marks = 0;
    const std::array<std::pair<std::uint8_t, ConfidenceReason>, 3> kinds{{
        {doubt::kRejected, ConfidenceReason::RejectedSamples},
        {doubt::kNearLimit, ConfidenceReason::NearLimit},
        {doubt::kRestart, ConfidenceReason::TrackingRestarts},
    }};
    for (const auto& [bit, reason] : kinds) {
        marks += collectSpans(measures.doubts, bit, reason, limits, confidence.spans);
    }
    std::sort(confidence.spans.begin(), confidence.spans.end(),
              [](const ConfidenceSpan& a, const ConfidenceSpan& b) { return a.start < b.start; });
    const ConfidenceLevel fromSpans = marks >= limits.poorMarks    ? ConfidenceLevel::Poor
                                      : marks >= limits.checkMarks ? ConfidenceLevel::Check
                                                                   : ConfidenceLevel::Good;
    if (fromSpans != ConfidenceLevel::Good) {
        for (const ConfidenceSpan& span : confidence.spans) {
            raise(confidence, fromSpans, span.reason);
        }
    } else {
        // Too few marks to matter: the spans are not shown.
        confidence.spans.clear();
    }
    return confidence;
}

const char* levelName(ConfidenceLevel level) {
    switch (level) {
    case ConfidenceLevel::Good:
        return "good";
    case ConfidenceLevel::Check:
        return "check";
    case ConfidenceLevel::Poor:
        return "poor";
    }
    return "poor";
}

const char* reasonName(ConfidenceReason reason) {
    switch (reason) {
    case ConfidenceReason::RejectedSamples:
        return "rejected-samples";
    case ConfidenceReason::NearLimit:
        return "near-limit";
    case ConfidenceReason::TrackingRestarts:
        return "tracking-restarts";
    case ConfidenceReason::TimeReferenceNotFound:
        return "time-reference-not-found";
    case ConfidenceReason::TimeReferenceLate:
        return "time-reference-late";
    case ConfidenceReason::TimeReferenceFromHole:
        return "time-reference-from-hole";
    case ConfidenceReason::WeakCentre:
        return "weak-centre";
    case ConfidenceReason::OneActivity:
        return "one-activity";
    case ConfidenceReason::CentreDisagrees:
        return "centre-disagrees";
    case ConfidenceReason::TimeDisagrees:
        return "time-disagrees";
    case ConfidenceReason::TimeUnconfirmed:
        return "time-unconfirmed";
    case ConfidenceReason::TimeFromMarks:
        return "time-from-marks";
    case ConfidenceReason::ThinDistance:
        return "thin-distance";
    case ConfidenceReason::CentreFromEdge:
        return "centre-from-edge";
    }
    return "unknown";
}

std::string describe(ConfidenceReason reason) {
    switch (reason) {
    case ConfidenceReason::RejectedSamples:
        return "strokes dropped by the filters";
    case ConfidenceReason::NearLimit:
        return "stroke thickness close to a kind's limit";
    case ConfidenceReason::TrackingRestarts:
        return "the trace follower lost the stroke";
    case ConfidenceReason::TimeReferenceNotFound:
        return "the time reference was not found: all times may be hours off";
    case ConfidenceReason::TimeReferenceLate:
        return "the time reference was found only on a late attempt";
    case ConfidenceReason::TimeReferenceFromHole:
        return "the time reference was taken from the shape of the centre hole";
    case ConfidenceReason::WeakCentre:
        return "the disc centre was found with a low score";
    case ConfidenceReason::OneActivity:
        return "the whole day reads as one activity";
    case ConfidenceReason::CentreDisagrees:
        return "the disc's edge puts the centre elsewhere: all times may be hours off";
    case ConfidenceReason::TimeDisagrees:
        return "the printed minute marks disagree with the time reference: all times may be hours off";
    case ConfidenceReason::TimeUnconfirmed:
        return "no printed marks confirmed the time reference";
    case ConfidenceReason::TimeFromMarks:
        return "the time was set a few minutes from the keyway's by the printed minute marks";
    case ConfidenceReason::ThinDistance:
        return "few distance strokes for the driving read: the km may be too low";
    case ConfidenceReason::CentreFromEdge:
        return "the centre hole put the centre elsewhere: the chart was read around the disc's edge";
    }
    return reasonName(reason);
}
