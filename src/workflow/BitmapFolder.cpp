#include "workflow/BitmapFolder.h"

#include "engine/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#include <filesystem>
#include <system_error>

namespace BitmapFolder {
namespace {

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

} // namespace

namespace {

MoveResult moveEntry(const QString& directory, const QString& folder, const std::filesystem::path& name,
                     WriteFileSystem& fileSystem) {
    const std::filesystem::path from = toPath(directory) / name;
    std::error_code ec;
    // The entry itself counts, not what it points to: a dangling link or a pipe under a scan's name is moved
    // like a file, never reported as moved while it stays.
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
        return MoveResult::SourceMissing;
    }
    const QString targetDir = QDir(directory).filePath(folder);
    if (!QDir().mkpath(targetDir)) {
        return MoveResult::Failed;
    }
    const std::filesystem::path to = toPath(targetDir) / name;
    // A rename replaces the old copy at once and never leaves the file half way. Both folders are synced, so
    // that a power cut leaves the file in one of them.
    std::string reason;
    if (fileSystem.rename(from, to, true, reason)) {
        fileSystem.syncFolder(to.parent_path(), reason);
        fileSystem.syncFolder(from.parent_path(), reason);
        return MoveResult::Moved;
    }
    // Another file system: copy beside the target, put the copy in place, and only then delete the original.
    // Only a plain file can be copied; reading a pipe would wait for ever.
    if (!std::filesystem::is_regular_file(from, ec)) {
        return MoveResult::Failed;
    }
    const std::filesystem::path partial = temporaryPathBeside(to);
    ec.clear();
    std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec && !syncFile(partial)) {
        ec = std::make_error_code(std::errc::io_error);
    }
    if (ec || !fileSystem.rename(partial, to, true, reason) || !fileSystem.syncFolder(to.parent_path(), reason)) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return MoveResult::Failed;
    }
    std::filesystem::remove(from, ec);
    fileSystem.syncFolder(from.parent_path(), reason);
    return ec ? MoveResult::Failed : MoveResult::Moved;
}

bool validUtf8(const std::string& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return !decoder.hasError();
}

} // namespace

MoveResult MoveBitmapToFolder(const QString& directory, const QString& folder, const QString& name,
                              WriteFileSystem& fileSystem) {
    return moveEntry(directory, folder, toPath(name), fileSystem);
}

QList<QByteArray> undecodableBitmapNames(const QString& directory) {
    QList<QByteArray> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(toPath(directory), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && QByteArray::fromStdString(name.substr(name.size() - 4)).toUpper() == ".BMP" &&
            !validUtf8(name)) {
            names.append(QByteArray::fromStdString(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

MoveResult MoveUndecodableToFolder(const QString& directory, const QString& folder, const QByteArray& name,
                                   WriteFileSystem& fileSystem) {
    return moveEntry(directory, folder, std::filesystem::path(name.toStdString()), fileSystem);
}

} // namespace BitmapFolder
