#include "PdfText.h"
#include "ReportFixture.h"

#include "print/PreviewPages.h"
#include "print/TFormImprim.h"
#include "print/TPreview.h"

#include "common/TestApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QApplication& widgetApplication() {
    return testApplication();
}

// The program's side of a run: the fixture chart's report, counting the runs and the chart shown again.
struct Source {
    explicit Source(int activities) : chart(activities) {}
    ReportSource source() {
        ReportSource s;
        s.fill = [this](const ReportParts& parts, int zoom, const PictureSizes& previous, ChartReport& report,
                        ReportPictures& pictures) {
            ++runs;
            report =
                FillChartReport(chart.chart, chart.totals, chart.list, chart.assignment, texts, parts, zoom, previous);
            pictures.activities = &chart.list;
            return true;
        };
        s.chartShownAgain = [this] { ++shownAgain; };
        s.showHelp = [this](const QString& keyword) { help = keyword; };
        return s;
    }
    ReportChart chart;
    ReportTexts texts;
    int runs = 0;
    int shownAgain = 0;
    QString help;
};

} // namespace

TEST(PreviewPagesTest, PageButtons) {
    using namespace previewpages;
    EXPECT_EQ(tenBack(7), 1);
    EXPECT_EQ(tenBack(15), 5);
    EXPECT_EQ(tenOn(5, 8), 8);
    EXPECT_EQ(tenOn(5, 30), 15);
    EXPECT_EQ(on(8, 8), 8);
    EXPECT_FALSE(backEnabled(1));
    EXPECT_FALSE(onEnabled(1, 1));
    EXPECT_TRUE(onEnabled(1, 3));
}

TEST(PrintDialogTest, PartsEnableTheButtonsAndThePdfIsWritten) {
    widgetApplication();
    Source source(120);
    TFormImprim dialog(source.texts, source.source(), 300);
    auto* preview = dialog.findChild<QPushButton*>("BtnPreview");
    auto* pdf = dialog.findChild<QPushButton*>("BtnPdf");
    // Header and disc ticked at creation; graph and table not.
    EXPECT_TRUE(dialog.parts().header && dialog.parts().disc && !dialog.parts().graph && !dialog.parts().table);
    for (const char* name : {"BtnHeader", "BtnDisque"}) {
        dialog.findChild<QCheckBox*>(name)->setChecked(false);
    }
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_FALSE(pdf->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("OKBtn")->isEnabled());
    dialog.findChild<QCheckBox*>("BtnTableau")->setChecked(true);
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_EQ(dialog.findChild<QPushButton*>("OKBtn")->isEnabled(), dialog.printerAvailable());

    QTemporaryDir dir;
    QString path = dir.path() + QStringLiteral("/chart.pdf");
    dialog.setPdfTarget([&] { return path; });
    pdf->click();
    EXPECT_EQ(source.runs, 1);
    EXPECT_EQ(source.shownAgain, 1);
    const PdfText text = readPdfText(path);
    EXPECT_EQ(text.pages, 3); // table page and two continuation pages
    EXPECT_TRUE(text.find(QStringLiteral("Conducteur")).empty());

    // A name typed without the extension gets ".pdf".
    path = dir.path() + QStringLiteral("/second");
    pdf->click();
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/second.pdf")));
    EXPECT_FALSE(QFileInfo::exists(path));

    dialog.findChild<QPushButton*>("HelpBtn")->click();
    EXPECT_EQ(source.help, "Idh_Imprimer");
}

TEST(PrintDialogTest, PreviewShowsThePagesAndMovesThroughThem) {
    widgetApplication();
    Source source(120);
    TFormImprim dialog(source.texts, source.source(), 300);
    for (const char* name : {"BtnGraphe", "BtnTableau"}) {
        dialog.findChild<QCheckBox*>(name)->setChecked(true);
    }
    dialog.findChild<QPushButton*>("BtnPreview")->click();
    TPreview* preview = dialog.preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->pageCount(), 4);
    EXPECT_EQ(preview->pageText(), "#121 1 / 4");
    EXPECT_FALSE(preview->button("BtnM10")->isEnabled());
    EXPECT_FALSE(preview->button("BtnPrec")->isEnabled());
    EXPECT_TRUE(preview->button("BtnSuiv")->isEnabled());
    preview->button("BtnP10")->click();
    EXPECT_EQ(preview->page(), 4);
    EXPECT_EQ(preview->view()->currentPage(), 4);
    EXPECT_FALSE(preview->button("BtnSuiv")->isEnabled());
    preview->button("BtnPrec")->click();
    EXPECT_EQ(preview->pageText(), "#121 3 / 4");
    EXPECT_EQ(preview->button("BtnImpr")->isEnabled(), dialog.printerAvailable());
    preview->button("BtnFerm")->click();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(preview->page(), 1);
}

namespace {

// However the print dialog ends, its preview ends with it: the report shown and printed from there belongs to
// the chart the dialog was opened for, and the next chart only comes once the dialog is gone.
class PrintDialogLeavingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PrintDialogLeavingTest, ThePreviewClosesWithItsDialog) {
    widgetApplication();
    Source source(20);
    TFormImprim dialog(source.texts, source.source(), 300);
    dialog.show();
    dialog.findChild<QPushButton*>("BtnPreview")->click();
    ASSERT_NE(dialog.preview(), nullptr);
    QPointer<TPreview> preview = dialog.preview();
    ASSERT_TRUE(preview->isVisible());

    const std::string way = GetParam();
    if (way == "Cancel") {
        dialog.findChild<QPushButton*>("CancelBtn")->click();
    } else if (way == "Escape") {
        QTest::keyClick(&dialog, Qt::Key_Escape);
    } else {
        dialog.close();
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(preview.isNull() || !preview->isVisible());
    EXPECT_EQ(dialog.preview(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, PrintDialogLeavingTest, ::testing::Values("Cancel", "Escape", "Close"));

TEST(PrintDialogTest, ThePreviewOpensAtPageOneAndZoomHundredWhateverItWasLeftAt) {
    widgetApplication();
    Source source(120);
    TFormImprim dialog(source.texts, source.source(), 300);
    dialog.findChild<QCheckBox*>("BtnTableau")->setChecked(true);
    dialog.findChild<QPushButton*>("BtnPreview")->click();
    TPreview* preview = dialog.preview();
    ASSERT_NE(preview, nullptr);
    preview->button("BtnP10")->click();
    preview->findChild<QSpinBox*>("SpinZoom")->setValue(200);
    ASSERT_GT(preview->page(), 1);
    preview->close(); // the window's own close button, not "Close"

    dialog.findChild<QPushButton*>("BtnPreview")->click();
    ASSERT_EQ(dialog.preview(), preview);
    EXPECT_EQ(preview->page(), 1);
    EXPECT_EQ(preview->findChild<QSpinBox*>("SpinZoom")->value(), 100);
    EXPECT_DOUBLE_EQ(preview->view()->zoomFactor(), 1.0);
}

} // namespace
