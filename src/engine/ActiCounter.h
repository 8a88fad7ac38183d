#pragma once

#include "activities/ActivityColours.h"
#include "engine/GraphCounter.h"

// The activity trace reader. The stroke thickness at each half-minute gives the kind: driving from D - 1
// pixels, work from W - 1, availability from A - 1, rest below (D, W, A: the tachograph type's thresholds).
class ActiCounter : public GraphCounter {
public:
    ActiCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge);

    // The kind letter of a stroke thickness.
    char KindOfThickness(int thickness) const;
    // The tracking sampler's tolerance for these thresholds: max(2, min(D - W, W - A, A) - 2).
    int tolerance() const;

    std::uint32_t TraceColour(const TActivite& activity) const override;
    // A radial stroke from the outer edge inward over the sample's thickness; rest is not drawn.
    void DrawSample(int t, const TActivite& activity, int width, float sinValue, float cosValue) override;
    // Drops the driving-thick blobs whose edges no driving stroke shares (printed symbols), then strokes that do
    // not start near the common inner edge or that end inside the previous one, and caps the thickness.
    void FilterSamples() override;
    // Empties the list and appends one sample per half-minute from time 0.
    void BuildList(TRecap& list) override;
    // Writes the thickness of each non-rest activity's kind into the buffers.
    void WriteBack(const TRecap& list, const ReadingGeometry& geometry) override;

    // Samples the activity band with the tracking sampler, minimum thickness A and tolerance().
    void readActivityBand(const MonoView& picture, const ReadingGeometry& geometry) {
        ReadActivityTrace(picture, geometry, m_thresholds[kAvailability], tolerance());
        markDoubts();
    }

    // The activity colours of the settings.
    void setColours(const ActivityColours& colours) { m_colours = colours; }
    // Set by BuildList when the whole day read as one activity even after clearing the samples: the
    // caller beeps.
    bool wantsBeep() const { return m_wantsBeep; }

private:
    void appendDay(TRecap& list) const;
    // Printed symbols and numerals in or beside the band: a driving-thick run that starts off the inner edge
    // the chart's driving strokes share, or ends well short of their outer edge, is print, not a stroke the
    // stylus drew.
    void dropPrintedBlobs();
    // Clears the sample of time t, marking it as dropped when it was thick enough to count.
    void rejectSample(int t);
    // After filtering: keeps the follower's marks only where the kind did not change and marks the
    // thicknesses within a pixel of a kind's limit.
    void markDoubts();

    ActivityColours m_colours;
    bool m_wantsBeep = false;
};
