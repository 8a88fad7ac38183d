/*
 * Shows the chart's activities as table rows and runs the popup menu's edits on the selected one.
 * The three commands pass through runCommand, which makes the selected activity the list's current
 * one, runs the edit and, when it reports a change, rebuilds the table and tells the link.
 * Selection travels both ways: a row chosen by the operator is reported to the link, while a
 * selection set by the program is not, and m_selecting tells the two apart.
 */
#include "view/TFormTab.h"

#include "activities/TRecap.h"
#include "view/ActivityWindowsLink.h"
#include "view/table/ActivityTableModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormTab::TFormTab(ActivityWindowsLink& link, QWidget* parent)
    : ActivityWindow(link, {"FormTab", 149, "BtnTable", 197, 198, "Idh_Tableau"}, parent) {
    m_model = new ActivityTableModel(link.texts(), this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("ActiList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->setVisible(false);
    m_list->verticalHeader()->setDefaultSectionSize(17);
    m_list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    resize(300, 420);

    connect(m_insert, &QAction::triggered, this, &TFormTab::Insrer1Click);
    connect(m_change, &QAction::triggered, this, &TFormTab::Modifier1Click);
    connect(m_dayStart, &QAction::triggered, this, &TFormTab::DbutJour1Click);
    // The position arrives in viewport coordinates, as for any scroll area, so it is mapped from
    // the viewport and not from the table, whose header would shift the menu.
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenuActPopup();
        m_popup->popup(m_list->viewport()->mapToGlobal(at));
    });
    // The connection must follow setModel, because that call gives the view a new selection model
    // and a connection to the former one would not see the rows change.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& index) {
        PopupMenuActPopup();
        if (m_selecting) {
            return;
        }
        // The link makes it the list's current activity, after the graph has taken its mark off the old one.
        m_link.activitySelected(m_model->activityAt(index.row()));
    });
    PopupMenuActPopup();
}

// Normalising comes before the model takes the list, so the rows match the final activities. A
// null list is handed on to the model as well.
void TFormTab::RefreshTable() {
    TRecap* list = m_link.activities();
    const bool conso = m_link.chartHasConso();
    if (list != nullptr) {
        list->Normalise();
    }
    // Rebuilding the rows can move the current row; the flag keeps that from being reported as the
    // operator's choice.
    m_selecting = true;
    m_model->setActivities(list, conso);
    m_selecting = false;
    PopupMenuActPopup();
}

void TFormTab::selectActivity(const TActivite* activity) {
    const int row = m_model->rowOf(activity);
    m_selecting = true;
    // A negative row means the activity is not in the table. Selection and current index are
    // separate in Qt, so both are cleared.
    if (row < 0) {
        m_list->clearSelection();
        m_list->setCurrentIndex({});
    } else {
        m_list->selectRow(row);
    }
    m_selecting = false;
    PopupMenuActPopup();
}

TActivite* TFormTab::selectedActivity() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : m_model->activityAt(rows.first().row());
}

void TFormTab::PopupMenuActPopup() {
    const bool selected = selectedActivity() != nullptr;
    enableCommands(selected, selected);
}

// Does nothing without a list or a selected row. The activity becomes current before the command
// runs and stays so when the command returns false, but then neither the refresh nor the
// notifications follow.
template <typename Command>
void TFormTab::runCommand(Command command) {
    TRecap* list = m_link.activities();
    TActivite* a = selectedActivity();
    if (list == nullptr || a == nullptr) {
        return;
    }
    guarded([&] {
        list->setCurrent(a);
        if (command(*list, a)) {
            setModified();
            afterListEdit();
        }
    });
}

// The refresh goes first because it normalises the list; the totals and the link's notification
// come after that.
void TFormTab::afterListEdit() {
    RefreshTable();
    m_link.recomputeTotals();
    m_link.activitiesEdited();
}

void TFormTab::Insrer1Click() {
    runCommand([this](TRecap& list, TActivite* a) {
        if (!m_link.insertActivity(a)) {
            return false;
        }
        list.Normalise();
        return true;
    });
}

void TFormTab::Modifier1Click() {
    runCommand([this](TRecap& list, TActivite* a) {
        const std::optional<char> kind = m_link.chooseKind(a->kind());
        // No kind chosen leaves the activity untouched and skips the refresh.
        if (!kind) {
            return false;
        }
        list.SetKind(a, *kind);
        list.Normalise();
        return true;
    });
}

void TFormTab::DbutJour1Click() {
    runCommand([this](TRecap&, TActivite* a) {
        // Called ahead of the move, so it has already taken effect if moveDayStart throws.
        setModified();
        m_link.moveDayStart(a);
        return true;
    });
}
