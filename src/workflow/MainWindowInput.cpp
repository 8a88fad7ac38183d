// The main window's keyboard and mouse routing: every key of both windows passes here first (the
// calibration keys, F1, the Alt letters of the main window, the toolbar's Ctrl letters and the editing
// keys), as do the double-click and right press of the tachograph box and the distance.
#include "workflow/TFormLec.h"

#include "view/ChartCommands.h"
#include "view/TFormDisk.h"
#include "workflow/MainWindowPanels.h"
#include "workflow/MainWindowTexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>

#include <cstring>

#include <utility>

namespace {

// The button bar's keys. Each acts when it is pressed, in the main window and in the chart window, while
// that window is active: a modal dialog makes it inactive, so no key reaches a button behind the dialog.
// Help stays on F1, which both windows handle themselves.
const std::pair<const char*, const char*> kButtonKeys[] = {
    {"BtnOuvrir", "F2"},       {"BtnLecture", "F3"},          {"BtnClock", "F4"},        {"BtnAbout", "F5"},
    {"BtnTable", "F6"},        {"BtnGraphe", "F7"},           {"BtnMAnu", "F8"},         {"BtnAutoCalage", "F9"},
    {"BtnSAutoCalage", "F10"}, {"BtnCalage", "F11"},          {"BtnCircCalage", "F12"},  {"BtnAffDisk", "Ctrl+Shift+A"},
    {"BtnQuitter", "Ctrl+Q"},  {"BtnglobalConfig", "Ctrl+,"}, {"BtnImprimer", "Ctrl+P"},
};

} // namespace

void TFormLec::addButtonShortcuts(QWidget* window) {
    const auto add = [this, window](const char* name, const QKeySequence& keys) {
        QPushButton* b = button(QString::fromLatin1(name));
        if (!b || keys.isEmpty()) {
            return;
        }
        for (const QShortcut* existing : window->findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (existing->key() == keys) {
                return;
            }
        }
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, b, [b] { b->click(); });
        if (window == this) {
            b->setToolTip(withButtonKey(name, b->toolTip()));
        }
    };
    for (const auto& [name, keys] : kButtonKeys) {
        add(name, QKeySequence(QString::fromLatin1(keys)));
    }
}

QString TFormLec::withButtonKey(const char* name, const QString& hint) {
    for (const auto& [button, keys] : kButtonKeys) {
        if (std::strcmp(button, name) == 0) {
            // The hint names the key once.
            const QString key = QKeySequence(QString::fromLatin1(keys)).toString(QKeySequence::NativeText);
            return hint.contains(key) ? hint : hint.trimmed() + QStringLiteral(" (") + key + QLatin1Char(')');
        }
    }
    return hint;
}

void TFormLec::CollectAccelerators() {
    m_accelerators.clear();
    for (QGroupBox* g : {m_choices->accuracyGroup(), m_choices->tachographGroup(), m_choices->consumptionGroup()}) {
        const QChar c = acceleratorOf(g->title());
        if (!c.isNull() && !m_accelerators.contains(c)) {
            m_accelerators.insert(c, g);
        }
    }
    for (int i = 0; i < m_pages->count(); ++i) {
        const QChar c = acceleratorOf(m_pages->tabText(i));
        if (!c.isNull() && !m_accelerators.contains(c)) {
            m_accelerators.insert(c, m_pages->widget(i));
        }
    }
}

bool TFormLec::altShortcut(int key) {
    const QChar letter = keyLetter(key);
    if (letter.isNull() || !isVisible()) {
        return false;
    }
    QWidget* target = m_accelerators.value(letter, nullptr);
    if (!target) {
        return false;
    }
    // Each tab's letter works from the other tab.
    if (!m_choices->focusGroup(target) && m_pages->indexOf(target) >= 0 && m_pages->currentWidget() != target) {
        m_pages->setCurrentWidget(target);
    }
    return true;
}

bool TFormLec::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The application sends one event to each widget on the way up: handle it once, at its receiver.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched) == QApplication::focusWidget()) {
            return handleKey(watched, static_cast<QKeyEvent*>(event));
        }
        if (watched->isWidgetType() && !QApplication::focusWidget() && static_cast<QWidget*>(watched)->isWindow()) {
            return handleKey(watched, static_cast<QKeyEvent*>(event));
        }
        break;
    case QEvent::Enter:
        if (const QString keyword = hoverKeyword(watched->objectName()); !keyword.isEmpty()) {
            m_helpKeyword = keyword;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (watched == m_results->distanceLabel()) {
            guarded([this] { LabelKmDblClick(); });
        } else if (watched == m_choices->tachographGroup()) {
            guarded([this] { drawTachographCircles(false); });
        }
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_choices->tachographGroup()) {
            const auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton && me->buttons() == Qt::RightButton) {
                guarded([this] { drawTachographCircles(true); });
            }
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TFormLec::closeEvent(QCloseEvent* event) {
    if (isVisible() && !m_closing) {
        m_closing = true;
        BtnQuitterClick();
    }
    QWidget::closeEvent(event);
}

void TFormLec::mousePressEvent(QMouseEvent* event) {
    m_helpKeyword = QStringLiteral("Idh_MainWindow");
    QWidget::mousePressEvent(event);
}

bool TFormLec::handleKey(QObject* target, QKeyEvent* event) {
    if (!m_disk) {
        return false;
    }
    // The keys belong to the two windows: a key of another window, or one that reaches them while a modal
    // dialog is open (its own keys, or a screen reader's), is left alone.
    const auto* receiver = qobject_cast<QWidget*>(target);
    const QWidget* window = receiver != nullptr ? receiver->window() : nullptr;
    if ((window != this && window != m_disk) || QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    if (m_disk->calibrationKey(event)) {
        return true;
    }
    KeyContext context;
    context.chartWindow = window == m_disk;
    context.modification = context.chartWindow && m_disk->IsInModificationMode();
    context.altAllowed = context.chartWindow ? isEnabled() : isVisible();
    const KeyCommand command = keyCommand(event->key(), event->modifiers(), m_disk->toolbarLetters(), context);
    const bool press = event->type() == QEvent::KeyPress;
    // Help and the toolbar's letters act on the press, once however long the key is held; their release is
    // taken so that nothing else acts on it.
    if (command.kind == KeyCommand::Kind::Help || command.kind == KeyCommand::Kind::Queue) {
        if (press && !event->isAutoRepeat()) {
            if (command.kind == KeyCommand::Kind::Help) {
                showHelp();
            } else {
                guarded([&] { m_session.runQueueCommand(command.queue); });
            }
        }
        return true;
    }
    const int key = event->key();
    if (!press) {
        // The release of a key whose press acted is taken, so that nothing acts on it a second time.
        return event->isAutoRepeat() ? m_keysActed.contains(key) : m_keysActed.remove(key);
    }
    // Left and Right move the selection round the disc and repeat while held; the tab letters and the other
    // editing keys act once however long they are held.
    const bool repeats = command.kind == KeyCommand::Kind::Overlay && (key == Qt::Key_Left || key == Qt::Key_Right);
    if (event->isAutoRepeat() && !repeats) {
        return m_keysActed.contains(key);
    }
    bool used = false;
    switch (command.kind) {
    case KeyCommand::Kind::AltLetter:
        used = altShortcut(key);
        break;
    case KeyCommand::Kind::Overlay:
        guarded([&] { used = m_disk->overlayKey(event); });
        break;
    case KeyCommand::Kind::Help:
    case KeyCommand::Kind::Queue:
    case KeyCommand::Kind::None:
        break;
    }
    if (used) {
        m_keysActed.insert(key);
    }
    return used;
}
