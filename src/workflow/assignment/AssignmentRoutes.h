#pragma once

#include <functional>

class TDisque;
struct TTournee;

// The route operations the CentreField tab runs on the chart's route list when the chart's vehicle or
// odometers change. The route rules live with the vehicle change; ChartRouteBasics is enough for a chart
// whose routes are only ever the default one.
class AssignmentRoutes {
public:
    virtual ~AssignmentRoutes() = default;
    // n: the number of route activities (the activity list without its last activity).
    virtual int rowCount() const = 0;
    // A route over rows first..last with the chart's vehicle, odometers and places, appended.
    virtual int CreeTournee(int first, int last) = 0;
    // The route takes the chart's vehicle; with complete also its odometers and places, and a chart's only
    // route spans every row.
    virtual void ModifTournee(TTournee& route, bool complete) = 0;
    // A chart with activities and no route gets one over every row.
    virtual void EnsureDefaultRoute() = 0;
};

class ChartRouteBasics : public AssignmentRoutes {
public:
    ChartRouteBasics(TDisque& chart, std::function<int()> rowCount) : m_chart(chart), m_rowCount(std::move(rowCount)) {}
    int rowCount() const override { return m_rowCount(); }
    int CreeTournee(int first, int last) override;
    void ModifTournee(TTournee& route, bool complete) override;
    void EnsureDefaultRoute() override;

private:
    TDisque& m_chart;
    std::function<int()> m_rowCount;
};
