#include "engine/CentreSearch.h"

#include "engine/EngineHost.h"
#include "engine/EngineState.h"

// Stand-in until the template matching is in: the centre of the working image is taken as the one and only
// candidate, which is right for scans whose disc is centred and for disc snapshots.
void FindCentre(EngineState& state, EngineHost& host, int discPosition) {
    const PixelPoint centre{state.workingImage.width() / 2, state.imported.rowCount / 2};
    CentreCandidates& candidates = state.candidates;
    candidates.number = 1;
    candidates.points[0] = centre;
    candidates.scores[0] = 1.0f;
    for (int i = 1; i < CentreCandidates::kCount; ++i) {
        candidates.points[static_cast<std::size_t>(i)] = {};
        candidates.scores[static_cast<std::size_t>(i)] = 0;
    }
    candidates.lastScore = 1.0f;
    state.currentCentre(discPosition) = centre;
    RefineCentre(state, discPosition);
    if (state.calibrationPass == 0) {
        host.setCentreFields(centre, candidates.number);
    }
}

void RefineCentre(EngineState& state, int discPosition) {
    state.candidates.refinedCentre = state.currentCentre(discPosition);
    state.candidates.bestCentreScore = 1.0f;
}
