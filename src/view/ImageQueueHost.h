#pragma once

#include <QString>

// The options of the account in use that shape the queue; taken again at every step.
struct QueueOptions {
    bool rearScanned = false; // the rear of each chart is a file of its own
    int rearSequence = 0;     // 0 front then rear, 1 rear then front
    int imageOrder = 0;       // 0 by name, 1 by date
};

// What the image queue needs from the windows around it: the account's folder and options, the reading of
// the selected image, the chart window's drawing state and the operator's messages. The main window
// implements it; tests use a recording stand-in.
class ImageQueueHost {
public:
    virtual ~ImageQueueHost() = default;

    virtual QString chartImageDirectory() = 0;
    virtual QueueOptions queueOptions() = 0;
    virtual bool accountChangePending() = 0;

    virtual void setImageCurrent(bool current) = 0;
    // Calibration pass 0 and the list stage off: the next reading starts afresh.
    virtual void resetCalibration() = 0;
    virtual void clearFaultSelections() = 0;
    virtual void closeRearView() = 0;
    virtual void clearChartModified() = 0;
    // Loads and reads the selected entry, or shows the empty chart when no image is current.
    virtual void readSelectedImage() = 0;

    // The chart record's hour dial, and the dial or the reading-range marker.
    virtual bool clockDialShown() = 0;
    virtual bool clockOrRangeShown() = 0;
    // Flips both display flags so that the clock button draws the dial on the new chart.
    virtual void toggleClockFlags() = 0;
    virtual void clockClick() = 0;
    virtual void eraseActivityMarker() = 0;
    virtual void clearDrawingState() = 0;

    virtual void showMessage(const QString& text) = 0;
    // The enabled state of the chart window's buttons changed.
    virtual void buttonsChanged() = 0;
};
