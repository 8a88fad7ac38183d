/*
 * Takes message texts through the window's translation by way of hidden labels, and answers small
 * lookups on captions and control names. addHiddenLabels makes one label for each table row with
 * the default text as its caption; hiddenLabelTexts later reads the captions back into a
 * SessionTexts. The labels must therefore exist before the texts are read. The help lookups share
 * one table, and nothing here keeps state between calls.
 */
#include "workflow/MainWindowTexts.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include <utility>

namespace {

// Help keyword of the control under the pointer.
const std::pair<const char*, const char*> kHoverKeywords[] = {
    {"BtnAbout", "Idh_Loupe"},
    {"BtnOuvrir", "Idh_NewScan"},
    {"BtnClock", "Idh_Horloge"},
    {"BtnLecture", "Idh_Lecture"},
    {"BtnTable", "Idh_Fault"},
    {"BtnGraphe", "Idh_Graphes"},
    {"BtnAide", "idh_helpindex"},
    {"BtnAffDisk", "Idh_Account"},
    {"BtnAutoCalage", "idh_calage"},
    {"BtnSAutoCalage", "idh_calage"},
    {"BtnCalage", "idh_calage"},
    {"BtnCircCalage", "idh_calage"},
    {"BtnglobalConfig", "Idh_Configurer"},
    {"BtnImprimer", "Idh_Imprimer"},
    {"BtnMAnu", "Idh_ModifWindow"},
    {"BtnQuitter", "Idh_MainWindow"},
    {"GroupActiv", "idh_MainWindow"},
    {"GroupPreci", "idh_MainWindow"},
    {"GroupTachy", "idh_MainWindow"},
    {"TabSCentreField", "idh_CentreField"},
    {"TabSVehicleChange", "idh_VehicleChange"},
};

// The labels that are never shown: their translated captions are the texts of the session's messages.
const std::pair<const char*, QString SessionTexts::*> kHiddenTexts[] = {
    {"LabelLibelC", &SessionTexts::drive},
    {"LabelLibelT", &SessionTexts::active},
    {"LabelLibelD", &SessionTexts::passive},
    {"LabelLibelR", &SessionTexts::rest},
    {"LabNone", &SessionTexts::consoNone},
    {"Lab2L", &SessionTexts::conso2L},
    {"Lab5L", &SessionTexts::conso5L},
    {"LabMappingMissing", &SessionTexts::mappingMissing},
    {"LabMappingUnreadable", &SessionTexts::mappingUnreadable},
    {"LabCannotBeUsed", &SessionTexts::cannotBeUsed},
    {"LabFileMissing", &SessionTexts::fileMissing},
    {"LabMasterDataDamaged", &SessionTexts::masterDataDamaged},
    {"LabSettingsMissingIn", &SessionTexts::settingsMissingIn},
    {"LabCreateSettings", &SessionTexts::createSettings},
    {"LabSetupGuide", &SessionTexts::setupGuide},
    {"LabError", &SessionTexts::error},
    {"LabVerifyParameters", &SessionTexts::verifyParameters},
    {"LabCannotLaunch", &SessionTexts::cannotLaunch},
    {"LabAlreadyLaunched", &SessionTexts::alreadyLaunched},
    {"LabLaunchAgain", &SessionTexts::launchAgain},
    {"LabLaunchError", &SessionTexts::launchError},
    {"LabTimeLagDropsEdits", &SessionTexts::timeLagDropsEdits},
};

// A separate table is needed because these members belong to QueueTexts, which SessionTexts holds
// as its queue member. A new row is enough to have a text both created and read back.
const std::pair<const char*, QString QueueTexts::*> kHiddenQueueTexts[] = {
    {"LabNoBitmap", &QueueTexts::noBitmapFile},   {"LabNotReadable", &QueueTexts::notReadable},
    {"LabWrongSize", &QueueTexts::wrongSize},     {"LabWrongDepth", &QueueTexts::wrongDepth},
    {"LabWrongFormat", &QueueTexts::wrongFormat}, {"LabMovedTo", &QueueTexts::movedTo},
    {"LabNoMore", &QueueTexts::noMore},           {"LabNoNext", &QueueTexts::noNext},
    {"LabNoPrevious", &QueueTexts::noPrevious},   {"LabNotMoved", &QueueTexts::notMoved},
};

} // namespace

// The default values of SessionTexts supply the first captions. The window owns the labels, so
// they are deleted with it. Call this once per window, as a second call would add labels with the
// same names.
void addHiddenLabels(QWidget* window) {
    const SessionTexts texts;
    const auto add = [window](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, window);
        l->setObjectName(QString::fromLatin1(name));
        // An explicitly hidden child stays hidden when its window is shown.
        l->hide();
    };
    for (const auto& [name, member] : kHiddenTexts) {
        add(name, texts.*member);
    }
    for (const auto& [name, member] : kHiddenQueueTexts) {
        add(name, texts.queue.*member);
    }
}

SessionTexts hiddenLabelTexts(const QWidget* window) {
    SessionTexts texts;
    const auto caption = [window](const char* name) {
        const auto* l = window->findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives an empty text, which replaces the default of that member.
        return l ? l->text() : QString();
    };
    for (const auto& [name, member] : kHiddenTexts) {
        texts.*member = caption(name);
    }
    for (const auto& [name, member] : kHiddenQueueTexts) {
        texts.queue.*member = caption(name);
    }
    return texts;
}

// Uses the same table as hoverKeyword, so each name returned here has a keyword there.
QStringList controlsWithHelpKeyword() {
    QStringList names;
    for (const auto& [name, keyword] : kHoverKeywords) {
        names << QString::fromLatin1(name);
    }
    return names;
}

// The name must match exactly, including case. For other controls the result is empty, and the
// main window's event filter then keeps the keyword it had.
QString hoverKeyword(const QString& objectName) {
    for (const auto& [name, keyword] : kHoverKeywords) {
        if (objectName == QLatin1String(name)) {
            return QString::fromLatin1(keyword);
        }
    }
    return QString();
}

// The character after the first "&" of a caption, or none.
QChar acceleratorOf(const QString& caption) {
    // For "Accurac&y" the mark is at 7 and the size is 9, so the result is "Y". Without a mark, or
    // with one as the last character, the null QChar is returned, which CollectAccelerators skips.
    // Upper case makes "&a" and "&A" count as the same letter.
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}
