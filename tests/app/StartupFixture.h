#pragma once

#include "common/DemoInstallation.h"
#include "common/FailingFileSystem.h"
#include "common/QtTestSupport.h"
#include "common/TestApplication.h"

#include "app/ClientStartup.h"
#include "workflow/Messenger.h"

#include <QStringList>

#include <gtest/gtest.h>

// Takes the place of the message boxes: every message is written down, every question answered with
// `answer` (OK unless a test says otherwise).
class RecordingMessenger : public Messenger {
public:
    bool answer = true;
    struct Shown {
        Icon icon;
        QString title;
        QString text;
    };
    QList<Shown> shown;
    void show(Icon icon, const QString& title, const QString& text) override { shown.append({icon, title, text}); }
    bool askOkCancel(Icon icon, const QString& title, const QString& text) override {
        shown.append({icon, title, text});
        return answer;
    }
    QStringList texts() const {
        QStringList out;
        for (const Shown& s : shown) {
            out << s.text;
        }
        return out;
    }
};

// Takes the place of leaving the event loop: the codes the run was ended with.
class RecordingProgramEnd : public ProgramEnd {
public:
    QList<int> codes;
    void end(int code) override { codes.append(code); }
};

// A fresh copy of the demo installation and of the language files.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(m_demo.create());
    }

    QString programDir() const { return m_demo.programDir(); }
    QString demoDir() const { return m_demo.demoDir(); }
    QString appData() const { return m_demo.appData(); }
    QString mappingFile() const { return m_demo.mappingFile(); }
    QString settingsFile() const { return m_demo.settingsFile(); }

    std::unique_ptr<ClientStartup> makeStartup() {
        ClientStartup::Options o;
        o.programDirectory = programDir();
        o.appData = appData();
        o.splash = false;
        o.screenHeight = 1000;
        return std::make_unique<ClientStartup>(o, m_messenger, m_programEnd, m_fileSystem);
    }

    // Replaces a piece of the settings file's text, as an operator editing it would.
    void editSettings(const QByteArray& before, const QByteArray& after) {
        ASSERT_TRUE(test_support::DemoInstallation::replaceText(settingsFile(), before, after)) << before.toStdString();
    }

    void writeFile(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    test_support::DemoInstallation m_demo;
    RecordingMessenger m_messenger;
    RecordingProgramEnd m_programEnd;
    // What the client writes goes to the disk, until a test makes a folder refuse it.
    test_support::FailingFileSystem m_fileSystem{test_support::FailingFileSystem::Step::None};
};
