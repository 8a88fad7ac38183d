#pragma once

class MonoBitmap;

// The disc's key from the outline of its centre hole, for scans where the time reference search finds no
// keyway lines (a pear-shaped hole, or a hole that shows white like a white scanner lid). Along every dial
// line from the centre it finds where the hole ends: the first two points, from radius 72 outward, of the
// colour the paper shows around the hole's inside (light paper on a black lid; the dark shadow of the
// paper edge on a white one). The narrow end of a pear-shaped hole, or a slot, is the one stretch of lines
// where the hole reaches well beyond its usual radius; its middle line is the key.
struct HoleKey {
    bool found = false;
    int line = 0;       // dial line of the key: k x 2 pi / 2880 counter-clockwise from 3 o'clock
    int holeRadius = 0; // the hole's usual radius (median of the lines)
    int reach = 0;      // how far beyond it the key reaches
    int width = 0;      // lines the key covers
};

// Looks around (cx, cy) of the scan as the scanner wrote it.
HoleKey FindHoleKey(const MonoBitmap& picture, int cx, int cy);
