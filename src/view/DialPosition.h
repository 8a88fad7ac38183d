#pragma once

// The dial position (0 at 9 o'clock, counting clockwise on the screen, n per turn) of a point of the chart
// picture, given the disc centre (cx, cy) in chart-bitmap pixels and the display scale.
int PositionFromPoint(int x, int y, int n, int cx, int cy, float xs, float ys);
