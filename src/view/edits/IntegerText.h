#pragma once

#include <optional>
#include <string_view>

// The integer an operator typed in an edit: an optional sign and decimal digits, blanks around allowed;
// none for anything else (empty, letters, a fraction, out of the int range).
std::optional<int> ParseInteger(std::string_view text);
