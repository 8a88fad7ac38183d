#pragma once

#include "activities/HalfMinutes.h"
#include "activities/TRecap.h"
#include "engine/MonoBitmap.h"
#include "engine/RgbRaster.h"
#include "engine/TDisqueParam.h"
#include "engine/TMemImage.h"
#include "engine/TTournee.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One scanned chart held by the engine: its disc image and bitmaps, calibration, trace buffers,
// overlay, routes and assignment. Not copyable; the engine state owns the records.
class TDisque : public TDisqueParam {
public:
    static constexpr int kSteps = kHalfMinutesPerDay;

    // The six trace buffers, in this order.
    enum TraceBuffer {
        ActivityEdge,
        ActivityThickness,
        DistanceThickness,
        DistanceEdge,
        ConsoThickness,
        ConsoEdge,
        TraceBufferCount
    };
    using Trace = std::array<std::int16_t, kSteps>;

    TDisque();
    ~TDisque();
    TDisque(const TDisque&) = delete;
    TDisque& operator=(const TDisque&) = delete;

    Trace& trace(TraceBuffer which) { return m_traces[static_cast<std::size_t>(which)]; }
    const Trace& trace(TraceBuffer which) const { return m_traces[static_cast<std::size_t>(which)]; }

    // Frees the route activities when they are owned copies (the previous chart record), then empties them.
    void clearRouteActivities();
    // After the number of route activities changed from `before` to `rows`: routes that start after the
    // last row are dropped, routes that end after it end there. Nothing changes when the routes were not
    // yet bound to rows (before 0) or the number stayed the same.
    void fitRoutesToRows(int before, int rows);
    // Replaces the overlay; the record frees the old one with its activities.
    void setOverlay(std::unique_ptr<TRecap> overlay);
    TRecap* overlay() const { return m_overlay.get(); }

    // The activities the route records refer to: pointers into the slot's activity list for a chart
    // slot, owned copies in the previous chart record (routeActivitiesOwned).
    TRecap routeActivities;
    bool routeActivitiesOwned = false;

    // Half-minutes to add to an activity time to get its dial position; consumed by a rotation.
    std::int16_t timeOffset = 0;
    // The time-lag dialog asks for the disc to be turned by the time offset at the next reading.
    bool rotationPending = false;
    std::int32_t dayStart = 0;
    std::int32_t dayEnd = 0;

    RgbRaster displayBitmap; // inverse of the disc bitmap, traces drawn on it in colour
    MonoBitmap discBitmap;   // made from the disc image; bit 1 (white) is a trace; traces are sampled here
    TMemImage discImage;     // the square cut around the centre

    bool clockDialShown = false;
    bool readingRangeShown = false;

    std::vector<std::unique_ptr<TTournee>> routes;
    std::string driverKey; // master data index of the driver, decimal text
    std::string routeText;
    bool doubleManned = false;
    std::chrono::system_clock::time_point saveDateTime{};
    std::int32_t saveMinuteOfDay = 0;

private:
    std::array<Trace, TraceBufferCount> m_traces{};
    // The chart window's ring of activities (its own TRecap subclass), freed with its activities.
    std::unique_ptr<TRecap> m_overlay;
};
