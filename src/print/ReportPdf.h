#pragma once

#include "print/ReportPainter.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;

// Writes the report as an A4 PDF file. The file appears complete or not at all: it is written beside its
// final name and renamed when done. Returns an empty text on success, else what went wrong.
QString WriteReportPdf(const QString& path, const ChartReport& report, const ReportPictures& pictures);

// Writes an A4 PDF file (300 dpi, no printer margins) that appears complete or not at all, painted by `paint`
// (false when it could not draw). Returns an empty text on success, else what went wrong.
QString WriteA4Pdf(const QString& path, const QString& title, const std::function<bool(QPagedPaintDevice&)>& paint);
