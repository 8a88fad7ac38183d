#include "app/ClientStartup.h"

#include "activities/ProgramTitle.h"
#include "app/TSplashPellmark.h"
#include "config/LocaliseForm.h"
#include "view/ButtonGlyphs.h"
#include "view/TFormDisk.h"
#include "workflow/TFormLec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <utility>

ClientStartup::ClientStartup(Options options, Messenger& messenger, ProgramEnd& programEnd, WriteFileSystem& fileSystem)
    : m_options(std::move(options)), m_messenger(messenger), m_programEnd(programEnd), m_state(fileSystem) {}

ClientStartup::~ClientStartup() {
    // The main window refers to the chart window: it lets go of it first.
    if (m_lec) {
        m_lec->attachChartWindow(nullptr);
    }
    m_disk.reset();
    m_lec.reset();
}

QString ClientStartup::lockFilePath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) {
        dir = QDir::tempPath();
    }
    return QDir(dir).filePath(QString::fromLatin1(kProgramTitle) + QStringLiteral(".lock"));
}

QString ClientStartup::dataLockFilePath(const QString& appData) {
    Settings settings;
    settings.setDataDirectories(appData.isEmpty() ? Settings::ReadCommonAppData() : appData);
    return QDir(settings.dataDirectory()).filePath(QString::fromLatin1(kProgramTitle) + QStringLiteral(".lock"));
}

bool ClientStartup::takeLock() {
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // A lock left by a copy that no longer runs is taken over.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        return false;
    }
    // A copy started with another runtime folder (another session, another user) would work on the same
    // scans and files: the data folder holds a lock too.
    const QString dataLock = dataLockFilePath(m_options.appData);
    QDir().mkpath(QFileInfo(dataLock).path());
    m_dataLock = std::make_unique<QLockFile>(dataLock);
    m_dataLock->setStaleLockTime(0);
    if (!m_dataLock->tryLock(0) && m_dataLock->error() == QLockFile::LockFailedError) {
        m_lock->unlock();
        return false;
    }
    // A folder that takes no lock file takes no settings either: the start-up checks say so.
    return true;
}

namespace {
// The language codes of the language folders and the locales of Qt's own translations.
const std::pair<const char*, const char*> kQtLocales[] = {
    {"ENG", "en"}, {"FRA", "fr"}, {"DEU", "de"}, {"ESP", "es"}, {"ITA", "it"}, {"NLD", "nl"}, {"POR", "pt"},
};
} // namespace

void ClientStartup::loadQtTranslations(const QString& languageCode) {
    // Qt's own dialogs (print, page setup, files, fonts) and buttons speak the language in use.
    for (const auto& [code, locale] : kQtLocales) {
        if (languageCode.compare(QLatin1String(code), Qt::CaseInsensitive) != 0) {
            continue;
        }
        m_qtTranslator = std::make_unique<QTranslator>();
        if (m_qtTranslator->load(QLocale(QString::fromLatin1(locale)), QStringLiteral("qt"), QStringLiteral("_"),
                                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(m_qtTranslator.get());
        }
        return;
    }
}

bool ClientStartup::createWindows() {
    Settings& settings = m_installation.settings();
    settings.setProgramDirectory(m_options.programDirectory);
    settings.setDataDirectories(m_options.appData.isEmpty() ? Settings::ReadCommonAppData() : m_options.appData);
    m_state.dataDirectory = QDir(settings.dataDirectory()).filesystemAbsolutePath();
    // The first window reads the language keys.
    settings.findLanguages();
    loadQtTranslations(settings.languageCode());
    const QString translations =
        QDir(settings.languageDirectory()).filePath(settings.languageCode() + QStringLiteral("/BreviloxTrad.ini"));

    {
        TSplashPellmark splash;
        LocaliseForm(&splash, translations);
        splash.FormCreate();
        m_version = splash.versionText();
        Languages::FillLanguageNames(settings.languages(), splash.languageNames());
        if (m_options.splash) {
            splash.showAsStartup();
        }
    }

    const int screenHeight = m_options.screenHeight > 0 ? m_options.screenHeight
                             : QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry().height()
                                 : 1000;
    m_session = std::make_unique<ChartSession>(m_state, m_installation);
    m_lec = std::make_unique<TFormLec>(m_state, m_installation, *m_session, m_messenger, m_programEnd);
    if (!m_lec->FormCreate(screenHeight)) {
        return false;
    }

    m_disk = std::make_unique<TFormDisk>(m_state);
    LocaliseForm(m_disk.get(), translations);
    m_disk->FormCreate(screenHeight, m_lec->frameGeometry());
    const QSize picture = m_disk->pictureSize();
    settings.setChartPictureSize(picture.width(), picture.height());
    const ConfigResult loaded = m_installation.LoadSettings();
    if (!loaded) {
        if (loaded.message) {
            m_messenger.show(Messenger::Icon::Warning, loaded.message->caption, loaded.message->text);
        }
        return false;
    }
    m_settingsLoaded = true;
    m_disk->setDisplayScale(m_state.displayScaleX, m_state.displayScaleY);
    m_lec->attachChartWindow(m_disk.get());
    m_lec->settingsLoaded();
    // Both windows carry their final texts now: name every control for assistive technology, the toolbar
    // by its captions before their accelerator mark becomes the visible ".".
    ButtonGlyphs::nameControls(m_lec.get());
    ButtonGlyphs::nameControls(m_disk.get());
    qApp->installEventFilter(&m_namer);
    m_disk->SetToolbarAccelerators();
    // The chart window's width follows the screen's height: on a small or scaled screen its toolbar's captions
    // are fitted to their buttons rather than cut.
    for (int i = TFormDisk::Back; i < TFormDisk::ToolbarButtonCount; ++i) {
        ButtonGlyphs::fitCaption(m_disk->button(static_cast<TFormDisk::ToolbarButton>(i)));
    }
    m_lec->initialiseFirstChart();
    return true;
}

int ClientStartup::runEventLoop() {
    m_lec->show();
    m_disk->show();
    m_lec->update();
    m_state.calibrationPass = 0;
    m_state.recentring = false;
    // The first activation of the application; it also comes when the window manager activates the window.
    TFormLec* lec = m_lec.get();
    QTimer::singleShot(0, lec, [lec] { lec->guarded([lec] { lec->session().FirstActivation(); }); });
    return QApplication::exec();
}

void ClientStartup::cleanUp() {
    if (m_settingsLoaded) {
        QFile::remove(m_installation.settings().temporaryImageFile());
        m_state.settings.chartTypes.clear();
    }
}

QString ClientStartup::wakeUpSocketPath() {
    return lockFilePath() + QStringLiteral(".socket");
}

bool ClientStartup::wakeRunningClient() {
    QLocalSocket socket;
    socket.connectToServer(wakeUpSocketPath());
    if (!socket.waitForConnected(2000)) {
        return false;
    }
    socket.write("raise\n");
    return socket.waitForBytesWritten(2000);
}

void ClientStartup::listenForSecondStarts() {
    m_wakeUp = std::make_unique<QLocalServer>();
    m_wakeUp->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours: a socket file left by a copy that ended is stale.
    QLocalServer::removeServer(wakeUpSocketPath());
    if (!m_wakeUp->listen(wakeUpSocketPath())) {
        return;
    }
    QObject::connect(m_wakeUp.get(), &QLocalServer::newConnection, m_wakeUp.get(), [this] {
        while (QLocalSocket* peer = m_wakeUp->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
        bringToFront();
    });
}

void ClientStartup::bringToFront() {
    ++m_broughtToFront;
    for (QWidget* w : {static_cast<QWidget*>(m_disk.get()), static_cast<QWidget*>(m_lec.get())}) {
        if (w && w->isVisible()) {
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
            w->raise();
        }
    }
    if (m_lec && m_lec->isVisible()) {
        m_lec->activateWindow();
    }
}

int ClientStartup::run() {
    if (!takeLock()) {
        // A client runs already: it comes to the front instead.
        wakeRunningClient();
        return 0;
    }
    int code = 1;
    try {
        if (createWindows()) {
            listenForSecondStarts();
            code = runEventLoop();
        }
    } catch (const std::exception& e) {
        if (m_lec) {
            m_lec->reportUnexpectedError(&e);
        }
        code = 3;
    }
    cleanUp();
    return code;
}
