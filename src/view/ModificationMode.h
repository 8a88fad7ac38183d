#pragma once

#include "activities/ActivityColours.h"
#include "view/ActivityDialogParts.h"

#include <QObject>
#include <QString>

#include <functional>

class ChartMarks;
class ChartToolbar;
class EngineState;
class ImageCanvas;
class OverlayEditor;
class QKeyEvent;
class QMenu;
class QWidget;
class TFormActParm;
class TFormMultiAct;
class TextSource;
class TRecap;

// What the activity editing takes from the program: language texts, settings, the question and warning
// boxes, the help, and whether a chart is loaded.
struct EditingSetup {
    const TextSource* texts = nullptr;
    ActivityColours colours;
    bool kmEntry = true;
    bool multiActivityChange = true;
    std::function<bool(int textNumber)> ask;
    std::function<void(const QString&)> warn;
    std::function<void(const QString& keyword)> help;
    std::function<bool()> chartLoaded;
};

// The chart window's modification mode: the ring of the current chart's activities edited on the picture
// (through the overlay editor and its dialogs, made on first use), the toolbar's editing controls, and OK,
// Cancel and the abort after an error. The mode is on while the current chart holds a ring.
class ModificationMode : public QObject {
    Q_OBJECT
public:
    // window: the chart window, parent of the popup menu and the dialogs; picture: the widget showing the canvas.
    ModificationMode(EngineState& state, ChartToolbar& toolbar, ChartMarks& marks, ImageCanvas& canvas,
                     QWidget& picture, QWidget& window);

    void setEditingSetup(const EditingSetup& setup);
    // What the activity dialogs take from the setup (texts, colours, km entry, help and warning boxes).
    ActivityDialogSetup activityDialogSetup() const;

    bool active() const;
    // The edit display was shown since the last reset of the drawing state.
    bool display() const { return m_display; }
    void endDisplay() { m_display = false; }

    void enter();
    void confirm();
    void cancel();
    void abort();
    // Left, Right, Delete, Ctrl+Z and Ctrl+Y while active; true when used.
    bool key(QKeyEvent* event);
    // The activities as they are being edited (the totals while editing).
    void editedActivities(TRecap& target) const;
    // The overlay editor (none before the first modification).
    OverlayEditor* editor() const { return m_editor; }

signals:
    void rearViewCloseRequested();
    void helpKeywordChanged(const QString& keyword);
    void activityWindowsCloseRequested();
    void assignmentLocked(bool locked);
    void drawingStateReset();
    void activitiesBeingEdited();
    void chartModified();
    void modificationConfirmed();
    void modificationCancelled();
    void readAgainRequested();
    // The chart window resets its drawing state (calibration, cursor, pen, edit display).
    void resetRequested();

private:
    void ensureEditor();
    void multiClicked();
    void multiApplyClicked();

    EngineState& m_state;
    ChartToolbar& m_toolbar;
    ChartMarks& m_marks;
    ImageCanvas& m_canvas;
    QWidget& m_picture;
    QWidget& m_window;
    QMenu* m_popup = nullptr;
    EditingSetup m_editing;
    bool m_display = false;
    TFormActParm* m_actParm = nullptr;
    TFormMultiAct* m_multiAct = nullptr;
    OverlayEditor* m_editor = nullptr;
};
