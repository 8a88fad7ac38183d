#pragma once

#include "print/ReportPainter.h"

#include <QString>

// Writes the report as an A4 PDF file. The file appears complete or not at all: it is written beside its
// final name and renamed when done. Returns an empty text on success, else what went wrong.
QString WriteReportPdf(const QString& path, const ChartReport& report, const ReportPictures& pictures);
