#include "engine/AtomicFile.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <system_error>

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

} // namespace

bool writeFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error) {
    const std::filesystem::path temp = temporaryBeside(target);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            setError(error, "cannot create " + temp.string());
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            setError(error, "cannot write " + temp.string());
            return false;
        }
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            setError(error, "cannot close " + temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        setError(error, "cannot replace " + target.string() + ": " + ec.message());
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
