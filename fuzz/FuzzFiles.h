#pragma once

// Helpers shared by the fuzz targets: a private working folder for the run and whole-file reads and writes.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace fuzz {

// A folder of its own for the whole run, removed when the fuzzer exits.
inline const QDir& workDir() {
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvane-fuzz-XXXXXX"));
    static const QDir path(dir.path());
    if (!dir.isValid())
        __builtin_trap();
    return path;
}

inline QByteArray bytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Replaces the file's content; a fuzz run that cannot write its own folder is broken, so it stops.
inline void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        __builtin_trap();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stops the run with a crash that names the broken property: libFuzzer keeps the input.
[[noreturn]] inline void fail(const char* what) {
    fprintf(stderr, "property broken: %s\n", what);
    __builtin_trap();
}

// Counts the inputs that reached a deeper check and prints the count when the run ends, so that a run
// shows that its seeds get there.
class Reached {
public:
    explicit Reached(const char* what) : m_what(what) {}
    ~Reached() { fprintf(stderr, "inputs that %s: %lu\n", m_what, m_count); }
    Reached(const Reached&) = delete;
    Reached& operator=(const Reached&) = delete;
    void count() { ++m_count; }

private:
    const char* m_what;
    unsigned long m_count = 0;
};

} // namespace fuzz
