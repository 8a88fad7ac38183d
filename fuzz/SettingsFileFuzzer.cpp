// The settings file reader: any file is read as the client reads it at start-up, and writing everything
// back (which the client does only with settings it accepted) keeps every key of the file, leaves the sections it does
// not own as they were, and is stable: a second read and write gives the same file again.
#include "FuzzFiles.h"
#include "config/Installation.h"
#include "engine/EngineState.h"

#include <algorithm>

namespace {

constexpr int kAccounts = 2;

QString sourceFile(const char* relative) {
    return QStringLiteral(CORVANE_SOURCE_DIR "/") + QString::fromLatin1(relative);
}

// An installation with the English language files and a settings file that the fuzz input replaces.
Installation& installation() {
    static EngineState state;
    static Installation inst(state);
    static const bool loaded = [] {
        const QDir& dir = fuzz::workDir();
        for (const char* file : {"BREVILOX.TXT", "BreviloxTrad.ini"}) {
            fuzz::writeFile(dir.filePath(QStringLiteral("program/LANG/ENG/")) + QString::fromLatin1(file),
                            fuzz::readFile(sourceFile("data/LANG/ENG/") + QString::fromLatin1(file)));
        }
        const QString appData = dir.filePath(QStringLiteral("appdata"));
        fuzz::writeFile(appData + QStringLiteral("/CorvaneScannerClient/BREVILOX.INI"), "[ACCOUNT]\r\nLANG=ENG\r\n");
        inst.load(dir.filePath(QStringLiteral("program")), appData);
        return inst.settings().texts().isLoaded();
    }();
    if (!loaded)
        fuzz::fail("the fuzz installation did not load its language file");
    return inst;
}

// As the client reads the file at start-up; false when it refuses the settings and ends.
bool readAll(Installation& inst) {
    Settings& settings = inst.settings();
    settings.ReadLanguageSettings();
    const bool loaded = inst.LoadSettings().ok;
    settings.accounts().resize(kAccounts);
    settings.ReadAccountSettings();
    return loaded;
}

void writeAll(Installation& inst) {
    Settings& settings = inst.settings();
    bool ok = settings.WriteGeneralOptions().ok && settings.WriteColours().ok && settings.WriteAccountSettings().ok;
    const int types = std::clamp(settings.general().tachographCount, 0, EngineSettings::kTachographSlots);
    for (int n = 1; n <= types; ++n)
        ok = ok && inst.tachographs().WriteTachographType(n).ok;
    if (!ok)
        fuzz::fail("writing the settings failed on a working disk");
}

// The sections the writes change.
QStringList ownedSections(Installation& inst) {
    Settings& settings = inst.settings();
    QStringList owned{settings.generalSection(), QStringLiteral("COLORS"), QStringLiteral("ACCOUNT")};
    for (int n = 1; n <= EngineSettings::kTachographSlots; ++n)
        owned.append(inst.tachographs().tachographSection(n));
    return owned;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Installation& inst = installation();
    const QString path = inst.settings().settingsFile();
    const QByteArray input = fuzz::bytes(data, size);
    fuzz::writeFile(path, input);
    IniFile original;
    original.setContent(input);
    if (original.content() != input)
        fuzz::fail("the settings file does not read back byte for byte");

    // A client that refuses the settings ends without writing them.
    if (!readAll(inst))
        return 0;
    static fuzz::Reached writtenBack("were written back");
    writtenBack.count();
    writeAll(inst);
    IniFile first;
    first.setContent(fuzz::readFile(path));
    const QStringList owned = ownedSections(inst);
    for (const QString& section : original.sectionNames()) {
        const bool mine = std::any_of(owned.begin(), owned.end(),
                                      [&](const QString& s) { return s.compare(section, Qt::CaseInsensitive) == 0; });
        for (const QString& key : original.sectionKeys(section)) {
            if (!first.valueExists(section, key))
                fuzz::fail("writing the settings lost a key");
            if (!mine && first.readString(section, key, {}) != original.readString(section, key, {}))
                fuzz::fail("writing the settings changed a key of another section");
        }
    }

    if (!readAll(inst))
        fuzz::fail("the settings written back are refused");
    writeAll(inst);
    if (fuzz::readFile(path) != first.content())
        fuzz::fail("a second read and write changed the settings file");
    return 0;
}
