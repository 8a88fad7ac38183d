/*
 * Checks the panel where the rows of a chart's activities are shared out among vehicles, and the
 * dialog that edits one route. A demo scan is read through the real chart pipeline, so the panel
 * works on the activities found in it. A test gives the chart a vehicle, fills the grid, chooses
 * another vehicle, selects rows and presses the validate button; the outcome is then read from the
 * chart's routes and from the panel's list. Messages, disc markers and values meant for the other
 * tab go to small recorders instead of the screen.
 */
#include "workflow/VehicleChangePanel.h"
#include "workflow/TTrnDA.h"

#include "activities/TRecap.h"
#include "config/Installation.h"
#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"
#include "engine/HeadlessHost.h"
#include "exchange/MasterData.h"

#include "common/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The texts of the messages, in order.
class MessageLog : public Messenger {
public:
    QStringList texts;
    void show(Icon, const QString&, const QString& text) override { texts << text; }
};

QApplication& application() {
    return testApplication();
}

// Copies the files below one directory to another and keeps their relative paths: for
// .../LANG/ENG/x.ini, mid() leaves /ENG/x.ini, which is added to the target. Empty directories are
// not carried over.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        // QFile::copy doesn't make missing folders, so the parent has to be there first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
        // A copy takes over the permissions of its source, so files from a read-only source tree
        // would otherwise be read-only here too.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The CentreField tab as the routes see it: the vehicle it shows and the values last passed on to it.
class RecordingCentreField : public CentreFieldLink {
public:
    QString vehicle;
    // -1 means that no reading has been passed on yet.
    int start = -1;
    int end = -1;
    QString from;
    QString to;
    QString vehicleKey() const override { return vehicle; }
    void takeVehicle(const QString&, const QString& key, bool) override { vehicle = key; }
    void showStartOdometer(int value) override { start = value; }
    void showFromPlace(const QString& place) override { from = place; }
    void showEndOdometer(int value) override { end = value; }
    void showToPlace(const QString& place) override { to = place; }
};

// The first demo chart of the first account read as the client reads it, with that account's master data.
class VehicleChangePanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        ASSERT_TRUE(m_tmp.isValid());
        // The installation is loaded from copies, so whatever is written to it stays in the
        // temporary directory. The account's master data and scan are read straight from the
        // source tree.
        copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG"), m_tmp.filePath("program/LANG"));
        copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/demo/appdata"), m_tmp.filePath("appdata"));
        ASSERT_TRUE(m_installation.load(m_tmp.filePath("program"), m_tmp.filePath("appdata")).ok);
        const QString account = QStringLiteral(CORVANE_SOURCE_DIR "/data/demo/accounts/PENNWAY01");
        QString report;
        Taccount_record record;
        record.identifier = "PENNWAY01";
        record.baseDirectory = account;
        record.masterDataDirectory = account + "/Master Data";
        ASSERT_GT(m_masterData.ReadMasterData(record, report), 0) << report.toStdString();
        // The tests use the vehicles with index 0, 1 and 2.
        ASSERT_GE(m_masterData.vehicles().size(), 3);
        m_host.file = (account + "/Scans/SCAN0001.BMP").toStdString();
        m_host.uiReady = false;
        ASSERT_TRUE(ReadNewImage(m_state, m_host));
        // The crossing test selects rows 4 to 7 where the third route runs from 6 to n - 3, so n
        // must be at least 10 for row 7 to be part of it.
        ASSERT_GE(chart().routeActivities.count(), 10);
        // The last marker asked for is kept in m_marker, and (-1, -1) stands for none.
        QObject::connect(&m_panel, &VehicleChangePanel::discMarkerWanted, [this](int from, int to) {
            m_marker = {from, to};
        });
        QObject::connect(&m_panel, &VehicleChangePanel::discMarkerCleared, [this] { m_marker = {-1, -1}; });
        m_panel.fillVehicleBoxes(m_masterData, QStringLiteral("<all>"));
        m_panel.resize(800, 400);
    }

    TDisque& chart() { return m_state.chart(1); }

    // Chooses the vehicle with this master data index in the Vehicle page's VRN box.
    void chooseVehicle(int index) {
        QComboBox* box = m_panel.registrationBox();
        // Entries are found by the index stored with them as text, not by position, since the box
        // has an entry without a vehicle at the top.
        const int entry = box->findData(QString::number(index));
        ASSERT_GE(entry, 0);
        box->setCurrentIndex(entry);
        // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the
        // signal is sent by hand.
        emit box->activated(entry);
    }

    // Rows count from 1 and both ends belong to the selection. It is read back before the click,
    // so a selection that went wrong isn't blamed on the validation. The vehicle has to be chosen
    // before this is called.
    void selectAndValidate(int first, int last) {
        m_panel.selectRows(first, last);
        int top = 0;
        int bottom = 0;
        m_panel.readSelection(top, bottom);
        ASSERT_EQ(top, first);
        ASSERT_EQ(bottom, last);
        m_panel.findChild<QPushButton*>("BtnValid")->click();
    }

    QStringList routeLines() const {
        QStringList lines;
        for (int i = 0; i < m_panel.routeList()->count(); ++i) {
            lines << m_panel.routeList()->item(i)->text();
        }
        return lines;
    }

    // Fixture members are built before SetUp runs, and a widget can't be made without an
    // application, so the call in SetUp would come too late for m_panel.
    QApplication& m_app = application(); // before the windows
    QTemporaryDir m_tmp;
    EngineState m_state;
    Installation m_installation{m_state};
    MasterData m_masterData;
    HeadlessHost m_host;
    ChartRoutes m_routes{m_state.chart(1)};
    RecordingCentreField m_centreField;
    MessageLog m_messenger;
    QStringList& m_messages = m_messenger.texts;
    // Declared after the objects it is given, so that they are built before it and destroyed after
    // it.
    VehicleChangePanel m_panel{m_routes, m_state.activityList(1), m_centreField, m_messenger};
    std::pair<int, int> m_marker{-1, -1};
};

TEST_F(VehicleChangePanelTest, TwoVehiclesOverADemoChart) {
    // The row count depends on what is read from the scan, so the expected ranges are worked out
    // from it and not written as fixed numbers.
    const int n = chart().routeActivities.count();
    chart().vehicleKey = "0";
    m_panel.FillModesGrid();
    EXPECT_EQ(m_panel.grid()->rowCount(), n);
    ASSERT_EQ(routeLines().size(), 1);
    const std::string reg0 = m_masterData.vehicles().at(0).registration.toStdString();
    // With no change of vehicle a single route covers the whole day with the chart's own vehicle.
    EXPECT_EQ(routeLines().first().toStdString(), "R1[1.." + std::to_string(n) + "]  V(" + reg0 + ")  ");

    // Vehicle 1 drives rows 3..5, vehicle 2 the end of the day.
    chooseVehicle(1);
    selectAndValidate(3, 5);
    chooseVehicle(2);
    selectAndValidate(n - 2, n);
    EXPECT_TRUE(m_messages.isEmpty());

    std::vector<std::tuple<std::string, int, int>> routes;
    for (const auto& r : chart().routes) {
        routes.emplace_back(r->vehicleKey, r->firstRow, r->lastRow);
    }
    // Each change cuts the route it falls in and leaves the rest to vehicle 0. With n = 10 the
    // routes are 1..2, 3..5, 6..7 and 8..10, without a hole or an overlap.
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"0", 1, 2}, {"1", 3, 5}, {"0", 6, n - 3}, {"2", n - 2, n}};
    EXPECT_EQ(routes, expected);
    const QStringList lines = routeLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("R2[3..5]  V(" + m_masterData.vehicles().at(1).registration + ")"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("R4[%1..%2]  V(").arg(n - 2).arg(n)));

    // Clicking a route selects its rows, shows its vehicle and draws it on the disc.
    m_panel.routeList()->setCurrentRow(1);
    m_panel.ListTournClick();
    int top = 0;
    int bottom = 0;
    m_panel.readSelection(top, bottom);
    EXPECT_EQ(std::pair(top, bottom), std::pair(3, 5));
    EXPECT_EQ(m_panel.registrationBox()->currentData().toString(), "1");
    // SelectionMarker counts activities from 0 while the panel counts rows from 1, so rows 3..5
    // become 2..4.
    const MarkerRange marker = SelectionMarker(m_state.activityList(1), 2, 4, chart().timeOffset);
    EXPECT_EQ(m_marker, std::pair(marker.from, marker.to));
    EXPECT_TRUE(m_panel.activityMarkerShown());
    EXPECT_EQ(m_panel.selectionCaption(), "Activities[3..5]: OK");

    // A selection across two routes is shown as crossing.
    m_panel.selectRows(4, 7);
    m_panel.BtnTouSelClick();
    // Rows 4 and 5 belong to the second route, 6 and 7 to the third. The caption then gives the
    // whole range 1..n and not the rows selected.
    EXPECT_EQ(m_panel.selectionCaption(), QStringLiteral("Activities[1..%1]: Activity Crossing").arg(n));
}

// In the modes list the arrows move between rows; Tab leaves it for the next field, Shift+Tab for the one
// before, as in any other field.
TEST_F(VehicleChangePanelTest, TabLeavesTheModesList) {
    chart().vehicleKey = "0";
    m_panel.FillModesGrid();
    QTableWidget* grid = m_panel.grid();
    ASSERT_GT(grid->rowCount(), 2);
    m_panel.show();
    m_panel.activateWindow();
    // Only an active window gives its widgets the keyboard focus, so the focus checks would fail
    // before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_panel));
    for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
        grid->setFocus(Qt::TabFocusReason);
        // A cell with neighbours on both sides: a table that kept Tab to itself would move to the
        // next cell here and hold the focus.
        grid->setCurrentCell(1, 1);
        ASSERT_EQ(QApplication::focusWidget(), grid);
        // Qt reports Shift+Tab as a key of its own, Key_Backtab.
        QTest::keyClick(grid, modifier == Qt::NoModifier ? Qt::Key_Tab : Qt::Key_Backtab, modifier);
        EXPECT_NE(QApplication::focusWidget(), grid) << "Shift: " << (modifier == Qt::ShiftModifier);
    }
    grid->setFocus(Qt::TabFocusReason);
    // The current cell is still in row 1 from the loop, so one step down gives row 2.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 2) << "the arrows still move between the rows";
}

TEST_F(VehicleChangePanelTest, TheRouteDialogShowsTheVehicleCodeAndTheSiteBoxStartsWithAll) {
    EXPECT_EQ(m_panel.findChild<QComboBox*>("ComboS")->itemText(0), "<all>");
    chart().vehicleKey = "0";
    m_panel.FillModesGrid();
    chooseVehicle(1);
    selectAndValidate(3, 5);
    m_panel.routeList()->setCurrentRow(1);
    QString code;
    QString registration;
    // The double click opens a modal dialog and returns only when it is closed. The timer is
    // therefore set beforehand and fires in the dialog's own event loop, where it reads the labels
    // and presses OK; without that press the test would hang.
    QTimer::singleShot(0, &m_panel, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        code = dialog->findChild<QLabel*>("PanVehic")->text();
        registration = dialog->findChild<QLabel*>("PanVehic2")->text();
        dialog->findChild<QPushButton*>("BtnOk")->click();
    });
    m_panel.ListTournDblClick();
    EXPECT_EQ(code, m_masterData.vehicles().at(1).fleetReference);
    EXPECT_EQ(registration, m_masterData.vehicles().at(1).registration);
}

TEST_F(VehicleChangePanelTest, VehicleChangedWithoutAVehicleOnlyTellsSo) {
    chart().vehicleKey = "0";
    m_panel.FillModesGrid();
    // Entry 0 of the box stands for no vehicle. Validating then gives one message and leaves the
    // chart's single route uncut.
    m_panel.registrationBox()->setCurrentIndex(0);
    selectAndValidate(2, 3);
    EXPECT_EQ(m_messages, QStringList{" You must select a vehicle"});
    EXPECT_EQ(chart().routes.size(), 1U);
}

TEST_F(VehicleChangePanelTest, TheRouteDialogKeepsBadReadingsOut) {
    TTournee route;
    route.number = 2;
    route.vehicleKey = "1";
    route.firstRow = 3;
    route.lastRow = 5;
    route.startOdometer = 100;
    TTrnDA dialog(route, "PF22", "AB-123", m_messenger, &m_panel);
    // Shown with show() and not exec(), so the test goes on and can type and click while the
    // dialog is open.
    dialog.show();
    auto* km1 = dialog.findChild<QLineEdit*>("EditKm1");
    auto* km2 = dialog.findChild<QLineEdit*>("EditKm2");
    auto* ok = dialog.findChild<QPushButton*>("BtnOk");
    EXPECT_EQ(km1->text(), "100");
    // The route has no end reading, and the field stays empty instead of showing a number.
    EXPECT_EQ(km2->text(), "");
    EXPECT_EQ(dialog.findChild<QGroupBox*>("GroupRoute")->title(), "&Route N° 2");

    // The first pair runs backwards. The second is 2001 km apart and refused, while 100 to 2100,
    // exactly 2000, is accepted further down.
    const std::pair<const char*, const char*> refused[] = {{"100", "50"}, {"100", "2101"}};
    for (const auto& [start, end] : refused) {
        km1->setText(start);
        km2->setText(end);
        ok->click();
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_EQ(m_messages, (QStringList{" Start Km  > End Km ", "Km difference is too big."}));
    // The Escape key reaches a dialog as reject(), and it must not close this one.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());

    km2->setText("2100");
    dialog.findChild<QLineEdit*>("EditVil1")->setText("LYON");
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    // The accepted values get into the caller's route through this call, made after the dialog has
    // closed.
    dialog.applyTo(route);
    EXPECT_EQ(route.endOdometer, 2100);
    EXPECT_EQ(route.startPlace, "LYON");
}

} // namespace
