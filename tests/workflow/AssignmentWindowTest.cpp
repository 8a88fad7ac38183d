/*
 * Tests the assignment panel and the fault list dialog with real Qt widgets, found by object name
 * and operated by key presses, focus changes and clicks. Leaving a field is what makes the panel
 * check and take its value, so the helpers move the focus to a spare field and let the events run.
 * What is entered is then read back from the widgets, the chart and the assignment values.
 * Messages and unexpected errors go to recorders instead of the screen, so a test can also prove
 * that nothing was said.
 */
#include "assignment/AssignmentFixture.h"
#include "common/TestApplication.h"

#include "workflow/AssignmentPanel.h"
#include "workflow/TFormListFault.h"
#include "workflow/routes/VehicleChange.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <stdexcept>
#include <utility>

namespace {

class RecordingMessenger : public Messenger {
public:
    QStringList texts;
    bool failNextShow = false;
    void show(Icon, const QString&, const QString& text) override {
        texts << text;
        // The flag is cleared before the throw, so just one call fails and the next one works. The
        // text is recorded either way.
        if (std::exchange(failNextShow, false)) {
            throw std::runtime_error("message box failed");
        }
    }
    bool askOkCancel(Icon, const QString&, const QString& text) override {
        texts << text;
        return true;
    }
};

// Reads the next image into chart slot 1 as the engine would, and prepares the assignment of it.
class ReadingQueueHost : public RecordingQueueHost {
public:
    AssignmentPanel* panel = nullptr;
    void readSelectedImage() override {
        // The base class goes first because it decides whether an image is current. The model is
        // then prepared before the panel shows it; the other way round the panel would show the
        // values from before the reading.
        RecordingQueueHost::readSelectedImage();
        if (imageCurrent && panel != nullptr) {
            panel->model().PrepareAssignment();
            panel->showModel();
        }
    }
};

class RecordingFailures : public UnexpectedErrorReport {
public:
    QStringList whats;
    void reportUnexpectedError(const std::exception* error) override {
        // The error can be null when something other than a std::exception was thrown, and is then
        // recorded as a question mark.
        whats << (error != nullptr ? QString::fromUtf8(error->what()) : QStringLiteral("?"));
    }
};

} // namespace

class AssignmentWindowTest : public QueueFixture {
protected:
    void SetUp() override {
        // Widgets cannot be created before the application exists, which is also why the window is
        // a pointer filled here.
        testApplication();
        QueueFixture::SetUp();
        m_master = assignmentMasterData();
        m_window = std::make_unique<QWidget>();
        m_window->setWindowTitle(QStringLiteral("PENNWAY01"));
        m_window->resize(300, 330);
        // The window is the parent of the panel and of the spare field and deletes both, so their
        // raw pointers are not to be used after it is reset.
        m_panel = new AssignmentPanel(m_model, m_messenger, m_failures, m_window.get());
        m_panel->resize(300, 330);
        m_other = new QLineEdit(m_window.get()); // somewhere to move the focus to
        m_other->move(0, 310);
        m_panel->setMasterData(&m_master);
        m_panel->setChart(&m_engine.chart(1), &m_routes, &m_engine.previousChart());
        TRecap& list = m_engine.activityList(1);
        list.add(TActivite::create('R', 0, 720));
        list.add(TActivite::create('C', 720, 240, 80));
        list.add(TActivite::create('R', 960, 1920));
        SyncRoutesWithActivities(m_engine.chart(1), list); // as after a reading
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        // Focus events reach the fields only while the window is active. Without this wait the
        // tests that leave a field could fail at random.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    }
    void TearDown() override {
        // The window goes first, so the panel is gone before the chart and the activities it was
        // given. The routes let go of their activities before the list frees them.
        m_window.reset();
        m_engine.chart(1).clearRouteActivities();
        m_engine.activityList(1).ClearAndFree();
    }

    template <class T>
    T* find(const char* name) {
        T* w = m_window->findChild<T*>(QString::fromLatin1(name));
        // An ASSERT cannot be used in a function that returns a value, so a missing widget is
        // recorded as a failure and null is returned.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void leave(QWidget* w) {
        // The widget must hold the focus before it can lose it. Events are processed after each
        // step so that both changes have been handled when this returns.
        w->setFocus();
        QApplication::processEvents();
        m_other->setFocus();
        QApplication::processEvents();
    }
    void typeInto(QWidget* w, const QString& text) {
        w->setFocus();
        QApplication::processEvents();
        // The keys go to whichever widget has the focus after the request, since a widget may pass
        // its focus on to another.
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Replaces the field's text by typing, as an operator would.
    void retype(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        QApplication::processEvents();
        edit->selectAll();
        // The explicit Backspace matters when the new text is empty: no keys are typed then, and
        // the selected text would stay.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    void pick(const char* box, const QString& text) {
        auto* combo = find<QComboBox>(box);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand to reach the panel's handler.
        emit combo->activated(index);
    }

    // A fixed date keeps the tests independent of the day they run on; the latest date the picker
    // allows comes from it.
    FixedClock m_clock{LocalDateTime{2026, 12, 16, 9, 0}};
    MasterData m_master;
    EngineState m_engine;
    AssignmentValues m_values;
    // Built from the two members above it, so the order of declaration matters here.
    AssignmentPanelModel m_model{m_values, m_clock};
    ChartRoutes m_routes{m_engine.chart(1)};
    RecordingMessenger m_messenger;
    RecordingFailures m_failures;
    std::unique_ptr<QWidget> m_window; // made once the application exists
    AssignmentPanel* m_panel = nullptr;
    QLineEdit* m_other = nullptr;
};

TEST_F(AssignmentWindowTest, ControlsCarryTheirNames) {
    for (const char* name : {"GroupChart", "CBSocChauf", "CBChauf", "CBNomChauf", "EditVilDep", "EditVilArr",
                             "CheckBoxHome", "MskPickerDate", "CheckTDbl", "CBSocVehic", "CBVehic", "CBNomVehic",
                             "EdComment", "EditKmArr", "EditKmDep", "EdDistance", "LabelAll"}) {
        EXPECT_NE(m_window->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_FALSE(find<QComboBox>("CBChauf")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("CheckBoxHome")->isEnabled());
    EXPECT_EQ(find<QComboBox>("CBNomChauf")->count(), 5);
    EXPECT_EQ(find<QDateEdit>("MskPickerDate")->maximumDate(), QDate(2026, 12, 16));
}

TEST_F(AssignmentWindowTest, ExitsOfTheBoxesAndFields) {
    // An unknown typed name is emptied on leaving the box, without a message.
    auto* name = find<QComboBox>("CBNomChauf");
    typeInto(name, QStringLiteral("NOBODY"));
    leave(name);
    EXPECT_EQ(name->currentText(), QString());
    EXPECT_TRUE(m_messenger.texts.isEmpty());

    // A known name typed in lower case is taken: the code box shows its reference.
    typeInto(name, QStringLiteral("thwaite,samuel"));
    leave(name);
    EXPECT_EQ(name->currentText(), QStringLiteral("THWAITE,Samuel"));
    EXPECT_EQ(find<QComboBox>("CBChauf")->currentText(), QStringLiteral("PW013"));
    EXPECT_EQ(m_engine.chart(1).driverKey, "2");

    // The To place ticks Home Destination when it is the driver's home site.
    typeInto(find<QLineEdit>("EditVilArr"), QStringLiteral("goole port"));
    // The box is ticked while typing, before the field is left, and lower case is accepted.
    EXPECT_TRUE(find<QCheckBox>("CheckBoxHome")->isChecked());

    // The site box narrows the VRN list.
    pick("CBSocVehic", QStringLiteral("GOOLE PORT"));
    EXPECT_EQ(find<QComboBox>("CBNomVehic")->count(), 2);
    pick("CBNomVehic", QStringLiteral("PN72 GLE"));
    EXPECT_EQ(find<QComboBox>("CBVehic")->currentText(), QStringLiteral("PF23"));

    // Odometer fields take digits only; an emptied field becomes "0" on leaving it.
    auto* start = find<QLineEdit>("EditKmDep");
    auto* end = find<QLineEdit>("EditKmArr");
    retype(start, QStringLiteral("12a5-0"));
    // The letter and the dash are refused one by one, and the digits around them stay.
    EXPECT_EQ(start->text(), QStringLiteral("1250"));
    retype(end, QStringLiteral("1300"));
    leave(end);
    // 1300 - 1250 gives the distance. Emptying the end later makes it 0, which is below the start
    // and therefore not valid.
    EXPECT_EQ(find<QLineEdit>("EdDistance")->text(), QStringLiteral("50"));
    retype(end, QString());
    leave(end);
    EXPECT_EQ(end->text(), QStringLiteral("0"));
    EXPECT_TRUE(m_messenger.texts.isEmpty()); // end below start: no message until Save and Next
    EXPECT_FALSE(m_panel->model().valid);
}

TEST_F(AssignmentWindowTest, AHandlerThatFailsIsReportedAndThePanelTakesTheNextExit) {
    auto* start = find<QLineEdit>("EditKmDep");
    // Set in the model directly, because the field itself would not accept the letter.
    m_model.kmStart = QStringLiteral("12x"); // not a number: leaving the field tells the operator
    m_messenger.failNextShow = true;
    leave(start);
    // The exception from the message box ends in the error report instead of escaping through Qt's
    // event handling. The second exit shows that the handler still works: one message and no
    // further failure.
    EXPECT_EQ(m_failures.whats, QStringList{QStringLiteral("message box failed")});

    m_messenger.texts.clear();
    leave(start);
    EXPECT_EQ(m_messenger.texts.size(), 1);
    EXPECT_EQ(m_failures.whats.size(), 1);
}

TEST_F(AssignmentWindowTest, AssignmentIsShownAgainAfterNextAndBack) {
    writeScans({QStringLiteral("SCAN0001.BMP"), QStringLiteral("SCAN0002.BMP")});
    ReadingQueueHost host;
    host.directory = m_host.directory;
    host.panel = m_panel;
    ImageQueue queue(host);
    // The queue needs the host to be built and the host needs the queue, so this link is set
    // afterwards, before the files are listed.
    host.queue = &queue;
    ASSERT_TRUE(queue.ListBitmapFiles());

    pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
    pick("CBNomVehic", QStringLiteral("PN21 WFD"));
    auto* start = find<QLineEdit>("EditKmDep");
    auto* end = find<QLineEdit>("EditKmArr");
    retype(start, QStringLiteral("4000"));
    retype(end, QStringLiteral("4200"));
    typeInto(find<QLineEdit>("EditVilDep"), QStringLiteral("WAKEFIELD"));
    // This also takes the focus out of the place field typed into last, so its value has been
    // taken before the queue moves on.
    leave(end);

    // The first pass goes on to the second image and the next one returns to the first. After each
    // reading the entries must still be in the fields and also in the chart, where the single
    // route carries the end odometer.
    for (int step = 0; step < 2; ++step) {
        if (step == 0) {
            queue.BtnNextClick();
            EXPECT_EQ(queue.currentName(), QStringLiteral("SCAN0002.BMP"));
        } else {
            queue.BtnBackClick();
            EXPECT_EQ(queue.currentName(), QStringLiteral("SCAN0001.BMP"));
        }
        EXPECT_EQ(find<QComboBox>("CBNomChauf")->currentText(), QStringLiteral("HAWKSBY,Jonah")) << step;
        EXPECT_EQ(find<QComboBox>("CBChauf")->currentText(), QStringLiteral("PW011"));
        EXPECT_EQ(find<QComboBox>("CBNomVehic")->currentText(), QStringLiteral("PN21 WFD"));
        EXPECT_EQ(find<QComboBox>("CBVehic")->currentText(), QStringLiteral("PF21"));
        EXPECT_EQ(start->text(), QStringLiteral("4000"));
        EXPECT_EQ(end->text(), QStringLiteral("4200"));
        EXPECT_EQ(find<QLineEdit>("EditVilDep")->text(), QStringLiteral("WAKEFIELD"));
        EXPECT_EQ(m_engine.chart(1).driverKey, "0");
        EXPECT_EQ(m_engine.chart(1).vehicleKey, "0");
        ASSERT_EQ(m_engine.chart(1).routes.size(), 1u);
        EXPECT_EQ(m_engine.chart(1).routes.front()->endOdometer, 4200);
    }
    EXPECT_TRUE(m_messenger.texts.isEmpty());
}

class FaultListTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        m_master = assignmentMasterData();
    }
    template <class T>
    T* find(const char* name) {
        T* w = m_dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    MasterData m_master;
    AssignmentValues m_values;
    RecordingMessenger m_messenger;
    // Members are initialised before SetUp runs, so the application is created here, just before
    // the dialog that needs it.
    std::unique_ptr<TFormListFault> m_dialogOwner = (testApplication(), std::make_unique<TFormListFault>(m_messenger));
    TFormListFault& m_dialog = *m_dialogOwner;
};

TEST_F(FaultListTest, TickedRowsAreTheSelectionAfterOK) {
    // Only rows 0 to 4 exist, so 9 ticks nothing when the dialog opens and is gone from the
    // selection after OK.
    m_values.faultSelection = {0, 9}; // 9 is not in the list any more
    m_dialog.showFor(m_master, m_values, QDate(2026, 11, 10), 720, 2000);
    auto* list = find<QTreeWidget>("ListViewFault");
    ASSERT_EQ(list->topLevelItemCount(), 5);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("STYL"));
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    list->topLevelItem(4)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(m_values.faultSelection, QList<int>({0, 9})); // nothing taken before OK
    find<QPushButton>("BtnOK")->click();
    EXPECT_EQ(m_values.faultSelection, QList<int>({1, 4}));
    EXPECT_TRUE(m_dialog.isVisible());
    find<QPushButton>("BtnClear")->click();
    // Clearing acts on the stored selection at once, without another OK.
    EXPECT_TRUE(m_values.faultSelection.isEmpty());
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
}

TEST_F(FaultListTest, PortOperationsOfAnOvernightChart) {
    // 06:00 on 10 November to 04:00 on the 11th.
    m_dialog.showFor(m_master, m_values, QDate(2026, 11, 10), 720, 480);
    auto* pages = find<QTabWidget>("PageControl1");
    pages->setCurrentIndex(1);
    EXPECT_TRUE(find<QDateEdit>("DateTimePicker1")->isEnabled());
    EXPECT_EQ(find<QLineEdit>("MaskMin")->text(), QStringLiteral("06:00"));
    EXPECT_EQ(find<QDateEdit>("DateTimeMax")->date(), QDate(2026, 11, 11));
    auto* time = find<QLineEdit>("MaskHeur1");
    EXPECT_FALSE(time->isEnabled());
    find<QCheckBox>("CheckBox1")->click();
    EXPECT_TRUE(time->isEnabled());

    // 05:00 on the first day is refused; leaving the tab is refused too.
    time->setText(QStringLiteral("05:00"));
    find<QPushButton>("BtnOK2")->click();
    EXPECT_EQ(m_messenger.texts,
              QStringList(QStringLiteral("Port Operation must be between start time and end time of the chart")));
    EXPECT_TRUE(m_values.portOperations.isEmpty());
    pages->setCurrentIndex(0);
    // The page change is undone as long as the refused time stands; it goes through once the
    // operation has been accepted.
    EXPECT_EQ(pages->currentIndex(), 1);

    // 05:00 on the second day is not: typing 25:10 first shows 24:00, the arrows then step back an hour.
    find<QDateEdit>("DateTimePicker1")->setDate(QDate(2026, 11, 11));
    time->setFocus();
    time->setCursorPosition(0);
    QTest::keyClicks(time, QStringLiteral("2510"));
    // The entry is held to the end of the day as soon as it goes past it.
    EXPECT_EQ(time->text(), QStringLiteral("24:00"));
    time->setText(QStringLiteral("03:59"));
    auto* arrows = find<QSpinBox>("UpDown1");
    arrows->setValue(1);
    // One step up adds a minute, from 03:59 to 04:00. That is exactly the end of the chart on the
    // second day, and the end itself is still accepted.
    EXPECT_EQ(time->text(), QStringLiteral("04:00"));
    m_messenger.texts.clear();
    find<QPushButton>("BtnOK2")->click();
    EXPECT_TRUE(m_messenger.texts.isEmpty());
    ASSERT_EQ(m_values.portOperations.size(), 1);
    EXPECT_EQ(m_values.portOperations.first().date, QDate(2026, 11, 11));
    EXPECT_EQ(m_values.portOperations.first().time, QStringLiteral("04:00"));
    pages->setCurrentIndex(0);
    EXPECT_EQ(pages->currentIndex(), 0);

    // Shown again, the stored operation is ticked.
    m_dialog.showFor(m_master, m_values, QDate(2026, 11, 10), 720, 480);
    EXPECT_TRUE(find<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("CheckBox2")->isChecked());
    EXPECT_EQ(time->text(), QStringLiteral("04:00"));
}

TEST_F(FaultListTest, OneDayChartKeepsTheDateFieldsOnItsDate) {
    // The end of 2000 lies after the start of 720, so the chart stays within one date and there is
    // no other day to choose.
    m_dialog.showFor(m_master, m_values, QDate(2026, 11, 10), 720, 2000);
    EXPECT_FALSE(find<QDateEdit>("DateTimePicker1")->isEnabled());
    EXPECT_FALSE(find<QDateEdit>("DateTimePicker2")->isEnabled());
}
