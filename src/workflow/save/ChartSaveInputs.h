#pragma once

#include "exchange/AssignmentValues.h"
#include "exchange/ChartSaveInput.h"

class EngineState;

// What a chart data file is written from: the chart record of a slot with its activity list, routes and
// day totals, the operator's assignment and the chart-modified flag. Save and Next and chartread's
// --cxdf both go through here, so that the same reading and assignment give the same file.
ChartSaveInput chartSaveInput(EngineState& engine, int slot, const AssignmentValues& values, bool chartModified);
