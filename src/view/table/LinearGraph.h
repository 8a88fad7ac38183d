#pragma once

#include "activities/ActivityColours.h"

#include <QLine>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

struct EngineSettings;
class QColor;
class QPainter;
class TActivite;
class TRecap;
class TextSource;

// Colours and bar heights of the graph: the settings' activity colours (0x00BBGGRR) and the levels of the
// chart's tachograph type. Rest bars are one pixel high.
struct LinearGraphStyle {
    ActivityColours colours;
    int workLevel = 8;
    int drivingLevel = 12;
    int availableLevel = 4;
};

// The settings' activity colours and the levels of tachograph type n (1-based; the defaults outside the table).
LinearGraphStyle GraphStyleOf(const EngineSettings& settings, int tachographType);

// The linear graph of a day: four rows of six hours, each with a time axis on its baseline and a bar per
// activity above it. All geometry is in the pixels of a picture of the given size; the window draws it on
// its picture and the report draws it scaled into its frame.
class LinearGraph {
public:
    static constexpr int kMargin = 20;
    static constexpr int kBaselineOffset = 30;
    static constexpr int kRowSpan = 720; // half-minutes per row

    explicit LinearGraph(QSize size) : m_size(size) {}

    QSize size() const { return m_size; }
    int rowHeight() const { return m_size.height() / 4; }
    int plotWidth() const { return m_size.width() - 2 * kMargin; }
    int rightEnd() const { return m_size.width() - kMargin; }
    int baseline(int row) const { return (row + 1) * rowHeight() - kBaselineOffset; }

    // The rectangles of a bar of the given height: split at the end of each row, the last row continuing
    // on the first.
    std::vector<QRect> barRects(int start, int duration, int height) const;
    // The mark of the current activity: a line above the driving level, wrapped as the bars.
    std::vector<QLine> markerLines(int start, int duration, int drivingLevel) const;
    // The time (half-minutes, may exceed a day) under a mouse release at `at` on a window of `dpi` pixels
    // per inch; -1 when the release is not in the band above a row's baseline.
    int timeAt(QPoint at, int dpi, int drivingLevel) const;

    // White picture, time axes, bars of every activity and the mark of the current one.
    void paint(QPainter& painter, const TRecap& activities, const LinearGraphStyle& style,
               const TActivite* current) const;
    void paintAxes(QPainter& painter) const;
    void paintMarker(QPainter& painter, const TActivite& activity, int drivingLevel, const QColor& colour) const;

    // "<kind> <from> hh:mm <to> hh:mm" of the status line (language texts 3 to 6, 112, 113).
    static QString infoText(const TActivite& activity, const TextSource& texts);

private:
    template <typename Visit>
    void walkWrapped(int start, int duration, Visit visit) const;

    QSize m_size;
};

// The first activity of the list whose span holds time t (taken modulo a day); none when no activity does.
TActivite* ActivityContaining(const TRecap& activities, int t);
