#pragma once

#include <string>

struct TTournee;

// What the route operations need from the windows around them: the vehicle boxes of the Vehicle page and
// of the CentreField page, the CentreField odometer and place fields, the route dialog and the messages.
// The main window implements it; tests use a stand-in.
class RouteHost {
public:
    virtual ~RouteHost() = default;

    // The VRN twin text of the Vehicle page: the vehicle a range is given to; empty when none is chosen.
    virtual std::string selectedVehicleKey() const = 0;
    // Whether the CentreField VRN box selects another vehicle than the Vehicle page's VRN box.
    virtual bool centreVehicleDiffers() const = 0;
    // The chart's vehicle became vehicleKey: the CentreField vehicle code and VRN boxes and their twins show
    // it; with withSite the site box takes the Vehicle page's site too.
    virtual void takeVehicleForChart(const std::string& vehicleKey, bool withSite) = 0;
    // The CentreField fields show the chart's values after a route changed them.
    virtual void showStartOdometer(int value) = 0;
    virtual void showFromPlace(const std::string& place) = 0;
    virtual void showEndOdometer(int value) = 0;
    virtual void showToPlace(const std::string& place) = 0;
    // The VRN the CentreField VRN box shows for a vehicle key; empty when no entry has that key.
    virtual std::string registrationOf(const std::string& vehicleKey) const = 0;
    // Runs the route dialog on the route; the route takes the odometers and places entered.
    virtual void editRoute(TTournee& route) = 0;
    // A message without icon.
    virtual void message(const std::string& text) = 0;
    // The route list changed: the route list box shows these captions again.
    virtual void routeListChanged() = 0;
};
