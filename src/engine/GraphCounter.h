#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/CandidateAngles.h"
#include "engine/DataRead.h"
#include "engine/DialLines.h"
#include "engine/TBasicDskPicture.h"

class TActivite;
class TRecap;

// A trace reader: samples one band of the disc into two per-half-minute buffers (the thickness of the trace
// and its outer edge along each dial line), cleans them, turns them into values of an activity list, writes a
// list back into the buffers and draws the trace under each activity. The buffers belong to the chart record;
// the reader only holds views on them.
class GraphCounter : public TBasicDskPicture {
public:
    // Kind threshold bytes: index 0 is always 0, then availability, work, driving (pixels).
    using Thresholds = std::array<std::uint8_t, 4>;
    static constexpr int kAvailability = 1;
    static constexpr int kWork = 2;
    static constexpr int kDriving = 3;

    GraphCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge);
    ~GraphCounter() override = default;

    // Colour of the trace drawn under an activity (platform colour value).
    virtual std::uint32_t TraceColour(const TActivite& activity) const = 0;
    // Draws the sample of time t: a segment from the inner to the outer edge of the trace.
    virtual void DrawSample(int t, const TActivite& activity, int width, float sinValue, float cosValue);
    // Ends a run along the line of time t, keeping it when it is longer than the one kept so far.
    virtual void KeepLongestRun(bool& inRun, int length, int radius, int t);
    // Ends a run, keeping only the first run met along the line of time t, and collects t as a candidate
    // angle by the run's length against the threshold (see setCandidateAngles).
    virtual void KeepFirstRun(bool& inRun, int length, int threshold, int value, int t);
    // Cleans the buffers after sampling.
    virtual void FilterSamples() = 0;
    // Turns the buffers into values of the list; this base version only empties the list.
    virtual void BuildList(TRecap& list);
    // Fills both buffers with the longest run of set points along each dial line, then FilterSamples.
    virtual void ReadTraceRuns(const MonoView& picture, const ReadingGeometry& geometry);
    // Follows the trace from one dial line to the next, falling back to a full scan of the line when the
    // thickness jumps by the tolerance or more; then FilterSamples.
    virtual void ReadActivityTrace(const MonoView& picture, const ReadingGeometry& geometry, int minimumThickness,
                                   int tolerance);
    // Writes the list back into the buffers.
    virtual void WriteBack(const TRecap& list, const ReadingGeometry& geometry) = 0;

    // Helpers of ReadActivityTrace, on dial position p.
    // Counts the set points from radius `from` to `to`; out ends on the start of the first run of the range.
    void CountSetPixels(int& count, int& out, int from, int to, int p) const;
    // Extends the run inward from radius `from` down to `to` while the points are set.
    void ExtendInward(int& count, int& out, int from, int to, int p) const;
    // Extends the run outward from radius `from` up to `to` while the points are set.
    void ExtendOutward(int& count, int p, int from, int to) const;

    const DataRead& thickness() const { return m_thickness; }
    // Per half-minute, where ReadActivityTrace lost a followed stroke (bit 1); the activity reader adds its
    // own marks (see ReadingConfidence.h).
    const std::vector<std::uint8_t>& doubts() const { return m_doubts; }
    const DataRead& edge() const { return m_edge; }
    const Thresholds& thresholds() const { return m_thresholds; }
    std::int32_t steps() const { return m_steps; }

    // The band layouts to read lines through (not owned; kept between scans by the engine state). Without one the
    // reader lays out its bands itself, for the one reading.
    void setDialLines(DialLinesCache* cache) { m_lineCache = cache; }

    // Where KeepFirstRun collects its candidate angles (not owned); none by default.
    void setCandidateAngles(CandidateAngles* lists) { m_candidates = lists; }
    // Resolution (dots per inch) and noise threshold (pixels) of the engine state at the time of reading.
    void setResolution(int dotsPerInch, int noiseThreshold) {
        m_resolution = dotsPerInch;
        m_noiseThreshold = noiseThreshold;
    }
    int resolution() const { return m_resolution; }
    int noiseThreshold() const { return m_noiseThreshold; }

protected:
    // Samples the line of dial position p for the buffers' time t, inner to outer radius, keeping the
    // longest run.
    void scanLine(int t, int p);
    // scanLine from the line's bits (radii inner..outer of the geometry).
    void scanLineBits(int t, DialLines::Bits bits);
    // The layout of the geometry's band on the picture, or null when the band is too wide for one.
    const DialLines* bandLines(DialLines::Angles angles);

    Thresholds m_thresholds{};
    std::int32_t m_steps;
    DataRead m_thickness;
    DataRead m_edge;
    CandidateAngles* m_candidates = nullptr;
    std::vector<std::uint8_t> m_doubts;
    int m_resolution = 300;
    int m_noiseThreshold = 5;
    DialLinesCache* m_lineCache = nullptr;
    DialLinesCache m_ownLines;
};

// Draws the reader's samples under every activity of the list onto the canvas, one line per half-minute.
void DrawTrace(GraphCounter& reader, RgbCanvas& canvas, const TRecap& list, const ReadingGeometry& geometry);
