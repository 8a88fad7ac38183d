#pragma once

#include "activities/ActivityColours.h"

#include <QGroupBox>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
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

// The group "HeureGroup" of the insert and modify dialogs: a row of label, time field ("90:00" with the
// language's separator) and arrows for the start, the duration and, in the modify dialog, the end. The
// insert dialog's fields are typed in; the modify dialog's move only by their arrows.
class TimeGroup : public QGroupBox {
    Q_OBJECT
public:
    enum Row { Start, Duration, End };
    enum class Fields { Typed, ByArrows };
    TimeGroup(const TextSource* texts, char separator, int rows, Fields fields, QWidget* parent);
    QLineEdit* field(Row row) const { return m_fields[row]; }
signals:
    void stepped(TimeGroup::Row row, bool up);

private:
    QLineEdit* m_fields[3] = {};
};

// The group "GroupCond" of the insert and modify dialogs: the distance field as the km-entry setting allows,
// the consumption field where the chart records it; the group itself only while driving is chosen.
class DrivingGroup : public QGroupBox {
    Q_OBJECT
public:
    DrivingGroup(const TextSource* texts, QWidget* parent);
    // Shows the fields the setup allows, filled with the activity's values, and the group for the kind item.
    void prepare(const ActivityDialogSetup& setup, int kindIndex, std::int32_t km, std::int32_t conso);
    // Shows or hides the group for the chosen kind item.
    void followKind(int kindIndex, const ActivityDialogSetup& setup);
    bool kmShown() const;
    bool consoShown() const;
    std::string kmText() const;
    std::string consoText() const;

private:
    QLabel* m_labelKm;
    QLabel* m_labelConso;
    QLineEdit* m_km;
    QLineEdit* m_conso;
};
