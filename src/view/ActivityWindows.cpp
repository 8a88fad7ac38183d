#include "view/ActivityWindows.h"

#include "activities/DayTotals.h"
#include "activities/TextSource.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "view/TFormGraph.h"
#include "view/TFormTab.h"

#include <QPushButton>

namespace {

DayTotalsContext totalsOf(EngineState& state, EngineHost& host) {
    const int slot = state.currentChart;
    return DayTotalsContext{state.activityList(slot), state.dayTotals(slot), state.chart(slot).dayStart,
                            state.chart(slot).dayEnd, state.totalsCopies,    host.dayTotalsView(),
                            host.timeSeparator()};
}

} // namespace

ActivityWindows::ActivityWindows(EngineState& state, EngineHost& host, const TextSource& texts, Hooks hooks,
                                 QWidget* parent)
    : m_state(state), m_host(host), m_texts(texts), m_hooks(std::move(hooks)),
      m_table(std::make_unique<TFormTab>(*this, parent)), m_graph(std::make_unique<TFormGraph>(*this, parent)) {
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
    m_table->RefreshTable();
    m_table->show();
}

void ActivityWindows::toggleGraph() {
    if (m_graph->isVisible()) {
        m_graph->hide();
        return;
    }
    m_graph->RedrawGraph();
    m_graph->show();
}

void ActivityWindows::refresh() {
    m_refreshing = true;
    m_table->RefreshTable();
    m_graph->RedrawGraph();
    m_refreshing = false;
}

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
    return m_hooks.dialogsAvailable && m_hooks.dialogsAvailable();
}

bool ActivityWindows::insertActivity(TActivite* activity) {
    return m_hooks.insertActivity && m_hooks.insertActivity(activity);
}

std::optional<char> ActivityWindows::chooseKind(char kind) {
    return m_hooks.chooseKind ? m_hooks.chooseKind(kind) : std::nullopt;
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
    if (m_hooks.markActivity) {
        m_hooks.markActivity(activity);
    }
}
