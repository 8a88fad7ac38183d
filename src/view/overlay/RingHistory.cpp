/*
 * Keeps ring states on two stacks: an edit that changed activities pushes its opening state for
 * undo, and undo or redo pops one stack while pushing the current state on the other.
 */
#include "view/overlay/RingHistory.h"

#include <algorithm>
#include <utility>

bool RingSnapshot::sameActivities(const RingSnapshot& other) const {
    return std::ranges::equal(entries, other.entries,
                              [](const RingEntry& a, const RingEntry& b) { return a.sameActivity(b); });
}

void RingHistory::open(RingSnapshot before) {
    // A nested open must not overwrite m_before, or the step would restore a state from the middle
    // of the edit.
    if (!m_open) {
        m_before = std::move(before);
        m_open = true;
    }
}

bool RingHistory::close(const RingSnapshot& after) {
    if (!m_open) {
        return false;
    }
    m_open = false;
    if (after.sameActivities(m_before)) {
        return false;
    }
    m_undo.push_back(std::move(m_before));
    m_redo.clear();
    ++m_revision;
    return true;
}

std::optional<RingSnapshot> RingHistory::undo(RingSnapshot current) {
    return step(m_undo, m_redo, std::move(current));
}

std::optional<RingSnapshot> RingHistory::redo(RingSnapshot current) {
    return step(m_redo, m_undo, std::move(current));
}

std::optional<RingSnapshot> RingHistory::step(std::vector<RingSnapshot>& from, std::vector<RingSnapshot>& to,
                                              RingSnapshot current) {
    // An empty stack leaves the other stack and the revision untouched.
    if (from.empty()) {
        return std::nullopt;
    }
    to.push_back(std::move(current));
    RingSnapshot target = std::move(from.back());
    from.pop_back();
    ++m_revision;
    return target;
}
