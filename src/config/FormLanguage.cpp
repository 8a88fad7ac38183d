#include "config/FormLanguage.h"

#include "config/LocaliseForm.h"
#include "config/Settings.h"

#include <QDir>

void PrepareFormLanguage(QWidget* window, const Settings& settings) {
    const QDir languages(settings.languageDirectory());
    // A folder that cannot be made leaves the window in its designed language.
    QDir().mkpath(languages.path());
    if (!settings.languageCode().isEmpty()) {
        languages.mkpath(settings.languageCode());
    }
    LocaliseForm(window, languages.filePath(settings.languageCode() + QStringLiteral("/BreviloxTrad.ini")));
}
