#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

// How far a reading can be trusted, judged from what the reader measured on the way: samples the filters
// dropped, strokes whose thickness lies close to a kind's limit, places where the trace follower lost the
// stroke without a change of kind, how the time reference was found, the centre score and a day that reads
// as one activity. The level says what the operator should do: nothing ("good"), look at the marked spans
// ("check"), or check the whole chart ("poor").

enum class ConfidenceLevel { Good, Check, Poor };

enum class ConfidenceReason {
    RejectedSamples,       // strokes the filters dropped (span)
    NearLimit,             // thicknesses within a pixel of a kind's limit (span)
    TrackingRestarts,      // the follower lost a stroke that kept its kind (span)
    TimeReferenceNotFound, // every attempt of the time reference search failed: the times may be hours off
    TimeReferenceLate,     // found only on a late attempt or with few lines
    TimeReferenceFromHole, // found from the shape of the centre hole, not from the keyway lines
    WeakCentre,            // the centre search scored low
    OneActivity,           // the whole day reads as one activity
    CentreDisagrees,       // the disc's outer edge puts the centre elsewhere: the times may be hours off
    TimeDisagrees,         // the printed marks put the time elsewhere: the times may be hours off
    TimeUnconfirmed,       // no printed marks confirmed the time reference
    TimeFromMarks,         // the time reference was set by the printed minute marks, a few minutes off the key's
    ThinDistance,          // few distance strokes for the driving read: the km may be too low
    CentreFromEdge,        // read around the disc's edge, which the printed rings confirmed, not the hole
};

// Every reason, in the order of the enumeration.
inline constexpr ConfidenceReason kConfidenceReasons[] = {
    ConfidenceReason::RejectedSamples,   ConfidenceReason::NearLimit,
    ConfidenceReason::TrackingRestarts,  ConfidenceReason::TimeReferenceNotFound,
    ConfidenceReason::TimeReferenceLate, ConfidenceReason::TimeReferenceFromHole,
    ConfidenceReason::WeakCentre,        ConfidenceReason::OneActivity,
    ConfidenceReason::CentreDisagrees,   ConfidenceReason::TimeDisagrees,
    ConfidenceReason::TimeUnconfirmed,   ConfidenceReason::TimeFromMarks,
    ConfidenceReason::ThinDistance,      ConfidenceReason::CentreFromEdge};
static_assert(std::size(kConfidenceReasons) == static_cast<std::size_t>(ConfidenceReason::CentreFromEdge) + 1,
              "a reason is missing from the list");

// Marks per half-minute of the day (bits).
namespace doubt {
constexpr std::uint8_t kRestart = 1;  // the follower lost the stroke here and found one of the same kind
constexpr std::uint8_t kRejected = 2; // a stroke the filters dropped
constexpr std::uint8_t kNearLimit = 4;
} // namespace doubt

// What the reading measured.
struct ConfidenceMeasures {
    std::vector<std::uint8_t> doubts; // per half-minute of the day, bits of `doubt`; empty when not read
    bool timeReferenceSearched = false;
    bool timeReferenceFound = false;
    int timeReferenceAttempt = 0; // 1..6, the attempt that found it
    int qualifyingCount = 0;      // lines in the list that gave the result
    bool timeReferenceFromHole = false;
    float centreScore = 0; // best score of the hole search, 0..1
    bool oneActivity = false;
    bool noActivityTrace = false; // the reader found no trace at all
    // The cues beside the hole and the keyway (ReadingCrossCheck); all false when they did not run.
    bool centreDisagrees = false;
    bool centreFromEdge = false;
    bool timeDisagrees = false;
    bool timeUnconfirmed = false;
    int timeCorrection = 0;           // dial steps the printed marks moved the time reference by; 0 when they did not
    bool correctionConfirmed = false; // the minute marks and the hour ticks both gave that correction
    bool correctionFromTicks = false; // the hour ticks alone gave it
    bool timeConfirmed = false;       // the printed marks agree with the time reference
    // Driving read (half-minutes) and distance read (km), for the thin-distance check.
    int drivingRead = 0;
    int kmRead = 0;
    // Driving half-minutes the distance reader went through, and those where it found no trace at all.
    int drivingSampled = 0;
    int fadedDriving = 0;

    bool timeFromMarks() const { return timeCorrection != 0; }
};

// A stretch of the dial (half-minutes of the day, start inclusive, end exclusive; end may pass 2880 when
// the span runs over midnight) and why it is marked.
struct ConfidenceSpan {
    int start = 0;
    int end = 0;
    ConfidenceReason reason = ConfidenceReason::NearLimit;

    bool operator==(const ConfidenceSpan&) const = default;
};

struct ReadingConfidence {
    ConfidenceLevel level = ConfidenceLevel::Good;
    std::vector<ConfidenceReason> reasons; // chart-wide reasons, then those of the spans, each once
    std::vector<ConfidenceSpan> spans;
    bool assessed = false; // false before a reading
};

// The limits the level is judged by; the defaults come from the calibration over generated scans.
struct ConfidenceLimits {
    // Marks no more than `window` half-minutes apart join one span; a span needs `spanMarks` marks. Every
    // reading leaves marks here and there (the follower loses a 13-15 pixel stroke, a rest line reads 2
    // pixels): only dense stretches count.
    int window = 4;
    int spanMarks = 8;
    int checkMarks = 24;      // marks in spans that make a chart "check"
    int poorMarks = 120;      // ... and "poor"
    int lateAttempt = 3;      // time reference found on this attempt or later: "check"
    int fewLines = 70;        // time reference found from fewer lines: "check"
    float weakCentre = 0.62f; // centre score below this: "check"
    // The marks see the time only modulo their period (10 dial steps): a correction of up to this many steps
    // lies well inside the half period, where the key cannot have been a whole period off; a larger one may be
    // the wrong period: "check", unless the hour ticks chose the period.
    int trustedCorrection = 3;
    // Driving of at least this many half-minutes with fewer km per hour of it than `thinKmPerHour`: "check".
    int thinDrivingFrom = 120;
    int thinKmPerHour = 25;
    // ... or with the distance trace missing over more than this share (per cent) of it: "check".
    int fadedPercent = 50;
};

ReadingConfidence AssessConfidence(const ConfidenceMeasures& measures, const ConfidenceLimits& limits = {});

// "good", "check", "poor".
const char* levelName(ConfidenceLevel level);
// A stable identifier: "rejected-samples", "near-limit", "tracking-restarts", "time-reference-not-found",
// "time-reference-late", "time-reference-from-hole", "weak-centre", "one-activity", "centre-disagrees",
// "time-disagrees", "time-unconfirmed", "time-from-marks", "thin-distance", "centre-from-edge".
const char* reasonName(ConfidenceReason reason);
// One sentence for the operator.
std::string describe(ConfidenceReason reason);
