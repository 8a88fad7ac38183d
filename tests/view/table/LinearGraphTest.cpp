#include "view/table/LinearGraph.h"

#include "../TestTexts.h"
#include "common/TestApplication.h"

#include "activities/TRecap.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// 620 x 260: rows of 65 pixels, plot 580 pixels wide from x = 20, baselines at 35, 100, 165 and 230.
const LinearGraph graph(QSize(620, 260));

} // namespace

TEST(LinearGraphTest, Geometry) {
    EXPECT_EQ(graph.rowHeight(), 65);
    EXPECT_EQ(graph.plotWidth(), 580);
    EXPECT_EQ(graph.baseline(0), 35);
    EXPECT_EQ(graph.baseline(3), 230);
}

TEST(LinearGraphTest, BarsSplitAtRowEndsAndWrapPastMidnight) {
    // 02:00 to 03:00 stays on the first row.
    EXPECT_EQ(graph.barRects(240, 120, 12), (std::vector<QRect>{QRect(213, 23, 97, 12)}));
    // 05:00 to 07:00 crosses 06:00: the end of row 0, then the start of row 1.
    EXPECT_EQ(graph.barRects(600, 240, 8), (std::vector<QRect>{QRect(503, 27, 97, 8), QRect(20, 92, 96, 8)}));
    // 22:30 to 01:30 crosses midnight: the end of the last row, then the first row again.
    EXPECT_EQ(graph.barRects(2700, 360, 1), (std::vector<QRect>{QRect(455, 229, 145, 1), QRect(20, 34, 145, 1)}));
    // The mark runs two pixels above the driving level, wrapped the same way.
    EXPECT_EQ(graph.markerLines(2700, 360, 12),
              (std::vector<QLine>{QLine(455, 216, 600, 216), QLine(20, 21, 165, 21)}));
}

TEST(LinearGraphTest, ReleaseInTheBandAboveABaselineGivesItsTime) {
    struct Case {
        QPoint at;
        int time;
    };
    const Case cases[] = {
        {{310, 25}, 360},         // row 0, middle of the row
        {{310, 90}, 1080},        // row 1: 06:00 + 3 h
        {{21, 155}, 1441},        // row 2, near its start
        {{599, 220}, 2160 + 717}, // row 3 near its end (past the middle the time is 2 half-minutes earlier)
        {{310, 97}, -1},          // between the band and the baseline
        {{310, 110}, -1},         // on the time axis below the bars
        {{310, 50}, -1},          // between rows
        {{20, 90}, -1},           // on the left margin
        {{600, 90}, -1},          // on the right end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graph.timeAt(c.at, 96, 12), c.time) << c.at.x() << "," << c.at.y();
    }
}

TEST(LinearGraphTest, ActivityContainingATime) {
    TRecap list;
    for (TActivite* a :
         {TActivite::create('R', 2700, 600), TActivite::create('C', 420, 300), TActivite::create('T', 720, 1980)}) {
        list.add(a);
    }
    EXPECT_EQ(ActivityContaining(list, 100), list.at(0)); // after midnight, in the rest that began at 22:30
    EXPECT_EQ(ActivityContaining(list, 420), list.at(1));
    EXPECT_EQ(ActivityContaining(list, 2880 + 800), list.at(2));
    list.ClearAndFree();
    EXPECT_EQ(ActivityContaining(list, 100), nullptr);
}

TEST(LinearGraphTest, PaintsBarsInTheKindsColoursAndHeights) {
    testApplication();
    TRecap list;
    list.add(TActivite::create('R', 0, 480));
    list.add(TActivite::create('C', 480, 240)); // 04:00 - 06:00, row 0
    list.add(TActivite::create('T', 720, 2160));
    LinearGraphStyle style;
    style.colours = {0x00008000, 0x000000FF, 0x00FF0000,
                     0x00FF00FF}; // rest green, avail red, work blue, driving magenta
    style.drivingLevel = 12;
    style.workLevel = 8;
    QImage image(620, 260, QImage::Format_RGB32);
    QPainter painter(&image);
    graph.paint(painter, list, style, list.at(1));
    painter.end();
    // Driving from x = 407 to 599, 12 pixels high above the baseline 35.
    EXPECT_EQ(image.pixelColor(500, 34), QColor(255, 0, 255));
    EXPECT_EQ(image.pixelColor(500, 23), QColor(255, 0, 255));
    EXPECT_EQ(image.pixelColor(500, 22), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(500, 21), QColor(Qt::black)); // the mark of the current activity
    // Rest: one pixel high.
    EXPECT_EQ(image.pixelColor(100, 34), QColor(0, 128, 0));
    EXPECT_EQ(image.pixelColor(100, 33), QColor(Qt::white));
    // Work on row 1: 8 pixels.
    EXPECT_EQ(image.pixelColor(300, 92), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(300, 91), QColor(Qt::white));
    // A long tick at each hour below the baseline.
    EXPECT_EQ(image.pixelColor(20, 45), QColor(Qt::black));
    list.ClearAndFree();
}

TEST(LinearGraphTest, InfoText) {
    const TestTexts texts;
    EXPECT_EQ(LinearGraph::infoText(TActivite('C', 2700, 360), texts), QString::fromUtf8("Conduite de 22:30 à 01:30"));
    EXPECT_EQ(LinearGraph::infoText(TActivite('D', 0, 60), texts), QString::fromUtf8("Disponibilité de 00:00 à 00:30"));
}
