#pragma once

#include <QApplication>

// The one QApplication of a window test program, made on first use (window tests run on the offscreen
// platform).
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "corvane_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals may be gone by the time static objects are.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
