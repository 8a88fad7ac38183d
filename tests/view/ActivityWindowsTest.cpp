#include "TestTexts.h"
#include "common/TestApplication.h"

#include "activities/TRecap.h"
#include "engine/EngineState.h"
#include "engine/HeadlessHost.h"
#include "view/ActivityWindows.h"
#include "view/ActivityWindowsLink.h"
#include "view/ChartCorrections.h"
#include "view/TFormActChg.h"
#include "view/TFormActIns.h"
#include "view/TFormDecHor.h"
#include "view/TFormGraph.h"
#include "view/TFormSaisieKm.h"
#include "view/TFormTab.h"
#include "view/table/ActivityTableModel.h"

#include "activities/DayTotals.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace {

// What the program was told of failed commands.
class FailureLog : public UnexpectedErrorReport {
public:
    QStringList whats;
    void reportUnexpectedError(const std::exception* error) override {
        whats << (error != nullptr ? QString::fromUtf8(error->what()) : QStringLiteral("?"));
    }
};

// The program as the two windows see it: one activity list, recorded calls, a kind chooser that answers.
class FakeLink : public ActivityWindowsLink {
public:
    FakeLink() {
        list.add(TActivite::create('R', 0, 600));
        list.add(TActivite::create('C', 600, 240, 120));
        list.add(TActivite::create('T', 840, 120));
        list.add(TActivite::create('R', 960, 1920));
    }
    ~FakeLink() override { list.ClearAndFree(); }

    const TextSource& texts() const override { return m_texts; }
    TRecap* activities() override { return &list; }
    bool chartHasConso() const override { return false; }
    LinearGraphStyle graphStyle() const override { return {}; }
    void recomputeTotals() override { calls << "totals"; }
    void moveDayStart(TActivite* a) override {
        list.RotateToFirst(a);
        list.Normalise();
        calls << "day start";
    }
    void activitiesEdited() override { calls << "edited"; }
    void setChartModified() override { chartModified = true; }
    void afterEdits() override { calls << "after edits"; }
    bool activityDialogsAvailable() const override { return true; }
    bool insertActivity(TActivite*) override { return false; }
    std::optional<char> chooseKind(char) override {
        if (failChoosing) {
            throw std::runtime_error("kind chooser failed");
        }
        return chosenKind;
    }
    void setButtonHint(const QString& button, int number) override { hints[button] = number; }
    void showHelp(const QString& keyword) override { calls << "help " + keyword; }
    void activitySelected(TActivite* a) override { selected = a; }
    void reportUnexpectedError(const std::exception* error) override { failures.reportUnexpectedError(error); }

    TRecap list;
    FailureLog failures;
    QStringList calls;
    std::map<QString, int> hints;
    std::optional<char> chosenKind = 'D';
    bool chartModified = false;
    bool failChoosing = false;
    const TActivite* selected = nullptr;

private:
    TestTexts m_texts;
};

void press(QWidget& w, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

} // namespace

TEST(ActivityWindowsTest, GraphArrowsWrapAndFollowTheDiscMarker) {
    testApplication();
    FakeLink link;
    TFormGraph graph(link);
    graph.RedrawGraph();
    EXPECT_EQ(link.list.current(), link.list.at(0));
    EXPECT_EQ(graph.infoText(), QString::fromUtf8("Repos de 00:00 à 05:00"));
    press(graph, Qt::Key_Left);
    EXPECT_EQ(link.list.current(), link.list.at(3));
    EXPECT_EQ(link.selected, link.list.at(3));
    press(graph, Qt::Key_Right);
    EXPECT_EQ(link.list.current(), link.list.at(0));
    // A release in the band above row 0's baseline at 05:30 selects the drive and marks it.
    graph.ImageGraphMouseUp(QPoint(20 + 580 * 660 / 720, 25), 96);
    EXPECT_EQ(link.list.current(), link.list.at(1));
    EXPECT_EQ(link.selected, link.list.at(1));
    EXPECT_EQ(graph.picture().pixelColor(20 + 580 * 660 / 720, 35 - 12 - 2), QColor(Qt::black));
    // A release on the time axis changes nothing.
    graph.ImageGraphMouseUp(QPoint(300, 45), 96);
    EXPECT_EQ(link.list.current(), link.list.at(1));
}

TEST(ActivityWindowsTest, ARightClickInTheGraphSelectsTheBarItsMenuActsOn) {
    testApplication();
    FakeLink link;
    TFormGraph graph(link);
    graph.RedrawGraph();
    ASSERT_EQ(link.list.current(), link.list.at(0));
    auto* picture = graph.findChild<QWidget*>(QStringLiteral("ImageGraph"));
    ASSERT_NE(picture, nullptr);
    // The menu comes with the press and takes the release: the drive at 05:30 is selected all the same.
    const QPoint at(20 + 580 * 660 / 720, 25);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, picture->mapToGlobal(at));
    QApplication::sendEvent(picture, &menu);
    EXPECT_EQ(link.list.current(), link.list.at(1));
    EXPECT_EQ(link.selected, link.list.at(1));
    for (QMenu* popup : graph.findChildren<QMenu*>()) {
        popup->close();
    }
}

TEST(ActivityWindowsTest, OnlyTheGraphSetsTheChartModifiedFlag) {
    testApplication();
    FakeLink link;
    TFormTab table(link);
    table.RefreshTable();
    table.show();
    EXPECT_EQ(link.hints["BtnTable"], 197);
    table.selectActivity(link.list.at(2));
    table.popupMenu()->findChild<QAction*>("Modifier1")->trigger();
    EXPECT_EQ(link.list.at(2)->kind(), 'D');
    EXPECT_TRUE(table.modified());
    EXPECT_FALSE(link.chartModified);
    EXPECT_TRUE(link.calls.contains("totals"));
    EXPECT_TRUE(link.calls.contains("edited"));
    table.hide();
    EXPECT_EQ(link.hints["BtnTable"], 198);
    EXPECT_TRUE(link.calls.contains("after edits"));

    link.calls.clear();
    TFormGraph graph(link);
    graph.RedrawGraph();
    graph.show();
    EXPECT_EQ(link.hints["BtnGraphe"], 199);
    graph.selectActivity(link.list.at(1));
    graph.popupMenu()->findChild<QAction*>("DbutJour1")->trigger();
    EXPECT_TRUE(link.chartModified);
    EXPECT_EQ(link.list.first()->kind(), 'C');
    EXPECT_EQ(link.list.current(), link.list.first());
    graph.hide();
    EXPECT_EQ(link.hints["BtnGraphe"], 200);
    EXPECT_TRUE(link.calls.contains("after edits"));
}

TEST(ActivityWindowsTest, ACommandThatFailsClosesItsWindowAndIsReported) {
    testApplication();
    FakeLink link;
    TFormTab table(link);
    table.RefreshTable();
    table.show();
    table.selectActivity(link.list.at(1));
    link.failChoosing = true;
    table.popupMenu()->findChild<QAction*>("Modifier1")->trigger();
    EXPECT_EQ(link.failures.whats, QStringList{QStringLiteral("kind chooser failed")});
    EXPECT_FALSE(table.isVisible());
}

TEST(ActivityWindowsTest, TimeLagDialogConfirmPaths) {
    testApplication();
    TestTexts texts;
    TFormDecHor dialog(texts);
    QStringList errors;
    dialog.setErrorBox([&](const QString& caption, const QString& text) { errors << caption + ": " + text; });

    // Enter in the edit: the shift is split into the sliders and the dialog closes with its offset.
    dialog.open();
    dialog.minutesEdit()->setText("-90");
    QTest::keyClick(dialog.minutesEdit(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.offset(), 2700);
    EXPECT_TRUE(dialog.applyRotation());
    EXPECT_EQ(dialog.hoursSlider()->value(), -1);
    EXPECT_EQ(dialog.minutesSlider()->value(), -30);

    // The up-down steps one minute from the edit's position.
    dialog.open();
    dialog.upButton()->released();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.minutesEdit()->text(), "-89");
    EXPECT_EQ(dialog.offset(), (1440 - 89) * 2);

    // A slider release: minutes + 60 x hours, the sliders are not split back.
    dialog.open();
    dialog.hoursSlider()->setValue(2);
    dialog.minutesSlider()->setValue(45);
    dialog.minutesSlider()->sliderReleased();
    EXPECT_EQ(dialog.offset(), 165 * 2);
    EXPECT_EQ(dialog.minutesSlider()->value(), 45);

    // Text that is not a number: refused with text 244, the dialog stays open.
    dialog.open();
    dialog.minutesEdit()->setText("1h");
    QTest::keyClick(dialog.minutesEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(errors, QStringList{"Erreur: minutes ?"});
    EXPECT_EQ(dialog.offset(), 0);

    // "OK" ends the correction without a shift.
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(ActivityWindowsTest, TimeLagLoopAppliesEveryShiftAndCancelEndsAtOffsetZero) {
    testApplication();
    TestTexts texts;
    TFormDecHor dialog(texts);
    QStringList steps;
    bool clock = false;
    int shown = 0;
    TimeLagSteps loop;
    loop.clockDialShown = [&] { return clock; };
    loop.toggleClockDial = [&] {
        clock = !clock;
        steps << (clock ? "dial on" : "dial off");
    };
    loop.applyOffset = [&](int offset, bool rotate) {
        steps << QStringLiteral("read %1%2").arg(offset).arg(rotate ? " turned" : "");
    };
    // Two shifts, then "Annuler", whose timer closes the dialog once it is shown again.
    loop.showDialog = [&](TFormDecHor& d) {
        ++shown;
        if (shown == 1) {
            QTimer::singleShot(0, &d, [&d] {
                d.minutesEdit()->setText("30");
                QTest::keyClick(d.minutesEdit(), Qt::Key_Return);
            });
        } else if (shown == 2) {
            QTimer::singleShot(0, &d, [&d] {
                d.minutesEdit()->setText("-720");
                QTest::keyClick(d.minutesEdit(), Qt::Key_Return);
            });
        } else if (shown == 3) {
            QTimer::singleShot(0, &d, [&d] { d.cancelButton()->click(); });
        }
        return d.exec();
    };
    EXPECT_EQ(CorrectTimeLag(dialog, loop), 3);
    EXPECT_EQ(shown, 4);
    EXPECT_EQ(steps, (QStringList{"dial on", "read 60 turned", "dial off", "dial on", "read 1440 turned", "dial off",
                                  "dial on", "read 0 turned", "dial off", "dial on"}));
}

TEST(ActivityWindowsTest, EachTimeLagCorrectionStartsAtZero) {
    testApplication();
    TestTexts texts;
    TFormDecHor dialog(texts);
    TimeLagSteps loop;
    loop.clockDialShown = [] { return true; };
    loop.toggleClockDial = [] {};
    loop.applyOffset = [](int, bool) {};
    QStringList shownTexts;
    // Each correction: a shift of 45 minutes typed and confirmed with Enter, then "OK".
    loop.showDialog = [&](TFormDecHor& d) {
        shownTexts << d.minutesEdit()->text() + "/" + QString::number(d.minutesSlider()->value());
        QTimer::singleShot(0, &d, [&d, &shownTexts] {
            if (shownTexts.size() % 2 == 1) {
                d.minutesEdit()->setText("45");
                QTest::keyClick(d.minutesEdit(), Qt::Key_Return);
            } else {
                d.okButton()->click();
            }
        });
        return d.exec();
    };
    EXPECT_EQ(CorrectTimeLag(dialog, loop), 1);
    EXPECT_EQ(CorrectTimeLag(dialog, loop), 1);
    // Within a correction the dialog comes back with the shift just applied; the next correction starts at 0.
    EXPECT_EQ(shownTexts, (QStringList{"0/0", "45/45", "0/0", "45/45"}));
}

TEST(ActivityWindowsTest, DistanceEntryRefusesAndBooks) {
    testApplication();
    TestTexts texts;
    TFormSaisieKm dialog(texts);
    QStringList errors;
    dialog.setErrorBox([&](const QString& caption, const QString& text) { errors << caption + ": " + text; });
    dialog.open();
    dialog.edit()->setText("2001");
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(errors, QStringList{"Erreur: km 0..2000"});
    dialog.edit()->setText("150");
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.distance(), 150);

    FakeLink link;
    DayTotals totals;
    totals.km = 120;
    QStringList steps;
    DistanceSteps run;
    QString typed;
    run.showDialog = [&](TFormSaisieKm& d) {
        steps << "shown with " + d.edit()->text();
        d.edit()->setText(typed);
        d.done(QDialog::Accepted);
        return d.result();
    };
    run.errorBox = [&](int caption, int text) { steps << QStringLiteral("error %1 %2").arg(caption).arg(text); };
    run.booked = [&] { steps << "booked"; };
    typed = "120";
    EXPECT_FALSE(CorrectDistance(dialog, link.list, totals, run));
    typed = "140";
    EXPECT_TRUE(CorrectDistance(dialog, link.list, totals, run));
    EXPECT_EQ(link.list.at(1)->km(), 140);
    EXPECT_EQ(totals.km, 140);
    EXPECT_EQ(steps, (QStringList{"shown with 120", "shown with 120", "booked"}));
    link.list.at(1)->setKm(10);
    totals.km = 140;
    typed = "100";
    EXPECT_FALSE(CorrectDistance(dialog, link.list, totals, run));
    EXPECT_EQ(steps.last(), "error 247 248");
}

// The two windows over the engine's activity list: the graph's button opens the table, a choice in one window
// moves the other and the disc marker, a day start computes the totals and the graph takes the tachograph's
// levels and the settings' colours.
TEST(ActivityWindowsTest, WindowsOverTheEngineFollowEachOther) {
    testApplication();
    EngineState state;
    HeadlessHost host;
    TestTexts texts;
    state.settings.tachographs[0].driving = 14;
    state.chart(1).tachographType = 1;
    TRecap& list = state.activityList(1);
    list.add(TActivite::create('R', 0, 600));
    list.add(TActivite::create('C', 600, 240, 120));
    list.add(TActivite::create('T', 840, 2040));
    std::vector<const TActivite*> marked;
    int modified = 0;
    ActivityWindows::Hooks hooks;
    hooks.markActivity = [&](const TActivite* a) { marked.push_back(a); };
    hooks.setChartModified = [&] { ++modified; };
    FailureLog failures;
    ActivityWindows windows(state, host, texts, failures, hooks);
    EXPECT_EQ(windows.graphStyle().drivingLevel, 14);
    EXPECT_EQ(windows.graphStyle().colours.driving, state.settings.colours.activities.driving);

    windows.toggleGraph();
    EXPECT_TRUE(windows.graph().isVisible());
    windows.graph().tableButton()->click();
    EXPECT_TRUE(windows.table().isVisible());
    EXPECT_EQ(windows.graph().tableButton()->text(), "#197"); // "hide the table" while it is shown
    EXPECT_EQ(windows.table().model().rowCount(), 3);

    windows.table().table()->selectRow(1);
    EXPECT_EQ(list.current(), list.at(1));
    // The mark moved from the first activity (05:00 rest) to the drive.
    const QImage& picture = windows.graph().picture();
    EXPECT_EQ(picture.pixelColor(100, 35 - 14 - 2), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(520, 35 - 14 - 2), QColor(Qt::black));
    EXPECT_EQ(windows.graph().infoText(), QString::fromUtf8("Conduite de 05:00 à 07:00"));
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked.back(), list.at(1));

    // The disc marker chose the work: both windows follow.
    windows.followDiscMarker(list.at(2));
    EXPECT_EQ(windows.table().selectedActivity(), list.at(2));
    EXPECT_EQ(windows.graph().infoText(), QString::fromUtf8("Travail de 07:00 à 00:00"));

    windows.graph().popupMenu()->findChild<QAction*>("DbutJour1")->trigger();
    EXPECT_EQ(modified, 1);
    EXPECT_EQ(list.first()->kind(), 'T');
    EXPECT_EQ(state.dayTotals(1).driving, 240);
    EXPECT_EQ(state.dayTotals(1).km, 120);
    windows.toggleTable();
    EXPECT_FALSE(windows.table().isVisible());
    EXPECT_EQ(windows.graph().tableButton()->text(), "#198");
    list.ClearAndFree();
}

namespace {

// Runs `answer` on the dialog `find` gives once it is shown (the next command shows it modally).
void answerDialog(const std::function<QWidget*()>& find, const std::function<void(QWidget*)>& answer) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, find, answer] {
        QWidget* dialog = find();
        if (dialog == nullptr || !dialog->isVisible()) {
            QTimer::singleShot(5, *poll);
            return;
        }
        answer(dialog);
        // The stored function holds the pointer to itself: emptying it lets the pending copy free both.
        *poll = nullptr;
    };
    QTimer::singleShot(0, *poll);
}

} // namespace

// Insert and Modify of the table through the real insert dialog and kind chooser: the list changes, the table,
// the graph and the day totals follow, the routes are told at once, and the chart-modified flag stays off.
TEST(ActivityWindowsTest, TableInsertAndModifyGoThroughTheActivityDialogs) {
    testApplication();
    EngineState state;
    HeadlessHost host;
    TestTexts texts;
    state.settings.tachographs[0].work = 8;
    state.settings.tachographs[0].available = 4;
    state.settings.tachographs[0].driving = 12;
    state.chart(1).tachographType = 1;
    TRecap& list = state.activityList(1);
    list.add(TActivite::create('R', 0, 600));
    list.add(TActivite::create('C', 600, 240, 120));
    list.add(TActivite::create('T', 840, 1200));
    list.add(TActivite::create('R', 2040, 840));
    int modified = 0;
    int listEdited = 0;
    int afterEdits = 0;
    QStringList warnings;
    ActivityWindows* shown = nullptr;
    ActivityWindows::Hooks hooks;
    hooks.setChartModified = [&] { ++modified; };
    hooks.listEdited = [&] { ++listEdited; };
    hooks.afterEdits = [&] { ++afterEdits; };
    hooks.dialogSetup = [&] {
        ActivityDialogSetup setup;
        setup.texts = &texts;
        // A refusal keeps the dialog open: note it and close the dialog so that the test goes on.
        setup.warn = [&](const QString& message) {
            warnings << message;
            shown->insertDialog()->reject();
        };
        return setup;
    };
    FailureLog failures;
    ActivityWindows windows(state, host, texts, failures, hooks);
    shown = &windows;
    windows.toggleGraph();
    windows.toggleTable();
    TFormTab& table = windows.table();
    QAction* insert = table.popupMenu()->findChild<QAction*>("Insrer1");
    QAction* modify = table.popupMenu()->findChild<QAction*>("Modifier1");
    EXPECT_FALSE(insert->isEnabled()); // no row selected yet
    table.table()->selectRow(2);
    ASSERT_TRUE(insert->isEnabled());
    ASSERT_TRUE(modify->isEnabled());
    EXPECT_FALSE(table.popupMenu()->toolTipsVisible()); // no hint: the dialogs are there

    // 11:00 on the graph's second row, inside the work activity.
    const QPoint at(20 + 580 * 600 / 720, 2 * 65 - 30 - 1);
    const QColor workColour = windows.graph().picture().pixelColor(at);

    // Availability from 10:00 for two hours, inside the work from 07:00 to 17:00.
    const auto insertDialog = [&windows]() -> QWidget* { return windows.insertDialog(); };
    const auto kindChooser = [&windows]() -> QWidget* { return windows.kindChooser(); };
    answerDialog(insertDialog, [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("EHDeb")->setText(QStringLiteral("10:00"));
        dialog->findChild<QLineEdit*>("EDuree")->setText(QStringLiteral("02:00"));
        dialog->findChild<QRadioButton*>("ActiGroupItem1")->click();
        dialog->findChild<QPushButton*>("OKBtn")->click();
    });
    insert->trigger();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(' ').toStdString();
    ASSERT_EQ(list.count(), 6);
    EXPECT_EQ(list.at(2)->duration(), 360); // the work before, 07:00 to 10:00
    EXPECT_EQ(list.at(3)->kind(), 'D');
    EXPECT_EQ(list.at(3)->start(), 1200);
    EXPECT_EQ(list.at(3)->duration(), 240);
    EXPECT_EQ(list.at(4)->kind(), 'T'); // and after, 12:00 to 17:00
    EXPECT_EQ(list.at(4)->start(), 1440);
    EXPECT_EQ(list.at(4)->duration(), 600);
    EXPECT_EQ(table.model().rowCount(), 6);
    EXPECT_EQ(state.dayTotals(1).availability, 240);
    EXPECT_EQ(state.dayTotals(1).work, 960);
    const QColor availableColour = windows.graph().picture().pixelColor(at);
    EXPECT_NE(availableColour, workColour);
    EXPECT_GE(listEdited, 1);
    EXPECT_TRUE(table.modified());

    // The new availability becomes driving through the kind chooser.
    table.table()->selectRow(3);
    answerDialog(kindChooser, [](QWidget* dialog) {
        dialog->findChild<QRadioButton*>("ActiGroupItem3")->click();
        dialog->findChild<QPushButton*>("OKBtn")->click();
    });
    modify->trigger();
    ASSERT_EQ(list.count(), 6);
    EXPECT_EQ(list.at(3)->kind(), 'C');
    EXPECT_EQ(table.model().rowCount(), 6);
    EXPECT_EQ(state.dayTotals(1).availability, 0);
    EXPECT_EQ(state.dayTotals(1).driving, 480);
    EXPECT_NE(windows.graph().picture().pixelColor(at), availableColour);

    // Cancel in the chooser changes nothing.
    table.table()->selectRow(3);
    answerDialog(kindChooser, [](QWidget* dialog) { dialog->findChild<QPushButton*>("CancelBtn")->click(); });
    modify->trigger();
    EXPECT_EQ(list.at(3)->kind(), 'C');

    EXPECT_EQ(modified, 0);
    EXPECT_EQ(afterEdits, 0);
    windows.toggleTable();
    EXPECT_EQ(afterEdits, 1);
    list.ClearAndFree();
}
