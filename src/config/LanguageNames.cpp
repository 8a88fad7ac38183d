/*
 * Collects language codes and captions from a window's labels; a null window gives an empty list.
 */
#include "config/LanguageNames.h"

#include <QLabel>

std::vector<Tnomlang_record> languageNamesFromLabels(const QWidget* window) {
    std::vector<Tnomlang_record> names;
    if (!window)
        return names;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        const QString name = label->objectName();
        // "LabLang" has seven characters, so ten leaves room for the code: "LabLangFRA" gives
        // "FRA".
        if (name.startsWith(QLatin1String("LabLang")) && name.size() >= 10)
            names.push_back({name.right(3), label->text()});
    }
    return names;
}
