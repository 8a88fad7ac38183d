/*
 * Builds the paths and argument lists of outside programs and starts them detached. Both ways of
 * starting end in launchWithArguments, which checks the folder before handing over to Qt.
 * Arguments stay separate words throughout, so blanks in a path need no quoting.
 */
#include "workflow/ProgramLaunch.h"

#include "activities/ProgramTitle.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace ProgramLaunch {

bool LaunchProgram(const QString& file, const QString& parameters, const QString& directory) {
    return launchWithArguments(file, QProcess::splitCommand(parameters), directory);
}

// An empty directory is refused like a missing one. True means only that the program was started,
// not that it went on to succeed.
bool launchWithArguments(const QString& file, const QStringList& arguments, const QString& directory) {
    // Some Qt versions only warn when they cannot enter the working directory and start the program elsewhere.
    if (file.isEmpty() || !QFileInfo(directory).isDir()) {
        return false;
    }
    return QProcess::startDetached(file, arguments, directory);
}

QString programFile(const QString& directory, const QString& fileName) {
    if (directory.isEmpty()) {
        return fileName;
    }
    return directory.endsWith(QLatin1Char('/')) ? directory + fileName : directory + QLatin1Char('/') + fileName;
}

QString scannerProgram(const QString& directory, const QString& fileName) {
    // A name that contains a separator is not searched for and comes back unchanged.
    if (directory.isEmpty() && !fileName.isEmpty() && !fileName.contains(QLatin1Char('/'))) {
        return QStandardPaths::findExecutable(fileName);
    }
    return programFile(directory, fileName);
}

QStringList scannerArguments(const QString& parameters, const QString& imageDirectory) {
    QStringList words = QProcess::splitCommand(parameters);
    // Replaced after the split: with the folder "/my scans", "-d %IMAGES%" stays two words, where
    // replacing first would give three.
    for (QString& w : words) {
        w.replace(QLatin1String(imageFolderWord), imageDirectory);
    }
    return words;
}

QString withoutTrailingSeparator(const QString& directory) {
    return QDir::cleanPath(directory);
}

QStringList relauncherArguments(const QString& programDirectory) {
    return {withoutTrailingSeparator(programDirectory), QString::fromLatin1(clientFileName),
            QString::fromLatin1(kProgramTitle)};
}

bool restartThroughRelauncher(const QString& programDirectory) {
    const QString directory = withoutTrailingSeparator(programDirectory);
    return launchWithArguments(QDir(directory).filePath(QString::fromLatin1(relauncherFileName)),
                               relauncherArguments(directory), directory);
}

} // namespace ProgramLaunch
