#include "view/ButtonGlyphs.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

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

void nameControls(QWidget* root) {
    // Labels that name a field.
    QHash<const QWidget*, QString> buddyCaptions;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy()) {
            buddyCaptions.insert(label->buddy(), withoutAccelerator(label->text()));
        }
    }
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const QString hint = w->toolTip().trimmed();
        QString name;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            name = withoutAccelerator(b->text());
            if (name.isEmpty() || name == QStringLiteral("...")) {
                name = hint;
            }
        } else if (isField(w)) {
            name = buddyCaptions.value(w, hint);
        } else {
            continue;
        }
        if (name.isEmpty()) {
            name = w->objectName();
        }
        w->setAccessibleName(name);
        w->setAccessibleDescription(hint);
    }
}

} // namespace ButtonGlyphs
