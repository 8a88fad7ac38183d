#pragma once

#include <QString>

// The messages of the image queue. The main window replaces them with its translated hidden labels.
struct QueueTexts {
    QString noBitmapFile = QStringLiteral("There is no Bitmap file in the directory ");
    QString separator = QStringLiteral(" : ");
    QString notReadable = QStringLiteral("This image is not readable with this software ");
    // Why a file is not readable: %1 is the file's size in bytes.
    QString wrongSize = QStringLiteral("File size %1 bytes: a chart scan (1 bit, 300 dpi, about 1445 x 1461 pixels) "
                                       "has 266241 to 271359 bytes");
    QString wrongDepth = QStringLiteral("Not a black and white picture (1 bit per pixel)");
    QString wrongFormat = QStringLiteral("Not an uncompressed BMP picture");
    QString movedTo = QStringLiteral("The file is moved to the following directory");
    QString noMore = QStringLiteral("No More bitmap file to analyse");
    QString noNext = QStringLiteral("No next bitmap file");
    QString noPrevious = QStringLiteral("No previous bitmap file");
    // Shown when a file cannot be moved: it stays where it is.
    QString notMoved = QStringLiteral("The file cannot be moved to the following directory");
    // Why a file whose name is not valid UTF-8 is set aside.
    QString badName = QStringLiteral("the file name is not valid UTF-8");
};
