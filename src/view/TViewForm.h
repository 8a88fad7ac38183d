#pragma once

#include <QImage>
#include <QScrollArea>

class QLabel;

// The zoom view: the rear image full size in a scrolling window; pressing a mouse button on it shows a
// magnifier around the pointer until the button is released.
class TViewForm : public QScrollArea {
    Q_OBJECT
public:
    explicit TViewForm(QWidget* parent = nullptr);

    void setPicture(const QImage& image);
    QLabel* picture() const { return m_image; }
    QLabel* magnifier() const { return m_zoom; }
    // The part of the picture the magnifier shows for a press at (x, y) of the picture.
    QRect sourceRect(int x, int y) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMagnifier(const QPoint& at);

    QImage m_picture;
    QLabel* m_image = nullptr;
    QLabel* m_zoom = nullptr;
};
