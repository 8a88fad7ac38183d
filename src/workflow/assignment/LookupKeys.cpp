/*
 * Takes lookup keys apart by their separators: "S10@PN21 WFD@0" gives the head "S10", the middle
 * "PN21 WFD" and the index 0.
 */
#include "workflow/assignment/LookupKeys.h"

namespace LookupKeys {

int KeyIndex(const QString& key) {
    const qsizetype at = key.lastIndexOf(kSeparator);
    bool ok = false;
    // Without a separator lastIndexOf gives -1, so the whole key is parsed: "7" gives 7.
    const int index = key.mid(at + 1).toInt(&ok);
    return ok ? index : 0;
}

QString KeyHead(const QString& key) {
    const qsizetype at = key.indexOf(kSeparator);
    return at < 0 ? QString() : key.left(at);
}

QString KeyMiddle(const QString& key) {
    const qsizetype first = key.indexOf(kSeparator);
    if (first < 0) {
        return {};
    }
    const qsizetype second = key.indexOf(kSeparator, first + 1);
    return second < 0 ? QString() : key.mid(first + 1, second - first - 1);
}

} // namespace LookupKeys
