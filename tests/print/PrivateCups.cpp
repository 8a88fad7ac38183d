/*
 * Writes a small configuration into a temporary folder, runs cupsd on it as a child process and
 * waits until lpstat reaches it. The constructor saves CUPS_SERVER and calls start(), which leaves
 * the reason for a failure in m_failure; the destructor calls stop(), which ends the child and
 * puts the variable back. In between, run() launches the command-line clients, which find the
 * server through that variable. It belongs to the whole process, so the lifetimes of two objects
 * must not overlap.
 */
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>

namespace {

const char* const ServerVariable = "CUPS_SERVER";

} // namespace

PrivateCups::PrivateCups() {
    // The flag is kept beside the value because qgetenv returns an empty array both for an unset
    // variable and for one set to nothing, and stop() has to restore the right one.
    m_hadServer = qEnvironmentVariableIsSet(ServerVariable);
    m_previousServer = qgetenv(ServerVariable);
    start();
}

PrivateCups::~PrivateCups() {
    stop();
}

// Opening replaces old content but does not create folders named in `name`. QFile's destructor
// closes the file on return, so the content is flushed before the caller uses the path.
QString PrivateCups::writeFile(const QString& name, const QByteArray& content) const {
    QString path = m_folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content);
    }
    return path;
}

void PrivateCups::start() {
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty()) {
        m_failure = QStringLiteral("cupsd is not installed (package cups-daemon)");
        return;
    }
    if (!m_folder.isValid()) {
        m_failure = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return;
    }
    // The server's own user reads the spooled files through this folder.
    QFile::setPermissions(m_folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
    const QString root = m_folder.path();
    const QString socket = root + QStringLiteral("/cups.sock");
    // mkpath creates the parents too, so "conf/ppd" also gives conf, which the two writeFile calls
    // below need.
    for (const char* folder : {"conf/ppd", "spool/tmp", "cache", "state", "log"}) {
        QDir(root).mkpath(QLatin1String(folder));
    }
    writeFile(QStringLiteral("conf/cupsd.conf"), QStringLiteral("Listen %1\n"
                                                                "Browsing No\n"
                                                                "WebInterface No\n"
                                                                "DefaultAuthType None\n"
                                                                "LogLevel info\n"
                                                                "Printcap\n"
                                                                "<Location />\n"
                                                                "  Order allow,deny\n"
                                                                "  Allow all\n"
                                                                "</Location>\n"
                                                                "<Policy default>\n"
                                                                "  <Limit All>\n"
                                                                "    Order deny,allow\n"
                                                                "  </Limit>\n"
                                                                "</Policy>\n")
                                                     .arg(socket)
                                                     .toUtf8());
    // FileDevice Yes is what lets addQueue() give a queue a file: address as its device.
    writeFile(QStringLiteral("conf/cups-files.conf"), QStringLiteral("FileDevice Yes\n"
                                                                     "ServerRoot %1/conf\n"
                                                                     "RequestRoot %1/spool\n"
                                                                     "TempDir %1/spool/tmp\n"
                                                                     "CacheDir %1/cache\n"
                                                                     "StateDir %1/state\n"
                                                                     "ErrorLog %1/log/error_log\n"
                                                                     "AccessLog %1/log/access_log\n"
                                                                     "PageLog %1/log/page_log\n")
                                                          .arg(root)
                                                          .toUtf8());

    // Ends with this process, however it ends.
    m_cupsd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground. If it detached, the child held by m_cupsd would exit, the
    // loop below would take that for a failure, and stop() would not reach the real server.
    m_cupsd.start(cupsd, {"-f", "-c", root + "/conf/cupsd.conf", "-s", root + "/conf/cups-files.conf"});
    if (!m_cupsd.waitForStarted(10000)) {
        m_failure = QStringLiteral("cupsd could not be started: ") + m_cupsd.errorString();
        return;
    }
    // Set before the loop because run() copies this process's environment for lpstat.
    qputenv(ServerVariable, socket.toLocal8Bit());
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        // waitForFinished(50) is also the pause between two attempts; it returns true only when
        // the server ends within those 50 ms.
        if (m_cupsd.state() != QProcess::Running || m_cupsd.waitForFinished(50)) {
            QFile log(root + QStringLiteral("/log/error_log"));
            const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
            m_failure = QStringLiteral("cupsd ended at once: ") + QString::fromLocal8Bit(m_cupsd.readAll()) + logged;
            return;
        }
        // Testing for the socket first avoids launching lpstat while there is nothing to connect
        // to. The text match relies on run() forcing LC_ALL=C.
        if (QFileInfo::exists(socket) && run(QStringLiteral("lpstat"), {"-r"}).output.contains("is running")) {
            return;
        }
    }
    m_failure = QStringLiteral("cupsd did not answer within 30 seconds");
    stop();
}

void PrivateCups::stop() {
    // After a timeout start() calls stop() and the destructor calls it again; with the child gone,
    // the second call only restores the variable once more.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (m_hadServer) {
        qputenv(ServerVariable, m_previousServer);
    } else {
        qunsetenv(ServerVariable);
    }
}

QString PrivateCups::addQueue(const QString& name, const QString& ppd) {
    // The place of -E matters: after -p it enables the queue and makes it accept jobs, before it
    // lpadmin would read it as a request for encryption.
    QStringList arguments{"-p", name, "-E", "-v", "file:///dev/null"};
    if (!ppd.isEmpty()) {
        arguments << "-P" << ppd;
    }
    const Result added = run(QStringLiteral("lpadmin"), arguments);
    return added.ok ? QString() : added.output;
}

PrivateCups::Result PrivateCups::run(const QString& program, const QStringList& arguments) {
    Result result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The folder list replaces PATH in this search. When it finds nothing, the bare name goes to
    // QProcess, which looks in PATH.
    const QString found = QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
    process.start(found.isEmpty() ? program : found, arguments);
    // waitForFinished is false for a program that cannot start as well as for one still running
    // after 30 seconds, so both give ok = false.
    result.ok =
        process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return result;
}
