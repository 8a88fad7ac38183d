#pragma once

#include "view/ActivityWindow.h"
#include "view/table/LinearGraph.h"

#include <QImage>
#include <QLabel>

class QPushButton;
class TActivite;
class TRecap;

// The linear graph ("Graphique linéaire"): the day as four rows of six hours with a coloured bar per
// activity and a mark over the current one. Clicks and the arrow keys choose the current activity; its
// popup commands edit the list and set the chart-modified flag.
class TFormGraph : public ActivityWindow {
    Q_OBJECT
public:
    // The picture's size, fixed for the window's life: four rows of 65 pixels, so that a bar leaving the last row
    // lands on the first row's baseline.
    static constexpr QSize kPictureSize{620, 260};

    explicit TFormGraph(ActivityWindowsLink& link, QWidget* parent = nullptr);

    // Draws the whole graph again; the first activity becomes current and is marked.
    void RedrawGraph();
    // Makes an activity current and moves the mark to it, without telling the link.
    void selectActivity(TActivite* activity);
    const QImage& picture() const { return m_image; }
    const LinearGraph& geometry() const { return m_graph; }
    QString infoText() const;
    QWidget* pictureWidget() const { return m_picture; }
    // Opens and closes the activity table; its caption says which it will do.
    QPushButton* tableButton() const { return m_tableButton; }

    // A mouse release on the picture at picture coordinates, for a window of `dpi` pixels per inch.
    void ImageGraphMouseUp(QPoint at, int dpi);

signals:
    void tableRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Insrer1Click();
    void Modifier1Click();
    void DbutJour1Click();
    void PopupMenuActPopup();

private:
    // Runs an edit command on a list that is not empty; an error closes the window.
    void runCommand(const std::function<void(TRecap& list)>& command);
    void mark(const QColor& colour);
    void moveCurrent(TActivite* activity);
    void updateInfo();

    LinearGraph m_graph;
    QImage m_image;
    QLabel* m_picture = nullptr;
    QLabel* m_info = nullptr;
    QPushButton* m_tableButton = nullptr;
};
