#include "QtApplication.h"

#include "engine/EngineState.h"
#include "view/TFormDisk.h"

#include <QKeyEvent>
#include <QPushButton>

#include <cmath>

#include <gtest/gtest.h>

namespace {

// The main window as the chart window sees it, answering the questions from fields and recording calls.
class StubLink : public ChartWindowLink {
public:
    bool loaded = true;
    bool answerOk = true;
    QStringList calls;
    QString help;

    bool chartLoaded() const override { return loaded; }
    bool mainWindowEnabled() const override { return true; }
    void readStateUpdate() override {}
    void updateButtons() override {}
    void readWithNewParameters() override { calls << "reread"; }
    bool altShortcut(int) override { return false; }
    QString text(int number) const override { return number == 74 ? QStringLiteral("Vehicle") : QString(); }
    void setHelpKeyword(const QString& keyword) override { help = keyword; }
    void showHelp() override { calls << "help " + help; }
    QString driverNameText() const override { return QStringLiteral("D"); }
    QString vehicleNameText() const override { return QStringLiteral("V"); }
    void queueBack() override { calls << "back"; }
    void queueNext() override { calls << "next"; }
    void queueDelete() override { calls << "delete"; }
    void queueRefresh() override { calls << "refresh"; }
    void saveAndNext() override { calls << "save"; }
    void queueNextRightClick() override {}
    void queueBackRightClick() override {}
    void repaintChart() override { calls << "repaint"; }
    void recalibrateAndRead(bool assisted) override { calls << (assisted ? "read assisted" : "read"); }
    void moveCentre(int dx, int dy) override { calls << QStringLiteral("move %1 %2").arg(dx).arg(dy); }
    bool askOkCancel(int number) override {
        calls << QStringLiteral("ask %1").arg(number);
        return answerOk;
    }
    void warn(int number) override { calls << QStringLiteral("warn %1").arg(number); }
    void guarded(const std::function<void()>& action) override { action(); }
};

class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        m_state.resolution = 300;
        m_state.chart(1).displayBitmap = RgbRaster(944, 944);
        m_disk.FormCreate(1000, QRect(0, 0, 280, 1000));
        const QSize side = m_disk.pictureSize();
        m_disk.setDisplayScale(side.width() / 944.0f, side.height() / 944.0f);
        m_disk.SetToolbarAccelerators();
        m_disk.paintChart(m_state.chart(1));
    }

    // Drags the cross by (dx, dy) chart pixels from the centre and lets go.
    void calibrate(int dx, int dy) {
        m_disk.startCalibration(false);
        const float xs = m_disk.canvas().xs();
        const QPoint start(static_cast<int>(472 * xs), static_cast<int>(472 * xs));
        m_disk.pictureDown(Qt::LeftButton, start);
        // Picture pixels that land exactly on the wanted chart pixel after truncation.
        const QPoint to(static_cast<int>(std::ceil((472 + dx) * xs)), static_cast<int>(std::ceil((472 + dy) * xs)));
        m_disk.pictureMove(Qt::LeftButton, to);
        ASSERT_EQ(m_disk.crossPoint(), QPoint(472 + dx, 472 + dy));
        m_disk.pictureUp(Qt::LeftButton, to);
    }

    QApplication& m_app = testApplication(); // before the window
    EngineState m_state;
    StubLink m_link;
    TFormDisk m_disk{m_state, m_link};
};

TEST_F(ChartWindowTest, CaptionFromTheTemplateAndToolbarLetters) {
    EXPECT_EQ(m_disk.captionPrefix(), "Chart");
    EXPECT_EQ(m_disk.captionMiddle(), " of ");
    m_disk.setChartCaption(2, 5, "Driver A", "Truck 7", "0002.BMP");
    EXPECT_EQ(m_disk.windowTitle(), "Chart 2 of 5 - Driver A - Vehicle : Truck 7 ( File 0002.BMP )");
    EXPECT_EQ(m_disk.acceleratorLetter(TFormDisk::Back), 'B');
    EXPECT_EQ(m_disk.acceleratorLetter(TFormDisk::Accept), 'S');
    EXPECT_EQ(m_disk.button(TFormDisk::Next)->text(), ".Next >");
    // Back, Next and Refresh share one width; the two long buttons are a quarter wider.
    const int w = m_disk.button(TFormDisk::Back)->width();
    EXPECT_EQ(m_disk.button(TFormDisk::Accept)->width(), w * 125 / 100);
    EXPECT_EQ(m_disk.button(TFormDisk::Refresh)->width(), w);
}

TEST_F(ChartWindowTest, CalibrationRefusesACentreMoreThan200PixelsAway) {
    const QImage before = m_disk.canvas().image().copy();
    calibrate(-201, 0);
    EXPECT_EQ(m_link.calls, (QStringList{"warn 227", "repaint"}));
    EXPECT_FALSE(m_disk.calibrationMode());
    EXPECT_EQ(m_disk.canvas().image(), before) << "the cross is gone";

    m_link.calls.clear();
    calibrate(-200, 3);
    EXPECT_EQ(m_link.calls, (QStringList{"ask 69", "move -200 3", "read"}));
}

TEST_F(ChartWindowTest, CalibrationCancelledKeepsTheCentreAndAssistedReadsWithTheCentreStep) {
    m_link.answerOk = false;
    calibrate(5, 5);
    EXPECT_EQ(m_link.calls, (QStringList{"ask 69", "repaint"}));
    m_link.answerOk = true;
    m_link.calls.clear();
    m_disk.startCalibration(true);
    m_disk.pictureUp(Qt::LeftButton, QPoint());
    EXPECT_EQ(m_link.calls, (QStringList{"ask 69", "move 0 0", "read assisted"}));
}

TEST_F(ChartWindowTest, ActivityMarkerComesOffAsItWentOn) {
    const QImage before = m_disk.canvas().image().copy();
    for (const auto& [p1, p2] : {std::pair{600, 1800}, std::pair{2000, 400}, std::pair{720, 720}}) {
        m_disk.SetMarkerPen();
        m_disk.DrawActivityMarker(p1, p2);
        EXPECT_NE(m_disk.canvas().image(), before);
        m_disk.SetMarkerPen();
        m_disk.DrawActivityMarker(p1, p2);
        EXPECT_EQ(m_disk.canvas().image(), before) << p1 << " " << p2;
    }
}

TEST_F(ChartWindowTest, CtrlLettersRunTheToolbarAndF1ShowsHelp) {
    QKeyEvent ctrlN(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
    QKeyEvent ctrlD(QEvent::KeyRelease, Qt::Key_D, Qt::ControlModifier);
    QKeyEvent f1(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent plainN(QEvent::KeyRelease, Qt::Key_N, Qt::NoModifier);
    m_link.setHelpKeyword("idh_Bitmap");
    EXPECT_TRUE(m_disk.handleKeyUp(&ctrlN));
    EXPECT_TRUE(m_disk.handleKeyUp(&ctrlD));
    EXPECT_TRUE(m_disk.handleKeyUp(&f1));
    EXPECT_FALSE(m_disk.handleKeyUp(&plainN));
    EXPECT_EQ(m_link.calls, (QStringList{"next", "delete", "help idh_Bitmap"}));
}

TEST_F(ChartWindowTest, ZoomShowsTheMagnifierWhileTheButtonIsDown) {
    m_disk.toggleZoomMode();
    auto* zoom = m_disk.findChild<QWidget*>("Zoom");
    ASSERT_NE(zoom, nullptr);
    m_disk.pictureDown(Qt::LeftButton, QPoint(3, 3)); // near the corner: the source is clamped
    EXPECT_TRUE(zoom->isVisibleTo(&m_disk));
    m_disk.pictureUp(Qt::LeftButton, QPoint(3, 3));
    EXPECT_FALSE(zoom->isVisibleTo(&m_disk));
}

} // namespace
