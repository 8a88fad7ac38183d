#include "engine/TimeReference.h"

#include "engine/EngineHost.h"
#include "engine/EngineState.h"

// Stand-in until the search on the scan is in: the scan is taken as already turned (offset 0).
bool TimeReferenceSearch(EngineState& state, EngineHost& host) {
    (void)host;
    state.resolution = 300;
    state.timeReference.preparedOffset = 0;
    state.timeReference.result = 0;
    state.timeReference.found = true;
    return true;
}
