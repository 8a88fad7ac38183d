#pragma once

#include "engine/GraphCounter.h"

// The consumption trace reader: every peak of the consumption trace during driving counts one stroke of
// 2 or 5 units (the geometry's consumption step flag); peaks below the geometry's consumption threshold are
// ignored. With the round-the-clock fuel option, peaks in the hour after a driving activity count too and
// are given to that driving activity.
class ConsoCounter : public GraphCounter {
public:
    ConsoCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge);

    std::uint32_t TraceColour(const TActivite& activity) const override;
    // Smooths the thickness with 1, 2, 1.
    void FilterSamples() override;
    // Sets the consumption of the activities already in the list (it does not empty the list).
    void BuildList(TRecap& list) override;
    // The consumption trace is never written back.
    void WriteBack(const TRecap& list, const ReadingGeometry& geometry) override;

    // The "Cons." colour setting.
    void setColour(std::uint32_t colour) { m_colour = colour; }
    // The "FUEL24H" setting.
    void setFuel24h(bool on) { m_fuel24h = on; }

private:
    std::uint32_t m_colour = 0x000080;
    bool m_fuel24h = false;
};
