/*
 * Chooses a file dialog's starting path by trying the candidates in order, passing over blank ones
 * and plain files; a relative match is returned as absolute.
 */
#include "config/DialogFolder.h"

#include <QDir>
#include <QFileInfo>

QString DialogStart(const QStringList& folders, const QString& fileName) {
    QString folder = QDir::homePath();
    for (const QString& candidate : folders) {
        if (!candidate.trimmed().isEmpty() && QFileInfo(candidate).isDir()) {
            folder = QFileInfo(candidate).absoluteFilePath();
            break;
        }
    }
    return fileName.isEmpty() ? folder : QDir(folder).filePath(fileName);
}
