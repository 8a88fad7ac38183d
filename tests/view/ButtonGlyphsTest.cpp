/*
 * Checks the pictures placed on buttons and the accessible names given to controls. One test asks
 * for an icon by object name and renders it to an image, where the pixels can be read. The other
 * builds a small window, decorates two buttons with apply, then calls nameControls once on the
 * window and reads the results back. Both call testApplication first, because Qt needs an
 * application object before it can make pixmaps or widgets.
 */
#include "common/QtTestSupport.h"
#include "common/TestApplication.h"

#include "view/ButtonGlyphs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Every button of both windows that has a picture: the picture is compiled in and draws (a missing
// resource or SVG engine gives a null pixmap).
TEST(ButtonGlyphsTest, EveryGlyphDraws) {
    testApplication();
    const char* names[] = {"BtnOuvrir",  "BtnLecture",    "BtnClock",        "BtnAbout",      "BtnTable",
                           "BtnGraphe",  "BtnAide",       "BtnQuitter",      "BtnAutoCalage", "BtnSAutoCalage",
                           "BtnCalage",  "BtnCircCalage", "BtnglobalConfig", "BtnMAnu",       "BtnImprimer",
                           "BtnAffDisk", "BtnBack",       "BtnNext",         "BtnAccept",     "BtnDelete",
                           "BtnRefresh", "OKBtn",         "CancelBtn"};
    for (const char* name : names) {
        const QIcon icon = ButtonGlyphs::iconFor(QString::fromLatin1(name));
        const QImage picture = icon.pixmap(24, 24).toImage();
        // ASSERT ends the whole test at the first null picture; the streamed name tells which
        // button it was.
        ASSERT_FALSE(picture.isNull()) << name;
        // Something is drawn: not every pixel is transparent.
        bool drawn = false;
        // Both loops also test drawn, so the scan stops at the first pixel that is not fully
        // transparent.
        for (int y = 0; y < picture.height() && !drawn; ++y) {
            for (int x = 0; x < picture.width() && !drawn; ++x) {
                drawn = qAlpha(picture.pixel(x, y)) > 0;
            }
        }
        EXPECT_TRUE(drawn) << name;
    }
    // A name without a picture gives a null icon, which callers can test for.
    EXPECT_TRUE(ButtonGlyphs::iconFor(QStringLiteral("LabSomething")).isNull());
}

TEST(ButtonGlyphsTest, ControlsAreNamedFromCaptionsHintsAndLabels) {
    testApplication();
    QWidget window;
    // The window owns the controls made with new here and deletes them when it goes out of scope.
    auto* glyphOnly = new QPushButton(QStringLiteral("Grph"), &window);
    glyphOnly->setObjectName(QStringLiteral("BtnGraphe"));
    glyphOnly->setToolTip(QStringLiteral("Linear Graph"));
    glyphOnly->resize(33, 33);
    // With true the caption gives way to the picture; with false, below, it stays.
    ButtonGlyphs::apply(glyphOnly, true);

    auto* captioned = new QPushButton(QStringLiteral("&Save and Next"), &window);
    captioned->setObjectName(QStringLiteral("BtnAccept"));
    captioned->setToolTip(QStringLiteral("Save the chart data and open the next chart"));
    ButtonGlyphs::apply(captioned, false);

    auto* label = new QLabel(QStringLiteral("&Odometer start"), &window);
    auto* field = new QLineEdit(&window);
    label->setBuddy(field);
    auto* hinted = new QLineEdit(&window);
    hinted->setToolTip(QStringLiteral("Comment"));

    // Hints, captions and the buddy link must be in place by now, since the names are taken from
    // them.
    ButtonGlyphs::nameControls(&window);

    EXPECT_TRUE(glyphOnly->text().isEmpty()) << "the picture stands for the abbreviation";
    EXPECT_FALSE(glyphOnly->icon().isNull());
    EXPECT_EQ(glyphOnly->accessibleName(), QStringLiteral("Linear Graph"));
    EXPECT_EQ(captioned->text(), QStringLiteral("&Save and Next")) << "a caption stays beside the picture";
    EXPECT_FALSE(captioned->icon().isNull());
    EXPECT_EQ(captioned->accessibleName(), QStringLiteral("Save and Next"));
    EXPECT_EQ(captioned->accessibleDescription(), QStringLiteral("Save the chart data and open the next chart"));
    EXPECT_EQ(field->accessibleName(), QStringLiteral("Odometer start"));
    EXPECT_EQ(hinted->accessibleName(), QStringLiteral("Comment"));
}

} // namespace
