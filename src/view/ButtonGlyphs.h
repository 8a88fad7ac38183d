#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QAbstractButton;
class QEvent;
class QWidget;

// The glyphs of the main window's and the chart window's buttons, and the names assistive technology
// reads for every control of a window.
namespace ButtonGlyphs {

// The icon of the button with this object name: the desktop theme's icon where a standard one fits,
// otherwise (and where the theme has none) the program's own. A null icon for a button without a glyph.
QIcon iconFor(const QString& objectName);

// Shows the icon of the button's object name on it. With glyphOnly the caption moves into the accessible
// name and the button shows the picture alone (a small square button); otherwise the caption stays beside it.
void apply(QAbstractButton* button, bool glyphOnly);

// Fits the button's caption into its width (a large screen scaling, a long translation): its font is set
// smaller, down to seven tenths; where that is not enough the picture goes, the caption's hint staying, and
// the font goes down to three fifths. A caption that fits stays as it is.
void fitCaption(QAbstractButton* button);

// Gives every button, field and box under root (its dialogs included) an accessible name and description:
// a button's name is its caption without the accelerator mark, or its hint when it shows a glyph alone; a
// field takes the caption of the label that names it (its buddy, else the label laid out in front of it),
// else its hint; a control that still has no name takes its group's title (else it stays unnamed, for a
// later pass once its texts are set); the description is the hint.
// Run again after the window's texts change (translation); with KeepGiven a control that has a name keeps it.
enum class Names { Replace, KeepGiven };
void nameControls(QWidget* root, Names names = Names::Replace);

// Installed on the application: every window, the dialogs made later included, has its unnamed controls
// named when it is shown.
class NameWindowsOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ButtonGlyphs
