#pragma once

#include <cstdint>

class EngineHost;
class EngineState;
struct ScannerSettings;
struct TimeReferenceState;

// The time reference search of a calibration pass (the main window's time-calibration step). Sets the
// resolution to 300 and the engine's row size to 312 bytes with the row count of the file of the last load.
// In pass 0 with an image present it searches that file around the time-search centre, and the time offset
// the next Recentre stores becomes the result; otherwise that offset is 0 (the disc snapshot is already
// turned). Returns the found flag of the search (false when it did not run).
bool TimeReferenceSearch(EngineState& state, EngineHost& host);

// The mean of a list of candidate dial angles (0..2879), for the time reference search.
// A list of `limit` angles or more (300 on the last try, 200 otherwise) is refused with 0, and one of 200 to
// 299 also sets manyAngles. Angles on both sides of 0 are unwrapped first, unless more than five lie well
// away from 0 and they outnumber those near it. Angles more than 100 from the mean are dropped; count
// becomes the number kept, and the mean of those (1 in place of 0) is returned; 0 when none is left.
int MeanAngle(const std::int32_t* angles, std::int32_t& count, bool lastTry, bool& manyAngles);

// The scanner profile of an account: "EPSON" with run marker 79 for a white lid (background option
// non-zero), otherwise "PANASONIC" with 81; a non-zero centring value replaces the marker.
void ChooseScannerProfile(TimeReferenceState& state, const ScannerSettings& scanner);
