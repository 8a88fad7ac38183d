/*
 * Shows a picture at full size in a scrolling window with a magnifier that appears while a mouse
 * button is held. The image label's mouse events are caught by the event filter, which places,
 * fills and hides the magnifier. The magnified pixels are drawn from m_picture, so setPicture
 * keeps the image as well as displaying it.
 */
#include "view/TViewForm.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

TViewForm::TViewForm(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ViewForm"));
    setWindowTitle(QStringLiteral("View Form"));
    setWindowFlag(Qt::Window);
    m_image = new QLabel;
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setToolTip(QStringLiteral("Click to zoom"));
    m_image->installEventFilter(this);
    setWidget(m_image);
    // A child of the viewport and not of the image, so it does not scroll along and must be placed
    // in viewport coordinates.
    m_zoom = new QLabel(viewport());
    m_zoom->setObjectName(QStringLiteral("Zoom"));
    m_zoom->setFixedSize(250, 160);
    m_zoom->setFrameShape(QFrame::Box);
    m_zoom->hide();
}

void TViewForm::setPicture(const QImage& image) {
    m_picture = image;
    m_image->setPixmap(QPixmap::fromImage(image));
    m_image->resize(image.size());
}

QRect TViewForm::sourceRect(int x, int y) const {
    // Reaching a quarter of the magnifier's size each way gives about twofold zoom: 250 by 160
    // makes 62 and 40, so a press at (100, 100) takes (38, 60) to (162, 140). Near an edge the
    // rectangle is cut short.
    const int qx = (m_zoom->width() / 2) / 2;
    const int qy = (m_zoom->height() / 2) / 2;
    const QPoint from(std::max(0, x - qx), std::max(0, y - qy));
    const QPoint to(std::min(m_image->width(), x + qx), std::min(m_image->height(), y + qy));
    return QRect(from, to);
}

void TViewForm::showMagnifier(const QPoint& at) {
    const QRect source = sourceRect(at.x(), at.y());
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // The press is in image coordinates: at (500, 300), scrolled by (200, 100), it lies at (300,
    // 200) in the viewport, and the magnifier's corner goes to (175, 120).
    m_zoom->move(at - scroll - QPoint(m_zoom->width() / 2, m_zoom->height() / 2));
    QImage view(m_zoom->size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before drawing.
    view.fill(Qt::white);
    {
        QPainter p(&view);
        p.drawImage(QRect(QPoint(0, 0), m_zoom->size()), m_picture, source);
    }
    m_zoom->setPixmap(QPixmap::fromImage(view));
    m_zoom->show();
    m_zoom->raise();
}

bool TViewForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_image) {
        if (event->type() == QEvent::MouseButtonPress) {
            showMagnifier(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // Qt sends the release to the widget that took the press, so this also runs when the
            // pointer has left the image.
            m_zoom->hide();
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
