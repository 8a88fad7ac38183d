#include "app/ClientStartup.h"
#include "workflow/ProgramLaunch.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(ProgramLaunch::applicationTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ProgramLaunch::applicationTitle));
    Messenger messenger;
    ClientStartup::Options options;
    options.programDirectory = QCoreApplication::applicationDirPath();
    ClientStartup startup(options, messenger);
    return startup.run();
}
