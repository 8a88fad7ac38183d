/*
 * Shows the activities of a chart as a list of rows and lets the operator give a range of them to
 * a vehicle, which forms the routes. Mouse, key and list events all end in readSelection, which
 * stores the chosen range in m_top and m_bottom; from there the disc marker, the caption and the
 * vehicle boxes are refreshed. The route logic sits in VehicleChange, which calls back into this
 * panel for the chosen vehicle, messages, the route dialog and the centre field. Combo entries
 * carry a record index as hidden data, and this index is also the vehicle key of a route. Rows are
 * counted from 1 here, but from 0 in the table and for the marker.
 */
#include "workflow/VehicleChangePanel.h"

#include "activities/ActivityGrid.h"
#include "activities/ProgramTitle.h"
#include "activities/TRecap.h"
#include "engine/TDisque.h"
#include "exchange/MasterData.h"
#include "workflow/TTrnDA.h"

#include "config/LocaliseForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Pairs of label name and text. build() makes hidden labels of them and takeTexts() and
// BtnValidClick() read them back by name, so a name changed here must change there too.
const char* const kHidden[][2] = {
    {"LabelLibAbrvTourn", "R"},
    {"LabelLibAbrvVehic", "V"},
    {"LabelLibActiv", "Activity"},
    {"LabelLibActivs", "Activities"},
    {"LabelLibSelTRnOK", "OK"},
    {"LabelLibSelTRnKo", "Activity Crossing"},
    {"LabelErrorIndex", "Error Index"},
    {"LabelSelectVehicle", " You must select a vehicle"},
    {"LabelGridActivity", "Activity."},
    {"LabelGridStart", "Start"},
    {"LabelGridDur", "Dur"},
    {"LabelGridKm", "Km"},
    {"LabelGridLitre", "Litre"},
};

// The modes list as an activity grid: grid row r (1-based) is table row r - 1, the header is the table's.
class ModesGrid : public ActivityGrid {
public:
    explicit ModesGrid(QTableWidget* table) : m_table(table) {}
    int rowCount() const override { return m_table->rowCount() + 1; }
    // The grid's row count includes the header, the table's does not: 6 grid rows make 5 table
    // rows. A count of 0 is held at 0 rather than becoming -1.
    void setRowCount(int rows) override { m_table->setRowCount(std::max(0, rows - 1)); }
    int columnCount() const override { return m_table->columnCount(); }
    void setColumnCount(int columns) override { m_table->setColumnCount(columns); }
    void setCell(int row, int column, const std::string& text) override {
        // Row 0 is the header, whose texts come from takeTexts(), so writes to it are dropped. The
        // table owns the new item and deletes the one it replaces.
        if (row >= 1) {
            m_table->setItem(row - 1, column, new QTableWidgetItem(QString::fromStdString(text)));
        }
    }

private:
    QTableWidget* m_table;
};

// The hidden data of the current entry: a record index as text. It is empty for the blank entry
// and when no entry is current, so callers can test both cases at once.
QString twinText(const QComboBox* box) {
    return box->currentIndex() >= 0 ? box->currentData().toString() : QString();
}

} // namespace

VehicleChangePanel::VehicleChangePanel(ChartRoutes& routes, const TRecap& activities, CentreFieldLink& centreField,
                                       Messenger& messenger, QWidget* parent)
    : QWidget(parent), m_chart(routes.chart()), m_activities(activities), m_link(centreField), m_messenger(messenger) {
    setObjectName(QStringLiteral("TabSVehicleChange"));
    // The order matters: build() creates the hidden labels, and takeTexts() reads them and hands
    // the result to m_routes, which must exist by then.
    build();
    m_routes = std::make_unique<VehicleChange>(routes, *this);
    takeTexts();
}

VehicleChangePanel::~VehicleChangePanel() = default;

void VehicleChangePanel::build() {
    // The main window is narrow: the modes list above, the vehicle list and the buttons below.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_groupList = new QGroupBox(QStringLiteral("&Modes List "), this);
    m_groupList->setObjectName(QStringLiteral("GroupListActi"));
    auto* listLayout = new QVBoxLayout(m_groupList);
    listLayout->setContentsMargins(2, 2, 2, 2);
    m_grid = new QTableWidget(0, 5, m_groupList);
    m_grid->setObjectName(QStringLiteral("ActiString"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move between the rows; Tab moves on to the next field, as in any other field.
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->setDefaultSectionSize(18);
    // Mouse events of a table arrive at its viewport and key events at the table itself, so the
    // filter is needed on both.
    m_grid->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);
    listLayout->addWidget(m_grid);
    // The modes list takes what the vehicle boxes and the buttons leave: on a low screen it still shows rows.
    layout->addWidget(m_groupList, 1);

    auto* right = new QVBoxLayout;
    m_groupInfo = new QGroupBox(QStringLiteral("Vehi&cle List"), this);
    m_groupInfo->setObjectName(QStringLiteral("GroupInfo"));
    auto* infoLayout = new QVBoxLayout(m_groupInfo);
    infoLayout->setContentsMargins(2, 2, 2, 2);
    m_pages = new QTabWidget(m_groupInfo);
    m_pages->setObjectName(QStringLiteral("PgCtrlInfo"));
    auto* vehiclePage = new QWidget;
    vehiclePage->setObjectName(QStringLiteral("TabGnal"));
    // Each label beside its box: three short rows.
    auto* vehicleLayout = new QFormLayout(vehiclePage);
    vehicleLayout->setContentsMargins(2, 2, 2, 2);
    vehicleLayout->setVerticalSpacing(2);
    const auto boxRow = [vehiclePage, vehicleLayout](const QString& labelName, const QString& caption,
                                                     const QString& name) {
        auto* label = new QLabel(caption, vehiclePage);
        label->setObjectName(labelName);
        auto* box = new QComboBox(vehiclePage);
        box->setObjectName(name);
        box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        label->setBuddy(box);
        vehicleLayout->addRow(label, box);
        return box;
    };
    m_site = boxRow(QStringLiteral("LabelComboS"), QStringLiteral("S&ite"), QStringLiteral("ComboS"));
    m_code = boxRow(QStringLiteral("LabelComboV"), QStringLiteral("Vehicle Code"), QStringLiteral("ComboV"));
    // The operator does not choose a code directly: the box follows the registration or the route
    // shown.
    m_code->setEnabled(false);
    m_registration = boxRow(QStringLiteral("LabelComboImV"), QStringLiteral("&VRN"), QStringLiteral("ComboImV"));
    m_registration->setEditable(true);
    // Typed text serves to find an entry and must not become one, since an added entry would have
    // no vehicle index behind it.
    m_registration->setInsertPolicy(QComboBox::NoInsert);
    m_pages->addTab(vehiclePage, QStringLiteral("Ve&hicle"));
    auto* listPage = new QWidget;
    listPage->setObjectName(QStringLiteral("TabListe"));
    auto* listPageLayout = new QVBoxLayout(listPage);
    m_list = new QListWidget(listPage);
    m_list->setObjectName(QStringLiteral("ListTourn"));
    m_list->setToolTip(QStringLiteral("Double click to enter km and location"));
    // As high as the Vehicle page beside it, not as a list would like to be.
    m_list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    listPageLayout->addWidget(m_list);
    m_pages->addTab(listPage, QStringLiteral("&List "));
    infoLayout->addWidget(m_pages);
    right->addWidget(m_groupInfo);

    m_selectAll = new QPushButton(QStringLiteral("&Select All"), this);
    m_selectAll->setObjectName(QStringLiteral("BtnTouSel"));
    m_selectAll->setToolTip(QStringLiteral("Select All activities"));
    m_valid = new QPushButton(QStringLiteral("Vehicle C&hanged"), this);
    m_valid->setObjectName(QStringLiteral("BtnValid"));
    m_valid->setToolTip(QStringLiteral("Validate route and vehicle"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addWidget(m_valid);
    right->addLayout(buttons);
    layout->addLayout(right);

    addHiddenLabels(this, kHidden);

    connect(m_selectAll, &QPushButton::clicked, this, &VehicleChangePanel::BtnTouSelClick);
    connect(m_valid, &QPushButton::clicked, this, &VehicleChangePanel::BtnValidClick);
    connect(m_list, &QListWidget::itemClicked, this, &VehicleChangePanel::ListTournClick);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &VehicleChangePanel::ListTournDblClick);
    // Picking an entry and finishing typed text both lead to ComboImVExit, which does nothing
    // unless m_changed is set first.
    connect(m_registration, &QComboBox::activated, this, [this] {
        m_changed = true;
        ComboImVExit();
    });
    connect(m_registration->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        m_changed = true;
        ComboImVExit();
    });
    connect(m_site, &QComboBox::activated, this, &VehicleChangePanel::ComboSExit);
}

// Reads the texts from the hidden labels rather than from kHidden, so what the labels hold at this
// moment is what the captions and the grid header get.
void VehicleChangePanel::takeTexts() {
    RouteTexts t;
    t.routeAbbrev = hiddenText(this, QStringLiteral("LabelLibAbrvTourn")).toStdString();
    t.vehicleAbbrev = hiddenText(this, QStringLiteral("LabelLibAbrvVehic")).toStdString();
    t.activity = hiddenText(this, QStringLiteral("LabelLibActiv")).toStdString();
    t.activities = hiddenText(this, QStringLiteral("LabelLibActivs")).toStdString();
    t.selectionOk = hiddenText(this, QStringLiteral("LabelLibSelTRnOK")).toStdString();
    t.selectionCrossing = hiddenText(this, QStringLiteral("LabelLibSelTRnKo")).toStdString();
    t.errorIndex = hiddenText(this, QStringLiteral("LabelErrorIndex")).toStdString();
    m_routes->setTexts(std::move(t));
    m_grid->setHorizontalHeaderLabels(
        {hiddenText(this, QStringLiteral("LabelGridActivity")), hiddenText(this, QStringLiteral("LabelGridStart")),
         hiddenText(this, QStringLiteral("LabelGridDur")), hiddenText(this, QStringLiteral("LabelGridKm")),
         hiddenText(this, QStringLiteral("LabelGridLitre"))});
}

void VehicleChangePanel::fillVehicleBoxes(const MasterData& masterData, const QString& allSites) {
    // The address is kept, not a copy: the master data must outlive its use here, and the indexes
    // in the boxes hold only while its records keep their places.
    m_masterData = &masterData;
    const QSignalBlocker quiet(m_site);
    m_site->clear();
    // The entry for all sites has empty data, which ComboSExit reads as no filter.
    m_site->addItem(allSites, QString());
    // Each name is paired with its record index before sorting, because the position in the box no
    // longer tells the record afterwards.
    QList<std::pair<QString, int>> sites;
    for (int i = 0; i < masterData.sites().size(); ++i) {
        sites.append({masterData.sites().at(i).siteName, i});
    }
    std::sort(sites.begin(), sites.end(),
              [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
    for (const auto& [name, index] : sites) {
        m_site->addItem(name, QString::number(index));
    }
    m_site->setCurrentIndex(0);
    fillVehicles(QString());
}

// Refills the code and registration boxes with the vehicles of one site, or with all of them when
// siteRefId is empty. Both entries of a vehicle carry the same index, so record 7 has the data "7"
// in each box; this is how one box finds its partner in the other although the two are sorted
// differently.
void VehicleChangePanel::fillVehicles(const QString& siteRefId) {
    const QSignalBlocker quietCode(m_code);
    const QSignalBlocker quietRegistration(m_registration);
    m_code->clear();
    m_registration->clear();
    // The blank entry comes first in both boxes, so index 0 means that no vehicle is chosen. It is
    // there even before any master data has been given.
    m_code->addItem(QString(), QString());
    m_registration->addItem(QString(), QString());
    if (!m_masterData) {
        return;
    }
    QList<std::pair<QString, int>> codes;
    QList<std::pair<QString, int>> registrations;
    const auto& vehicles = m_masterData->vehicles();
    for (int i = 0; i < vehicles.size(); ++i) {
        if (!siteRefId.isEmpty() && vehicles.at(i).siteRefId.trimmed() != siteRefId.trimmed()) {
            continue;
        }
        codes.append({vehicles.at(i).fleetReference, i});
        registrations.append({vehicles.at(i).registration, i});
    }
    const auto byText = [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; };
    std::sort(codes.begin(), codes.end(), byText);
    std::sort(registrations.begin(), registrations.end(), byText);
    for (const auto& [text, index] : codes) {
        m_code->addItem(text, QString::number(index));
    }
    for (const auto& [text, index] : registrations) {
        m_registration->addItem(text, QString::number(index));
    }
    m_code->setCurrentIndex(0);
    m_registration->setCurrentIndex(0);
}

void VehicleChangePanel::ComboSExit() {
    const QString twin = twinText(m_site);
    bool ok = false;
    // Empty data fails the conversion and leads to the unfiltered list, as does an index outside
    // the sites.
    const int index = twin.toInt(&ok);
    if (m_masterData && ok && index >= 0 && index < m_masterData->sites().size()) {
        fillVehicles(m_masterData->sites().at(index).refId);
    } else {
        fillVehicles(QString());
    }
}

// Brings both boxes in line with the registration text. Empty text selects the blank entries, a
// known registration selects its entry and the matching code, and an unknown one is cleared. After
// an unknown one no entry is current, so twinText gives an empty key and BtnValidClick stops
// there.
void VehicleChangePanel::ComboImVExit() {
    if (!m_changed) {
        return;
    }
    const QString text = m_registration->currentText();
    if (text.isEmpty()) {
        m_code->setCurrentIndex(0);
        m_registration->setCurrentIndex(0);
    } else {
        // MatchFixedString ignores case, so a registration typed in lower case is found as well.
        const int entry = m_registration->findText(text, Qt::MatchFixedString);
        if (entry < 0) {
            // An unknown registration is dropped without a message.
            m_changed = false;
            m_registration->setCurrentIndex(-1);
            m_registration->setEditText(QString());
            if (isVisible()) {
                m_registration->setFocus();
            }
            return;
        }
        m_registration->setCurrentIndex(entry);
        // Looks for the code entry with the same record index; if there is none, the blank entry
        // at 0 is taken.
        const int code = m_code->findData(m_registration->itemData(entry));
        m_code->setCurrentIndex(std::max(code, 0));
    }
    m_changed = false;
}

// --- modes list ---

void VehicleChangePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setColumnWidths();
}

// Splits the visible width in fourteenths: 3 each for columns 1 and 2, 2 each for columns 3 and 4,
// and the rest less 5 pixels for column 0. A width of 280 gives 60, 60, 40, 40 and 75. Column 0
// keeps at least 10 on a very narrow panel.
void VehicleChangePanel::setColumnWidths() {
    const int w = m_grid->viewport()->width();
    const int wide = w * 3 / 14;
    const int narrow = w / 7;
    m_grid->setColumnWidth(1, wide);
    m_grid->setColumnWidth(2, wide);
    m_grid->setColumnWidth(3, narrow);
    m_grid->setColumnWidth(4, narrow);
    m_grid->setColumnWidth(0, std::max(10, w - 2 * wide - 2 * narrow - 5));
}

// Rebuilds the list from the chart's activities, then brings selection, caption, vehicle and
// buttons in line with it. EnsureDefaultRoute runs before the lookup of the route that holds the
// selection. Without activities, readSelection gives 0 and 0, the caption stays as it was and both
// buttons are disabled.
void VehicleChangePanel::FillModesGrid() {
    ModesGrid grid(m_grid);
    m_chart.routeActivities.FillGrid(grid, 1, 0, m_gridTexts);
    setColumnWidths();
    m_routes->EnsureDefaultRoute();
    // Like any grid with a current cell, the list always has a selected row.
    if (m_grid->selectedRanges().isEmpty() && m_grid->rowCount() > 0) {
        selectRows(1, 1);
    }
    int top = 0;
    int bottom = 0;
    readSelection(top, bottom);
    if (top > 0) {
        ShowSelectionInfo(top, bottom);
    }
    ShowRouteVehicle(m_routes->FindRouteContaining(top, bottom));
    const bool any = !m_chart.routeActivities.isEmpty();
    m_valid->setEnabled(any);
    m_selectAll->setEnabled(any);
}

// Gives the selection as rows counted from 1, or 0 and 0 when nothing is selected or the chart has
// no activities. Table rows 2 to 4 become 3 and 5. Several ranges are joined into one from the
// lowest to the highest row. The result also goes into m_top and m_bottom, which BtnValidClick
// uses later, so call this after a change of selection made in code.
void VehicleChangePanel::readSelection(int& top, int& bottom) {
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty() || m_chart.routeActivities.isEmpty()) {
        top = 0;
        bottom = 0;
    } else {
        top = ranges.first().topRow() + 1;
        bottom = ranges.first().bottomRow() + 1;
        for (const auto& r : ranges) {
            top = std::min(top, r.topRow() + 1);
            bottom = std::max(bottom, r.bottomRow() + 1);
        }
    }
    m_top = top;
    m_bottom = bottom;
}

// Takes rows counted from 1. The old selection is cleared first because setRangeSelected adds to
// it; an invalid range such as 1 to 0, which an empty list gives, thus ends with nothing selected.
void VehicleChangePanel::selectRows(int first, int last) {
    m_grid->clearSelection();
    if (first < 1 || last < first || m_grid->columnCount() == 0) {
        return;
    }
    m_grid->setRangeSelected(QTableWidgetSelectionRange(first - 1, 0, last - 1, m_grid->columnCount() - 1), true);
}

void VehicleChangePanel::clearMarker() {
    emit discMarkerCleared();
    m_markerShown = false;
}

// Here i and j count from 0, one less than the rows readSelection gives. A selection without a
// valid marker range leaves the marker on the disc as it is; otherwise the old one is cleared
// before the new one is asked for.
void VehicleChangePanel::ShowSelectionOnDisc(int i, int j) {
    const MarkerRange range = SelectionMarker(m_activities, i, j, m_chart.timeOffset);
    if (!range.valid) {
        return;
    }
    emit discMarkerCleared();
    emit discMarkerWanted(range.from, range.to);
    m_markerShown = true;
}

void VehicleChangePanel::ShowSelectionInfo(int a, int b) {
    m_groupInfo->setTitle(QString::fromStdString(m_routes->ShowSelectionInfo(a, b)));
}

QString VehicleChangePanel::selectionCaption() const {
    return m_groupInfo->title();
}

// Shows the vehicle of the route at this index. An index outside the routes, as for a selection
// that no route contains, empties the code box and leaves the registration alone, so a vehicle
// already picked there remains.
void VehicleChangePanel::ShowRouteVehicle(int index) {
    if (index < 0 || index >= static_cast<int>(m_chart.routes.size())) {
        m_code->setCurrentIndex(-1);
        return;
    }
    const QString key = QString::fromStdString(m_chart.routes[static_cast<std::size_t>(index)]->vehicleKey);
    // An empty key is not searched for, because it would match the blank entry. With -1 no entry
    // is current and the registration text is empty.
    const int entry = key.isEmpty() ? -1 : m_registration->findData(key);
    m_registration->setCurrentIndex(entry);
    if (entry >= 0) {
        m_code->setCurrentIndex(std::max(0, m_code->findData(key)));
    }
}

void VehicleChangePanel::selectionUpdates() {
    int top = 0;
    int bottom = 0;
    readSelection(top, bottom);
    if (top > 0) {
        ShowSelectionOnDisc(top - 1, bottom - 1);
        ShowSelectionInfo(top, bottom);
    }
}

// A click in the modes list ends the link to a chosen route, so the route list loses its
// highlight. The button is kept for ActiStringMouseMove, which follows a drag with the left one.
void VehicleChangePanel::ActiStringMouseDown(Qt::MouseButton button) {
    m_list->clearSelection();
    m_mouse = button;
    selectionUpdates();
}

void VehicleChangePanel::ActiStringMouseMove() {
    if (m_mouse != Qt::LeftButton) {
        return;
    }
    // readSelection overwrites m_top and m_bottom, so the old range is copied before the
    // comparison. Marker and caption are refreshed when the range has changed, not at each
    // movement of the mouse.
    const int top = m_top;
    const int bottom = m_bottom;
    int newTop = 0;
    int newBottom = 0;
    readSelection(newTop, newBottom);
    if (newTop != top || newBottom != bottom) {
        selectionUpdates();
    }
}

// The vehicle boxes are updated here and not during the drag, once the range is final.
void VehicleChangePanel::ActiStringMouseUp() {
    m_mouse = Qt::NoButton;
    selectionUpdates();
    ShowRouteVehicle(m_routes->FindRouteContaining(m_top, m_bottom));
}

// Reacts to the keys that can move the selection; releasing another key, such as Tab, must not
// clear the highlight in the route list.
void VehicleChangePanel::ActiStringKeyUp(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        return;
    }
    m_list->clearSelection();
    selectionUpdates();
    ShowRouteVehicle(m_routes->FindRouteContaining(m_top, m_bottom));
}

bool VehicleChangePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport()) {
        // The grid selects on press and move first; the handlers read the selection after it.
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // The event no longer exists when the queued call runs, so the button is copied out of
            // it now.
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            QMetaObject::invokeMethod(
                this, [this, button] { ActiStringMouseDown(button); }, Qt::QueuedConnection);
            break;
        }
        case QEvent::MouseMove:
            QMetaObject::invokeMethod(
                this, [this] { ActiStringMouseMove(); }, Qt::QueuedConnection);
            break;
        case QEvent::MouseButtonRelease:
            QMetaObject::invokeMethod(
                this, [this] { ActiStringMouseUp(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    } else if (watched == m_grid && event->type() == QEvent::KeyRelease) {
        // No queue is needed here: the grid moves its selection on the key press, which is over by
        // the time of the release.
        ActiStringKeyUp(static_cast<QKeyEvent*>(event)->key());
    }
    // The events are observed and passed on; swallowing them here would stop the grid from
    // selecting.
    return QWidget::eventFilter(watched, event);
}

// --- buttons and route list ---

void VehicleChangePanel::BtnTouSelClick() {
    const int rows = m_grid->rowCount();
    selectRows(1, rows);
    int top = 0;
    int bottom = 0;
    readSelection(top, bottom);
    if (top > 0) {
        ShowSelectionOnDisc(top - 1, bottom - 1);
    }
    if (!m_chart.routes.empty() && top > 0) {
        ShowSelectionInfo(top, bottom);
        ShowRouteVehicle(0);
    }
}

// Selects the rows of the clicked route in the modes list. A row of the route list is used
// directly as an index into the chart's routes, so both must keep the same order. A route whose
// first row is 0 or lies after its last row is passed over.
void VehicleChangePanel::ListTournClick() {
    const int index = m_list->currentRow();
    if (index < 0 || index >= static_cast<int>(m_chart.routes.size()) || m_list->selectedItems().isEmpty()) {
        return;
    }
    const TTournee& route = *m_chart.routes[static_cast<std::size_t>(index)];
    if (route.firstRow <= 0 || route.firstRow > route.lastRow) {
        return;
    }
    selectRows(route.firstRow, route.lastRow);
    int top = 0;
    int bottom = 0;
    // Selecting rows in code raises no mouse or key event in the grid, so m_top and m_bottom are
    // brought up to date here; the vehicle button works on them.
    readSelection(top, bottom);
    if (top > 0 && bottom > 0) {
        ShowSelectionOnDisc(route.firstRow - 1, route.lastRow - 1);
        ShowSelectionInfo(route.firstRow, route.lastRow);
        ShowRouteVehicle(index);
    }
}

void VehicleChangePanel::ListTournDblClick() {
    const int index = m_list->currentRow();
    if (index < 0 || index >= static_cast<int>(m_chart.routes.size())) {
        return;
    }
    TTournee& route = *m_chart.routes[static_cast<std::size_t>(index)];
    // A route without a vehicle cannot be completed, so the double click has no effect on it.
    if (route.vehicleKey.empty()) {
        return;
    }
    // Sets the route's own start reading as the carried value before CompleteRoute runs, in place
    // of what an earlier action left there.
    m_routes->setCarried(route.startOdometer, {});
    m_routes->CompleteRoute(route, route.firstRow, true, route.lastRow);
    m_routes->RefreshRouteList();
}

// Gives the chosen vehicle to the selected rows. The carried values are reset first, so nothing
// from an earlier route enters this one.
void VehicleChangePanel::BtnValidClick() {
    m_routes->setCarried(0, {});
    if (m_registration->currentText().isEmpty()) {
        m_messenger.show(Messenger::Icon::None, QString::fromLatin1(kProgramTitle),
                         hiddenText(this, QStringLiteral("LabelSelectVehicle")));
        return;
    }
    // Forces the check even if no change is pending, so that text still being typed is matched to
    // an entry before its index is read. An unknown registration is cleared by it, and the empty
    // data then ends the action without a message.
    m_changed = true;
    ComboImVExit();
    if (twinText(m_registration).isEmpty()) {
        return;
    }
    m_routes->AssignVehicleToRange(m_top, m_bottom);
}

// --- RouteHost ---

std::string VehicleChangePanel::selectedVehicleKey() const {
    return twinText(m_registration).toStdString();
}

bool VehicleChangePanel::centreVehicleDiffers() const {
    return m_link.vehicleKey() != twinText(m_registration);
}

void VehicleChangePanel::takeVehicleForChart(const std::string& vehicleKey, bool withSite) {
    m_link.takeVehicle(twinText(m_site), QString::fromStdString(vehicleKey), withSite);
}

void VehicleChangePanel::showStartOdometer(int value) {
    m_link.showStartOdometer(value);
}

void VehicleChangePanel::showFromPlace(const std::string& place) {
    m_link.showFromPlace(QString::fromStdString(place));
}

void VehicleChangePanel::showEndOdometer(int value) {
    m_link.showEndOdometer(value);
}

void VehicleChangePanel::showToPlace(const std::string& place) {
    m_link.showToPlace(QString::fromStdString(place));
}

std::string VehicleChangePanel::registrationOf(const std::string& vehicleKey) const {
    // The registration of the vehicle record itself, whatever site filter the box has.
    bool ok = false;
    // An empty key, a text that is not a number or an index beyond the vehicles gives an empty
    // registration.
    const int index = QString::fromStdString(vehicleKey).toInt(&ok);
    if (m_masterData && ok && index >= 0 && index < m_masterData->vehicles().size()) {
        return m_masterData->vehicles().at(index).registration.toStdString();
    }
    return {};
}

QString VehicleChangePanel::vehicleCodeOf(const std::string& vehicleKey) const {
    // The route holds the vehicle's record index; the operator knows the vehicle by its code.
    bool ok = false;
    const int index = QString::fromStdString(vehicleKey).toInt(&ok);
    if (m_masterData && ok && index >= 0 && index < m_masterData->vehicles().size()) {
        return m_masterData->vehicles().at(index).fleetReference;
    }
    return {};
}

// The code comes from the route's vehicle record, the registration from the text now in the box.
// The call returns when the dialog has closed and the route has its new values.
void VehicleChangePanel::editRoute(TTournee& route) {
    TTrnDA::editRoute(route, vehicleCodeOf(route.vehicleKey), m_registration->currentText(), m_messenger, this);
}

void VehicleChangePanel::message(const std::string& text) {
    m_messenger.show(Messenger::Icon::None, QString::fromLatin1(kProgramTitle), QString::fromStdString(text));
}

// Rebuilds the route list and keeps the current row by position. With row 2 current, it is
// restored if at least three captions remain; otherwise no row is set. setCurrentRow does not
// raise itemClicked, so restoring the row does not run ListTournClick and the selection in the
// modes list stays.
void VehicleChangePanel::routeListChanged() {
    const int keep = m_list->currentRow();
    m_list->clear();
    for (const std::string& caption : m_routes->routeCaptions()) {
        m_list->addItem(QString::fromStdString(caption));
    }
    if (keep >= 0 && keep < m_list->count()) {
        m_list->setCurrentRow(keep);
    }
}
