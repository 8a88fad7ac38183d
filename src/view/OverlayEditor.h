#pragma once

#include "view/overlay/TCamembert.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>

class ImageCanvas;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class TFormActParm;
class TFormMultiAct;
class TextSource;

// Modification mode on the chart picture: the ring of activities drawn by exclusive-or on the picture's
// image, the chart window's controls it writes to (labels of the current activity, OK and Cancel, the
// multi-select apply button, the popup menu and its four commands, the cursor) and the modify-activity
// dialog it opens. Mouse events, keys (Left, Right, Delete, Ctrl+Z undo, Ctrl+Y redo) and the popup
// commands go to the ring; an error inside the ring reports failed() and the window aborts the mode.
class OverlayEditor : public QObject, public OverlayHost, public OverlayCanvas {
    Q_OBJECT
public:
    struct Controls {
        ImageCanvas* canvas = nullptr;
        QWidget* picture = nullptr; // shows the canvas; takes the cursor, anchors the popup
        QLabel* name = nullptr;     // LabelNomActi
        QLabel* start = nullptr;    // LabelDActi
        QLabel* end = nullptr;      // LabelFActi
        QWidget* reportPanel = nullptr;
        QWidget* ok = nullptr;
        QWidget* cancel = nullptr;
        QPushButton* multiApply = nullptr;
        QMenu* popup = nullptr;
        QAction* insert = nullptr;   // Insrer1
        QAction* modify = nullptr;   // Modifier1
        QAction* remove = nullptr;   // Supprimer1
        QAction* dayStart = nullptr; // DbutJour1
    };

    OverlayEditor(const Controls& controls, TFormActParm& dialog, const TextSource* texts, QObject* parent = nullptr);
    ~OverlayEditor() override;

    // The question box (language text as message; true for OK). Without one every question is answered OK.
    void setQuestion(std::function<bool(int textNumber)> ask) { m_ask = std::move(ask); }

    // Builds the ring from the chart's list, draws it and shows the edit display. The caller keeps the ring
    // (the chart record holds it); the editor works on it until confirm, cancel or discard.
    std::unique_ptr<TCamembert> begin(const OverlayGeometry& geometry, const TRecap& list,
                                      const TCamembert::Options& options);
    bool active() const { return m_ring != nullptr; }
    TCamembert* ring() const { return m_ring; }

    // OK: the day begins after a leading rest, the drawing is removed and the ring is written into the list.
    // The ring's activities are freed; the caller then destroys the ring.
    void confirm(TRecap& list);
    // Cancel: the drawing is removed and the ring's activities are freed; the list is untouched.
    void cancel();
    // After an error: the ring's activities are freed without drawing (the caller repaints the picture).
    void discard();

    // Picture events, in picture pixels.
    void mouseDown(Qt::MouseButton button, QPoint at);
    void mouseMove(QPoint at);
    void mouseUp(Qt::MouseButton button, QPoint at);
    // A press of Left, Right, Delete, Ctrl+Z or Ctrl+Y; true when the key was used.
    bool keyPress(QKeyEvent* event);

    // The "MultiSelect" box: on, or off (which clears the multi-selection).
    void setMultiSelect(bool on);
    // The apply button: the multi-activity dialog, on OK the kind for every listed activity; multi-select
    // ends either way.
    void applyMulti(TFormMultiAct& dialog);

    void undo();
    void redo();
    // The ring as a plain activity list (the totals of the chart while it is edited).
    void copyActivities(TRecap& target) const;

signals:
    // The ring's activities changed (an edit, an undo or a redo).
    void edited();
    // An edit set the chart-modified flag.
    void chartModified();
    // An operation of the ring failed; the window leaves modification mode.
    void failed(const QString& reason);
    void multiSelectEnded();

private:
    // OverlayHost
    void showCurrent(const std::string& kindCaption, const std::string& start, const std::string& end) override;
    void showDragTime(bool startLabel, const std::string& time) override;
    void setEditDisplay(bool shown) override;
    void setMultiApply(bool available) override;
    void openPopup(int x, int y) override;
    OverlayCursor cursor() const override { return m_cursor; }
    void setCursor(OverlayCursor cursor) override;
    void beep() override;
    bool askOkCancel(int textNumber) override;
    bool editActivity(TGActivite& activity, int lower, int upper, int mode) override;
    void setChartModified() override;
    std::string kindCaption(char kind) const override;
    char timeSeparator() const override;
    // OverlayCanvas
    void paintSector(const SectorFigure& figure) override;
    void drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour) override;

    // Runs a ring operation: a refused action ends quietly, any other error is reported.
    void guarded(const std::function<void()>& action);
    // A command of the popup menu on the ring being edited (none while nothing is edited).
    void runCommand(void (TCamembert::*run)(), bool setsModified);
    void updatePopup();

    Controls m_c;
    TFormActParm& m_dialog;
    const TextSource* m_texts;
    std::function<bool(int)> m_ask;
    TCamembert* m_ring = nullptr;
    OverlayCursor m_cursor = OverlayCursor::Default;
};
