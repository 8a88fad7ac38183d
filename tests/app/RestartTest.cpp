#include "StartupFixture.h"

#include "config/TParamDlg.h"
#include "view/TFormDisk.h"
#include "workflow/ChartSession.h"
#include "workflow/TFormLec.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace {

// A first start without a language: the parameters dialog opens at the first activation, the operator
// chooses French, the client ends and starts the relauncher beside it, which starts the real client again.
class RestartTest : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(m_runtime.isValid());
        QFile(m_runtime.path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The restarted client takes its single-instance lock here, not in the machine's runtime folder, and
        // finds the demo settings.
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedAppData = qgetenv("CORVANE_COMMON_APPDATA");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("CORVANE_COMMON_APPDATA", appData().toLocal8Bit());
        for (const char* program : {"Relance", "CORVANESCANNERCLIENT"}) {
            const QString target = programDir() + "/" + program;
            ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_BIN_DIR "/") + program, target)) << program;
            QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        editSettings("LANG=ENG", "LANG=");
    }

    void TearDown() override {
        if (m_restartedPid > 0) {
            ::kill(m_restartedPid, SIGTERM);
        }
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        qputenv("CORVANE_COMMON_APPDATA", m_savedAppData);
    }

    QTemporaryDir m_runtime;
    QByteArray m_savedRuntime;
    QByteArray m_savedAppData;
    qint64 m_restartedPid = 0;
};

TEST_F(RestartTest, TheFirstLanguageChoiceRestartsTheClientInThatLanguage) {
    {
        auto startup = makeStartup();
        ASSERT_TRUE(startup->createWindows()) << m_messenger.texts().join(" | ").toStdString();
        TFormLec& lec = *startup->mainWindow();
        TParamDlg* dialog = lec.parametersDialog();
        ASSERT_NE(dialog, nullptr);
        bool onlyGeneral = false;
        bool closeDisabled = false;
        QTimer::singleShot(0, dialog, [&] {
            auto* pages = dialog->findChild<QTabWidget*>("PageControl");
            onlyGeneral = pages->isTabVisible(0) && !pages->isTabVisible(1) && !pages->isTabVisible(3);
            closeDisabled = !dialog->findChild<QPushButton*>("BtnClose")->isEnabled();
            auto* language = dialog->findChild<QComboBox*>("ComboLanguage");
            const int fra = language->findData("FRA");
            language->setCurrentIndex(fra);
            emit language->activated(fra);
            dialog->findChild<QPushButton*>("BtnOkGeneral")->click();
        });
        startup->mainWindow()->session().FirstActivation();
        EXPECT_TRUE(onlyGeneral);
        EXPECT_TRUE(closeDisabled);
        EXPECT_EQ(m_programEnd.codes, QList<int>{0});
        EXPECT_EQ(m_messenger.texts(), QStringList{"The selected parameters have been saved"});
    }

    // The relauncher starts the client about a second later: it takes its lock in the test's runtime folder.
    const QString lock = ClientStartup::lockFilePath();
    ASSERT_TRUE(lock.startsWith(m_runtime.path()));
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired() && m_restartedPid <= 0) {
        QFile f(lock);
        if (f.open(QIODevice::ReadOnly)) {
            m_restartedPid = f.readLine().trimmed().toLongLong();
        }
        QThread::msleep(100);
    }
    ASSERT_GT(m_restartedPid, 0) << "the client was not started again";
    const QString proc = QStringLiteral("/proc/%1/").arg(m_restartedPid);
    EXPECT_EQ(QFileInfo(proc + "exe").symLinkTarget(),
              QFileInfo(programDir() + "/CORVANESCANNERCLIENT").canonicalFilePath());
    EXPECT_EQ(QFileInfo(proc + "cwd").symLinkTarget(), QFileInfo(programDir()).canonicalFilePath());

    // The settings now name French: a client started on them shows its windows in French.
    auto again = makeStartup();
    ASSERT_TRUE(again->createWindows());
    EXPECT_TRUE(again->mainWindow()->session().languageChosen());
    EXPECT_EQ(again->mainWindow()->button("BtnQuitter")->toolTip(), "Quitter (Ctrl+Q)");
    EXPECT_EQ(again->chartWindow()->button(TFormDisk::Next)->text(), ".Suivant >");
}

} // namespace
