/*
 * Starts the client on a throwaway demo installation and checks what the operator would then see:
 * messages, windows, keys, layout and translations. The usual path is to change or remove a file,
 * make a startup, call createWindows, then FirstActivation on the main window's session, which
 * reads the scans. Windows may be used once createWindows has returned true, so file changes have
 * to come before it. Messages and exit codes land in the fixture's recorders, which keep adding up
 * within a test; a test interested in later messages clears them first. The two splash tests work
 * without the fixture and measure elapsed time instead.
 */
#include "StartupFixture.h"

#include "activities/SilentAbort.h"
#include "app/TSplashPellmark.h"
#include "config/TFineIniFile.h"
#include "print/TFormImprim.h"
#include "print/TPreview.h"
#include "view/TFormDisk.h"
#include "workflow/HelpWindow.h"
#include "workflow/MainWindowTexts.h"
#include "workflow/TFormLec.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMultiHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

using StartupTest = StartupFixture;

// The title expected on the account mapping warnings and on the unexpected error messages. The
// missing language file is reported under "Error" instead, so this constant does not fit every
// message.
const QString kTitle = QStringLiteral("Corvane Scanner Client");

// Two copies on one installation but with different runtime folders (two sessions) would work on the same
// scans: the second one does not start, whichever runtime folder it has; when the first ends, a copy starts.
TEST_F(StartupTest, ASecondCopyOnTheSameDataDoesNotStart) {
    // The variable belongs to the whole test process, so it is put back at the end for the tests
    // that follow. The checks in between are EXPECT and not ASSERT: an ASSERT that failed would
    // leave the function before the restore.
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir first;
    QTemporaryDir second;
    // Qt expects a runtime folder that its owner alone can enter, so both folders get exactly
    // those rights before the variable points to them.
    for (const QTemporaryDir* dir : {&first, &second}) {
        QFile(dir->path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("XDG_RUNTIME_DIR", first.path().toLocal8Bit());
    auto running = makeStartup();
    // The lock lasts as long as the startup object that took it, so `running` has to stay alive
    // while the second copy tries. That second copy is a temporary, gone at the end of its own
    // statement, and so cannot hold anything when the third one tries.
    EXPECT_TRUE(running->takeLock());
    qputenv("XDG_RUNTIME_DIR", second.path().toLocal8Bit());
    EXPECT_FALSE(makeStartup()->takeLock());
    // The path of this lock file is worked out from the data folder and not from the runtime
    // folder. That is how two sessions with different runtime folders still meet on the same lock.
    EXPECT_TRUE(QFile::exists(ClientStartup::dataLockFilePath(appData())));
    // Destroying the first startup stands for the first client ending; the copy made next must
    // then get the lock, although the runtime folder is still the second one.
    running.reset();
    EXPECT_TRUE(makeStartup()->takeLock());
    // An unset variable and an empty one both read as empty here, and both end up unset.
    if (savedRuntime.isEmpty()) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }
}

// Here the message has the Error icon and the title "Error", while the settings and mapping
// failures below are warnings. The whole LANG folder is removed, so the expected words cannot be
// looked up in it.
TEST_F(StartupTest, MissingLanguageFileEndsTheProgram) {
    QDir(programDir() + "/LANG").removeRecursively();
    auto startup = makeStartup();
    EXPECT_FALSE(startup->createWindows());
    // The size is asserted before the first element is read, because indexing an empty list would
    // end the test program instead of failing one test. The same guard stands before the other
    // reads of `shown`.
    ASSERT_EQ(m_messenger.shown.size(), 1);
    EXPECT_EQ(m_messenger.shown[0].icon, Messenger::Icon::Error);
    EXPECT_EQ(m_messenger.shown[0].title, "Error");
    EXPECT_EQ(m_messenger.shown[0].text, "Files BREVILOX.TXT is missing ...");
}

TEST_F(StartupTest, MissingSettingsFileEndsTheProgram) {
    QFile::remove(settingsFile());
    auto startup = makeStartup();
    EXPECT_FALSE(startup->createWindows());
    ASSERT_EQ(m_messenger.shown.size(), 1);
    EXPECT_EQ(m_messenger.shown[0].icon, Messenger::Icon::Warning);
    // Language text 114, then the folder where the file was looked for (no default settings to offer here).
    EXPECT_EQ(m_messenger.shown[0].text, "The settings file BREVILOX.INI is missing. The software cannot be used.\n"
                                         "The settings file BREVILOX.INI is missing in the folder\n" +
                                             QFileInfo(settingsFile()).path());
    // A startup that failed this early has no chart window, so callers must look at the result of
    // createWindows before they use the pointer.
    EXPECT_EQ(startup->chartWindow(), nullptr);
}

// Runs three states of the mapping file through the same checks. A file that is valid XML but
// lists no account gives the same message as no file at all; text that is not complete XML gives
// the other one.
TEST_F(StartupTest, AccountMappingMissingEmptyOrInvalidEndsTheProgram) {
    const QString missing =
        "The file <AccountMapping.xml> is missing\n" + mappingFile() + "\nThe software cannot be used";
    const QString invalid =
        "The company cannot be identified in the file <AccountMapping.xml>\nThe software cannot be used";
    struct Case {
        const char* name;
        QByteArray content; // empty: no file
        QString message;
    };
    const Case cases[] = {
        {"missing", QByteArray(), missing},
        {"no account", "<?xml version=\"1.0\"?><AccountMapping><Settings><Accounts/></Settings></AccountMapping>",
         missing},
        {"not XML", "<AccountMapping><Settings>", invalid},
    };
    for (const Case& c : cases) {
        // Each round begins without a file, so that a case with empty content really means "no
        // file" and nothing of the round before, or of the demo in the first round, is left.
        QFile::remove(mappingFile());
        if (!c.content.isEmpty()) {
            writeFile(mappingFile(), c.content);
        }
        // The recorder is shared by the three startups; without clearing, the second round would
        // find two messages and fail the count.
        m_messenger.shown.clear();
        auto startup = makeStartup();
        EXPECT_FALSE(startup->createWindows()) << c.name;
        ASSERT_EQ(m_messenger.shown.size(), 1) << c.name;
        EXPECT_EQ(m_messenger.shown[0].icon, Messenger::Icon::Warning);
        EXPECT_EQ(m_messenger.shown[0].title, kTitle);
        EXPECT_EQ(m_messenger.shown[0].text, c.message) << c.name;
    }
}

// Unlike a missing settings or mapping file, this one does not stop createWindows: the windows
// exist, and the failure comes with the first activation. The client must then be left with an
// empty queue and reading disabled, but with Quit still enabled so that the operator can get out.
TEST_F(StartupTest, MissingMasterDataStopsAtTheFirstActivation) {
    const QString masterData = demoDir() + "/accounts/PENNWAY01/Master Data/CXDF_PENNWAY01_MasterData.xml";
    ASSERT_TRUE(QFile::remove(masterData));
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows());
    TFormLec& lec = *startup->mainWindow();
    lec.session().FirstActivation();
    EXPECT_FALSE(lec.session().startupSucceeded());
    ASSERT_EQ(m_messenger.shown.size(), 1);
    // The stray apostrophe after "missing" belongs to the expected message; the scanner test below
    // expects it too.
    EXPECT_EQ(m_messenger.shown[0].text, masterData + " : This file is missing'\nThe software cannot be used");
    EXPECT_TRUE(lec.session().queue().entries().isEmpty());
    EXPECT_FALSE(lec.button("BtnLecture")->isEnabled());
    EXPECT_TRUE(lec.button("BtnQuitter")->isEnabled());
}

TEST_F(StartupTest, DemoInstallationOpensOnTheFirstScanReadWithItsTotals) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();
    lec.session().FirstActivation();
    // The demo's damaged scans are moved aside, one message each; the others make the queue.
    const QStringList refused = QDir(demoDir() + "/accounts/PENNWAY01/Scans/NON_READABLE").entryList(QDir::Files);
    // The folder is listed after the activation, since it is the activation that moves the damaged
    // scans there. Each moved file must match one message, so a scan moved silently or reported
    // twice breaks the equality.
    EXPECT_EQ(m_messenger.shown.size(), refused.size());
    for (const QString& text : m_messenger.texts()) {
        EXPECT_TRUE(text.contains("This image is not readable with this software")) << text.toStdString();
    }
    const int count = static_cast<int>(lec.session().queue().entries().size());
    // The test goes on to the second scan with Next, so a queue of one would make the later steps
    // meaningless.
    ASSERT_GE(count, 2);
    EXPECT_TRUE(lec.session().imageCurrent());
    EXPECT_EQ(lec.windowTitle(), "PENNWAY01");
    // The total in the title is the size of the queue after the damaged scans have left it: with
    // five entries the title starts "Chart 1 of 5".
    EXPECT_TRUE(disk.windowTitle().startsWith(QStringLiteral("Chart 1 of %1").arg(count)))
        << disk.windowTitle().toStdString();
    EXPECT_TRUE(disk.windowTitle().endsWith("( File SCAN0001.BMP )"));
    // The day totals of the scan: some driving was read.
    const auto* drive = lec.findChild<QLabel*>("LabelConduiteValue");
    ASSERT_NE(drive, nullptr);
    // A total of "00:00" is what the labels show when nothing was read, so any other value proves
    // that the reading reached the main window.
    EXPECT_NE(drive->text(), "00:00");
    // Read, image current, browsing: the table's full row.
    EXPECT_EQ(lec.currentEnables(),
              (ButtonEnables{true, true, true, true, true, true, true, true, true, true, true, true, true}));
    EXPECT_TRUE(lec.button("BtnClock")->isEnabled());
    EXPECT_FALSE(disk.button(TFormDisk::Back)->isEnabled());
    EXPECT_TRUE(disk.button(TFormDisk::Next)->isEnabled());

    // Next reads the second scan; the clock dial goes on and off without leaving a trace.
    lec.session().runQueueCommand(QueueCommand::Next);
    EXPECT_TRUE(disk.windowTitle().startsWith(QStringLiteral("Chart 2 of %1").arg(count)));
    // A deep copy, so that the reference picture stays as it is whatever is drawn on the canvas
    // later. Switching the dial off must bring back exactly these pixels, not just a similar
    // picture.
    const QImage plain = disk.canvas().image().copy();
    lec.button("BtnClock")->click();
    // The state counts charts from 0 while the title counts from 1: chart(1) is the one titled
    // "Chart 2".
    EXPECT_TRUE(startup->state().chart(1).clockDialShown);
    EXPECT_NE(disk.canvas().image(), plain);
    lec.button("BtnClock")->click();
    EXPECT_FALSE(startup->state().chart(1).clockDialShown);
    EXPECT_EQ(disk.canvas().image(), plain);

    // Ctrl with the letter of "< &Back" goes back, from the main window as from the chart window; F1 opens
    // the help at the keyword of the moment.
    // They act on the press; the release does nothing more.
    for (QWidget* window : {static_cast<QWidget*>(&lec), static_cast<QWidget*>(&disk)}) {
        // The keys are handed straight to handleKey with the window they arrived in, so neither
        // window needs the focus here. Each round goes one scan forward and one back, which leaves
        // the queue where the second window's round expects it.
        const int before = lec.session().queue().position();
        QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(lec.handleKey(window, &ctrlN));
        EXPECT_EQ(lec.session().queue().position(), before + 1) << window->objectName().toStdString();
        // The release is reported as handled too, although it must not move the queue; acting on
        // both events would skip a scan for each key stroke.
        QKeyEvent ctrlNUp(QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
        EXPECT_TRUE(lec.handleKey(window, &ctrlNUp));
        EXPECT_EQ(lec.session().queue().position(), before + 1) << "the release does nothing more";
        QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(lec.handleKey(window, &ctrlB));
        EXPECT_EQ(lec.session().queue().position(), before);
    }
    auto* help = lec.findChild<HelpWindow*>();
    // The help window may not exist yet or may exist hidden; both count as closed. This is also
    // why it is looked up again after F1, as the first lookup may have given null.
    EXPECT_TRUE(help == nullptr || !help->isVisible());
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(lec.handleKey(&disk, &f1));
    help = lec.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible()) << "F1 opens the help on the press";
    QKeyEvent altY(QEvent::KeyPress, Qt::Key_Y, Qt::AltModifier);
    lec.show();
    EXPECT_TRUE(lec.handleKey(&lec, &altY)) << "Accurac&y acts on the press";
}

// A double-click on the box works as a switch: the first draws on the chart, the second restores
// the picture pixel for pixel. A press of the right button draws something else, which must differ
// from the bare chart and from the double-click's drawing.
TEST_F(StartupTest, TheTachographBoxDrawsItsCirclesOnce) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();
    lec.session().FirstActivation();
    ASSERT_TRUE(lec.session().imageCurrent());
    auto* box = lec.findChild<QGroupBox*>("GroupTachy");
    ASSERT_NE(box, nullptr);
    const QImage plain = disk.canvas().image().copy();
    QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    const QImage activityBand = disk.canvas().image().copy();
    EXPECT_NE(activityBand, plain);
    QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    EXPECT_EQ(disk.canvas().image(), plain);
    // The press alone, as the system gives it (QTest's double-click leaves the left button marked as held).
    const QPointF at(4, 4);
    // Built by hand with the right button both as the cause of the event and as the one button
    // held. sendEvent delivers it before it returns, so the canvas can be compared on the next
    // line without running the event loop.
    QMouseEvent rightPress(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                           Qt::NoModifier);
    QApplication::sendEvent(box, &rightPress);
    EXPECT_NE(disk.canvas().image(), plain);
    EXPECT_NE(disk.canvas().image(), activityBand);
}

// Deletes the last scan of the queue, which leaves no scan to move on to. The title must then drop
// the old file name, and the totals must fall back to zero instead of keeping those of the deleted
// chart.
TEST_F(StartupTest, PastTheLastScanTheChartWindowNamesNoFile) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();
    lec.session().FirstActivation();
    // The loop ends when the queue no longer offers Next, that is on the last scan, however many
    // scans the demo holds.
    while (lec.session().queue().buttons().next) {
        lec.session().runQueueCommand(QueueCommand::Next);
    }
    // The name is taken before the deletion, because afterwards the queue's current entry is no
    // longer this scan.
    const QString last = lec.session().queue().currentName();
    ASSERT_TRUE(disk.windowTitle().contains(last));

    lec.session().runQueueCommand(QueueCommand::Delete);
    EXPECT_FALSE(disk.windowTitle().contains(last)) << disk.windowTitle().toStdString();
    EXPECT_FALSE(disk.windowTitle().contains(QStringLiteral(".BMP"), Qt::CaseInsensitive));
    const auto* rest = lec.findChild<QLabel*>(QStringLiteral("LabelReposValue"));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->text(), QStringLiteral("00:00"));
}

TEST_F(StartupTest, TheScanButtonNamesTheMissingProgramAsTheSettingsGiveIt) {
    // The two new lines are placed in front of a key that already exists, and that key is written
    // back at the end of the replacement. This puts them in the same section as the key without
    // the test having to name the section.
    editSettings("Scanner_pixelscenter1=", "Scanner_Directory=/nowhere/scanner\r\nScanner_Exename=scan\r\n"
                                           "Scanner_pixelscenter1=");
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    startup->mainWindow()->session().FirstActivation();
    // The activation has already reported the demo's damaged scans; clearing them leaves the
    // button's own message as the first and only one.
    m_messenger.shown.clear();
    startup->mainWindow()->button("BtnOuvrir")->click();
    ASSERT_EQ(m_messenger.shown.size(), 1);
    // The path is the folder, a slash and the program name just as the settings spell them:
    // "/nowhere/scanner" and "scan" give "/nowhere/scanner/scan", with no extension added.
    EXPECT_EQ(m_messenger.shown[0].text,
              "/nowhere/scanner/scan : This file is missing'\nThe software cannot be launched");
}

// The button bar's commands have keys that act when pressed, in either window while it is active, and
// never behind a modal dialog.
TEST_F(StartupTest, ButtonBarKeysActOnPressInBothWindowsButNotBehindADialog) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();
    lec.session().FirstActivation();
    lec.show();
    disk.show();
    struct Case {
        const char* button;
        QKeySequence keys;
    };
    for (const Case& c : {Case{"BtnGraphe", QKeySequence(Qt::Key_F7)}, Case{"BtnClock", QKeySequence(Qt::Key_F4)}}) {
        QPushButton* b = lec.button(c.button);
        ASSERT_TRUE(b->isEnabled()) << c.button;
        // The tooltip is where the operator learns the key, so it has to name the same key that
        // the test presses below. The native form is used because key names are written
        // differently on different desktops.
        EXPECT_TRUE(b->toolTip().contains(c.keys.toString(QKeySequence::NativeText))) << b->toolTip().toStdString();
        int clicks = 0;
        // Counting the button's clicked signal shows that the key goes through the button itself.
        // The count runs on over both windows, so each check compares with the value just before
        // the press: 0 to 1 in the main window, then 1 to 2 in the chart window.
        const auto counted = QObject::connect(b, &QPushButton::clicked, [&clicks] { ++clicks; });
        for (QWidget* window : {static_cast<QWidget*>(&lec), static_cast<QWidget*>(&disk)}) {
            window->activateWindow();
            // Activation is granted by the window system some time after the request. Pressing the
            // key before that would test an inactive window, where the key is not meant to act.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            const int before = clicks;
            QTest::keyPress(window, c.keys[0].key());
            EXPECT_EQ(clicks, before + 1) << c.button << " in " << window->objectName().toStdString();
            QTest::keyRelease(window, c.keys[0].key());
            EXPECT_EQ(clicks, before + 1) << "the release does nothing more";
        }
        // The dialog is a child of the main window and lives for one round. A whole key stroke,
        // press and release, is sent to it, and the count must not move.
        QDialog modal(&lec);
        modal.setModal(true);
        modal.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
        const int before = clicks;
        QTest::keyClick(&modal, c.keys[0].key());
        EXPECT_EQ(clicks, before) << c.button << " behind a modal dialog";
        modal.close();
        // The handler refers to `clicks`, which ends with this round. Left connected, it would
        // write to a dead variable if the button were clicked again, for instance by a later step
        // added to this test.
        QObject::disconnect(counted);
    }
    // Print and Quit carry the desktop's usual keys.
    EXPECT_TRUE(lec.button("BtnImprimer")
                    ->toolTip()
                    .contains(QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText)));
    EXPECT_TRUE(lec.button("BtnQuitter")
                    ->toolTip()
                    .contains(QKeySequence(QKeySequence::Quit).toString(QKeySequence::NativeText)));
}

// Every command of the button bar is reached by Tab, and Space or Enter runs the one that has the focus.
TEST_F(StartupTest, TabReachesEveryButtonOfTheBarAndSpaceOrEnterRunsIt) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    lec.session().FirstActivation();
    lec.show();
    lec.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lec));
    const QList<QPushButton*> bar = lec.findChild<QWidget*>("ButtonBarPanel")->findChildren<QPushButton*>();
    ASSERT_EQ(bar.size(), 16);
    // Tab passes over disabled buttons, and which ones are enabled depends on the scan just read.
    // Enabling them all makes the test about the tab order alone.
    for (QPushButton* b : bar) {
        b->setEnabled(true);
    }
    QSet<QWidget*> reached;
    // Tab runs in a circle, so a button it cannot reach would keep the loop going for ever; 200
    // steps is the limit. The set ignores buttons met a second time, and the loop stops early once
    // all of them were seen.
    for (int i = 0; i < 200 && reached.size() < bar.size(); ++i) {
        // The key goes to whichever widget has the focus, as a real one would, and to the window
        // itself when nothing has it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &lec, Qt::Key_Tab);
        if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && bar.contains(b)) {
            reached.insert(b);
        }
    }
    EXPECT_EQ(reached.size(), bar.size());

    QPushButton* clock = lec.button("BtnClock");
    clock->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), clock);
    int clicks = 0;
    QObject::connect(clock, &QPushButton::clicked, [&clicks] { ++clicks; });
    QTest::keyClick(clock, Qt::Key_Space);
    EXPECT_EQ(clicks, 1) << "Space";
    // Return on the main keyboard and Enter on the keypad are two different key codes in Qt, so
    // both are tried after Space. The exact counts 1, 2 and 3 also catch a key that would click
    // twice.
    QTest::keyClick(clock, Qt::Key_Return);
    EXPECT_EQ(clicks, 2) << "Enter";
    QTest::keyClick(clock, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 3) << "Enter of the keypad";
}

// On a small screen (a 1080-line screen at twice the scale) the chart window is narrow: its toolbar's captions,
// in English and in the longer French, fit their buttons (beside their pictures where there is room).
TEST_F(StartupTest, OnASmallScreenTheChartToolbarCaptionsFit) {
    // The order matters: the demo's settings start out in English, and the switch to French
    // replaces the text "LANG=ENG", which must still be there when the second round begins.
    for (const char* language : {"ENG", "FRA"}) {
        if (QByteArray(language) == "FRA") {
            editSettings("LANG=ENG", "LANG=FRA");
        }
        // The options are filled in here because makeStartup fixes the screen height at 1000. Here
        // it is 540, which is 1080 lines halved by the scale of two.
        ClientStartup::Options o;
        o.programDirectory = programDir();
        o.appData = appData();
        o.splash = false;
        o.screenHeight = 540;
        ClientStartup startup(o, m_messenger, m_programEnd);
        ASSERT_TRUE(startup.createWindows()) << m_messenger.texts().join(" | ").toStdString();
        TFormDisk& disk = *startup.chartWindow();
        for (int i = TFormDisk::Back; i < TFormDisk::ToolbarButtonCount; ++i) {
            const QPushButton* b = disk.button(static_cast<TFormDisk::ToolbarButton>(i));
            const int picture = b->icon().isNull() ? 0 : b->iconSize().width();
            // The width a caption needs is its text, its picture if there is one, and 8 pixels to
            // spare. A text of 60 pixels with a picture of 16 needs 84, so a button 80 wide would
            // fail.
            const int needed = b->fontMetrics().horizontalAdvance(b->text()) + picture + 8;
            EXPECT_LE(needed, b->width()) << language << ": " << b->text().toStdString();
            // Captions may be made to fit by a smaller font, but not without limit: with a window
            // font of 10 points a button may go down to 6. Without this check, unreadable captions
            // would pass the width check.
            EXPECT_GE(b->font().pointSizeF(), disk.font().pointSizeF() * 0.6) << b->text().toStdString();
        }
    }
}

// On a screen too small for the form (a 1080-line screen at twice the scale), the window fits the screen and
// scrolls: every field that takes the focus (by Tab or a letter) is brought into view. On a tall screen nothing
// scrolls.
TEST_F(StartupTest, OnASmallScreenTheMainWindowScrollsToEveryField) {
    // The same form is opened on both heights: at 1000 it must show whole and keep its width, at
    // 540 it must scroll. The tall case ends early, since there is nothing to scroll to.
    for (const int screenHeight : {1000, 540}) {
        ClientStartup::Options o;
        o.programDirectory = programDir();
        o.appData = appData();
        o.splash = false;
        o.screenHeight = screenHeight;
        ClientStartup startup(o, m_messenger, m_programEnd);
        ASSERT_TRUE(startup.createWindows()) << m_messenger.texts().join(" | ").toStdString();
        TFormLec& lec = *startup.mainWindow();
        lec.session().FirstActivation();
        lec.show();
        lec.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&lec));
        auto* scroll = lec.findChild<QScrollArea*>("FormScroll");
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(lec.height(), screenHeight);
        if (screenHeight == 1000) {
            EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
            EXPECT_EQ(lec.width(), 280) << "the form keeps its width where nothing scrolls";
            continue;
        }
        ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
        auto* tabs = lec.findChild<QTabWidget*>("PageCentreField");
        ASSERT_NE(tabs, nullptr);
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            // The page shown takes the focus: start from none, at the top.
            if (QWidget* focused = QApplication::focusWidget()) {
                // A widget that already has the focus gets no focus event when it is given it
                // again, so the form would not scroll to it. Taking the focus away first makes
                // each field below a real change of focus.
                focused->clearFocus();
            }
            scroll->verticalScrollBar()->setValue(0);
            int lowest = 0;
            for (QWidget* field : lec.findChildren<QWidget*>()) {
                // Keeps the fields the operator can reach by Tab on this page. Widgets with a
                // focus proxy are left out because the focus would go to another widget, and those
                // in other windows because findChildren also goes into the dialogs the main window
                // owns.
                if (!field->isVisibleTo(&lec) || !field->isEnabled() || !(field->focusPolicy() & Qt::TabFocus) ||
                    field->focusProxy() || field->window() != &lec) {
                    continue;
                }
                field->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), field) << field->objectName().toStdString();
                // The rectangle is in the coordinates of the visible area, so a field scrolled off
                // the top has a negative y. The whole field must be inside: in an area 400 high, a
                // field 20 high at y 390 is cut off and fails.
                const QRect inView(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
                EXPECT_TRUE(scroll->viewport()->rect().contains(inView))
                    << "tab " << tab << ": " << field->objectName().toStdString() << " at " << inView.y() << " height "
                    << inView.height() << " in " << scroll->viewport()->height() << " scroll "
                    << scroll->verticalScrollBar()->value() << "/" << scroll->verticalScrollBar()->maximum() << " form "
                    << scroll->widget()->height() << " y " << field->mapTo(scroll->widget(), QPoint(0, 0)).y();
                // Measured within the form and not within the visible area, so the value does not
                // depend on how far the form is scrolled at that moment.
                lowest = std::max(lowest, field->mapTo(scroll->widget(), QPoint(0, 0)).y());
            }
            // Makes sure the page had something to scroll to. If the lowest field started at 300
            // on a screen of 540, the checks above could pass without any scrolling having been
            // tested.
            EXPECT_GT(lowest, screenHeight) << "tab " << tab << ": the fields below the screen were reached";
        }
    }
}

TEST_F(StartupTest, TabGoesThroughTheMainWindowInReadingOrder) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    lec.session().FirstActivation();
    lec.show();
    auto* tabs = lec.findChild<QTabWidget*>("PageCentreField");
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Changing the page may be refused with a message; then the loop would examine the old
        // page again under a new number, so the index is checked and the messages are printed.
        ASSERT_EQ(tabs->currentIndex(), tab) << m_messenger.texts().join(" | ").toStdString();
        // The controls Tab stops at, in the order Tab visits them.
        QList<QWidget*> stops;
        // The focus chain is a ring through all the widgets of the window, whether Tab stops there
        // or not. The walk starts after the window and ends when it comes round to it again; the
        // conditions inside keep the real stops.
        for (QWidget* w = lec.nextInFocusChain(); w != &lec; w = w->nextInFocusChain()) {
            if (w->isVisibleTo(&lec) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && w->window() == &lec &&
                !w->focusProxy()) {
                stops.append(w);
            }
        }
        // An empty or very short list would pass the order check below without proving anything.
        ASSERT_GT(stops.size(), 10);
        // Reading order: top to bottom, and left to right within a row (a row: tops within half a line).
        for (qsizetype i = 1; i < stops.size(); ++i) {
            const QPoint a = stops[i - 1]->mapTo(&lec, QPoint(0, 0));
            const QPoint b = stops[i]->mapTo(&lec, QPoint(0, 0));
            // Controls of one row rarely have exactly equal tops, so a difference under 10 pixels
            // counts as the same row. From (10,100) to (80,106) is one row and passes because 10
            // is less than 80; from (80,100) to (10,112) is a new row and passes because 100 is
            // less than 112.
            const bool sameRow = std::abs(a.y() - b.y()) < 10;
            EXPECT_TRUE(sameRow ? a.x() < b.x() : a.y() < b.y())
                << "tab " << tab << ": " << stops[i - 1]->objectName().toStdString() << " (" << a.x() << "," << a.y()
                << ") then " << stops[i]->objectName().toStdString() << " (" << b.x() << "," << b.y() << ")";
        }
    }
}

TEST_F(StartupTest, EveryControlHasAnAccessibleNameOfItsOwn) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    startup->mainWindow()->session().FirstActivation();
    // Every window as it is shown, the two main ones and the dialogs they own; the parts Qt builds inside its
    // widgets are named by Qt.
    QWidgetList windows;
    // Menus are windows to Qt as well, but they are left out here because they are not among the
    // windows whose controls are checked.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->isWindow() && !qobject_cast<QMenu*>(w)) {
            w->show();
            windows.append(w);
        }
    }
    for (QWidget* window : windows) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QWidget* parent = w->parentWidget();
            // Looks at the direct parent to recognise parts that belong to a larger widget, such
            // as the line edit inside a spin box or the scroll buttons of a tab bar. The larger
            // widget is what carries the name.
            const bool inner = qobject_cast<const QComboBox*>(parent) ||
                               qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QTabBar*>(parent) ||
                               qobject_cast<const QAbstractItemView*>(parent);
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                 qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w);
            if (!control || inner) {
                continue;
            }
            // findChildren also returns the contents of dialogs owned by this window. Those are
            // checked in their own window's round, so the failure text names the right one.
            if (w->window() != window) {
                continue;
            }
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << window->objectName().toStdString() << ": " << w->objectName().toStdString();
            // An object name such as "BtnClock" is an identifier and no name to read out to an
            // operator, so it does not count even though it is not empty.
            EXPECT_NE(w->accessibleName(), w->objectName()) << "named by its object name";
            // The toolbar captions carry a "." in front of their Ctrl letter. It is a visual mark
            // and must not become part of the name that is read out.
            EXPECT_FALSE(w->accessibleName().startsWith(QLatin1Char('.'))) << w->accessibleName().toStdString();
        }
    }
    EXPECT_EQ(startup->chartWindow()->button(TFormDisk::Next)->accessibleName(), "Next >");
    EXPECT_EQ(startup->mainWindow()->findChild<QWidget*>("SpinPrecis")->accessibleName(), "Accuracy");
}

// A file that is there but cannot be read gives two messages where a missing one gives a single
// message: first that the company cannot be identified, then the report of the import. The second
// is checked only for not being empty, so its wording may change freely.
TEST_F(StartupTest, DamagedMasterDataIsReportedWithTheImportReport) {
    const QString masterData = demoDir() + "/accounts/PENNWAY01/Master Data/CXDF_PENNWAY01_MasterData.xml";
    writeFile(masterData, "this is not the master data");
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows());
    TFormLec& lec = *startup->mainWindow();
    lec.session().FirstActivation();
    EXPECT_FALSE(lec.session().startupSucceeded());
    ASSERT_EQ(m_messenger.shown.size(), 2);
    EXPECT_EQ(m_messenger.shown[0].text, masterData + " ; The Master Datacompany cannot be identified in the file \n"
                                                      "The software cannot be used");
    EXPECT_FALSE(m_messenger.shown[1].text.isEmpty()) << "the import's error report";
}

// Closing the main window from the window manager ends the program as Quit does, once.
TEST_F(StartupTest, ClosingTheMainWindowQuitsAsQuitDoes) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    lec.session().FirstActivation();
    lec.show();
    EXPECT_TRUE(lec.close());
    // The whole list is compared, so a second call to end would show up as {0, 0}. The recorder
    // only notes the code, which is why the test goes on after the program has "ended".
    EXPECT_EQ(m_programEnd.codes, QList<int>{0});
}

// Four functions that throw are run through guarded. The silent abort leaves no message and no
// exit code; the other three leave one message and code 3 each. The thrown number shows that
// values not derived from std::exception are caught as well.
TEST_F(StartupTest, UnexpectedErrorsShowText238AndSilentAbortsNothing) {
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows());
    TFormLec& lec = *startup->mainWindow();
    lec.guarded([] { throw SilentAbort(); });
    EXPECT_TRUE(m_messenger.shown.isEmpty());
    lec.guarded([] { throw std::runtime_error("broken"); });
    lec.guarded([] { throw std::bad_alloc(); });
    lec.guarded([] { throw 7; });
    ASSERT_EQ(m_messenger.shown.size(), 3);
    EXPECT_EQ(m_messenger.shown[0].icon, Messenger::Icon::None);
    EXPECT_EQ(m_messenger.shown[0].title, kTitle);
    EXPECT_EQ(m_messenger.shown[0].text, "An unexpected error occurred. The program will end.");
    // The text for running out of memory differs from the other two by the newline at its end, so
    // the order of the three throws matters to these checks. The exception's own text, "broken",
    // appears in none of them.
    EXPECT_EQ(m_messenger.shown[1].text, "An unexpected error occurred. The program will end.\n");
    EXPECT_EQ(m_messenger.shown[2].text, "An unexpected error occurred. The program will end.");
    EXPECT_EQ(m_programEnd.codes, (QList<int>{3, 3, 3}));
}

TEST_F(StartupTest, WindowsAreTranslatedIntoTheLanguageInUse) {
    editSettings("LANG=ENG", "LANG=FRA");
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormDisk& disk = *startup->chartWindow();
    EXPECT_EQ(disk.button(TFormDisk::Next)->text(), ".Suivant >");
    EXPECT_EQ(disk.acceleratorLetter(TFormDisk::Accept), 'E');
    EXPECT_EQ(disk.captionPrefix(), "Disque");
    EXPECT_EQ(startup->mainWindow()->button("BtnQuitter")->toolTip(), "Quitter (Ctrl+Q)");
    // Qt's own dialogs speak French too (scripts/setup.sh installs Qt's translations).
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), "Imprimer");
    // So do the texts the checks panel puts together.
    TFormLec& lec = *startup->mainWindow();
    // The labels checked below describe a chart that was read, so they are compared after the
    // activation has read one.
    lec.session().FirstActivation();
    // (broken over lines where the panel is narrow)
    EXPECT_EQ(lec.findChild<QCheckBox*>("CheckMarkSpans")->text().replace('\n', ' '), "Marq&uer sur le disque");
    const QString hours = lec.findChild<QLabel*>("LabelDriversHours")->text();
    EXPECT_TRUE(hours.startsWith("Temps de conduite :")) << hours.toStdString();
    EXPECT_TRUE(lec.findChild<QLabel*>("LabelConfidence")->text().startsWith("Lecture :"));
}

// Every text a window shows, with where it is: captions, titles, tab captions and tooltips of the widgets
// the operator sees (rich text without its tags).
QList<std::pair<QString, QString>> shownTexts(QWidget& window) {
    // The window's own title is the first pair. Texts are collected even when empty, tooltips
    // above all, and the caller skips the blank ones.
    QList<std::pair<QString, QString>> texts{{window.objectName(), window.windowTitle()}};
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) {
            continue;
        }
        const QString name = w->objectName();
        texts.append({name, w->toolTip()});
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            texts.append({name, g->title()});
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            texts.append({name, QString(l->text()).remove(tags)});
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            texts.append({name, b->text()});
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            // The captions of all tabs are taken, since the tab bar shows them all, while the
            // contents of the pages not shown were left out by the visibility check above.
            for (int i = 0; i < t->count(); ++i) {
                texts.append({name, t->tabText(i)});
            }
        }
    }
    return texts;
}

// The texts the program adds to the language file's, in English, where French says them otherwise.
QStringList englishOnlyTexts() {
    QStringList texts;
    const QString englishFile = QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/ENG/BreviloxTrad.ini");
    IniFile keys(englishFile, IniFile::Encoding::Windows1252);
    // This has to be EXPECT: the ASSERT macros return without a value and so cannot be used in a
    // function that returns a list.
    EXPECT_TRUE(keys.load());
    const TFineIniFile english(englishFile);
    const TFineIniFile french(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/FRA/BreviloxTrad.ini"));
    for (const char* section : {"FormLec", "TFormDriverHours", "FormImprim"}) {
        const QString s = QString::fromLatin1(section);
        for (const QString& key : keys.sectionKeys(s)) {
            const QStringList en = english.ReadFieldList(s, key);
            const QStringList fr = french.ReadFieldList(s, key);
            for (qsizetype i = 0; i < en.size(); ++i) {
                // Fields are compared by position. With English {"OK", "Total"} and French {"OK"},
                // "OK" is passed over as too short and "Total" is kept because French has no
                // second field. A text that is the same in both languages is left out, since
                // seeing it in a French window proves nothing.
                if (en[i].size() > 3 && (i >= fr.size() || fr[i] != en[i])) {
                    texts << en[i];
                }
            }
        }
    }
    return texts;
}

// In French, no window of a chart's reading shows a numbered placeholder of the text table or a text the
// program adds in English only.
TEST_F(StartupTest, InFrenchNoWindowShowsAPlaceholderOrAnEnglishAddedText) {
    editSettings("LANG=ENG", "LANG=FRA");
    const QStringList englishOnly = englishOnlyTexts();
    // With an empty list the search for English texts would succeed on any window, so a fair
    // number of them is required first.
    ASSERT_GT(englishOnly.size(), 30);
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();
    lec.session().FirstActivation();
    ASSERT_TRUE(lec.session().checks().assessed);
    lec.show();
    disk.show();
    static const QRegularExpression placeholder(QStringLiteral("^Line [0-9]+$"));
    int checked = 0;
    auto* imprim = lec.findChild<TFormImprim*>();
    ASSERT_NE(imprim, nullptr);
    // Run again after each change of state, as other texts appear then. Hidden windows are passed
    // over, so the print dialog is covered from the moment it is shown.
    const auto checkWindows = [&] {
        for (QWidget* window :
             {static_cast<QWidget*>(&lec), static_cast<QWidget*>(&disk), static_cast<QWidget*>(imprim)}) {
            if (!window->isVisible()) {
                continue;
            }
            for (const auto& [name, text] : shownTexts(*window)) {
                const QString shown = text.trimmed();
                if (shown.isEmpty()) {
                    continue;
                }
                ++checked;
                EXPECT_FALSE(placeholder.match(shown).hasMatch()) << name.toStdString();
                for (const QString& english : englishOnly) {
                    // Short texts must match whole, longer ones are also searched for inside other
                    // text. "Chart" has five letters and would otherwise be found inside a French
                    // word such as "Charte"; over 12 characters such a chance match is unlikely.
                    EXPECT_FALSE(shown == english || (english.size() > 12 && shown.contains(english)))
                        << name.toStdString() << ": " << shown.toStdString();
                }
            }
        }
    };
    checkWindows();
    // On to a chart whose reading gives reasons, shown in French too.
    while (lec.session().checks().reasons.isEmpty() && lec.session().queue().buttons().next) {
        lec.session().runQueueCommand(QueueCommand::Next);
    }
    ASSERT_FALSE(lec.session().checks().reasons.isEmpty());
    checkWindows();
    const QString reason = lec.findChild<QLabel*>("LabelConfidenceReason")->text();
    EXPECT_FALSE(reason.isEmpty());
    // The session holds the reasons in their untranslated wording and the label shows the
    // translation. Finding the label's text among the session's reasons would mean it was shown as
    // it was.
    EXPECT_FALSE(lec.session().checks().reasons.contains(reason)) << reason.toStdString();
    EXPECT_GT(checked, 50);
    // The print dialog, its preview and the message of a PDF it could not write.
    imprim->show();
    checkWindows();
    QStringList messages;
    // Takes the place of the dialog's error box, which would wait for an answer nobody gives here.
    // The messages are kept for the check below.
    imprim->setErrorBox([&](const QString& message) { messages << message; });
    const QTemporaryDir folder;
    // The folder "none" does not exist inside the temporary folder, so the file cannot be created
    // and the error message is certain to come.
    imprim->setPdfTarget([&] { return folder.path() + QStringLiteral("/none/r.pdf"); });
    imprim->findChild<QPushButton*>("BtnPdf")->click();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Le fichier PDF "))) << messages[0].toStdString();
    imprim->findChild<QPushButton*>("BtnPreview")->click();
    ASSERT_NE(imprim->preview(), nullptr);
    // Whether a printer exists depends on the machine running the test, so the French explanation
    // on the print buttons is checked only where there is none. The dialog and its preview must
    // then give the same reason.
    if (!imprim->printerAvailable()) {
        EXPECT_EQ(imprim->findChild<QPushButton*>("OKBtn")->toolTip(),
                  QStringLiteral("Aucune imprimante n'est install\u00e9e"));
        EXPECT_EQ(imprim->preview()->findChild<QPushButton*>("BtnImpr")->toolTip(),
                  imprim->findChild<QPushButton*>("OKBtn")->toolTip());
    }
    imprim->reject();
    // The checks panel's longer French captions are broken over lines, not cut by its narrow column.
    for (const char* name : {"CheckMarkSpans", "BtnDriverHours"}) {
        const auto* b = lec.findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        // The size hint is the width the button would like for its caption as it is broken now; if
        // it is more than the real width, part of the caption is cut off.
        EXPECT_LE(b->sizeHint().width(), b->width()) << name << ": " << b->text().toStdString();
    }
    // The button bar shows its pictures; a caption, where one is shown, fits its button.
    for (QPushButton* b : lec.findChild<QWidget*>("ButtonBarPanel")->findChildren<QPushButton*>()) {
        const int captionWidth = b->fontMetrics().horizontalAdvance(b->text());
        EXPECT_TRUE(b->text().isEmpty() || captionWidth + (b->icon().isNull() ? 0 : b->iconSize().width()) < b->width())
            << b->objectName().toStdString() << ": " << b->text().toStdString();
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    }
}

// The Alt letters that work at once in the main window: those of every captioned control the operator sees
// (group titles, labels, buttons and the captions of the tabs not shown), the letter after the first "&".
QMultiHash<QChar, QString> visibleAltLetters(QWidget& window) {
    // A multi-hash keeps every caption under its letter, so two controls with the same letter give
    // a count of 2. The captions are stored as values so that a failure can name the controls that
    // clash.
    QMultiHash<QChar, QString> letters;
    const auto add = [&](const QString& caption) {
        // A caption without a marked letter gives a null character and is left out; otherwise all
        // such captions would seem to clash with each other.
        if (const QChar c = acceleratorOf(caption); !c.isNull()) {
            letters.insert(c, caption);
        }
    };
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) {
            continue;
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) {
            add(g->title());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            add(l->text());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            add(b->text());
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            // The caption of the page shown has a letter that does nothing.
            for (int i = 0; i < t->count(); ++i) {
                if (i != t->currentIndex()) {
                    add(t->tabText(i));
                }
            }
        }
    }
    return letters;
}

// Adds a language code to the startup fixture, so that the tests below run once for each code
// given at the instantiation.
class ShippedLanguageTest : public StartupFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedLanguageTest, AcceleratorsAreUniqueAndTheToolbarMarkStartsAWord) {
    // The code goes straight into the settings file. For ENG the replacement puts the same text
    // back, so both languages take the same path.
    editSettings("LANG=ENG", QByteArray("LANG=") + GetParam());
    auto startup = makeStartup();
    ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    TFormLec& lec = *startup->mainWindow();
    TFormDisk& disk = *startup->chartWindow();

    // The toolbar shows its Ctrl letter as a "." before the letter: always before a word, one letter each.
    QSet<QChar> toolbarLetters;
    for (int i = TFormDisk::Back; i < TFormDisk::ToolbarButtonCount; ++i) {
        const auto button = static_cast<TFormDisk::ToolbarButton>(i);
        const QString caption = disk.button(button)->text();
        const qsizetype mark = caption.indexOf(QLatin1Char('.'));
        ASSERT_GE(mark, 0) << caption.toStdString();
        // The mark may open the caption, as in ".Suivant >", or follow something that is not a
        // letter, as in "< .Back". Directly after a letter it would look like the end of a word or
        // an abbreviation.
        EXPECT_TRUE(mark == 0 || !caption.at(mark - 1).isLetter()) << caption.toStdString();
        // Letters are compared in upper case, because Ctrl with a letter does not tell "e" from
        // "E".
        EXPECT_FALSE(toolbarLetters.contains(disk.acceleratorLetter(button).toUpper())) << caption.toStdString();
        toolbarLetters.insert(disk.acceleratorLetter(button).toUpper());
    }

    // The built-in English captions are fixed as they are (there "Vehicle C&hanged" and the "Ve&hicle" page
    // share H, the button winning); a translation chooses its letters so that they never clash. The checks
    // panel's box and button, which the language files caption in both languages, have letters of their own.
    const bool english = QByteArray(GetParam()) == "ENG";
    // Every state of the assignment tabs: no two visible captions share an Alt letter.
    lec.show();
    auto* tabs = lec.findChild<QTabWidget*>("PageCentreField");
    auto* vehicleTabs = lec.findChild<QTabWidget*>("PgCtrlInfo");
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(vehicleTabs, nullptr);
    // Checks one state of the tabs, since the set of visible captions changes with the page shown.
    // A failing ASSERT inside leaves this function only, so the test still goes on to the other
    // states.
    const auto expectUnique = [&](const char* state) {
        const QMultiHash<QChar, QString> letters = visibleAltLetters(lec);
        for (const char* name : {"CheckMarkSpans", "BtnDriverHours"}) {
            const auto* b = lec.findChild<QAbstractButton*>(QLatin1String(name));
            ASSERT_NE(b, nullptr) << name;
            ASSERT_TRUE(b->isVisibleTo(&lec)) << name;
            const QChar c = acceleratorOf(b->text());
            ASSERT_FALSE(c.isNull()) << name << ": " << b->text().toStdString();
            EXPECT_EQ(letters.count(c), 1) << state << ": " << name << " shares " << QString(c).toStdString()
                                           << " with " << letters.values(c).join(", ").toStdString();
        }
        // In English the check ends here, after the two controls of the checks panel, because the
        // known clash on H would fail the full comparison below.
        if (english) {
            return;
        }
        for (const QChar c : letters.uniqueKeys()) {
            EXPECT_EQ(letters.count(c), 1)
                << state << ": " << QString(c).toStdString() << " in " << letters.values(c).join(", ").toStdString();
        }
        // Guards against a comparison that passes because hardly any letters were collected.
        EXPECT_GT(letters.size(), 3) << state;
    };
    tabs->setCurrentIndex(0);
    expectUnique("first tab");
    lec.session().FirstActivation();
    tabs->setCurrentIndex(1);
    // If the page had not changed, the first tab would be examined a second time under the name of
    // the second.
    ASSERT_EQ(tabs->currentIndex(), 1) << m_messenger.texts().join(" | ").toStdString();
    for (int page = 0; page < vehicleTabs->count(); ++page) {
        vehicleTabs->setCurrentIndex(page);
        expectUnique(page == 0 ? "second tab, vehicle page" : "second tab, list page");
    }
    if (!english) {
        EXPECT_EQ(tabs->tabText(0), "&Disque");
        EXPECT_EQ(tabs->tabText(1), "C&hangement véh.");
    }
}

// A further language is tested by adding its code here, but the captions expected at the end of
// the test are French and are compared for every code other than ENG.
INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageTest, ::testing::Values("ENG", "FRA"));

// Both startups live in one process and use the same data folder, and the second is refused all
// the same. The steps after that have an order: the first client needs its window and must be
// listening before anyone tries to wake it.
TEST_F(StartupTest, SecondCopyCannotTakeTheLock) {
    auto first = makeStartup();
    auto second = makeStartup();
    ASSERT_TRUE(first->takeLock());
    EXPECT_FALSE(second->takeLock());
    // The second start brings the running client to the front.
    ASSERT_TRUE(first->createWindows()) << m_messenger.texts().join(" | ").toStdString();
    first->mainWindow()->show();
    first->listenForSecondStarts();
    // The call reports that the running client was reached, not that its window has come forward.
    // That happens in the client's event loop, which is this test's own, so the next line keeps it
    // running for up to 5 seconds until the count is exactly one.
    EXPECT_TRUE(ClientStartup::wakeRunningClient());
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->timesBroughtToFront() == 1; }, 5000));
}

TEST(Splash, LanguageTableVersionAndClickToClose) {
    testApplication();
    TSplashPellmark splash;
    splash.FormCreate();
    EXPECT_EQ(splash.versionText(), "Version  1.01.19");
    const auto& names = splash.languageNames();
    // The entries are read by position below, and index 6 must exist. The positions follow the
    // order of the codes, from BUL to UKR, so a language added before ENG moves it.
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names.front().code, "BUL");
    EXPECT_EQ(names[6].code, "ENG");
    EXPECT_EQ(names[6].name, "English");
    EXPECT_EQ(names.back().code, "UKR");

    // A click on the picture closes it long before its time.
    QTimer::singleShot(50, &splash, [&splash] {
        QWidget* picture = splash.findChild<QLabel*>("Image1");
        QTest::mouseClick(picture, Qt::LeftButton);
    });
    QElapsedTimer t;
    t.start();
    splash.showAsStartup();
    // The limit is far above the 50 milliseconds of the click, to leave room for a slow machine,
    // and still below the time the splash would stay by itself.
    EXPECT_LT(t.elapsed(), 3000);
    // Without a click it closes by itself.
    t.restart();
    splash.showAsStartup(100);
    // Slightly less than the 100 milliseconds asked for, because Qt's ordinary timers may fire up
    // to 5 percent early.
    EXPECT_GE(t.elapsed(), 90);
}

// A click that arrives while the window is still being shown, before any event loop of the splash runs.
class ClickOnShow : public QObject {
public:
    explicit ClickOnShow(QWidget* picture) : m_picture(picture) {}
    // Watches the splash for its show event and sends the click from inside it. It returns false,
    // so the splash still handles the event and opens as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == m_picture->window()) {
            // The release alone is enough to stand for the click here; no press comes before it.
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            // sendEvent runs the picture's handler at once, while show is still in progress. A
            // posted event would wait for the event loop, and that is the case the other splash
            // test already covers.
            QCoreApplication::sendEvent(m_picture, &release);
        }
        return false;
    }

private:
    // Not owned: the label belongs to the splash, which has to outlive this filter.
    QWidget* m_picture;
};

TEST(Splash, AClickAsItOpensEndsTheSplashAtOnce) {
    testApplication();
    TSplashPellmark splash;
    splash.FormCreate();
    // Declared after the splash and therefore destroyed before it, so the pointer to the picture
    // stays valid for the filter's whole life.
    ClickOnShow click(splash.findChild<QLabel*>("Image1"));
    splash.installEventFilter(&click);
    // Were the splash to wait for a close that already happened, this ends it and the test fails on the time.
    bool rescued = false;
    // The three times depend on each other: the test allows 1500 milliseconds, the rescue comes at
    // 2000 and the splash would stay for 5000. A splash that missed the click is therefore ended
    // early, but too late to pass.
    QTimer::singleShot(2000, &splash, [&] {
        rescued = true;
        splash.show(); // a hidden dialog's close would not end the loop
        splash.done(QDialog::Rejected);
    });
    QElapsedTimer t;
    t.start();
    const int result = splash.showAsStartup(5000);
    EXPECT_LT(t.elapsed(), 1500);
    EXPECT_FALSE(rescued);
    // The click ends the splash as accepted, while the rescue ends it as rejected, so the result
    // shows which of the two closed it.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(splash.isVisible());
}

} // namespace
