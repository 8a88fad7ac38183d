/*
 * Puts translated captions and tooltips on a window's controls. LocaliseForm gathers the window
 * and its descendants, looks each one up by objectName in the window's section, and hands the
 * fields found to localiseOne, which picks the setter that fits the class. Hidden labels go
 * through the same path, so they must exist before LocaliseForm runs for their texts to be
 * translated.
 */
#include "config/LocaliseForm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <vector>

namespace {
// The window's controls in creation order (depth first), without other windows and their controls.
void collect(QObject* parent, std::vector<QObject*>& out) {
    for (QObject* child : parent->children()) {
        const auto* widget = qobject_cast<QWidget*>(child);
        // Qt counts a menu as a window too, but its captions belong to this form, so it is let
        // through. Skipping any other window also skips everything inside it.
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(child))
            continue;
        // Qt's own parts (a tab widget's page stack, a spin box's edit) are not controls of the window, but
        // the pages inside them are.
        if (!child->objectName().startsWith(QLatin1String("qt_")))
            out.push_back(child);
        // Runs for the "qt_" parts as well, since a tab widget's pages are children of its
        // internal stack.
        collect(child, out);
    }
}

// A page of a tab widget takes its caption as the tab's text.
QTabWidget* tabWidgetOfPage(QWidget* page, int* index) {
    // Qt places a page inside a stacked widget, which in turn sits in the tab widget, hence the
    // two steps up. The index is written only when both are found, so callers start it at -1.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs)
        *index = tabs->indexOf(page);
    return tabs;
}

void setCaption(QWidget* widget, bool isWindow, const QString& caption) {
    // Tested before the classes, so the form itself gets a window title whatever its type.
    if (isWindow) {
        widget->setWindowTitle(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(caption);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(caption);
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setTitle(caption);
    } else if (auto* dock = qobject_cast<QDockWidget*>(widget)) {
        dock->setWindowTitle(caption);
    } else {
        // No class above fits, so the widget may be a plain tab page; if it is not, nothing
        // changes.
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOfPage(widget, &index); tabs && index >= 0)
            tabs->setTabText(index, caption);
    }
}

void localiseOne(QObject* object, bool isWindow, const QStringList& fields) {
    const QString caption = fields.isEmpty() ? QString() : fields[0];
    if (auto* action = qobject_cast<QAction*>(object)) {
        if (caption.isEmpty())
            return;
        action->setText(caption);
        if (fields.size() > 1)
            action->setToolTip(fields[1]);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return;
    // An empty first field keeps the designed caption, while the second field is still applied
    // below.
    if (!caption.isEmpty())
        setCaption(widget, isWindow, caption);
    if (fields.size() > 1) {
        // A page's tooltip goes on its tab, where the caption is. The index check turns a page the
        // tab widget does not know into null, and the tooltip then goes on the widget itself.
        if (auto* tabs = [&] {
                int index = -1;
                QTabWidget* t = tabWidgetOfPage(widget, &index);
                return index >= 0 ? t : nullptr;
            }())
            tabs->setTabToolTip(tabs->indexOf(widget), fields[1]);
        else
            widget->setToolTip(fields[1]);
    }
}
} // namespace

bool isNeverLocalised(const QObject* object) {
    if (qobject_cast<const QLineEdit*>(object) || qobject_cast<const QTextEdit*>(object) ||
        qobject_cast<const QPlainTextEdit*>(object) || qobject_cast<const QComboBox*>(object) ||
        qobject_cast<const QAbstractItemView*>(object) || qobject_cast<const QTabWidget*>(object) ||
        qobject_cast<const QTabBar*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
        qobject_cast<const QCalendarWidget*>(object))
        return true;
    // A label is decided here for good: one with a picture is left alone, one with text is
    // translated. QLabel derives from QFrame, so this test has to precede the frame test.
    if (const auto* label = qobject_cast<const QLabel*>(object))
        return !label->pixmap().isNull();
    if (const auto* frame = qobject_cast<const QFrame*>(object))
        return frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine;
    return false;
}

void LocaliseForm(QWidget* window, const TFineIniFile& translations) {
    if (!window)
        return;
    const QString section = window->objectName();
    if (section.isEmpty() || !translations.sectionExists(section))
        return;
    // The window goes first in the list, and the check below exempts it from isNeverLocalised, so
    // its own title is translated whatever its class.
    std::vector<QObject*> objects{window};
    collect(window, objects);
    for (QObject* object : objects) {
        const QString name = object->objectName();
        if (name.isEmpty() || (object != window && isNeverLocalised(object)))
            continue;
        // An empty list means there is nothing to apply, and the control stays as designed.
        const QStringList fields = translations.ReadFieldList(section, name);
        if (!fields.isEmpty())
            localiseOne(object, object == window, fields);
    }
}

void LocaliseForm(QWidget* window, const QString& translationFile) {
    LocaliseForm(window, TFineIniFile(translationFile));
}

QLabel* addHiddenLabel(QWidget* window, const char* name, const QString& text) {
    auto* label = new QLabel(text, window);
    label->setObjectName(QString::fromLatin1(name));
    // Hidden explicitly, as Qt would otherwise show the label together with its parent. The window
    // owns the label and deletes it.
    label->hide();
    return label;
}

void addHiddenLabels(QWidget* window, std::span<const char* const[2]> labels) {
    for (const auto& label : labels) {
        addHiddenLabel(window, label[0], QString::fromUtf8(label[1]));
    }
}

QString hiddenText(const QWidget* window, const QString& name) {
    // The search covers nested children too, and the window must not be null.
    const auto* label = window->findChild<QLabel*>(name);
    return label != nullptr ? label->text() : QString();
}
