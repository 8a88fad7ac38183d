#pragma once

#include "engine/CirclePattern.h"
#include "engine/PixelPoint.h"
#include "engine/TMemImage.h"

class EngineHost;
class EngineState;
class FullCirclePattern;
struct CentreCandidates;

// Finding the disc centre in a scan: ring patterns matched against the circle of the centre hole give up to
// five candidates; a thin ring on the printed circle at 0.865 in refines the one chosen.

// Automatic centre search (mode 2 of a recalibration) on the working image: fills the centre candidates,
// moves the current centre of the disc position and, in calibration pass 0, shows the chosen candidate in
// the main window's centre fields.
void FindCentre(EngineState& state, EngineHost& host, int discPosition);

// Checks the current centre of the disc position with the thin printed circle: fills the refined centre and
// the best centre score; the current centre does not move.
void RefineCentre(EngineState& state, int discPosition);

// The centre after the operator released the calibration cross at (pointX, pointY) of the disc bitmap cut
// with crop radius R.
PixelPoint ManualCalibration(PixelPoint current, int pointX, int pointY, int cropRadius);

// --- the search itself, on plain values ---

// The ring of the hole search: 30 spokes of 4 samples 3 dial steps apart, two radii, pair average.
void makeFindCentrePattern(FullCirclePattern& pattern);
// The thin ring of the refinement: 16 spokes of 3 samples 5 dial steps apart from the second, six radii.
void makeRefinePattern(CirclePattern& pattern);

// Radius 90 over a fixed window (x and y 508..516 on an image at most 1201 wide, else 709..741).
// Candidate number 1: the first position in scan order (x outer, y inner) with the best score at or above
// `threshold`; candidate number 2: the rounded mean of every position within 0.001 of `threshold`. Sets the
// last score; (-1, -1) when no position qualifies.
PixelPoint CandidateSearch(CirclePattern& pattern, CentreCandidates& candidates, float threshold);

// What the centre search reads from and writes to the engine state.
struct CentreSearchContext {
    const TMemImage& image; // the working image
    int pass = 0;           // calibration pass
    int resolution = 200;   // dots per inch
    PixelPoint nominal{};   // nominal centre of the disc position
    PixelPoint current{};   // current centre of the disc position: read and written
    CentreCandidates& candidates;
};

// FindCentre on plain values. The current centre ends on candidate 1 in pass 0 (the one the main window
// shows), on the refined centre held within 5 pixels of (512, 512) in pass 1, on the refined centre later.
void FindCentre(CentreSearchContext& context);
// RefineCentre on plain values.
void RefineCentre(CentreSearchContext& context);
