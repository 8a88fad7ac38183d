#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

// The relauncher. The client starts it with its own directory, file name and title, then ends; one second
// later this starts the client again, detached, in its directory, and ends too. It has no window and prints
// nothing: the pause gives the ending client time to release its single-instance lock.
class TFormRelance : public QObject {
    Q_OBJECT

public:
    // Nobody reads the exit code in normal use; it tells scripts and tests what happened.
    enum ExitCode { Started = 0, StartFailed = 1, BadArguments = 2 };

    // The pause before the start: long enough for the ending client to release its lock.
    static constexpr std::chrono::milliseconds kPause{1000};

    // arguments: the command line without the program's own name.
    explicit TFormRelance(QStringList arguments, std::chrono::milliseconds pause = kPause, QObject* parent = nullptr);

    // Starts file in directory with the parameters text split into words (double quotes group blanks),
    // without waiting for it and never through a shell, so nothing in the text is expanded or run.
    static bool OpenProgram(const QString& file, const QString& parameters, const QString& directory);

public slots:
    // Takes the command line apart and arms the one-shot timer.
    void FormShow();

private slots:
    void Timer1Timer();

private:
    QStringList m_arguments;
    QString m_directory;
    QString m_fileName;
    QString m_title;
    QString m_parameters;
    bool m_argumentsValid = false;
    QTimer m_timer1;
};
