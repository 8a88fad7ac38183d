// The main window's wiring: the session's signals, the chart window's commands, the dialogs both windows
// open and the assignment tabs. The handlers they reach live in TFormLec.cpp.
#include "workflow/TFormLec.h"

#include "activities/ProgramTitle.h"
#include "activities/TextSource.h"
#include "archive/ChartArchive.h"
#include "config/Installation.h"
#include "config/LocaliseForm.h"
#include "config/TFormSelectCompany.h"
#include "config/TParamDlg.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "print/SessionReport.h"
#include "print/TFormImprim.h"
#include "view/ActivityWindows.h"
#include "view/ChartCorrections.h"
#include "view/TFormDecHor.h"
#include "view/TFormDisk.h"
#include "view/TFormGraph.h"
#include "view/TFormImageRear.h"
#include "view/TFormSaisieKm.h"
#include "view/TFormTab.h"
#include "workflow/AssignmentPanel.h"
#include "workflow/ChecksPanel.h"
#include "workflow/MainWindowPanels.h"
#include "workflow/MainWindowTexts.h"
#include "workflow/TFormDriverHours.h"
#include "workflow/TFormListFault.h"
#include "workflow/VehicleChangePanel.h"
#include "workflow/routes/PageChange.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString kTitle = QString::fromLatin1(kProgramTitle);

// The steps of a tab change of the assignment panel, carried out by the main window's parts.
class AssignmentPageChange : public PageChangeHost {
public:
    AssignmentPageChange(TFormLec& lec, ChartSession& session, TFormDisk* disk, VehicleChangePanel& panel)
        : m_lec(lec), m_session(session), m_disk(disk), m_panel(panel) {}

    // The rear view belongs to the main window, so this step goes back to it instead of to the
    // panel.
    void closeRearView() override { m_lec.closeRearView(); }
    // False while no chart window is attached; the null test has to come first.
    bool modificationShown() const override { return m_disk && m_disk->modificationDisplay(); }
    bool imageCurrent() const override { return m_session.imageCurrent(); }
    void vehicleCodeClick() override { m_panel.ComboImVExit(); }
    void eraseActivityMarker() override { m_panel.clearMarker(); }
    void applyCentreField() override { m_session.assignment().model().CommitAssignment(false); }
    void refillModesGrid() override { m_panel.FillModesGrid(); }
    void gridSelection(int& top, int& bottom) const override { m_panel.readSelection(top, bottom); }
    void displaySelectionOnDisc(int i, int j) override { m_panel.ShowSelectionOnDisc(i, j); }
    void displaySelectionInfo(int a, int b) override { m_panel.ShowSelectionInfo(a, b); }
    // Qt keeps a current row even when nothing is selected, so the selection is tested first.
    // Without that test a list with no selected route could still report the row last used instead
    // of -1.
    int selectedRoute() const override {
        return m_panel.routeList()->selectedItems().isEmpty() ? -1 : m_panel.routeList()->currentRow();
    }
    void selectRoute(int index) override { m_panel.routeList()->setCurrentRow(index); }
    void routeListClick() override { m_panel.ListTournClick(); }
    // Gives the first and last row of a route and leaves both outputs untouched when it returns
    // false. The index is checked here, so the -1 of selectedRoute() may be passed on. With three
    // routes, 0 to 2 succeed while -1 and 3 fail.
    bool routeRows(int index, int& first, int& last) const override {
        const auto& routes = m_session.chart().routes;
        if (index < 0 || index >= static_cast<int>(routes.size())) {
            return false;
        }
        first = routes[static_cast<std::size_t>(index)]->firstRow;
        last = routes[static_cast<std::size_t>(index)]->lastRow;
        return true;
    }

private:
    TFormLec& m_lec;
    ChartSession& m_session;
    // Null while no chart window is attached. The other parts are references because they must
    // exist for as long as this object does.
    TFormDisk* m_disk;
    VehicleChangePanel& m_panel;
};

// The language texts of the session for the windows that take numbered texts.
class SessionTextSource : public TextSource {
public:
    // Keeps a reference only, so the session must outlive this object. Each text is asked of the
    // session at the moment it is needed and nothing is stored here.
    explicit SessionTextSource(const ChartSession& session) : m_session(session) {}
    std::string text(int number) const override { return m_session.translatedText(number); }

private:
    const ChartSession& m_session;
};

} // namespace

// Connects what does not depend on a chart window. The results panel must already exist, as its
// checks panel is fetched at once, while the vehicle and assignment panels are looked up only when
// a signal arrives. Handlers that use m_disk test it, because signals can come before a chart
// window is attached.
void TFormLec::connectSession() {
    ChartSession* s = &m_session;
    connect(s, &ChartSession::message, this, &TFormLec::showOperatorMessage);
    connect(s, &ChartSession::beepRequested, this, [] { QApplication::beep(); });
    // Waits may nest. Each start puts one more cursor on Qt's stack of override cursors and counts
    // it, so two starts and one end leave the wait cursor showing.
    connect(s, &ChartSession::waitStarted, this, [this] {
        ++m_waitDepth;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    });
    connect(s, &ChartSession::waitEnded, this, [this] {
        // Only cursors counted above are taken off. An end without a start must not remove an
        // override cursor that another part of the program has set.
        if (m_waitDepth > 0) {
            --m_waitDepth;
            QGuiApplication::restoreOverrideCursor();
        }
    });
    connect(s, &ChartSession::enablesChanged, this, &TFormLec::UpdateButtons);
    connect(s, &ChartSession::mainWindowRefresh, this, [this] { update(); });
    connect(s, &ChartSession::mainWindowShowRequested, this, [this] { show(); });
    connect(s, &ChartSession::chartShown, this, &TFormLec::showChartOfSession);
    connect(s, &ChartSession::totalsChanged, m_results, &ResultsPanel::showTotals);
    connect(s, &ChartSession::checksChanged, m_results->checks(), &ChecksPanel::showChecks);
    connect(m_results->checks(), &ChecksPanel::markSpansChanged, this,
            [this](bool mark, const std::vector<ConfidenceSpan>& spans) {
                // When marking is switched off the chart window still gets a call, with an empty
                // list, so that it learns the spans are no longer wanted.
                if (m_disk) {
                    m_disk->setMarkedSpans(mark ? spans : std::vector<ConfidenceSpan>{});
                }
            });
    connect(m_results->checks(), &ChecksPanel::driverReportWanted, this, [this] {
        // Account and assignment are read when the report is asked for, so the form opens with the
        // values of that moment. It lives on the stack and exec() blocks until it is closed. The
        // driver's key is converted only when a driver is assigned; otherwise -1 is passed.
        const AccountSettings& account = m_session.activeAccount();
        const AssignmentValues& values = m_session.assignment().values();
        TFormDriverHours form(
            m_session.masterData(),
            {account.identifier, ChartArchive::archivePath(account.baseDirectory), account.chartDataDirectory},
            values.driverAssigned() ? values.driverKey.toInt() : -1, this);
        form.translate(translationFile());
        form.exec();
    });
    // An empty identifier leaves the window title as it was, while the navigation hints are set in
    // either case.
    connect(s, &ChartSession::accountActivated, this, [this](const QString& identifier, const QueueOptions& options) {
        if (m_disk) {
            m_disk->setNavigationHints(options);
        }
        if (!identifier.isEmpty()) {
            setWindowTitle(identifier);
        }
    });
    connect(s, &ChartSession::clockCommand, this, &TFormLec::BtnClockClick);
    connect(s, &ChartSession::programEndRequested, this, &TFormLec::endProgram);
    connect(s, &ChartSession::languageChoiceNeeded, this, &TFormLec::BtnglobalConfigClick);
    connect(s, &ChartSession::rearViewRequested, this, &TFormLec::showRearView);
    connect(s, &ChartSession::rearViewCloseRequested, this, &TFormLec::closeRearView);
    // A second handler of the same signal. Qt runs them in the order they were connected, so title
    // and hints are set before the vehicle boxes are filled. It needs neither argument of the
    // signal and leaves them out.
    connect(s, &ChartSession::accountActivated, this, [this] {
        m_vehicleChange->fillVehicleBoxes(m_session.masterData(), m_assignment->hiddenText(QStringLiteral("LabelAll")));
    });
    connect(s, &ChartSession::activitiesEdited, this, [this] { m_vehicleChange->FillModesGrid(); });
}

// Connects one chart window and creates the rear view that goes with it. m_disk and the vehicle
// panel must be set beforehand. Run it once for a given window: a second run would make each
// lambda handler fire twice and create another rear view.
void TFormLec::connectChartWindow() {
    TFormDisk* d = m_disk;
    ChartSession* s = &m_session;
    // The chart window is the context object of this connection, so Qt drops the connection when
    // the window is destroyed and the captured pointer is not used after that.
    connect(s, &ChartSession::queueButtonsChanged, d, [d](const ImageQueue::Buttons& b) {
        d->setQueueButtons(b.back, b.next, b.accept, b.deleteNext, b.refresh);
    });
    connect(s, &ChartSession::dialMarksOutdated, d, &TFormDisk::redrawDialMarks);
    connect(s, &ChartSession::activityMarkerCleared, d, &TFormDisk::ClearActivityMarker);
    connect(s, &ChartSession::drawingStateReset, d, &TFormDisk::ResetDrawingState);
    connect(d, &TFormDisk::queueCommand, this,
            [this](QueueCommand c) { guarded([&] { m_session.runQueueCommand(c); }); });
    // The new setting is stored before BtnLectureClick runs, the same handler that serves
    // readAgainRequested. In the other order that handler would run with the old setting.
    connect(d, &TFormDisk::invertToggled, this, [this](bool invert) {
        m_session.setInvertColours(invert);
        BtnLectureClick();
    });
    connect(d, &TFormDisk::centreChosen, this, &TFormLec::chooseCentre);
    connect(d, &TFormDisk::helpKeywordChanged, this, [this](const QString& keyword) { m_helpKeyword = keyword; });
    connect(d, &TFormDisk::drawingStateReset, this, &TFormLec::UpdateButtons);
    connect(d, &TFormDisk::readStateTouched, s, &ChartSession::markRead);
    connect(d, &TFormDisk::assignmentLocked, this,
            [this](bool locked) { SetAssignmentPanel(locked ? QStringLiteral("no") : QStringLiteral("yes")); });
    connect(d, &TFormDisk::chartModified, s, &ChartSession::setChartModified);
    connect(d, &TFormDisk::activitiesBeingEdited, this, [this] {
        // The Results box follows every edit.
        TRecap edited;
        m_disk->editedActivities(edited);
        m_session.showTotalsOf(edited);
        // The list is local to this handler and its contents are released by hand. This has to
        // stay last, since showTotalsOf works from them.
        edited.ClearAndFree();
    });
    // The session takes over the confirmed activities first, so that the buttons and the
    // recomputation work from them and not from the state before the edit.
    connect(d, &TFormDisk::modificationConfirmed, this, [this] {
        m_session.activitiesConfirmed();
        UpdateButtons();
        guarded([this] { m_session.RecomputeAfterEdit(); });
    });
    // The modified mark is cleared last, so a cancelled edit leaves the chart unmodified whatever
    // the recomputation did to the mark.
    connect(d, &TFormDisk::modificationCancelled, this, [this] {
        guarded([this] { m_session.RecomputeAfterEdit(); });
        m_session.clearChartModified();
    });
    connect(d, &TFormDisk::readAgainRequested, this, &TFormLec::BtnLectureClick);
    connect(d, &TFormDisk::activityWindowsCloseRequested, this, [this] {
        // Still empty when these connections are made, because attachChartWindow creates the
        // activity windows only after connecting.
        if (m_activityWindows) {
            m_activityWindows->hideBoth();
        }
    });
    connect(d, &TFormDisk::rearViewCloseRequested, this, &TFormLec::closeRearView);
    connect(m_vehicleChange, &VehicleChangePanel::discMarkerWanted, d, [d](int from, int to) {
        // The pen is chosen before drawing, here as in markActivity, so the marker does not depend
        // on what was drawn last.
        d->SetMarkerPen();
        d->DrawActivityMarker(from, to);
    });
    connect(m_vehicleChange, &VehicleChangePanel::discMarkerCleared, d, &TFormDisk::ClearActivityMarker);
    m_rear = new TFormImageRear(m_state, d, this);
    // A widget with a parent is normally shown inside it. The flag makes the rear view a window of
    // its own, while the main window remains its parent and deletes it.
    m_rear->setWindowFlag(Qt::Window);
    LocaliseForm(m_rear, translationFile());
    connect(m_rear, &TFormImageRear::helpRequested, this, [this](const QString& keyword) {
        m_helpKeyword = keyword;
        showHelp();
    });
}

// Takes the chart window, or null when there is none. m_disk is set first because both calls below
// rely on it, connectChartWindow directly and the dialogs through their hooks.
void TFormLec::attachChartWindow(TFormDisk* disk) {
    m_disk = disk;
    m_session.setUserInterfaceReady(disk != nullptr);
    if (disk) {
        connectChartWindow();
        createChartDialogs();
        addButtonShortcuts(disk);
    }
}

// Builds the activity windows and the chart dialogs once; a later call returns at the first test.
// The hooks capture the main window and not the chart window, so they use whichever chart window
// m_disk points to when they are called.
void TFormLec::createChartDialogs() {
    if (m_activityWindows) {
        return;
    }
    // Created before the dialogs, since each of them is handed a reference to it. It has to stay
    // in place for as long as they do.
    m_texts = std::make_unique<SessionTextSource>(m_session);
    ActivityWindows::Hooks hooks;
    hooks.setChartModified = [this] { m_session.setChartModified(); };
    hooks.dialogSetup = [this] { return m_disk->activityDialogSetup(); };
    // Edits may free activities the routes point at: they follow every edit; hiding draws the chart again.
    hooks.listEdited = [this] { m_session.activitiesConfirmed(); };
    hooks.afterEdits = [this] {
        guarded([this] {
            m_session.RecomputeAfterEdit();
            m_session.activitiesConfirmed();
        });
    };
    hooks.setButtonHint = [this](const QString& name, int number) {
        // A name that matches no button is passed over.
        if (QPushButton* b = button(name)) {
            b->setToolTip(text(number));
        }
    };
    hooks.showHelp = [this](const QString& keyword) {
        m_helpKeyword = keyword;
        showHelp();
    };
    // Moves the marker to one activity. The old marker is cleared first in every case, so passing
    // null just removes it.
    hooks.markActivity = [this](const TActivite* a) {
        if (!m_disk) {
            return;
        }
        m_disk->ClearActivityMarker();
        if (a != nullptr) {
            const int offset = m_session.chart().timeOffset;
            m_disk->SetMarkerPen();
            // Both ends are shifted by the chart's time offset and wrapped at 2880. Start 2800,
            // duration 60 and offset 60 give 2860 and 2920, which wraps to 40, so the second value
            // can be smaller than the first.
            m_disk->DrawActivityMarker((a->start() + offset) % 2880, (a->start() + a->duration() + offset) % 2880);
        }
    };
    m_activityWindows = std::make_unique<ActivityWindows>(m_state, m_session, *m_texts, *this, hooks, this);
    m_decHor = std::make_unique<TFormDecHor>(*m_texts, this);
    m_saisieKm = std::make_unique<TFormSaisieKm>(*m_texts, this);
    ReportSource source;
    // Runs for each report request and reads the assignment and the engine state at that moment,
    // so nothing has to be passed on when they change.
    source.fill = [this](const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                         ReportPictures& pictures) {
        // The assignment as the CentreField tab shows it, what Save and Next would save.
        ChartAssignment& a = m_session.assignment();
        return FillSessionReport(m_state, ReportAssignmentOf(a.shownValues(), a.masterData()), *m_texts, parts, zoom,
                                 previous, report, pictures);
    };
    source.chartShownAgain = [this] { m_session.initialiseFirstChart(); };
    source.showHelp = [this](const QString& keyword) {
        m_helpKeyword = keyword;
        showHelp();
    };
    m_imprim = std::make_unique<TFormImprim>(*m_texts, source, m_state.resolution, this);
    // Its numbered texts come from the language's text table; its hints from the translation file.
    LocaliseForm(m_imprim.get(), translationFile());
}

// Links the assignment model with its panel. Both must exist, along with the tab widget by the
// time a signal asks for a page.
void TFormLec::connectAssignment() {
    ChartAssignment& a = m_session.assignment();
    // The model has names fitted by the panel through this callback, so it needs no knowledge of
    // the panel itself.
    a.setNameFitter([this](const QString& name) { return m_assignment->fitName(name); });
    connect(&a, &ChartAssignment::shownValuesChanged, m_assignment, &AssignmentPanel::showModel);
    // Page 0 is the CentreField tab; assignmentPageChanging relies on the same numbering, with 1
    // for the vehicle change.
    connect(m_assignment, &AssignmentPanel::centreFieldWanted, this, [this] { m_pages->setCurrentIndex(0); });
    connect(m_assignment, &AssignmentPanel::assignmentStored, this, &TFormLec::redrawAfterAssignment);
    // A new chart's routes: the modes list shows its rows, all of them selected, and the marker goes.
    connect(m_assignment, &AssignmentPanel::routesReady, this, [this] {
        // The order matters: the rows must be there before they can be selected, and clearing
        // comes last so that a marker drawn because of the selection goes too.
        m_vehicleChange->FillModesGrid();
        m_vehicleChange->BtnTouSelClick();
        m_vehicleChange->clearMarker();
    });
    connect(&m_session, &ChartSession::centreFieldPageWanted, this, [this] { m_pages->setCurrentIndex(0); });
    connect(&m_session, &ChartSession::endOdometerFocusWanted, this,
            [this] { m_assignment->focusField(AssignmentPanelHost::Field::EndKm); });
}

// Both dialogs are children of the main window and are deleted with it. They read and write the
// installation's settings, so the handlers below carry applied changes over to the open windows.
void TFormLec::createDialogs() {
    m_paramDlg = new TParamDlg(m_installation, m_boxes, this);
    m_selectCompany = new TFormSelectCompany(m_installation.settings(), m_boxes, this);
    const auto help = [this](const QString& keyword) {
        m_helpKeyword = keyword;
        showHelp();
    };
    connect(m_paramDlg, &TParamDlg::helpRequested, this, help);
    connect(m_selectCompany, &TFormSelectCompany::helpRequested, this, help);
    connect(m_paramDlg, &TParamDlg::analysisApplied, this, &TFormLec::showChoicesFromSettings);
    connect(m_paramDlg, &TParamDlg::tachographsApplied, this, [this] {
        // The list of names is renewed before the chart's own type is shown, so that the type is
        // looked up among the new names.
        m_choices->setTachographNames(m_installation.tachographs().tachographNames());
        const auto& colours = m_installation.settings().colours();
        m_results->showColours({colours.activity(0), colours.activity(1), colours.activity(2), colours.activity(3)});
        const TDisque& c = m_session.chart();
        // Half the accuracy in whole numbers, but at least 1: an accuracy of 5 shows 2, and an
        // accuracy of 1 would give 0 and shows 1.
        m_choices->showChartValues(c.tachographType, std::max(1, c.accuracy / 2));
    });
    connect(m_selectCompany, &TFormSelectCompany::navigationHintsChanged, this, [this] {
        if (m_disk) {
            m_disk->setNavigationHints(m_session.queueOptions());
        }
    });
    connect(m_selectCompany, &TFormSelectCompany::accountReloadRequested, this,
            [this] { guarded([this] { m_session.ReloadAccount(); }); });
}

// Takes the index of the page being left, 1 for the vehicle change and any other value for
// CentreField, and returns the decision of PageCentreFieldChanging. The host holds only references
// and a pointer, so building a new one for each change costs little and picks up the current
// m_disk.
bool TFormLec::assignmentPageChanging(int leaving) {
    AssignmentPageChange host(*this, m_session, m_disk, *m_vehicleChange);
    return PageCentreFieldChanging(host, leaving == 1 ? AssignmentPage::VehicleChange : AssignmentPage::CentreField);
}
