/*
 * Joins the activity table and the linear graph to the engine's state and to the hooks of the
 * windows around them. Requests from either window arrive through the link methods, which work on
 * whichever chart is current at that moment. An edit goes first to the listEdited hook and then to
 * a refresh of both windows, while a selection goes to both windows and then to the disc. A hook
 * that was not supplied is skipped, and the two dialogs are made only when first needed.
 */
#include "view/ActivityWindows.h"

#include "activities/ActivityKinds.h"
#include "activities/DayTotals.h"
#include "activities/TextSource.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "view/TFormActChg.h"
#include "view/TFormActIns.h"
#include "view/TFormGraph.h"
#include "view/TFormTab.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace {

// Built anew for each operation, so the slot is that of the chart current at the time; a context
// must not be kept across a change of chart.
DayTotalsContext totalsOf(EngineState& state, EngineHost& host) {
    const int slot = state.currentChart;
    return DayTotalsContext{state.activityList(slot), state.dayTotals(slot), state.chart(slot).dayStart,
                            state.chart(slot).dayEnd, state.totalsCopies,    host.dayTotalsView(),
                            host.timeSeparator()};
}

} // namespace

// Both windows receive *this while it is still being built. The references and hooks they may
// reach through it must therefore stay declared before m_table and m_graph in the class, since
// members are initialised in declaration order.
ActivityWindows::ActivityWindows(EngineState& state, EngineHost& host, const TextSource& texts,
                                 UnexpectedErrorReport& failures, Hooks hooks, QWidget* parent)
    : m_state(state), m_host(host), m_texts(texts), m_failures(failures), m_hooks(std::move(hooks)),
      m_table(std::make_unique<TFormTab>(*this, parent)), m_graph(std::make_unique<TFormGraph>(*this, parent)),
      m_parent(parent) {
    // No context object is needed: the connection ends with the graph, which this object owns, so
    // the captured this outlives it.
    QObject::connect(m_graph.get(), &TFormGraph::tableRequested, [this] { toggleTable(); });
}

ActivityWindows::~ActivityWindows() = default;

TRecap* ActivityWindows::activities() {
    return &m_state.activityList(m_state.currentChart);
}

bool ActivityWindows::chartHasConso() const {
    return m_state.chart(m_state.currentChart).hasConso;
}

LinearGraphStyle ActivityWindows::graphStyle() const {
    return GraphStyleOf(m_state.settings, m_state.chart(m_state.currentChart).tachographType);
}

void ActivityWindows::toggleTable() {
    if (m_table->isVisible()) {
        m_table->hide();
        return;
    }
    // Filled, then placed, then shown: the position is worked out from the size of the filled
    // window, which then appears where it belongs.
    m_table->RefreshTable();
    placeFirstShowing(*m_table, m_tablePlaced, false);
    m_table->show();
}

void ActivityWindows::toggleGraph() {
    if (m_graph->isVisible()) {
        m_graph->hide();
        return;
    }
    m_graph->RedrawGraph();
    placeFirstShowing(*m_graph, m_graphPlaced, true);
    m_graph->show();
}

void ActivityWindows::hideBoth() {
    m_graph->hide();
    m_table->hide();
}

void ActivityWindows::placeFirstShowing(QWidget& window, bool& placed, bool graph) {
    // Beside the main window, over the chart window's picture: never over the main window's buttons (a display
    // without a window manager would open them at the screen's corner). Later showings keep where the operator
    // put them.
    if (placed || m_parent == nullptr) {
        // Without a parent there is nothing to stand beside, so the position is left to the window
        // system.
        return;
    }
    placed = true;
    const QRect main = m_parent->frameGeometry();
    const QScreen* screen = m_parent->screen() ? m_parent->screen() : QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : main;
    constexpr int kGap = 8;
    constexpr int kChartToolbar = 48;
    QRect r(QPoint(0, 0), window.frameGeometry().size().expandedTo(window.size()));
    if (graph) {
        // right() and bottom() name the last pixel inside, hence the + 1. With the main window
        // ending at x = 299 and a free area of 1920 x 1040 from 0,0, an 800 x 300 graph goes to
        // 308,732 and a 500 x 600 table to 1412,48.
        r.moveTopLeft(QPoint(main.right() + 1 + kGap, free.bottom() + 1 - r.height() - kGap));
    } else {
        r.moveTopLeft(QPoint(free.right() + 1 - r.width() - kGap, free.top() + kChartToolbar));
    }
    // The outer max wins over the right edge: a window too wide for the room runs off the right
    // side and does not cover the main window. In the example above, a width of 1700 gives
    // min(308, 220) = 220, raised to 300.
    r.moveLeft(std::max({free.left(), main.right() + 1, std::min(r.left(), free.right() + 1 - r.width())}));
    r.moveTop(std::max(free.top(), std::min(r.top(), free.bottom() + 1 - r.height())));
    window.move(r.topLeft());
}

void ActivityWindows::refresh() {
    // While this is set, activitiesEdited still calls its hook but starts no further refresh, so a
    // report made during the redraw cannot recurse.
    m_refreshing = true;
    m_table->RefreshTable();
    m_graph->RedrawGraph();
    m_refreshing = false;
}

// Unlike activitySelected, this does not call markActivity, as the choice came from the disc, and
// it passes null on to both windows.
void ActivityWindows::followDiscMarker(TActivite* activity) {
    m_graph->selectActivity(activity);
    m_table->selectActivity(activity);
}

void ActivityWindows::recomputeTotals() {
    DayTotalsContext context = totalsOf(m_state, m_host);
    ComputeDayTotals(context);
    ShowDayTotals(context);
}

void ActivityWindows::moveDayStart(TActivite* activity) {
    DayTotalsContext context = totalsOf(m_state, m_host);
    SetDayStart(context, activity);
}

void ActivityWindows::activitiesEdited() {
    // The hook comes before the redraw, so pointers to freed activities are dropped first.
    if (m_hooks.listEdited) {
        m_hooks.listEdited();
    }
    if (!m_refreshing) {
        refresh();
    }
}

void ActivityWindows::setChartModified() {
    if (m_hooks.setChartModified) {
        m_hooks.setChartModified();
    }
}

void ActivityWindows::afterEdits() {
    if (m_hooks.afterEdits) {
        m_hooks.afterEdits();
    }
}

bool ActivityWindows::activityDialogsAvailable() const {
    return static_cast<bool>(m_hooks.dialogSetup);
}

void ActivityWindows::ensureDialogs() {
    // The two dialogs are made together, so testing one is enough. The setup is read this once;
    // consumption differs from chart to chart, which is why insertActivity sets it again each
    // time.
    if (m_insertDialog != nullptr || !m_hooks.dialogSetup) {
        return;
    }
    // Made on first use: by then the settings and the language texts they show are loaded.
    const ActivityDialogSetup setup = m_hooks.dialogSetup();
    m_insertDialog = std::make_unique<TFormActIns>(setup, m_parent);
    m_kindChooser = std::make_unique<TFormActChg>(setup, m_parent);
}

bool ActivityWindows::insertActivity(TActivite* activity) {
    ensureDialogs();
    TRecap* list = activities();
    // contains turns away an activity that is no longer in the current chart's list.
    if (m_insertDialog == nullptr || list == nullptr || !list->contains(activity)) {
        return false;
    }
    // showFor receives only the list, so the activity reaches the dialog as the list's current
    // one.
    list->setCurrent(activity);
    m_insertDialog->setChartHasConso(chartHasConso());
    return m_insertDialog->showFor(*list) == QDialog::Accepted;
}

// The kind letter is turned into an item index for the dialog and the index left in tag() back
// into a letter. A missing chooser and a cancelled one give the same empty result.
std::optional<char> ActivityWindows::chooseKind(char kind) {
    ensureDialogs();
    if (m_kindChooser == nullptr || m_kindChooser->Execute(IndexOfKind(kind)) != QDialog::Accepted) {
        return std::nullopt;
    }
    return KindOfIndex(m_kindChooser->tag());
}

void ActivityWindows::setButtonHint(const QString& button, int textNumber) {
    // The table's opener is the graph window's button: its caption says "show" or "hide".
    if (button == QLatin1String("BtnTable")) {
        m_graph->tableButton()->setText(QString::fromStdString(m_texts.text(textNumber)));
        return;
    }
    if (m_hooks.setButtonHint) {
        m_hooks.setButtonHint(button, textNumber);
    }
}

void ActivityWindows::showHelp(const QString& keyword) {
    if (m_hooks.showHelp) {
        m_hooks.showHelp(keyword);
    }
}

void ActivityWindows::activitySelected(TActivite* activity) {
    // The other window follows; the disc marks it.
    if (activity != nullptr) {
        m_table->selectActivity(activity);
        m_graph->selectActivity(activity);
    }
    // The hook is called for null as well, to remove the mark, while both windows keep their
    // selection.
    if (m_hooks.markActivity) {
        m_hooks.markActivity(activity);
    }
}
