/*
 * Draws lines, circles, text and pies into an in-memory image, scaling the caller's coordinates by
 * the factors from setScale. Colours, styles and mix mode are state that the setters leave in
 * force for later drawings, so callers set them first. Each drawing opens its own painter, ends it
 * and then calls the changed callback if there is one. In the two xor modes, repeating a drawing
 * with the same state and scale restores the pixels.
 */
#include "view/ImageCanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Lines, circles and text truncate while pies round, so the same coordinate can land a pixel
// apart: 15 at scale 0.25 gives 3 here and 4 in roundScaled.
int truncScaled(int v, float s) {
    return static_cast<int>(std::trunc(static_cast<double>(v) * s));
}
int roundScaled(double v, float s) {
    return static_cast<int>(std::nearbyint(v * static_cast<double>(s)));
}

} // namespace

ImageCanvas::ImageCanvas() {
    resize(1, 1);
}

void ImageCanvas::resize(int width, int height) {
    // The old picture is lost, and the callback is not called. A side of at least 1 keeps the
    // image valid, as a painter cannot work on an empty one.
    m_image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    m_image.fill(Qt::white);
}

void ImageCanvas::setScale(float xs, float ys) {
    m_xs = xs;
    m_ys = ys;
}

QColor ImageCanvas::toQColor(std::uint32_t c) {
    // Red is in the lowest byte: 0x0000FF is red, 0xFF0000 blue.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c >> 16 & 0xFF));
}

void ImageCanvas::notify() const {
    if (changed) {
        changed();
    }
}

namespace {

// A painter set up for the canvas' mix mode: no smoothing, since blended edge pixels would not come back
// when the figure is drawn a second time.
void prepare(QPainter& p, ImageCanvas::PenMode mode) {
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    switch (mode) {
    case ImageCanvas::PenMode::Copy:
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        break;
    case ImageCanvas::PenMode::Xor:
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        break;
    case ImageCanvas::PenMode::NotXor:
        // Also undone by a second drawing, but here a white pen changes nothing, whereas in Xor a
        // black one does.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        break;
    }
}

} // namespace

void ImageCanvas::DrawImageLine(int x1, int y1, int x2, int y2) {
    if (!m_allowed || m_penStyle == Style::Clear) {
        return;
    }
    QPainter p(&m_image);
    prepare(p, m_mode);
    // Width 0 is Qt's cosmetic pen, one pixel wide; larger widths are not scaled with the picture.
    p.setPen(QPen(toQColor(m_penColour), m_penWidth > 1 ? m_penWidth : 0));
    p.drawLine(truncScaled(x1, m_xs), truncScaled(y1, m_ys), truncScaled(x2, m_xs), truncScaled(y2, m_ys));
    // The painter must be finished before the callback runs, so that the callback can read or
    // paint the image.
    p.end();
    notify();
}

void ImageCanvas::DrawImageCircle(int x, int y, int r) {
    if (!m_allowed) {
        return;
    }
    QPainter p(&m_image);
    prepare(p, m_mode);
    // The edges are scaled separately, so unequal scales turn the circle into an ellipse.
    const int left = truncScaled(x - r, m_xs);
    const int top = truncScaled(y - r, m_ys);
    const int right = truncScaled(x + r, m_xs);
    const int bottom = truncScaled(y + r, m_ys);
    if (m_fillStyle == Style::Solid) {
        // One fill of the whole disc, outline included, so that no pixel is combined twice.
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(m_brushColour));
    } else {
        p.setPen(QPen(toQColor(m_penColour), m_penWidth > 1 ? m_penWidth : 0));
        p.setBrush(Qt::NoBrush);
    }
    p.drawEllipse(QRect(left, top, right - left, bottom - top));
    p.end();
    notify();
}

void ImageCanvas::DrawImageText(int x, int y, const QString& text, int alignment) {
    QFont font(QStringLiteral("DejaVu Sans"), 8);
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    int px = truncScaled(x, m_xs);
    int py = truncScaled(y, m_ys);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    if (alignment == kAlignCentre) {
        // Text near the left or top edge is pushed back inside; the right and bottom edges are not
        // checked.
        px = std::max(0, px - w / 2);
        py = std::max(0, py - h / 2);
    } else if (alignment == kAlignBottomRight) {
        px = std::max(0, px - w);
        py = std::max(0, py - h);
    }
    QPainter p(&m_image);
    prepare(p, m_mode);
    p.setFont(font);
    p.setPen(toQColor(m_penColour));
    // Only Copy mode gets a background box; in the xor modes it would alter the pixels around the
    // letters.
    if (m_mode == PenMode::Copy && m_fillStyle == Style::Solid) {
        p.fillRect(QRect(px, py, w, h), toQColor(m_brushColour));
    }
    // drawText expects the baseline, so the ascent is added to make py the top of the text.
    p.drawText(QPoint(px, py + metrics.ascent()), text);
    p.end();
    notify();
}

void ImageCanvas::DrawImagePie(int cx, int cy, int fromDegrees, int toDegrees, int r) {
    QPainter p(&m_image);
    prepare(p, m_mode);
    const int left = roundScaled(cx - r, m_xs);
    const int top = roundScaled(cy - r, m_ys);
    const int right = roundScaled(cx + r, m_xs);
    const int bottom = roundScaled(cy + r, m_ys);
    // Degrees run counterclockwise. From 300 to 60 the difference is -240, which becomes a span of
    // 120.
    int span = toDegrees - fromDegrees;
    if (span <= 0) {
        span += 360; // equal end points make a whole disc
    }
    QPainterPath path;
    const QRectF box(left, top, right - left, bottom - top);
    path.moveTo(box.center());
    path.arcTo(box, fromDegrees, span);
    path.closeSubpath();
    // The fill colour is the pen colour while the pie is drawn.
    if (m_fillStyle == Style::Solid) {
        // No outline, so that border pixels are not combined twice in the xor modes.
        p.setPen(Qt::NoPen);
        p.setBrush(toQColor(m_penColour));
    } else {
        p.setPen(QPen(toQColor(m_penColour), m_penWidth > 1 ? m_penWidth : 0));
        p.setBrush(Qt::NoBrush);
    }
    p.drawPath(path);
    p.end();
    notify();
}

void ImageCanvas::SetImagePenColour(std::uint32_t colour) {
    // Keeps the three colour bytes and drops a possible fourth.
    m_penColour = colour & 0xFFFFFF;
}

void ImageCanvas::SetImageBrushColour(std::uint32_t colour) {
    m_brushColour = colour & 0xFFFFFF;
}

void ImageCanvas::SetImageStyles(Style pen, Style fill) {
    m_penStyle = pen;
    m_fillStyle = fill;
}

void ImageCanvas::SetImagePenMode(PenMode mode) {
    m_mode = mode;
}
