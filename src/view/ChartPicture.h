#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QMouseEvent;

// A picture control: paints an image the owner draws on, and hands its mouse events to the owner.
class ChartPicture : public QWidget {
    Q_OBJECT
public:
    explicit ChartPicture(QWidget* parent = nullptr);

    // The image painted, not owned; it must outlive the widget or be reset.
    void setImage(const QImage* image);

    std::function<void(QMouseEvent*)> mouseDown;
    std::function<void(QMouseEvent*)> mouseMove;
    std::function<void(QMouseEvent*)> mouseUp;
    std::function<void(QMouseEvent*)> doubleClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    const QImage* m_image = nullptr;
};
