#pragma once

#include <string>

// The numbered texts of the language in use (the numbers are the same in every language) and the
// system's time separator. The configuration layer implements it from the language file; tests use a
// small table.
class TextSource {
public:
    virtual ~TextSource() = default;
    // UTF-8 text of the given number; an unknown number gives an empty text.
    virtual std::string text(int number) const = 0;
    // The separator between hours and minutes in clock texts (":" on most systems).
    virtual char timeSeparator() const { return ':'; }
};
