/*
 * Replaces files by writing a temporary file beside the target and renaming it, so that readers
 * find either the old contents or the complete new ones. The writing goes through the FileSink and
 * WriteFileSystem interfaces; the disk classes here implement them with stdio and POSIX calls, and
 * a caller can pass another implementation. Failures come back as false, or a null sink, with a
 * readable reason. The remaining functions sync existing files and folders, read a file whole and
 * clear temporary files left by ended processes.
 */
#include "engine/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <regex>
#include <system_error>
#include <utility>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Callers that do not want the reason pass null.
void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

std::string reasonOf(int code) {
    return std::generic_category().message(code);
}

// Owns the open file. After close the handle is null, so further calls fail with an error and the
// destructor has nothing left to close.
class DiskSink final : public FileSink {
public:
    DiskSink(std::FILE* file, std::string name) : m_file(file), m_name(std::move(name)) {}
    ~DiskSink() override {
        if (m_file) {
            std::fclose(m_file);
        }
    }
    DiskSink(const DiskSink&) = delete;
    DiskSink& operator=(const DiskSink&) = delete;

    bool write(std::span<const std::uint8_t> bytes, std::string& error) override {
        // Cleared first, because a failing stdio call need not set errno; a leftover value would
        // name the wrong reason. When it is still 0 after a failure, EIO is reported.
        errno = 0;
        if (!m_file || std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
            error = "cannot write " + m_name + ": " + reasonOf(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    bool flush(std::string& error) override {
        errno = 0;
        // The stream's error flag also reveals an earlier failed write that this flush alone would
        // not show.
        if (!m_file || std::fflush(m_file) != 0 || std::ferror(m_file)) {
            error = "cannot write " + m_name + ": " + reasonOf(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    bool sync(std::string& error) override {
        errno = 0;
        // fsync covers only what the kernel has received, so flush must empty the stdio buffer
        // before this.
        if (!m_file || ::fsync(::fileno(m_file)) != 0) {
            error = "cannot write " + m_name + " to the disk: " + reasonOf(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    bool close(std::string& error) override {
        errno = 0;
        // The handle is given up before the result is known: after fclose the stream is gone even
        // when the call failed, and closing it twice is undefined.
        std::FILE* file = std::exchange(m_file, nullptr);
        if (!file || std::fclose(file) != 0) {
            error = "cannot close " + m_name + ": " + reasonOf(errno ? errno : EIO);
            return false;
        }
        return true;
    }

private:
    std::FILE* m_file;
    std::string m_name;
};

class DiskFileSystem final : public WriteFileSystem {
public:
    std::unique_ptr<FileSink> create(const std::filesystem::path& path, std::string& error) override {
        errno = 0;
        // "x": fail rather than write into a file that is already there.
        std::FILE* file = std::fopen(path.c_str(), "wbx");
        if (!file) {
            error = "cannot create " + path.string() + ": " + reasonOf(errno ? errno : EIO);
            return nullptr;
        }
        return std::make_unique<DiskSink>(file, path.string());
    }
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace,
                std::string& error) override {
        std::error_code ec;
        if (!replace) {
            // A hard link never replaces what is there, so no other writer can slip in between.
            std::filesystem::create_hard_link(from, to, ec);
            if (!ec) {
                // Both names now stand for the same file, so the target is complete already; a
                // failure to remove the temporary name is therefore not reported.
                std::filesystem::remove(from, ec);
                return true;
            }
            if (ec == std::errc::file_exists || std::filesystem::exists(to)) {
                error = to.string() + " already exists";
                return false;
            }
            ec.clear(); // a file system without hard links: the check above has to do
        }
        // On POSIX this swaps the name in one step, but only within one file system, which is why
        // the temporary file lies beside its target.
        std::filesystem::rename(from, to, ec);
        if (ec) {
            error = "cannot replace " + to.string() + ": " + ec.message();
            return false;
        }
        return true;
    }
    void remove(const std::filesystem::path& path) override {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    bool syncFolder(const std::filesystem::path& folder, std::string& error) override {
        // A target given as a bare file name has an empty parent path, which means the current
        // folder.
        const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
        errno = 0;
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = "cannot open the folder " + dir.string() + ": " + reasonOf(errno ? errno : EIO);
            return false;
        }
        // File systems that cannot sync a folder say EINVAL; their entries are as safe as they get.
        const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
        // Saved before close, which may overwrite errno.
        const int reason = errno;
        ::close(fd);
        if (!synced) {
            error = "cannot write the folder " + dir.string() + " to the disk: " + reasonOf(reason ? reason : EIO);
        }
        return synced;
    }
};

} // namespace

// Appends to the full name: "a.ini" written by process 4242 becomes something like
// "a.ini.part4242-81723". removeStaleTemporaryFiles recognises its leftovers by this form, so both
// have to change together.
std::filesystem::path temporaryPathBeside(const std::filesystem::path& target) {
    // The process id names the writer; a random number keeps two writes of one process apart.
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The atomic counter changes the mix even if two threads were to get the same random number
    // and clock value.
    const unsigned long long mix = (static_cast<unsigned long long>(device()) << 20) ^ stamp ^ counter++;
    std::filesystem::path temp = target;
    temp += ".part" + std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(mix % 1000000007ULL);
    return temp;
}

// Signal 0 delivers nothing and only checks that the process exists. A process of another user
// fails with EPERM, not ESRCH, and so counts as running. Numbers of 0 and below are refused
// because kill takes them as process groups.
bool processEnded(long processId) {
    return processId > 0 && ::kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH;
}

// Looks only at the folder itself, not below it, and returns how many files it removed, 0 when the
// folder cannot be opened. The pattern allows at most nine digits for the process id, so the
// conversion to long cannot overflow.
int removeStaleTemporaryFiles(const std::filesystem::path& folder) {
    static const std::regex leftover(R"(.+\.part([0-9]{1,9})-[0-9]+)");
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) {
        return 0;
    }
    const long self = static_cast<long>(::getpid());
    int removed = 0;
    for (const std::filesystem::directory_entry& entry : it) {
        const std::string name = entry.path().filename().string();
        std::smatch match;
        std::error_code typeError;
        if (!std::regex_match(name, match, leftover) || !entry.is_regular_file(typeError)) {
            continue;
        }
        const long writer = std::stol(match[1].str());
        // Files of this process may belong to a write still going on, and those of running
        // processes likewise, so both stay. A leftover whose process id is in use again also stays
        // until that process has ended.
        if (writer != self && processEnded(writer) && std::filesystem::remove(entry.path(), typeError)) {
            ++removed;
        }
    }
    return removed;
}

bool syncFolder(const std::filesystem::path& folder, std::string* error) {
    std::string reason;
    const bool synced = diskFileSystem().syncFolder(folder, reason);
    if (!synced) {
        setError(error, reason);
    }
    return synced;
}

// Created on first use and shared by all callers; it holds no data of its own.
WriteFileSystem& diskFileSystem() {
    static DiskFileSystem disk;
    return disk;
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error,
                         ExistingFile existing, Durability durability) {
    return writeFileAtomically(target, bytes, diskFileSystem(), error, existing, durability);
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         WriteFileSystem& fileSystem, std::string* error, ExistingFile existing,
                         Durability durability) {
    // Decides only about syncing the folder after the rename; the file's own contents are synced
    // in either case.
    const bool durable = durability == Durability::Durable;
    const std::filesystem::path temp = temporaryPathBeside(target);
    std::string reason;
    std::unique_ptr<FileSink> sink = fileSystem.create(temp, reason);
    if (!sink) {
        setError(error, reason);
        return false;
    }
    // Nothing replaces the target unless every byte was accepted, flushed out and the file closed.
    const bool written = sink->write(bytes, reason) && sink->flush(reason) && sink->sync(reason) && sink->close(reason);
    // The chain stops at the first failing step, so the reason is that step's. Closing again below
    // uses a separate string to keep it, and the file is closed before it is removed.
    if (!written) {
        std::string ignored;
        sink->close(ignored);
        sink.reset();
        fileSystem.remove(temp);
        setError(error, reason);
        return false;
    }
    sink.reset();
    if (!fileSystem.rename(temp, target, existing == ExistingFile::Replace, reason)) {
        // The target is left as it was, also when it already existed and must not be replaced.
        fileSystem.remove(temp);
        setError(error, reason);
        return false;
    }
    // The rename itself lives in the folder: until the folder is on the disk, a power cut may undo it.
    if (durable && !fileSystem.syncFolder(target.parent_path(), reason)) {
        // The new contents are already under the target's name here: false means only that they
        // are not known to survive a power cut, not that the old file is still in place.
        setError(error, reason);
        return false;
    }
    return true;
}

// Pushes an already written file to the disk. A read-only descriptor is enough, since fsync
// concerns the file's data and not what this descriptor wrote. Unlike for folders, EINVAL counts
// as a failure.
bool syncFile(const std::filesystem::path& file, std::string* error) {
    errno = 0;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, "cannot open " + file.string() + ": " + reasonOf(errno ? errno : EIO));
        return false;
    }
    const bool synced = ::fsync(fd) == 0;
    const int reason = errno;
    ::close(fd);
    if (!synced) {
        setError(error, "cannot write " + file.string() + " to the disk: " + reasonOf(reason ? reason : EIO));
    }
    return synced;
}

// The size is checked before memory is taken, so an oversized file costs nothing. Up to that point
// a failure leaves the caller's bytes alone; after a short read they hold the part that arrived,
// followed by zeros. An empty file succeeds with an empty vector.
bool readWholeFile(const std::filesystem::path& source, std::uintmax_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) {
        setError(error, "file not found: " + source.string());
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(source, ec);
    if (ec) {
        setError(error, "cannot read " + source.string() + ": " + ec.message());
        return false;
    }
    if (size > maxBytes) {
        setError(error, "file too large: " + source.string());
        return false;
    }
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        setError(error, "cannot open " + source.string());
        return false;
    }
    bytes.assign(static_cast<std::size_t>(size), 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // Fewer bytes than announced means that reading failed or the file shrank meanwhile. Bytes
    // added after the size was taken are not read.
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        setError(error, "cannot read " + source.string());
        return false;
    }
    return true;
}
