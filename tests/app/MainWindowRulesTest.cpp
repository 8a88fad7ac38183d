// The main window's own rules as the client runs them on the demo installation: which buttons close the rear
// view, what Mode Modification and the accuracy spinner do in the chart window's modes, the assignment panel's
// page when a command leaves it, the fault list's modality and the fields shown after Save and Next.

#include "ClientWindowFixture.h"

#include "config/TFormSelectCompany.h"
#include "config/TParamDlg.h"
#include "engine/EngineState.h"
#include "print/TFormImprim.h"
#include "view/ActivityWindows.h"
#include "view/OverlayEditor.h"
#include "view/TFormActChg.h"
#include "view/TFormActIns.h"
#include "view/TFormDecHor.h"
#include "view/TFormDisk.h"
#include "view/TFormGraph.h"
#include "view/TFormImageRear.h"
#include "view/TFormSaisieKm.h"
#include "view/TFormTab.h"
#include "workflow/AssignmentPanel.h"
#include "workflow/TFormLec.h"
#include "workflow/TFormListFault.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Each test opens the client on the account it needs.
class MainWindowRulesTest : public ClientWindowFixture {
protected:
    MainWindowRulesTest() : ClientWindowFixture(false) {}
};

// Closes whatever modal dialog a command opened, as an operator pressing Escape would.
class ModalCloser {
public:
    ModalCloser() {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [] { closeModal(); });
        m_timer.start();
    }
    static void closeModal() {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
        }
    }

private:
    QTimer m_timer;
};

TEST_F(MainWindowRulesTest, EveryBarButtonButHelpQuitAndModificationClosesTheRearView) {
    open(2); // the account whose scans come in double-sided pairs
    TFormImageRear* rear = m_lec->rearView();
    ASSERT_NE(rear, nullptr);
    ModalCloser closer;
    // Help leaves it open.
    m_lec->session().runQueueCommand(QueueCommand::NextRightClick);
    ASSERT_TRUE(rear->isVisible());
    m_lec->button("BtnAide")->click();
    EXPECT_TRUE(rear->isVisible());

    // The calibration buttons come late (they start a calibration) and the account button last (it reloads).
    for (const char* name :
         {"BtnOuvrir", "BtnLecture", "BtnClock", "BtnAbout", "BtnTable", "BtnGraphe", "BtnAutoCalage", "BtnCircCalage",
          "BtnImprimer", "BtnglobalConfig", "BtnCalage", "BtnSAutoCalage", "BtnAffDisk"}) {
        ASSERT_TRUE(m_lec->session().imageCurrent()) << name;
        m_lec->session().runQueueCommand(QueueCommand::NextRightClick);
        ASSERT_TRUE(rear->isVisible()) << name;
        QPushButton* button = m_lec->button(QString::fromLatin1(name));
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        ModalCloser::closeModal(); // the fault list stays open after its button returns
        EXPECT_FALSE(rear->isVisible()) << name;
        if (QString::fromLatin1(name) == "BtnAbout" || QString::fromLatin1(name) == "BtnGraphe") {
            button->click(); // zoom mode and the graph back as they were
        }
    }
}

TEST_F(MainWindowRulesTest, ModeModificationIsRefusedDuringACalibration) {
    open();
    m_lec->button("BtnCalage")->click();
    ASSERT_TRUE(m_disk->calibrationMode());
    m_lec->button("BtnMAnu")->click();
    EXPECT_FALSE(m_disk->IsInModificationMode());
    EXPECT_TRUE(m_disk->calibrationMode());

    m_lec->button("BtnClock")->click(); // ends the calibration
    ASSERT_FALSE(m_disk->calibrationMode());
    m_lec->button("BtnMAnu")->click();
    EXPECT_TRUE(m_disk->IsInModificationMode());
}

TEST_F(MainWindowRulesTest, TheAccuracySpinnerSetsTheRingsMinimumDurationInModificationMode) {
    open();
    auto* spin = find<QSpinBox>(m_lec, "SpinPrecis");
    m_lec->button("BtnMAnu")->click();
    ASSERT_TRUE(m_disk->IsInModificationMode());
    ASSERT_NE(m_disk->overlayEditor()->ring(), nullptr);
    ASSERT_TRUE(spin->isEnabled());
    spin->setValue(spin->value() == 4 ? 5 : 4);
    EXPECT_EQ(m_disk->overlayEditor()->ring()->geometry().minDuration, spin->value() * 2);
    EXPECT_EQ(m_startup->state().chart(1).accuracy, spin->value() * 2);
}

// A command that leaves the VehicleChange page runs the page change's handling: what the CentreField page holds
// (the route page hands its odometers and places there) reaches the chart record.
TEST_F(MainWindowRulesTest, LeavingTheVehicleChangePageForACommandStoresTheCentreField) {
    open();
    pages()->setCurrentIndex(1);
    ASSERT_EQ(pages()->currentIndex(), 1);
    AssignmentPanelModel& model = m_lec->assignmentPanel()->model();
    model.kmStart = QStringLiteral("1000");
    model.kmEnd = QStringLiteral("1200");
    model.fromPlace = QStringLiteral("LEEDS");
    m_lec->button("BtnClock")->click();
    EXPECT_EQ(pages()->currentIndex(), 0);
    const TDisque& chart = m_startup->state().chart(1);
    EXPECT_EQ(chart.startOdometer, 1000);
    EXPECT_EQ(chart.endOdometer, 1200);
    EXPECT_EQ(chart.fromPlace, "LEEDS");
}

TEST_F(MainWindowRulesTest, TheChartCaptionCarriesTheDriverAndVehicleNames) {
    open();
    pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
    pick("CBNomVehic", QStringLiteral("PN21 WFD"));
    m_lec->button("BtnLecture")->click();
    const QString caption = m_disk->windowTitle();
    EXPECT_TRUE(caption.contains(QStringLiteral(" - HAWKSBY,Jonah - "))) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QStringLiteral(" : PN21 WFD ( "))) << caption.toStdString();
}

TEST_F(MainWindowRulesTest, TheFaultListIsModal) {
    open();
    m_lec->button("BtnTable")->click();
    TFormListFault* faults = m_lec->faultList();
    ASSERT_NE(faults, nullptr);
    EXPECT_TRUE(faults->isVisible());
    // The chart window and its Next button are out of reach until it closes.
    EXPECT_EQ(QApplication::activeModalWidget(), faults);
    find<QPushButton>(faults, "BtnClose")->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MainWindowRulesTest, AfterSaveAndNextTheDistanceIsNotNegative) {
    open();
    find<QDateEdit>(m_lec, "MskPickerDate")->setDate(QDate(2026, 11, 9));
    pick("CBNomChauf", QStringLiteral("HAWKSBY,Jonah"));
    pick("CBNomVehic", QStringLiteral("PN21 WFD"));
    retype("EditKmDep", QStringLiteral("182400"), Leave::ByEnter);
    retype("EditKmArr", QStringLiteral("182655"), Leave::ByEnter);
    EXPECT_EQ(fieldText("EdDistance"), QStringLiteral("255"));
    m_disk->button(TFormDisk::Accept)->click();
    ASSERT_EQ(m_lec->session().queue().currentName(), QStringLiteral("SCAN0002.BMP"))
        << m_messenger.texts().join(" | ").toStdString();

    // The start reading is carried and no end is entered yet.
    EXPECT_EQ(fieldText("EditKmDep"), QStringLiteral("182655"));
    EXPECT_EQ(fieldText("EdDistance"), QStringLiteral("0"));
    retype("EditKmArr", QStringLiteral("182700"), Leave::ByEnter);
    EXPECT_EQ(fieldText("EdDistance"), QStringLiteral("45"));
}

TEST_F(MainWindowRulesTest, TheClockHintFollowsTheDial) {
    open();
    const TDisque& chart = m_startup->state().chart(1);
    const auto expectHintOfDial = [&](const char* after) {
        // The key follows the hint, as on every button of the bar.
        EXPECT_EQ(m_lec->button("BtnClock")->toolTip(), chart.clockDialShown
                                                            ? QStringLiteral("Hide the clock dial (F4)")
                                                            : QStringLiteral("Show the clock dial (F4)"))
            << after;
    };
    m_lec->button("BtnClock")->click();
    ASSERT_TRUE(chart.clockDialShown);
    expectHintOfDial("the clock button");
    m_lec->button("BtnLecture")->click();
    expectHintOfDial("a reading");
    m_lec->button("BtnClock")->click();
    m_disk->button(TFormDisk::Next)->click();
    expectHintOfDial("the next chart");
    // The modification mode takes the dial off.
    if (!chart.clockDialShown) {
        m_lec->button("BtnClock")->click();
    }
    ASSERT_TRUE(chart.clockDialShown);
    m_lec->button("BtnMAnu")->click();
    ASSERT_TRUE(m_disk->IsInModificationMode());
    expectHintOfDial("modification mode");
}

// Every text the windows show, with whether an "&" in it would be shown as it stands (a label without a
// field to jump to, a caption, a hint) rather than as an underlined letter.
struct ShownText {
    QString where;
    QString text;
    bool ampersandShows;
};

QList<ShownText> shownTexts(QWidget* window) {
    QList<ShownText> texts;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        const QString where = w->window()->objectName() + "/" + w->objectName();
        if (w->isWindow()) {
            texts.append({where, w->windowTitle(), true});
        }
        if (!w->toolTip().isEmpty()) {
            texts.append({where + " (hint)", w->toolTip(), true});
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            texts.append({where, label->text(), label->buddy() == nullptr});
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            texts.append({where, button->text(), false});
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            texts.append({where, group->title(), false});
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                texts.append({where, tabs->tabText(i), false});
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < combo->count(); ++i) {
                texts.append({where, combo->itemText(i), true});
            }
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            for (int i = 0; i < tree->columnCount(); ++i) {
                texts.append({where, tree->headerItem()->text(i), true});
            }
        }
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        texts.append({window->objectName() + "/" + action->objectName(), action->text(), false});
    }
    return texts;
}

class ShownTextsTest : public MainWindowRulesTest, public ::testing::WithParamInterface<const char*> {};

// No window shows a language file's placeholder line, a French caption in English or an "&" as it stands.
TEST_P(ShownTextsTest, EveryWindowShowsItsTexts) {
    const QByteArray language = GetParam();
    editSettings("LANG=ENG", "LANG=" + language);
    open();
    // The windows made on first use: the fault list, the chart window's editing dialogs, the print preview.
    m_lec->button("BtnTable")->click();
    ModalCloser::closeModal();
    m_lec->button("BtnMAnu")->click();
    ASSERT_TRUE(m_disk->IsInModificationMode());
    m_lec->printDialog()->findChild<QPushButton*>("BtnPreview")->click();
    ActivityWindows& activity = *m_lec->activityWindows();
    {
        ModalCloser closer;
        activity.chooseKind('C'); // makes the kind chooser and the insert dialog
    }

    const QList<QWidget*> windows = {m_lec,
                                     m_disk,
                                     m_lec->parametersDialog(),
                                     m_lec->accountDialog(),
                                     m_lec->rearView(),
                                     m_lec->faultList(),
                                     m_lec->timeLagDialog(),
                                     m_lec->distanceDialog(),
                                     m_lec->printDialog(),
                                     &activity.table(),
                                     &activity.graph(),
                                     activity.insertDialog(),
                                     activity.kindChooser()};
    const QRegularExpression placeholder(QStringLiteral("^Line [0-9]+$"));
    const QStringList french = {"Paramètres", "Annuler", "Nom", "Conduite", "Travail", "Dispo"};
    QStringList faults;
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        for (const ShownText& t : shownTexts(window)) {
            const QString plain = QString(t.text).remove(QLatin1Char('&')).trimmed();
            if (placeholder.match(t.text.trimmed()).hasMatch()) {
                faults << t.where + ": placeholder " + t.text;
            }
            if (language == "ENG" && french.contains(plain)) {
                faults << t.where + ": French " + t.text;
            }
            if (t.ampersandShows && QString(t.text).remove(QStringLiteral("&&")).contains(QLatin1Char('&'))) {
                faults << t.where + ": shows " + t.text;
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    if (language == "FRA") {
        EXPECT_EQ(m_lec->rearView()->windowTitle(), QStringLiteral("Verso du disque"));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShownTextsTest, ::testing::Values("ENG", "FRA"));

// The chart window's toolbar in modification mode: the selection's report, the multi-select box and its
// button, OK and Cancel side by side.
TEST_F(MainWindowRulesTest, TheModificationToolbarsControlsDoNotOverlap) {
    open();
    m_lec->button("BtnMAnu")->click();
    ASSERT_TRUE(m_disk->IsInModificationMode());
    QWidget* toolbar = find<QWidget>(m_disk, "ToollBarPanel");
    QList<QWidget*> controls;
    for (const char* name :
         {"CheckMulti", "LabelNomActi", "LabelDActi", "Label1", "LabelFActi", "OKBtn", "CancelBtn"}) {
        QWidget* w = find<QWidget>(m_disk, name);
        ASSERT_TRUE(w->isVisibleTo(m_disk)) << name;
        controls.append(w);
    }
    // The apply button shows while the multi-selection is on; it must fit as well.
    controls.append(find<QWidget>(m_disk, "BtnMultiApply"));
    const auto placed = [toolbar](const QWidget* w) { return QRect(w->mapTo(toolbar, QPoint(0, 0)), w->size()); };
    for (qsizetype i = 0; i < controls.size(); ++i) {
        EXPECT_TRUE(toolbar->rect().contains(placed(controls[i]))) << controls[i]->objectName().toStdString();
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(placed(controls[i]).intersects(placed(controls[j])))
                << controls[i]->objectName().toStdString() << " / " << controls[j]->objectName().toStdString();
        }
    }
}

TEST_F(MainWindowRulesTest, TheRearViewOpensOnTheScreen) {
    open(2);
    m_lec->session().runQueueCommand(QueueCommand::NextRightClick);
    TFormImageRear* rear = m_lec->rearView();
    ASSERT_TRUE(rear->isVisible());
    // Its zoom button shows a drawn magnifier, whatever the fonts carry.
    EXPECT_FALSE(find<QToolButton>(rear, "SpeedZoom")->icon().isNull());
    const QRect screen = rear->screen()->availableGeometry();
    const QRect frame = rear->frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.x() << "," << screen.y() << " "
                                        << screen.width() << "x" << screen.height();
}

// On a screen 800 pixels high the modes list still shows a useful number of activities.
TEST_F(MainWindowRulesTest, TheModesListShowsRowsOnALowScreen) {
    ClientStartup::Options o;
    o.programDirectory = programDir();
    o.appData = appData();
    o.splash = false;
    o.screenHeight = 800;
    m_startup = std::make_unique<ClientStartup>(o, m_messenger, m_programEnd);
    ASSERT_TRUE(m_startup->createWindows());
    m_lec = m_startup->mainWindow();
    m_lec->show();
    m_lec->session().FirstActivation();
    ASSERT_TRUE(m_lec->session().imageCurrent());
    pages()->setCurrentIndex(1);
    ASSERT_EQ(pages()->currentIndex(), 1);
    QApplication::processEvents();
    auto* grid = find<QTableWidget>(m_lec, "ActiString");
    ASSERT_GT(grid->rowCount(), 6);
    EXPECT_GE(grid->viewport()->height() / grid->rowHeight(0), 6) << grid->viewport()->height();
}

} // namespace
