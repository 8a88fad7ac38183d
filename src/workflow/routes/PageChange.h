#pragma once

// What the assignment panel does before it changes its tab (CentreField <-> VehicleChange). The main
// window answers the questions and carries out the steps; the order and the decision live here.
class PageChangeHost {
public:
    virtual ~PageChangeHost() = default;

    virtual void closeRearView() = 0;
    // The chart window shows the modification display.
    virtual bool modificationShown() const = 0;
    virtual bool imageCurrent() const = 0;

    // Leaving VehicleChange: the Vehicle page's vehicle code box click handling and the marker.
    virtual void vehicleCodeClick() = 0;
    virtual void eraseActivityMarker() = 0;

    // Leaving CentreField: take the assignment, fill the modes list and read its selection (rows 1-based,
    // 0 when nothing is selected).
    virtual void applyCentreField() = 0;
    virtual void refillModesGrid() = 0;
    virtual void gridSelection(int& top, int& bottom) const = 0;
    virtual void displaySelectionOnDisc(int i, int j) = 0;
    virtual void displaySelectionInfo(int a, int b) = 0;
    // The route list box's selection (-1 for none), selecting a route and its click handling.
    virtual int selectedRoute() const = 0;
    virtual void selectRoute(int index) = 0;
    virtual void routeListClick() = 0;
    // First and last row of route index; false when there is no such route.
    virtual bool routeRows(int index, int& first, int& last) const = 0;
};

enum class AssignmentPage { CentreField, VehicleChange };

// Run before the panel leaves the page `leaving`; true when the change is allowed.
bool PageCentreFieldChanging(PageChangeHost& host, AssignmentPage leaving);
