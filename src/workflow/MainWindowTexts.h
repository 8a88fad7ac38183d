#pragma once

#include "workflow/SessionTexts.h"

#include <QChar>
#include <QString>
#include <QStringList>

class QWidget;

// The main window's texts and help keywords that belong to no panel: the labels that are never shown (their
// translated captions are the session's message texts) and the help keyword of each control.

// Adds the hidden labels, with their untranslated captions, to the window.
void addHiddenLabels(QWidget* window);
// The hidden labels' captions as translated.
SessionTexts hiddenLabelTexts(const QWidget* window);
// The names of the controls that have a help keyword of their own.
QStringList controlsWithHelpKeyword();
// The help keyword of the control under the pointer, or an empty text.
QString hoverKeyword(const QString& objectName);
// The character after the first "&" of a caption (upper case), or none.
QChar acceleratorOf(const QString& caption);
