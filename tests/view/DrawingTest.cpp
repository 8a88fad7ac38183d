/*
 * Checks the angle arithmetic of the chart and the figures drawn over it. The figures are drawn in
 * modes where a second drawing cancels the first, so most tests draw, see that the picture
 * changed, draw again and compare every pixel with a saved copy. The fixture gives each test a
 * fresh speckled canvas, scaled from chart coordinates of 944 pixels to a picture of 900.
 */
#include "common/TestApplication.h"

#include "view/ClockDial.h"
#include "view/DialPosition.h"
#include "view/ImageCanvas.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// A chart-like picture: white paper with random dark specks, so that a figure that does not restore
// every pixel is caught.
QImage speckledPicture(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The fixed seed gives the same specks on each run, so a failure can be repeated.
    QRandomGenerator rng(7);
    for (int i = 0; i < side * side / 10; ++i) {
        image.setPixel(rng.bounded(side), rng.bounded(side), qRgb(0, 0, 0));
    }
    return image;
}

TEST(PositionFromPoint, RunsClockwiseFromNineOClock) {
    struct Case {
        int x, y, expected;
    };
    // Centre (100, 100), scale 1, 2880 per turn.
    for (const Case c : {Case{100, 100, 0}, Case{50, 100, 0}, Case{100, 50, 720}, Case{150, 100, 1440},
                         Case{100, 150, 2160}, Case{50, 60, 309}, Case{150, 140, 1749}, Case{60, 150, 2469}}) {
        // A full turn of 2880 makes 8 units per degree. For (50, 60) the point lies 50 left of and
        // 40 above the centre: atan(40 / 50) is about 38.66 degrees, which gives 309. The centre
        // itself has no direction and yields 0.
        EXPECT_EQ(PositionFromPoint(c.x, c.y, 2880, 100, 100, 1.0f, 1.0f), c.expected) << c.x << "," << c.y;
    }
    // Picture pixels are scaled to bitmap pixels before the centre is taken off.
    EXPECT_EQ(PositionFromPoint(50, 25, 2880, 100, 100, 0.5f, 0.5f), 720);
}

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        m_canvas.resize(900, 900);
        m_canvas.image() = speckledPicture(900);
        m_canvas.setScale(900.0f / 944.0f, 900.0f / 944.0f);
        m_before = m_canvas.image().copy();
    }
    ImageCanvas m_canvas;
    QImage m_before;
};

TEST_F(DrawingTest, ClockDialDrawnTwiceLeavesThePictureUnchanged) {
    bool clock = false;
    bool range = false;
    ClockDial dial;
    const ClockDial::Geometry g{472, 300, 0xFFFFFF, 0x008000};
    for (int offset : {0, 517}) {
        // DialMarks refers to the two flags, so the call can flip them: true after drawing, false
        // after taking off.
        dial.DrawClockDial(m_canvas, g, DialMarks{clock, range, offset, 300, 2400});
        EXPECT_TRUE(clock);
        EXPECT_TRUE(range);
        EXPECT_NE(m_canvas.image(), m_before);
        dial.DrawClockDial(m_canvas, g, DialMarks{clock, range, offset, 300, 2400});
        EXPECT_FALSE(clock);
        EXPECT_FALSE(range);
        EXPECT_EQ(m_canvas.image(), m_before) << "offset " << offset;
    }
}

TEST_F(DrawingTest, RangeMarkerIsRemovedWhereItWasDrawnAfterTheDayChanged) {
    bool clock = false;
    bool range = false;
    ClockDial dial;
    const ClockDial::Geometry g{472, 300, 0xFFFFFF, 0x008000};
    dial.DrawReadingRange(m_canvas, g, DialMarks{clock, range, 0, 2000, 400}); // a day across midnight
    EXPECT_NE(m_canvas.image(), m_before);
    // The second call passes other times, yet the old marker must go. The dial therefore remembers
    // what it drew, and the same dial object has to be used for both calls.
    dial.DrawReadingRange(m_canvas, g, DialMarks{clock, range, 0, 100, 200});
    EXPECT_EQ(m_canvas.image(), m_before);
}

TEST_F(DrawingTest, NotXorFiguresDrawnTwiceRestoreThePicture) {
    // Colours hold red in the low byte, so 0x0000FF is red.
    m_canvas.SetImagePenColour(0x0000FF);
    m_canvas.SetImageStyles(ImageCanvas::Style::Solid, ImageCanvas::Style::Clear);
    m_canvas.SetImagePenMode(ImageCanvas::PenMode::NotXor);
    for (int round = 0; round < 2; ++round) {
        m_canvas.DrawImageCircle(472, 472, 95);
        m_canvas.DrawImageCircle(472, 472, 263);
        m_canvas.DrawImageLine(462, 472, 482, 472);
        m_canvas.DrawImagePie(472, 472, 300, 360, 442);
        m_canvas.DrawImagePie(472, 472, 0, 45, 442);
        // The point checked is the top of the small circle: 472 - 95 = 377. On white, NotXor gives
        // the pen's own colour, which is why red is expected after the first round only.
        if (round == 0) {
            EXPECT_NE(m_canvas.image(), m_before);
            // Red on white paper.
            EXPECT_EQ(
                m_canvas.image().pixel(static_cast<int>(472 * m_canvas.xs()), static_cast<int>(377 * m_canvas.ys())),
                qRgb(255, 0, 0));
        }
    }
    EXPECT_EQ(m_canvas.image(), m_before);
}

TEST_F(DrawingTest, LinesAndCirclesWaitForTheEndOfStartUp) {
    m_canvas.setDrawingAllowed(false);
    m_canvas.SetImagePenMode(ImageCanvas::PenMode::Xor);
    // Xor with white inverts each pixel it touches, so a stray line would show on paper and on
    // specks alike.
    m_canvas.SetImagePenColour(0xFFFFFF);
    m_canvas.DrawImageLine(0, 0, 900, 900);
    m_canvas.DrawImageCircle(400, 400, 100);
    EXPECT_EQ(m_canvas.image(), m_before);
}

} // namespace
