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

// The scanner profile of an account: "EPSON" with run marker 79 for a white lid (background option
// non-zero), otherwise "PANASONIC" with 81; a non-zero centring value replaces the marker.
void ChooseScannerProfile(TimeReferenceState& state, const ScannerSettings& scanner);
