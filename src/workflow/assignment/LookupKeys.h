#pragma once

#include <QString>

// A lookup key is a display text, the separator "@" and a master data index ("PN21 WFD@0"); keys of the
// by-site lists put the site's RefID in front ("S10@PN21 WFD@0").
namespace LookupKeys {

inline constexpr QChar kSeparator = QLatin1Char('@');

// The record index after the last separator; 0 when that text is not a whole number.
int KeyIndex(const QString& key);
// The text before the first separator; empty when there is none.
QString KeyHead(const QString& key);
// The text between the first and the second separator; empty without a second one.
QString KeyMiddle(const QString& key);

} // namespace LookupKeys
