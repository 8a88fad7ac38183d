#pragma once

#include "common/OwnedApplication.h"

#include <QApplication>

// The one QApplication of a window test program (window tests run on the offscreen platform).
inline QApplication& testApplication() {
    return ownedApplication<QApplication>();
}
