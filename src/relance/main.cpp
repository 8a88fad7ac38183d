#include "relance/FRelance.h"

#include <QCoreApplication>

// Relance directory file-name title [parameters]
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    TFormRelance form(QCoreApplication::arguments().mid(1));
    form.FormShow();
    return QCoreApplication::exec();
}
