#pragma once

#include <QString>

// Moving image files of the chart image directory into its subfolders ("NON_READABLE", "DELETED",
// "EVALUATED"). A file leaves the directory only once a complete copy of it stands in the subfolder; a
// file of the same name there is replaced.
namespace BitmapFolder {

enum class MoveResult { Moved, SourceMissing, Failed };

// directory/name into directory/folder/name, creating the folder with its parents when missing.
MoveResult MoveBitmapToFolder(const QString& directory, const QString& folder, const QString& name);

} // namespace BitmapFolder
