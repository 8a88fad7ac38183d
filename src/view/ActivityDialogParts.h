#pragma once

#include "activities/ActivityColours.h"

#include <QString>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QRadioButton;
class TextSource;

// What the activity dialogs take from the rest of the program: the language texts, the activity colours of
// the settings, the km-entry setting, whether the current chart has consumption, and the help and warning
// boxes.
struct ActivityDialogSetup {
    const TextSource* texts = nullptr;
    ActivityColours colours;
    bool kmEntry = true;
    bool hasConso = false;
    std::function<void(const QString& keyword)> help;
    // The warning box (language text 211 as title) with the message.
    std::function<void(const QString& message)> warn;
};

// Language text n, or the fallback when there is no language file (tests) or the text is missing.
QString dialogText(const TextSource* texts, int number, const char* fallback);

// The up and down arrows beside a time field.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    SpinButton(const char* objectName, QWidget* parent);
signals:
    void stepped(bool up);
};

// The radio group "ActiGroup" of the four kinds with a colour swatch beside each item.
class KindGroup : public QWidget {
    Q_OBJECT
public:
    explicit KindGroup(QWidget* parent);
    void setTexts(const TextSource* texts, bool withCaption);
    // The item index, -1 when none is chosen.
    int index() const;
    void setIndex(int index);
    void colourSwatches(const ActivityColours& colours);
    QGroupBox* box() const { return m_box; }
signals:
    void clicked();

private:
    QGroupBox* m_box;
    QButtonGroup* m_group;
    QRadioButton* m_items[4] = {};
    QFrame* m_swatches[4] = {};
};
