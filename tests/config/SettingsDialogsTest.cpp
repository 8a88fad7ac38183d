/*
 * Drives the Parameters and account dialogs through their named controls and checks the result in
 * the settings file, in the Settings object and in the messages shown. The fixture copies the demo
 * data into a temporary folder, loads an Installation from it and keeps the file's first bytes in
 * m_before, against which later contents are compared. The dialogs get their answers from
 * AnsweringBoxes instead of real message boxes, so nothing waits for an operator. Edits to an
 * account reach the Settings object before OK, which is why leaving that dialog has to end in a
 * reload.
 */
#include "config/Installation.h"
#include "config/OperatorBoxes.h"
#include "config/Settings.h"
#include "config/TFormSelectCompany.h"
#include "config/TParamDlg.h"
#include "engine/EngineState.h"

#include "common/TestApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication& application() {
    return testApplication();
}

// Copies a folder with its subfolders. The part of each path after from keeps its leading slash,
// so it can be appended to the target as it is.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        // QFile::copy does not create folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(path, target);
        // A copy takes over the permissions of its source. Without this, a read-only source tree
        // would give a settings file the tests could not write.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
}

// A file that cannot be opened reads as empty. SetUp refuses an empty m_before, so a settings file
// that vanished cannot pass for an unchanged one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "SECTION/Key" of every key line, in file order.
QStringList keyOrder(const QByteArray& ini) {
    QStringList keys;
    QString section;
    for (const QString& line : QString::fromLatin1(ini).split(QRegularExpression("\r?\n"))) {
        if (line.startsWith('[')) {
            section = line;
        } else if (line.contains('=')) {
            // The section keeps its brackets, which gives entries such as "[GENERAL]/Accuracy".
            // Comparing these lists shows keys that were added, lost or moved, whatever their
            // values.
            keys << section + "/" + line.section('=', 0, 0);
        }
    }
    return keys;
}

// Looks a value up in the raw bytes, independently of the program's own ini reader. The section is
// passed with its brackets, names must match exactly and the first match wins. A missing key gives
// a null string, which compares equal to an empty value.
QString value(const QByteArray& ini, const QString& section, const QString& key) {
    QString current;
    for (const QString& line : QString::fromLatin1(ini).split(QRegularExpression("\r?\n"))) {
        if (line.startsWith('[')) {
            current = line;
        } else if (current == section && line.section('=', 0, 0) == key) {
            // Takes everything after the first equals sign, so "Key=a=b" gives "a=b".
            return line.section('=', 1);
        }
    }
    return QString();
}

// Answers the settings windows' boxes in the operator's place: the messages are noted, the file and the
// colour are those set (none: cancelled).
class AnsweringBoxes : public OperatorBoxes {
public:
    QStringList informed;
    QString file;
    QColor colour;
    void inform(QWidget*, const QString& text) override { informed << text; }
    QString chooseFile(QWidget*, const QString&) override { return file; }
    QColor chooseColour(QWidget*, const QColor&) override { return colour; }
};

// The demo settings and the language files in a temporary folder, loaded as the client loads them.
class SettingsDialogsTest : public ::testing::Test {
protected:
    // The two accounts must be in the list before ReadAccountSettings, which fills the accounts it
    // finds there from the file. m_before is taken last, so anything written while loading already
    // belongs to the baseline.
    void SetUp() override {
        application();
        ASSERT_TRUE(m_tmp.isValid());
        copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG"), m_tmp.filePath("program/LANG"));
        copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/demo/appdata"), m_tmp.filePath("appdata"));
        ASSERT_TRUE(m_installation.load(m_tmp.filePath("program"), m_tmp.filePath("appdata")).ok);
        Settings& s = m_installation.settings();
        for (const char* id : {"PENNWAY01", "KESTREL02"}) {
            AccountSettings a;
            a.identifier = QString::fromLatin1(id);
            a.baseDirectory = m_tmp.filePath(QString::fromLatin1(id));
            s.accounts().push_back(a);
        }
        s.ReadAccountSettings();
        m_before = readAll(s.settingsFile());
        ASSERT_FALSE(m_before.isEmpty());
    }

    QString settingsFile() { return m_installation.settings().settingsFile(); }
    // Finds a control by type and object name. The name is printed when nothing matches, which
    // points to a renamed control or one of another type.
    template <typename T>
    static T* child(QWidget* w, const char* name) {
        T* found = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The order of these members matters. m_installation is built on m_state and m_informed refers
    // into m_boxes, so both come after what they use. The temporary folder is declared first and
    // so is removed last.
    QTemporaryDir m_tmp;
    EngineState m_state;
    Installation m_installation{m_state};
    QByteArray m_before;
    AnsweringBoxes m_boxes;
    // A reference to the list in m_boxes, so clearing it also clears what the boxes have noted.
    QStringList& m_informed = m_boxes.informed;
};

TEST_F(SettingsDialogsTest, ADrivingThresholdOfZeroKeepsTheTachographTabAndOkDoesNothing) {
    TParamDlg dlg(m_installation, m_boxes);
    dlg.FormShow();
    auto* tabs = child<QTabBar>(&dlg, "TabTachyRow");
    ASSERT_EQ(tabs->count(), 2);
    auto* driving = child<QLineEdit>(&dlg, "EditConduite");
    EXPECT_EQ(driving->text(), "102");

    driving->setText("0");
    // Setting the index emits currentChanged as a click would, and the dialog answers by going
    // back to the first tab while the value is not valid.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    // A threshold of 0 makes OK do nothing: no write and no message either.
    child<QPushButton>(&dlg, "BtnOkTachy")->click();
    EXPECT_EQ(readAll(settingsFile()), m_before);
    EXPECT_TRUE(m_informed.isEmpty());
    driving->setText("x");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // Valid again: the tab changes and shows type 2; Cancel shows its stored values again.
    driving->setText("102");
    tabs->setCurrentIndex(1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(driving->text(), "85");
    // Never confirmed, so Cancel must bring back the 85 of type 2, the type now shown, and not the
    // 102 of type 1.
    driving->setText("99");
    child<QPushButton>(&dlg, "BtnCancelTachy")->click();
    EXPECT_EQ(driving->text(), "85");
    EXPECT_EQ(child<QLineEdit>(&dlg, "EditNom")->text(), "Compact 24h 300 dpi");
}

TEST_F(SettingsDialogsTest, TachographOkWritesTheTypesAndColoursAndKeepsTheRestOfTheFile) {
    TParamDlg dlg(m_installation, m_boxes);
    m_boxes.colour = QColor(0x12, 0x34, 0x56);
    // Created before the first click, so the count of 1 at the end covers the colour click and OK
    // together.
    QSignalSpy applied(&dlg, &TParamDlg::tachographsApplied);
    dlg.FormShow();
    child<QLineEdit>(&dlg, "EditConduite")->setText("120");
    // The spaces around the name are there to be trimmed; the file, the field list and the name
    // list hold "Wide".
    child<QLineEdit>(&dlg, "EditNom")->setText("  Wide  ");
    // Choosing a colour reports a save by itself, before OK is pressed, hence one message here and
    // two at the end.
    child<QPushButton>(&dlg, "ShapeConduite")->click();
    ASSERT_EQ(m_informed, QStringList{"The selected parameters have been saved"});
    child<QPushButton>(&dlg, "BtnOkTachy")->click();

    const QByteArray after = readAll(settingsFile());
    // Values are replaced in place: no key is added, dropped or moved.
    EXPECT_EQ(keyOrder(after), keyOrder(m_before));
    EXPECT_EQ(value(after, "[TACHOGRAPH 1]", "Name"), "Wide");
    // 120 thousandths of a centimetre are 14 pixels at 300 dpi; stored back as 119.
    EXPECT_EQ(value(after, "[TACHOGRAPH 1]", "Driving"), "119");
    EXPECT_EQ(child<QLineEdit>(&dlg, "EditConduite")->text(), "119");
    EXPECT_EQ(value(after, "[TACHOGRAPH 2]", "Driving"), value(m_before, "[TACHOGRAPH 2]", "Driving"));
    EXPECT_EQ(value(after, "[GENERAL]", "Accuracy"), value(m_before, "[GENERAL]", "Accuracy"));
    // An inch is 2540 thousandths of a centimetre. 120 * 300 / 2540 is 14.2, held as 14 pixels,
    // and 14 * 2540 / 300 is 118.5, stored as 119. The file therefore need not hold the number
    // that was typed.
    EXPECT_EQ(m_state.settings.tachographs[0].driving, 14);
    // Colours are held with red in the low byte, so red 12, green 34 and blue 56 become 563412.
    EXPECT_EQ(m_installation.settings().colours().activity(3), 0x563412U);
    EXPECT_EQ(m_installation.tachographs().tachographNames().first(), "Wide");
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(m_informed.size(), 2);
}

TEST_F(SettingsDialogsTest, AnalysisAndScannerTabsWriteOnOkAndRestoreOnCancel) {
    TParamDlg dlg(m_installation, m_boxes);
    dlg.FormShow();
    auto* exe = child<QLineEdit>(&dlg, "EditExeName");
    exe->setText("scan2");
    child<QPushButton>(&dlg, "BtnCancelScanner")->click();
    EXPECT_EQ(exe->text(), m_installation.settings().scanner().exeName);
    EXPECT_EQ(readAll(settingsFile()), m_before);
    // Typed again because Cancel has just put the stored name back.
    exe->setText("scan2");
    child<QPushButton>(&dlg, "BtnOkScanner")->click();
    EXPECT_EQ(value(readAll(settingsFile()), "[ACCOUNT]", "Scanner_Exename"), "scan2");

    child<QComboBox>(&dlg, "ComboConso")->setCurrentIndex(1);
    child<QComboBox>(&dlg, "ComboTachograph")->setCurrentIndex(1);
    QSignalSpy applied(&dlg, &TParamDlg::analysisApplied);
    child<QPushButton>(&dlg, "BtnOkAnalysis")->click();
    const QByteArray after = readAll(settingsFile());
    // One combo box drives two keys: index 1 gives 1 for both Conso and Two Litre Scale.
    EXPECT_EQ(value(after, "[GENERAL]", "Conso"), "1");
    EXPECT_EQ(value(after, "[GENERAL]", "Two Litre Scale"), "1");
    // The tachograph is stored counting from 1, followed by a star and the chart type, so index 1
    // becomes "2*0".
    EXPECT_EQ(value(after, "[GENERAL]", "Tachograph"), "2*0");
    EXPECT_EQ(applied.count(), 1);
    // In order: the scanner tab's Cancel, its OK, and the analysis tab's OK.
    EXPECT_EQ(m_informed,
              (QStringList{"Not Saved .The previous selected parameters still continue to be used",
                           "The selected parameters have been saved", "The selected parameters have been saved"}));
}

// The settings file is Windows-1252: a folder name with characters it cannot hold would be stored as
// question marks. OK refuses it, names those characters and leaves the file as it was.
TEST_F(SettingsDialogsTest, AValueTheCodePageCannotHoldIsRefusedNamingItsCharacters) {
    TParamDlg dlg(m_installation, m_boxes);
    dlg.FormShow();
    // Holds two Cyrillic letters and four Polish ones. Of the six, U+00F3 alone exists in
    // Windows-1252, so five have to be named in the message.
    child<QLineEdit>(&dlg, "EditDirectory")->setText(QStringLiteral("/srv/\u0441\u043A/\u017B\u00F3\u0142\u0107"));
    child<QPushButton>(&dlg, "BtnOkScanner")->click();
    EXPECT_EQ(readAll(settingsFile()), m_before);
    ASSERT_EQ(m_informed.size(), 1);
    const QString message = m_informed.first();
    EXPECT_FALSE(message.contains("The selected parameters have been saved"));
    for (const char* named : {"U+0441", "U+043A", "U+017B", "U+0142", "U+0107"}) {
        EXPECT_TRUE(message.contains(QLatin1String(named))) << named << " in " << message.toStdString();
    }
    EXPECT_FALSE(message.contains("U+00F3")) << message.toStdString(); // the code page has it

    // A name the code page holds is saved as it is.
    m_informed.clear();
    child<QLineEdit>(&dlg, "EditDirectory")->setText(QStringLiteral("/srv/sc\u00E4ns"));
    child<QPushButton>(&dlg, "BtnOkScanner")->click();
    EXPECT_EQ(m_informed, QStringList{"The selected parameters have been saved"});
    // The letter is stored as the single byte E4; in UTF-8 it would take two bytes.
    EXPECT_EQ(readAll(settingsFile()).contains("/srv/sc\xE4ns"), true);
}

TEST_F(SettingsDialogsTest, AChangedLanguageIsWrittenAndClosesTheDialogTheSameOneDoesNothing) {
    TParamDlg dlg(m_installation, m_boxes);
    dlg.setLanguageChosen(true);
    // Fixes the starting language, so that the first OK meets an unchanged choice whatever the
    // demo file holds.
    m_installation.settings().setLanguageCode("ENG");
    dlg.show();
    auto* ok = child<QPushButton>(&dlg, "BtnOkGeneral");
    ok->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(m_informed.isEmpty());
    EXPECT_EQ(readAll(settingsFile()), m_before);

    auto* language = child<QComboBox>(&dlg, "ComboLanguage");
    // Looked up by the language code stored with the entry, not by the text shown, which can
    // differ from one language to another.
    const int fra = language->findData("FRA");
    ASSERT_GE(fra, 0);
    language->setCurrentIndex(fra);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the tests send
    // it themselves after setting the index.
    emit language->activated(fra);
    ok->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(m_installation.settings().languageCode(), "FRA");
    EXPECT_EQ(value(readAll(settingsFile()), "[ACCOUNT]", "LANG"), "FRA");
    EXPECT_EQ(m_informed, QStringList{"The selected parameters have been saved"});
}

TEST_F(SettingsDialogsTest, WithoutAChosenLanguageOnlyGeneralShowsAndOnlyOkEndsTheDialog) {
    TParamDlg dlg(m_installation, m_boxes);
    dlg.setLanguageChosen(false);
    dlg.show();
    auto* pages = child<QTabWidget>(&dlg, "PageControl");
    EXPECT_TRUE(pages->isTabVisible(0));
    for (int i = 1; i < pages->count(); ++i) {
        EXPECT_FALSE(pages->isTabVisible(i));
    }
    EXPECT_FALSE(child<QPushButton>(&dlg, "BtnClose")->isEnabled());
    // QDialog sends both Escape and the window's close button through reject(), so refusing it
    // here closes those ways out too.
    dlg.reject();
    EXPECT_TRUE(dlg.isVisible());
    // The language was not changed, yet OK writes it and closes: with no language chosen before,
    // confirming the current one counts as a choice.
    child<QPushButton>(&dlg, "BtnOkGeneral")->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(value(readAll(settingsFile()), "[ACCOUNT]", "LANG"), m_installation.settings().languageCode());
}

TEST_F(SettingsDialogsTest, BackgroundChoiceSetsTheCentringValue) {
    TFormSelectCompany dlg(m_installation.settings(), m_boxes);
    dlg.FormShow();
    auto* background = child<QComboBox>(&dlg, "ComboBackground");
    // Refers to the account inside Settings and not to a copy, so the checks below see the
    // dialog's edits as they are made, before OK.
    auto& account = m_installation.settings().accounts()[static_cast<std::size_t>(dlg.shownAccount())];
    background->setCurrentIndex(1);
    emit background->activated(1);
    EXPECT_EQ(account.background, 1);
    // The centring value follows from the background: 79 for background 1 and 81 for background 0.
    EXPECT_EQ(account.centring, 79);
    background->setCurrentIndex(0);
    emit background->activated(0);
    EXPECT_EQ(account.centring, 81);
    background->setCurrentIndex(1);
    emit background->activated(1);

    QSignalSpy reload(&dlg, &TFormSelectCompany::accountReloadRequested);
    child<QPushButton>(&dlg, "BtnOk")->click();
    const QByteArray after = readAll(settingsFile());
    // Keys are numbered from 1 and accounts from 0, so account 0 is stored under
    // "Scanner_pixelscenter1". The key without a number takes the value of the account shown.
    const QString n = QString::number(dlg.shownAccount() + 1);
    EXPECT_EQ(value(after, "[ACCOUNT]", "Scanner_pixelscenter" + n), "79");
    EXPECT_EQ(value(after, "[ACCOUNT]", "Scanner_colorback" + n), "1");
    EXPECT_EQ(value(after, "[ACCOUNT]", "Scanner_pixelscenter"), "79");
    EXPECT_EQ(keyOrder(after), keyOrder(m_before));
    EXPECT_EQ(reload.count(), 1);
    EXPECT_EQ(m_informed, QStringList{"Selected Setting have been Saved Successfully"});
}

// Cancel, Escape and the window's close button all leave the dialog the same way.
class AccountDialogLeavingTest : public SettingsDialogsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AccountDialogLeavingTest, LeavingWithoutOkLeavesTheSettingsFileByteIdenticalAndDropsTheEdits) {
    Settings& s = m_installation.settings();
    TFormSelectCompany dlg(s, m_boxes);
    // The answer the file box will give when BtnSelectDirectory is clicked below.
    m_boxes.file = m_tmp.filePath("elsewhere/SCAN.BMP");
    dlg.show();
    const int selected = s.selectedAccount();
    // Copied now, because the dialog changes the account in place.
    const qint16 stored = s.accounts()[static_cast<std::size_t>(selected)].background;

    // Another account shown and changed, the shown one changed too.
    auto* account = child<QComboBox>(&dlg, "ComboAccount");
    // With two accounts, 1 - selected is the other one; in the same way 1 - stored flips a
    // background of 0 or 1.
    account->setCurrentIndex(1 - selected);
    emit account->activated(1 - selected);
    auto* rear = child<QComboBox>(&dlg, "ComboRear");
    rear->setCurrentIndex(1);
    emit rear->activated(1);
    child<QPushButton>(&dlg, "BtnSelectDirectory")->click();
    account->setCurrentIndex(selected);
    emit account->activated(selected);
    auto* background = child<QComboBox>(&dlg, "ComboBackground");
    background->setCurrentIndex(1 - stored);
    emit background->activated(1 - stored);

    QSignalSpy reload(&dlg, &TFormSelectCompany::accountReloadRequested);
    // The test takes the client's part here: when the dialog asks for a reload, the account
    // settings are read from the file again, over the edits held in memory.
    QObject::connect(&dlg, &TFormSelectCompany::accountReloadRequested, [&s] { s.ReadAccountSettings(); });
    const std::string way = GetParam();
    if (way == "Cancel") {
        child<QPushButton>(&dlg, "BtnCancel")->click();
    } else if (way == "Escape") {
        QTest::keyClick(&dlg, Qt::Key_Escape);
    } else {
        dlg.close();
    }
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(readAll(settingsFile()), m_before);
    EXPECT_EQ(reload.count(), 1);
    EXPECT_EQ(s.selectedAccount(), selected);
    EXPECT_EQ(s.accounts()[static_cast<std::size_t>(selected)].background, stored);
    // The other account has index 1 - selected, and its key number is one higher: 2 - selected.
    // With account 0 selected that is Scanner_rearbitmap2.
    EXPECT_EQ(s.accounts()[static_cast<std::size_t>(1 - selected)].rearScanned,
              value(m_before, "[ACCOUNT]", "Scanner_rearbitmap" + QString::number(2 - selected)) == "1");
    EXPECT_EQ(m_informed, QStringList{"Selected changes made since last save should be discarded"});

    // The next write of the account section (the Parameters dialog's OK) stores what the file held.
    ASSERT_TRUE(s.WriteAccountSettings().ok);
    const QByteArray rewritten = readAll(settingsFile());
    for (const QString key : {"Scanner_colorback1", "Scanner_colorback2", "Scanner_rearbitmap1", "Scanner_rearbitmap2",
                              "BitMap-Account1", "BitMap-Account2", "Scanner_colorback"}) {
        EXPECT_EQ(value(rewritten, "[ACCOUNT]", key), value(m_before, "[ACCOUNT]", key)) << key.toStdString();
    }
}

// The names are compared in the test body. "Cancel" and "Escape" have their own branch, and any
// other value closes the window.
INSTANTIATE_TEST_SUITE_P(Ways, AccountDialogLeavingTest, ::testing::Values("Cancel", "Escape", "Close"));

TEST_F(SettingsDialogsTest, AMissingLanguageFolderIsCreatedWhenADialogIsMade) {
    // Removed after SetUp has loaded the installation, so what creates the folder again is the
    // making of the dialog, without showing it.
    QDir(m_tmp.filePath("program/LANG")).removeRecursively();
    m_installation.settings().setLanguageCode("DEU");
    TFormSelectCompany dlg(m_installation.settings(), m_boxes);
    EXPECT_TRUE(QFileInfo(m_tmp.filePath("program/LANG/DEU")).isDir());
}

} // namespace
