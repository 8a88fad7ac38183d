/*
 * Draws the activity list as a picture and lets the user pick and edit activities on it. Mouse
 * releases and arrow keys end in moveCurrent, which moves the mark and then tells the link; the
 * menu commands run through runCommand, change the list and bring picture and link up to date.
 * Painting goes to m_image, and the label shows only a pixmap made from it, so painting has to be
 * followed by a new setPixmap. The current activity is kept in the list, not here, so the old mark
 * must be wiped before the list's current activity changes.
 */
#include "view/TFormGraph.h"

#include "activities/TRecap.h"
#include "view/ActivityWindowsLink.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

TFormGraph::TFormGraph(ActivityWindowsLink& link, QWidget* parent)
    : ActivityWindow(link, {"FormGraph", 150, "BtnGraphe", 199, 200, "Idh_Graphes"}, parent), m_graph(kPictureSize),
      m_image(kPictureSize, QImage::Format_RGB32) {
    m_image.fill(Qt::white);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("ImageGraph"));
    m_picture->setFixedSize(kPictureSize);
    m_picture->setPixmap(QPixmap::fromImage(m_image));
    m_picture->setContextMenuPolicy(Qt::CustomContextMenu);
    // The label has no signal for a mouse release, so eventFilter picks the releases up.
    m_picture->installEventFilter(this);

    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("LabelInfo"));
    m_info->setFrameShape(QFrame::Panel);
    m_info->setFrameShadow(QFrame::Sunken);

    // The main window's button bar has no place for the activity table; it opens from here.
    m_tableButton = new QPushButton(textOf(198), this);
    m_tableButton->setObjectName(QStringLiteral("BtnTable"));
    // The buttons must not take the focus: a focused button would use the arrow keys itself, and
    // keyPressEvent would not see them.
    m_tableButton->setFocusPolicy(Qt::NoFocus);
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_help->setFocusPolicy(Qt::NoFocus);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_tableButton);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_picture);
    layout->addLayout(buttons);
    layout->addWidget(m_info);
    setFocusPolicy(Qt::StrongFocus);

    connect(m_insert, &QAction::triggered, this, &TFormGraph::Insrer1Click);
    connect(m_change, &QAction::triggered, this, &TFormGraph::Modifier1Click);
    connect(m_dayStart, &QAction::triggered, this, &TFormGraph::DbutJour1Click);
    connect(m_tableButton, &QPushButton::clicked, this, &TFormGraph::tableRequested);
    connect(m_picture, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu takes the button's release, so the right click selects the bar it acts on here.
        ImageGraphMouseUp(at, 96);
        PopupMenuActPopup();
        m_popup->popup(m_picture->mapToGlobal(at));
    });
    // Gives the commands their first enabled state; RedrawGraph and each opening of the menu renew
    // it.
    PopupMenuActPopup();
}

// A missing or empty list gives a white picture with the axes alone and an empty information line.
void TFormGraph::RedrawGraph() {
    TRecap* list = m_link.activities();
    QPainter painter(&m_image);
    if (list == nullptr || list->isEmpty()) {
        painter.fillRect(m_image.rect(), Qt::white);
        m_graph.paintAxes(painter);
        m_info->clear();
    } else {
        // Drawing the bars walks the list; the walk leaves the first activity current.
        list->setCurrent(list->first());
        m_graph.paint(painter, *list, m_link.graphStyle(), list->current());
        updateInfo();
    }
    // Painting is ended first, so that the pixmap is made from the finished image.
    painter.end();
    m_picture->setPixmap(QPixmap::fromImage(m_image));
    PopupMenuActPopup();
}

// White wipes the mark and black draws it. The marker is worked out from the list's current
// activity, so a wipe hits the old mark only while that activity is still current. Without a
// current activity the picture stays as it is.
void TFormGraph::mark(const QColor& colour) {
    TRecap* list = m_link.activities();
    if (list == nullptr || list->current() == nullptr) {
        return;
    }
    QPainter painter(&m_image);
    m_graph.paintMarker(painter, *list->current(), m_link.graphStyle().drivingLevel, colour);
    painter.end();
    m_picture->setPixmap(QPixmap::fromImage(m_image));
}

void TFormGraph::updateInfo() {
    TRecap* list = m_link.activities();
    m_info->setText(list != nullptr && list->current() != nullptr
                        ? LinearGraph::infoText(*list->current(), m_link.texts())
                        : QString());
}

QString TFormGraph::infoText() const {
    return m_info->text();
}

// Null is accepted and leaves nothing current or marked. An activity that is not in the list is
// refused before anything is wiped, so the old selection and its mark stay.
void TFormGraph::selectActivity(TActivite* activity) {
    TRecap* list = m_link.activities();
    if (list == nullptr || (activity != nullptr && !list->contains(activity))) {
        return;
    }
    mark(Qt::white);
    list->setCurrent(activity);
    updateInfo();
    mark(Qt::black);
}

// For choices made in this window. selectActivity itself stays silent, so a selection coming from
// elsewhere is not reported back.
void TFormGraph::moveCurrent(TActivite* activity) {
    selectActivity(activity);
    m_link.activitySelected(activity);
}

void TFormGraph::ImageGraphMouseUp(QPoint at, int dpi) {
    TRecap* list = m_link.activities();
    if (list == nullptr || list->isEmpty()) {
        return;
    }
    const int t = m_graph.timeAt(at, dpi, m_link.graphStyle().drivingLevel);
    // A negative time means the point stands for no time of the day; the selection then stays,
    // unlike a valid time that no activity holds.
    if (t < 0) {
        return;
    }
    // A time no activity holds leaves the list without a current activity and nothing marked.
    moveCurrent(ActivityContaining(*list, t));
}

bool TFormGraph::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picture && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Any button selects. Mouse positions arrive in the picture's own pixels whatever the screen's density:
        // the geometry's 96 pixels per inch.
        ImageGraphMouseUp(mouse->position().toPoint(), 96);
    }
    // The release is passed on and not consumed, so the label still gets it.
    return QWidget::eventFilter(watched, event);
}

void TFormGraph::keyPressEvent(QKeyEvent* event) {
    TRecap* list = m_link.activities();
    if (list == nullptr || list->isEmpty() || (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // This may be null after a click that met no activity; the list's step functions then receive
    // null as their starting point.
    TActivite* current = list->current();
    moveCurrent(event->key() == Qt::Key_Left ? list->PreviousCyclic(current) : list->NextCyclic(current));
    event->accept();
}

void TFormGraph::PopupMenuActPopup() {
    const TRecap* list = m_link.activities();
    const bool any = list != nullptr && !list->isEmpty();
    // The first flag needs a current activity, the second only a list with entries: three
    // activities with none current give false and true.
    enableCommands(any && list->current() != nullptr, any);
}

// The commands get a list already checked for being present and not empty, so they need no such
// test of their own.
void TFormGraph::runCommand(const std::function<void(TRecap& list)>& command) {
    TRecap* list = m_link.activities();
    if (list == nullptr || list->isEmpty()) {
        return;
    }
    guarded([&] { command(*list); });
}

void TFormGraph::Insrer1Click() {
    runCommand([this](TRecap& list) {
        // The modified flags are set only once the insertion went through; a refusal leaves the
        // chart untouched.
        if (list.current() == nullptr || !m_link.insertActivity(list.current())) {
            return;
        }
        setModified();
        m_link.setChartModified();
        list.Normalise();
        RedrawGraph();
        m_link.activitiesEdited();
        m_link.recomputeTotals();
        // RedrawGraph has made the first activity current, so the link hears of the first one and
        // not of the one inserted.
        m_link.activitySelected(list.current());
    });
}

void TFormGraph::Modifier1Click() {
    runCommand([this](TRecap& list) {
        TActivite* current = list.current();
        if (current == nullptr) {
            return;
        }
        const std::optional<char> kind = m_link.chooseKind(current->kind());
        // No value means that no kind was chosen: neither the list nor the flags change.
        if (!kind) {
            return;
        }
        setModified();
        m_link.setChartModified();
        list.SetKind(current, *kind);
        list.Normalise();
        RedrawGraph();
        m_link.activitiesEdited();
        m_link.recomputeTotals();
        m_link.activitySelected(list.current());
    });
}

void TFormGraph::DbutJour1Click() {
    runCommand([this](TRecap& list) {
        setModified();
        m_link.setChartModified();
        // Wiped before the day start moves, while the activity that carries the mark is still
        // current; the first activity is marked afterwards.
        mark(Qt::white);
        m_link.moveDayStart(list.current());
        list.setCurrent(list.first());
        updateInfo();
        mark(Qt::black);
        m_link.activitiesEdited();
        m_link.activitySelected(list.current());
    });
}
