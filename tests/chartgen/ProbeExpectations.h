#pragma once

#include "chartgen/ChartTruth.h"

#include "engine/MonoBitmap.h"

// Reads a front scan with ReaderProbe and checks it against its truth: the import inverts, the centre is
// found exactly, the slot gives the rotation within a step, the snapshot's centre stays at (512, 512)
// within a pixel, at least `minShare` of the half-minutes read the right kind, and the distance line turns
// once per 5 km, always inside a drive.
void expectReadsAsTruth(const MonoBitmap& scan, const ChartTruth& truth, double minShare);
