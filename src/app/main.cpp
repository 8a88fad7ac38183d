#include "activities/ProgramTitle.h"
#include "app/ClientStartup.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    QApplication::setApplicationDisplayName(QString::fromLatin1(kProgramTitle));
    Messenger messenger;
    ClientStartup::Options options;
    options.programDirectory = QCoreApplication::applicationDirPath();
    ClientStartup startup(options, messenger);
    return startup.run();
}
