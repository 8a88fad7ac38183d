#pragma once

#include <string>

// A text as a JSON string, quotes included: well-formed UTF-8 as it is, control characters escaped, and a byte
// that is not UTF-8 escaped as the Latin-1 character of that byte, so that the output stays valid UTF-8.
std::string jsonString(const std::string& text);
