#pragma once

#include "activities/ActivityColours.h"
#include "activities/TRecap.h"
#include "view/overlay/OverlayCanvas.h"
#include "view/overlay/OverlayGeometry.h"
#include "view/overlay/OverlayHost.h"
#include "view/overlay/RingGeometry.h"
#include "view/overlay/RingGestures.h"
#include "view/overlay/RingHistory.h"
#include "view/overlay/SectorPainter.h"
#include "view/overlay/TGActivite.h"

#include <cstdint>
#include <memory>
#include <vector>

// The ring of activities edited over the chart picture in modification mode. It covers the whole dial
// without gap or overlap, in list order from the activity that starts the day; each element's successor is
// the next one, the last element's successor the first.
//
// Mouse gestures and keys (RingGestures) and the popup commands become edits of the ring. Every change of
// what a sector shows is drawn by exclusive-or (SectorPainter): the sector once with the colours it was last
// drawn with (which erases it) and once with the new ones, so the picture is never repainted while editing.
// Each gesture or command is one step of the undo history (RingHistory).
//
// The ring owns its activities until the chart window frees them (freeAll). Errors other than a refused
// action propagate to the chart window, which discards the ring.

class TCamembert : public TRecap {
public:
    struct Options {
        ActivityColours colours;
        // A boundary dragged past a neighbour's boundary squeezes that neighbour out and the drag goes on.
        bool multiActivityChange = true;
    };
    using Key = RingKey;

    // A ring of one rest activity starting at firstStart.
    TCamembert(const OverlayGeometry& geometry, std::int32_t firstStart, OverlayHost& host, OverlayCanvas& canvas,
               const Options& options);
    ~TCamembert() override;
    TCamembert(TCamembert&&) = delete;
    TCamembert& operator=(TCamembert&&) = delete;

    // Builds the ring from the chart's list: gaps become rest. Returns the count.
    int LoadFrom(const TRecap& list);
    // Normalises, frees the target's activities and appends one plain activity per ring activity.
    int ExportTo(TRecap& list);
    // Appends one plain activity per ring activity to target, as ExportTo would, without normalising.
    void copyTo(TRecap& target) const;
    // Frees every activity of the ring and empties it (nothing is drawn).
    void freeAll();

    // Sets the drawn flag and draws every sector once (calling it again removes them).
    void SetDrawn(bool drawn);
    bool drawn() const { return m_drawn; }
    void EnterEditDisplay();
    void LeaveEditDisplay();

    // Mouse on the picture (picture pixels); left is the left button.
    void OverlayMouseDown(bool left, int x, int y) { m_gestures.mouseDown(left, x, y); }
    void OverlayMouseMove(int x, int y) { m_gestures.mouseMove(x, y); }
    void OverlayMouseUp(bool left, int x, int y) { m_gestures.mouseUp(left, x, y); }
    void OverlayKeyUp(Key key) { m_gestures.keyUp(key); }

    // --- popup commands (at the last right click) ---
    PopupState UpdatePopupMenu() const;
    void InsertIntoSelected();
    void ModifySelected();
    void DeleteSelected();
    void SetDayStart();

    // --- multi-selection (the chart window's "MultiSelect" box) ---
    void setMultiSelectMode(bool on);
    bool multiSelectMode() const { return m_multiSelect; }
    void resetSelectionCounter() { m_selectionCounter = 0; }
    int selectionCounter() const { return m_selectionCounter; }
    void ClearMultiSelection();
    void ApplyMultiKind(char kind);
    const std::vector<TGActivite*>& multiSelection() const { return m_multi; }

    void SetMinDuration(int halfMinutes);

    // --- undo and redo of the edits of this ring (one drag gesture, one command = one step) ---
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    void undo();
    void redo();
    // Counts the recorded edits, undos and redos: a change means the ring's activities changed.
    int revision() const { return m_history.revision(); }

    // --- geometry and queries ---
    const OverlayGeometry& geometry() const { return m_geometry.values(); }
    std::int32_t PositionOfTime(std::int32_t t) const { return m_geometry.positionOfTime(t); }
    std::int32_t TimeOfPosition(std::int32_t p) const { return m_geometry.timeOfPosition(p); }
    // The time under a picture point.
    std::int32_t timeAt(int x, int y) const { return m_geometry.timeAt(x, y); }
    // The picture point of a time at a radius (bitmap pixels).
    void pointOfTime(std::int32_t t, double radius, int& x, int& y) const { m_geometry.pointOfTime(t, radius, x, y); }
    OverlayCursor CursorAt(int x, int y) const { return m_gestures.cursorAt(x, y); }
    static OverlayCursor CursorForPosition(int p, int n) { return RingGeometry::cursorForPosition(p, n); }
    TGActivite* ring(int index) const { return static_cast<TGActivite*>(at(index)); }
    TGActivite* FirstSelected() const;
    // The selected activity when t is at one of its boundaries: itself at its start, its successor at its end.
    TGActivite* BoundaryAt(std::int32_t t) const;
    int currentIndex() const { return m_currentIndex; }
    TGActivite* dragTarget() const { return m_gestures.dragTarget(); }
    bool dragging() const { return m_gestures.dragging(); }
    int lastDragPosition() const { return m_gestures.lastDragPosition(); }
    // The activity after an insertion, normalised once the selection leaves the inserted one.
    TGActivite* pendingActivity() const { return m_pending; }

    // --- ring edits (also used by the commands above) ---
    void SetSelected(TGActivite* a, bool selected);
    void SelectAt(int x, int y);
    void SelectOnly(TGActivite* x);
    void SetCurrent(TGActivite* a);
    void SetCurrentIndex(int index);
    void SetStart(TGActivite* a, std::int32_t t);
    TGActivite* SplitAt(std::int32_t t, char kind);
    TGActivite* SplitAtCopy(std::int32_t t, const TActivite& source);
    void NormaliseBefore(const TGActivite* x);

    bool IsTooShort(const TActivite* a) const override;
    void ShareDistance(TActivite* first, TActivite* second) override;
    void SetKind(TActivite* a, char kind) override;
    void Normalise() override;
    void DeleteActivity(TActivite* a) override;

    // Draws the sector of a (by exclusive-or) while the ring is drawn.
    void DrawSector(const TGActivite* a);

private:
    friend class RingGestures;

    void AddActivity(std::unique_ptr<TGActivite> a);
    void InsertActivityAt(int index, std::unique_ptr<TGActivite> a);
    // Takes a out of the ring and hands it back to the caller, who frees it.
    std::unique_ptr<TGActivite> RemoveActivity(TGActivite* a);
    void ReplaceActivity(TGActivite* old, std::unique_ptr<TGActivite> replacement);
    void link(TGActivite* a);
    void drawAll();
    void selectOnlySingle(TGActivite* a);
    // The activity after an insertion is waiting and the selection has left the inserted one.
    bool pendingLeftBehind() const { return m_pending != nullptr && indexOf(m_pending) != m_currentIndex; }
    // Gives a the kind and span of its edited copy c (the modify dialog, the multi-selection's kind) and puts
    // the copy in its place.
    void applyEditedCopy(TGActivite* a, const TGActivite& c);

    RingSnapshot snapshot() const;
    void restore(const RingSnapshot& s);
    void beginEdit();
    void endEdit();

    RingGeometry m_geometry;
    OverlayHost& m_host;
    SectorPainter m_painter;
    RingGestures m_gestures;
    RingHistory m_history;

    TGActivite* m_pending = nullptr;
    int m_currentIndex = 0;
    std::vector<TGActivite*> m_multi;
    bool m_drawn = false;
    bool m_multiSelect = false;
    int m_selectionCounter = 0;
    bool m_multiChange = false;
    // A normalisation merged neighbours (a squeezing drag goes on from the boundary beside it).
    bool m_merged = false;
};
