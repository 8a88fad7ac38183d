/*
 * Puts the current chart into activity editing and takes it out again. enter() makes the dialogs
 * and the editor on first use, then hands the ring the editor builds to the chart record, and that
 * overlay alone tells whether the mode is on. confirm(), cancel() and abort() let the editor
 * finish with the ring before they clear the overlay, since the editor holds only a plain pointer
 * to it. List and overlay are looked up through the current chart index, so that index must not
 * change between entering and leaving.
 */
#include "view/ModificationMode.h"

#include "activities/HandlerGuard.h"
#include "activities/TextSource.h"
#include "engine/EngineState.h"
#include "engine/TDisque.h"
#include "view/ChartMarks.h"
#include "view/ChartToolbar.h"
#include "view/ImageCanvas.h"
#include "view/OverlayEditor.h"
#include "view/TFormActParm.h"
#include "view/TFormMultiAct.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

#include <cmath>
#include <iterator>

ModificationMode::ModificationMode(EngineState& state, ChartToolbar& toolbar, ChartMarks& marks, ImageCanvas& canvas,
                                   QWidget& picture, QWidget& window)
    : QObject(&window), m_state(state), m_toolbar(toolbar), m_marks(marks), m_canvas(canvas), m_picture(picture),
      m_window(window) {
    m_popup = new QMenu(&window);
    m_popup->setObjectName(QStringLiteral("PopupMenuAct"));
    // The object names are the keys ensureEditor() uses to find the four actions again. The
    // captions stand until a setup with language texts replaces them.
    for (const auto& [name, caption] : {std::pair{"Insrer1", "Insérer"}, std::pair{"Modifier1", "Modifier"},
                                        std::pair{"Supprimer1", "Supprimer"}, std::pair{"DbutJour1", "Début Jour"}}) {
        QAction* a = m_popup->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
    }
    connect(&m_toolbar, &ChartToolbar::multiClicked, this, &ModificationMode::multiClicked);
    connect(&m_toolbar, &ChartToolbar::multiApplyClicked, this, &ModificationMode::multiApplyClicked);
}

bool ModificationMode::active() const {
    return m_state.chart(m_state.currentChart).overlay() != nullptr;
}

// Can be called again, but an editor already made keeps its first texts and question box. A later
// setup reaches only what is read from m_editing at the time, such as the colours in enter() and
// the question in cancel().
void ModificationMode::setEditingSetup(const EditingSetup& setup) {
    m_editing = setup;
    if (setup.texts == nullptr) {
        return;
    }
    // The editing controls' language texts: the popup items, Cancel, MultiSelect and the apply hint.
    const auto text = [&setup](int number) { return QString::fromStdString(setup.texts->text(number)); };
    const QList<QAction*> items = m_popup->actions();
    // Matched by position with the order in which the constructor added the actions: the third,
    // Supprimer1, takes text 206. A new popup item needs its number at the same place here.
    const int itemTexts[] = {160, 161, 206, 162};
    for (qsizetype i = 0; i < items.size() && i < qsizetype(std::size(itemTexts)); ++i) {
        items[i]->setText(text(itemTexts[i]));
    }
    m_toolbar.cancel()->setText(text(158));
    m_toolbar.checkMulti()->setText(text(34));
    m_toolbar.multiApply()->setToolTip(text(35));
}

ActivityDialogSetup ModificationMode::activityDialogSetup() const {
    ActivityDialogSetup dialogs;
    dialogs.texts = m_editing.texts;
    dialogs.colours = m_editing.colours;
    dialogs.kmEntry = m_editing.kmEntry;
    dialogs.help = m_editing.help;
    dialogs.warn = m_editing.warn;
    return dialogs;
}

// Runs its body once, so the connections below are not doubled when the mode is entered again.
void ModificationMode::ensureEditor() {
    if (m_editor != nullptr) {
        return;
    }
    const ActivityDialogSetup dialogs = activityDialogSetup();
    m_actParm = new TFormActParm(dialogs, &m_window);
    m_multiAct = new TFormMultiAct(dialogs, &m_window);
    OverlayEditor::Controls c;
    c.canvas = &m_canvas;
    c.picture = &m_picture;
    c.name = m_toolbar.labelName();
    c.start = m_toolbar.labelStart();
    c.end = m_toolbar.labelEnd();
    c.reportPanel = m_toolbar.reportPanel();
    c.ok = m_toolbar.ok();
    c.cancel = m_toolbar.cancel();
    c.multiApply = m_toolbar.multiApply();
    c.popup = m_popup;
    c.insert = m_popup->findChild<QAction*>(QStringLiteral("Insrer1"));
    c.modify = m_popup->findChild<QAction*>(QStringLiteral("Modifier1"));
    c.remove = m_popup->findChild<QAction*>(QStringLiteral("Supprimer1"));
    c.dayStart = m_popup->findChild<QAction*>(QStringLiteral("DbutJour1"));
    m_editor = new OverlayEditor(c, *m_actParm, m_editing.texts, &m_window);
    m_editor->setQuestion(m_editing.ask);
    connect(m_editor, &OverlayEditor::edited, this, &ModificationMode::activitiesBeingEdited);
    connect(m_editor, &OverlayEditor::chartModified, this, &ModificationMode::chartModified);
    // The connection is direct within one thread, so abort() has already discarded the ring when
    // the editor's failing call returns.
    connect(m_editor, &OverlayEditor::failed, this, [this](const QString&) { abort(); });
    connect(m_editor, &OverlayEditor::multiSelectEnded, this, [this] { m_toolbar.checkMulti()->setChecked(false); });
}

void ModificationMode::enter() {
    // Sent before the loaded check, so the request goes out even when there is no chart to edit.
    emit rearViewCloseRequested();
    if (!m_editing.chartLoaded || !m_editing.chartLoaded()) {
        return;
    }
    ensureEditor();
    m_toolbar.showEditingControls();
    emit assignmentLocked(true);
    m_marks.clearActivityMarker();
    // Entering again while a ring exists only restores the controls and the lock; a new ring would
    // replace the edits made so far.
    if (active()) {
        return;
    }
    TDisque& chart = m_state.chart(m_state.currentChart);
    // Kept in a lambda so that RunHandler() can catch what any step throws.
    const auto begin = [&] {
        // Stays set until endDisplay(), independently of the ring's life.
        m_display = true;
        emit helpKeywordChanged(QStringLiteral("Idh_ModifWindow"));
        emit activityWindowsCloseRequested();
        // When both flags are set, only the dial is handled and the range flag keeps its value.
        if (chart.clockDialShown) {
            m_marks.drawClockDial();
        } else if (chart.readingRangeShown) {
            chart.readingRangeShown = false;
            m_marks.drawReadingRange(chart);
        }
        const int r = m_marks.chartRadius();
        OverlayGeometry g;
        // The chart's centre lies one radius from the left and top edges of the picture, hence the
        // same value for both coordinates.
        g.cx = g.cy = r;
        g.xs = m_canvas.xs();
        g.ys = m_canvas.ys();
        g.outerRadius = static_cast<std::int16_t>(r);
        // The band's width is a tenth of the resolution, rounded: at a resolution of 300 and a
        // radius of 500 it is 30 pixels, giving an inner radius of 470.
        g.innerRadius = static_cast<std::int16_t>(r - static_cast<int>(std::nearbyint(m_state.resolution * 0.1)));
        g.minDuration = chart.accuracy;
        g.timeOffset = static_cast<std::uint16_t>(chart.timeOffset);
        TCamembert::Options options;
        options.colours = m_editing.colours;
        options.multiActivityChange = m_editing.multiActivityChange;
        m_actParm->setChartHasConso(chart.hasConso);
        // The chart record takes over the ring here, and from this line active() is true.
        chart.setOverlay(m_editor->begin(g, m_state.activityList(m_state.currentChart), options));
        m_toolbar.checkMulti()->setChecked(false);
        m_toolbar.multiApply()->setEnabled(false);
        m_toolbar.multiApply()->hide();
        emit drawingStateReset();
        // Sent once before any edit, so listeners can take the starting activities from
        // editedActivities().
        emit activitiesBeingEdited();
    };
    if (RunHandler(begin, {}) != HandlerEnd::Completed) {
        abort();
    }
}

void ModificationMode::confirm() {
    emit assignmentLocked(false);
    // OK without a ring has nothing to write; it only releases the lock and resets the drawing
    // state.
    if (!active()) {
        emit resetRequested();
        return;
    }
    TDisque& chart = m_state.chart(m_state.currentChart);
    const auto confirmEdits = [&] {
        m_toolbar.checkMulti()->setChecked(false);
        m_editor->confirm(m_state.activityList(m_state.currentChart));
        // Must follow the editor's confirm(), which still reads the ring while exporting it.
        chart.setOverlay(nullptr);
        emit drawingStateReset();
        emit modificationConfirmed();
    };
    // The list may be partly written by then, so a new reading is requested after the abort.
    if (RunHandler(confirmEdits, {}) != HandlerEnd::Completed) {
        abort();
        emit readAgainRequested();
    }
    m_toolbar.showQueueControls();
    emit resetRequested();
}

void ModificationMode::cancel() {
    // A refused question leaves ring, lock and controls as they are. With no question box the
    // cancel goes ahead.
    if (m_editing.ask && !m_editing.ask(209)) {
        return;
    }
    emit assignmentLocked(false);
    TDisque& chart = m_state.chart(m_state.currentChart);
    const auto cancelEdits = [&] {
        m_toolbar.checkMulti()->setChecked(false);
        if (m_editor != nullptr) {
            m_editor->cancel();
        }
        chart.setOverlay(nullptr);
        emit modificationCancelled();
    };
    if (RunHandler(cancelEdits, {}) != HandlerEnd::Completed) {
        abort();
    }
    m_toolbar.showQueueControls();
    emit resetRequested();
}

// Discarding does not undo any drawing, so the plain chart is shown afresh afterwards. It also
// works before the editor exists.
void ModificationMode::abort() {
    if (m_editor != nullptr) {
        m_editor->discard();
    }
    TDisque& chart = m_state.chart(m_state.currentChart);
    chart.setOverlay(nullptr);
    // Taken before showPlainChart(), so the dial comes back even if that call changes the flag.
    const bool dial = chart.clockDialShown;
    m_marks.showPlainChart(chart);
    if (dial) {
        m_marks.drawClockDial();
    }
    emit resetRequested();
}

bool ModificationMode::key(QKeyEvent* event) {
    return active() && m_editor != nullptr && m_editor->keyPress(event);
}

// The target stays untouched when there is no editor or the editor has no ring.
void ModificationMode::editedActivities(TRecap& target) const {
    if (m_editor != nullptr) {
        m_editor->copyActivities(target);
    }
}

void ModificationMode::multiClicked() {
    if (m_editor == nullptr || !active()) {
        return;
    }
    const bool on = m_toolbar.checkMulti()->isChecked();
    m_editor->setMultiSelect(on);
    // Switching on shows no button here; it appears through the editor's setMultiApply().
    if (!on) {
        m_toolbar.multiApply()->setEnabled(false);
        m_toolbar.multiApply()->hide();
    }
}

void ModificationMode::multiApplyClicked() {
    // applyMulti() runs a modal dialog with its own event loop, so a click arriving while one is
    // open is turned away.
    if (m_editor == nullptr || !active() || ChartToolbar::refusedUnderModalDialog()) {
        return;
    }
    m_editor->applyMulti(*m_multiAct);
    m_toolbar.multiApply()->setEnabled(false);
    // If the ring fails during the apply, it is discarded and multiSelectEnded is not sent, so the
    // box is cleared here as well.
    m_toolbar.checkMulti()->setChecked(false);
}
