#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Writes a whole file so that readers never see a half-written one: the bytes go into a temporary file
// beside the target, which is renamed over the target only when every byte was written. On failure the
// target is untouched, the temporary file is removed and `error` (when given) says why.
bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);

// Reads a whole file of at most `maxBytes` bytes. False (with a reason) when it is missing, unreadable or
// larger than the limit; the limit keeps a stray huge file from being pulled into memory.
bool readWholeFile(const std::filesystem::path& source, std::uintmax_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);
