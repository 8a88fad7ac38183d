#pragma once

#include <QStringList>

// A selection box of the CentreField tab with its hidden twin: entry i of the twin holds the master data
// index that visible entry i stands for (empty for the "<all>" and the empty entry). The text is what the
// box shows: the selected entry, or what the operator typed (then nothing is selected).
struct SelectionBox {
    QStringList entries;
    QStringList twins;
    int selected = -1;
    QString text;

    void clear() {
        entries.clear();
        twins.clear();
        selected = -1;
        text.clear();
    }
    void add(const QString& entry, const QString& twin) {
        entries.append(entry);
        twins.append(twin);
    }
    int count() const { return static_cast<int>(entries.size()); }
    // Selects entry i (-1 for none); the box then shows that entry.
    void select(int i) {
        selected = i >= 0 && i < count() ? i : -1;
        if (selected >= 0) {
            text = entries.at(selected);
        }
    }
    // The entry whose text equals text without regard to case; -1 when none.
    int find(const QString& value) const {
        for (int i = 0; i < count(); ++i) {
            if (entries.at(i).compare(value, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
        return -1;
    }
    int findTwin(const QString& twin) const { return static_cast<int>(twins.indexOf(twin)); }
    QString twinText() const { return selected >= 0 && selected < twins.size() ? twins.at(selected) : QString(); }
};
