#pragma once

// A fresh copy of the demo installation (data/demo) and of the language files in a temporary folder, for
// the tests that run the client's start-up and workflow on it.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace test_support {

class DemoInstallation {
public:
    // False when the copy could not be made.
    bool create() {
        if (!m_tmp.isValid()) {
            return false;
        }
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
            if (!f.open(QIODevice::ReadOnly)) {
                return false;
            }
            QByteArray data = f.readAll();
            f.close();
            if (data.contains("@DEMO_DIR@")) {
                data.replace("@DEMO_DIR@", demoDir().toUtf8());
                if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size()) {
                    return false;
                }
            }
        }
        return true;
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

    // Replaces text in a file, as an operator editing it would. False when the file cannot be read or
    // written, or does not hold `from`.
    static bool replaceText(const QString& file, const QByteArray& from, const QByteArray& to) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            return false;
        }
        QByteArray text = f.readAll();
        f.close();
        if (!text.contains(from)) {
            return false;
        }
        text.replace(from, to);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
    }

    QString programDir() const { return m_tmp.filePath("program"); }
    QString demoDir() const { return m_tmp.filePath("demo"); }
    QString appData() const { return demoDir() + "/appdata"; }
    QString mappingFile() const { return appData() + "/CorvaneAutomaticUpload/Settings/AccountMapping.xml"; }
    QString settingsFile() const { return appData() + "/CorvaneScannerClient/BREVILOX.INI"; }
    QString scanDir(const char* account = "PENNWAY01") const {
        return demoDir() + "/accounts/" + QLatin1String(account) + "/Scans";
    }

private:
    QTemporaryDir m_tmp;
};

} // namespace test_support
