/*
 * Builds small Qt windows, runs LocaliseForm over them with translations held in memory or read
 * from the data folder, and checks what changed and what stayed as designed. The window's object
 * name picks the section, and a control's object name picks the key in it. The last test carries
 * on from the localised labels to languageNamesFromLabels and then to
 * Languages::FillLanguageNames, so the labels have to be localised before the names are collected.
 */
#include "config/LocaliseForm.h"
#include "config/LanguageNames.h"

#include "common/TestApplication.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {
// Called first in each test, since Qt needs the QApplication to exist before a widget is
// constructed.
QApplication& application() {
    return testApplication();
}

// Makes a T under the given parent, which then owns it. The requires test lets one helper serve
// types without setText, such as QTabWidget and QGroupBox; for those the text is ignored.
template <typename T>
T* named(QWidget* parent, const char* name, const QString& text = {}) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    if constexpr (requires { w->setText(text); })
        w->setText(text);
    return w;
}
} // namespace

TEST(LocaliseForm, AppliesCaptionsAndHintsByName) {
    application();
    QDialog window;
    window.setObjectName("ParamDlg");
    window.setWindowTitle("Parameters");
    auto* ok = named<QPushButton>(&window, "OKBtn", "OK");
    ok->setToolTip("designed hint");
    auto* cancel = named<QPushButton>(&window, "CancelBtn", "Cancel");
    cancel->setToolTip("designed hint");
    auto* help = named<QPushButton>(&window, "HelpBtn", "Help");
    help->setToolTip("designed hint");
    auto* tabs = named<QTabWidget>(&window, "PageControl");
    // Made without a parent, because addTab moves the page into the tab widget, which owns it from
    // then on.
    auto* page = named<QWidget>(nullptr, "TabGeneral");
    tabs->addTab(page, "General");
    auto* group = named<QGroupBox>(page, "GroupLang");
    auto* check = named<QCheckBox>(group, "CheckMulti", "MultiSelect");
    auto* edit = named<QLineEdit>(page, "EditName", "value");
    auto* picture = named<QLabel>(page, "Picture");
    // Setting a text on a QLabel drops its pixmap, so a pixmap that is still there afterwards
    // shows the label was left alone.
    picture->setPixmap(QPixmap(4, 4));
    auto* action = new QAction("Insert", &window);
    action->setObjectName("Insrer1");
    // Must be declared after window: it is then destroyed first and leaves its parent's child
    // list. The other way round, window would delete an object that lives on the stack.
    QDialog inner(&window);
    inner.setObjectName("Inner");
    auto* innerButton = named<QPushButton>(&inner, "OKBtn2", "Inner");

    TFineIniFile translations;
    // The bytes are Windows-1252, and \xA4 separates the caption from the hint. The literal is
    // split before "Ajoute" because a hex escape takes every hex digit that follows, and the A
    // would become part of it.
    translations.setContent("[ParamDlg]\r\nParamDlg=Param\xE8tres\r\nOKBtn=D'accord\r\nCancelBtn=Annuler\xA4\r\n"
                            "HelpBtn=Aide\xA4\xA4third\r\nTabGeneral=G\xE9n\xE9ral\xA4Options\r\nGroupLang=Langue\r\n"
                            "CheckMulti=\xA4Plusieurs\r\nEditName=changed\r\nPicture=changed\r\nInsrer1=Ins\xE9rer\xA4"
                            "Ajoute\r\nOKBtn2=changed\r\nPageControl=changed\r\n");
    LocaliseForm(&window, translations);

    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Param\u00e8tres"));
    EXPECT_EQ(ok->text(), "D'accord");
    EXPECT_EQ(ok->toolTip(), "designed hint"); // caption only: the hint stays
    EXPECT_EQ(cancel->text(), "Annuler");
    EXPECT_EQ(cancel->toolTip(), "designed hint"); // an empty last field is dropped
    EXPECT_EQ(help->toolTip(), "");                // an empty second field clears the hint
    EXPECT_EQ(tabs->tabText(0), QString::fromUtf8("G\u00e9n\u00e9ral"));
    EXPECT_EQ(tabs->tabToolTip(0), "Options");
    EXPECT_EQ(group->title(), "Langue");
    EXPECT_EQ(check->text(), "MultiSelect"); // empty caption field: as designed
    EXPECT_EQ(check->toolTip(), "Plusieurs");
    EXPECT_EQ(edit->text(), "value");         // never localised
    EXPECT_FALSE(picture->pixmap().isNull()); // never localised
    EXPECT_EQ(action->text(), QString::fromUtf8("Ins\u00e9rer"));
    EXPECT_EQ(action->toolTip(), "Ajoute");
    // OKBtn2 has a key in the ParamDlg section and inner is a child of window, so a search that
    // went down into nested windows would have changed it.
    EXPECT_EQ(innerButton->text(), "Inner"); // another window's control
}

TEST(LocaliseForm, MissingFileOrSectionLeavesTheWindowAsDesigned) {
    application();
    QDialog window;
    window.setObjectName("FormLec");
    auto* button = named<QPushButton>(&window, "BtnAccept", "Accept");
    LocaliseForm(&window, QStringLiteral("/nonexistent/BreviloxTrad.ini"));
    TFineIniFile other;
    // The key matches the button but the section belongs to FormDisk, while this window is
    // FormLec.
    other.setContent("[FormDisk]\r\nBtnAccept=changed\r\n");
    LocaliseForm(&window, other);
    EXPECT_EQ(button->text(), "Accept");

    // The shipped translation files parse and name the splash window's language labels.
    for (const char* code : {"ENG", "FRA"}) {
        const TFineIniFile shipped(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/%1/BreviloxTrad.ini").arg(code));
        EXPECT_FALSE(shipped.ReadField("SplashPellmark", "LabLangFRA", "", 0).isEmpty()) << code;
    }
}

TEST(LocaliseForm, LanguageNamesComeFromTheLocalisedLabels) {
    application();
    QWidget splash;
    splash.setObjectName("SplashPellmark");
    named<QLabel>(&splash, "LabLangENG", "English");
    // LabelLang and LabelLangue resemble the language labels but lack the LabLang prefix, so they
    // must not turn up as languages.
    named<QLabel>(&splash, "LabelLang", "Language");
    named<QLabel>(&splash, "LabelLangue", "Langue");
    named<QLabel>(&splash, "LabLangFRA", "French");
    LocaliseForm(&splash, QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG/FRA/BreviloxTrad.ini"));
    const auto names = languageNamesFromLabels(&splash);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].code, "ENG");
    EXPECT_EQ(names[0].name, "Anglais");
    EXPECT_EQ(names[1].code, "FRA");
    EXPECT_EQ(names[1].name, QString::fromUtf8("Fran\u00e7ais"));

    // DEU has no label on the splash window, so its name has to stay empty while FRA gets the
    // localised one.
    std::vector<Tlistlang_record> languages{{"ENG", 2, false, ""}, {"FRA", 2, false, ""}, {"DEU", 2, false, ""}};
    Languages::FillLanguageNames(languages, names);
    EXPECT_EQ(languages[1].name, QString::fromUtf8("Fran\u00e7ais"));
    EXPECT_EQ(languages[2].name, "");
}
