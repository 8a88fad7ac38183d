#include "view/overlay/TCamembert.h"

#include "activities/TimeText.h"
#include "view/DialPosition.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

int kindColumn(char kind) {
    switch (kind) {
    case 'R':
        return 0;
    case 'D':
        return 1;
    case 'T':
        return 2;
    case 'C':
        return 3;
    default:
        return 4;
    }
}

int roundInt(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// a <= x < b on the dial; for b < a the range wraps; for a = b it is empty.
bool inCircularRange(std::int32_t x, std::int32_t a, std::int32_t b) {
    if (a < b) {
        return a <= x && x < b;
    }
    if (b < a) {
        return x >= a || x < b;
    }
    return false;
}

} // namespace

std::uint32_t TCamembert::dark(std::uint32_t c) {
    if (c == 0) {
        return kWhite;
    }
    if (c == kWhite) {
        return 0;
    }
    return ((c >> 17) << 16) | (c & 0x7F00) | (c & 0x7F);
}

TCamembert::TCamembert(const OverlayGeometry& geometry, std::int32_t firstStart, OverlayHost& host,
                       OverlayCanvas& canvas, const Options& options)
    : m_geometry(geometry), m_host(host), m_canvas(canvas), m_options(options) {
    const float n = m_geometry.unitsPerTurn;
    m_unitsPerRadian = n / kTwoPi;
    const double side = std::cos(std::numbers::pi / 4) * 2 * m_geometry.outerRadius * m_geometry.xs - 1;
    m_geometry.pixelAngle = static_cast<float>(2 * std::numbers::pi / (4 * side));
    const std::array<std::uint32_t, 4> colours{options.colours.rest, options.colours.available, options.colours.work,
                                               options.colours.driving};
    for (std::size_t k = 0; k < 4; ++k) {
        m_penTable[0][k] = (colours[k] ^ kWhite) & kWhite;
        m_penTable[1][k] = (dark(colours[k] & kWhite) ^ kWhite) & kWhite;
        m_fillTable[0][k] = 0;
        m_fillTable[1][k] = m_penTable[1][k];
    }
    m_penTable[0][4] = m_penTable[1][4] = 0;
    m_fillTable[0][4] = kWhite;
    m_fillTable[1][4] = 0;
    AddActivity(new TGActivite('R', firstStart % m_geometry.unitsPerTurn, firstStart));
}

TCamembert::~TCamembert() {
    freeAll();
}

void TCamembert::freeAll() {
    m_multi.clear();
    m_dragTarget = nullptr;
    m_pending = nullptr;
    ClearAndFree();
}

// --- geometry ---

std::int32_t TCamembert::PositionOfTime(std::int32_t t) const {
    const int n = m_geometry.unitsPerTurn;
    return ((t + m_geometry.timeOffset) % n + n) % n;
}

std::int32_t TCamembert::TimeOfPosition(std::int32_t p) const {
    const int n = m_geometry.unitsPerTurn;
    return ((p + n - m_geometry.timeOffset) % n + n) % n;
}

std::int32_t TCamembert::timeAt(int x, int y) const {
    return TimeOfPosition(
        PositionFromPoint(x, y, m_geometry.unitsPerTurn, m_geometry.cx, m_geometry.cy, m_geometry.xs, m_geometry.ys));
}

void TCamembert::pointOfTime(std::int32_t t, double radius, int& x, int& y) const {
    const double p = PositionOfTime(t);
    double theta = std::numbers::pi - 2 * std::numbers::pi * p / m_geometry.unitsPerTurn;
    if (theta < 0) {
        theta += 2 * std::numbers::pi;
    }
    x = roundInt((m_geometry.cx + radius * std::cos(theta)) * m_geometry.xs);
    y = roundInt((m_geometry.cy - radius * std::sin(theta)) * m_geometry.ys);
}

OverlayCursor TCamembert::CursorForPosition(int p, int n) {
    const int b = n / 16;
    if (p < b || p >= 15 * b || (p >= 7 * b && p < 9 * b)) {
        return OverlayCursor::SizeNS;
    }
    if ((p >= b && p < 3 * b) || (p >= 9 * b && p < 11 * b)) {
        return OverlayCursor::SizeNESW;
    }
    if ((p >= 3 * b && p < 5 * b) || (p >= 11 * b && p < 13 * b)) {
        return OverlayCursor::SizeWE;
    }
    return OverlayCursor::SizeNWSE;
}

OverlayCursor TCamembert::CursorAt(int x, int y) const {
    const int p =
        PositionFromPoint(x, y, m_geometry.unitsPerTurn, m_geometry.cx, m_geometry.cy, m_geometry.xs, m_geometry.ys);
    if (BoundaryAt(TimeOfPosition(p)) != nullptr) {
        return CursorForPosition(p, m_geometry.unitsPerTurn);
    }
    return OverlayCursor::Default;
}

TGActivite* TCamembert::FirstSelected() const {
    for (int i = 0; i < count(); ++i) {
        if (ring(i)->selected) {
            return ring(i);
        }
    }
    return nullptr;
}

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
    auto* p = static_cast<TGActivite*>(PreviousCyclic(a));
    auto* n = static_cast<TGActivite*>(NextCyclic(a));
    a->m_previous = p;
    p->m_next = a;
    a->m_next = n;
    n->m_previous = a;
}

void TCamembert::AddActivity(TGActivite* a) {
    a->m_geometry = &m_geometry;
    add(a);
    link(a);
}

void TCamembert::InsertActivityAt(int index, TGActivite* a) {
    a->m_geometry = &m_geometry;
    insert(index, a);
    link(a);
}

int TCamembert::RemoveActivity(TGActivite* a) {
    auto* p = static_cast<TGActivite*>(PreviousCyclic(a));
    a->m_geometry = nullptr;
    const int index = remove(a);
    // The multi-selection and the drag never point at an activity that left the ring.
    std::erase(m_multi, a);
    if (m_dragTarget == a) {
        m_dragTarget = nullptr;
    }
    if (m_pending == a) {
        m_pending = nullptr;
    }
    if (!isEmpty() && p != a) {
        link(p);
    }
    a->m_previous = a->m_next = nullptr;
    return index;
}

void TCamembert::ReplaceActivity(TGActivite* old, TGActivite* replacement) {
    const bool wasSelected = old->selected;
    const int index = RemoveActivity(old);
    InsertActivityAt(index, replacement);
    if (wasSelected) {
        SetCurrent(replacement);
    }
    delete old;
}

// --- building and exporting ---

int TCamembert::LoadFrom(const TRecap& list) {
    for (const TActivite* a : list) {
        try {
            TGActivite* l = ring(count() - 1);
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
    Normalise();
    list.ClearAndFree();
    for (int i = 0; i < count(); ++i) {
        const TGActivite* a = ring(i);
        list.add(TActivite::create(a->kind(), a->start(), a->GetDuration(), a->km(), a->conso(), a->further(1),
                                   a->further(2), a->further(3)));
    }
    return list.count();
}

void TCamembert::copyTo(TRecap& target) const {
    for (int i = 0; i < count(); ++i) {
        const TGActivite* a = ring(i);
        target.add(TActivite::create(a->kind(), a->start(), a->GetDuration(), a->km(), a->conso(), a->further(1),
                                     a->further(2), a->further(3)));
    }
}

// --- drawing ---

void TCamembert::sectorColours(const TGActivite* a, std::uint32_t& pen, std::uint32_t& fill, int& width) const {
    const std::size_t sel = a->selected ? 1 : 0;
    const std::size_t k = static_cast<std::size_t>(kindColumn(a->kind()));
    switch (m_geometry.drawingMode) {
    case 1:
        pen = fill = m_fillTable[sel][k];
        width = 1;
        break;
    case 2:
        pen = m_penTable[sel][k];
        fill = m_fillTable[1 - sel][k];
        width = 1;
        break;
    case 3:
        pen = m_penTable[sel][k];
        fill = 0;
        width = sel + 1;
        break;
    case 4:
        pen = m_fillTable[sel][k];
        fill = 0;
        width = sel + 1;
        break;
    default: // 0 and 5
        pen = fill = m_penTable[sel][k];
        width = 1;
        break;
    }
}

void TCamembert::drawSectorArc(const TGActivite* a, std::int32_t t1, std::int32_t t2) {
    const auto angle = [this](std::int32_t t) {
        float theta = std::numbers::pi_v<float> -
                      kTwoPi * static_cast<float>(PositionOfTime(t)) / static_cast<float>(m_geometry.unitsPerTurn);
        if (theta < 0) {
            theta += kTwoPi;
        }
        return theta;
    };
    const float ts = angle(t1);
    const float te = angle(t2);
    SectorFigure f;
    f.from = te;
    f.span = te >= ts ? kTwoPi - te + ts : ts - te;
    const auto box = [this](int r, int& left, int& top, int& right, int& bottom) {
        left = roundInt((m_geometry.cx - r) * static_cast<double>(m_geometry.xs));
        top = roundInt((m_geometry.cy - r) * static_cast<double>(m_geometry.ys));
        right = roundInt((m_geometry.cx + r) * static_cast<double>(m_geometry.xs));
        bottom = roundInt((m_geometry.cy + r) * static_cast<double>(m_geometry.ys));
    };
    box(m_geometry.outerRadius, f.left, f.top, f.right, f.bottom);
    if (m_geometry.innerRadius > 0) {
        box(m_geometry.innerRadius, f.innerLeft, f.innerTop, f.innerRight, f.innerBottom);
    }
    sectorColours(a, f.pen, f.fill, f.penWidth);
    m_canvas.paintSector(f);
}

void TCamembert::DrawSector(const TGActivite* a) {
    if (!m_drawn || a->m_next == nullptr) {
        return;
    }
    if (a->m_next->start() != a->start() || a->alone()) {
        drawSectorArc(a, a->start(), a->m_next->start());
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

void TCamembert::dragLine(int p) {
    const float phi = (static_cast<float>(p) + static_cast<float>(m_geometry.unitsPerTurn) / 2.0f) / m_unitsPerRadian;
    const int ex = roundInt(std::cos(phi) * m_geometry.outerRadius) + m_geometry.cx;
    const int ey = roundInt(std::sin(phi) * m_geometry.outerRadius) + m_geometry.cy;
    const auto sx = [this](int v) { return static_cast<int>(std::trunc(v * static_cast<double>(m_geometry.xs))); };
    const auto sy = [this](int v) { return static_cast<int>(std::trunc(v * static_cast<double>(m_geometry.ys))); };
    m_canvas.drawLine(sx(m_geometry.cx), sy(m_geometry.cy), sx(ex), sy(ey), kWhite);
}

void TCamembert::DrawDragLine(int p) {
    if (m_lastDragPosition != -1) {
        dragLine(m_lastDragPosition);
    }
    m_lastDragPosition = p;
    dragLine(p);
}

// --- selection and current activity ---

void TCamembert::SetSelected(TGActivite* a, bool sel) {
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
    if (a->alone()) {
        DrawSector(a);
        a->setStart(t);
        DrawSector(a);
        SetCurrent(a);
        return;
    }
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
    if (kind != 'C') {
        a->ClearDistance();
    }
    DrawSector(a);
    if (a->selected) {
        SetCurrent(a);
    }
}

bool TCamembert::IsTooShort(const TActivite* a) const {
    return a->GetDuration() < m_geometry.minDuration;
}

void TCamembert::ShareDistance(TActivite* first, TActivite* second) {
    const std::int32_t d1 = first->GetDuration();
    const std::int32_t d2 = second->GetDuration();
    if (first->km() != 0 || d1 + d2 == 0 || IsTooShort(first) || IsTooShort(second)) {
        return;
    }
    const std::int32_t total = first->km() + second->km();
    const float ratio = static_cast<float>(d1) / static_cast<float>(d1 + d2);
    const auto km1 = static_cast<std::int32_t>(std::trunc(static_cast<double>(total) * ratio));
    first->setKm(km1);
    second->setKm(total - km1);
}

void TCamembert::DeleteActivity(TActivite* base) {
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
    SetStart(s, a->start());
    const bool below = indexOf(a) < m_currentIndex;
    if (a->isDriving()) {
        s->setKm(s->km() + a->km());
    }
    RemoveActivity(a);
    delete a;
    if (below) {
        SetCurrent(s);
    }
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
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i <= count() - 2; ++i) {
            TGActivite* a = ring(i);
            if (!a->isDriving()) {
                a->ClearDistance();
            }
            if (a->m_next->kind() == a->kind()) {
                DeleteActivity(a);
                m_merged = true;
                changed = true;
            }
        }
    }
}

void TCamembert::NormaliseBefore(const TGActivite* x) {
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
    const int n = m_geometry.unitsPerTurn;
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
    if (t == x->start()) {
        TGActivite* p = x->m_previous;
        SetKind(p, src.kind());
        if (src.isDriving()) {
            p->setKm(src.km());
            p->setConso(src.conso());
        }
        return p;
    }
    auto* piece = new TGActivite(src.kind(), x->start(), src.duration(), src.km(), src.conso(), src.further(1),
                                 src.further(2), src.further(3));
    if (m_drawn && x->alone()) {
        DrawSector(x);
    }
    InsertActivityAt(indexOf(x), piece);
    SetStart(x, t);
    if (piece->isDriving() && x->isDriving()) {
        ShareDistance(piece, x);
    }
    return piece;
}

// --- mouse and keys ---

bool TCamembert::inNeighbourRange(const TGActivite* target, std::int32_t t) const {
    return inCircularRange(t, target->m_previous->start(), target->m_next->start());
}

std::int32_t TCamembert::NextStartAfter(std::int32_t t0) const {
    for (int i = 0; i < count(); ++i) {
        if (ring(i)->start() > t0) {
            return ring(i)->start();
        }
    }
    return 0;
}

std::int32_t TCamembert::LastStartAtOrBefore(std::int32_t t0) const {
    for (int i = count() - 1; i >= 0; --i) {
        if (ring(i)->start() <= t0) {
            return ring(i)->start();
        }
    }
    return m_geometry.unitsPerTurn;
}

void TCamembert::OverlayMouseDown(bool left, int x, int y) {
    mouseDown(left, x, y, false);
}

void TCamembert::mouseDown(bool left, int x, int y, bool restart) {
    if (!left) {
        m_lastClickX = x;
        m_lastClickY = y;
        if (!m_multiSelect) {
            m_host.openPopup(x, y);
        }
        return;
    }
    std::int32_t t = timeAt(x, y);
    // Only the release of a squeezing drag leads here with the merged flag meaning anything: the drag goes on
    // at the boundary next to the one just committed.
    const bool merged = restart && m_merged;
    if (merged) {
        m_host.beep();
        t = m_movingForward ? NextStartAfter(m_t0) : LastStartAtOrBefore(m_t0);
    }
    if (!restart) {
        beginEdit();
    }
    m_dragTarget = BoundaryAt(t);
    if (merged) {
        m_host.beep();
        m_merged = false;
    }
    if (m_dragTarget != nullptr) {
        m_dragging = true;
        m_host.setCursor(OverlayCursor::SizeAll);
        return;
    }
    SelectAt(x, y);
    if (m_pending != nullptr && indexOf(m_pending) != m_currentIndex) {
        Normalise();
    }
    endEdit();
}

void TCamembert::OverlayMouseMove(int x, int y) {
    if (!m_dragging) {
        const OverlayCursor c = CursorAt(x, y);
        if (c != m_host.cursor()) {
            m_host.setCursor(c);
        }
        return;
    }
    int c =
        PositionFromPoint(x, y, m_geometry.unitsPerTurn, m_geometry.cx, m_geometry.cy, m_geometry.xs, m_geometry.ys);
    m_movingForward = c > m_previousDragPosition;
    m_previousDragPosition = c;
    if (c == m_lastDragPosition || m_dragTarget == nullptr) {
        return;
    }
    if (count() != 2 && !inNeighbourRange(m_dragTarget, TimeOfPosition(c))) {
        c = PositionOfTime(m_dragTarget->NearestNeighbourStart(TimeOfPosition(c)));
        if (m_options.multiActivityChange) {
            m_restartDrag = true;
        }
    }
    DrawDragLine(c);
    const TGActivite* current = m_currentIndex < count() ? ring(m_currentIndex) : nullptr;
    m_host.showDragTime(current == m_dragTarget, FormatHalfMinutes(TimeOfPosition(c), m_host.timeSeparator()));
    if (m_restartDrag) {
        OverlayMouseUp(true, x, y);
    }
}

void TCamembert::OverlayMouseUp(bool left, int x, int y) {
    if (!left || !m_dragging) {
        return;
    }
    if (m_lastDragPosition != -1 && m_dragTarget != nullptr) {
        int d = PositionFromPoint(x, y, m_geometry.unitsPerTurn, m_geometry.cx, m_geometry.cy, m_geometry.xs,
                                  m_geometry.ys);
        if (d != m_lastDragPosition && count() != 2 && !inNeighbourRange(m_dragTarget, TimeOfPosition(d))) {
            d = m_lastDragPosition;
        }
        dragLine(m_lastDragPosition);
        m_lastDragPosition = -1;
        SetCurrentIndex(m_currentIndex);
        m_t0 = TimeOfPosition(d);
        if (m_t0 != m_dragTarget->start()) {
            m_host.setChartModified();
        }
        SetStart(m_dragTarget, m_t0);
        Normalise();
    }
    m_dragging = false;
    if (m_restartDrag) {
        m_restartDrag = false;
        mouseDown(true, x, y, true);
        return;
    }
    m_merged = false;
    m_dragTarget = nullptr;
    m_host.setCursor(OverlayCursor::Default);
    endEdit();
}

void TCamembert::OverlayKeyUp(Key key) {
    switch (key) {
    case Key::Left:
        SelectOnly(static_cast<TGActivite*>(PreviousCyclic(FirstSelected())));
        break;
    case Key::Right:
        SelectOnly(static_cast<TGActivite*>(NextCyclic(FirstSelected())));
        break;
    case Key::Delete:
        DeleteSelected();
        return;
    }
    if (m_pending != nullptr && indexOf(m_pending) != m_currentIndex) {
        beginEdit();
        Normalise();
        endEdit();
    }
}

// --- popup commands ---

PopupState TCamembert::UpdatePopupMenu() const {
    PopupState state;
    const TGActivite* s = FirstSelected();
    const std::int32_t t = timeAt(m_lastClickX, m_lastClickY);
    state.insert = count() == 1 || (s != nullptr && s->contains(t) && s->GetDuration() > 2 * m_geometry.minDuration);
    state.modify = state.remove = s != nullptr && count() > 1;
    state.dayStart = s != nullptr && (count() == 1 || s != ring(0));
    return state;
}

void TCamembert::InsertIntoSelected() {
    TGActivite* s = FirstSelected();
    if (s == nullptr) {
        return;
    }
    const int n = m_geometry.unitsPerTurn;
    const std::int32_t t = timeAt(m_lastClickX, m_lastClickY);
    TGActivite* next = s->m_next;
    TGActivite x(0, s->start(), (t + n - s->start()) % n);
    x.m_geometry = &m_geometry;
    // An empty insertion would only recolour the previous activity.
    if (!m_host.editActivity(x, s->start(), next->start(), 1) || x.duration() <= 0) {
        return;
    }
    beginEdit();
    SetSelected(s, false);
    const std::int32_t offset = (x.start() + n - s->start()) % n;
    if (offset == 1 || offset == n - 1) {
        x.setStart(s->start());
    }
    if (x.start() != s->start()) {
        TActivite c(*s);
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

void TCamembert::ModifySelected() {
    TGActivite* s = FirstSelected();
    if (s == nullptr) {
        return;
    }
    const int n = m_geometry.unitsPerTurn;
    TGActivite* next = s->m_next;
    TGActivite* p = s->m_previous;
    TGActivite c(*s);
    c.m_previous = c.m_next = nullptr;
    c.setDuration((next->start() + n - s->start()) % n);
    int lower = p->start();
    int upper = next->m_next->start();
    if (count() == 2) {
        lower = s->start();
        upper = next->start();
    }
    beginEdit();
    if (m_host.editActivity(c, lower, upper, 0)) {
        if (c.kind() != s->kind()) {
            SetKind(s, c.kind());
        }
        const std::int32_t g = (c.start() + c.duration()) % n;
        if (p->contains(g) || s->contains(g)) {
            SetStart(s, c.start());
            SetStart(next, g);
        } else {
            SetStart(next, g);
            SetStart(s, c.start());
        }
        ReplaceActivity(s, c.clone());
        m_host.setChartModified();
    }
    Normalise();
    endEdit();
}

void TCamembert::DeleteSelected() {
    TGActivite* s = FirstSelected();
    if (count() <= 1 || s == nullptr) {
        return;
    }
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
        SetStart(ring(0), timeAt(m_lastClickX, m_lastClickY));
    } else if (TGActivite* s = FirstSelected()) {
        const TGActivite* current = ring(std::clamp(m_currentIndex, 0, count() - 1));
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

// --- multi-selection ---

void TCamembert::setMultiSelectMode(bool on) {
    m_multiSelect = on;
    if (!on) {
        m_selectionCounter = 0;
    }
}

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
    for (TGActivite* a : m_multi) {
        selectOnlySingle(a);
    }
    const int n = m_geometry.unitsPerTurn;
    while (!m_multi.empty()) {
        // Taken off the list first: edits below drop activities that leave the ring from the list.
        TGActivite* a = m_multi.front();
        m_multi.erase(m_multi.begin());
        if (!TRecap::contains(a)) {
            continue;
        }
        TGActivite* next = a->m_next;
        TGActivite* p = a->m_previous;
        TGActivite c(*a);
        c.setDuration((next->start() + n - a->start()) % n);
        c.SetKind(kind);
        if (kind != 'C') {
            c.ClearDistance();
        }
        if (kind != a->kind()) {
            SetKind(a, kind);
        }
        const std::int32_t g = (c.start() + c.duration()) % n;
        if (p->contains(g) || a->contains(g)) {
            SetStart(a, c.start());
            SetStart(next, g);
        } else {
            SetStart(next, g);
            SetStart(a, c.start());
        }
        ReplaceActivity(a, c.clone());
        Normalise();
    }
    m_host.setMultiApply(false);
    endEdit();
}

void TCamembert::SetMinDuration(int halfMinutes) {
    m_geometry.minDuration = static_cast<std::int16_t>(halfMinutes);
    Normalise();
}

// --- undo and redo ---

TCamembert::Snapshot TCamembert::snapshot() const {
    Snapshot s;
    s.entries.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        const TGActivite* a = ring(i);
        s.entries.push_back(Entry{a->kind(), a->start(), a->km(), a->conso(), a->further(1), a->further(2),
                                  a->further(3), a->selected});
    }
    s.currentIndex = m_currentIndex;
    return s;
}

void TCamembert::restore(const Snapshot& s) {
    const bool wasDrawn = m_drawn;
    if (wasDrawn) {
        SetDrawn(false);
    }
    m_multi.clear();
    m_host.setMultiApply(false);
    m_selectionCounter = 0;
    m_dragTarget = nullptr;
    m_pending = nullptr;
    m_dragging = false;
    m_lastDragPosition = -1;
    ClearAndFree();
    for (const Entry& e : s.entries) {
        auto* a = new TGActivite(e.kind, e.start, 0, e.km, e.conso, e.f1, e.f2, e.f3);
        a->selected = e.selected;
        AddActivity(a);
    }
    if (wasDrawn) {
        SetDrawn(true);
    }
    SetCurrentIndex(s.currentIndex);
}

void TCamembert::beginEdit() {
    if (!m_editOpen) {
        m_editBefore = snapshot();
        m_editOpen = true;
    }
}

void TCamembert::endEdit() {
    if (!m_editOpen) {
        return;
    }
    m_editOpen = false;
    if (!(snapshot().entries == m_editBefore.entries)) {
        m_undo.push_back(std::move(m_editBefore));
        m_redo.clear();
        ++m_revision;
    }
}

void TCamembert::undo() {
    if (m_undo.empty() || m_dragging) {
        return;
    }
    m_redo.push_back(snapshot());
    Snapshot s = std::move(m_undo.back());
    m_undo.pop_back();
    restore(s);
    ++m_revision;
}

void TCamembert::redo() {
    if (m_redo.empty() || m_dragging) {
        return;
    }
    m_undo.push_back(snapshot());
    Snapshot s = std::move(m_redo.back());
    m_redo.pop_back();
    restore(s);
    ++m_revision;
}
