#pragma once

class TDisque;
struct TTournee;

// The route rules both assignment tabs share, on the chart record's route list: the default route, the
// routes that follow the chart's vehicle, odometers and places, and the order, merging and numbering of the
// list. The VehicleChange tab adds its range rules on top (VehicleChange); the CentreField tab uses these
// directly. n, the number of rows, is the chart's route activities: its activity list without the last one.
class ChartRoutes {
public:
    explicit ChartRoutes(TDisque& chart) : m_chart(chart) {}

    TDisque& chart() { return m_chart; }
    const TDisque& chart() const { return m_chart; }
    int rowCount() const;

    // A new route over rows first..last with the chart's vehicle, odometers and places, appended; returns its
    // index in the route list.
    int CreeTournee(int first, int last);
    // The route takes the chart's vehicle; with complete also the chart's odometers and places, and the only
    // route of the chart spans every row.
    void ModifTournee(TTournee& route, bool complete);
    // Drops empty slots; a chart with rows and no route gets one over all of them; then arrange().
    void EnsureDefaultRoute();
    // Sorts the routes by first row, merges continuing routes and numbers them 1..n.
    void arrange();
    // Joins each route with the following ones of the same vehicle whose start odometer equals its end
    // odometer; drops routes whose first row is 0.
    void MergeRoutes();

private:
    TDisque& m_chart;
};
