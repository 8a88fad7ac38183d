#include "workflow/HelpWindow.h"

#include "../common/TestApplication.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

struct PlaceCase {
    const char* name;
    QList<QRect> windows;
    QPoint expected;
};

class HelpPlacement : public ::testing::TestWithParam<PlaceCase> {};

} // namespace

// On a 1920 x 1080 screen, a 520 x 420 help window.
TEST_P(HelpPlacement, CoversNeitherWindowWhereThereIsRoom) {
    const PlaceCase& c = GetParam();
    const QRect screen(0, 0, 1920, 1080);
    const QPoint at = HelpWindow::placeBeside(screen, QSize(520, 420), c.windows);
    EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
    EXPECT_TRUE(screen.contains(QRect(at, QSize(520, 420))));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HelpPlacement,
    ::testing::Values(
        // Main window and chart window side by side on the left: the help goes to their right.
        PlaceCase{"rightOfBoth", {QRect(0, 0, 700, 500), QRect(700, 0, 600, 700)}, QPoint(1300, 0)},
        // The windows fill the right of the screen: the help goes to their left.
        PlaceCase{"leftOfBoth", {QRect(800, 100, 500, 500), QRect(1300, 0, 620, 800)}, QPoint(280, 0)},
        // The windows are as wide as the screen: below them.
        PlaceCase{"below", {QRect(0, 0, 1000, 600), QRect(1000, 0, 920, 560)}, QPoint(0, 600)},
        // No room anywhere: the place that covers least (below them, pushed up to the screen's edge).
        PlaceCase{"leastCovered", {QRect(0, 0, 1000, 900), QRect(1000, 0, 800, 700)}, QPoint(0, 660)}),
    [](const ::testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.name); });

TEST(HelpWindowTest, EscapeAndTheCloseButtonCloseIt) {
    testApplication();
    HelpWindow help;
    help.showTopic(QString(), QStringLiteral("Idh_MainWindow"));
    ASSERT_TRUE(help.isVisible());
    // Escape typed in the page closes the window.
    QTest::keyClick(help.findChild<QTextBrowser*>(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());

    help.showTopic(QString(), QStringLiteral("Idh_MainWindow"));
    ASSERT_TRUE(help.isVisible());
    auto* buttons = help.findChild<QDialogButtonBox*>(QStringLiteral("HelpButtons"));
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Close), Qt::LeftButton);
    EXPECT_FALSE(help.isVisible());
}
