#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

#include <utility>

// One run of the launch probe, as it recorded itself.
struct ProbeRun {
    qint64 startedMs = 0;
    QString cwd;
    QStringList arguments;
    bool exited = false;
};

// Reads the records the launch probe appends to its log file (see probe/LaunchProbe.cpp) and copies the
// probe or another built program into a test folder under the name a test needs.
class LaunchProbeLog {
public:
    explicit LaunchProbeLog(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }

    static QString builtProgram(const QString& name) { return QStringLiteral(CORVANE_BIN_DIR "/") + name; }

    // Copies a program built into the bin folder to directory/name, runnable.
    static bool install(const QString& builtName, const QString& directory, const QString& name) {
        const QString source = builtProgram(builtName);
        const QString target = QDir(directory).filePath(name);
        return QFile::copy(source, target) && QFile::setPermissions(target, QFile::permissions(source));
    }

    // The complete records so far; a record still being written is left out.
    QList<ProbeRun> runs() const {
        QList<ProbeRun> result;
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly)) {
            return result;
        }
        ProbeRun current;
        bool inRecord = false;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw);
            if (line.startsWith(QLatin1String("run "))) {
                current = ProbeRun{};
                current.startedMs = line.mid(4).toLongLong();
                inRecord = true;
            } else if (inRecord && line.startsWith(QLatin1String("cwd "))) {
                current.cwd = line.mid(4);
            } else if (inRecord && line.startsWith(QLatin1String("arg "))) {
                current.arguments.append(line.mid(4));
            } else if (inRecord && line == QLatin1String("end")) {
                result.append(current);
                inRecord = false;
            } else if (line.startsWith(QLatin1String("exit ")) && !result.isEmpty()) {
                result.last().exited = true;
            }
        }
        return result;
    }

    // Polls until at least count runs are recorded or timeoutMs has passed; returns what is there.
    QList<ProbeRun> waitForRuns(int count, int timeoutMs) const {
        const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
        QList<ProbeRun> found = runs();
        while (found.size() < count && QDateTime::currentMSecsSinceEpoch() < deadline) {
            QThread::msleep(50);
            found = runs();
        }
        return found;
    }

    // Polls until the last run has ended (a probe told to stay alive) or timeoutMs has passed.
    bool waitForExit(int timeoutMs) const {
        const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + timeoutMs;
        while (QDateTime::currentMSecsSinceEpoch() < deadline) {
            const QList<ProbeRun> found = runs();
            if (!found.isEmpty() && found.last().exited) {
                return true;
            }
            QThread::msleep(50);
        }
        return false;
    }

    static QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

private:
    QString m_path;
};
