/*
 * Cuts the part of the chart's display bitmap around the pointer, stretches it into a fixed square
 * image and shows the widget centred on that point. The base class paints the image through the
 * pointer given once in the constructor, so showAt only redraws it and calls update().
 */
#include "view/ChartZoom.h"

#include "engine/TDisque.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kZoomSide = 200;

} // namespace

ChartZoom::ChartZoom(QWidget* parent) : ChartPicture(parent), m_image(kZoomSide, kZoomSide, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("Zoom"));
    resize(kZoomSide, kZoomSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setImage(&m_image);
    hide();
}

void ChartZoom::showAt(const TDisque& chart, QPoint at, QPoint pictureTopLeft, double xs, double ys) {
    const int x = at.x();
    const int y = at.y();
    // A quarter of the side: 50 picture pixels each way fill 200. At x = 300 and xs = 0.5 the
    // bitmap columns 500 to 700 are taken.
    const int qx = (width() / 2) / 2;
    const int qy = (height() / 2) / 2;
    const int bw = chart.displayBitmap.width();
    const int bh = chart.displayBitmap.height();
    const int left = std::max(0, static_cast<int>(std::nearbyint((x - qx) / xs)));
    const int top = std::max(0, static_cast<int>(std::nearbyint((y - qy) / ys)));
    const int right = std::min(bw, static_cast<int>(std::trunc((x + qx) / xs)));
    const int bottom = std::min(bh, static_cast<int>(std::trunc((y + qy) / ys)));
    move(pictureTopLeft.x() + x - width() / 2, pictureTopLeft.y() + y - height() / 2);
    m_image.fill(Qt::black);
    if (!chart.displayBitmap.isEmpty() && right > left && bottom > top) {
        // Wraps the chart's pixels without copying them, so the bitmap must stay unchanged until
        // the drawing is done.
        const QImage source(reinterpret_cast<const uchar*>(chart.displayBitmap.data()), bw, bh,
                            chart.displayBitmap.bytesPerLine(), QImage::Format_RGB32);
        QPainter p(&m_image);
        p.drawImage(m_image.rect(), source, QRect(left, top, right - left, bottom - top));
    }
    raise();
    show();
    update();
}
