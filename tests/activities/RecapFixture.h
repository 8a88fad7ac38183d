#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "activities/TRecap.h"

// One activity's values, for comparing whole lists in one expectation.
struct Row {
    char kind;
    int start;
    int duration;
    int km = 0;
    int conso = 0;
    bool operator==(const Row&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.kind << "@" << r.start << "+" << r.duration << " km " << r.km << " conso " << r.conso;
}

inline std::vector<Row> rowsOf(const TRecap& list) {
    std::vector<Row> rows;
    for (const TActivite* a : list) {
        rows.push_back({a->kind(), a->start(), a->duration(), a->km(), a->conso()});
    }
    return rows;
}

// A list that frees its activities at the end of each test, so the sanitizers see every leak or
// double free caused by the operation under test.
class RecapTest : public testing::Test {
protected:
    void TearDown() override { list.ClearAndFree(); }

    // Appends the rows as given (starts included, so broken lists can be built too).
    void fill(const std::vector<Row>& rows) {
        for (const Row& r : rows) {
            list.add(TActivite::create(r.kind, r.start, r.duration, r.km, r.conso));
        }
    }

    TRecap list;
};
