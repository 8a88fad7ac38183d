#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

// One file being written. Every operation reports its own failure: a short write, a flush that the
// disk refuses (a full disk shows here when the buffered bytes finally go out) or a failed close.
class FileSink {
public:
    virtual ~FileSink() = default;
    virtual bool write(std::span<const std::uint8_t> bytes, std::string& error) = 0;
    virtual bool flush(std::string& error) = 0;
    virtual bool close(std::string& error) = 0;
};

// The file-system operations a checked write uses. The real one works on disk; tests and fault
// injection put in one that fails where a full or broken disk would.
class WriteFileSystem {
public:
    virtual ~WriteFileSystem() = default;
    // Creates `path`, which must not exist yet.
    virtual std::unique_ptr<FileSink> create(const std::filesystem::path& path, std::string& error) = 0;
    // Moves `from` to `to`; with `replace` false it fails when `to` exists.
    virtual bool rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace,
                        std::string& error) = 0;
    virtual void remove(const std::filesystem::path& path) = 0;
};

// The disk itself, through the C library's checked calls. It holds no state.
WriteFileSystem& diskFileSystem();

// What a write does when its target exists: replace it, or fail and keep it.
enum class ExistingFile { Replace, Keep };

// The one write path of the program. Writes a whole file so that readers never see a half-written one:
// the bytes go into a temporary file beside the target; every write and the final flush and close are
// checked, and only then is the temporary file renamed over the target. On failure the target is
// untouched, the temporary file is removed and `error` (when given) says why. Without a file system named,
// the disk.
bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr, ExistingFile existing = ExistingFile::Replace);
bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         WriteFileSystem& fileSystem, std::string* error = nullptr,
                         ExistingFile existing = ExistingFile::Replace);

// Reads a whole file of at most `maxBytes` bytes. False (with a reason) when it is missing, unreadable or
// larger than the limit; the limit keeps a stray huge file from being pulled into memory.
bool readWholeFile(const std::filesystem::path& source, std::uintmax_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);
