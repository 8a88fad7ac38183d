#pragma once

#include <QString>
#include <QStringList>

// Where a file dialog opens: the first of `folders` that exists, else the user's home folder (never the
// program's working folder). With `fileName`, that name in the folder, as the dialog's proposed file.
QString DialogStart(const QStringList& folders, const QString& fileName = QString());
