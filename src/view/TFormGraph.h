#pragma once

#include "view/table/LinearGraph.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

class ActivityWindowsLink;
class QAction;

class QMenu;
class QPushButton;
class TActivite;

// The linear graph ("Graphique linéaire"): the day as four rows of six hours with a coloured bar per
// activity and a mark over the current one. Clicks and the arrow keys choose the current activity; its
// popup commands edit the list and set the chart-modified flag.
class TFormGraph : public QWidget {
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
    bool modified() const { return m_modified; }
    QMenu* popupMenu() const { return m_popup; }
    QWidget* pictureWidget() const { return m_picture; }
    // Opens and closes the activity table; its caption says which it will do.
    QPushButton* tableButton() const { return m_tableButton; }

    // A mouse release on the picture at picture coordinates, for a window of `dpi` pixels per inch.
    void ImageGraphMouseUp(QPoint at, int dpi);

signals:
    void commandFailed(const QString& what);
    void tableRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void Insrer1Click();
    void Modifier1Click();
    void DbutJour1Click();
    void OKBtnClick();
    void HelpBtnClick();
    void PopupMenuActPopup();

private:
    template <typename Command>
    void runCommand(Command command);
    void mark(const QColor& colour);
    void moveCurrent(TActivite* activity);
    void updateInfo();

    ActivityWindowsLink& m_link;
    LinearGraph m_graph;
    QImage m_image;
    QLabel* m_picture = nullptr;
    QLabel* m_info = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_insert = nullptr;
    QAction* m_change = nullptr;
    QAction* m_dayStart = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
    QPushButton* m_tableButton = nullptr;
    bool m_modified = false;
};
