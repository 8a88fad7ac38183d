/*
 * Passes mouse, key and popup input to the activity ring and carries out what the ring asks in
 * return: labels, buttons, cursor, dialogs and exclusive-or drawing on the picture. Input that can
 * change activities goes through guarded(), which compares the ring's revision before and after
 * and emits edited(), or failed() on an error. begin() gives the ring to the caller and keeps a
 * plain pointer, so confirm(), cancel() or discard() must run before the caller destroys it. A
 * listener of failed() may call discard(), which clears that pointer while guarded() is still
 * running.
 */
#include "view/OverlayEditor.h"

#include "activities/ActivityKinds.h"
#include "activities/HandlerGuard.h"
#include "activities/TextSource.h"
#include "view/ImageCanvas.h"
#include "view/TFormActParm.h"
#include "view/TFormMultiAct.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWidget>

#include <cmath>
#include <functional>
#include <numbers>

OverlayEditor::OverlayEditor(const Controls& controls, TFormActParm& dialog, const TextSource* texts, QObject* parent)
    : QObject(parent), m_c(controls), m_dialog(dialog), m_texts(texts) {
    // Binds a menu action to a ring method rather than to a ring. runCommand() looks the ring up
    // at each trigger, so these connections serve every later editing session.
    const auto command = [this](QAction* action, void (TCamembert::*run)(), bool setsModified) {
        if (action == nullptr) {
            return;
        }
        connect(action, &QAction::triggered, this, [this, run, setsModified] { runCommand(run, setsModified); });
    };
    command(m_c.insert, &TCamembert::InsertIntoSelected, false);
    command(m_c.modify, &TCamembert::ModifySelected, false);
    command(m_c.remove, &TCamembert::DeleteSelected, false);
    // The window sets the chart-modified flag after a new day start.
    command(m_c.dayStart, &TCamembert::SetDayStart, true);
    if (m_c.popup != nullptr) {
        connect(m_c.popup, &QMenu::aboutToShow, this, &OverlayEditor::updatePopup);
    }
}

OverlayEditor::~OverlayEditor() = default;

std::unique_ptr<TCamembert> OverlayEditor::begin(const OverlayGeometry& geometry, const TRecap& list,
                                                 const TCamembert::Options& options) {
    // An empty list has no first activity to ask, so the ring then starts at time 0.
    const std::int32_t first = list.isEmpty() ? 0 : list.first()->start();
    // The editor is passed twice because it serves the ring both as its host and as its canvas.
    auto ring = std::make_unique<TCamembert>(geometry, first, *this, *this, options);
    ring->LoadFrom(list);
    // Not an owner: the returned pointer must be kept alive by the caller until the session ends.
    m_ring = ring.get();
    m_ring->SetDrawn(true);
    m_ring->EnterEditDisplay();
    m_ring->setMultiSelectMode(false);
    if (m_c.multiApply != nullptr) {
        m_c.multiApply->setEnabled(false);
    }
    return ring;
}

void OverlayEditor::confirm(TRecap& list) {
    if (m_ring == nullptr) {
        return;
    }
    TCamembert* ring = m_ring;
    setMultiSelect(false);
    // Moves one leading rest behind the rest of the day: rest, work, driving becomes work,
    // driving, rest. The list is then exported in that order.
    if (!ring->isEmpty() && ring->first()->isRest()) {
        ring->MoveFirstToEnd();
        ring->Normalise();
    }
    ring->LeaveEditDisplay();
    ring->SetDrawn(false);
    // Exporting has to come before freeAll(), which frees the activities being written. The ring
    // object itself remains for its owner to destroy.
    ring->ExportTo(list);
    ring->freeAll();
    m_ring = nullptr;
    setCursor(OverlayCursor::Default);
}

void OverlayEditor::cancel() {
    if (m_ring == nullptr) {
        return;
    }
    setMultiSelect(false);
    // The drawing is taken off while the activities that define its figures still exist.
    m_ring->LeaveEditDisplay();
    m_ring->SetDrawn(false);
    m_ring->freeAll();
    m_ring = nullptr;
    setCursor(OverlayCursor::Default);
}

// Leaves the drawing alone because after an error it may no longer match the ring, and an
// exclusive-or pass would then add marks instead of removing them. The controls are hidden
// directly, as LeaveEditDisplay() is not called.
void OverlayEditor::discard() {
    if (m_ring != nullptr) {
        m_ring->freeAll();
    }
    m_ring = nullptr;
    setEditDisplay(false);
    setCursor(OverlayCursor::Default);
}

void OverlayEditor::runCommand(void (TCamembert::*run)(), bool setsModified) {
    if (m_ring == nullptr) {
        return;
    }
    guarded([&] {
        // Through std::invoke: GCC's UBSan check reads the object of a member-pointer call written inside
        // this lambda wrongly and reports a valid editor.
        std::invoke(run, *m_ring);
        // Inside the guarded action, so a refusal or an error thrown by the command skips the
        // flag. It does not depend on the revision having changed.
        if (setsModified) {
            setChartModified();
        }
    });
}

// The action may run several ring operations; a revision going from 4 to 7 still gives one
// edited().
void OverlayEditor::guarded(const std::function<void()>& action) {
    const int revision = m_ring != nullptr ? m_ring->revision() : 0;
    // A refused action leaves the ring as it was; a failed one ends the mode.
    const HandlerEnd end = RunHandler(action, [this](const std::exception* error) {
        // Sent from within RunHandler(), before this method goes on. The reason is empty when the
        // error is not a std::exception.
        emit failed(error != nullptr ? QString::fromUtf8(error->what()) : QString());
    });
    if (end == HandlerEnd::Failed) {
        return;
    }
    // The ring is tested again because the action itself may have ended the session. A refused
    // action also gets here, and an unchanged revision keeps it silent.
    if (m_ring != nullptr && m_ring->revision() != revision) {
        emit edited();
    }
}

void OverlayEditor::mouseDown(Qt::MouseButton button, QPoint at) {
    if (m_ring != nullptr) {
        // The ring learns only whether it was the left button; right, middle and others look the
        // same to it.
        guarded([&] { m_ring->OverlayMouseDown(button == Qt::LeftButton, at.x(), at.y()); });
    }
}

void OverlayEditor::mouseMove(QPoint at) {
    if (m_ring != nullptr) {
        guarded([&] { m_ring->OverlayMouseMove(at.x(), at.y()); });
    }
}

void OverlayEditor::mouseUp(Qt::MouseButton button, QPoint at) {
    if (m_ring != nullptr) {
        guarded([&] { m_ring->OverlayMouseUp(button == Qt::LeftButton, at.x(), at.y()); });
    }
}

bool OverlayEditor::keyPress(QKeyEvent* event) {
    if (m_ring == nullptr) {
        return false;
    }
    // Undo and redo count as used even when there is nothing to step to, so the key does not
    // travel on to another handler.
    if (event->matches(QKeySequence::Undo)) {
        undo();
        return true;
    }
    // The standard redo shortcut differs between platforms, so Ctrl+Y is tested separately.
    if (event->matches(QKeySequence::Redo) ||
        (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        redo();
        return true;
    }
    // Ctrl+Left or Alt+Delete is left to the caller, whereas Shift+Left passes and acts as Left.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        guarded([this] { m_ring->OverlayKeyUp(TCamembert::Key::Left); });
        return true;
    case Qt::Key_Right:
        guarded([this] { m_ring->OverlayKeyUp(TCamembert::Key::Right); });
        return true;
    case Qt::Key_Delete:
        guarded([this] { m_ring->OverlayKeyUp(TCamembert::Key::Delete); });
        return true;
    default:
        return false;
    }
}

void OverlayEditor::setMultiSelect(bool on) {
    if (m_ring == nullptr) {
        return;
    }
    if (on) {
        m_ring->setMultiSelectMode(true);
        return;
    }
    // Read before the mode is switched off, so multiSelectEnded is sent only on a real change. A
    // listener that calls back in with false finds the mode off and causes no second signal.
    const bool wasOn = m_ring->multiSelectMode();
    m_ring->setMultiSelectMode(false);
    m_ring->resetSelectionCounter();
    if (m_c.multiApply != nullptr) {
        m_c.multiApply->setEnabled(false);
        m_c.multiApply->hide();
    }
    // Clearing works on the ring's activities, so an error here is reported like that of any other
    // edit.
    guarded([this] { m_ring->ClearMultiSelection(); });
    if (wasOn) {
        emit multiSelectEnded();
    }
}

void OverlayEditor::applyMulti(TFormMultiAct& dialog) {
    if (m_ring == nullptr || !m_ring->multiSelectMode()) {
        return;
    }
    if (dialog.exec() == QDialog::Accepted) {
        const char kind = dialog.kind();
        guarded([this, kind] { m_ring->ApplyMultiKind(kind); });
    }
    // A failed apply may have discarded the ring. Otherwise multi-select ends here, after a
    // cancelled dialog too.
    if (m_ring != nullptr) {
        setMultiSelect(false);
    }
}

void OverlayEditor::undo() {
    // Checked first so that an empty history never reaches the ring.
    if (m_ring != nullptr && m_ring->canUndo()) {
        guarded([this] { m_ring->undo(); });
    }
}

void OverlayEditor::redo() {
    if (m_ring != nullptr && m_ring->canRedo()) {
        guarded([this] { m_ring->redo(); });
    }
}

void OverlayEditor::copyActivities(TRecap& target) const {
    if (m_ring != nullptr) {
        m_ring->copyTo(target);
    }
}

void OverlayEditor::updatePopup() {
    if (m_ring == nullptr) {
        return;
    }
    // Asked anew at each opening, since what is allowed depends on the ring's present state.
    const PopupState s = m_ring->UpdatePopupMenu();
    const std::pair<QAction*, bool> items[] = {
        {m_c.insert, s.insert}, {m_c.modify, s.modify}, {m_c.remove, s.remove}, {m_c.dayStart, s.dayStart}};
    for (const auto& [action, enabled] : items) {
        if (action != nullptr) {
            action->setEnabled(enabled);
        }
    }
}

// --- OverlayHost ---

void OverlayEditor::showCurrent(const std::string& kind, const std::string& start, const std::string& end) {
    if (m_c.name != nullptr) {
        m_c.name->setText(QString::fromStdString(kind));
    }
    if (m_c.start != nullptr) {
        m_c.start->setText(QString::fromStdString(start));
    }
    if (m_c.end != nullptr) {
        m_c.end->setText(QString::fromStdString(end));
    }
}

void OverlayEditor::showDragTime(bool startLabel, const std::string& time) {
    // Only the label of the dragged end changes; the other keeps the time from showCurrent().
    QLabel* label = startLabel ? m_c.start : m_c.end;
    if (label != nullptr) {
        label->setText(QString::fromStdString(time));
    }
}

void OverlayEditor::setEditDisplay(bool shown) {
    // The multi-select apply button is not in this group; setMultiApply() governs it.
    for (QWidget* w : {m_c.reportPanel, m_c.ok, m_c.cancel}) {
        if (w != nullptr) {
            w->setVisible(shown);
        }
    }
}

void OverlayEditor::setMultiApply(bool available) {
    if (m_c.multiApply != nullptr) {
        m_c.multiApply->setEnabled(available);
        m_c.multiApply->setVisible(available);
    }
}

void OverlayEditor::openPopup(int x, int y) {
    if (m_c.popup == nullptr || m_c.picture == nullptr) {
        return;
    }
    updatePopup();
    // The ring gives picture coordinates while a menu opens at screen coordinates. popup() returns
    // at once, so the ring's mouse handling finishes before a command is chosen.
    m_c.popup->popup(m_c.picture->mapToGlobal(QPoint(x, y)));
}

void OverlayEditor::setCursor(OverlayCursor cursor) {
    // Remembered even without a picture widget, because cursor() answers from it.
    m_cursor = cursor;
    if (m_c.picture == nullptr) {
        return;
    }
    switch (cursor) {
    case OverlayCursor::Default:
        m_c.picture->unsetCursor();
        break;
    case OverlayCursor::SizeNS:
        m_c.picture->setCursor(Qt::SizeVerCursor);
        break;
    case OverlayCursor::SizeNESW:
        // Qt's backward diagonal runs from bottom left to top right, which is the NE-SW direction;
        // the forward one below is NW-SE.
        m_c.picture->setCursor(Qt::SizeBDiagCursor);
        break;
    case OverlayCursor::SizeWE:
        m_c.picture->setCursor(Qt::SizeHorCursor);
        break;
    case OverlayCursor::SizeNWSE:
        m_c.picture->setCursor(Qt::SizeFDiagCursor);
        break;
    case OverlayCursor::SizeAll:
        m_c.picture->setCursor(Qt::SizeAllCursor);
        break;
    }
}

void OverlayEditor::beep() {
    QApplication::beep();
}

bool OverlayEditor::askOkCancel(int textNumber) {
    return m_ask ? m_ask(textNumber) : true;
}

bool OverlayEditor::editActivity(TGActivite& activity, int lower, int upper, int mode) {
    return m_dialog.Execute(activity, lower, upper, mode) == QDialog::Accepted;
}

void OverlayEditor::setChartModified() {
    emit chartModified();
}

std::string OverlayEditor::kindCaption(char kind) const {
    std::string name;
    // The built-in French names serve when there are no texts, the kind is not found or its text
    // is empty. An unknown letter gives an empty caption.
    if (m_texts != nullptr && KindName(kind, *m_texts, name) && !name.empty()) {
        return name;
    }
    switch (kind) {
    case 'R':
        return "Repos";
    case 'D':
        return "Disponibilité";
    case 'T':
        return "Travail";
    case 'C':
        return "Conduite";
    default:
        return std::string();
    }
}

char OverlayEditor::timeSeparator() const {
    return m_texts != nullptr ? m_texts->timeSeparator() : ':';
}

// --- OverlayCanvas: exclusive-or on the picture's image ---

namespace {

QColor xorColour(std::uint32_t c) {
    // Settings colours carry red in the low byte, so 0x0000FF is red here, not blue.
    return ImageCanvas::toQColor(c);
}

} // namespace

void OverlayEditor::paintSector(const SectorFigure& f) {
    if (m_c.canvas == nullptr) {
        return;
    }
    QImage& image = m_c.canvas->image();
    QPainter p(&image);
    // Smoothed edge pixels would be blended, and drawing the figure a second time would not
    // restore them.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QRectF outer(f.left, f.top, f.right - f.left, f.bottom - f.top);
    // An inner box without width means a full slice down to the centre instead of a band.
    const bool hasInner = f.innerRight > f.innerLeft;
    const QRectF inner(f.innerLeft, f.innerTop, f.innerRight - f.innerLeft, f.innerBottom - f.innerTop);
    // The figure's angles are in radians; Qt wants degrees, counter-clockwise from 3 o'clock. A
    // start of pi/2 becomes 90, the top of the circle.
    const double from = f.from * 180.0 / std::numbers::pi;
    const double span = f.span * 180.0 / std::numbers::pi;
    QPainterPath path;
    // Makes the inner ellipse of a full ring a hole instead of a second filled disc.
    path.setFillRule(Qt::OddEvenFill);
    // A full turn is drawn as ellipses, since closing an arc path would add a radial edge. The
    // small tolerance absorbs rounding in the conversion from radians.
    if (span >= 359.999) {
        path.addEllipse(outer);
        if (hasInner) {
            path.addEllipse(inner);
        }
    } else {
        // Starts the path on the arc itself; arcTo() would otherwise first draw a line from the
        // origin.
        path.arcMoveTo(outer, from);
        path.arcTo(outer, from, span);
        if (hasInner) {
            // Runs back along the inner edge. With from 30 and span 60 the outer arc goes from 30
            // to 90, a line leads inwards and the inner arc returns from 90 to 30.
            path.arcTo(inner, from + span, -span);
        } else {
            path.lineTo(outer.center());
        }
        path.closeSubpath();
    }
    // The band is one fill: an outline in the same colour would combine its pixels a second time.
    if (f.fill != 0) {
        p.fillPath(path, xorColour(f.fill));
    }
    // Zero stands for no outline, as exclusive-or with black changes no colour. A different pen
    // colour combines with the fill where they overlap, and repeating the same figure undoes both.
    if (f.pen != 0 && f.pen != f.fill) {
        p.strokePath(path, QPen(xorColour(f.pen), f.penWidth > 1 ? f.penWidth : 0));
    }
    p.end();
    if (m_c.picture != nullptr) {
        // Image coordinates are used directly as widget coordinates. The margin takes in edge
        // pixels of the outline that fall outside the box.
        m_c.picture->update(outer.toAlignedRect().adjusted(-2, -2, 2, 2));
    }
}

void OverlayEditor::drawLine(int x1, int y1, int x2, int y2, std::uint32_t colour) {
    if (m_c.canvas == nullptr) {
        return;
    }
    QImage& image = m_c.canvas->image();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // Width 0 is Qt's cosmetic pen, one pixel wide whatever the painter's transform.
    p.setPen(QPen(xorColour(colour), 0));
    p.drawLine(x1, y1, x2, y2);
    p.end();
    if (m_c.picture != nullptr) {
        // The end points may come in either order, and without normalising, a line drawn leftwards
        // or upwards could give an invalid rectangle and no repaint.
        m_c.picture->update(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized().adjusted(-2, -2, 2, 2));
    }
}
