#pragma once

#include <QDialog>
#include <QString>

class OperatorBoxes;
class Settings;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QLabel;

// The account selection dialog: the account list, and for the account shown its chart image directory,
// scanner background, image order and rear-scan options. Every change goes at once into the account's
// record in memory; OK makes the account shown the selected one and writes the account section, Cancel
// takes the previously selected account again. Either way the main window reloads the account, which
// reads the account section from the settings file again (so a Cancel drops the edits).
class TFormSelectCompany : public QDialog {
    Q_OBJECT
public:
    // boxes: the information boxes and the file dialog of "Select the directory".
    TFormSelectCompany(Settings& settings, OperatorBoxes& boxes, QWidget* parent = nullptr);

    int shownAccount() const { return m_shown; }

    // Fills the list and shows the selected account (also run when the dialog is shown).
    void FormShow();
    // Escape and the window's close button end the dialog as Cancel does.
    void reject() override;

signals:
    // The chart window's navigation hints follow the rear-scan options of the account in use.
    void navigationHintsChanged();
    // The main window reloads the account: account settings, master data and chart image list.
    void accountReloadRequested();
    void helpRequested(const QString& keyword);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void ComboAccountChange(int index);
    void BtnSelectDirectoryClick();
    void ComboBackgroundChange(int index);
    void ComboSortChange(int index);
    void ComboRearChange(int index);
    void ComboSequenceChange(int index);
    void BtnOkClick();
    void BtnCancelClick();

private:
    void build();
    void showAccount(int index);
    void setControlsEnabled(bool enabled);
    struct AccountSettings* shownRecord();

    Settings& m_settings;
    int m_shown = 0;
    OperatorBoxes& m_boxes;

    QComboBox* m_account = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_base = nullptr;
    QLineEdit* m_images = nullptr;
    QComboBox* m_background = nullptr;
    QComboBox* m_sort = nullptr;
    QComboBox* m_rear = nullptr;
    QComboBox* m_sequence = nullptr;
    QLabel* m_sequenceLabel = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_select = nullptr;
};
