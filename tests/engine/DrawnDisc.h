#pragma once

#include "engine/MonoBitmap.h"
#include "engine/TMemImage.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// A simple chart disc drawn for the centre and time reference tests: dark scanner lid around the disc, the
// centre hole with its keyway slot, and the thin printed circle at 0.865 in (300 dpi).
struct DrawnDisc {
    double cx = 722.0;
    double cy = 730.0;
    int rotation = 0; // dial steps the slot is turned counter-clockwise from 3 o'clock
    bool whiteLid = false;
    double discRadius = 726.0;
    double holeRadius = 92.0;
    double slotHalfWidth = 22.0;
    double slotEnd = 172.0;
    double circleInner = 261.5;
    double circleOuter = 263.5;

    // Whether the scan shows (x, y) dark.
    bool dark(int x, int y) const {
        const double dx = x - cx;
        const double dy = cy - y;
        const double d = std::hypot(dx, dy);
        const double a = rotation * 2.0 * std::numbers::pi / 2880.0;
        const double along = dx * std::cos(a) + dy * std::sin(a);
        const double across = -dx * std::sin(a) + dy * std::cos(a);
        const bool inSlot = along >= 0 && along <= slotEnd && std::abs(across) <= slotHalfWidth;
        const bool cutOut = d > discRadius || d < holeRadius || inSlot;
        if (cutOut) {
            if (!whiteLid || d > discRadius) {
                return !whiteLid;
            }
            // A white lid shows the cut-outs white, with the paper edge's thin shadow along the hole and the
            // slot's sides and end.
            if (inSlot) {
                return std::abs(across) >= slotHalfWidth - 3.0 || along >= slotEnd - 3.0;
            }
            const bool slotMouth = along > 0 && std::abs(across) < slotHalfWidth - 3.0;
            return d >= holeRadius - 3.0 && !slotMouth;
        }
        return d >= circleInner && d <= circleOuter;
    }

    // The scan file's picture: palette 0 black, 1 white.
    MonoBitmap scan(int width = 1445, int height = 1461) const {
        MonoBitmap bitmap(width, height, true);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (dark(x, y)) {
                    bitmap.setBit(x, y, false);
                }
            }
        }
        return bitmap;
    }

    // The working image the import makes of it: rows top first, a dark pixel set; the width padded to the
    // BMP row size.
    TMemImage workingImage(int width = 1445, int height = 1461) const {
        const int rowSize = MonoBitmap::rowSizeFor(width);
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(rowSize) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (dark(x, y)) {
                    bytes[static_cast<std::size_t>(y) * static_cast<std::size_t>(rowSize) +
                          static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
                }
            }
        }
        TMemImage image;
        image.assign(std::move(bytes));
        image.setWidth(static_cast<std::uint16_t>(rowSize * 8));
        image.setRowSize(static_cast<std::uint16_t>(rowSize));
        image.setHeight(static_cast<std::uint16_t>(height));
        return image;
    }
};

// An image of the given size with every pixel set or every pixel clear.
inline TMemImage uniformImage(int width, int height, bool set) {
    TMemImage image;
    image.assign(std::vector<std::uint8_t>(static_cast<std::size_t>(width / 8) * static_cast<std::size_t>(height),
                                           set ? 0xFF : 0x00));
    image.setWidth(static_cast<std::uint16_t>(width));
    image.setRowSize(static_cast<std::uint16_t>(width / 8));
    image.setHeight(static_cast<std::uint16_t>(height));
    return image;
}
