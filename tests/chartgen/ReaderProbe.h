#pragma once

#include "engine/MonoBitmap.h"

#include <array>
#include <cstdint>
#include <vector>

// An independent, minimal re-reading of a generated scan by the documented reading rules (centre ring
// search, time reference, crop and turn, activity and distance sampling). It exists so the generator's
// geometry is checked against those rules without waiting for the engine's reader; it follows the rules
// only as far as the checks need.
class ReaderProbe {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> set; // 1 = trace (ink, dark lid), one byte per pixel, rows top first
        bool at(int x, int y) const {
            return x >= 0 && y >= 0 && x < width && y < height && set[static_cast<std::size_t>(y) * width + x] != 0;
        }
    };

    // The scan as the import sees it: inverted (black = set) when it holds at most 100000 all-black bytes.
    static Picture import(const MonoBitmap& scan, int* allBlackBytes = nullptr);

    // Pass 0 centre: candidate 2's averaged position of the hole ring (window 709..741 on a full scan,
    // 508..516 on a 1024 snapshot, where candidate 1 is used). (-1, -1) when nothing scores.
    static std::array<int, 2> holeCentre(const Picture& picture, bool snapshot);
    // The thin-ring refinement around a centre (radii 260..265, window +-15).
    static std::array<int, 2> refinedCentre(const Picture& picture, std::array<int, 2> around);
    // Time reference attempt 1 on the scan with the given black-is-trace profile and marker; 0 when none.
    static int timeReference(const MonoBitmap& scan, std::array<int, 2> centre, bool blackIsTrace, int marker,
                             int* slotLines = nullptr);

    // A square of side 2R around a centre, turned clockwise by `offset` dial steps (nearest pixel).
    static Picture cropAndTurn(const Picture& picture, std::array<int, 2> centre, int radius, int offset);

    // Kind letter of every half-minute read from the activity band (tracking sampler, cleaning, limits
    // 12 / 8 / 4) of a disc picture centred at `centre`.
    static std::vector<char> readActivities(const Picture& disc, std::array<int, 2> centre, int inner, int outer);
    // Distance band edge per half-minute after the longest-run sampling and its cleaning.
    static std::vector<int> readDistanceEdges(const Picture& disc, std::array<int, 2> centre, int inner, int outer);
    // Times (half-minutes) at which the edge's smoothed Differences change sign, at least 4 apart.
    static std::vector<int> distanceTurns(const std::vector<int>& edges);

    // The whole reading of a front scan: pass 0 centre and time reference, the turned snapshot, pass 1
    // centre, then the activity kinds (single half-minutes absorbed by their predecessor, as the activity
    // list does) and the distance turns.
    struct Reading {
        std::array<int, 2> centre{};
        int slotLines = 0;
        int offset = 0;
        std::array<int, 2> snapshotCentre{};
        std::vector<char> kinds;
        std::vector<int> turns;
    };
    static Reading read(const MonoBitmap& scan, bool whiteLid, int* allBlackBytes = nullptr);

    static float dialCos(int i);
    static float dialSin(int i);
};
