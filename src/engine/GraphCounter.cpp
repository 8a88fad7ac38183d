/*
 * Reads a trace as one thickness and one outer edge per time step, and draws it back from the same
 * two buffers. A reading clears the buffers, maps each time to a dial position through the time
 * offset, samples that line and ends in the derived class's FilterSamples. ReadTraceRuns takes the
 * longest run of each line independently, while ReadActivityTrace starts from the stroke of the
 * line before. Lines are read as bit words where a band layout exists and point by point
 * otherwise, and both ways must give the same values.
 */
#include "engine/GraphCounter.h"

#include <algorithm>
#include <cmath>

#include "activities/TActivite.h"
#include "activities/TRecap.h"

GraphCounter::GraphCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps,
                           std::int16_t* edge)
    : m_thresholds(thresholds), m_steps(steps), m_thickness(thickness, steps), m_edge(edge, steps) {
    m_thresholds[0] = 0;
}

void GraphCounter::DrawSample(int t, const TActivite& activity, int width, float sinValue, float cosValue) {
    // With a width other than 1 the segment ends on the edge of a later sample, wrapped past the
    // last step to the start of the buffer.
    const int e = width == 1 ? t : (t + width) % m_steps;
    if (m_thickness[t] == 0 || m_canvas == nullptr) {
        return;
    }
    m_canvas->setPenColour(TraceColour(activity));
    m_canvas->setPenWidth(1);
    const auto cx = static_cast<int>(m_geometry.cx);
    const auto cy = static_cast<int>(m_geometry.cy);
    // The buffers hold the outer edge and the thickness, so the inner end is derived: edge 150 and
    // thickness 12 draw from radius 138 to 150.
    const double inner = m_edge[t] - m_thickness[t];
    const double outer = m_edge[e];
    m_canvas->moveTo(cx + static_cast<int>(std::trunc(inner * cosValue)),
                     cy - static_cast<int>(std::trunc(inner * sinValue)));
    m_canvas->lineTo(cx + static_cast<int>(std::trunc(outer * cosValue)),
                     cy - static_cast<int>(std::trunc(outer * sinValue)));
}

// The comparison is strict, so the inner of two equal runs stays. A run over radii 100 to 104
// ended by the unset point 105 is stored as thickness 5 and edge 105. The flag is cleared even
// when the run is not kept, so the caller can start the next one.
void GraphCounter::KeepLongestRun(bool& inRun, int length, int radius, int t) {
    if (inRun && m_thickness[t] < length) {
        m_thickness[t] = static_cast<std::int16_t>(length);
        m_edge[t] = static_cast<std::int16_t>(radius);
    }
    inRun = false;
}

// A thickness of 0 stands for "no run yet", so the buffers must be cleared before a reading.
void GraphCounter::KeepFirstRun(bool& inRun, int length, int threshold, int value, int t) {
    if (inRun && m_thickness[t] == 0) {
        m_thickness[t] = static_cast<std::int16_t>(length);
        m_edge[t] = static_cast<std::int16_t>(value);
        if (m_candidates != nullptr) {
            for (int list = 0; list < CandidateAngles::kLists; ++list) {
                // Each further list accepts a run one pixel shorter: with threshold 10, a run of 8
                // puts t in the lists from index 2 up, but not in 0 or 1.
                if (length >= threshold - list) {
                    m_candidates->add(list, t);
                }
            }
        }
    }
    inRun = false;
}

void GraphCounter::BuildList(TRecap& list) {
    list.clear();
}

void GraphCounter::scanLine(int t, int p) {
    bool inRun = false;
    int run = 0;
    const int inner = m_geometry.innerRadius;
    const int outer = m_geometry.outerRadius;
    for (int r = inner; r <= outer; ++r) {
        if (isSet(p, r)) {
            if (inRun) {
                ++run;
            } else {
                inRun = true;
                run = 1;
            }
        } else {
            KeepLongestRun(inRun, run, r, t);
        }
    }
    // A run still open at the end of the band is closed here, with the outer radius itself as its
    // edge.
    KeepLongestRun(inRun, run, outer, t);
}

void GraphCounter::scanLineBits(int t, DialLines::Bits bits) {
    // The longest run (the inner one of equal runs), as KeepLongestRun keeps it point by point: its edge is the first
    // radius past it, or the outer radius when it reaches that.
    const int n = m_geometry.outerRadius - m_geometry.innerRadius + 1;
    int best = 0;
    int bestEnd = 0;
    // Bit i stands for radius inner + i. Each pass measures the lowest run and clears it, so the
    // loop ends after as many passes as there are runs. Bits 0, 1, 2, 4 and 5 give lengths 3 and
    // 2; the first is kept, with edge inner + 3.
    for (DialLines::Bits rest = bits; rest != 0;) {
        const int start = dialbits::lowest(rest);
        const int length = dialbits::runUp(rest, start);
        if (length > best) {
            best = length;
            bestEnd = start + length;
        }
        rest &= ~(dialbits::ones(length) << start);
    }
    bool inRun = best > 0;
    KeepLongestRun(inRun, best, bestEnd < n ? m_geometry.innerRadius + bestEnd : m_geometry.outerRadius, t);
}

const DialLines* GraphCounter::bandLines(DialLines::Angles angles) {
    DialLinesCache& cache = m_lineCache != nullptr ? *m_lineCache : m_ownLines;
    return cache.lines(m_picture.stride(), m_geometry.innerRadius, m_geometry.outerRadius, angles);
}

void GraphCounter::ReadTraceRuns(const MonoView& picture, const ReadingGeometry& geometry) {
    setGeometry(geometry);
    setPicture(picture);
    m_thickness.clear();
    m_edge.clear();
    m_doubts.assign(static_cast<std::size_t>(std::max(m_steps, 0)), 0);
    const int steps = m_geometry.steps;
    // More steps than the buffers hold would write past their end; such a geometry leaves them
    // cleared, and FilterSamples still runs.
    if (steps > 0 && steps <= m_steps) {
        const DialLines* lines = steps == DialLines::kLines ? bandLines(DialLines::Angles::Dial) : nullptr;
        const int cx = static_cast<int>(m_geometry.cx);
        const int cy = static_cast<int>(m_geometry.cy);
        const bool inside = lines != nullptr && lines->inside(picture, cx, cy);
        for (int t = 0; t < steps; ++t) {
            // Buffers are indexed by time, the picture by dial position: with 2880 steps and
            // offset 100, time 2800 is read at position 20.
            const int p = (m_geometry.timeOffset + t) % steps;
            if (lines != nullptr) {
                scanLineBits(t, lines->line(picture, cx, cy, p, inside));
            } else {
                scanLine(t, p);
            }
        }
    }
    FilterSamples();
}

// The point at `from` is counted but never moves out, which advances over the unset points
// directly after it. From 100 to 104 with 103 and 104 set, count grows by 2 and out ends on 102.
// An empty range only sets out to `from`.
void GraphCounter::CountSetPixels(int& count, int& out, int from, int to, int p) const {
    out = from;
    for (int r = from; r <= to; ++r) {
        if (isSet(p, r)) {
            ++count;
        } else if (r == out + 1) {
            out = r;
        }
    }
}

// Leaves out untouched when the first point is unset, so the value found by CountSetPixels stands.
void GraphCounter::ExtendInward(int& count, int& out, int from, int to, int p) const {
    for (int r = from; r >= to && isSet(p, r); --r) {
        out = r;
        ++count;
    }
}

void GraphCounter::ExtendOutward(int& count, int p, int from, int to) const {
    for (int r = from; r <= to && isSet(p, r); ++r) {
        ++count;
    }
}

void GraphCounter::ReadActivityTrace(const MonoView& picture, const ReadingGeometry& geometry, int minimumThickness,
                                     int tolerance) {
    setGeometry(geometry);
    setPicture(picture);
    m_thickness.clear();
    m_edge.clear();
    m_doubts.assign(static_cast<std::size_t>(std::max(m_steps, 0)), 0);
    const int steps = m_geometry.steps;
    if (steps > 0 && steps <= m_steps) {
        const int inner = m_geometry.innerRadius;
        const int outer = m_geometry.outerRadius;
        const DialLines* lines = steps == DialLines::kLines ? bandLines(DialLines::Angles::Dial) : nullptr;
        const int cx = static_cast<int>(m_geometry.cx);
        const int cy = static_cast<int>(m_geometry.cy);
        const bool inside = lines != nullptr && lines->inside(picture, cx, cy);
        bool tracking = false;
        int c = 0;
        for (int t = 0; t < steps; ++t) {
            const int p = (t + m_geometry.timeOffset) % steps;
            DialLines::Bits bits = 0;
            if (lines != nullptr) {
                bits = lines->line(picture, cx, cy, p, inside);
            }
            // Tracking is off at t = 0, so the buffers are never read at t - 1 = -1.
            if (tracking) {
                const int previousThickness = m_thickness[t - 1];
                const int previousEdge = m_edge[t - 1];
                int count = 0;
                int out = c;
                // From the line's bits while every radius the three helpers read lies in the band.
                if (lines != nullptr && c >= inner && c <= outer + 1 && previousEdge >= inner &&
                    previousEdge <= outer + 1) {
                    const int from = c - inner;
                    const int to = previousEdge - 1 - inner;
                    if (from <= to) {
                        // The mask keeps bits from..to: for 3 and 6, ones(7) without ones(3)
                        // leaves bits 3 to 6.
                        count += dialbits::count(bits & (dialbits::ones(to + 1) & ~dialbits::ones(from)));
                        // The inverted bits turn the unset points after `from` into a run; the cap
                        // stops it at `to`, as the loop in CountSetPixels does.
                        out = c + std::min(dialbits::runUp(~bits, from + 1), to - from);
                    }
                    if (from >= 1) {
                        const int inward = dialbits::runDown(bits, from - 1);
                        count += inward;
                        if (inward > 0) {
                            out = c - inward;
                        }
                    }
                    if (previousEdge <= outer) {
                        count += dialbits::runUp(bits, previousEdge - inner);
                    }
                } else {
                    CountSetPixels(count, out, c, previousEdge - 1, p);
                    ExtendInward(count, out, c - 1, inner, p);
                    ExtendOutward(count, p, previousEdge, outer);
                }
                // Both limits are exclusive: after a thickness of 10 with tolerance 4, counts 7 to
                // 13 continue the stroke, provided they also reach minimumThickness - 1.
                if (previousThickness - tolerance < count && count < previousThickness + tolerance &&
                    count >= minimumThickness - 1) {
                    m_thickness[t] = static_cast<std::int16_t>(count);
                    // The edge is built from the count so that edge minus thickness gives back
                    // out, the start from which the next line is followed.
                    m_edge[t] = static_cast<std::int16_t>(out + count);
                    c = out;
                    continue;
                }
                // Nothing has been stored for t yet, so the full scan below can still fill it in
                // the same pass.
                tracking = false;
                m_doubts[static_cast<std::size_t>(t)] = 1;
            }
            if (lines != nullptr) {
                scanLineBits(t, bits);
            } else {
                scanLine(t, p);
            }
            c = m_edge[t] - m_thickness[t];
            // A run that is too short is not followed: the next line is then scanned in full as
            // well, without a doubt mark.
            tracking = m_thickness[t] >= minimumThickness - 1;
        }
    }
    FilterSamples();
}

// The reader's buffers must already be filled. The reader keeps the canvas pointer after the call,
// so the canvas must outlive any later drawing through it.
void DrawTrace(GraphCounter& reader, RgbCanvas& canvas, const TRecap& list, const ReadingGeometry& geometry) {
    reader.setGeometry(geometry);
    reader.setCanvas(&canvas);
    const int steps = geometry.steps;
    if (steps <= 0 || steps > reader.steps() || steps > DialTables::kSteps) {
        return;
    }
    const DialTables& trig = readerDialTables();
    for (const TActivite* activity : list) {
        const int start = activity->start();
        const int end = start + activity->duration();
        for (int t = start; t < end; ++t) {
            // An activity may run past the last step or start before 0. With 2880 steps, time 2885
            // becomes 5; time -10 leaves a remainder of -10, which the correction turns into 2870.
            int ts = t % steps;
            if (ts < 0) {
                ts += steps;
            }
            // The added steps keep the position from going negative for offsets down to -steps.
            // The sample comes from time ts, its direction from this position.
            const int position = (ts + geometry.timeOffset + steps) % steps;
            reader.DrawSample(ts, *activity, 1, trig.sinAt(position), trig.cosAt(position));
        }
    }
}
