#pragma once

#include "view/ChartPicture.h"

#include <QImage>
#include <QPoint>

class TDisque;

// The magnifier over the chart picture: a square showing the chart's display bitmap around the pointer at
// twice the size. It lets the mouse through to the picture under it.
class ChartZoom : public ChartPicture {
    Q_OBJECT
public:
    explicit ChartZoom(QWidget* parent);

    // Centred on picture point at of a picture placed at pictureTopLeft in the parent; xs, ys: the picture's
    // display scale.
    void showAt(const TDisque& chart, QPoint at, QPoint pictureTopLeft, double xs, double ys);

private:
    QImage m_image;
};
