/*
 * Keeps an ordered vector of activity pointers and edits it so that time is handed on rather than
 * lost: an activity that is deleted or merged gives its duration to a cyclic neighbour. Samples
 * enter through AppendSample, and Normalise then absorbs short activities and joins equal
 * neighbours by way of the virtual DeleteActivity. The accuracy, fixed or read from a provider,
 * decides what counts as short. The current activity is a bare pointer into the same list, so
 * removals have to reset or redirect it before the object is freed.
 */
#include "activities/TRecap.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "activities/ActivityGrid.h"
#include "activities/TimeText.h"

TRecap::TRecap() = default;

// Deliberately frees nothing: a list may hold activities owned elsewhere.
TRecap::~TRecap() = default;

TRecap::TRecap(TRecap&& other) noexcept
    : m_items(std::move(other.m_items)), m_current(std::exchange(other.m_current, nullptr)),
      m_accuracyProvider(std::move(other.m_accuracyProvider)), m_accuracy(other.m_accuracy) {
    other.m_items.clear();
}

TRecap& TRecap::operator=(TRecap&& other) noexcept {
    if (this != &other) {
        // The pointers held here before are dropped without being freed, so a list that owns its
        // activities needs ClearAndFree before it is assigned to.
        m_items = std::move(other.m_items);
        other.m_items.clear();
        m_current = std::exchange(other.m_current, nullptr);
        m_accuracyProvider = std::move(other.m_accuracyProvider);
        m_accuracy = other.m_accuracy;
    }
    return *this;
}

TActivite* TRecap::at(int index) const {
    if (index < 0 || index >= count()) {
        throw std::out_of_range("activity index out of range");
    }
    return m_items[static_cast<std::size_t>(index)];
}

int TRecap::indexOf(const TActivite* a) const {
    if (a == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == a) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int TRecap::add(TActivite* a) {
    m_items.push_back(a);
    return count() - 1;
}

void TRecap::insert(int index, TActivite* a) {
    if (index < 0 || index > count()) {
        throw std::out_of_range("insert index out of range");
    }
    m_items.insert(m_items.begin() + index, a);
}

int TRecap::remove(TActivite* a) {
    const int index = indexOf(a);
    if (index >= 0) {
        m_items.erase(m_items.begin() + index);
        if (m_current == a) {
            m_current = nullptr;
        }
    }
    return index;
}

void TRecap::clear() {
    m_items.clear();
    m_current = nullptr;
}

void TRecap::setAccuracyProvider(std::function<int()> provider) {
    m_accuracyProvider = std::move(provider);
}

void TRecap::setAccuracy(int halfMinutes) {
    // accuracy() prefers a provider whenever one is set, so the fixed value only takes effect once
    // the provider is dropped.
    m_accuracyProvider = nullptr;
    m_accuracy = halfMinutes;
}

int TRecap::accuracy() const {
    return m_accuracyProvider ? m_accuracyProvider() : m_accuracy;
}

TActivite* TRecap::first() const {
    return m_items.empty() ? nullptr : m_items.front();
}

TActivite* TRecap::last() const {
    return m_items.empty() ? nullptr : m_items.back();
}

TActivite* TRecap::NextOf(const TActivite* a) const {
    const int index = indexOf(a);
    if (index < 0 || index + 1 >= count()) {
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(index) + 1];
}

TActivite* TRecap::PreviousOf(const TActivite* a) const {
    const int index = indexOf(a);
    if (index <= 0) {
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(index - 1)];
}

// In a one-element list this returns a itself, which is why the merging methods insist on at least
// two elements.
TActivite* TRecap::NextCyclic(const TActivite* a) const {
    TActivite* next = NextOf(a);
    return next != nullptr ? next : first();
}

TActivite* TRecap::PreviousCyclic(const TActivite* a) const {
    TActivite* previous = PreviousOf(a);
    return previous != nullptr ? previous : last();
}

void TRecap::MoveFirstToEnd() {
    if (m_items.empty()) {
        return;
    }
    TActivite* a = m_items.front();
    m_items.erase(m_items.begin());
    m_items.push_back(a);
}

// Only the order changes; start times and the current activity stay as they are. An index of -1 or
// 0 runs no step.
void TRecap::RotateToFirst(const TActivite* a) {
    const int index = indexOf(a);
    for (int i = 0; i < index; ++i) {
        MoveFirstToEnd();
    }
}

void TRecap::InsertAfter(TActivite* a, const TActivite* b) {
    // indexOf gives -1 for an absent b, and adding 1 turns that into index 0, the front.
    insert(indexOf(b) + 1, a);
}

void TRecap::RemoveAndFree(TActivite* a) {
    if (a == nullptr) {
        return;
    }
    // Removal comes before delete so that neither the list nor m_current keeps a pointer to freed
    // memory.
    if (remove(a) < 0) {
        throw std::invalid_argument("RemoveAndFree: the activity is not in the list");
    }
    delete a;
}

// Every pointer must occur once and belong to this list: one borrowed from another list would be
// left dangling there.
void TRecap::ClearAndFree() {
    for (TActivite* a : m_items) {
        delete a;
    }
    clear();
}

int TRecap::AppendSample(char kind) {
    TActivite* tail = last();
    if (tail != nullptr && tail->kind() == kind) {
        tail->setDuration(tail->duration() + 1);
    } else {
        // The first sample starts at 0. Later ones start at the tail's end, wrapped at 2880: a
        // tail at 2870 lasting 10 puts the new activity at 0.
        const std::int32_t start = tail == nullptr ? 0 : (tail->start() + tail->GetDuration()) % kHalfMinutesPerDay;
        add(TActivite::create(kind, start, 1));
    }
    return count();
}

int TRecap::appendClones(const TRecap& source) {
    // Clone everything first so that appending a list to itself copies each element once.
    std::vector<TActivite*> clones;
    clones.reserve(source.m_items.size());
    for (const TActivite* a : source.m_items) {
        clones.push_back(a->clone());
    }
    m_items.insert(m_items.end(), clones.begin(), clones.end());
    return count();
}

void TRecap::FillGrid(ActivityGrid& grid, int firstRow, int firstColumn, const ActivityGridTexts& texts) const {
    if (m_items.empty()) {
        // An empty list still leaves one row, blanked across the columns the grid already has, so
        // no old activity stays visible.
        grid.setRowCount(firstRow + 1);
        for (int column = 0; column < grid.columnCount(); ++column) {
            grid.setCell(firstRow, column, std::string());
        }
        return;
    }
    grid.setRowCount(firstRow + count());
    grid.setColumnCount(firstColumn + 5);
    for (int i = 0; i < count(); ++i) {
        m_items[static_cast<std::size_t>(i)]->FillGridRow(grid, firstRow + i, firstColumn, texts);
    }
}

bool TRecap::IsTooShort(const TActivite* a) const {
    return a->GetDuration() < accuracy();
}

void TRecap::ShareDistance(TActivite* a, TActivite* b) {
    const std::int32_t durationA = a->GetDuration();
    const std::int32_t sum = durationA + b->GetDuration();
    // The zero test protects the division below: with an accuracy of 0, two activities of no
    // length would not count as too short.
    if (sum == 0 || IsTooShort(a) || IsTooShort(b)) {
        return;
    }
    // The ratio is a 32-bit float on purpose: the split must come out exactly as stored charts have it.
    const float ratio = static_cast<float>(static_cast<double>(durationA) / sum);
    const std::int32_t total = a->km() + b->km();
    // With durations 7 and 3 and 10 km, the float ratio is slightly under 0.7, so a gets 6; a
    // double ratio would give 7.
    const auto kmA = static_cast<std::int32_t>(std::trunc(static_cast<double>(total) * ratio));
    a->setKm(kmA);
    // b takes the remainder, 4 in that example, so truncation never loses a kilometre of the
    // total.
    b->setKm(total - kmA);
}

void TRecap::SetKind(TActivite* a, char kind) {
    if (a->kind() == kind) {
        return;
    }
    a->SetKind(kind);
    if (kind != 'C') {
        a->ClearDistance();
    }
}

void TRecap::Normalise() {
    int index = 0;
    while (index <= count() - 1) {
        TActivite* a = m_items[static_cast<std::size_t>(index)];
        // The index stays put after a deletion because the next element slides into this slot and
        // has to be tested too. The count test keeps a lone short activity, which has no neighbour
        // to take its time.
        if (IsTooShort(a) && count() > 1) {
            DeleteActivity(a);
        } else {
            ++index;
        }
    }

    // The bound stops short of the last element, so the last and the first are never merged here.
    bool changed = true;
    // A merge at i moves the next element into slot i, and the loop then steps past it. R R R T
    // becomes R R T in one pass and R T in the next, so passes repeat until one merges nothing.
    while (changed) {
        changed = false;
        for (int i = 0; i <= count() - 2; ++i) {
            TActivite* a = m_items[static_cast<std::size_t>(i)];
            // A short driving activity absorbed above may have left its km and conso on a receiver
            // of another kind; they are cleared before a merge can pass the time on.
            if (!a->isDriving()) {
                a->ClearDistance();
            }
            if (NextCyclic(a)->kind() == a->kind()) {
                DeleteActivity(a);
                changed = true;
            }
        }
    }
}

void TRecap::absorbInto(TActivite* a, TActivite* receiver, bool takeStart) {
    // A following receiver must begin where a began: a at 100 lasting 20, absorbed by its
    // successor at 120 lasting 30, leaves 100 lasting 50. A preceding receiver keeps its start and
    // only grows.
    if (takeStart) {
        receiver->setStart(a->start());
    }
    receiver->setDuration(receiver->duration() + a->duration());
    if (a->isDriving()) {
        receiver->setKm(receiver->km() + a->km());
        receiver->setConso(receiver->conso() + a->conso());
    }
    // Noted before remove(), which resets m_current when it is a; the cursor then moves to the
    // activity that took over the time.
    const bool wasCurrent = m_current == a;
    remove(a);
    if (wasCurrent) {
        m_current = receiver;
    }
    delete a;
}

void TRecap::DeleteActivity(TActivite* a) {
    if (count() < 2 || a == nullptr) {
        return;
    }
    if (!contains(a)) {
        throw std::invalid_argument("DeleteActivity: the activity is not in the list");
    }
    // For the last element the receiver is the first, whose span then crosses midnight: 2800
    // lasting 80 joined to 0 lasting 60 gives 2800 lasting 140.
    absorbInto(a, NextCyclic(a), true);
}

void TRecap::MergeIntoPrevious(TActivite* a) {
    if (count() < 2 || a == nullptr) {
        return;
    }
    if (!contains(a)) {
        throw std::invalid_argument("MergeIntoPrevious: the activity is not in the list");
    }
    absorbInto(a, PreviousCyclic(a), false);
}

void TRecap::RemoveIfOnly(TActivite* a) {
    if (count() != 1 || a == nullptr) {
        return;
    }
    if (m_items.front() != a) {
        throw std::invalid_argument("RemoveIfOnly: the activity is not in the list");
    }
    // Unlike the merges, nothing inherits the time here: the list ends up empty with no current
    // activity.
    clear();
    delete a;
}
