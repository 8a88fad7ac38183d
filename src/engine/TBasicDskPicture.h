#pragma once

#include "engine/DialTables.h"
#include "engine/ReadingGeometry.h"
#include "engine/TraceCanvas.h"

// The dial trigonometry tables the trace readers use, filled once on first use.
const DialTables& readerDialTables();

// Rounds to the nearest integer, ties to even, as std::lrint does under the default rounding mode, without a
// library call: adding and taking away 1.5 x 2^52 leaves the rounded value (|value| well below 2^31).
inline int roundHalfEven(double value) {
    constexpr double kShift = 6755399441055744.0;
    return static_cast<int>((value + kShift) - kShift);
}

// Base of every trace reader: the reading geometry it works with, the 1-bit picture it samples and the
// display raster it draws on (neither owned). The geometry is copied in at the start of each sampling or
// drawing pass.
class TBasicDskPicture {
public:
    TBasicDskPicture() : m_trig(&readerDialTables()) {}
    virtual ~TBasicDskPicture() = default;

    TBasicDskPicture(const TBasicDskPicture&) = delete;
    TBasicDskPicture& operator=(const TBasicDskPicture&) = delete;

    const ReadingGeometry& geometry() const { return m_geometry; }
    void setGeometry(const ReadingGeometry& geometry) { m_geometry = geometry; }
    const MonoView& picture() const { return m_picture; }
    void setPicture(const MonoView& picture) { m_picture = picture; }
    RgbCanvas* canvas() const { return m_canvas; }
    void setCanvas(RgbCanvas* canvas) { m_canvas = canvas; }

    // Whether the point of dial position p (0..steps - 1) at radius r of the sampled picture is set.
    bool isSet(int p, int r) const {
        return m_picture.isSet(
            static_cast<int>(m_geometry.cx) + roundHalfEven(r * static_cast<double>(m_trig->cosAt(p))),
            static_cast<int>(m_geometry.cy) - roundHalfEven(r * static_cast<double>(m_trig->sinAt(p))));
    }

    // Drawing primitives on the display raster; they do nothing without one.
    void moveTo(int x, int y) const {
        if (m_canvas) {
            m_canvas->moveTo(x, y);
        }
    }
    void lineTo(int x, int y) const {
        if (m_canvas) {
            m_canvas->lineTo(x, y);
        }
    }
    void drawLineKeepPen(int x0, int y0, int x1, int y1) const {
        if (m_canvas) {
            m_canvas->drawLineKeepPen(x0, y0, x1, y1);
        }
    }

protected:
    const DialTables* m_trig;
    ReadingGeometry m_geometry;
    MonoView m_picture;
    RgbCanvas* m_canvas = nullptr;
};
