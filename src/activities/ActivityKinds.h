#pragma once

#include <string>

class TextSource;

// The four activity kinds: 'R' rest, 'D' availability, 'T' work, 'C' driving, indices 0 to 3.

// The letter of a kind index; any other index ends the current action silently (throws SilentAbort).
char KindOfIndex(int index);
// The index of a kind letter; any other letter ends the current action silently (throws SilentAbort).
int IndexOfKind(char kind);
// Whether the letter is one of the four kinds.
bool isKnownKind(char kind);
// Sets target to the language text naming the kind (texts 3 to 6); for any other letter target is left
// unchanged and the result is false.
bool KindName(char kind, const TextSource& texts, std::string& target);
