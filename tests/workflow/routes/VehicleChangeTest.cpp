/*
 * Tests how a day's chart is divided into routes, each a run of rows driven with one vehicle, and
 * how odometers and places follow that division. The fixture owns the activities and the chart,
 * and lays the rules over that chart with a recording host, so a test sets the routes, makes a
 * call and compares vehicle keys and rows. The rules also carry a reading and a place from one
 * completed route to the next; this state outlives a call, so the table-driven tests set it before
 * each case. Further tests cover the dialog's kilometre checks and the assignment panel's tab
 * change, the latter through a host that logs its steps.
 */
#include "workflow/routes/VehicleChange.h"
#include "workflow/routes/PageChange.h"
#include "workflow/routes/RouteDialogRules.h"

#include "activities/TRecap.h"
#include "engine/TDisque.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// The windows around the routes, recorded.
class FakeRouteHost : public RouteHost {
public:
    // Handed out as the current selection; a test sets it before it assigns a range.
    std::string vehicle;
    bool centreDiffers = true;
    // Only these three keys resolve, so a test can use another one, such as "9", as an unknown
    // vehicle.
    std::map<std::string, std::string> registrations{{"1", "AA-111"}, {"2", "BB-222"}, {"3", "CC-333"}};
    std::vector<std::string> messages;
    int takenForChart = 0;
    int takenWithSite = 0;
    // -1 stands for not shown yet; the readings used in the tests are zero or more.
    int shownEndOdometer = -1;
    std::string shownToPlace;
    int listChanges = 0;
    // What the route dialog enters, when set.
    std::function<void(TTournee&)> dialog;

    std::string selectedVehicleKey() const override { return vehicle; }
    bool centreVehicleDiffers() const override { return centreDiffers; }
    void takeVehicleForChart(const std::string&, bool withSite) override {
        // A call with the site raises both counters, one without it only the first, so
        // takenWithSite never exceeds takenForChart.
        ++takenForChart;
        takenWithSite += withSite ? 1 : 0;
    }
    void showStartOdometer(int) override {}
    void showFromPlace(const std::string&) override {}
    void showEndOdometer(int value) override { shownEndOdometer = value; }
    void showToPlace(const std::string& place) override { shownToPlace = place; }
    std::string registrationOf(const std::string& key) const override {
        const auto it = registrations.find(key);
        // An unknown key gives an empty text instead of a failure, and the caption then shows
        // empty brackets.
        return it == registrations.end() ? std::string() : it->second;
    }
    void editRoute(TTournee& route) override {
        // Calling an empty std::function throws std::bad_function_call, so without a dialog the
        // route is left as it is.
        if (dialog) {
            dialog(route);
        }
    }
    void message(const std::string& text) override { messages.push_back(text); }
    void routeListChanged() override { ++listChanges; }
};

// A route reduced to its vehicle key and its rows, counted from 1 with both ends included.
// Odometers and places are left out, so equal spans say nothing about them and the tests check
// those separately.
struct Span {
    std::string key;
    int first;
    int last;
    bool operator==(const Span&) const = default;
};

// GoogleTest finds this operator by argument-dependent lookup, so it has to stay in the namespace
// of Span. A failed comparison then prints '1'[1..3] instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Span& s) {
    return os << "'" << s.key << "'[" << s.first << ".." << s.last << "]";
}

// A chart of `rows` route activities (plus the last activity of the list), each driving 10 km.
class RouteFixture : public ::testing::Test {
protected:
    void SetUp() override { fill(10); }
    void TearDown() override {
        // The chart's list points at the same activities that ClearAndFree deletes, so it is
        // emptied first; the other order would leave it holding dangling pointers.
        m_chart.clearRouteActivities();
        m_activities.ClearAndFree();
    }

    void fill(int rows) {
        m_chart.clearRouteActivities();
        m_activities.ClearAndFree();
        // Index i becomes row i + 1: i = 0 is a 'C' from 0 with 10 km, i = 1 a 'T' from 60 with
        // none. With ten rows, rows 1, 3, 5, 7 and 9 drive 50 km together, and the eleventh
        // activity belongs to no row.
        for (int i = 0; i <= rows; ++i) {
            m_activities.add(TActivite::create(i % 2 == 0 ? 'C' : 'T', i * 60, 60, i % 2 == 0 ? 10 : 0));
        }
        // The chart's activity list was emptied above, so this is a first fill, which does not
        // touch the routes.
        SyncRoutesWithActivities(m_chart, m_activities);
    }

    // Replaces the routes with fresh ones that have only a key and rows set; odometers and places
    // keep their defaults until a test fills them in. References to the former routes dangle
    // afterwards.
    void setRoutes(const std::vector<Span>& spans) {
        m_chart.routes.clear();
        for (const Span& s : spans) {
            auto r = std::make_unique<TTournee>();
            r->vehicleKey = s.key;
            r->firstRow = s.first;
            r->lastRow = s.last;
            m_chart.routes.push_back(std::move(r));
        }
        // Numbers follow the given order, not the rows, so routes passed out of order start with
        // numbers that do not match their place in the day.
        int n = 1;
        for (auto& r : m_chart.routes) {
            r->number = n++;
        }
    }

    // Dereferences each pointer, so the chart must hold no null route when this is called.
    std::vector<Span> spans() const {
        std::vector<Span> out;
        out.reserve(m_chart.routes.size());
        for (const auto& r : m_chart.routes) {
            out.push_back({r->vehicleKey, r->firstRow, r->lastRow});
        }
        return out;
    }

    // Declaration order matters: the rules are built over the chart, and the vehicle change over
    // the rules and the host, so each must be constructed before, and destroyed after, what refers
    // to it.
    TRecap m_activities;
    TDisque m_chart;
    FakeRouteHost m_host;
    ChartRoutes m_rules{m_chart};
    VehicleChange m_change{m_rules, m_host};
};

TEST_F(RouteFixture, AssignVehicleToRangeOverTheOverlapCases) {
    struct Case {
        const char* name;
        std::vector<Span> before;
        int a;
        int b;
        std::string vehicle;
        std::vector<Span> after;
        // True where a lies before the first route it overlaps: the range is refused with a
        // message and the routes stay as they were.
        bool errorIndex;
    };
    const std::vector<Case> cases = {
        {"whole chart", {{"1", 1, 10}}, 1, 10, "2", {{"2", 1, 10}}, false},
        {"inside one route", {{"1", 1, 10}}, 4, 6, "2", {{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}}, false},
        {"touching the start", {{"1", 1, 10}}, 1, 3, "2", {{"2", 1, 3}, {"1", 4, 10}}, false},
        {"touching the end", {{"1", 1, 10}}, 8, 10, "2", {{"1", 1, 7}, {"2", 8, 10}}, false},
        {"one whole inner route",
         {{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}},
         4,
         6,
         "3",
         {{"1", 1, 3}, {"3", 4, 6}, {"1", 7, 10}},
         false},
        // Walks three routes: the first is cut, the second taken whole, the third split; the pieces of the
        // new vehicle carry no odometers and are joined into one.
        {"covering several",
         {{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}},
         2,
         8,
         "3",
         {{"1", 1, 1}, {"3", 2, 8}, {"1", 9, 10}},
         false},
        {"starting inside, ending with the route", {{"1", 1, 10}}, 4, 10, "2", {{"1", 1, 3}, {"2", 4, 10}}, false},
        {"past the last route", {{"1", 1, 5}}, 3, 10, "2", {{"1", 1, 2}, {"2", 3, 5}}, false},
        {"before the first overlapping route", {{"1", 3, 10}}, 1, 5, "2", {{"1", 3, 10}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that replaces the whole first route also changes the chart's vehicle, so the key
        // is put back for the next one.
        m_chart.vehicleKey = "1";
        m_chart.startOdometer = 0;
        m_chart.endOdometer = 0;
        // No odometers and no distances: every route ends at 0 and the next starts there.
        for (TActivite* a : m_activities) {
            a->setKm(0);
        }
        setRoutes(c.before);
        m_host.vehicle = c.vehicle;
        m_host.messages.clear();
        // The carried reading and place survive from the preceding case; left in place, they could
        // give the new pieces differing odometers and keep them from being joined.
        m_change.setCarried(0, {});
        m_change.AssignVehicleToRange(c.a, c.b);
        EXPECT_EQ(spans(), c.after);
        EXPECT_EQ(m_host.messages, c.errorIndex ? std::vector<std::string>{"Error Index"} : std::vector<std::string>{});
        for (std::size_t i = 0; i < m_chart.routes.size(); ++i) {
            // Splitting and joining change the count of routes, so the numbers must again run from
            // 1 without gaps, in the order of the vector.
            EXPECT_EQ(m_chart.routes[i]->number, static_cast<int>(i) + 1);
        }
    }
}

// The chart's vehicle follows its first route: once rows 1..10 belong to "2", the chart takes that
// key too, and the host is told to take over the vehicle.
TEST_F(RouteFixture, GivingTheWholeFirstRouteChangesTheChartsVehicle) {
    m_chart.vehicleKey = "1";
    setRoutes({{"1", 1, 10}});
    m_host.vehicle = "2";
    m_change.AssignVehicleToRange(1, 10);
    EXPECT_EQ(m_chart.vehicleKey, "2");
    // Only a lower bound, so the test does not depend on how often the host is told.
    EXPECT_GE(m_host.takenForChart, 1);
}

TEST_F(RouteFixture, SplittingARouteKeepsOdometersContinuous) {
    m_chart.vehicleKey = "1";
    m_chart.startOdometer = 1000;
    m_chart.endOdometer = 1100;
    m_chart.fromPlace = "LYON";
    m_chart.toPlace = "PARIS";
    m_change.EnsureDefaultRoute();
    // Fatal on failure, because the steps below start from exactly this one route.
    ASSERT_EQ(spans(), (std::vector<Span>{{"1", 1, 10}}));
    m_host.vehicle = "2";
    m_change.AssignVehicleToRange(4, 6);
    ASSERT_EQ(spans(), (std::vector<Span>{{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}}));
    const auto& r = m_chart.routes;
    // The first piece is still the only route of the chart's vehicle while it is completed: it ends the day.
    EXPECT_EQ(r[0]->startOdometer, 1000);
    EXPECT_EQ(r[0]->startPlace, "LYON");
    // The other vehicle starts at the carried reading and adds the distance of its rows (row 5: 10 km),
    // never beyond the chart's end.
    EXPECT_EQ(r[1]->startOdometer, r[0]->endOdometer);
    // Row 5 is the only driving row in 4..6, hence the 10 km. A start of 1095 would lead to 1105,
    // which the chart's end cuts to 1100.
    EXPECT_EQ(r[1]->endOdometer, std::min(1100, r[1]->startOdometer + 10));
    EXPECT_EQ(r[2]->endOdometer, 1100);
    EXPECT_EQ(r[2]->endPlace, "PARIS");
    // Compares the first 19 characters, up to the bracket closing the registration; the odometers
    // that follow are covered by the caption test.
    EXPECT_EQ(m_change.RouteCaption(*r[1]).substr(0, 19), "R2[4..6]  V(BB-222)");
}

// Completes one route at a time from the chart's values and the carried ones. Another vehicle adds
// the distance of its rows to the carried reading: 1030 plus row 5 gives 1040, while 1095 plus row
// 9 would give 1105 and stops at the chart's 1100. The chart's vehicle takes the chart's end and
// destination only on the route that ends the day; on rows 1..3 it stops at 1000 + 20 = 1020,
// without an end place.
TEST_F(RouteFixture, CompleteRouteOverTheDayCases) {
    struct Case {
        const char* name;
        std::vector<Span> routes;
        int route; // index of the route completed
        // What the preceding route left behind. It is 0 where the first route is completed, which
        // starts at the chart's 1000 instead.
        int carriedOdometer;
        std::string carriedPlace;
        int start, end;
        std::string startPlace, endPlace;
        int chartEnd; // chart end odometer afterwards
    };
    // Chart: vehicle "1", 1000 .. 1100 km, LYON to PARIS; rows 1, 3, 5, 7, 9 drive 10 km each.
    const std::vector<Case> cases = {
        {"whole chart", {{"1", 1, 10}}, 0, 0, "", 1000, 1100, "LYON", "PARIS", 1100},
        {"other vehicle inside",
         {{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}},
         1,
         1030,
         "DIJON",
         1030,
         1040,
         "DIJON",
         "DIJON",
         1100},
        {"other vehicle capped by the chart's end", {{"1", 1, 7}, {"2", 8, 10}}, 1, 1095, "", 1095, 1100, "", "", 1100},
        {"chart vehicle not ending the day",
         {{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}},
         0,
         0,
         "",
         1000,
         1020,
         "LYON",
         "",
         1100},
        {"chart vehicle ending the day",
         {{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}},
         2,
         1060,
         "METZ",
         1060,
         1100,
         "METZ",
         "PARIS",
         1100},
        // The carried reading is past the distance the chart allows: the end is raised to the start.
        {"end raised to the start",
         {{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 8}, {"2", 9, 9}, {"1", 10, 10}},
         2,
         1200,
         "",
         1200,
         1200,
         "",
         "",
         1100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_chart.vehicleKey = "1";
        m_chart.startOdometer = 1000;
        m_chart.endOdometer = 1100;
        m_chart.fromPlace = "LYON";
        m_chart.toPlace = "PARIS";
        setRoutes(c.routes);
        // Stands in for completing the preceding routes, so that a later route can be tried alone.
        m_change.setCarried(c.carriedOdometer, c.carriedPlace);
        TTournee& r = *m_chart.routes[static_cast<std::size_t>(c.route)];
        m_change.CompleteRoute(r, r.firstRow, false, r.lastRow);
        EXPECT_EQ(r.startOdometer, c.start);
        EXPECT_EQ(r.endOdometer, c.end);
        EXPECT_EQ(r.startPlace, c.startPlace);
        EXPECT_EQ(r.endPlace, c.endPlace);
        EXPECT_EQ(m_chart.endOdometer, c.chartEnd);
        // The end of this route is carried on as the start of the next, which keeps the day's
        // readings continuous.
        EXPECT_EQ(m_change.carriedOdometer(), c.end);
    }
}

// The route belongs to the chart's vehicle and covers both the first and the last row, so the
// edited start and end both replace the chart's: 1000..1100 becomes 990..1150. The host also shows
// the new end and destination.
TEST_F(RouteFixture, TheDialogsValuesAtTheEndOfTheDayReachTheChart) {
    m_chart.vehicleKey = "1";
    m_chart.startOdometer = 1000;
    m_chart.endOdometer = 1100;
    setRoutes({{"1", 1, 10}});
    m_host.dialog = [](TTournee& r) {
        r.startOdometer = 990;
        r.endOdometer = 1150;
        r.endPlace = "METZ";
    };
    m_change.CompleteRoute(*m_chart.routes[0], 1, true, 10);
    EXPECT_EQ(m_chart.startOdometer, 990);
    EXPECT_EQ(m_chart.endOdometer, 1150);
    EXPECT_EQ(m_chart.toPlace, "METZ");
    EXPECT_EQ(m_host.shownEndOdometer, 1150);
    EXPECT_EQ(m_host.shownToPlace, "METZ");
}

// With "1" on the chart and "2" on rows 1..4, completing the first route switches the chart to
// "2". The host is asked exactly once to take the vehicle together with its site.
TEST_F(RouteFixture, AFirstRouteOfAnotherVehicleBecomesTheChartsVehicle) {
    m_chart.vehicleKey = "1";
    setRoutes({{"2", 1, 4}, {"1", 5, 10}});
    m_change.CompleteRoute(*m_chart.routes[0], 1, false, 4);
    EXPECT_EQ(m_chart.vehicleKey, "2");
    EXPECT_EQ(m_host.takenWithSite, 1);
}

TEST_F(RouteFixture, MergeJoinsOnlyContinuingRoutesOfOneVehicle) {
    setRoutes({{"1", 1, 3}, {"1", 4, 6}, {"1", 7, 10}});
    // Routes 1 and 2 meet at 1030 and are joined; 1060 against 1061 breaks the chain, although the
    // vehicle and the rows would allow a second join.
    m_chart.routes[0]->endOdometer = 1030;
    m_chart.routes[1]->startOdometer = 1030;
    m_chart.routes[1]->endOdometer = 1060;
    m_chart.routes[1]->endPlace = "METZ";
    m_chart.routes[2]->startOdometer = 1061; // another start: stays apart
    m_change.RefreshRouteList();
    ASSERT_EQ(spans(), (std::vector<Span>{{"1", 1, 6}, {"1", 7, 10}}));
    EXPECT_EQ(m_chart.routes[0]->endOdometer, 1060);
    // The joined route takes the end reading and the end place of its later part.
    EXPECT_EQ(m_chart.routes[0]->endPlace, "METZ");
    // The former third route moves up to number 2, since numbers are given anew after a join.
    EXPECT_EQ(m_chart.routes[1]->number, 2);

    // Out of order and with an empty route: sorted, the empty one dropped.
    setRoutes({{"2", 5, 10}, {"", 0, 0}, {"1", 1, 4}});
    m_change.RefreshRouteList();
    EXPECT_EQ(spans(), (std::vector<Span>{{"1", 1, 4}, {"2", 5, 10}}));
}

// Number and rows are always shown; vehicle, odometers and places appear only when there is
// something to show, and each part ends in two spaces. One filled half is enough for a pair: 0 and
// 1100 give "(0, 1100)", and LYON without a destination gives "(LYON, )".
TEST_F(RouteFixture, RouteCaptions) {
    struct Case {
        TTournee route;
        std::string caption;
    };
    const auto route = [](int number, std::string key, int s, int e, std::string sp, std::string ep, int f, int l) {
        TTournee r;
        r.number = number;
        r.vehicleKey = std::move(key);
        r.startOdometer = s;
        r.endOdometer = e;
        r.startPlace = std::move(sp);
        r.endPlace = std::move(ep);
        r.firstRow = f;
        r.lastRow = l;
        return r;
    };
    const std::vector<Case> cases = {
        {route(1, "", 0, 0, "", "", 1, 3), "R1[1..3]  "},
        {route(2, "2", 0, 0, "", "", 4, 6), "R2[4..6]  V(BB-222)  "},
        {route(3, "9", 0, 0, "", "", 7, 7), "R3[7..7]  V()  "},
        {route(1, "", 0, 1100, "", "", 1, 3), "R1[1..3]  (0, 1100)  "},
        {route(1, "1", 1000, 1100, "LYON", "", 1, 10), "R1[1..10]  V(AA-111)  (1000, 1100)  (LYON, )  "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_change.RouteCaption(c.route), c.caption);
    }
    RouteTexts french;
    french.routeAbbrev = "T";
    m_change.setTexts(french);
    EXPECT_EQ(m_change.RouteCaption(cases[0].route), "T1[1..3]  ");
}

// A selection is good when one route holds all of it. Rows 2..5 cross the border between rows 3
// and 4, so the text reports a crossing and no route is found.
TEST_F(RouteFixture, SelectionInfoAndTheRouteContainingIt) {
    setRoutes({{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}});
    EXPECT_EQ(m_change.ShowSelectionInfo(5, 5), "Activity[5]: OK");
    EXPECT_EQ(m_change.ShowSelectionInfo(4, 6), "Activities[4..6]: OK");
    EXPECT_EQ(m_change.ShowSelectionInfo(2, 5), "Activities[2..5]: Activity Crossing");
    // The result is an index from 0, so 1 means the second route, with rows 4..6.
    EXPECT_EQ(m_change.FindRouteContaining(4, 5), 1);
    EXPECT_EQ(m_change.FindRouteContaining(2, 5), -1);
    // Without routes there is no border to cross, so the same rows are accepted.
    setRoutes({});
    EXPECT_EQ(m_change.ShowSelectionInfo(2, 5), "Activities[2..5]: OK");
}

TEST_F(RouteFixture, EnsureDefaultRouteCoversTheChartOnce) {
    m_chart.vehicleKey = "1";
    // A null entry does not count as a route: it is dropped and the default route is still
    // created.
    m_chart.routes.push_back(nullptr);
    m_change.EnsureDefaultRoute();
    EXPECT_EQ(spans(), (std::vector<Span>{{"1", 1, 10}}));
    m_change.EnsureDefaultRoute();
    EXPECT_EQ(m_chart.routes.size(), 1U);
    // The second call adds no route but still reports the list as changed, hence two
    // notifications.
    EXPECT_EQ(m_host.listChanges, 2);
}

TEST_F(RouteFixture, CreeAndModifTournee) {
    m_chart.vehicleKey = "3";
    m_chart.startOdometer = 500;
    m_chart.endOdometer = 700;
    m_chart.fromPlace = "A";
    m_chart.toPlace = "B";
    // The returned index points into the chart's routes. The new route covers only rows 2..4 but
    // takes the chart's vehicle, readings and places whole.
    const int index = m_rules.CreeTournee(2, 4);
    TTournee& r = *m_chart.routes[static_cast<std::size_t>(index)];
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(Span({r.vehicleKey, r.firstRow, r.lastRow}), Span({"3", 2, 4}));
    EXPECT_EQ(r.startOdometer, 500);
    EXPECT_EQ(r.endPlace, "B");
    m_chart.vehicleKey = "2";
    m_chart.endOdometer = 800;
    // With false only the vehicle is renewed: the end stays 700 although the chart now says 800.
    // With true the route also takes the chart's readings and widens to rows 1..10.
    m_rules.ModifTournee(r, false);
    EXPECT_EQ(r.vehicleKey, "2");
    EXPECT_EQ(r.endOdometer, 700);
    m_rules.ModifTournee(r, true);
    EXPECT_EQ(Span({r.vehicleKey, r.firstRow, r.lastRow}), Span({"2", 1, 10}));
    EXPECT_EQ(r.endOdometer, 800);
}

// Follows the list through 11, 12, 9 and 6 activities, that is 10, 11, 8 and 5 rows. Routes are
// cut or dropped when rows vanish, but do not grow when a row is added.
TEST_F(RouteFixture, SyncRoutesAfterInsertDeleteAndMerge) {
    setRoutes({{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}});
    const auto routeActivitiesInList = [this] {
        for (TActivite* a : m_chart.routeActivities) {
            if (!m_activities.contains(a)) {
                return false;
            }
        }
        // The last activity of the list is no route row, so the chart holds one fewer; the maximum
        // keeps an empty list at 0 instead of -1.
        return m_chart.routeActivities.count() == std::max(0, m_activities.count() - 1);
    };

    // Insert: one row more; the routes stay as they are.
    m_activities.insert(2, TActivite::create('R', 100, 10));
    SyncRoutesWithActivities(m_chart, m_activities);
    EXPECT_TRUE(routeActivitiesInList());
    EXPECT_EQ(spans(), (std::vector<Span>{{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 10}}));

    // Delete three: the last route ends at the new last row.
    for (int i = 0; i < 3; ++i) {
        // The list closes up after each removal, so taking index 1 three times removes three
        // neighbouring activities.
        m_activities.RemoveAndFree(m_activities.at(1));
    }
    SyncRoutesWithActivities(m_chart, m_activities);
    EXPECT_TRUE(routeActivitiesInList());
    EXPECT_EQ(spans(), (std::vector<Span>{{"1", 1, 3}, {"2", 4, 6}, {"1", 7, 8}}));

    // Merge activities into their neighbours down to five rows: the route past them goes, the one
    // across them is cut; the freed activities are no longer referenced.
    while (m_activities.count() > 6) {
        TActivite* gone = m_activities.at(3);
        // The duration is read before the activity is freed in the next step.
        m_activities.at(2)->setDuration(m_activities.at(2)->duration() + gone->duration());
        m_activities.RemoveAndFree(gone);
    }
    SyncRoutesWithActivities(m_chart, m_activities);
    EXPECT_TRUE(routeActivitiesInList());
    EXPECT_EQ(spans(), (std::vector<Span>{{"1", 1, 3}, {"2", 4, 5}}));

    // An emptied list leaves no route activity behind.
    m_activities.ClearAndFree();
    SyncRoutesWithActivities(m_chart, m_activities);
    EXPECT_EQ(m_chart.routeActivities.count(), 0);
}

// A chart whose activity list is still empty is being filled for the first time, so a route up to
// row 30 is not cut to the ten rows present. Clearing the list undoes the fill made in SetUp.
TEST_F(RouteFixture, TheFirstFillLeavesTheRoutesAlone) {
    m_chart.clearRouteActivities();
    setRoutes({{"1", 1, 30}});
    SyncRoutesWithActivities(m_chart, m_activities);
    EXPECT_EQ(spans(), (std::vector<Span>{{"1", 1, 30}}));
}

TEST_F(RouteFixture, SelectionMarkerSpansTheRowsOnTheDial) {
    // Row 2..3 (0-based 1..2): from 60 + offset to 180 + 60 + offset.
    const MarkerRange m = SelectionMarker(m_activities, 1, 2, 2800);
    ASSERT_TRUE(m.valid);
    // With the offset, 60 becomes 2860, while the end of row 3, at 120 + 60, becomes 2980 and
    // wraps to 100. The marker thus runs across zero, and its end is smaller than its start.
    EXPECT_EQ(m.from, (60 + 2800) % 2880);
    EXPECT_EQ(m.to, (120 + 60 + 2800) % 2880);
    // The list holds eleven activities, indices 0 to 10, so 11 is out of range.
    EXPECT_FALSE(SelectionMarker(m_activities, 0, 11, 0).valid);
}

// Empty text counts as 0. A difference of 2000 still passes and 2001 does not. Text that is no
// number, or too large for one, is reported as such before the two readings are compared:
// 99999999999 against 1 gives BadKilometer, not StartAboveEnd.
TEST(RouteDialogRules, Kilometres) {
    struct Case {
        std::string start, end;
        RouteKmCheck check;
    };
    const Case cases[] = {
        {"", "50", RouteKmCheck::Accepted},
        {"100", "2100", RouteKmCheck::Accepted},
        {"100", "2101", RouteKmCheck::DifferenceTooBig},
        {"200", "100", RouteKmCheck::StartAboveEnd},
        {"", "", RouteKmCheck::Accepted},
        {"12a", "50", RouteKmCheck::BadKilometer},
        {"99999999999", "1", RouteKmCheck::BadKilometer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start + " / " + c.end);
        EXPECT_EQ(CheckRouteKilometres(c.start, c.end).check, c.check);
    }
    EXPECT_EQ(CheckRouteKilometres("", "50").start, 0);
    // Both results lie three below the argument: 6 gives 3, and 3 gives 0.
    EXPECT_EQ(OdometerSelectionStart(6), 3);
    EXPECT_EQ(OdometerSelectionStart(3), 0);
}

// The steps before the assignment panel changes its tab, recorded.
class FakePageHost : public PageChangeHost {
public:
    // The defaults allow a tab change: no modification, a current image and rows 1..10 selected. A
    // test changes only what should stop it.
    bool modification = false;
    bool image = true;
    int top = 1, bottom = 10;
    int selected = -1;
    std::vector<Span> routes;
    // Holds the actions in call order. Queries and selectRoute leave no entry, so the selected
    // route is checked through its own field.
    std::vector<std::string> steps;

    void closeRearView() override { steps.push_back("closeRear"); }
    bool modificationShown() const override { return modification; }
    bool imageCurrent() const override { return image; }
    void vehicleCodeClick() override { steps.push_back("vehicleCode"); }
    void eraseActivityMarker() override { steps.push_back("clearMarker"); }
    void applyCentreField() override { steps.push_back("commit"); }
    void refillModesGrid() override { steps.push_back("fill"); }
    void gridSelection(int& t, int& b) const override {
        t = top;
        b = bottom;
    }
    void displaySelectionOnDisc(int, int) override { steps.push_back("disc"); }
    void displaySelectionInfo(int, int) override { steps.push_back("info"); }
    int selectedRoute() const override { return selected; }
    void selectRoute(int index) override { selected = index; }
    void routeListClick() override { steps.push_back("listClick"); }
    bool routeRows(int index, int& first, int& last) const override {
        // A missing route returns false and leaves both row numbers untouched.
        if (index < 0 || index >= static_cast<int>(routes.size())) {
            return false;
        }
        first = routes[static_cast<std::size_t>(index)].first;
        last = routes[static_cast<std::size_t>(index)].last;
        return true;
    }
};

// For the centre field, the change commits the field, refills the grid, shows the selection and
// picks the first route when none is selected. For the vehicle change, only the vehicle code is
// handled and the marker removed.
TEST(PageCentreFieldChanging, TheRulesOfTheTabChange) {
    FakePageHost host;
    host.routes = {{"1", 1, 10}};
    EXPECT_TRUE(PageCentreFieldChanging(host, AssignmentPage::CentreField));
    EXPECT_EQ(host.selected, 0);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"closeRear", "commit", "fill", "disc", "info", "listClick"}));

    // The host is reused, so the log is emptied to hold the steps of one call only.
    host.steps.clear();
    EXPECT_TRUE(PageCentreFieldChanging(host, AssignmentPage::VehicleChange));
    EXPECT_EQ(host.steps, (std::vector<std::string>{"closeRear", "vehicleCode", "clearMarker"}));

    // A first route of one activity: refused.
    host.routes = {{"1", 1, 1}, {"2", 2, 10}};
    EXPECT_FALSE(PageCentreFieldChanging(host, AssignmentPage::CentreField));

    // Modification mode or no image: refused both ways, and nothing is committed.
    host.routes = {{"1", 1, 10}};
    // Each pair has one obstacle alone, a modification with an image and a missing image without a
    // modification, which shows that either is enough to refuse.
    for (const auto& [modification, image] : {std::pair{true, true}, std::pair{false, false}}) {
        host.modification = modification;
        host.image = image;
        host.steps.clear();
        EXPECT_FALSE(PageCentreFieldChanging(host, AssignmentPage::CentreField));
        EXPECT_FALSE(PageCentreFieldChanging(host, AssignmentPage::VehicleChange));
        // Two entries for two calls: the rear view is closed before the refusal, and nothing after
        // it runs.
        EXPECT_EQ(host.steps, (std::vector<std::string>{"closeRear", "closeRear"}));
    }
}

} // namespace
