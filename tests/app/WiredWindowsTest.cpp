/*
 * Runs the client's windows against the demo accounts, sends them the clicks, keys and commands a
 * user would, and checks the resulting session, chart and windows. Each test starts with open(),
 * which creates and shows both windows and makes the session's first activation. The test keeps
 * the returned startup alive, because it holds the windows as plain references taken from it.
 * Changes to the settings come before open(). A modal window blocks the click that opens it, so it
 * is read and closed from a timer set up beforehand.
 */
#include "StartupFixture.h"

#include "config/TFormSelectCompany.h"
#include "view/TFormDisk.h"
#include "view/TFormImageRear.h"
#include "workflow/ChartSession.h"
#include "workflow/MainWindowTexts.h"
#include "workflow/TFormDriverHours.h"
#include "workflow/TFormLec.h"
#include "workflow/VehicleChangePanel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// The windows of the client wired to the dialogs, the VehicleChange page and the rear view, on the demo.
class WiredWindowsTest : public StartupFixture {
protected:
    // Under a real display (CORVANE_SCREENSHOT_DIR set, xcb platform) the screen is saved as name.png.
    static void screenshot(const QString& name) {
        const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (dir.isEmpty()) {
            return;
        }
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(name + ".png"));
    }

    // Rewrites the account line of the settings, which must still hold number 1 for the
    // replacement to match. It runs before open() so that the new number is the one read at
    // startup.
    void selectAccount(int number) { editSettings("Account Number=1", "Account Number=" + QByteArray::number(number)); }

    // The caller owns the result. EXPECT is used because a gtest ASSERT cannot leave a function
    // that returns a value; a failed creation is reported with the messenger's texts.
    std::unique_ptr<ClientStartup> open() {
        auto startup = makeStartup();
        EXPECT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
        startup->mainWindow()->show();
        startup->chartWindow()->show();
        startup->mainWindow()->session().FirstActivation();
        return startup;
    }
};

TEST_F(WiredWindowsTest, TwoVehiclesOnTheVehicleChangePageWithTheMarkerOnTheDisc) {
    auto startup = open();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();
    ASSERT_TRUE(lec.session().imageCurrent());
    auto* pages = lec.findChild<QTabWidget*>("PageCentreField");
    pages->setCurrentIndex(1);
    ASSERT_EQ(pages->currentIndex(), 1);
    VehicleChangePanel& panel = *lec.vehicleChangePanel();
    const int n = panel.grid()->rowCount();
    ASSERT_GE(n, 10);

    // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by the
    // user, so the signal is sent by hand to run the panel's reaction.
    auto choose = [&panel](int vehicle) {
        QComboBox* box = panel.registrationBox();
        const int entry = box->findData(QString::number(vehicle));
        box->setCurrentIndex(entry);
        emit box->activated(entry);
    };
    // Rows count from 1 and both ends are included: with n = 11 the calls below assign 1 to 5 to
    // vehicle 0 and 6 to 11 to vehicle 1.
    auto assign = [&panel](int first, int last) {
        panel.selectRows(first, last);
        int top = 0;
        int bottom = 0;
        panel.readSelection(top, bottom);
        panel.findChild<QPushButton*>("BtnValid")->click();
    };
    choose(0);
    assign(1, n / 2);
    choose(1);
    assign(n / 2 + 1, n);
    const TDisque& chart = startup->state().chart(1);
    ASSERT_EQ(chart.routes.size(), 2U);
    EXPECT_EQ(chart.routes[0]->vehicleKey, "0");
    EXPECT_EQ(chart.routes[1]->vehicleKey, "1");
    EXPECT_EQ(chart.routes[1]->firstRow, n / 2 + 1);
    // The first route's vehicle became the chart's.
    EXPECT_EQ(chart.vehicleKey, "0");

    // A click on the second route selects its rows and draws their span on the disc.
    const QImage before = disk.canvas().image().copy();
    panel.routeList()->setCurrentRow(1);
    panel.ListTournClick();
    EXPECT_TRUE(disk.activityMarkerShown());
    EXPECT_NE(disk.canvas().image(), before);
    EXPECT_EQ(panel.routeList()->count(), 2);
    panel.findChild<QTabWidget*>("PgCtrlInfo")->setCurrentIndex(1);
    screenshot("vehicle-change");

    // Back to the centre field page: the marker goes.
    pages->setCurrentIndex(0);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_FALSE(disk.activityMarkerShown());
}

TEST_F(WiredWindowsTest, TheRearOfADoubleSidedPairAndItsClosing) {
    selectAccount(2);
    auto startup = open();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();
    ASSERT_TRUE(lec.session().imageCurrent());
    ASSERT_EQ(lec.session().activeAccount().identifier, "KESTREL02");
    // A copy by value, taken before the rear view opens, to compare with the state once it is
    // closed.
    const ImportCounters counters = startup->state().imported;

    lec.session().runQueueCommand(QueueCommand::NextRightClick);
    TFormImageRear* rear = lec.rearView();
    ASSERT_TRUE(rear->isVisible());
    EXPECT_TRUE(rear->shownFile().endsWith("SCAN0002.BMP"));
    rear->SpeedPlusClick();
    EXPECT_EQ(rear->shownImage().size(), QSize(944, 944));
    screenshot("rear-view");

    // A release on the chart picture closes it and gives the chart its values back.
    disk.pictureUp(Qt::LeftButton, QPoint(10, 10));
    EXPECT_FALSE(rear->isVisible());
    EXPECT_EQ(startup->state().imported.rowSize, counters.rowSize);
    EXPECT_EQ(startup->state().imported.imageSize, counters.imageSize);
}

TEST_F(WiredWindowsTest, AccountButtonCancelLeavesTheSettingsAndReloads) {
    auto startup = open();
    TFormLec& lec = *startup->mainWindow();
    QFile f(settingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // Drops what startup reported, so the discard message found below can only have come from what
    // follows.
    m_messenger.shown.clear();
    // Queued before the click because the click does not return while the dialog is open; the
    // dialog's event loop then runs this lambda, which picks another background and cancels.
    QTimer::singleShot(0, &lec, [&lec] {
        TFormSelectCompany* dialog = lec.accountDialog();
        auto* background = dialog->findChild<QComboBox*>("ComboBackground");
        background->setCurrentIndex(1);
        emit background->activated(1);
        dialog->findChild<QPushButton*>("BtnCancel")->click();
    });
    lec.button("BtnAffDisk")->click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_TRUE(m_messenger.texts().contains("Selected changes made since last save should be discarded"));
    // Index 1 was picked in the dialog, so 0 here shows that the cancelled choice did not reach
    // the active account.
    EXPECT_EQ(lec.session().activeAccount().background, 0);
    EXPECT_TRUE(lec.session().imageCurrent());
}

// The Results box's "Driver report..." opens the report window on the active account's drivers and archive,
// from the keyboard too: its Alt letter, or Tab to it and Space.
TEST_F(WiredWindowsTest, DriverReportButtonOpensTheReportOfTheAccount) {
    auto startup = open();
    TFormLec& lec = *startup->mainWindow();
    QString title;
    QString driver;
    QString status;
    int opened = 0;
    // The window is modal: it is read and closed from a timer while it is open.
    QTimer poll;
    poll.setInterval(5);
    // Does nothing until the report is the active modal window. Each opening is counted once
    // because the pass that reads the window also closes it. The locals written by reference are
    // declared before the timer and so outlive it.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TFormDriverHours*>(QApplication::activeModalWidget());
        if (form == nullptr) {
            return;
        }
        ++opened;
        title = form->windowTitle();
        driver = form->findChild<QComboBox*>("CBDriver")->currentText();
        status = form->findChild<QLabel*>("LabelStatus")->text();
        form->findChild<QPushButton*>("BtnClose")->click();
    });
    poll.start();
    QPushButton* button = lec.findChild<QPushButton*>("BtnDriverHours");
    ASSERT_NE(button, nullptr);
    // Returns only after the timer has closed the window, so the count can be checked without
    // waiting.
    button->click();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(title.endsWith(QStringLiteral("PENNWAY01"))) << title.toStdString();
    EXPECT_EQ(driver, QStringLiteral("HAWKSBY Jonah"));
    // The demo has no archive until a chart is saved: the window says so.
    EXPECT_TRUE(status.contains(QStringLiteral("no chart archive"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("PENNWAY01"))) << status.toStdString();

    lec.show();
    lec.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lec));
    const QChar letter = acceleratorOf(button->text());
    ASSERT_FALSE(letter.isNull()) << button->text().toStdString();
    // QKeySequence turns the letter into a key code, R into Qt::Key_R for example. The key goes to
    // the focused widget, or to the window when nothing has focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &lec,
                    QKeySequence(QString(letter))[0].key(), Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 2; }, 3000)) << "Alt+" << QString(letter).toStdString();
    lec.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lec));
    // Stops at the button; the limit of 200 keeps an unreachable button from looping forever and
    // leaves the failure to the check below.
    for (int i = 0; i < 200 && QApplication::focusWidget() != button; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &lec, Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), button) << "Tab reaches the button";
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == 3; }, 3000)) << "Space on the focused button";
}

} // namespace
