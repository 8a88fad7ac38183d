// The operator's corrections of a chart in the assembled client: what the windows allow while activities are
// edited, and what then reaches the chart data file.

#include "ClientWindowFixture.h"

#include "view/ActivityWindows.h"
#include "view/OverlayEditor.h"
#include "view/TFormDecHor.h"
#include "view/TFormGraph.h"
#include "view/TFormTab.h"
#include "workflow/MainWindowTexts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <string>

namespace {

class ChartEditsWindowTest : public ClientWindowFixture {
protected:
    void SetUp() override {
        ClientWindowFixture::SetUp();
        pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
    }
    // Modification mode with the second activity of the ring selected.
    void editOnTheDisc() {
        m_disk->EnterModificationMode();
        ASSERT_TRUE(m_disk->IsInModificationMode());
        TCamembert* ring = m_disk->overlayEditor()->ring();
        ring->SelectOnly(ring->ring(1));
    }
    // "Modifier" of the disc's popup menu opens the activity dialog modally; inside it, `inside` runs, then the
    // operator cancels the dialog.
    void insideTheModifyDialog(const std::function<void(QWidget* dialog)>& inside) {
        bool ran = false;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || ran) {
                return;
            }
            ran = true;
            inside(dialog);
            if (auto* d = qobject_cast<QDialog*>(dialog)) {
                d->reject();
            }
        });
        poll.start();
        find<QAction>(m_disk, "Modifier1")->trigger();
        EXPECT_TRUE(ran);
    }
    bool saved() {
        m_messenger.shown.clear();
        m_disk->button(TFormDisk::Accept)->click();
        return !writtenCharts().isEmpty();
    }
};

// A key as the system delivers it to the focused widget of the active window: a press alone (the release may
// come much later), or one of the presses the system repeats while the key is held.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeated = false) {
    QWidget* target =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    if (!repeated) {
        QTest::keyPress(target, static_cast<Qt::Key>(key), modifiers);
        return;
    }
    QKeyEvent held(QEvent::KeyPress, key, modifiers, QString(), true);
    QApplication::sendEvent(target, &held);
}

// The main window's tab letters and the disc's editing keys act when pressed. Held down, Left and Right move
// the selection on with every repeat; Delete, undo and the tab letters act once. The release does nothing more.
TEST_F(ChartEditsWindowTest, KeysActWhenPressedAndOnlyMovingKeysRepeat) {
    auto* tabs = m_lec->findChild<QTabWidget*>("PageCentreField");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->currentIndex(), 0);
    const QChar letter = acceleratorOf(tabs->tabText(1));
    ASSERT_FALSE(letter.isNull()) << tabs->tabText(1).toStdString();
    m_lec->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_lec));
    const int key = QKeySequence(QString(letter))[0].key();
    press(key, Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 1) << "Alt+" << QString(letter).toStdString() << " pressed";
    press(key, Qt::AltModifier, true);
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::keyRelease(QApplication::focusWidget(), static_cast<Qt::Key>(key), Qt::AltModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    tabs->setCurrentIndex(0);

    editOnTheDisc();
    m_disk->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_disk));
    TCamembert* ring = m_disk->overlayEditor()->ring();
    ASSERT_GT(ring->count(), 5);
    // The ring's activities, kind and start, to tell one edit from two.
    const auto activities = [ring] {
        std::string text;
        for (int i = 0; i < ring->count(); ++i) {
            text += std::string(1, ring->ring(i)->kind()) + std::to_string(ring->ring(i)->start()) + " ";
        }
        return text;
    };
    press(Qt::Key_Right);
    EXPECT_EQ(ring->FirstSelected(), ring->ring(2)) << "Right pressed";
    press(Qt::Key_Right, Qt::NoModifier, true);
    press(Qt::Key_Right, Qt::NoModifier, true);
    EXPECT_EQ(ring->FirstSelected(), ring->ring(4)) << "Right held";
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(ring->FirstSelected(), ring->ring(4)) << "Right released";
    press(Qt::Key_Left);
    EXPECT_EQ(ring->FirstSelected(), ring->ring(3)) << "Left pressed";

    const std::string original = activities();
    press(Qt::Key_Delete);
    const std::string deleted = activities();
    EXPECT_NE(deleted, original) << "Delete pressed";
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Delete, Qt::NoModifier, true);
    }
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(activities(), deleted) << "Delete held deletes once";

    // A second deletion, then undo held: one step back only.
    ring->SelectOnly(ring->ring(1));
    press(Qt::Key_Delete);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_NE(activities(), deleted);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(activities(), deleted) << "Ctrl+Z pressed";
    press(Qt::Key_Z, Qt::ControlModifier, true);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(activities(), deleted) << "Ctrl+Z held undoes once";
}

// The toolbar's Ctrl letters belong to the two windows: inside a modal dialog they do nothing.
TEST_F(ChartEditsWindowTest, CtrlLettersInsideTheModifyDialogLeaveTheChart) {
    correctOneActivity();
    editOnTheDisc();
    insideTheModifyDialog([](QWidget* dialog) {
        dialog->activateWindow();
        for (const Qt::Key key : {Qt::Key_S, Qt::Key_N, Qt::Key_D, Qt::Key_B, Qt::Key_R}) {
            QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog;
            QTest::keyClick(target, key, Qt::ControlModifier);
        }
    });
    EXPECT_TRUE(writtenCharts().isEmpty()) << summaries(writtenCharts());
    EXPECT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0001.BMP"));
    EXPECT_TRUE(m_disk->IsInModificationMode());

    // The edit is confirmed and then saved, as the operator meant.
    m_disk->ConfirmModification();
    ASSERT_TRUE(saved()) << m_messenger.texts().join(" | ").toStdString();
    const QString xml = writtenCharts().first();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ChartModified>Y</ChartModified>"))) << summary(xml).toStdString();
    EXPECT_TRUE(xml.contains(correctedMode())) << correctedMode().toStdString();
}

// A press of the chart window's OK that reaches it while the activity dialog is open (a screen reader's
// press action is not stopped by the dialog's modality) is refused: the ring the dialog edits stays.
TEST_F(ChartEditsWindowTest, OkPressedFromTheAccessibilityBusWhileModifyIsOpenIsRefused) {
    editOnTheDisc();
    insideTheModifyDialog([this](QWidget*) {
        QAccessibleInterface* ok = QAccessible::queryAccessibleInterface(find<QPushButton>(m_disk, "OKBtn"));
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(ok->actionInterface(), nullptr);
        ok->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTest::qWait(300); // the press action clicks the button after a short animation
        EXPECT_TRUE(m_disk->IsInModificationMode());
    });
    EXPECT_TRUE(m_disk->IsInModificationMode());
    m_disk->ConfirmModification();
    EXPECT_FALSE(m_disk->IsInModificationMode());
    EXPECT_TRUE(saved()) << m_messenger.texts().join(" | ").toStdString();
}

// The linear graph and the activity table edit the chart's list directly: modification mode closes them.
TEST_F(ChartEditsWindowTest, ModificationModeClosesTheGraphAndTheTable) {
    ActivityWindows& windows = *m_lec->activityWindows();
    m_lec->button("BtnGraphe")->click();
    windows.toggleTable();
    ASSERT_TRUE(windows.graph().isVisible());
    ASSERT_TRUE(windows.table().isVisible());
    editOnTheDisc();
    EXPECT_FALSE(windows.graph().isVisible());
    EXPECT_FALSE(windows.table().isVisible());
    EXPECT_FALSE(m_lec->button("BtnGraphe")->isEnabled());
    EXPECT_FALSE(m_lec->button("BtnTable")->isEnabled());
}

// The time-lag correction reads the chart again from the scan: with edits on the chart it asks first, and a
// refusal keeps them.
TEST_F(ChartEditsWindowTest, TimeLagCorrectionAsksBeforeDroppingTheEdits) {
    correctOneActivity();
    m_messenger.shown.clear();
    m_messenger.answer = false;
    TFormDecHor* dialog = m_lec->timeLagDialog();
    int shown = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!dialog->isVisible()) {
            return;
        }
        // A shift of 0 minutes confirmed, then "OK" ends the correction.
        if (++shown == 1) {
            dialog->minutesEdit()->setText(QStringLiteral("0"));
            QTest::keyClick(dialog->minutesEdit(), Qt::Key_Return);
        } else {
            dialog->okButton()->click();
        }
    });
    poll.start();
    m_lec->button("BtnCircCalage")->click();
    const auto asked = std::find_if(m_messenger.shown.cbegin(), m_messenger.shown.cend(), [](const auto& m) {
        return m.icon == Messenger::Icon::Question && m.text.contains(QStringLiteral("manual corrections"));
    });
    EXPECT_NE(asked, m_messenger.shown.cend()) << m_messenger.texts().join(" | ").toStdString();
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(m_lec->session().chartModified());

    m_messenger.answer = true;
    ASSERT_TRUE(saved()) << m_messenger.texts().join(" | ").toStdString();
    const QString xml = writtenCharts().first();
    EXPECT_TRUE(xml.contains(QStringLiteral("<ChartModified>Y</ChartModified>"))) << summary(xml).toStdString();
    EXPECT_TRUE(xml.contains(correctedMode())) << correctedMode().toStdString();
}

} // namespace
