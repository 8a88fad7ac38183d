#pragma once

class EngineHost;
class EngineState;

// Centre location on the working image (automatic calibration and its check with the thin ring).
// Both work on the current centre of the given disc position.

// Automatic centre search: fills the centre candidates, moves the current centre of the disc position and,
// in calibration pass 0, shows the chosen candidate in the main window's centre fields.
void FindCentre(EngineState& state, EngineHost& host, int discPosition);

// Checks the current centre of the disc position with the thin printed circle: fills the refined centre
// and the best centre score.
void RefineCentre(EngineState& state, int discPosition);
