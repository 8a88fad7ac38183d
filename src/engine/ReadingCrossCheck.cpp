#include "engine/ReadingCrossCheck.h"

#include "engine/DialTables.h"
#include "engine/DiscEdge.h"
#include "engine/PrintedMarks.h"

#include <cmath>

namespace {

constexpr int kHourTicks = 60; // dial steps between two hour or half-hour ticks
constexpr int kSameRing = 12;  // pixels within which two rings found are one

MarkRingSearch ringSearch(int period) {
    MarkRingSearch search;
    search.period = period;
    search.innerRadius = 420;
    search.outerRadius = 712;
    return search;
}

} // namespace

bool HourTicksAgree(const TMemImage& scan, const DialTables& dial, PixelPoint centre, int offset,
                    const CrossCheckLimits& limits) {
    const MarkRing ticks = FindMarkRing(scan, dial, centre, ringSearch(kHourTicks));
    return ticks.found && std::fabs(MarkPhaseError(ticks, offset, kHourTicks)) <= limits.hourTicks;
}

CrossCheck CrossCheckReading(const TMemImage& scan, const DialTables& dial, PixelPoint centre, int offset,
                             const CrossCheckLimits& limits) {
    CrossCheck check;
    check.ran = true;
    const DiscEdgeFit edge = FitDiscEdge(scan, centre);
    if (edge.found) {
        check.edgeFound = true;
        check.edgeDistance = std::hypot(edge.x - centre.x, edge.y - centre.y);
        check.edgeCentre = {static_cast<std::int32_t>(std::lround(edge.x)),
                            static_cast<std::int32_t>(std::lround(edge.y))};
        check.centreDisagrees = check.edgeDistance > limits.centre;
    }

    // The 5-minute marks give the finer phase; the hour and half-hour ticks tell which of the marks' periods the
    // time lies in, and stand in for marks that do not show.
    MarkRing minutes = FindMarkRing(scan, dial, centre, ringSearch(10));
    if (const double error = MarkPhaseError(minutes, offset, 10);
        minutes.found && std::fabs(error) <= limits.minuteMarks) {
        // Confirmed: the ticks cannot add to that (and are not searched, to keep the reading fast).
        check.markPeriod = 10;
        check.markError = error;
        check.timeConfirmed = true;
        return check;
    }
    const MarkRing ticks = FindMarkRing(scan, dial, centre, ringSearch(kHourTicks));
    // The ticks lie on the marks' steps too: where no minute marks show, the marks' search gathers on the ticks,
    // and one ring must not confirm itself.
    if (minutes.found && ticks.found && std::abs(minutes.radius - ticks.radius) <= kSameRing) {
        minutes = MarkRing{};
    }
    const auto ticksError = [&](int correction) {
        return std::fabs(MarkPhaseError(ticks, offset + correction, kHourTicks));
    };
    const MarkRing& ring = minutes.found ? minutes : ticks;
    if (!ring.found) {
        return check;
    }
    const int period = minutes.found ? 10 : kHourTicks;
    check.markPeriod = period;
    check.markError = MarkPhaseError(ring, offset, period);
    check.timeConfirmed = std::fabs(check.markError) <= (minutes.found ? limits.minuteMarks : limits.hourTicks);
    check.timeDisagrees = !check.timeConfirmed;
    if (!check.timeDisagrees || ring.strength < limits.clearMarks) {
        return check;
    }
    // The ring puts the time a whole number of its periods from the nearest correction. Clear rings set it where
    // the ticks agree with a correction within their reach: the ticks tell a time hours off, and their ring only
    // gathers around a centre right within a few pixels.
    const int nearest = -static_cast<int>(std::lround(check.markError));
    int best = 0;
    double bestError = limits.hourTicks;
    if (ticks.found) {
        const int periods = limits.ticksReach / period;
        for (int correction = nearest - periods * period; correction <= nearest + periods * period;
             correction += period) {
            const double error = ticksError(correction);
            if (std::abs(correction) <= limits.ticksReach && correction != 0 && error <= bestError) {
                best = correction;
                bestError = error;
            }
        }
    }
    if (best != 0) {
        check.correction = best;
        check.correctionConfirmed = minutes.found;
        check.correctionFromTicks = !minutes.found;
        check.timeDisagrees = false;
    } else if (minutes.found && check.edgeFound && !check.centreDisagrees) {
        // Where the lid shows the disc's edge and it confirms the centre, the minute marks alone set the minutes.
        check.correction = nearest;
        check.timeDisagrees = false;
    }
    return check;
}
