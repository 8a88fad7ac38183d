/*
 * Drives the activity dialogs through their child widgets, found by object name, and checks what
 * ends up in the activity, the list or the returned kind. Each test calls testApplication() before
 * it builds a dialog, because Qt widgets need an application object. It then fills an
 * ActivityDialogSetup, constructs the dialog from it and, except for TFormMultiAct, calls
 * prepare() before clicking. Activities count time in half minutes while the fields show hh:mm, so
 * a start of 100 reads 00:50.
 */
#include "common/TestApplication.h"

#include "activities/TRecap.h"
#include "view/TFormActChg.h"
#include "view/TFormActIns.h"
#include "view/TFormActParm.h"
#include "view/TFormMultiAct.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Searches the whole subtree by type and object name. The check is EXPECT because gtest's ASSERT
// macros only work in functions returning void; the streamed name tells which widget was missing.
template <typename T>
T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// Clicks the arrow inside the named spin widget. One click moves the time by one minute, so 15
// clicks take 01:00 to 01:15.
void spin(QWidget* dialog, const char* name, bool up, int times = 1) {
    auto* arrow = child<QWidget>(dialog, name)->findChild<QToolButton*>(up ? "Up" : "Down");
    for (int i = 0; i < times; ++i) {
        arrow->click();
    }
}

QString textOf(QWidget* dialog, const char* name) {
    return child<QLineEdit>(dialog, name)->text();
}

TEST(TFormActParm, DrivingGroupFollowsTheKindAndTheSettings) {
    testApplication();
    struct Case {
        bool kmEntry, hasConso, groupWhenDriving, km, conso;
    };
    // Distance entry alone, consumption alone, then neither; in the last case the group stays
    // hidden even for driving.
    for (const Case c : {Case{true, false, true, true, false}, Case{false, true, true, false, true},
                         Case{false, false, false, false, false}}) {
        ActivityDialogSetup setup;
        setup.kmEntry = c.kmEntry;
        setup.hasConso = c.hasConso;
        TFormActParm dialog(setup);
        TActivite work('T', 100, 50);
        dialog.prepare(work, 80, 200, 0);
        // The dialog is never shown, so isVisible() would be false throughout; isVisibleTo() tells
        // whether the widget would appear along with the dialog.
        EXPECT_FALSE(child<QGroupBox>(&dialog, "GroupCond")->isVisibleTo(&dialog));
        child<QRadioButton>(&dialog, "ActiGroupItem3")->click();
        EXPECT_EQ(child<QGroupBox>(&dialog, "GroupCond")->isVisibleTo(&dialog), c.groupWhenDriving);
        EXPECT_EQ(child<QLineEdit>(&dialog, "EKm")->isVisibleTo(&dialog), c.km && c.groupWhenDriving);
        EXPECT_EQ(child<QLabel>(&dialog, "LabelConso")->isVisibleTo(&dialog), c.conso && c.groupWhenDriving);
    }
}

TEST(TFormActParm, SpinsStopAtTheLimitsAndOkWritesTheActivity) {
    testApplication();
    ActivityDialogSetup setup;
    TFormActParm dialog(setup);
    TActivite a('C', 100, 50, 12, 0);
    // The limits 80 and 200 are 00:40 and 01:40; the activity runs from 100 to 150, that is 00:50
    // to 01:15.
    dialog.prepare(a, 80, 200, 0);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Modifier l'activité"));
    EXPECT_EQ(textOf(&dialog, "EHDeb"), QStringLiteral("00:50"));
    EXPECT_EQ(textOf(&dialog, "EHFin"), QStringLiteral("01:15"));
    EXPECT_EQ(textOf(&dialog, "EKm"), QStringLiteral("12"));
    // Ten clicks would reach the limit, the other ten must have no effect.
    spin(&dialog, "SpinHDeb", false, 20); // stops at the lower limit 00:40
    EXPECT_EQ(textOf(&dialog, "EHDeb"), QStringLiteral("00:40"));
    spin(&dialog, "SpinHFin", true, 100); // the end stops just before 01:40
    EXPECT_EQ(textOf(&dialog, "EHFin"), QStringLiteral("01:39"));
    EXPECT_EQ(textOf(&dialog, "EDuree"), QStringLiteral("00:59"));
    child<QLineEdit>(&dialog, "EKm")->setText(QStringLiteral("77"));
    child<QPushButton>(&dialog, "OKBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(a.start(), 80);
    // 00:40 to 01:39 is 59 minutes, hence 118 half minutes.
    EXPECT_EQ(a.duration(), 118);
    EXPECT_EQ(a.km(), 77);

    // The dialog is used again without prepare(), so EKm still holds 77 when OK is clicked.
    child<QRadioButton>(&dialog, "ActiGroupItem0")->click(); // rest: no distance whatever the field holds
    child<QPushButton>(&dialog, "OKBtn")->click();
    EXPECT_EQ(a.kind(), 'R');
    EXPECT_EQ(a.km(), 0);
}

TEST(TFormActParm, InsertModeKeepsThePreviousKindForAnActivityWithoutKind) {
    testApplication();
    ActivityDialogSetup setup;
    TFormActParm dialog(setup);
    TActivite first('D', 0, 10);
    // Leaves kind 'D' selected in the dialog, which the second prepare() has to keep because the
    // blank activity has kind 0.
    dialog.prepare(first, 0, 100, 0);
    TActivite blank(0, 20, 30);
    dialog.prepare(blank, 20, 100, 1);
    EXPECT_TRUE(child<QRadioButton>(&dialog, "ActiGroupItem1")->isChecked());
    child<QPushButton>(&dialog, "CancelBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The preselected radio button alone must not change the activity; Cancel leaves its kind at
    // 0.
    EXPECT_EQ(blank.kind(), 0);
}

TEST(TFormActIns, RefusesOutsideTheCurrentActivityAndInsertsInside) {
    testApplication();
    QStringList warnings;
    ActivityDialogSetup setup;
    setup.warn = [&](const QString& m) { warnings << m; };
    TFormActIns dialog(setup);
    TRecap list;
    // Rest, drive and rest fill the day without gaps: 0 to 100, 100 to 300 and 300 to 2880, which
    // is 24 hours. The drive is current, so only 00:50 to 02:30 is open for the insertion.
    list.add(TActivite::create('R', 0, 100));
    TActivite* current = TActivite::create('C', 100, 200, 90);
    list.add(current);
    list.add(TActivite::create('R', 300, 2580));
    list.setCurrent(current);
    dialog.prepare(list);
    EXPECT_TRUE(child<QRadioButton>(&dialog, "ActiGroupItem3")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(&dialog, "GroupCond")->isVisibleTo(&dialog));
    child<QLineEdit>(&dialog, "EHDeb")->setText(QStringLiteral("00:40"));
    child<QPushButton>(&dialog, "OKBtn")->click();
    // Fatal on failure, since the next line indexes the first warning.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("\r\n00:40<00:50")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(list.count(), 3);

    // The refused dialog is simply corrected and confirmed again; the arrows step on from the
    // typed text.
    child<QLineEdit>(&dialog, "EHDeb")->setText(QStringLiteral("01:00"));
    spin(&dialog, "SpinHDeb", true, 15); // 01:15
    child<QLineEdit>(&dialog, "EDuree")->setText(QStringLiteral("00:25"));
    child<QRadioButton>(&dialog, "ActiGroupItem2")->click();
    EXPECT_FALSE(child<QGroupBox>(&dialog, "GroupCond")->isVisibleTo(&dialog));
    child<QPushButton>(&dialog, "OKBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The drive is split around the new work: 100 to 150 driving, 150 to 200 work, 200 to 300
    // driving, so three entries become five.
    ASSERT_EQ(list.count(), 5);
    EXPECT_EQ(list.at(2)->kind(), 'T');
    EXPECT_EQ(list.at(2)->start(), 150);
    EXPECT_EQ(list.at(2)->duration(), 50);
    EXPECT_EQ(list.at(3)->start(), 200);
    list.ClearAndFree();
}

TEST(KindDialogs, ChooserAndMultiActivityReturnTheKind) {
    testApplication();
    ActivityDialogSetup setup;
    setup.colours.work = 0x0000FF; // red in the low byte
    TFormActChg chooser(setup);
    // OK is clicked without choosing a button, so the tag must give back the index passed here.
    chooser.prepare(2, QStringLiteral("Pick"));
    EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Pick"));
    child<QPushButton>(&chooser, "OKBtn")->click();
    EXPECT_EQ(chooser.tag(), 2);
    EXPECT_EQ(child<QWidget>(&chooser, "ShapeTrav")->palette().color(QPalette::Window), QColor(255, 0, 0));

    TFormMultiAct multi(setup);
    EXPECT_TRUE(multi.windowFlags() & Qt::FramelessWindowHint);
    multi.show();
    child<QRadioButton>(&multi, "ActiGroupItem1")->click();
    child<QPushButton>(&multi, "OKBtn")->click();
    EXPECT_EQ(multi.kind(), 'D');
}

} // namespace
