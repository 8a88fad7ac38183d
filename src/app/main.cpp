/*
 * Answers a version request on the command line or starts the graphical client and hands back its
 * exit code.
 */
#include "activities/ProgramTitle.h"
#include "app/ClientStartup.h"
#include "workflow/ProgramLaunch.h"

#include "CorvaneVersion.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Answered before any window system is needed, so it works on a machine without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", ProgramLaunch::clientFileName, kCorvaneVersion);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kProgramTitle));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvane-scanner-client.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane-scanner-client"));
    Messenger messenger;
    ProgramEnd programEnd;
    ClientStartup::Options options;
    // applicationDirPath() needs the application object, so this cannot move above it.
    options.programDirectory = QCoreApplication::applicationDirPath();
    // The start-up object keeps references to messenger and programEnd. Declared after them, it is
    // destroyed before them.
    ClientStartup startup(options, messenger, programEnd);
    return startup.run();
}
