#pragma once

// A file system that breaks where a full or failing disk does, for the checked write path: the writes
// of a file stop being accepted after a number of bytes (as a full disk gives ENOSPC), or the flush, the
// sync, the close, the rename or the folder's sync fails; or its folders (all, or the ones named) refuse
// new entries as a read-only folder does, for root too. Everything it lets through goes to the real disk, and
// every step is logged in order, so a test can see what reached the disk before a file was published.

#include "engine/AtomicFile.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class FailingFileSystem final : public WriteFileSystem {
public:
    enum class Step { None, Write, Flush, Sync, Close, Rename, SyncFolder, ReadOnlyFolder };

    // Fails at `step`; for Write, once more than `bytesAccepted` bytes were written to the file.
    explicit FailingFileSystem(Step step, std::size_t bytesAccepted = 0) : m_step(step), m_accepted(bytesAccepted) {}

    // From now on `folder` refuses entries as a read-only folder does, whatever the step: nothing is created
    // in it, moved into or out of it, or removed from it. Other folders are untouched.
    void refuseFolder(const std::filesystem::path& folder) { m_refused.push_back(normal(folder)); }
    void acceptEveryFolder() { m_refused.clear(); }

    std::unique_ptr<FileSink> create(const std::filesystem::path& path, std::string& error) override {
        if (m_step == Step::ReadOnlyFolder || refused(path)) {
            error = "cannot create " + path.string() + ": Permission denied";
            return nullptr;
        }
        std::unique_ptr<FileSink> real = diskFileSystem().create(path, error);
        if (!real) {
            return nullptr;
        }
        ++createdFiles;
        log.push_back("create " + path.filename().string());
        return std::make_unique<Sink>(std::move(real), *this);
    }
    bool rename(const std::filesystem::path& from, const std::filesystem::path& to, bool replace,
                std::string& error) override {
        if (refused(from) || refused(to)) {
            error = "cannot replace " + to.string() + ": Permission denied";
            return false;
        }
        if (m_step == Step::Rename || m_step == Step::ReadOnlyFolder) {
            error = "cannot replace " + to.string() +
                    (m_step == Step::Rename ? ": Input/output error" : ": Permission denied");
            return false;
        }
        log.push_back("rename " + to.filename().string());
        return diskFileSystem().rename(from, to, replace, error);
    }
    void remove(const std::filesystem::path& path) override {
        if (!refused(path)) {
            diskFileSystem().remove(path);
        }
    }
    bool syncFolder(const std::filesystem::path& folder, std::string& error) override {
        if (m_step == Step::SyncFolder) {
            error = "cannot write the folder " + folder.string() + " to the disk: Input/output error";
            return false;
        }
        log.push_back("sync folder");
        return diskFileSystem().syncFolder(folder, error);
    }

    int createdFiles = 0;
    std::vector<std::string> log; // "create", "sync", "close", "rename", "sync folder", in the order they ran

private:
    class Sink final : public FileSink {
    public:
        Sink(std::unique_ptr<FileSink> real, FailingFileSystem& owner) : m_real(std::move(real)), m_owner(owner) {}
        bool write(std::span<const std::uint8_t> bytes, std::string& error) override {
            if (m_owner.m_step == Step::Write) {
                // The part that still fits goes out, as on a real disk; the rest is refused.
                const std::size_t room = m_owner.m_accepted > m_written ? m_owner.m_accepted - m_written : 0;
                if (bytes.size() > room) {
                    std::string ignored;
                    m_real->write(bytes.first(room), ignored);
                    m_written += room;
                    error = "cannot write: No space left on device";
                    return false;
                }
            }
            m_written += bytes.size();
            return m_real->write(bytes, error);
        }
        bool flush(std::string& error) override {
            if (m_owner.m_step == Step::Flush) {
                std::string ignored;
                m_real->flush(ignored);
                error = "cannot write: No space left on device";
                return false;
            }
            return m_real->flush(error);
        }
        bool sync(std::string& error) override {
            if (m_owner.m_step == Step::Sync) {
                error = "cannot write to the disk: Input/output error";
                return false;
            }
            m_owner.log.emplace_back("sync");
            return m_real->sync(error);
        }
        bool close(std::string& error) override {
            m_owner.log.emplace_back("close");
            const bool closed = m_real->close(error);
            if (m_owner.m_step == Step::Close) {
                error = "cannot close: Input/output error";
                return false;
            }
            return closed;
        }

    private:
        std::unique_ptr<FileSink> m_real;
        FailingFileSystem& m_owner;
        std::size_t m_written = 0;
    };

    static std::filesystem::path normal(const std::filesystem::path& folder) {
        std::filesystem::path p = std::filesystem::absolute(folder).lexically_normal();
        return p.has_filename() ? p : p.parent_path();
    }
    // Whether the entry at `path` lies directly in a refused folder.
    bool refused(const std::filesystem::path& path) const {
        const std::filesystem::path folder = normal(std::filesystem::absolute(path).parent_path());
        return std::find(m_refused.begin(), m_refused.end(), folder) != m_refused.end();
    }

    Step m_step;
    std::size_t m_accepted;
    std::vector<std::filesystem::path> m_refused;
};

} // namespace test_support
