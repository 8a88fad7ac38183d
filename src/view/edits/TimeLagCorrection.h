#pragma once

class EngineHost;
class EngineState;

// Applies a confirmed time-lag shift to the current chart: its time offset becomes `offset` and it is read
// again from the temporary image without a centre search. With `rotate` the reading turns the disc by the
// offset (and sets the offset back to 0) even when the angle correction setting is off.
void ApplyTimeLag(EngineState& state, EngineHost& host, int offset, bool rotate);
