/*
 * Drives the rear-side view from the choice of file to its closing, with real windows. The fixture
 * gives each test an EngineState holding recognisable chart values and a parent window. The usual
 * path is setImageList, showRear, clicks on the turn or zoom buttons, then close; the checks read
 * both the shown picture and the state the view changes on the way. showRear opens the neighbour
 * of the given index, so list and direction have to be set before it.
 */
#include "common/TestApplication.h"

#include "engine/BmpCodec.h"
#include "engine/EngineState.h"
#include "view/TFormImageRear.h"
#include "view/TViewForm.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kScans = QStringLiteral(CORVANE_SOURCE_DIR "/data/demo/accounts/KESTREL02/Scans");
const QStringList kFiles = {"SCAN0001.BMP", "SCAN0002.BMP", "SCAN0003.BMP", "SCAN0004.BMP"};

// Share of equal pixels of two pictures of the same size.
double agreement(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 0.0;
    }
    // Grayscale8 holds one byte per pixel, so the loop can compare bytes directly. Rows are
    // fetched one by one because QImage may pad them.
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.convertToFormat(QImage::Format_Grayscale8);
    qint64 same = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar* p = x.constScanLine(row);
        const uchar* q = y.constScanLine(row);
        for (int col = 0; col < x.width(); ++col) {
            same += p[col] == q[col] ? 1 : 0;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(x.width()) * x.height());
}

class RearViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        m_state.currentCentre(1) = {731, 729};
        // Row size times row count gives the image size: 181 * 1461 = 264441. Tests look for these
        // values again once the view has closed.
        m_state.imported = {181, 1461, 264441};
        m_state.cropRadius = 512;
    }

    QApplication& m_app = testApplication(); // before the windows
    EngineState m_state;
    // A QWidget cannot be built without a QApplication, and members are initialised in declaration
    // order, before SetUp runs.
    QWidget m_chartWindow;
};

TEST_F(RearViewTest, TheNeighbourFileByDirection) {
    using D = TFormImageRear::Direction;
    EXPECT_EQ(TFormImageRear::neighbourFile(kFiles, 0, D::Next), "SCAN0002.BMP");
    EXPECT_EQ(TFormImageRear::neighbourFile(kFiles, 1, D::Previous), "SCAN0001.BMP");
    // At either end the current image itself.
    EXPECT_EQ(TFormImageRear::neighbourFile(kFiles, 3, D::Next), "SCAN0004.BMP");
    EXPECT_EQ(TFormImageRear::neighbourFile(kFiles, 0, D::Previous), "SCAN0001.BMP");
    // With an empty list there is no current image to fall back on, so index 0 gives an empty
    // name.
    EXPECT_EQ(TFormImageRear::neighbourFile({}, 0, D::Next), QString());
}

TEST_F(RearViewTest, ShowsTheRearCropsOnTheFirstTurnAndComesBackAfterEightTurns) {
    TFormImageRear rear(m_state, &m_chartWindow);
    rear.setImageList(kScans, kFiles, 0);
    rear.setDirection(TFormImageRear::Direction::Next);
    rear.showRear();
    ASSERT_TRUE(rear.isVisible());
    EXPECT_TRUE(rear.shownFile().endsWith("SCAN0002.BMP"));
    EXPECT_FALSE(rear.cropped());
    EXPECT_GE(rear.shownImage().width(), 1445);
    // The radius drops from 512 to 472, half the side of the 944-pixel square shown after the
    // first turn.
    EXPECT_EQ(m_state.cropRadius, 472);

    rear.SpeedPlusClick();
    ASSERT_TRUE(rear.cropped());
    EXPECT_EQ(rear.shownImage().size(), QSize(944, 944));
    // copy() detaches the pixels, so later turns cannot alter the picture kept for comparison.
    const QImage turnedOnce = rear.shownImage().copy();
    rear.SpeedMoinsClick();
    const QImage first = rear.shownImage().copy();
    // One click has to change the picture noticeably; otherwise the return after eight clicks
    // would also pass with a button that does nothing.
    EXPECT_LT(agreement(turnedOnce, first), 0.99);
    for (int i = 0; i < 8; ++i) {
        rear.SpeedPlusClick();
    }
    // Resampling loses a few pixels on the way round.
    EXPECT_GT(agreement(rear.shownImage(), first), 0.97);

    // The zoom view shows the cropped picture; a press shows the magnifier around the pointer.
    rear.SpeedZoomClick();
    TViewForm* zoom = rear.zoomView();
    ASSERT_TRUE(zoom->isVisible());
    EXPECT_EQ(zoom->picture()->size(), QSize(944, 944));
    // Rows 460 to 540 lie 40 either side of the pointer's 500. On the left the area stops at the
    // picture's edge, 10 columns away, while it reaches 62 columns to the right.
    EXPECT_EQ(zoom->sourceRect(10, 500), QRect(QPoint(0, 460), QPoint(72, 540)));
    QTest::mousePress(zoom->picture(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_TRUE(zoom->magnifier()->isVisible());
    QTest::mouseRelease(zoom->picture(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(zoom->magnifier()->isVisible());

    // Closing puts the chart's values back and closes the zoom view.
    QSignalSpy closed(&rear, &TFormImageRear::rearClosed);
    rear.close();
    // The pointer is still used here, so closing has to hide the zoom view and leave the object
    // alive.
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(m_state.currentCentre(1), (PixelPoint{731, 729}));
    EXPECT_EQ(m_state.imported.rowSize, 181);
    EXPECT_EQ(m_state.imported.rowCount, 1461);
    EXPECT_EQ(m_state.imported.imageSize, 264441);
}

TEST_F(RearViewTest, ANarrowImageIsCutFromItsLeftAndTopEdges) {
    QTemporaryDir dir;
    MonoBitmap small(600, 500, true);
    for (int x = 0; x < 600; ++x) {
        small.setBit(x, 0, false); // a black top row
    }
    ASSERT_TRUE(writeBmpFile((dir.filePath("B.BMP")).toStdString(), small));
    TFormImageRear rear(m_state, &m_chartWindow);
    // A.BMP is not written to the folder: it only holds the current place in the list, and B.BMP
    // is what gets loaded. No direction is set, so the test relies on the view starting with the
    // next file.
    rear.setImageList(dir.path(), {"A.BMP", "B.BMP"}, 0);
    rear.showRear();
    rear.SpeedZoomClick();
    const QImage shown = rear.shownImage();
    ASSERT_EQ(shown.size(), QSize(944, 944));
    // The picture's top-left corner stays the square's top-left corner.
    EXPECT_NE(shown.pixelColor(10, 0), shown.pixelColor(10, 5));
    // Both points lie inside the 600 by 500 picture, below its black row. A centred picture would
    // begin at (172, 222), leaving (10, 0) and (10, 5) in the filling with equal colours, and the
    // check above would fail.
    EXPECT_EQ(shown.pixelColor(10, 5), shown.pixelColor(590, 400));
    rear.close();
}

TEST_F(RearViewTest, AMissingNeighbourClosesTheViewAtOnce) {
    TFormImageRear rear(m_state, &m_chartWindow);
    rear.setImageList(kScans, {"SCAN0001.BMP", "GONE.BMP"}, 0);
    QSignalSpy closed(&rear, &TFormImageRear::rearClosed);
    rear.showRear();
    // wait() counts only signals that arrive after it starts, so the view has to close from the
    // event loop and not inside showRear.
    EXPECT_TRUE(closed.wait(1000));
    EXPECT_FALSE(rear.isVisible());
    EXPECT_EQ(m_state.imported.rowSize, 181);
}

} // namespace
