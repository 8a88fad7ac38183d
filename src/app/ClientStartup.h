#pragma once

#include "config/Installation.h"
#include "engine/EngineState.h"
#include "view/ButtonGlyphs.h"
#include "workflow/ChartSession.h"
#include "workflow/Messenger.h"

#include <QLockFile>
#include <QString>

#include <memory>

class QLocalServer;
class QTranslator;
class TFormDisk;
class TFormLec;
class TSplashPellmark;

// The start of the client in its fixed order: the single-instance lock, the splash, the main window with
// its start-up checks, the chart window with the settings, the event loop and the clean-up.
class ClientStartup {
public:
    struct Options {
        QString programDirectory; // where LANG is
        QString appData;          // empty: the machine-wide application data folder
        bool splash = true;
        int screenHeight = 0; // 0: the primary screen's
    };

    // Everything the client writes goes through fileSystem.
    ClientStartup(Options options, Messenger& messenger, ProgramEnd& programEnd,
                  WriteFileSystem& fileSystem = diskFileSystem());
    ~ClientStartup();
    ClientStartup(const ClientStartup&) = delete;
    ClientStartup& operator=(const ClientStartup&) = delete;

    // The lock file of the single-instance check.
    static QString lockFilePath();
    // The lock file beside the data of the application data folder (empty: the machine-wide one).
    static QString dataLockFilePath(const QString& appData);
    // False when another copy holds the lock, in the runtime folder or in the data folder.
    bool takeLock();

    // The splash (when asked for), the main window and the chart window. False when the program must end.
    bool createWindows();
    // Shows the windows and runs the event loop; the result is the program's exit code.
    int runEventLoop();
    // The temporary image file is deleted once the settings had been loaded.
    void cleanUp();
    // A second start: the running client listens on a socket beside its lock and comes to the front when a
    // second start knocks (which then ends).
    static QString wakeUpSocketPath();
    static bool wakeRunningClient();
    void listenForSecondStarts();
    int timesBroughtToFront() const { return m_broughtToFront; }
    // Everything: lock, windows, loop, clean-up.
    int run();

    TFormLec* mainWindow() const { return m_lec.get(); }
    TFormDisk* chartWindow() const { return m_disk.get(); }
    EngineState& state() { return m_state; }
    Installation& installation() { return m_installation; }
    const QString& versionText() const { return m_version; }

private:
    // Installs Qt's own translations for the language code of the language folders.
    void loadQtTranslations(const QString& languageCode);
    void bringToFront();
    Options m_options;
    Messenger& m_messenger;
    ProgramEnd& m_programEnd;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<QLockFile> m_dataLock;
    std::unique_ptr<QTranslator> m_qtTranslator;
    std::unique_ptr<QLocalServer> m_wakeUp;
    int m_broughtToFront = 0;
    EngineState m_state;
    Installation m_installation{m_state};
    ButtonGlyphs::NameWindowsOnShow m_namer;
    // The work on the account's charts: made before the main window, it outlives the windows.
    std::unique_ptr<ChartSession> m_session;
    std::unique_ptr<TFormLec> m_lec;
    std::unique_ptr<TFormDisk> m_disk;
    bool m_settingsLoaded = false;
    QString m_version;
};
