#pragma once

#include "app/ClientStartup.h"
#include "workflow/Messenger.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    // Never destroyed: Qt's own globals may be gone by the time static objects are.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Takes the place of the message boxes: every message is written down, every question answered OK.
class RecordingMessenger : public Messenger {
public:
    struct Shown {
        Icon icon;
        QString title;
        QString text;
    };
    QList<Shown> shown;
    void show(Icon icon, const QString& title, const QString& text) override { shown.append({icon, title, text}); }
    bool askOkCancel(Icon icon, const QString& title, const QString& text) override {
        shown.append({icon, title, text});
        return true;
    }
    QStringList texts() const {
        QStringList out;
        for (const Shown& s : shown) {
            out << s.text;
        }
        return out;
    }
};

// A fresh copy of the demo installation and of the language files, in a temporary folder.
class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        ASSERT_TRUE(m_tmp.isValid());
        copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/LANG"), programDir() + "/LANG");
        copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/data/demo"), demoDir());
        // The shipped files name their folders as @DEMO_DIR@; the copy names itself.
        QDirIterator it(demoDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(".xml") && !path.endsWith(".INI")) {
                continue;
            }
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            QByteArray data = f.readAll();
            f.close();
            if (data.contains("@DEMO_DIR@")) {
                data.replace("@DEMO_DIR@", demoDir().toUtf8());
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(data);
            }
        }
    }

    static void copyTree(const QString& from, const QString& to) {
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString target = to + path.mid(from.size());
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(path, target);
        }
    }

    QString programDir() const { return m_tmp.filePath("program"); }
    QString demoDir() const { return m_tmp.filePath("demo"); }
    QString appData() const { return demoDir() + "/appdata"; }
    QString mappingFile() const { return appData() + "/CorvaneAutomaticUpload/Settings/AccountMapping.xml"; }
    QString settingsFile() const { return appData() + "/CorvaneScannerClient/BREVILOX.INI"; }

    std::unique_ptr<ClientStartup> makeStartup() {
        ClientStartup::Options o;
        o.programDirectory = programDir();
        o.appData = appData();
        o.splash = false;
        o.screenHeight = 1000;
        return std::make_unique<ClientStartup>(o, m_messenger);
    }

    void writeFile(const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }

    QTemporaryDir m_tmp;
    RecordingMessenger m_messenger;
};
