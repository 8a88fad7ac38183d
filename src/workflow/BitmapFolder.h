#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "engine/AtomicFile.h"

// Moving image files of the chart image directory into its subfolders ("NON_READABLE", "DELETED",
// "EVALUATED"). A file leaves the directory only once a complete copy of it stands in the subfolder; a
// file of the same name there is replaced.
namespace BitmapFolder {

enum class MoveResult { Moved, SourceMissing, Failed };

// directory/name into directory/folder/name, creating the folder with its parents when missing. The entry
// itself moves: a link (dangling or not) or a pipe under the name is moved as it is, never followed. The
// entry is put in place through the file system given.
MoveResult MoveBitmapToFolder(const QString& directory, const QString& folder, const QString& name,
                              WriteFileSystem& fileSystem = diskFileSystem());

// The entries of the directory named "*.BMP" (any case) whose names are not valid UTF-8: the program cannot
// name them to open them. As the bytes of the names.
QList<QByteArray> undecodableBitmapNames(const QString& directory);
// Moves such an entry as MoveBitmapToFolder does, by the bytes of its name.
MoveResult MoveUndecodableToFolder(const QString& directory, const QString& folder, const QByteArray& name,
                                   WriteFileSystem& fileSystem = diskFileSystem());

} // namespace BitmapFolder
