/*
 * Converts between kind letters and indices through one shared table. KindOfIndex and IndexOfKind
 * throw SilentAbort on unknown input, while isKnownKind and KindName report it through their
 * result.
 */
#include "activities/ActivityKinds.h"

#include "activities/SilentAbort.h"
#include "activities/TextSource.h"

namespace {
// The position is the index and also picks the language text: 'T' at index 2 takes text 3 + 2 = 5.
constexpr char kKinds[4] = {'R', 'D', 'T', 'C'};
// Language texts 3 to 6 name the kinds in index order.
constexpr int kFirstKindText = 3;

int findKind(char kind) {
    for (int i = 0; i < 4; ++i) {
        if (kKinds[i] == kind) {
            return i;
        }
    }
    return -1;
}
} // namespace

char KindOfIndex(int index) {
    if (index < 0 || index > 3) {
        throw SilentAbort();
    }
    return kKinds[index];
}

int IndexOfKind(char kind) {
    const int index = findKind(kind);
    if (index < 0) {
        throw SilentAbort();
    }
    return index;
}

bool isKnownKind(char kind) {
    return findKind(kind) >= 0;
}

bool KindName(char kind, const TextSource& texts, std::string& target) {
    const int index = findKind(kind);
    if (index < 0) {
        return false;
    }
    target = texts.text(kFirstKindText + index);
    return true;
}
