#pragma once

#include "engine/PixelPoint.h"
#include "engine/TMemImage.h"

// The disc's outer edge on a scan whose lid shows dark around the paper: walking in along rays from the
// dark border, the first paper pixel of each ray; a circle fitted to those points, again without the points
// that lie off it (a numeral or line printed on the edge), gives a centre that does not depend on the
// centre hole.
struct DiscEdgeFit {
    bool found = false;
    double x = 0;
    double y = 0;
    double radius = 0;
    int points = 0; // edge points the final fit kept
};

struct DiscEdgeSearch {
    int rays = 72;
    int innerRadius = 640; // the edge is looked for between these radii around the guess
    int outerRadius = 780;
    int minPoints = 24; // fewer kept points than this: not found (a light lid, or a disc cut off the scan)
    double keep = 3.0;  // pixels off the first fit beyond which a point is dropped
};

DiscEdgeFit FitDiscEdge(const TMemImage& image, PixelPoint guess, const DiscEdgeSearch& search = {});
