#pragma once

#include "activities/HalfMinutes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "activities/ActivityGridTexts.h"
#include "activities/TActivite.h"

class ActivityGrid;

// An ordered list of activities (time order from the first element) with a current activity.
//
// Ownership is manual and explicit: the list holds plain pointers and never frees an activity on its
// own, not even when it is destroyed (a list may hold pointers into another list). Only the operations
// that say so free: RemoveAndFree, ClearAndFree, DeleteActivity, MergeIntoPrevious, RemoveIfOnly and
// Normalise (through DeleteActivity). Whoever fills a list frees its activities with ClearAndFree.
//
// Operations given an activity that is not in the list (other than none) are misuse and throw
// std::invalid_argument where freeing or changing a foreign activity would otherwise follow.
//
// The overlay derives from this class and overrides IsTooShort, ShareDistance, SetKind, Normalise
// and DeleteActivity.
class TRecap {
public:
    // Capacity the engine gives its sample and activity lists: one entry per half-minute of the day.
    static constexpr std::size_t kDayCapacity = kHalfMinutesPerDay;

    TRecap();
    virtual ~TRecap();

    TRecap(const TRecap&) = delete;
    TRecap& operator=(const TRecap&) = delete;
    // A moved-from list is empty and has no current activity.
    TRecap(TRecap&& other) noexcept;
    TRecap& operator=(TRecap&& other) noexcept;

    // --- plain pointer list (nothing here frees) ---
    int count() const { return static_cast<int>(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }
    // The element at a 0-based index; throws std::out_of_range outside the list.
    TActivite* at(int index) const;
    // 0-based index of a, -1 when absent.
    int indexOf(const TActivite* a) const;
    bool contains(const TActivite* a) const { return indexOf(a) >= 0; }
    // Appends a (the list does not take ownership); returns its index.
    int add(TActivite* a);
    // Inserts a at index (0..count).
    void insert(int index, TActivite* a);
    // Takes a out of the list without freeing it; returns its former index or -1. Clears the current
    // activity when it was a.
    int remove(TActivite* a);
    // Empties the list without freeing; the current activity becomes none.
    void clear();
    void setCapacity(std::size_t capacity) { m_items.reserve(capacity); }
    std::size_t capacity() const { return m_items.capacity(); }
    const std::vector<TActivite*>& items() const { return m_items; }
    std::vector<TActivite*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<TActivite*>::const_iterator end() const { return m_items.end(); }

    // --- current activity (a cursor into the list, or none) ---
    TActivite* current() const { return m_current; }
    void setCurrent(TActivite* a) { m_current = a; }

    // --- accuracy: the minimum activity duration (half-minutes) of the current chart record ---
    // The engine sets a provider that reads its current chart record; a list without one uses the
    // fixed value given to setAccuracy (1 at creation).
    void setAccuracyProvider(std::function<int()> provider);
    void setAccuracy(int halfMinutes);
    int accuracy() const;

    // --- list operations ---
    TActivite* first() const;
    TActivite* last() const;
    // The element after a; none when a is none, not in the list or the last.
    TActivite* NextOf(const TActivite* a) const;
    // The element before a; none when a is none, not in the list or the first.
    TActivite* PreviousOf(const TActivite* a) const;
    // NextOf(a), or the first element when that is none; none when the list is empty.
    TActivite* NextCyclic(const TActivite* a) const;
    // PreviousOf(a), or the last element when that is none; none when the list is empty.
    TActivite* PreviousCyclic(const TActivite* a) const;
    // The first element is taken out and appended.
    void MoveFirstToEnd();
    // Rotates the list so that a becomes the first element (nothing when a is none or absent).
    void RotateToFirst(const TActivite* a);
    // Inserts a after b, or at the front when b is none (or not in the list).
    void InsertAfter(TActivite* a, const TActivite* b);
    // Takes a out of the list and frees it (nothing when a is none).
    void RemoveAndFree(TActivite* a);
    // Frees every element and empties the list.
    void ClearAndFree();
    // Adds one half-minute sample of a kind: the last element grows by 1 when it has the kind,
    // otherwise a new activity of duration 1 is appended where the last one ends. Returns the count.
    int AppendSample(char kind);
    // Appends a clone of each of source's activities, in order; the clones belong to whoever owns this
    // list's activities. Returns the count.
    int appendClones(const TRecap& source);
    // Writes the activities into the grid from row firstRow, column firstColumn.
    void FillGrid(ActivityGrid& grid, int firstRow, int firstColumn, const ActivityGridTexts& texts = {}) const;

    // --- overridable list operations ---
    // The activity is shorter than the accuracy.
    virtual bool IsTooShort(const TActivite* a) const;
    // Shares the km of a and b in proportion to their durations.
    virtual void ShareDistance(TActivite* a, TActivite* b);
    // Changes the kind; any kind but driving loses its km and conso.
    virtual void SetKind(TActivite* a, char kind);
    // Absorbs too-short activities and merges neighbours of one kind.
    virtual void Normalise();
    // Gives a's time (and, for driving, its km and conso) to the next element and frees a.
    virtual void DeleteActivity(TActivite* a);
    // Gives a's time (and, for driving, its km and conso) to the previous element and frees a.
    virtual void MergeIntoPrevious(TActivite* a);
    // Frees a when it is the only element.
    virtual void RemoveIfOnly(TActivite* a);

private:
    // Common part of DeleteActivity and MergeIntoPrevious; receiver takes a's time.
    void absorbInto(TActivite* a, TActivite* receiver, bool takeStart);

    std::vector<TActivite*> m_items;
    TActivite* m_current = nullptr;
    std::function<int()> m_accuracyProvider;
    int m_accuracy = 1;
};
