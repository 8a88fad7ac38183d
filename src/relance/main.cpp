#include "relance/FRelance.h"

#include <QCoreApplication>

#include <algorithm>

// Relance directory file-name title [parameters]
// CORVANE_RELANCE_PAUSE_MS shortens or lengthens the pause before the start (0 to 10000 ms), so that the tests
// of the start itself need not wait for it.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::chrono::milliseconds pause = TFormRelance::kPause;
    bool number = false;
    const int given = qEnvironmentVariableIntValue("CORVANE_RELANCE_PAUSE_MS", &number);
    if (number) {
        pause = std::chrono::milliseconds(std::clamp(given, 0, 10000));
    }
    TFormRelance form(QCoreApplication::arguments().mid(1), pause);
    form.FormShow();
    return QCoreApplication::exec();
}
