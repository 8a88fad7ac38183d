#pragma once

#include "print/ChartReport.h"
#include "print/ReportPainter.h"

class EngineState;
class TextSource;

// The report of the engine's current chart: its record, day totals and activity list, its display bitmap and
// the linear graph with the settings' colours and its tachograph type's levels, with the operator's assignment.
// False when the chart has not been read (no activity list).
bool FillSessionReport(EngineState& state, const ReportAssignment& assignment, const TextSource& texts,
                       const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                       ReportPictures& pictures);
