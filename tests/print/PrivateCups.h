#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A print server of the test's own: cupsd started in a temporary folder with its own settings, spool, cache and
// logs, listening only on a socket in that folder, and the print clients of this process (the client library,
// lp, lpstat, lpadmin, Qt's printer list) pointed at it through CUPS_SERVER. It stops when the object goes, and
// with the test program if that ends first (even by a crash), so that no server outlives its test.
class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Why the server could not be started; empty when it runs.
    const QString& failure() const { return m_failure; }

    // Adds an enabled queue that takes jobs and writes them to /dev/null; `ppd`, when given, is its driver file.
    // Returns lpadmin's complaint, empty on success.
    QString addQueue(const QString& name, const QString& ppd = QString());

    struct Result {
        bool ok = false;
        QString output; // standard output, then standard error
    };
    // Runs one of the print system's commands against this server.
    static Result run(const QString& program, const QStringList& arguments);

    // A file in the server's folder, written with `content`; its path.
    QString writeFile(const QString& name, const QByteArray& content) const;

private:
    void start();
    void stop();

    QTemporaryDir m_folder;
    QProcess m_cupsd;
    QString m_failure;
    QByteArray m_previousServer;
    bool m_hadServer = false;
};
