#pragma once

#include "config/TFineIniFile.h"

#include <QString>

#include <span>

class QLabel;
class QObject;
class QWidget;

// Applies a translation file to a window: the section is the window's objectName, each key the objectName
// of one of its controls (or the window's own name); field 1 of the value is the caption or text, field 2
// (when present) the tooltip, an empty field 2 clearing it. Missing sections, keys or fields leave the
// window as designed. Controls that show data rather than captions (line and text edits, combo boxes,
// item views, tab widgets and bars, spin boxes, calendars, picture labels, separator lines) are left alone,
// as are other windows inside this one and Qt's own internal parts ("qt_" names).
void LocaliseForm(QWidget* window, const TFineIniFile& translations);
void LocaliseForm(QWidget* window, const QString& translationFile);

// True for the classes that are never localised.
bool isNeverLocalised(const QObject* object);

// A label that is never shown: a text the window puts into its messages and lists, kept as a label so that
// the translation file changes it like any caption.
QLabel* addHiddenLabel(QWidget* window, const char* name, const QString& text);
// One hidden label for each {objectName, English text} pair.
void addHiddenLabels(QWidget* window, std::span<const char* const[2]> labels);
// The text of the window's label of this name; empty when it has none.
QString hiddenText(const QWidget* window, const QString& name);
