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

// When every attempt of the search failed at every centre candidate: the key taken from the shape of the
// centre hole (FindHoleKey) around candidate 1, which becomes the centre; the time offset the next Recentre
// stores becomes the key's line and the state's fromHole is set. False (nothing changed) when the hole shows
// no key, in pass 1, or without an image.
bool TimeReferenceFromHole(EngineState& state, EngineHost& host);

// The scanner profile of an account: "EPSON" with run marker 79 for a white lid (background option
// non-zero), otherwise "PANASONIC" with 81; a non-zero centring value replaces the marker.
void ChooseScannerProfile(TimeReferenceState& state, const ScannerSettings& scanner);
