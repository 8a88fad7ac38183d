#pragma once

#include <string>

class TActivite;

// The cells every list of activities shows for a row (the modes list, the activity table and the printed
// report), besides the kind, which each list names its own way.
struct ActivityRow {
    std::string start;    // "hh:mm"
    std::string duration; // "hh:mm"; a whole day is "24:00"
    std::string km;       // driving only, else empty
    std::string conso;    // driving on a chart that records consumption, else empty
};

// The row of an activity with the given time separator.
ActivityRow activityRow(const TActivite& activity, char separator, bool hasConso);
