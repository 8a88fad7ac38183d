/*
 * Drives the chart window by direct calls and synthetic events, without the rest of the program.
 * The fixture fills an engine state with a blank chart, sets the window up and paints it, then
 * connects handlers that write each signal as a line of text. Tests act on the window and compare
 * those lines, or compare the canvas image with a copy taken earlier. That comparison shows that
 * the cross and the activity marker leave no pixel behind.
 */
#include "common/QtTestSupport.h"
#include "common/TestApplication.h"

#include "engine/EngineState.h"
#include "view/CalibrationTool.h"
#include "view/TFormDisk.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// Short names keep the expected signal lists readable. With no default label, a compiler can warn
// when a new command is not handled here.
QString commandName(QueueCommand c) {
    switch (c) {
    case QueueCommand::Back:
        return "back";
    case QueueCommand::Next:
        return "next";
    case QueueCommand::SaveAndNext:
        return "save";
    case QueueCommand::Delete:
        return "delete";
    case QueueCommand::Refresh:
        return "refresh";
    case QueueCommand::NextRightClick:
        return "next right";
    case QueueCommand::BackRightClick:
        return "back right";
    }
    return QString();
}

// The chart window on its own: what it tells through its signals is written down as lines.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_state.resolution = 300;
        m_state.settings.options.readRadius = 472;
        // The bitmap is twice the read radius of 472 on each side, which puts the chart centre at
        // (472, 472).
        m_state.chart(1).displayBitmap = RgbRaster(944, 944);
        m_disk.FormCreate(1000, QRect(0, 0, 280, 1000));
        const QSize side = m_disk.pictureSize();
        // The scale is picture pixels per chart pixel, so it can only be worked out once
        // FormCreate has settled the picture size. It must be set before paintChart draws.
        m_disk.setDisplayScale(side.width() / 944.0f, side.height() / 944.0f);
        m_disk.SetToolbarAccelerators();
        m_disk.paintChart(m_state.chart(1));
        QObject::connect(&m_disk, &TFormDisk::queueCommand, [this](QueueCommand c) { m_signals << commandName(c); });
        QObject::connect(&m_disk, &TFormDisk::invertToggled,
                         [this](bool on) { m_signals << (on ? "invert on" : "invert off"); });
        // An offset of (-201, 0) is written as "centre -201 0", with " assisted" added when that
        // flag is set.
        QObject::connect(&m_disk, &TFormDisk::centreChosen, [this](const CentreChoice& c) {
            m_signals << QStringLiteral("centre %1 %2%3").arg(c.dx).arg(c.dy).arg(c.assisted ? " assisted" : "");
            // Restoring from inside the handler imitates a receiver that repaints the chart while
            // the signal is still being delivered.
            if (m_restoreOnChoice) {
                m_disk.restoreChart();
            }
        });
        QObject::connect(&m_disk, &TFormDisk::helpKeywordChanged, [this](const QString& k) { m_help = k; });
    }

    // Drags the cross by (dx, dy) chart pixels from the centre and lets go.
    void calibrate(int dx, int dy) {
        m_disk.startCalibration(false);
        const float xs = m_disk.canvas().xs();
        const QPoint start(static_cast<int>(472 * xs), static_cast<int>(472 * xs));
        // The press lands on the chart centre, so the later move is a shift from (472, 472).
        m_disk.pictureDown(Qt::LeftButton, start);
        // Picture pixels that land exactly on the wanted chart pixel after truncation.
        const QPoint to(static_cast<int>(std::ceil((472 + dx) * xs)), static_cast<int>(std::ceil((472 + dy) * xs)));
        m_disk.pictureMove(Qt::LeftButton, to);
        // In a helper, ASSERT leaves only the helper: the release below is skipped, but the
        // calling test goes on.
        ASSERT_EQ(m_disk.crossPoint(), QPoint(472 + dx, 472 + dy));
        m_disk.pictureUp(Qt::LeftButton, to);
    }

    QApplication& m_app = testApplication(); // before the window
    EngineState m_state;
    // The window takes the state by reference, so m_state has to be declared before it; members
    // are built in that order and destroyed in reverse.
    TFormDisk m_disk{m_state};
    QStringList m_signals;
    QString m_help;
    // Tests set this to false to see that the window takes the cross off without help from the
    // handler.
    bool m_restoreOnChoice = true;
};

TEST_F(ChartWindowTest, CaptionFromTheTemplateAndToolbarLetters) {
    EXPECT_EQ(m_disk.captionPrefix(), "Chart");
    EXPECT_EQ(m_disk.captionMiddle(), " of ");
    m_disk.setChartCaption(2, 5, "Driver A", "Vehicle", "Truck 7", "0002.BMP");
    EXPECT_EQ(m_disk.windowTitle(), "Chart 2 of 5 - Driver A - Vehicle : Truck 7 ( File 0002.BMP )");
    EXPECT_EQ(m_disk.acceleratorLetter(TFormDisk::Back), 'B');
    EXPECT_EQ(m_disk.acceleratorLetter(TFormDisk::Accept), 'S');
    EXPECT_EQ(m_disk.toolbarLetters().letter(QueueCommand::Delete), 'D');
    // The text holds no ampersand, so Qt makes no Alt shortcut from it. The letters are read
    // through acceleratorLetter and toolbarLetters instead.
    EXPECT_EQ(m_disk.button(TFormDisk::Next)->text(), ".Next >");
    // Back, Next and Refresh share one width; the two long buttons are a quarter wider.
    const int w = m_disk.button(TFormDisk::Back)->width();
    // Whole-number arithmetic: a width of 50 would give 50 * 125 / 100 = 62.
    EXPECT_EQ(m_disk.button(TFormDisk::Accept)->width(), w * 125 / 100);
    EXPECT_EQ(m_disk.button(TFormDisk::Refresh)->width(), w);
}

TEST_F(ChartWindowTest, ToolbarButtonsAndInvertBecomeCommands) {
    // click() has no effect on a disabled Qt button, so all five are switched on first.
    m_disk.setQueueButtons(true, true, true, true, true);
    for (TFormDisk::ToolbarButton b :
         {TFormDisk::Back, TFormDisk::Next, TFormDisk::Accept, TFormDisk::Delete, TFormDisk::Refresh}) {
        m_disk.button(b)->click();
    }
    // click() only stands for the left button, so a right press has to be sent as an event. The
    // same event object serves both buttons.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(m_disk.button(TFormDisk::Next), &right);
    QApplication::sendEvent(m_disk.button(TFormDisk::Back), &right);
    m_disk.findChild<QCheckBox*>("CheckInvert")->click();
    EXPECT_EQ(m_signals,
              (QStringList{"back", "next", "save", "delete", "refresh", "next right", "back right", "invert on"}));
}

TEST_F(ChartWindowTest, NavigationHintsFollowTheRearOptions) {
    // Hints are compared to the letter, so any change of wording in the window has to be made here
    // too.
    const QString next = "Next Chart";
    const QString nextLong = "Next Chart\nRigth Click to show  next chart";
    const QString back = "Previous Chart";
    const QString backLong = "Previous Chart\nRigth Click to show  previous chart";
    struct Case {
        QueueOptions options;
        QString next;
        QString back;
    };
    // With the first option off, both hints are long. With it on, the second option decides which
    // stays long: 0 keeps the one for Next, 1 the one for Back.
    const Case cases[] = {
        {{false, 0, 0}, nextLong, backLong}, {{true, 0, 0}, nextLong, back}, {{true, 1, 0}, next, backLong}};
    for (const Case& c : cases) {
        m_disk.setNavigationHints(c.options);
        EXPECT_EQ(m_disk.button(TFormDisk::Next)->toolTip(), c.next);
        EXPECT_EQ(m_disk.button(TFormDisk::Back)->toolTip(), c.back);
    }
}

TEST_F(ChartWindowTest, CalibrationReportsTheChosenCentreAndTakesTheCrossOff) {
    // copy() gives the snapshot its own pixels, so later drawing on the canvas cannot alter it.
    const QImage before = m_disk.canvas().image().copy();
    // The window reports this shift although tooFar holds for it: judging the distance is left to
    // whoever receives the signal.
    calibrate(-201, 0);
    EXPECT_EQ(m_signals, (QStringList{"centre -201 0"}));
    EXPECT_FALSE(m_disk.calibrationMode());
    EXPECT_EQ(m_disk.canvas().image(), before) << "the cross is gone";

    m_signals.clear();
    m_restoreOnChoice = false;
    m_disk.startCalibration(true);
    // Letting go without a press or a move leaves the cross on the centre, hence the offset 0 0.
    m_disk.pictureUp(Qt::LeftButton, QPoint());
    EXPECT_EQ(m_signals, (QStringList{"centre 0 0 assisted"}));
    EXPECT_EQ(m_disk.canvas().image(), before);
}

TEST_F(ChartWindowTest, CalibrationRefusesACentreMoreThan200PixelsAway) {
    EXPECT_TRUE((CentreChoice{-201, 0, false}.tooFar()));
    EXPECT_TRUE((CentreChoice{0, 201, false}.tooFar()));
    // The limit applies to each axis alone and 200 itself is allowed: (-200, 200) passes although
    // it lies about 283 pixels away in a straight line.
    EXPECT_FALSE((CentreChoice{-200, 200, false}.tooFar()));
}

TEST_F(ChartWindowTest, CalibrationKeysMoveAndDropTheCross) {
    m_disk.startCalibration(false);
    // Ctrl down starts the drag, keypad keys move the cross, and Ctrl up drops it. Each call
    // returns whether the key was used.
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QKeyEvent right(QEvent::KeyPress, Qt::Key_6, Qt::ControlModifier | Qt::KeypadModifier);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_8, Qt::ControlModifier | Qt::KeypadModifier);
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(m_disk.calibrationKey(&ctrlDown));
    EXPECT_TRUE(m_disk.calibrationDrag());
    EXPECT_TRUE(m_disk.calibrationKey(&right));
    EXPECT_TRUE(m_disk.calibrationKey(&up));
    // The keys move the cross on the picture, whose pixels are not the chart's: it ends near (473, 471).
    const QPoint cross = m_disk.crossPoint();
    EXPECT_LE(std::abs(cross.x() - 473), 1);
    EXPECT_LE(std::abs(cross.y() - 471), 1);
    EXPECT_TRUE(m_disk.calibrationKey(&ctrlUp));
    // Letting go does not move the cross, so the offset follows from the position read before Ctrl
    // up.
    EXPECT_EQ(m_signals, (QStringList{QStringLiteral("centre %1 %2").arg(cross.x() - 472).arg(cross.y() - 472)}));
    EXPECT_FALSE(m_disk.calibrationKey(&ctrlDown)) << "outside calibration the keys are free";
}

TEST_F(ChartWindowTest, ActivityMarkerComesOffAsItWentOn) {
    const QImage before = m_disk.canvas().image().copy();
    // The pairs cover a rising span, one whose start is greater than its end, and one of zero
    // length.
    for (const auto& [p1, p2] : {std::pair{600, 1800}, std::pair{2000, 400}, std::pair{720, 720}}) {
        m_disk.SetMarkerPen();
        m_disk.DrawActivityMarker(p1, p2);
        EXPECT_TRUE(m_disk.activityMarkerShown());
        EXPECT_NE(m_disk.canvas().image(), before);
        m_disk.ClearActivityMarker();
        EXPECT_FALSE(m_disk.activityMarkerShown());
        EXPECT_EQ(m_disk.canvas().image(), before) << p1 << " " << p2;
        m_disk.ClearActivityMarker();
        // A clear without a marker on the picture must change nothing, so callers may clear at any
        // time.
        EXPECT_EQ(m_disk.canvas().image(), before) << "a second clear draws nothing";
    }
    // A repaint wipes the marker: clearing it afterwards must not draw it again.
    m_disk.SetMarkerPen();
    m_disk.DrawActivityMarker(600, 1800);
    m_disk.paintChart(m_state.chart(1));
    m_disk.ClearActivityMarker();
    EXPECT_EQ(m_disk.canvas().image(), before);
}

TEST_F(ChartWindowTest, ZoomShowsTheMagnifierWhileTheButtonIsDown) {
    m_disk.toggleZoomMode();
    auto* zoom = m_disk.findChild<QWidget*>("Zoom");
    ASSERT_NE(zoom, nullptr);
    m_disk.pictureDown(Qt::LeftButton, QPoint(3, 3)); // near the corner: the source is clamped
    // The window is never shown, so isVisible would be false throughout; isVisibleTo asks whether
    // the magnifier would show if its window did.
    EXPECT_TRUE(zoom->isVisibleTo(&m_disk));
    m_disk.pictureMove(Qt::LeftButton, QPoint(5, 5));
    EXPECT_TRUE(zoom->isVisibleTo(&m_disk));
    m_disk.pictureUp(Qt::LeftButton, QPoint(5, 5));
    EXPECT_FALSE(zoom->isVisibleTo(&m_disk));
    // m_help keeps only the last keyword announced, so this is the one in force after the button
    // came up.
    EXPECT_EQ(m_help, "idh_ModifWindow");
}

} // namespace
