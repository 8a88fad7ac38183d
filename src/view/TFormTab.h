#pragma once

#include <QWidget>

class ActivityTableModel;
class ActivityWindowsLink;
class QAction;
class QMenu;
class QPushButton;
class QTableView;
class TActivite;

// The activity table ("Table des Activités"): one row per activity of the current chart, with the commands
// insert, change kind and day start in its popup menu. Its edits do not set the chart-modified flag.
class TFormTab : public QWidget {
    Q_OBJECT
public:
    explicit TFormTab(ActivityWindowsLink& link, QWidget* parent = nullptr);

    // Normalises the list and rebuilds the rows.
    void RefreshTable();
    // Selects the row of an activity (none clears the selection), without telling the link.
    void selectActivity(const TActivite* activity);
    TActivite* selectedActivity() const;
    bool modified() const { return m_modified; }
    ActivityTableModel& model() { return *m_model; }
    QTableView* table() const { return m_list; }
    QMenu* popupMenu() const { return m_popup; }

signals:
    // A command failed; the window has been closed.
    void commandFailed(const QString& what);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void Insrer1Click();
    void Modifier1Click();
    void DbutJour1Click();
    void OKBtnClick();
    void HelpBtnClick();
    void PopupMenuActPopup();

private:
    // Runs an edit command on the selected activity; an error closes the window.
    template <typename Command>
    void runCommand(Command command);
    void afterListEdit();

    ActivityWindowsLink& m_link;
    ActivityTableModel* m_model = nullptr;
    QTableView* m_list = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_insert = nullptr;
    QAction* m_change = nullptr;
    QAction* m_dayStart = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
    bool m_modified = false;
    bool m_selecting = false;
};
