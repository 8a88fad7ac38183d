#pragma once

#include <QString>

// What the VehicleChange tab tells the CentreField tab when a route changes the chart's vehicle, start or
// end: the CentreField tab shows it, so that its next commit writes the route's values and not stale ones.
class CentreFieldLink {
public:
    virtual ~CentreFieldLink() = default;
    // The CentreField VRN twin text: the vehicle the tab shows.
    virtual QString vehicleKey() const = 0;
    // The CentreField vehicle boxes show the vehicle of this key; with withSite the vehicle site box takes
    // siteKey (a site's twin text, empty for "<all>") first.
    virtual void takeVehicle(const QString& siteKey, const QString& vehicleKey, bool withSite) = 0;
    virtual void showStartOdometer(int value) = 0;
    virtual void showFromPlace(const QString& place) = 0;
    virtual void showEndOdometer(int value) = 0;
    virtual void showToPlace(const QString& place) = 0;
};
