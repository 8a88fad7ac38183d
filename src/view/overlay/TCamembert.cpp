/*
 * Keeps the activities of the dial as a cyclic list in which each one ends where the next one
 * starts, and keeps the picture in step with it. Edits come down to two moves: SplitAtCopy cuts an
 * activity in two, and DeleteActivity lets the successor take over the place of the one removed.
 * Normalise uses the latter to drop short activities and merge equal kinds. Drawing is by
 * exclusive-or, so a sector must be drawn once with its old values before a change and once with
 * the new ones after it.
 */
#include "view/overlay/TCamembert.h"

#include "activities/TimeText.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

TCamembert::TCamembert(const OverlayGeometry& geometry, std::int32_t firstStart, OverlayHost& host,
                       OverlayCanvas& canvas, const Options& options)
    : m_geometry(geometry), m_host(host), m_painter(m_geometry, canvas, options.colours),
      m_gestures(*this, m_geometry, m_painter, host, options.multiActivityChange) {
    // Splits need an activity to cut and LoadFrom reads ring(count() - 1), so the ring never
    // starts out empty.
    AddActivity(std::make_unique<TGActivite>('R', firstStart % m_geometry.unitsPerTurn(), firstStart));
}

TCamembert::~TCamembert() {
    freeAll();
}

void TCamembert::freeAll() {
    // The raw pointers go first, since ClearAndFree destroys the activities they point at.
    m_multi.clear();
    m_gestures.dropTarget();
    m_pending = nullptr;
    ClearAndFree();
}

TGActivite* TCamembert::FirstSelected() const {
    for (int i = 0; i < count(); ++i) {
        if (ring(i)->selected) {
            return ring(i);
        }
    }
    return nullptr;
}

// Tests only the first selected activity. The result is the activity whose start is the boundary,
// so the end of the selected one yields its successor; where both are near, the start wins.
TGActivite* TCamembert::BoundaryAt(std::int32_t t) const {
    TGActivite* s = FirstSelected();
    if (s == nullptr) {
        return nullptr;
    }
    if (s->IsNearStart(t)) {
        return s;
    }
    if (s->IsNearNextStart(t)) {
        return s->m_next;
    }
    return nullptr;
}

// --- ring maintenance ---

void TCamembert::link(TGActivite* a) {
    // The neighbours come from list order, so a must already be in its place. Both directions are
    // written, which keeps m_next and m_previous mirrored.
    auto* p = static_cast<TGActivite*>(PreviousCyclic(a));
    auto* n = static_cast<TGActivite*>(NextCyclic(a));
    a->m_previous = p;
    p->m_next = a;
    a->m_next = n;
    n->m_previous = a;
}

void TCamembert::AddActivity(std::unique_ptr<TGActivite> a) {
    a->m_geometry = &m_geometry.values();
    // The list holds raw pointers and owns the activity from here until RemoveActivity or freeAll.
    TGActivite* added = a.release();
    add(added);
    link(added);
}

void TCamembert::InsertActivityAt(int index, std::unique_ptr<TGActivite> a) {
    a->m_geometry = &m_geometry.values();
    TGActivite* added = a.release();
    insert(index, added);
    link(added);
}

std::unique_ptr<TGActivite> TCamembert::RemoveActivity(TGActivite* a) {
    // Taken while a is still in the list; linking p again after the removal closes the gap.
    auto* p = static_cast<TGActivite*>(PreviousCyclic(a));
    a->m_geometry = nullptr;
    remove(a);
    std::unique_ptr<TGActivite> removed(a);
    // The multi-selection and the drag never point at an activity that left the ring.
    std::erase(m_multi, a);
    if (m_gestures.dragTarget() == a) {
        m_gestures.dropTarget();
    }
    if (m_pending == a) {
        m_pending = nullptr;
    }
    if (!isEmpty() && p != a) {
        link(p);
    }
    a->m_previous = a->m_next = nullptr;
    return removed;
}

void TCamembert::ReplaceActivity(TGActivite* old, std::unique_ptr<TGActivite> replacement) {
    const bool wasSelected = old->selected;
    // Asked before the removal, which would lose the place. The old activity is destroyed on
    // return, so callers must not use the pointer afterwards.
    const int index = indexOf(old);
    const std::unique_ptr<TGActivite> removed = RemoveActivity(old);
    TGActivite* added = replacement.get();
    InsertActivityAt(index, std::move(replacement));
    if (wasSelected) {
        SetCurrent(added);
    }
}

// --- building and exporting ---

int TCamembert::LoadFrom(const TRecap& list) {
    for (const TActivite* a : list) {
        try {
            TGActivite* l = ring(count() - 1);
            // The last activity is the part not yet filled. For a 'D' of duration 50 at 100 on a
            // ring starting at 0, the first cut leaves 'R' on 0-100, the second puts 'D' on
            // 100-150, and the remainder starts at 150.
            if (l->contains(a->start()) && l->start() != a->start()) {
                SplitAt(a->start(), 'R');
            }
            SplitAtCopy(a->start() + a->duration(), *a);
        } catch (const std::exception&) {
            // An activity that cannot be placed is left out; the ring stays whole.
        }
    }
    Normalise();
    if (!isEmpty()) {
        ring(0)->selected = true;
        SetCurrent(ring(0));
    }
    return count();
}

int TCamembert::ExportTo(TRecap& list) {
    // Exporting changes the ring itself: short activities go and equal neighbours merge before the
    // list is filled.
    Normalise();
    list.ClearAndFree();
    for (int i = 0; i < count(); ++i) {
        const TGActivite* a = ring(i);
        list.add(TActivite::create(a->kind(), a->start(), a->GetDuration(), a->km(), a->conso(), a->further(1),
                                   a->further(2), a->further(3)));
    }
    return list.count();
}

// Unlike ExportTo, appends to the target without emptying it and leaves the ring as it is.
void TCamembert::copyTo(TRecap& target) const {
    for (int i = 0; i < count(); ++i) {
        const TGActivite* a = ring(i);
        target.add(TActivite::create(a->kind(), a->start(), a->GetDuration(), a->km(), a->conso(), a->further(1),
                                     a->further(2), a->further(3)));
    }
}

// --- drawing ---

void TCamembert::DrawSector(const TGActivite* a) {
    if (!m_drawn || a->m_next == nullptr) {
        return;
    }
    // Equal starts mean an activity of no length, which the painter would draw as a full circle.
    // Only the activity alone on the ring, being its own successor, really is one.
    if (a->m_next->start() != a->start() || a->alone()) {
        m_painter.paintSector(a->kind(), a->selected, a->start(), a->m_next->start());
    }
}

void TCamembert::drawAll() {
    for (int i = 0; i < count(); ++i) {
        DrawSector(ring(i));
    }
}

void TCamembert::SetDrawn(bool drawn) {
    // Drawing happens while the flag is on: switching off erases what switching on drew.
    m_drawn = true;
    // Each pass toggles the sectors, so calls must alternate between on and off.
    drawAll();
    m_drawn = drawn;
}

void TCamembert::EnterEditDisplay() {
    m_host.setEditDisplay(true);
    SetCurrentIndex(m_currentIndex);
}

void TCamembert::LeaveEditDisplay() {
    m_host.setEditDisplay(false);
}

// --- selection and current activity ---

void TCamembert::SetSelected(TGActivite* a, bool sel) {
    // Tells SelectAt whether this very call redrew the highlight in multi-select mode, so it is
    // cleared ahead of the early returns.
    m_multiChange = false;
    if (sel == a->selected) {
        return;
    }
    if (m_multiSelect && m_selectionCounter == 2 && a->selected) {
        // From the third change on, a highlighted activity stays highlighted.
        a->selected = sel;
        return;
    }
    if (m_multiSelect && m_selectionCounter < 2) {
        ++m_selectionCounter;
    }
    const bool empty = a->m_next != nullptr && a->m_next->start() == a->start() && !a->alone();
    if (!empty) {
        // The first draw takes the sector off in its old colours; it has to come before the flag
        // changes.
        DrawSector(a);
        a->selected = sel;
        DrawSector(a);
        if (m_multiSelect) {
            m_multiChange = true;
        }
    } else {
        a->selected = sel;
    }
}

void TCamembert::SelectAt(int x, int y) {
    const std::int32_t t = timeAt(x, y);
    for (int i = 0; i < count(); ++i) {
        TGActivite* a = ring(i);
        SetSelected(a, a->contains(t));
        if (a->selected) {
            SetCurrent(a);
            if (m_multiChange) {
                const auto it = std::find(m_multi.begin(), m_multi.end(), a);
                // Say B was selected and then A: B's flag went off but its highlight stayed
                // painted. Selecting B again draws the plain sector and then the highlighted one,
                // which leaves the plain one, and B leaves m_multi.
                if (it != m_multi.end()) {
                    m_multi.erase(it);
                } else {
                    m_multi.push_back(a);
                }
                m_host.setMultiApply(!m_multi.empty());
            }
        }
    }
}

// Null clears the selected flags and leaves the current index alone.
void TCamembert::SelectOnly(TGActivite* x) {
    for (int i = 0; i < count(); ++i) {
        TGActivite* a = ring(i);
        SetSelected(a, a == x);
        if (a->selected) {
            SetCurrent(a);
            if (m_multiSelect && m_selectionCounter > 1) {
                m_multi.push_back(a);
            }
        }
    }
}

void TCamembert::SetCurrent(TGActivite* a) {
    const int index = indexOf(a);
    if (index < 0) {
        return;
    }
    m_currentIndex = index;
    if (m_drawn) {
        const char sep = m_host.timeSeparator();
        m_host.showCurrent(m_host.kindCaption(a->kind()), FormatHalfMinutes(a->start(), sep),
                           FormatHalfMinutes(a->m_next->start(), sep));
    }
}

void TCamembert::SetCurrentIndex(int index) {
    // A deletion at the end of the list can leave the index one past the last activity.
    if (isEmpty()) {
        return;
    }
    SetCurrent(ring(std::clamp(index, 0, count() - 1)));
}

// --- edits of the ring ---

void TCamembert::SetStart(TGActivite* a, std::int32_t t) {
    if (t == a->start()) {
        return;
    }
    if (!m_drawn) {
        a->setStart(t);
        return;
    }
    // On a ring of one, m_previous is a itself, and the paired draws below would cancel out.
    if (a->alone()) {
        DrawSector(a);
        a->setStart(t);
        DrawSector(a);
        SetCurrent(a);
        return;
    }
    // A start is also the end of the activity before it, so both sectors are taken off and drawn
    // again.
    DrawSector(a->m_previous);
    DrawSector(a);
    a->setStart(t);
    DrawSector(a->m_previous);
    DrawSector(a);
    if (a->selected) {
        SetCurrent(a);
    }
}

void TCamembert::SetKind(TActivite* base, char kind) {
    auto* a = static_cast<TGActivite*>(base);
    if (a->kind() == kind) {
        return;
    }
    DrawSector(a);
    a->SetKind(kind);
    // The distance goes with the kind; a caller that wants to set one must do so after this call.
    if (kind != 'C') {
        a->ClearDistance();
    }
    DrawSector(a);
    if (a->selected) {
        SetCurrent(a);
    }
}

bool TCamembert::IsTooShort(const TActivite* a) const {
    return a->GetDuration() < m_geometry.values().minDuration;
}

void TCamembert::ShareDistance(TActivite* first, TActivite* second) {
    const std::int32_t d1 = first->GetDuration();
    const std::int32_t d2 = second->GetDuration();
    // A first part with a distance of its own keeps it. The sum test guards the division below.
    if (first->km() != 0 || d1 + d2 == 0 || IsTooShort(first) || IsTooShort(second)) {
        return;
    }
    const std::int32_t total = first->km() + second->km();
    const float ratio = static_cast<float>(d1) / static_cast<float>(d1 + d2);
    const auto km1 = static_cast<std::int32_t>(std::trunc(static_cast<double>(total) * ratio));
    first->setKm(km1);
    // The second part gets the rest, so truncation loses nothing: durations 100 and 300 with 80 km
    // give 20 and 60.
    second->setKm(total - km1);
}

void TCamembert::DeleteActivity(TActivite* base) {
    // The last activity stays, so a deletion never empties the ring.
    if (count() < 2 || base == nullptr) {
        return;
    }
    auto* a = static_cast<TGActivite*>(base);
    if (!TRecap::contains(a)) {
        throw std::invalid_argument("DeleteActivity: the activity is not in the ring");
    }
    TGActivite* s = a->m_next;
    if (a->selected) {
        SelectOnly(s);
    }
    // The successor grows backwards over the gap: deleting 100-200 before 200-300 leaves 100-300.
    SetStart(s, a->start());
    // Read before the removal, which moves the later activities one place down.
    const bool below = indexOf(a) < m_currentIndex;
    if (a->isDriving()) {
        s->setKm(s->km() + a->km());
    }
    RemoveActivity(a).reset();
    if (below) {
        SetCurrent(s);
    }
    // With two activities, the SetStart above gave both the same start, so neither was drawn. The
    // survivor is alone only now and needs its full circle.
    if (count() == 1 && m_drawn) {
        DrawSector(s);
    }
}

void TCamembert::Normalise() {
    m_merged = false;
    m_pending = nullptr;
    // The activity that moves into a deleted one's place is looked at in the next pass only.
    for (int i = 0; i <= count() - 1; ++i) {
        if (IsTooShort(ring(i)) && count() > 1) {
            DeleteActivity(ring(i));
        }
    }
    // Each repeated pass follows at least one deletion, so the loop ends.
    bool changed = true;
    while (changed) {
        changed = false;
        // The last activity is not compared with the first, so equal kinds may still meet where
        // the list begins.
        for (int i = 0; i <= count() - 2; ++i) {
            TGActivite* a = ring(i);
            if (!a->isDriving()) {
                a->ClearDistance();
            }
            if (a->m_next->kind() == a->kind()) {
                // The merged activity keeps the later object with the earlier start: 'C' 100-200
                // with 30 km and 'C' 200-350 with 45 km become 100-350 with 75 km.
                DeleteActivity(a);
                m_merged = true;
                changed = true;
            }
        }
    }
}

void TCamembert::NormaliseBefore(const TGActivite* x) {
    // indexOf(x) is asked again each time because deletions move x towards the front; x itself is
    // never deleted here.
    for (int i = 0; i <= count() - 1 && i < indexOf(x); ++i) {
        if (IsTooShort(ring(i)) && count() > 1) {
            DeleteActivity(ring(i));
        }
    }
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i <= count() - 2 && i < indexOf(x); ++i) {
            TGActivite* a = ring(i);
            if (!a->isDriving()) {
                a->ClearDistance();
            }
            if (a->m_next->kind() == a->kind()) {
                DeleteActivity(a);
                changed = true;
            }
        }
    }
    if (count() == 1) {
        SetKind(ring(0), 'R');
    }
}

TGActivite* TCamembert::SplitAt(std::int32_t t, char kind) {
    const TActivite blank(kind, 0, 0);
    TGActivite* piece = SplitAtCopy(t, blank);
    return piece;
}

TGActivite* TCamembert::SplitAtCopy(std::int32_t t, const TActivite& src) {
    const int n = m_geometry.unitsPerTurn();
    // The remainder of a negative number is negative in C++, hence the second step: with n = 2880,
    // -30 becomes 2850 and 2900 becomes 20.
    t = ((t % n) + n) % n;
    TGActivite* x = nullptr;
    for (int i = 0; i < count(); ++i) {
        if (ring(i)->contains(t)) {
            x = ring(i);
            break;
        }
    }
    if (x == nullptr) {
        return nullptr;
    }
    // A cut on an existing start has no width to insert, so the activity that ends there takes the
    // kind over whole. In LoadFrom this fills the remainder when an activity ends where the ring
    // starts.
    if (t == x->start()) {
        TGActivite* p = x->m_previous;
        SetKind(p, src.kind());
        if (src.isDriving()) {
            p->setKm(src.km());
            p->setConso(src.conso());
        }
        return p;
    }
    auto owned = std::make_unique<TGActivite>(src.kind(), x->start(), src.duration(), src.km(), src.conso(),
                                              src.further(1), src.further(2), src.further(3));
    TGActivite* piece = owned.get();
    // The full circle must come off while x is still alone; once the piece is in, both have the
    // same start and DrawSector skips them.
    if (m_drawn && x->alone()) {
        DrawSector(x);
    }
    // The piece goes in before x with x's start and no length; SetStart then moves x to t, which
    // gives the piece its extent and draws both. x stays the later part.
    InsertActivityAt(indexOf(x), std::move(owned));
    SetStart(x, t);
    if (piece->isDriving() && x->isDriving()) {
        ShareDistance(piece, x);
    }
    return piece;
}
