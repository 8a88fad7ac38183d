#include "common/DemoInstallation.h"
#include "common/QtTestSupport.h"

#include "config/Installation.h"
#include "engine/EngineState.h"
#include "workflow/ChartSession.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The chart session on the demo installation, without a window: what it tells is written down.
class ChartSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_demo.create());
        Settings& settings = m_installation.settings();
        settings.setProgramDirectory(m_demo.programDir());
        settings.setDataDirectories(m_demo.appData());
        m_state.dataDirectory = QDir(settings.dataDirectory()).filesystemAbsolutePath();
        settings.findLanguages();
        QObject::connect(&m_session, &ChartSession::message,
                         [this](const OperatorMessage& m) { m_messages << m.text; });
        QObject::connect(&m_session, &ChartSession::chartShown, [this](const TDisque&) { ++m_chartsShown; });
        QObject::connect(&m_session, &ChartSession::queueButtonsChanged,
                         [this](const ImageQueue::Buttons& b) { m_buttons = b; });
        QObject::connect(&m_session, &ChartSession::accountActivated,
                         [this](const QString& identifier, const QueueOptions&) { m_title = identifier; });
    }

    // The start-up steps of the client that need no window.
    bool start() {
        if (!m_session.runStartupChecks()) {
            return false;
        }
        m_installation.settings().setChartPictureSize(944, 944);
        if (!m_installation.LoadSettings()) {
            return false;
        }
        m_session.initialiseFirstChart();
        // What the windows would draw reaches the signals; the engine then shows the charts and totals.
        m_session.setUserInterfaceReady(true);
        return true;
    }

    test_support::DemoInstallation m_demo;
    EngineState m_state;
    Installation m_installation{m_state};
    ChartSession m_session{m_state, m_installation};
    QStringList m_messages;
    int m_chartsShown = 0;
    ImageQueue::Buttons m_buttons;
    QString m_title;
};

TEST_F(ChartSessionTest, ActivatesTheDemoAccountReadsTheFirstScanAndMovesNextAndBack) {
    ASSERT_TRUE(start()) << m_messages.join(" | ").toStdString();
    m_session.FirstActivation();

    // The two misfit scans are moved aside with a message each; the queue starts at the first scan, read.
    const QStringList refused = QDir(m_demo.scanDir() + "/NON_READABLE").entryList(QDir::Files);
    EXPECT_EQ(refused.size(), 2);
    EXPECT_EQ(m_messages.size(), refused.size()) << m_messages.join(" | ").toStdString();
    EXPECT_TRUE(m_session.imageCurrent());
    EXPECT_TRUE(m_session.readState());
    EXPECT_EQ(m_title, "PENNWAY01");
    EXPECT_EQ(m_session.queue().currentName(), "SCAN0001.BMP");
    EXPECT_TRUE(m_state.listStage);
    EXPECT_FALSE(m_state.activityList(1).isEmpty());
    EXPECT_GT(m_chartsShown, 0);
    const DayTotalsTexts first = m_session.dayTotals();
    EXPECT_NE(first.results[static_cast<std::size_t>(DayTotalsView::Result::Driving)], "00:00");
    EXPECT_FALSE(m_buttons.back);
    EXPECT_TRUE(m_buttons.next);

    // The reading shows its chart at every stage; the windows are given only the finished one, once.
    m_chartsShown = 0;
    m_session.runQueueCommand(QueueCommand::Next);
    EXPECT_EQ(m_session.queue().currentName(), "SCAN0002.BMP");
    EXPECT_EQ(m_chartsShown, 1);
    EXPECT_TRUE(m_state.listStage);
    EXPECT_TRUE(m_buttons.back);
    const DayTotalsTexts second = m_session.dayTotals();

    // Back reads the first scan again, to the same totals.
    m_session.runQueueCommand(QueueCommand::Back);
    EXPECT_EQ(m_session.queue().currentName(), "SCAN0001.BMP");
    EXPECT_EQ(m_session.dayTotals().results, first.results);
    EXPECT_EQ(m_session.dayTotals().dayStart, first.dayStart);
    EXPECT_NE(second.results, first.results) << "two different days";
    EXPECT_EQ(m_messages.size(), refused.size());
}

TEST_F(ChartSessionTest, DeleteAndNextOnTheLastScanClearsTheResults) {
    ASSERT_TRUE(start()) << m_messages.join(" | ").toStdString();
    m_session.FirstActivation();
    while (m_buttons.next) {
        m_session.runQueueCommand(QueueCommand::Next);
    }
    ASSERT_NE(m_session.dayTotals().results, DayTotalsTexts{}.results);
    // The reading's confidence and the drivers' hours came with the totals.
    EXPECT_TRUE(m_session.checks().read);
    EXPECT_TRUE(m_session.checks().assessed);
    EXPECT_FALSE(m_session.checks().levelName.isEmpty());

    m_session.runQueueCommand(QueueCommand::Delete);
    EXPECT_FALSE(m_session.imageCurrent());
    EXPECT_FALSE(m_session.checks().read);
    EXPECT_EQ(m_session.dayTotals().results, DayTotalsTexts{}.results);
    EXPECT_EQ(m_session.dayTotals().dayStart, DayTotalsTexts{}.dayStart);
    EXPECT_EQ(m_session.dayTotals().dayEnd, DayTotalsTexts{}.dayEnd);
}

TEST_F(ChartSessionTest, MissingAccountMappingEndsTheStartNamingTheFileAndTheGuide) {
    ASSERT_TRUE(QFile::remove(m_demo.mappingFile()));
    const QString docs = QFileInfo(m_demo.programDir()).path() + "/share/doc/corvane-scanner-client";
    ASSERT_TRUE(QDir().mkpath(docs));
    SessionTexts texts;
    texts.mappingMissing = "mapping?";
    texts.cannotBeUsed = "unusable";
    texts.setupGuide = "guide:";
    m_session.setTexts(texts);
    EXPECT_FALSE(m_session.runStartupChecks());
    EXPECT_EQ(m_messages, (QStringList{"mapping?\n" + m_demo.mappingFile() + "\nunusable\nguide:\n" + docs +
                                       "/getting-started.md"}));
}

// A first start without settings: the installation's default settings (share/ beside the program folder)
// are copied when the operator agrees; otherwise the start ends and the message names the folder.
TEST_F(ChartSessionTest, MissingSettingsAreCreatedFromTheDefaultOnlyWhenTheOperatorAgrees) {
    const QString shared = QFileInfo(m_demo.programDir()).path() + "/share/corvane-scanner-client";
    const QString folder = QFileInfo(m_demo.settingsFile()).path();
    struct Case {
        const char* name;
        bool defaultShipped;
        bool askGiven;
        bool agree;
        bool started;
    };
    for (const Case c : {Case{"declined", true, true, false, false}, Case{"no default", false, true, true, false},
                         Case{"no operator", true, false, true, false}, Case{"agreed", true, true, true, true}}) {
        SCOPED_TRACE(c.name);
        QDir(shared).removeRecursively();
        if (c.defaultShipped) {
            ASSERT_TRUE(QDir().mkpath(shared));
            ASSERT_TRUE(QFile::copy(CORVANE_SOURCE_DIR "/data/settings/BREVILOX.INI", shared + "/BREVILOX.INI"));
        }
        QFile::remove(m_demo.settingsFile());
        m_messages.clear();
        QStringList asked;
        const ChartSession::Question ask = [&](const OperatorMessage& m) {
            asked << m.text;
            return c.agree;
        };
        EXPECT_EQ(m_session.runStartupChecks(c.askGiven ? ask : ChartSession::Question{}), c.started);
        EXPECT_EQ(QFileInfo::exists(m_demo.settingsFile()), c.started);
        EXPECT_EQ(asked.size(), c.askGiven && c.defaultShipped ? 1 : 0);
        if (!asked.isEmpty()) {
            EXPECT_TRUE(asked[0].contains(folder)) << asked[0].toStdString();
        }
        if (!c.started) {
            ASSERT_EQ(m_messages.size(), 1);
            EXPECT_TRUE(m_messages[0].contains(folder)) << m_messages[0].toStdString();
        }
    }
    // The created settings carry a whole installation: the general options and tachograph types read, and
    // the scanning companion is the scanning program.
    m_installation.settings().setChartPictureSize(944, 944);
    EXPECT_TRUE(m_installation.LoadSettings().ok);
    m_installation.settings().ReadAccountSettings();
    EXPECT_EQ(m_installation.settings().scanner().exeName, "corvane-scan");
}

} // namespace
