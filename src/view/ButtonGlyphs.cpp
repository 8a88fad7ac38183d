#include "view/ButtonGlyphs.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <optional>

namespace {

struct Glyph {
    const char* theme; // freedesktop icon name, or nullptr where no standard icon fits
    const char* file;  // the program's own picture in the resources
};

const QHash<QString, Glyph>& glyphs() {
    static const QHash<QString, Glyph> table{
        {QStringLiteral("BtnOuvrir"), {"scanner", "scan"}},
        {QStringLiteral("BtnLecture"), {nullptr, "read"}},
        {QStringLiteral("BtnClock"), {nullptr, "clock"}},
        {QStringLiteral("BtnAbout"), {"zoom-in", "zoom"}},
        {QStringLiteral("SpeedZoom"), {"zoom-in", "zoom"}},
        {QStringLiteral("BtnTable"), {nullptr, "faults"}},
        {QStringLiteral("BtnGraphe"), {nullptr, "graph"}},
        {QStringLiteral("BtnAide"), {"help-contents", "help"}},
        {QStringLiteral("BtnQuitter"), {"application-exit", "quit"}},
        {QStringLiteral("BtnAutoCalage"), {nullptr, "calibrate-auto"}},
        {QStringLiteral("BtnSAutoCalage"), {nullptr, "calibrate-assisted"}},
        {QStringLiteral("BtnCalage"), {nullptr, "calibrate-manual"}},
        {QStringLiteral("BtnCircCalage"), {nullptr, "time-lag"}},
        {QStringLiteral("BtnglobalConfig"), {"preferences-system", "parameters"}},
        {QStringLiteral("BtnMAnu"), {nullptr, "modify"}},
        {QStringLiteral("BtnImprimer"), {"document-print", "print"}},
        {QStringLiteral("BtnAffDisk"), {nullptr, "account"}},
        {QStringLiteral("BtnBack"), {"go-previous", "back"}},
        {QStringLiteral("BtnNext"), {"go-next", "next"}},
        {QStringLiteral("BtnAccept"), {nullptr, "save-next"}},
        {QStringLiteral("BtnDelete"), {nullptr, "delete-next"}},
        {QStringLiteral("BtnRefresh"), {"view-refresh", "refresh"}},
        {QStringLiteral("OKBtn"), {"dialog-ok", "ok"}},
        {QStringLiteral("CancelBtn"), {"dialog-cancel", "cancel"}},
    };
    return table;
}

QString withoutAccelerator(QString text) {
    // "&&" is a literal ampersand; a single "&" marks the accelerator.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

bool isField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w);
}

// The parts Qt builds inside its own widgets (the editor of a box, a tab bar's scroll arrows, a table's
// corner) are named by Qt.
bool isInnerPart(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
           qobject_cast<const QTabBar*>(parent) || qobject_cast<const QAbstractItemView*>(parent);
}

// The layouts from the parent's top layout down to the one that holds the widget, each with the index
// of the item on the way (the widget itself, or the nested layout that holds it).
bool pathTo(QLayout* layout, const QWidget* w, QList<QPair<QLayout*, int>>& path) {
    if (!layout) {
        return false;
    }
    if (const int index = layout->indexOf(const_cast<QWidget*>(w)); index >= 0) {
        path.append({layout, index});
        return true;
    }
    for (int i = 0; i < layout->count(); ++i) {
        path.append({layout, i});
        if (pathTo(layout->itemAt(i)->layout(), w, path)) {
            return true;
        }
        path.removeLast();
    }
    return false;
}

QString labelOf(QLayoutItem* item) {
    const auto* label = item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// The caption of the label laid out in front of the field: left of it in its grid row, the label of its
// form row, or the item before it in a row of widgets; a field inside a nested row takes the label in
// front of that row.
QString labelInFront(const QWidget* w) {
    QList<QPair<QLayout*, int>> path;
    if (!w->parentWidget() || !pathTo(w->parentWidget()->layout(), w, path)) {
        return {};
    }
    for (qsizetype step = path.size() - 1; step >= 0; --step) {
        auto [layout, index] = path[step];
        QString text;
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            int row = 0;
            QFormLayout::ItemRole role = QFormLayout::FieldRole;
            form->getItemPosition(index, &row, &role);
            if (role == QFormLayout::FieldRole) {
                text = labelOf(form->itemAt(row, QFormLayout::LabelRole));
            }
        } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0;
            int column = 0;
            int rowSpan = 0;
            int columnSpan = 0;
            grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
            for (int c = column - 1; c >= 0 && text.isEmpty(); --c) {
                text = labelOf(grid->itemAtPosition(row, c));
            }
        } else if (index > 0) {
            text = labelOf(layout->itemAt(index - 1));
        }
        if (!text.isEmpty() || index > 0) {
            return text;
        }
    }
    return {};
}

// The title of the group the control sits in, for a control that is the group's only content.
QString groupTitle(const QWidget* w) {
    const auto* group = qobject_cast<const QGroupBox*>(w->parentWidget());
    return group ? group->title() : QString();
}

} // namespace

namespace ButtonGlyphs {

QIcon iconFor(const QString& objectName) {
    const auto it = glyphs().constFind(objectName);
    if (it == glyphs().constEnd()) {
        return {};
    }
    const QIcon own(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(it->file)));
    return it->theme ? QIcon::fromTheme(QString::fromLatin1(it->theme), own) : own;
}

void apply(QAbstractButton* button, bool glyphOnly) {
    const QIcon icon = iconFor(button->objectName());
    if (icon.isNull()) {
        return;
    }
    button->setIcon(icon);
    if (glyphOnly) {
        button->setText(QString());
        const int side = qMin(button->width(), button->height());
        button->setIconSize(QSize(side - 10, side - 10));
    }
}

void fitCaption(QAbstractButton* button) {
    const QString caption = button->text();
    const QFont original = button->font();
    if (caption.isEmpty() || original.pointSizeF() <= 0) {
        return;
    }
    const QStyle* style = button->style();
    const int frame = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                           style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    // The largest size from the font's own down to `smallest` times it at which the caption takes no more than
    // `room`; none when even that is too wide.
    const auto fitting = [&](int room, double smallest) -> std::optional<QFont> {
        QFont font = original;
        for (double size = original.pointSizeF(); size >= original.pointSizeF() * smallest; size -= 0.25) {
            font.setPointSizeF(size);
            if (QFontMetrics(font).horizontalAdvance(caption) <= room) {
                return font;
            }
        }
        return std::nullopt;
    };
    const int width = button->width() - frame;
    if (!button->icon().isNull()) {
        if (const auto font = fitting(width - button->iconSize().width() - 4, 0.7)) {
            button->setFont(*font);
            return;
        }
        button->setIcon(QIcon());
    }
    if (const auto font = fitting(width, 0.6)) {
        button->setFont(*font);
    } else {
        QFont smallest = original;
        smallest.setPointSizeF(original.pointSizeF() * 0.6);
        button->setFont(smallest);
    }
}

void nameControls(QWidget* root, Names names) {
    // Labels that name a field.
    QHash<const QWidget*, QString> buddyCaptions;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy()) {
            buddyCaptions.insert(label->buddy(), withoutAccelerator(label->text()));
        }
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (isInnerPart(w) || (names == Names::KeepGiven && !w->accessibleName().isEmpty())) {
            continue;
        }
        const QString hint = w->toolTip().trimmed();
        QString name;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            name = withoutAccelerator(b->text());
            if (name.isEmpty() || name == QStringLiteral("...")) {
                name = hint;
            }
        } else if (isField(w)) {
            name = buddyCaptions.value(w);
            if (name.isEmpty()) {
                name = withoutAccelerator(labelInFront(w));
            }
            if (name.isEmpty()) {
                name = hint;
            }
        } else {
            continue;
        }
        if (name.isEmpty()) {
            name = withoutAccelerator(groupTitle(w));
        }
        if (!name.isEmpty()) {
            w->setAccessibleName(name);
        }
        w->setAccessibleDescription(hint);
    }
}

bool NameWindowsOnShow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        if (auto* window = static_cast<QWidget*>(watched); window->isWindow()) {
            nameControls(window, Names::KeepGiven);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ButtonGlyphs
