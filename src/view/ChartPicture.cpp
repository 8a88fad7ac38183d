/*
 * Shows a borrowed image unscaled at the widget's top left corner, or plain white when there is
 * none, and passes mouse events to whichever callbacks are set.
 */
#include "view/ChartPicture.h"

#include <QMouseEvent>
#include <QPainter>

ChartPicture::ChartPicture(QWidget* parent) : QWidget(parent) {
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
    // Qt no longer erases the background before paintEvent, so pixels left unpainted keep their
    // old content.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartPicture::setImage(const QImage* image) {
    m_image = image;
    update();
}

void ChartPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_image && !m_image->isNull()) {
        p.drawImage(QPoint(0, 0), *m_image);
    } else {
        p.fillRect(rect(), Qt::white);
    }
}

void ChartPicture::mousePressEvent(QMouseEvent* event) {
    if (mouseDown) {
        mouseDown(event);
    }
}

void ChartPicture::mouseMoveEvent(QMouseEvent* event) {
    if (mouseMove) {
        mouseMove(event);
    }
}

void ChartPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (mouseUp) {
        mouseUp(event);
    }
}

void ChartPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    if (doubleClick) {
        doubleClick(event);
    }
}
