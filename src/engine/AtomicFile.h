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
    // Asks the disk to hold the bytes before anything points at them: after a power cut a file that was
    // renamed into place must not come back empty.
    virtual bool sync(std::string& error) = 0;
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
    // Makes the folder's entries (a rename into it, a file created in it) last through a power cut.
    virtual bool syncFolder(const std::filesystem::path& folder, std::string& error) = 0;
};

// The disk itself, through the C library's checked calls. It holds no state.
WriteFileSystem& diskFileSystem();

// What a write does when its target exists: replace it, or fail and keep it.
enum class ExistingFile { Replace, Keep };

// The one write path of the program. Writes a whole file so that readers never see a half-written one:
// the bytes go into a temporary file beside the target; every write and the final flush, sync and close are
// checked, and only then is the temporary file renamed over the target and the folder synced, so that once
// it returns true the file survives a power cut. On failure the target is
// untouched, the temporary file is removed and `error` (when given) says why; only when the folder cannot
// be synced after the rename is the new file in place although the write reports a failure. Without a file system
// named, the disk.
// A work file of the program itself (the temporary image, the disc snapshot) is rebuilt when lost: it is
// written whole, but not synced to the disk, which would slow every reading.
enum class Durability { Durable, WorkFile };

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr, ExistingFile existing = ExistingFile::Replace,
                         Durability durability = Durability::Durable);
bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         WriteFileSystem& fileSystem, std::string* error = nullptr,
                         ExistingFile existing = ExistingFile::Replace, Durability durability = Durability::Durable);

// The temporary file a write of `target` uses: "<target>.part<process id>-<number>", so that a later run can
// tell the leftovers of a killed writer from the file of one still at work.
std::filesystem::path temporaryPathBeside(const std::filesystem::path& target);
// Removes the temporary files that writers killed before their rename left in `folder` (those of processes
// still running stay). Returns how many were removed; a missing folder has none.
int removeStaleTemporaryFiles(const std::filesystem::path& folder);
// Whether the process with this id has ended (on this machine).
bool processEnded(long processId);
// Syncs a folder on the disk (see WriteFileSystem::syncFolder), or a file written by other means.
bool syncFolder(const std::filesystem::path& folder, std::string* error = nullptr);
bool syncFile(const std::filesystem::path& file, std::string* error = nullptr);

// Reads a whole file of at most `maxBytes` bytes. False (with a reason) when it is missing, unreadable or
// larger than the limit; the limit keeps a stray huge file from being pulled into memory.
bool readWholeFile(const std::filesystem::path& source, std::uintmax_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string* error = nullptr);
