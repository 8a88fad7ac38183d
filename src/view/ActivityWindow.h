#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ActivityWindowsLink;
class QAction;
class QMenu;
class QPushButton;

// What the activity table and the linear graph share: the popup menu with "Insérer", "Modifier" and "Début Jour",
// the OK and help buttons, the window's modified flag and what showing and hiding do (the hint of the button
// that opens the window, the edits handed on when a window that edited the list is hidden).
class ActivityWindow : public QWidget {
    Q_OBJECT
public:
    struct Frame {
        const char* objectName;
        int caption;        // language text of the caption
        const char* opener; // the button that opens the window, whose hint says what a click will do
        int shownHint;      // its hint while the window is shown
        int hiddenHint;     // and while it is hidden
        const char* helpKeyword;
    };

    bool modified() const { return m_modified; }
    QMenu* popupMenu() const { return m_popup; }

protected:
    ActivityWindow(ActivityWindowsLink& link, const Frame& frame, QWidget* parent);

    QString textOf(int number) const;
    // Insert and change need the activity dialogs and an activity to work on; the day start needs an activity
    // list. Without the dialogs the two items say why they are off.
    void enableCommands(bool subject, bool list);
    // Runs an edit command; an error other than a silent abort closes the window and goes to the program's
    // error report.
    void guarded(const std::function<void()>& command);
    void setModified() { m_modified = true; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    ActivityWindowsLink& m_link;
    QMenu* m_popup = nullptr;
    QAction* m_insert = nullptr;
    QAction* m_change = nullptr;
    QAction* m_dayStart = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;

private slots:
    void OKBtnClick();
    void HelpBtnClick();

private:
    Frame m_frame;
    bool m_modified = false;
};
