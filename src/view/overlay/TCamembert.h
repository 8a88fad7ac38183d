#pragma once

#include "activities/ActivityColours.h"
#include "activities/TRecap.h"
#include "view/overlay/OverlayCanvas.h"
#include "view/overlay/OverlayGeometry.h"
#include "view/overlay/OverlayHost.h"
#include "view/overlay/TGActivite.h"

#include <array>
#include <cstdint>
#include <vector>

// The ring of activities edited over the chart picture in modification mode. It covers the whole dial
// without gap or overlap, in list order from the activity that starts the day; each element's successor is
// the next one, the last element's successor the first.
//
// Mouse gestures (press, move, release on the picture), keys and the popup commands become edits. Every
// change of what a sector shows is drawn by exclusive-or: the sector once with the colours it was last
// drawn with (which erases it) and once with the new ones, so the picture is never repainted while editing.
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

    // A ring of one rest activity starting at firstStart.
    TCamembert(const OverlayGeometry& geometry, std::int32_t firstStart, OverlayHost& host, OverlayCanvas& canvas,
               const Options& options);
    ~TCamembert() override;

    // Builds the ring from the chart's list: gaps become rest. Returns the count.
    int LoadFrom(const TRecap& list);
    // Normalises, frees the target's activities and appends one plain activity per ring activity.
    int ExportTo(TRecap& list);
    // Frees every activity of the ring and empties it (nothing is drawn).
    void freeAll();

    // Sets the drawn flag and draws every sector once (calling it again removes them).
    void SetDrawn(bool drawn);
    bool drawn() const { return m_drawn; }
    void EnterEditDisplay();
    void LeaveEditDisplay();

    // Mouse on the picture (picture pixels); left is the left button.
    void OverlayMouseDown(bool left, int x, int y);
    void OverlayMouseMove(int x, int y);
    void OverlayMouseUp(bool left, int x, int y);
    enum class Key { Left, Right, Delete };
    void OverlayKeyUp(Key key);

    PopupState UpdatePopupMenu() const;
    void InsertIntoSelected();
    void ModifySelected();
    void DeleteSelected();
    void SetDayStart();

    // Multi-selection (the chart window's "MultiSelect" box).
    void setMultiSelectMode(bool on);
    bool multiSelectMode() const { return m_multiSelect; }
    void resetSelectionCounter() { m_selectionCounter = 0; }
    int selectionCounter() const { return m_selectionCounter; }
    void ClearMultiSelection();
    void ApplyMultiKind(char kind);
    const std::vector<TGActivite*>& multiSelection() const { return m_multi; }
    void clearRestartDrag() { m_restartDrag = false; }

    void SetMinDuration(int halfMinutes);

    // Undo and redo of the edits of this ring (one drag gesture, one command = one step).
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    void undo();
    void redo();
    // Counts the recorded edits, undos and redos: a change means the ring's activities changed.
    int revision() const { return m_revision; }
    // Appends one plain activity per ring activity to target, as ExportTo would, without normalising.
    void copyTo(TRecap& target) const;

    // --- geometry and queries ---
    const OverlayGeometry& geometry() const { return m_geometry; }
    std::int32_t PositionOfTime(std::int32_t t) const;
    std::int32_t TimeOfPosition(std::int32_t p) const;
    // The time under a picture point.
    std::int32_t timeAt(int x, int y) const;
    // The picture point of a time at a radius (bitmap pixels).
    void pointOfTime(std::int32_t t, double radius, int& x, int& y) const;
    TGActivite* ring(int index) const { return static_cast<TGActivite*>(at(index)); }
    TGActivite* FirstSelected() const;
    int currentIndex() const { return m_currentIndex; }
    TGActivite* dragTarget() const { return m_dragTarget; }
    bool dragging() const { return m_dragging; }
    int lastDragPosition() const { return m_lastDragPosition; }
    TGActivite* pendingActivity() const { return m_pending; }
    OverlayCursor CursorAt(int x, int y) const;
    static OverlayCursor CursorForPosition(int p, int n);
    TGActivite* BoundaryAt(std::int32_t t) const;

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

    // --- drawing ---
    void DrawSector(const TGActivite* a);
    // The colours a sector of this kind and selection is drawn with (drawing mode of the geometry).
    void sectorColours(const TGActivite* a, std::uint32_t& pen, std::uint32_t& fill, int& width) const;
    static std::uint32_t dark(std::uint32_t colour);

private:
    struct Entry {
        char kind;
        std::int32_t start, km, conso, f1, f2, f3;
        bool selected;
        bool operator==(const Entry& o) const {
            return kind == o.kind && start == o.start && km == o.km && conso == o.conso && f1 == o.f1 && f2 == o.f2 &&
                   f3 == o.f3;
        }
    };
    struct Snapshot {
        std::vector<Entry> entries;
        int currentIndex = 0;
    };

    void AddActivity(TGActivite* a);
    void InsertActivityAt(int index, TGActivite* a);
    int RemoveActivity(TGActivite* a);
    void ReplaceActivity(TGActivite* old, TGActivite* replacement);
    void link(TGActivite* a);
    void drawSectorArc(const TGActivite* a, std::int32_t t1, std::int32_t t2);
    void drawAll();
    void DrawDragLine(int p);
    void dragLine(int p);
    void mouseDown(bool left, int x, int y, bool restart);
    bool inNeighbourRange(const TGActivite* target, std::int32_t t) const;
    std::int32_t NextStartAfter(std::int32_t t0) const;
    std::int32_t LastStartAtOrBefore(std::int32_t t0) const;
    void selectOnlySingle(TGActivite* a);

    Snapshot snapshot() const;
    void restore(const Snapshot& s);
    void beginEdit();
    void endEdit();

    OverlayGeometry m_geometry;
    OverlayHost& m_host;
    OverlayCanvas& m_canvas;
    Options m_options;
    float m_unitsPerRadian = 0.0f;
    std::array<std::array<std::uint32_t, 5>, 2> m_penTable{};
    std::array<std::array<std::uint32_t, 5>, 2> m_fillTable{};

    TGActivite* m_dragTarget = nullptr;
    TGActivite* m_pending = nullptr;
    int m_lastDragPosition = -1;
    int m_lastClickX = 0;
    int m_lastClickY = 0;
    int m_currentIndex = 0;
    std::vector<TGActivite*> m_multi;
    bool m_dragging = false;
    bool m_drawn = false;

    bool m_multiSelect = false;
    int m_selectionCounter = 0;
    bool m_multiChange = false;
    bool m_restartDrag = false;
    bool m_merged = false;
    bool m_movingForward = false;
    int m_previousDragPosition = 0;
    std::int32_t m_t0 = 0;

    bool m_editOpen = false;
    Snapshot m_editBefore;
    std::vector<Snapshot> m_undo;
    std::vector<Snapshot> m_redo;
    int m_revision = 0;
};
