#include "workflow/BitmapFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace BitmapFolder {
namespace {

std::filesystem::path toPath(const QString& text) {
    return std::filesystem::path(QFile::encodeName(text).toStdString());
}

} // namespace

MoveResult MoveBitmapToFolder(const QString& directory, const QString& folder, const QString& name) {
    const QString source = QDir(directory).filePath(name);
    if (!QFileInfo(source).isFile()) {
        return MoveResult::SourceMissing;
    }
    const QString targetDir = QDir(directory).filePath(folder);
    if (!QDir().mkpath(targetDir)) {
        return MoveResult::Failed;
    }
    const std::filesystem::path from = toPath(source);
    const std::filesystem::path to = toPath(QDir(targetDir).filePath(name));
    std::error_code ec;
    // A rename replaces the old copy at once and never leaves the file half way.
    std::filesystem::rename(from, to, ec);
    if (!ec) {
        return MoveResult::Moved;
    }
    // Another file system: copy beside the target, put the copy in place, and only then delete the original.
    const std::filesystem::path partial = toPath(QDir(targetDir).filePath(QStringLiteral(".") + name + ".part"));
    ec.clear();
    std::filesystem::copy_file(from, partial, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) {
        std::filesystem::rename(partial, to, ec);
    }
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return MoveResult::Failed;
    }
    std::filesystem::remove(from, ec);
    return ec ? MoveResult::Failed : MoveResult::Moved;
}

} // namespace BitmapFolder
