#include "engine/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

namespace {

std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
    // A random suffix keeps two writers (two programs, or a crashed earlier run) from sharing a file.
    static std::atomic<unsigned> counter{0};
    std::random_device device;
    const auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    const unsigned long long mix = (static_cast<unsigned long long>(device()) << 20) ^ stamp ^ counter++;
    std::filesystem::path temp = target;
    temp += ".part" + std::to_string(mix % 1000000007ULL);
    return temp;
}

void setError(std::string* error, std::string text) {
    if (error) {
        *error = std::move(text);
    }
}

std::string reasonOf(int code) {
    return std::generic_category().message(code);
}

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
        errno = 0;
        if (!m_file || std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size()) {
            error = "cannot write " + m_name + ": " + reasonOf(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    bool flush(std::string& error) override {
        errno = 0;
        if (!m_file || std::fflush(m_file) != 0 || std::ferror(m_file)) {
            error = "cannot write " + m_name + ": " + reasonOf(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    bool close(std::string& error) override {
        errno = 0;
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
                std::filesystem::remove(from, ec);
                return true;
            }
            if (ec == std::errc::file_exists || std::filesystem::exists(to)) {
                error = to.string() + " already exists";
                return false;
            }
            ec.clear(); // a file system without hard links: the check above has to do
        }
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
};

} // namespace

WriteFileSystem& diskFileSystem() {
    static DiskFileSystem disk;
    return disk;
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error,
                         ExistingFile existing) {
    return writeFileAtomically(target, bytes, diskFileSystem(), error, existing);
}

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         WriteFileSystem& fileSystem, std::string* error, ExistingFile existing) {
    const std::filesystem::path temp = temporaryBeside(target);
    std::string reason;
    std::unique_ptr<FileSink> sink = fileSystem.create(temp, reason);
    if (!sink) {
        setError(error, reason);
        return false;
    }
    // Nothing replaces the target unless every byte was accepted, flushed out and the file closed.
    const bool written = sink->write(bytes, reason) && sink->flush(reason) && sink->close(reason);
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
        fileSystem.remove(temp);
        setError(error, reason);
        return false;
    }
    return true;
}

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
    if (in.gcount() != static_cast<std::streamsize>(size)) {
        setError(error, "cannot read " + source.string());
        return false;
    }
    return true;
}
