// The ring's popup commands, its multi-selection and its undo and redo: each one edit step of the history.
#include "view/overlay/TCamembert.h"

#include <algorithm>
#include <memory>
#include <utility>

// --- popup commands ---

PopupState TCamembert::UpdatePopupMenu() const {
    PopupState state;
    const TGActivite* s = FirstSelected();
    const std::int32_t t = m_gestures.lastClickTime();
    // A lone activity can always take an insertion. Otherwise the click must lie in the selected
    // activity, which must be longer than twice the minimum: with a minimum of 10, a span of 20 is
    // refused and 21 accepted.
    state.insert =
        count() == 1 || (s != nullptr && s->contains(t) && s->GetDuration() > 2 * m_geometry.values().minDuration);
    state.modify = state.remove = s != nullptr && count() > 1;
    // A lone activity takes the clicked time as its start; in a longer ring the first activity
    // already starts the day, so the command would change nothing.
    state.dayStart = s != nullptr && (count() == 1 || s != ring(0));
    return state;
}

void TCamembert::InsertIntoSelected() {
    TGActivite* s = FirstSelected();
    if (s == nullptr) {
        return;
    }
    const int n = m_geometry.unitsPerTurn();
    const std::int32_t t = m_gestures.lastClickTime();
    TGActivite* next = s->m_next;
    // The draft runs from the start of s to the click. Adding n before the modulo carries it over
    // the end of the dial: with n = 2880, start 2800 and click 40 it lasts 120.
    TGActivite x(0, s->start(), (t + n - s->start()) % n);
    x.m_geometry = &m_geometry.values();
    // An empty insertion would only recolour the previous activity.
    if (!m_host.editActivity(x, s->start(), next->start(), 1) || x.duration() <= 0) {
        return;
    }
    // Opened only after the dialog is accepted, so a cancelled insertion leaves the history alone.
    beginEdit();
    SetSelected(s, false);
    const std::int32_t offset = (x.start() + n - s->start()) % n;
    // A start one unit before or after the start of s snaps to it, so no one-unit remainder is
    // split off.
    if (offset == 1 || offset == n - 1) {
        x.setStart(s->start());
    }
    if (x.start() != s->start()) {
        TActivite c(*s);
        // c is a full copy of s. Its distance is cleared so that the same kilometres are not
        // handed on twice.
        if (c.isDriving()) {
            c.ClearDistance();
        }
        SplitAtCopy(x.start(), c);
    }
    TGActivite* y = SplitAtCopy(x.start() + x.duration(), x);
    if (y != nullptr) {
        SetSelected(y, true);
        SetCurrent(y);
        m_pending = static_cast<TGActivite*>(NextOf(y));
        NormaliseBefore(y);
    }
    m_host.setChartModified();
    endEdit();
}

// Kind and boundaries go through SetKind() and SetStart() so that the neighbours follow; the final
// replacement brings in the copy's other values.
void TCamembert::applyEditedCopy(TGActivite* a, const TGActivite& c) {
    const int n = m_geometry.unitsPerTurn();
    TGActivite* next = a->m_next;
    TGActivite* p = a->m_previous;
    if (c.kind() != a->kind()) {
        SetKind(a, c.kind());
    }
    const std::int32_t g = (c.start() + c.duration()) % n;
    // The boundary that moves into the other's way goes second.
    if (p->contains(g) || a->contains(g)) {
        SetStart(a, c.start());
        SetStart(next, g);
    } else {
        SetStart(next, g);
        SetStart(a, c.start());
    }
    ReplaceActivity(a, std::unique_ptr<TGActivite>(c.clone()));
}

void TCamembert::ModifySelected() {
    TGActivite* s = FirstSelected();
    if (s == nullptr) {
        return;
    }
    const int n = m_geometry.unitsPerTurn();
    TGActivite* next = s->m_next;
    TGActivite c(*s);
    c.m_previous = c.m_next = nullptr;
    // The ring does not maintain the duration field (restore() even fills in 0), so the copy needs
    // its real span worked out before it is edited.
    c.setDuration((next->start() + n - s->start()) % n);
    int lower = s->m_previous->start();
    int upper = next->m_next->start();
    // With two activities the previous and the next one are the same, and the lookups above would
    // give that one's span; the limits become the span of s itself.
    if (count() == 2) {
        lower = s->start();
        upper = next->start();
    }
    beginEdit();
    if (m_host.editActivity(c, lower, upper, 0)) {
        applyEditedCopy(s, c);
        m_host.setChartModified();
    }
    // Normalise() and endEdit() also run after a cancelled dialog, because the edit was opened
    // before it. Left open, it would absorb the next command into the same undo step.
    Normalise();
    endEdit();
}

void TCamembert::DeleteSelected() {
    TGActivite* s = FirstSelected();
    if (count() <= 1 || s == nullptr) {
        return;
    }
    // Asked before beginEdit(), so a refusal returns with no edit open.
    if (!m_host.askOkCancel(207)) {
        return;
    }
    beginEdit();
    DeleteActivity(s);
    Normalise();
    m_host.setChartModified();
    endEdit();
}

void TCamembert::SetDayStart() {
    beginEdit();
    if (count() == 1) {
        SetStart(ring(0), m_gestures.lastClickTime());
    } else if (TGActivite* s = FirstSelected()) {
        const TGActivite* current = ring(std::clamp(m_currentIndex, 0, count() - 1));
        // Only the list order turns, no time changes: with s at index 2, A B C D becomes C D A B
        // after two moves.
        for (int i = indexOf(s); i > 0; --i) {
            MoveFirstToEnd();
        }
        Normalise();
        // The current activity stays the same activity.
        if (const int index = indexOf(current); index >= 0) {
            m_currentIndex = index;
        }
    }
    endEdit();
}

void TCamembert::SetMinDuration(int halfMinutes) {
    m_geometry.setMinDuration(halfMinutes);
    // Applies the new minimum to the existing activities at once. No edit is opened here, so this
    // call records no undo step of its own.
    Normalise();
}

// --- multi-selection ---

void TCamembert::setMultiSelectMode(bool on) {
    m_multiSelect = on;
    if (!on) {
        // Only the counter is reset; the selected activities stay listed until
        // ClearMultiSelection() or ApplyMultiKind() takes them off.
        m_selectionCounter = 0;
    }
}

// Leaves a deselected, whatever the name suggests. The flag is forced on first so that
// SetSelected() sees a change from selected to unselected, and multi-selection mode is off during
// that call and then put back.
void TCamembert::selectOnlySingle(TGActivite* a) {
    const bool multi = m_multiSelect;
    m_multiSelect = false;
    a->selected = true;
    SetSelected(a, false);
    m_multiSelect = multi;
}

void TCamembert::ClearMultiSelection() {
    while (!m_multi.empty()) {
        TGActivite* a = m_multi.front();
        m_multi.erase(m_multi.begin());
        selectOnlySingle(a);
    }
    m_host.setMultiApply(false);
}

void TCamembert::ApplyMultiKind(char kind) {
    if (m_multi.empty()) {
        return;
    }
    beginEdit();
    // All are deselected before the first edit, while the ring is still unchanged.
    for (TGActivite* a : m_multi) {
        selectOnlySingle(a);
    }
    const int n = m_geometry.unitsPerTurn();
    while (!m_multi.empty()) {
        // Taken off the list first: edits below drop activities that leave the ring from the list.
        TGActivite* a = m_multi.front();
        m_multi.erase(m_multi.begin());
        // An earlier round's Normalise() may have merged this activity into a neighbour.
        if (!TRecap::contains(a)) {
            continue;
        }
        TGActivite c(*a);
        c.setDuration((a->m_next->start() + n - a->start()) % n);
        c.SetKind(kind);
        // Only driving ('C') carries a distance, so any other kind drops it.
        if (kind != 'C') {
            c.ClearDistance();
        }
        applyEditedCopy(a, c);
        Normalise();
    }
    m_host.setMultiApply(false);
    endEdit();
}

// --- undo and redo ---

RingSnapshot TCamembert::snapshot() const {
    // Durations are not stored: each span follows from the next entry's start.
    RingSnapshot s;
    s.entries.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        const TGActivite* a = ring(i);
        s.entries.push_back(RingEntry{
            a->kind(), a->start(), a->km(), a->conso(), {a->further(1), a->further(2), a->further(3)}, a->selected});
    }
    s.currentIndex = m_currentIndex;
    return s;
}

void TCamembert::restore(const RingSnapshot& s) {
    const bool wasDrawn = m_drawn;
    // The old sectors must be erased while their activities still exist, since drawing is by
    // exclusive-or and needs the same shapes again.
    if (wasDrawn) {
        SetDrawn(false);
    }
    // Everything that points into the ring is dropped before ClearAndFree() frees the activities.
    m_multi.clear();
    m_host.setMultiApply(false);
    m_selectionCounter = 0;
    m_gestures.reset();
    m_pending = nullptr;
    ClearAndFree();
    for (const RingEntry& e : s.entries) {
        auto a =
            std::make_unique<TGActivite>(e.kind, e.start, 0, e.km, e.conso, e.further[0], e.further[1], e.further[2]);
        a->selected = e.selected;
        AddActivity(std::move(a));
    }
    // Drawn only once the ring is complete, as a sector's end is its successor's start.
    if (wasDrawn) {
        SetDrawn(true);
    }
    SetCurrentIndex(s.currentIndex);
}

void TCamembert::beginEdit() {
    // An edit that is already open keeps its first snapshot, so further calls join the same step.
    if (!m_history.editOpen()) {
        m_history.open(snapshot());
    }
}

void TCamembert::endEdit() {
    if (m_history.editOpen()) {
        m_history.close(snapshot());
    }
}

void TCamembert::undo() {
    // Restoring frees every activity, including the one being dragged.
    if (m_gestures.dragging()) {
        return;
    }
    if (std::optional<RingSnapshot> s = m_history.undo(snapshot())) {
        restore(*s);
    }
}

void TCamembert::redo() {
    if (m_gestures.dragging()) {
        return;
    }
    if (std::optional<RingSnapshot> s = m_history.redo(snapshot())) {
        restore(*s);
    }
}
