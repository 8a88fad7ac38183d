#include "engine/ReadingCrossCheck.h"

#include "engine/DialTables.h"
#include "engine/DiscEdge.h"
#include "engine/PrintedMarks.h"

#include <cmath>

namespace {

constexpr int kHourTicks = 60; // dial steps between two hour or half-hour ticks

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

    // The 5-minute marks first (the finer phase), then the hour and half-hour ticks.
    struct Ring {
        int period;
        double tolerance;
    };
    for (const Ring ring : {Ring{10, limits.minuteMarks}, Ring{kHourTicks, limits.hourTicks}}) {
        const MarkRing found = FindMarkRing(scan, dial, centre, ringSearch(ring.period));
        if (!found.found) {
            continue;
        }
        check.markPeriod = ring.period;
        check.markError = MarkPhaseError(found, offset, ring.period);
        check.timeConfirmed = std::fabs(check.markError) <= ring.tolerance;
        check.timeDisagrees = !check.timeConfirmed;
        // Clear minute marks set the minutes where the centre is known right: by the disc's edge, or, where the lid
        // hides the edge, by the hour ticks agreeing with the time they give (a ring only gathers around a centre
        // right within a few pixels, and the ticks tell a time hours off).
        const int correction = -static_cast<int>(std::lround(check.markError));
        if (check.timeDisagrees && ring.period == 10 && found.strength >= limits.clearMarks &&
            (check.edgeFound ? !check.centreDisagrees
                             : HourTicksAgree(scan, dial, centre, offset + correction, limits))) {
            check.correction = correction;
            check.timeDisagrees = false;
        }
        break;
    }
    return check;
}
