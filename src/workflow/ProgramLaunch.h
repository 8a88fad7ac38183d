#pragma once

#include <QString>
#include <QStringList>

// Starting the programs the client does not wait for: the scanning program named in the settings and the
// relauncher that starts the client again. Results only; the main window tells the operator.
namespace ProgramLaunch {

// The relauncher sits beside the client's program file.
inline constexpr char relauncherFileName[] = "Relance";
inline constexpr char clientFileName[] = "CORVANESCANNERCLIENT";

// Starts file in directory and does not wait for it. The parameters text is split into words the way a
// shell splits quoted words (double quotes group blanks, """ is a literal quote) but is never given to a
// shell, so nothing in it is expanded, redirected or run. False when the directory is missing or the file
// cannot be run.
bool LaunchProgram(const QString& file, const QString& parameters, const QString& directory);

// As LaunchProgram, with the arguments already separated.
bool launchWithArguments(const QString& file, const QStringList& arguments, const QString& directory);

// The scanning program's file as the settings name it: the directory, a separator and the file name, never
// resolved against the client's working folder (an empty setting stays empty in the text).
QString programFile(const QString& directory, const QString& fileName);

// The scanning program to start: with a directory, the file there (as programFile); a bare name without a
// directory is looked up on PATH, as a shell would find it (empty when it is on none of its folders).
QString scannerProgram(const QString& directory, const QString& fileName);

// The word of the scanner parameters that stands for the chart image directory of the account in use.
inline constexpr char imageFolderWord[] = "%IMAGES%";
// The scanner's arguments: the parameters split into words (as LaunchProgram does), each "%IMAGES%" in a
// word replaced by the image directory (which stays inside its word, blanks and all).
QStringList scannerArguments(const QString& parameters, const QString& imageDirectory);

// directory without its trailing separator; the root stays "/".
QString withoutTrailingSeparator(const QString& directory);

// The relauncher's command line: the program directory, the client's file name and the title.
QStringList relauncherArguments(const QString& programDirectory);

// Starts the relauncher of programDirectory, which starts the client there again one second later. The
// caller ends the client straight after; the result says whether the relauncher could be started at all.
bool restartThroughRelauncher(const QString& programDirectory);

} // namespace ProgramLaunch
