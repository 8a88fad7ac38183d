#pragma once

#include <QFont>
#include <QString>

#include <span>

class QPainter;

// What every report page shares: its fonts, the underlined title centred on top of a part, and the header
// lines under it, at the template's millimetre positions from the part's `top`. Texts that would pass the
// page's right margin are cut with an ellipsis.
QFont ReportFont(int points, bool bold = false, bool underline = false);
void PaintReportTitle(QPainter& painter, const QString& title, double top, double dotsPerMm);
// The left column from `left` millimetres right of the margin and the right column, six lines each at most;
// empty lines are skipped.
void PaintReportHeader(QPainter& painter, std::span<const QString> leftLines, std::span<const QString> rightLines,
                       double left, double top, double dotsPerMm);
