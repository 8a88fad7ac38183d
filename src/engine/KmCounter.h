#pragma once

#include "engine/GraphCounter.h"

#include <vector>

// The distance trace reader: the trace zig-zags between two radii and every stroke from one extreme to the
// other stands for 5 km. In normal mode each turn of the zig-zag counts 5 km; in fixed-radii mode (the fixed
// distance radii setting on a tachograph type that has them) the distance follows the radial travel of the
// trace between the nominal extremes.
class KmCounter : public GraphCounter {
public:
    KmCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge);

    std::uint32_t TraceColour(const TActivite& activity) const override;
    // Drops noise, bridges the gaps of the trace and smooths its edge.
    void FilterSamples() override;
    // Sets the km of the activities already in the list (it does not empty the list).
    void BuildList(TRecap& list) override;
    // Draws a zig-zag from each driving activity's km into the buffers, a flat line elsewhere.
    void WriteBack(const TRecap& list, const ReadingGeometry& geometry) override;

    // The "Km" colour setting.
    void setColour(std::uint32_t colour) { m_colour = colour; }
    void setFixedRadii(bool on) { m_fixedRadii = on; }
    bool fixedRadii() const { return m_fixedRadii; }

    // Of the driving half-minutes of the last BuildList, how many there were and how many had no trace (a
    // zig-zag that faded on the scan reads as too few strokes).
    int drivingSampled() const { return m_drivingSampled; }
    int fadedDriving() const { return m_fadedDriving; }

    // The extremes and the unit (pixels per km) of the last BuildList.
    int low() const { return m_low; }
    int high() const { return m_high; }
    int unit() const { return m_unit; }

private:
    void countFadedDriving(const TRecap& list);

    std::uint32_t m_colour = 0x800000;
    bool m_fixedRadii = false;
    int m_low = 0;
    int m_high = 0;
    int m_unit = 1;
    std::vector<bool> m_missing; // per half-minute: no trace above the noise before bridging
    int m_drivingSampled = 0;
    int m_fadedDriving = 0;
};
