/*
 * Formats one activity as the text cells of a list row.
 */
#include "activities/ActivityRow.h"

#include "activities/TActivite.h"
#include "activities/TimeText.h"

ActivityRow activityRow(const TActivite& activity, char separator, bool hasConso) {
    ActivityRow row;
    row.start = FormatHalfMinutes(activity.start(), separator);
    row.duration = FormatHalfMinutes(activity.GetDuration(), separator);
    // A drive of 0 km still shows "0"; the other kinds leave the cell empty.
    if (activity.isDriving()) {
        row.km = std::to_string(activity.km());
        if (hasConso) {
            row.conso = std::to_string(activity.conso());
        }
    }
    return row;
}
