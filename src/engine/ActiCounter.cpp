#include "engine/ActiCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "activities/TActivite.h"
#include "activities/TRecap.h"

namespace {

int roundInt(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

ActiCounter::ActiCounter(std::int16_t* thickness, const Thresholds& thresholds, std::int32_t steps, std::int16_t* edge)
    : GraphCounter(thickness, thresholds, steps, edge) {}

char ActiCounter::KindOfThickness(int thickness) const {
    if (thickness >= m_thresholds[kDriving] - 1) {
        return 'C';
    }
    if (thickness >= m_thresholds[kWork] - 1) {
        return 'T';
    }
    if (thickness < m_thresholds[kAvailability] - 1) {
        return 'R';
    }
    return 'D';
}

int ActiCounter::tolerance() const {
    const int d = m_thresholds[kDriving];
    const int w = m_thresholds[kWork];
    const int a = m_thresholds[kAvailability];
    return std::max(2, std::min({d - w, w - a, a}) - 2);
}

std::uint32_t ActiCounter::TraceColour(const TActivite& activity) const {
    return activity.KindColour(m_colours, 0x000000);
}

void ActiCounter::DrawSample(int t, const TActivite& activity, int width, float sinValue, float cosValue) {
    if (activity.isRest() || m_canvas == nullptr) {
        return;
    }
    const int e = m_edge[t];
    const int thick = m_thickness[t];
    m_canvas->setPenColour(TraceColour(activity));
    m_canvas->setPenWidth(width);
    const auto cx = static_cast<int>(m_geometry.cx);
    const auto cy = static_cast<int>(m_geometry.cy);
    drawLineKeepPen(cx + roundInt((e - 1) * static_cast<double>(cosValue)),
                    cy - roundInt((e - 1) * static_cast<double>(sinValue)),
                    cx + roundInt((e - thick) * static_cast<double>(cosValue)),
                    cy - roundInt((e - thick) * static_cast<double>(sinValue)));
}

void ActiCounter::FilterSamples() {
    const int n = m_thickness.length();
    const int noise = m_noiseThreshold;
    long long sum = 0;
    int count = 0;
    for (int t = 0; t < n; ++t) {
        if (m_thickness[t] > noise) {
            sum += m_edge[t] - m_thickness[t];
            ++count;
        }
    }
    const int meanInner = count > 0 ? roundInt(static_cast<double>(sum) / count) : 0;
    const int band = roundInt(m_resolution * 0.075);
    const int cap = m_thresholds[kDriving] + roundInt(m_resolution * 0.02);
    for (int t = 0; t < n; ++t) {
        if (std::abs(meanInner + m_thickness[t] - m_edge[t]) > band) {
            m_thickness[t] = 0;
            m_edge[t] = 0;
        }
        if (m_thickness[t] > cap) {
            m_edge[t] = static_cast<std::int16_t>(m_edge[t] - m_thickness[t] + cap);
            m_thickness[t] = static_cast<std::int16_t>(cap);
        }
        if (t > 0 && m_edge[t - 1] - m_thickness[t - 1] > m_edge[t]) {
            m_thickness[t] = 0;
            m_edge[t] = 0;
        }
    }
}

void ActiCounter::appendDay(TRecap& list) const {
    const int n = m_thickness.length();
    for (int t = 0; t < n; ++t) {
        list.AppendSample(KindOfThickness(m_thickness[t]));
    }
}

void ActiCounter::BuildList(TRecap& list) {
    GraphCounter::BuildList(list);
    m_wantsBeep = false;
    appendDay(list);
    if (list.count() == 1 && !list.first()->isRest()) {
        // A whole day of one activity is a misread (a black or blank band), not a day of driving.
        list.RemoveIfOnly(list.first());
        m_thickness.clear();
        appendDay(list);
        m_wantsBeep = list.count() == 1;
    }
}

void ActiCounter::WriteBack(const TRecap& list, const ReadingGeometry& geometry) {
    setGeometry(geometry);
    const int steps = m_steps;
    for (const TActivite* a : list) {
        int value = 0;
        switch (a->kind()) {
        case 'C':
            value = m_thresholds[kDriving] - 1;
            break;
        case 'T':
            value = m_thresholds[kWork] - 1;
            break;
        case 'D':
            value = m_thresholds[kAvailability] - 1;
            break;
        default:
            continue;
        }
        const int end = a->start() + a->duration();
        for (int t = a->start(); t < end; ++t) {
            const int i = ((t % steps) + steps) % steps;
            m_thickness[i] = static_cast<std::int16_t>(value);
            m_edge[i] = static_cast<std::int16_t>(value + m_geometry.outerRadius);
        }
    }
}
