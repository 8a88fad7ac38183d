#include "relance/FRelance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <utility>

TFormRelance::TFormRelance(QStringList arguments, std::chrono::milliseconds pause, QObject* parent)
    : QObject(parent), m_arguments(std::move(arguments)) {
    setObjectName(QStringLiteral("FormRelance"));
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(pause);
    // A coarse timer may fire up to 5 % early; the pause is there for the lock, so it must not be shorter.
    m_timer1.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, &TFormRelance::Timer1Timer);
}

bool TFormRelance::OpenProgram(const QString& file, const QString& parameters, const QString& directory) {
    // Some Qt versions only warn when they cannot enter the working directory and start the program elsewhere.
    if (!QFileInfo(directory).isDir()) {
        return false;
    }
    return QProcess::startDetached(file, QProcess::splitCommand(parameters), directory);
}

void TFormRelance::FormShow() {
    // directory file-name title [parameters]; the title is the caller's and is not needed here.
    m_argumentsValid = m_arguments.size() == 3 || m_arguments.size() == 4;
    if (m_argumentsValid) {
        m_directory = m_arguments.at(0);
        m_fileName = m_arguments.at(1);
        m_title = m_arguments.at(2);
        m_parameters = m_arguments.size() == 4 ? m_arguments.at(3) : QString();
    }
    m_timer1.start();
}

void TFormRelance::Timer1Timer() {
    // With a wrong argument count there is no program to start: starting "/" alone would be meaningless.
    ExitCode code = BadArguments;
    if (m_argumentsValid) {
        code =
            OpenProgram(m_directory + QLatin1Char('/') + m_fileName, m_parameters, m_directory) ? Started : StartFailed;
    }
    QCoreApplication::exit(code);
}
