/*
 * Runs the steps due before the assignment panel changes its tab and decides whether it may.
 * Leaving VehicleChange is refused only while the modification display is shown or the image is
 * not current. Leaving CentreField also needs selected grid rows and a selected route of at least
 * two rows.
 */
#include "workflow/routes/PageChange.h"

bool PageCentreFieldChanging(PageChangeHost& host, AssignmentPage leaving) {
    host.closeRearView();
    if (host.modificationShown() || !host.imageCurrent()) {
        return false;
    }
    if (leaving == AssignmentPage::VehicleChange) {
        host.vehicleCodeClick();
        host.eraseActivityMarker();
        return true;
    }
    host.applyCentreField();
    host.refillModesGrid();
    int top = 0;
    int bottom = 0;
    host.gridSelection(top, bottom);
    if (top <= 0 || bottom <= 0) {
        return false;
    }
    // The grid counts rows from 1 and the disc from 0, so rows 2..5 are passed as 1..4.
    host.displaySelectionOnDisc(top - 1, bottom - 1);
    if (top < bottom) {
        host.displaySelectionInfo(top, bottom);
    }
    if (host.selectedRoute() < 0) {
        host.selectRoute(0);
    }
    host.routeListClick();
    int first = 0;
    int last = 0;
    // A chart whose first route covers one activity has nothing to split.
    return host.routeRows(host.selectedRoute(), first, last) && first < last;
}
