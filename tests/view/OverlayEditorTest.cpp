/*
 * Runs the overlay editor as a user would, with mouse events on the chart picture, keys, the popup
 * menu and the dialogs. The fixture builds the controls and the editor, begin() fills an activity
 * list and opens the ring, and helpers turn times into picture points. Times are in half minutes,
 * 2880 to the day, so 600 is 05:00. Tests read the ring back as text such as "C0 T600" and, after
 * cancel or confirm, compare the canvas with the paper saved before the ring was drawn.
 */
#include "common/TestApplication.h"

#include "activities/TRecap.h"
#include "view/ChartPicture.h"
#include "view/ImageCanvas.h"
#include "view/OverlayEditor.h"
#include "view/TFormActParm.h"
#include "view/TFormMultiAct.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>

namespace {

// The chart picture of a 944-pixel chart shown at half size, with the controls modification mode writes to.
class EditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        m_canvas.resize(472, 472);
        QImage& image = m_canvas.image();
        // A fixed seed repeats the same specks on each run; they reveal a ring that is not taken
        // off exactly.
        QRandomGenerator rng(11);
        for (int i = 0; i < 472 * 472 / 10; ++i) {
            image.setPixel(rng.bounded(472), rng.bounded(472), qRgb(0, 0, 0));
        }
        m_paper = image.copy();
        m_picture.resize(472, 472);
        // The picture is given the address of the canvas's image, so what the editor draws on the
        // canvas is what the picture shows.
        m_picture.setImage(&m_canvas.image());
        // The handlers go through m_editor, which is created only at the end of this function, so
        // no mouse event may be sent before that.
        m_picture.mouseDown = [this](QMouseEvent* e) { m_editor->mouseDown(e->button(), e->position().toPoint()); };
        m_picture.mouseMove = [this](QMouseEvent* e) { m_editor->mouseMove(e->position().toPoint()); };
        m_picture.mouseUp = [this](QMouseEvent* e) { m_editor->mouseUp(e->button(), e->position().toPoint()); };
        m_picture.show();
        m_insert = m_popup.addAction(QStringLiteral("Insérer"));
        m_modify = m_popup.addAction(QStringLiteral("Modifier"));
        m_remove = m_popup.addAction(QStringLiteral("Supprimer"));
        m_dayStart = m_popup.addAction(QStringLiteral("Début Jour"));
        OverlayEditor::Controls c;
        c.canvas = &m_canvas;
        c.picture = &m_picture;
        c.name = &m_name;
        c.start = &m_start;
        c.end = &m_end;
        c.reportPanel = &m_panel;
        c.ok = &m_ok;
        c.cancel = &m_cancel;
        c.multiApply = &m_multi;
        c.popup = &m_popup;
        c.insert = m_insert;
        c.modify = m_modify;
        c.remove = m_remove;
        c.dayStart = m_dayStart;
        m_setup.kmEntry = true;
        // The editor works with this dialog by reference, so the dialog is created first here. It
        // is also declared first below, which makes it outlive the editor.
        m_dialog = std::make_unique<TFormActParm>(m_setup);
        m_editor = std::make_unique<OverlayEditor>(c, *m_dialog, nullptr);
        QObject::connect(m_editor.get(), &OverlayEditor::failed, [this](const QString& why) { m_failure = why; });
        QObject::connect(m_editor.get(), &OverlayEditor::edited, [this] { ++m_edits; });
        QObject::connect(m_editor.get(), &OverlayEditor::chartModified, [this] { ++m_modified; });
    }
    void TearDown() override {
        // The editor lets go of its ring before the activities are freed. After cancel or confirm
        // there may be nothing left to discard, and the call is made all the same.
        m_editor->discard();
        m_list.ClearAndFree();
    }

    // Each entry is kind, start and duration. The tests give entries that follow on without gaps
    // and add up to 2880.
    void begin(std::initializer_list<std::tuple<char, int, int>> acts) {
        for (const auto& [kind, start, duration] : acts) {
            m_list.add(TActivite::create(kind, start, duration));
        }
        OverlayGeometry g;
        // Chart coordinates are used here: centre and outer radius are 472, and the scale of 0.5
        // brings them to the 472-pixel picture.
        g.cx = g.cy = 472;
        g.xs = g.ys = 0.5f;
        g.outerRadius = 472;
        g.innerRadius = 442;
        m_ring = m_editor->begin(g, m_list, TCamembert::Options{});
    }
    // The picture point in the middle of the band at time t.
    QPoint at(int t) const {
        const double theta = std::numbers::pi - 2 * std::numbers::pi * (t + 0.5) / 2880;
        return QPoint(static_cast<int>(std::lround((472 + 457 * std::cos(theta)) * 0.5)),
                      static_cast<int>(std::lround((472 - 457 * std::sin(theta)) * 0.5)));
    }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button = Qt::LeftButton) {
        // Qt's conventions are kept: a release no longer counts the button as held, and a move
        // names no button but lists the held one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, p, m_picture.mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
        // sendEvent delivers at once, so the editor has already reacted when this returns.
        QApplication::sendEvent(&m_picture, &e);
    }
    void click(int t) {
        mouse(QEvent::MouseButtonPress, at(t));
        mouse(QEvent::MouseButtonRelease, at(t));
    }
    bool key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        // The event goes straight to the editor, so keyboard focus plays no part. The result tells
        // whether the key was used.
        return m_editor->keyPress(&e);
    }
    // Writes kind and start of each activity in ring order. Durations are left out, as each start
    // also marks the end of the activity before it.
    std::string text() const {
        std::ostringstream out;
        for (int i = 0; i < m_ring->count(); ++i) {
            out << (i ? " " : "") << m_ring->ring(i)->kind() << m_ring->ring(i)->start();
        }
        return out.str();
    }

    // Made first: the widgets below need the application.
    QApplication& m_application = testApplication();
    ImageCanvas m_canvas;
    QImage m_paper;
    ChartPicture m_picture;
    QLabel m_name, m_start, m_end;
    QWidget m_panel;
    QPushButton m_ok, m_cancel, m_multi;
    QMenu m_popup;
    QAction* m_insert = nullptr;
    QAction* m_modify = nullptr;
    QAction* m_remove = nullptr;
    QAction* m_dayStart = nullptr;
    // The dialog is built from this setup, so kmEntry has to be set before m_dialog is made.
    ActivityDialogSetup m_setup;
    std::unique_ptr<TFormActParm> m_dialog;
    std::unique_ptr<OverlayEditor> m_editor;
    std::unique_ptr<TCamembert> m_ring;
    TRecap m_list;
    QString m_failure;
    int m_edits = 0;
    int m_modified = 0;
};

TEST_F(EditorTest, DrawsTheRingAndCancelRestoresEveryPixel) {
    const QPoint workPixel = at(750);
    // A speck could lie on the pixel examined below, so it is painted white. The saved paper gets
    // the same change, or the comparison after cancel would fail.
    m_canvas.image().setPixel(workPixel, qRgb(255, 255, 255));
    m_paper.setPixel(workPixel, qRgb(255, 255, 255));
    begin({{'C', 0, 600}, {'T', 600, 300}, {'D', 900, 300}, {'R', 1200, 1680}});
    EXPECT_NE(m_canvas.image(), m_paper);
    EXPECT_TRUE(m_panel.isVisibleTo(&m_panel));
    // On white paper the band shows the activity's own colour (work: 0x00FFFF, red in the low byte).
    EXPECT_EQ(QColor(m_canvas.image().pixel(workPixel)), QColor(255, 255, 0));
    EXPECT_EQ(m_name.text(), QStringLiteral("Conduite")); // the first activity is current
    m_editor->cancel();
    EXPECT_EQ(m_canvas.image(), m_paper);
    EXPECT_FALSE(m_panel.isVisibleTo(&m_panel));
}

TEST_F(EditorTest, MouseDragMovesABoundaryAndEditsRestoreThePicture) {
    begin({{'C', 0, 600}, {'T', 600, 300}, {'D', 900, 300}, {'R', 1200, 1680}});
    // The press and release at 750 fall inside T, which runs from 600 to 900, and make it the
    // current activity.
    click(750); // select T
    EXPECT_EQ(m_name.text(), QStringLiteral("Travail"));
    EXPECT_EQ(m_start.text(), QStringLiteral("05:00"));
    // 900 is the boundary between T and D; hovering there changes the cursor before any button is
    // pressed.
    mouse(QEvent::MouseMove, at(900)); // hovering T's end: a resize cursor
    EXPECT_EQ(m_picture.cursor().shape(), Qt::SizeFDiagCursor);
    mouse(QEvent::MouseButtonPress, at(900));
    EXPECT_EQ(m_picture.cursor().shape(), Qt::SizeAllCursor);
    // The drag goes in small steps, as a real mouse would, so the ring is redrawn many times
    // before the release.
    for (int t = 910; t <= 1000; t += 10) {
        mouse(QEvent::MouseMove, at(t));
    }
    EXPECT_NE(m_end.text(), QStringLiteral("07:30")); // the end label follows the drag
    // The ring is asked for the time because one pixel of the half-size band covers about two time
    // steps, so the point for 1000 may read as a neighbouring value. It is asked before the
    // release changes anything.
    const int released = m_ring->timeAt(at(1000).x(), at(1000).y());
    mouse(QEvent::MouseButtonRelease, at(1000));
    EXPECT_EQ(text(), "C0 T600 D" + std::to_string(released) + " R1200");
    // Ten moves and one release count as a single edit, which is also what one undo takes back.
    EXPECT_EQ(m_edits, 1);
    EXPECT_EQ(m_modified, 1);
    EXPECT_TRUE(m_failure.isEmpty());
    // Undo and redo by key, then cancel: nothing of the ring is left on the picture.
    EXPECT_TRUE(key(Qt::Key_Z, Qt::ControlModifier));
    EXPECT_EQ(text(), "C0 T600 D900 R1200");
    EXPECT_TRUE(key(Qt::Key_Y, Qt::ControlModifier));
    EXPECT_EQ(text(), "C0 T600 D" + std::to_string(released) + " R1200");
    // Right moves the selection from T to the next activity, D.
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_EQ(m_name.text(), QStringLiteral("Disponibilité"));
    m_editor->cancel();
    EXPECT_EQ(m_canvas.image(), m_paper);
}

TEST_F(EditorTest, PopupInsertThroughTheDialog) {
    begin({{'C', 0, 600}, {'T', 600, 300}, {'R', 900, 1980}});
    click(650);
    // The right press falls on the selected T, where inserting, modifying and starting the day are
    // all possible.
    mouse(QEvent::MouseButtonPress, at(800), Qt::RightButton);
    EXPECT_TRUE(m_popup.isVisible());
    EXPECT_TRUE(m_insert->isEnabled());
    EXPECT_TRUE(m_modify->isEnabled());
    EXPECT_TRUE(m_dayStart->isEnabled());
    m_popup.hide();
    QString proposed;
    // trigger() does not return until the modal dialog closes. The timer is therefore set
    // beforehand and fires inside the dialog's own event loop, where it fills in the fields and
    // presses OK.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TFormActParm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        proposed = dialog->findChild<QLineEdit*>(QStringLiteral("EHDeb"))->text() + QStringLiteral("+") +
                   dialog->findChild<QLineEdit*>(QStringLiteral("EDuree"))->text();
        dialog->findChild<QRadioButton*>(QStringLiteral("ActiGroupItem1"))->click();
        auto* startUp = dialog->findChild<QWidget*>(QStringLiteral("SpinHDeb"))->findChild<QToolButton*>("Up");
        // Each click adds one minute, or two time units: 30 clicks move the start from 600 to 660.
        for (int i = 0; i < 30; ++i) {
            startUp->click(); // 05:00 -> 05:30
        }
        dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    m_insert->trigger();
    EXPECT_EQ(proposed.left(5), QStringLiteral("05:00"));
    // The new availability starts at 05:30 and lasts what the click proposed; the work before it stays.
    const std::string s = text();
    // The first 14 characters end just after the T that follows D. Its start depends on the
    // duration proposed from the clicked pixel, so it is not compared.
    EXPECT_EQ(s.substr(0, 14), "C0 T600 D660 T");
    EXPECT_EQ(m_modified, 1);
    EXPECT_TRUE(key(Qt::Key_Z, Qt::ControlModifier));
    // One undo removes the insertion as a whole, including the T split off behind it.
    EXPECT_EQ(text(), "C0 T600 R900");
    m_editor->cancel();
    EXPECT_EQ(m_canvas.image(), m_paper);
}

TEST_F(EditorTest, DeleteKeyAndConfirmWriteTheList) {
    begin({{'R', 0, 600}, {'C', 600, 300}, {'T', 900, 300}, {'R', 1200, 1680}});
    int asked = 0;
    // The callback stands in for a message box: it notes the number of the question and answers
    // yes, without which nothing should be deleted.
    m_editor->setQuestion([&](int number) {
        asked = number;
        return true;
    });
    click(1000);
    EXPECT_TRUE(key(Qt::Key_Delete));
    EXPECT_EQ(asked, 207);
    EXPECT_EQ(text(), "R0 C600 R900"); // the rest after it takes the deleted span
    m_editor->confirm(m_list);
    // The day begins after the leading rest, which joins the rest at the end.
    ASSERT_EQ(m_list.count(), 2);
    EXPECT_EQ(m_list.at(0)->kind(), 'C');
    EXPECT_EQ(m_list.at(0)->start(), 600);
    EXPECT_EQ(m_list.at(0)->duration(), 300);
    EXPECT_EQ(m_list.at(1)->start(), 900);
    // The rest from 900 to the end of the day lasts 1980, and the leading 600 are added to it:
    // 2580. With the 300 of C that makes 2880 again.
    EXPECT_EQ(m_list.at(1)->duration(), 2580);
    EXPECT_FALSE(m_editor->active());
    EXPECT_EQ(m_canvas.image(), m_paper);
}

TEST_F(EditorTest, MultiSelectAppliesAKindThroughItsDialog) {
    begin({{'C', 0, 600}, {'T', 600, 300}, {'C', 900, 300}, {'D', 1200, 300}, {'R', 1500, 1380}});
    m_editor->setMultiSelect(true);
    // In multiple selection a second click adds to the choice: 700 lies in T and 1300 in D, with a
    // C between them.
    click(700);
    click(1300);
    EXPECT_TRUE(m_multi.isEnabled());
    TFormMultiAct dialog(m_setup);
    // As with the insert dialog, the answer is queued before applyMulti opens the dialog and
    // blocks.
    QTimer::singleShot(0, [&] {
        dialog.findChild<QRadioButton*>(QStringLiteral("ActiGroupItem3"))->click();
        dialog.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    m_editor->applyMulti(dialog);
    // T and D turn into C and merge with the C activities around them: 600 + 300 + 300 + 300 =
    // 1500, where the rest begins.
    EXPECT_EQ(text(), "C0 R1500");
    // Applying the kind also ends multiple selection, so the next click selects a single activity
    // again.
    EXPECT_FALSE(m_ring->multiSelectMode());
    EXPECT_FALSE(m_multi.isEnabled());
    m_editor->cancel();
    EXPECT_EQ(m_canvas.image(), m_paper);
}

} // namespace
