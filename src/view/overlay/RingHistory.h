#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// One activity of the ring as the undo history keeps it.
struct RingEntry {
    char kind = 'R';
    std::int32_t start = 0;
    std::int32_t km = 0;
    std::int32_t conso = 0;
    std::array<std::int32_t, 3> further{}; // the activity's further values 1 to 3
    bool selected = false;

    // The highlight is not an edit: two rings that differ only in what is selected are the same.
    bool sameActivity(const RingEntry& other) const {
        return kind == other.kind && start == other.start && km == other.km && conso == other.conso &&
               further == other.further;
    }
};

// The ring's activities in list order and the index of the current one.
struct RingSnapshot {
    std::vector<RingEntry> entries;
    int currentIndex = 0;

    bool sameActivities(const RingSnapshot& other) const;
};

// The undo and redo steps of a ring. An edit is opened with the ring as it is before it and closed with the
// ring after it; it becomes one undo step when the activities changed. Nested opens belong to the first one.
class RingHistory {
public:
    // The start of an edit (nothing when one is open).
    void open(RingSnapshot before);
    // The end of the open edit; true when it became an undo step (which drops the redo steps).
    bool close(const RingSnapshot& after);
    bool editOpen() const { return m_open; }

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // The state to restore, given the ring as it is now (kept for the opposite step); none when there is no step.
    std::optional<RingSnapshot> undo(RingSnapshot current);
    std::optional<RingSnapshot> redo(RingSnapshot current);
    // Counts the recorded edits, undos and redos.
    int revision() const { return m_revision; }

private:
    std::optional<RingSnapshot> step(std::vector<RingSnapshot>& from, std::vector<RingSnapshot>& to,
                                     RingSnapshot current);

    bool m_open = false;
    RingSnapshot m_before;
    std::vector<RingSnapshot> m_undo;
    std::vector<RingSnapshot> m_redo;
    int m_revision = 0;
};
