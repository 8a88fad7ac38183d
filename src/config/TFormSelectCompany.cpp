/*
 * Lets the user pick an account and edit its chart image folder, background, image order and
 * rear-scan options. FormShow refills the lists when the dialog is shown, and showAccount copies
 * one record into the fields. The handlers then write straight into that record, which shownRecord
 * finds from the index m_shown. BtnOkClick stores the selection and has the settings written,
 * while Cancel and Escape run through reject, which returns to the earlier selection. Both ways
 * emit the same two signals before closing, and the reload they ask for is what undoes unsaved
 * edits.
 */
#include "config/TFormSelectCompany.h"

#include "config/DialogFolder.h"
#include "config/FormLanguage.h"
#include "config/OperatorBoxes.h"
#include "config/Settings.h"

#include "config/LocaliseForm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Pairs of object name and English text. FormShow and the closing messages look the texts up by
// name through hiddenText, so a name changed here has to change there as well.
const char* const kHidden[][2] = {
    {"LabelConfirmOK", "Selected Setting have been Saved Successfully"},
    {"LabelConfirmCancel", "Selected changes made since last save should be discarded"},
    {"LabelBlack", "Black"},
    {"LabelWhite", "White"},
    {"LabelFalse", "False"},
    {"LabelTrue", "True"},
    {"LabelFont", "Font-Rear-Font-..."},
    {"LabelRear", "Rear-Font-Rear-..."},
    {"LabelSortName", "Name"},
    {"LabelSortDate", "Date"},
};

// ComboBackgroundChange stores one of these together with the background, so the two settings of a
// record change as a pair.
constexpr qint16 kCentringBlack = 81;
constexpr qint16 kCentringWhite = 79;

} // namespace

// build() has to run first: PrepareFormLanguage is handed the form itself, and its widgets and
// their object names must exist by then.
TFormSelectCompany::TFormSelectCompany(Settings& settings, OperatorBoxes& boxes, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_boxes(boxes) {
    setObjectName(QStringLiteral("FormSelectCompany"));
    setWindowTitle(QStringLiteral("Account Selection"));
    setModal(true);
    build();
    PrepareFormLanguage(this, m_settings);
}

// Creates the widgets but leaves the combo boxes empty. FormShow fills them later from the hidden
// labels, after PrepareFormLanguage has run on the form.
void TFormSelectCompany::build() {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("&Account"), this);
    group->setObjectName(QStringLiteral("GroupAccount"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* accountRow = new QFormLayout;
    m_account = new QComboBox(group);
    m_account->setObjectName(QStringLiteral("ComboAccount"));
    auto* accountLabel = new QLabel(QStringLiteral("Account"), group);
    accountLabel->setObjectName(QStringLiteral("LabelAccount"));
    accountRow->addRow(accountLabel, m_account);
    groupLayout->addLayout(accountRow);

    m_tabs = new QTabWidget(group);
    m_tabs->setObjectName(QStringLiteral("PageAccount"));
    const auto label = [](const QString& name, const QString& caption, QWidget* parent) {
        auto* l = new QLabel(caption, parent);
        l->setObjectName(name);
        return l;
    };

    // Made without a parent because addTab() hands the page to the tab widget, which then owns it.
    // The other two pages do the same.
    auto* directory = new QWidget;
    directory->setObjectName(QStringLiteral("TabDirectory"));
    auto* directoryForm = new QFormLayout(directory);
    m_base = new QLineEdit(directory);
    m_base->setObjectName(QStringLiteral("EditBaseDirectory"));
    m_base->setReadOnly(true);
    m_images = new QLineEdit(directory);
    m_images->setObjectName(QStringLiteral("EditImageDirectory"));
    m_images->setReadOnly(true);
    m_select = new QPushButton(QStringLiteral("Select the directory"), directory);
    m_select->setObjectName(QStringLiteral("BtnSelectDirectory"));
    auto* imageRow = new QHBoxLayout;
    imageRow->addWidget(m_images);
    imageRow->addWidget(m_select);
    // Each caption's letter moves to its field (the label shows it underlined, not as an "&").
    QLabel* baseLabel = label(QStringLiteral("LabelBase"), QStringLiteral("&CORVANE Directory"), directory);
    baseLabel->setBuddy(m_base);
    QLabel* imagesLabel = label(QStringLiteral("LabelImages"), QStringLiteral("&Chart Image Directory"), directory);
    imagesLabel->setBuddy(m_images);
    directoryForm->addRow(baseLabel, m_base);
    directoryForm->addRow(imagesLabel, imageRow);
    m_tabs->addTab(directory, QStringLiteral("Directory"));

    auto* background = new QWidget;
    background->setObjectName(QStringLiteral("TabBackground"));
    auto* backgroundForm = new QFormLayout(background);
    m_background = new QComboBox(background);
    m_background->setObjectName(QStringLiteral("ComboBackground"));
    m_sort = new QComboBox(background);
    m_sort->setObjectName(QStringLiteral("ComboSort"));
    backgroundForm->addRow(label(QStringLiteral("LabelBackground"), QStringLiteral("Background color"), background),
                           m_background);
    backgroundForm->addRow(label(QStringLiteral("LabelSort"), QStringLiteral("Images sorted by "), background), m_sort);
    m_tabs->addTab(background, QStringLiteral("Background color"));

    auto* rear = new QWidget;
    rear->setObjectName(QStringLiteral("TabRear"));
    auto* rearForm = new QFormLayout(rear);
    m_rear = new QComboBox(rear);
    m_rear->setObjectName(QStringLiteral("ComboRear"));
    m_sequence = new QComboBox(rear);
    m_sequence->setObjectName(QStringLiteral("ComboSequence"));
    // Kept as a member, unlike the other captions, because it is hidden and shown together with
    // its combo box.
    m_sequenceLabel = label(QStringLiteral("LabelSequence"), QStringLiteral("sequence"), rear);
    rearForm->addRow(label(QStringLiteral("LabelRearScan"), QStringLiteral("Scan Rear of the chart"), rear), m_rear);
    rearForm->addRow(m_sequenceLabel, m_sequence);
    m_tabs->addTab(rear, QStringLiteral("Rear Bitmap"));
    groupLayout->addWidget(m_tabs);
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    addHiddenLabels(this, kHidden);

    // activated is sent for a choice by the user, not for setCurrentIndex(). showAccount can
    // therefore load the combo boxes without the handlers writing back into the record.
    connect(m_account, &QComboBox::activated, this, &TFormSelectCompany::ComboAccountChange);
    connect(m_select, &QPushButton::clicked, this, &TFormSelectCompany::BtnSelectDirectoryClick);
    connect(m_background, &QComboBox::activated, this, &TFormSelectCompany::ComboBackgroundChange);
    connect(m_sort, &QComboBox::activated, this, &TFormSelectCompany::ComboSortChange);
    connect(m_rear, &QComboBox::activated, this, &TFormSelectCompany::ComboRearChange);
    connect(m_sequence, &QComboBox::activated, this, &TFormSelectCompany::ComboSequenceChange);
    connect(m_ok, &QPushButton::clicked, this, &TFormSelectCompany::BtnOkClick);
    connect(m_cancel, &QPushButton::clicked, this, &TFormSelectCompany::BtnCancelClick);
}

// Gives the record inside the settings' own list, not a copy, so a write through the pointer
// changes the settings at once. The result is null when m_shown lies outside the list, for example
// -1 or 0 with no accounts; callers have to check. Fetch the pointer anew in each handler instead
// of keeping it.
AccountSettings* TFormSelectCompany::shownRecord() {
    auto& accounts = m_settings.accounts();
    if (m_shown < 0 || m_shown >= static_cast<int>(accounts.size())) {
        return nullptr;
    }
    return &accounts[static_cast<std::size_t>(m_shown)];
}

void TFormSelectCompany::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFormSelectCompany::FormShow() {
    const QSignalBlocker quiet(m_account);
    m_account->clear();
    for (const AccountSettings& a : m_settings.accounts()) {
        m_account->addItem(a.identifier);
    }
    // The order of the entries in this and the next three lists carries meaning: item 0 stands for
    // the stored 0 or false and item 1 for 1 or true. Swapping two texts would swap the settings.
    m_background->clear();
    m_background->addItems(
        {hiddenText(this, QStringLiteral("LabelBlack")), hiddenText(this, QStringLiteral("LabelWhite"))});
    m_sort->clear();
    m_sort->addItems(
        {hiddenText(this, QStringLiteral("LabelSortName")), hiddenText(this, QStringLiteral("LabelSortDate"))});
    m_rear->clear();
    m_rear->addItems({hiddenText(this, QStringLiteral("LabelFalse")), hiddenText(this, QStringLiteral("LabelTrue"))});
    m_sequence->clear();
    m_sequence->addItems(
        {hiddenText(this, QStringLiteral("LabelFont")), hiddenText(this, QStringLiteral("LabelRear"))});
    setControlsEnabled(true);
    showAccount(m_settings.selectedAccount());
}

// Sets m_shown before asking for the record, since shownRecord reads it. With an index outside the
// list, the directories and options keep what they showed before.
void TFormSelectCompany::showAccount(int index) {
    m_shown = index;
    m_account->setCurrentIndex(index);
    const AccountSettings* a = shownRecord();
    if (!a) {
        return;
    }
    m_base->setText(a->baseDirectory);
    m_images->setText(a->chartImageDirectory);
    // A stored value other than 1 shows as the first entry: both 0 and 7 select item 0. The record
    // itself keeps its 7 until the user picks an entry.
    m_background->setCurrentIndex(a->background == 1 ? 1 : 0);
    m_sort->setCurrentIndex(a->imageOrder == 1 ? 1 : 0);
    m_rear->setCurrentIndex(a->rearScanned ? 1 : 0);
    m_sequence->setCurrentIndex(a->rearSequence == 1 ? 1 : 0);
    m_sequence->setVisible(a->rearScanned);
    m_sequenceLabel->setVisible(a->rearScanned);
}

void TFormSelectCompany::setControlsEnabled(bool enabled) {
    m_ok->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
    m_tabs->setEnabled(enabled);
}

// The whole record is copied, so the current scanner settings follow the account being viewed. The
// selected account stays as it was, which lets reject find its way back.
void TFormSelectCompany::ComboAccountChange(int index) {
    showAccount(index);
    if (const AccountSettings* a = shownRecord()) {
        m_settings.currentScanner() = *a;
    }
}

void TFormSelectCompany::BtnSelectDirectoryClick() {
    AccountSettings* a = shownRecord();
    if (!a) {
        return;
    }
    // The user picks a file, but just its folder is kept: C:\Charts\a.bmp gives C:\Charts. An
    // empty result leaves the record alone.
    const QString file = m_boxes.chooseFile(this, DialogStart({a->chartImageDirectory, a->baseDirectory}));
    if (file.isEmpty()) {
        return;
    }
    a->chartImageDirectory = QDir::toNativeSeparators(QFileInfo(file).absolutePath());
    m_images->setText(a->chartImageDirectory);
}

void TFormSelectCompany::ComboBackgroundChange(int index) {
    if (AccountSettings* a = shownRecord()) {
        a->background = index == 1 ? 1 : 0;
        a->centring = index == 1 ? kCentringWhite : kCentringBlack;
    }
}

void TFormSelectCompany::ComboSortChange(int index) {
    if (AccountSettings* a = shownRecord()) {
        a->imageOrder = index == 1 ? 1 : 0;
    }
}

// Switching rear scanning off hides the sequence but leaves rearSequence in the record, so the
// earlier choice is back when scanning is switched on again.
void TFormSelectCompany::ComboRearChange(int index) {
    if (AccountSettings* a = shownRecord()) {
        a->rearScanned = index == 1;
        m_sequence->setVisible(a->rearScanned);
        m_sequenceLabel->setVisible(a->rearScanned);
    }
}

void TFormSelectCompany::ComboSequenceChange(int index) {
    if (AccountSettings* a = shownRecord()) {
        a->rearSequence = index == 1 ? 1 : 0;
    }
}

// The controls stay disabled while the settings are written and the message is shown, so OK cannot
// be pressed a second time in between.
void TFormSelectCompany::BtnOkClick() {
    setControlsEnabled(false);
    if (const AccountSettings* a = shownRecord()) {
        // The selection and the scanner copy must be in the settings before WriteAccountSettings,
        // which takes no arguments and is given nothing of the dialog's state.
        m_settings.setSelectedAccount(m_shown);
        m_settings.currentScanner() = *a;
    }
    const ConfigResult result = m_settings.WriteAccountSettings();
    m_boxes.inform(this, result.ok || !result.message ? hiddenText(this, QStringLiteral("LabelConfirmOK"))
                                                      : result.message->text);
    emit navigationHintsChanged();
    emit accountReloadRequested();
    setControlsEnabled(true);
    accept();
}

void TFormSelectCompany::BtnCancelClick() {
    reject();
}

void TFormSelectCompany::reject() {
    // Every way out other than OK drops the edits: the reload reads the account section from the file again.
    const int previous = m_settings.selectedAccount();
    // Just BtnOkClick changes the selected account, so this index is still the one from before the
    // dialog. The copy below takes the scanner settings back to that account after others have
    // been viewed.
    showAccount(previous);
    if (const AccountSettings* a = shownRecord()) {
        m_settings.currentScanner() = *a;
    }
    m_boxes.inform(this, hiddenText(this, QStringLiteral("LabelConfirmCancel")));
    emit navigationHintsChanged();
    emit accountReloadRequested();
    // The base class must be named here: a plain reject() would call this override again without
    // end.
    QDialog::reject();
}

// F1 asks for the account help on the first tab and for the image help on the other two. Other
// keys go to QDialog, whose handling of Escape leads to reject.
void TFormSelectCompany::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(m_tabs->currentIndex() == 0 ? QStringLiteral("Idh_Account")
                                                       : QStringLiteral("Idh_ImageRear"));
        return;
    }
    QDialog::keyPressEvent(event);
}
