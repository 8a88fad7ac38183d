/*
 * Gives ranges of rows to vehicles by splitting and shortening the chart's routes, and fills in
 * their odometers and places. AssignVehicleToRange walks the list and hands each changed or new
 * route to CompleteRoute, which takes values from the chart or from the previously completed route
 * and passes day start and end values back to the chart. The carried odometer and place link these
 * calls, so their order matters. Each change of the list ends with sorting, merging and numbering
 * in ChartRoutes and a notice to the host. The free functions rebuild the route activities after
 * an edit and compute the marker's dial positions.
 */
#include "workflow/routes/VehicleChange.h"

#include "activities/TRecap.h"
#include "engine/TDisque.h"
#include "workflow/assignment/FieldLimits.h"

#include <algorithm>

namespace {

// The number is not set here; the next arrange gives it. Odometers and places are left to
// CompleteRoute.
std::unique_ptr<TTournee> newRoute(const std::string& vehicleKey, int first, int last) {
    auto route = std::make_unique<TTournee>();
    route->vehicleKey = cutCharacters(vehicleKey, FieldLimits::vehicleKey);
    route->firstRow = first;
    route->lastRow = last;
    return route;
}

} // namespace

VehicleChange::VehicleChange(ChartRoutes& rules, RouteHost& host, RouteTexts texts)
    : m_rules(rules), m_chart(rules.chart()), m_host(host), m_texts(std::move(texts)) {}

int VehicleChange::rowCount() const {
    return m_rules.rowCount();
}

void VehicleChange::EnsureDefaultRoute() {
    m_rules.EnsureDefaultRoute();
    m_host.routeListChanged();
}

void VehicleChange::RefreshRouteList() {
    m_rules.arrange();
    m_host.routeListChanged();
}

std::string VehicleChange::RouteCaption(const TTournee& route) const {
    std::string caption = m_texts.routeAbbrev + std::to_string(route.number) + "[" + std::to_string(route.firstRow) +
                          ".." + std::to_string(route.lastRow) + "]  ";
    if (!route.vehicleKey.empty()) {
        caption += m_texts.vehicleAbbrev + "(" + m_host.registrationOf(route.vehicleKey) + ")  ";
    }
    // One value above 0 is enough to show the pair, so 0 and 1100 appear as "(0, 1100)".
    if (route.startOdometer > 0 || route.endOdometer > 0) {
        caption += "(" + std::to_string(route.startOdometer) + ", " + std::to_string(route.endOdometer) + ")  ";
    }
    if (!route.startPlace.empty() || !route.endPlace.empty()) {
        caption += "(" + route.startPlace + ", " + route.endPlace + ")  ";
    }
    return caption;
}

std::vector<std::string> VehicleChange::routeCaptions() const {
    std::vector<std::string> captions;
    captions.reserve(m_chart.routes.size());
    for (const auto& route : m_chart.routes) {
        captions.push_back(RouteCaption(*route));
    }
    return captions;
}

// Moves a forward as rows are dealt with, so a..b is always the part still to be given. With
// routes 1..5 and 6..10 and the range 3..8, the first route shrinks to 1..2, a new route takes
// 3..5 and a becomes 6; then a new route takes 6..8 and the second keeps 9..10. The list must be
// sorted by first row on entry.
void VehicleChange::AssignVehicleToRange(int a, int b) {
    auto& routes = m_chart.routes;
    // Routes appended on the way lie before the part still to be given, so the walk skips them.
    for (std::size_t i = 0; i < routes.size(); ++i) {
        // r stays valid while routes are appended, because the list holds pointers and the route
        // object itself does not move.
        TTournee& r = *routes[i];
        if (r.lastRow < a || r.firstRow > b) {
            continue;
        }
        // No route met so far covers the rows from a up to r's first row. The walk ends here, but
        // the changes already made stay and are still arranged below.
        if (a < r.firstRow) {
            m_host.message(m_texts.errorIndex);
            break;
        }
        if (r.firstRow == a) {
            if (r.lastRow == b) {
                SetRouteRange(r, a, true, b);
                if (i == 0 && m_host.centreVehicleDiffers()) {
                    m_chart.vehicleKey = r.vehicleKey;
                    m_host.takeVehicleForChart(r.vehicleKey, false);
                }
                break;
            }
            if (b < r.lastRow) {
                // The new front part must start where r started, so r's start values become the
                // carried ones. Clearing them in r lets the second call give r the end of the new
                // part as its start, which is why the new route is completed first.
                m_lastEndOdometer = r.startOdometer;
                m_lastEndPlace = r.startPlace;
                r.startOdometer = 0;
                r.startPlace.clear();
                const int last = r.lastRow;
                AddRouteForSelection(a, b);
                SetRouteRange(r, b + 1, false, last);
                break;
            }
            SetRouteRange(r, a, true, r.lastRow);
            // The whole of r lies in the range; the rest of the range starts behind it.
            a = r.lastRow + 1;
            continue;
        }
        // r starts before the range.
        const int c = r.lastRow;
        if (c == b) {
            SetRouteRange(r, r.firstRow, false, a - 1);
            AddRouteForSelection(a, b);
            break;
        }
        if (b < c) {
            // SetRouteRange overwrites r's last row, so the old one is kept in c for the part
            // behind the range. Route 1..10 with range 4..6 becomes 1..3, 4..6 and 7..10, the last
            // with r's own vehicle.
            SetRouteRange(r, r.firstRow, false, a - 1);
            AddRouteForSelection(a, b);
            AddRouteCopy(r, b + 1, c);
            break;
        }
        SetRouteRange(r, r.firstRow, false, a - 1);
        AddRouteForSelection(a, c);
        a = c + 1;
    }
    RefreshRouteList();
}

void VehicleChange::SetRouteRange(TTournee& route, int first, bool withVehicle, int last) {
    if (withVehicle) {
        // The vehicle is set before CompleteRoute, which decides by comparing it with the chart's
        // vehicle.
        route.vehicleKey = cutCharacters(m_host.selectedVehicleKey(), FieldLimits::vehicleKey);
    }
    route.firstRow = first;
    route.lastRow = last;
    CompleteRoute(route, first, false, last);
}

void VehicleChange::AddRouteForSelection(int first, int last) {
    auto route = newRoute(m_host.selectedVehicleKey(), first, last);
    // Completed before it is appended, so CompleteRoute looks at the list without this route.
    CompleteRoute(*route, first, false, last);
    m_chart.routes.push_back(std::move(route));
}

void VehicleChange::AddRouteCopy(const TTournee& model, int first, int last) {
    auto route = newRoute(model.vehicleKey, first, last);
    CompleteRoute(*route, first, false, last);
    m_chart.routes.push_back(std::move(route));
}

std::int32_t VehicleChange::distanceOfRows(int first, int last) const {
    std::int32_t sum = 0;
    const TRecap& rows = m_chart.routeActivities;
    // Rows count from 1 and the activity list from 0; rows outside the list add nothing, and an
    // empty range gives 0.
    for (int row = std::max(first, 1); row <= last && row <= rows.count(); ++row) {
        sum += rows.at(row - 1)->km();
    }
    return sum;
}

// An odometer of 0 or an empty place counts as not yet known and is filled; other values are kept
// unless the chart's day start or end overrides them.
void VehicleChange::CompleteRoute(TTournee& route, int first, bool openDialog, int last) {
    const std::int32_t s = m_chart.startOdometer;
    const std::int32_t e = m_chart.endOdometer;
    const auto& routes = m_chart.routes;
    int lastOfFirstVehicle = 1;
    if (!routes.empty()) {
        for (std::size_t i = 0; i < routes.size(); ++i) {
            // Finds the 1-based position of the last route driven with the first route's vehicle:
            // for vehicles A, B, A, C it is 3. It is compared with the route's number from the
            // last arrange.
            if (routes[i]->vehicleKey == routes.front()->vehicleKey) {
                lastOfFirstVehicle = static_cast<int>(i) + 1;
            }
        }
    }
    const bool endsDay = last == rowCount() || route.number == lastOfFirstVehicle;

    // Row 1 opens the day, so the chart's start values replace whatever the route held; later
    // routes fall back on the carried values.
    if (first == 1) {
        route.startOdometer = s;
        route.startPlace = cutCharacters(m_chart.fromPlace, FieldLimits::place);
    } else {
        if (route.startOdometer == 0) {
            route.startOdometer = m_lastEndOdometer;
        }
        if (route.startPlace.empty()) {
            route.startPlace = m_lastEndPlace;
        }
    }
    // Starting at 1050 with 60 driven gives 1110, but a chart end of 1100 limits it to 1100.
    const std::int32_t byDistance = std::min(e, route.startOdometer + distanceOfRows(first, last));
    // Another vehicle than the chart's does not take over the chart's end values, even on the last
    // row; only its open fields are filled.
    if (route.vehicleKey != m_chart.vehicleKey) {
        if (route.endOdometer == 0) {
            route.endOdometer = byDistance;
        }
        if (route.endPlace.empty()) {
            route.endPlace = m_lastEndPlace;
        }
    } else {
        if (endsDay) {
            route.endOdometer = e;
        } else if (route.endOdometer == 0) {
            route.endOdometer = byDistance;
        }
        // The limit to the chart's end can fall below the start: start 1120 with chart end 1100
        // would give 1100, and is raised to 1120.
        route.endOdometer = std::max(route.endOdometer, route.startOdometer);
        if (endsDay) {
            route.endPlace = cutCharacters(m_chart.toPlace, FieldLimits::place);
        } else if (route.endPlace.empty()) {
            route.endPlace = m_lastEndPlace;
        }
    }

    // The dialog comes before the values are passed on, so that what the operator enters reaches
    // the chart and the carried values.
    if (openDialog) {
        m_host.editRoute(route);
    }

    if (first == 1) {
        if (m_chart.vehicleKey != route.vehicleKey) {
            m_chart.vehicleKey = route.vehicleKey;
            m_host.takeVehicleForChart(route.vehicleKey, true);
        }
        if (route.startOdometer != s) {
            m_chart.startOdometer = route.startOdometer;
            m_host.showStartOdometer(route.startOdometer);
        }
        if (route.startPlace != m_chart.fromPlace) {
            m_chart.fromPlace = route.startPlace;
            m_host.showFromPlace(route.startPlace);
        }
    }
    // The chart's end odometer and place belong to the first route's vehicle, so a day ended with
    // another vehicle leaves them unchanged.
    if (endsDay && !routes.empty() && routes.front()->vehicleKey == route.vehicleKey) {
        m_chart.endOdometer = route.endOdometer;
        m_chart.toPlace = route.endPlace;
        m_host.showEndOdometer(route.endOdometer);
        m_host.showToPlace(route.endPlace);
    }
    // The next route completed in the same operation starts from these values.
    m_lastEndOdometer = route.endOdometer;
    m_lastEndPlace = route.endPlace;
}

std::string VehicleChange::ShowSelectionInfo(int a, int b) const {
    std::string text = a == b ? m_texts.activity + "[" + std::to_string(a) + "]: "
                              : m_texts.activities + "[" + std::to_string(a) + ".." + std::to_string(b) + "]: ";
    bool crossing = false;
    for (const auto& route : m_chart.routes) {
        const bool overlaps = route->firstRow <= b && route->lastRow >= a;
        // A route crosses when it shares rows with the selection without holding all of it. With
        // routes 1..3 and 4..6, rows 2..5 cross and rows 4..5 do not; rows that meet no route
        // count as OK.
        if (overlaps && (route->firstRow > a || route->lastRow < b)) {
            crossing = true;
        }
    }
    return text + (crossing ? m_texts.selectionCrossing : m_texts.selectionOk);
}

int VehicleChange::FindRouteContaining(int a, int b) const {
    for (std::size_t i = 0; i < m_chart.routes.size(); ++i) {
        if (m_chart.routes[i]->firstRow <= a && m_chart.routes[i]->lastRow >= b) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void VehicleChange::setCarried(std::int32_t odometer, std::string place) {
    m_lastEndOdometer = odometer;
    m_lastEndPlace = std::move(place);
}

void SyncRoutesWithActivities(TDisque& chart, const TRecap& activities) {
    // Taken before the list is cleared, because fitRoutesToRows needs the old and the new row
    // count.
    const int before = chart.routeActivities.count();
    // The route activities are pointers into the activity list; they are taken again in every case so
    // that none is left pointing at an activity the edit freed.
    chart.clearRouteActivities();
    if (activities.isEmpty()) {
        return;
    }
    // The last activity is left out: five activities give four rows, a single one gives none.
    for (int i = 0; i + 1 < activities.count(); ++i) {
        chart.routeActivities.add(activities.at(i));
    }
    chart.fitRoutesToRows(before, chart.routeActivities.count());
}

MarkerRange SelectionMarker(const TRecap& activities, int i, int j, int timeOffset) {
    MarkerRange range;
    // A bad index returns the range with valid false and both positions 0.
    if (i < 0 || j < 0 || i >= activities.count() || j >= activities.count()) {
        return range;
    }
    const TActivite* from = activities.at(i);
    const TActivite* to = activities.at(j);
    // The remainder of a negative number is negative in C++, hence the second step: -30 gives 2850
    // and 2900 gives 20. A span across the zero point therefore has to below from.
    auto dial = [](long v) { return static_cast<int>(((v % 2880) + 2880) % 2880); };
    range.valid = true;
    range.from = dial(static_cast<long>(from->start()) + timeOffset);
    range.to = dial(static_cast<long>(to->start()) + to->duration() + timeOffset);
    return range;
}
