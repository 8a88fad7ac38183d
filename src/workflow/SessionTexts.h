#pragma once

#include "workflow/QueueTexts.h"

#include <QString>

// The texts of the main window's messages: captions of labels that are never shown, translated with the
// window and read once after translation. The defaults are the untranslated captions.
struct SessionTexts {
    // The display names of the activity kinds.
    QString drive = QStringLiteral("Drive");
    QString active = QStringLiteral("Active");
    QString passive = QStringLiteral("Passive");
    QString rest = QStringLiteral("Rest");
    // The consumption choices.
    QString consoNone = QStringLiteral("None");
    QString conso2L = QStringLiteral("2 Litres");
    QString conso5L = QStringLiteral("5 Litres");
    // Start-up and account activation.
    QString mappingMissing = QStringLiteral("The file <AccountMapping.xml> is missing");
    QString mappingUnreadable = QStringLiteral("The company cannot be identified in the file <AccountMapping.xml>");
    QString cannotBeUsed = QStringLiteral("The software cannot be used");
    QString fileMissing = QStringLiteral(" : This file is missing'");
    QString masterDataDamaged = QStringLiteral("The Master Datacompany cannot be identified in the file ");
    // A first start: the settings file is missing, the installation carries default settings.
    QString settingsMissingIn = QStringLiteral("The settings file BREVILOX.INI is missing in the folder");
    QString createSettings = QStringLiteral("Create it from the default settings of the installation?");
    QString setupGuide = QStringLiteral("How to set up an account's data:");
    // The engine's messages.
    QString error = QStringLiteral("Error");
    QString verifyParameters = QStringLiteral("Please verify your parameters ");
    // The scanning software.
    QString cannotLaunch = QStringLiteral("The software cannot be launched");
    QString alreadyLaunched = QStringLiteral(" : This file has been already launched");
    QString launchAgain = QStringLiteral("Do you really want to launch it");
    QString launchError = QStringLiteral("There is an error while the software is launched ");
    // The time-lag correction reads the chart again from its scan.
    QString timeLagDropsEdits =
        QStringLiteral("The time lag correction reads the chart again from the scan: the manual corrections of "
                       "this chart will be lost.");
    // The image queue.
    QueueTexts queue;
};
