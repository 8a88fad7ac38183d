#pragma once

#include "config/ConfigMessage.h"
#include "config/IniFile.h"
#include "config/LanguageTexts.h"
#include "config/Languages.h"
#include "config/SettingsValues.h"
#include "engine/EngineSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

// The settings of the run: where the files are, the language text table, and the values of the settings
// file "BREVILOX.INI" held in memory. Every read or write opens the file, works and closes it; a write
// replaces the file atomically and changes only its own keys. Many section and key names are language
// texts, so the texts must be loaded before the general options, tachographs or centres are read.
class Settings {
public:
    static constexpr int kGeneralSectionText = 26;

    // Writes of the settings file go through the file system given (the disk unless a test breaks it).
    explicit Settings(WriteFileSystem& fileSystem = diskFileSystem());
    // The resolution pointer may refer to the object's own member: no copies.
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // --- Directories and files ---
    // The program directory (where "LANG" is); a trailing separator is added.
    void setProgramDirectory(const QString& dir);
    // The machine-wide application data folder: sets the data directory, the upload settings directory, the
    // settings file and the temporary image file.
    void setDataDirectories(const QString& appData);
    // Creates both data directories with their parents; false when one cannot be made.
    bool createDataDirectories() const;
    // $CORVANE_COMMON_APPDATA when set, else the platform's machine-wide data location.
    static QString ReadCommonAppData();

    QString programDirectory() const { return m_programDir; }
    QString languageDirectory() const { return m_programDir + QStringLiteral("LANG"); }
    QString languageFile() const { return m_languageFile; }
    // The help pages of the language in use, or of "ENG" when that language has none.
    QString helpDirectory() const { return m_helpDir; }
    QString dataDirectory() const { return m_dataDir; }
    QString uploadSettingsDirectory() const { return m_uploadDir; }
    QString settingsFile() const { return m_settingsFile; }
    QString temporaryImageFile() const { return m_tempFile; }

    // --- Start-up ---
    // Finds the languages in LANG, reads the language keys; falls back to "ENG" when the language in use is
    // not listed. Returns whether a language had been chosen (the "LANG" key was not empty).
    bool findLanguages();
    // Sets the help and language files, deletes a stale temporary image file, loads the language text
    // table, takes the yes and no letters and checks that the settings file exists.
    // A headless reader passes false to keep a running client's temporary image file.
    ConfigResult PrepareStartupFiles(bool deleteTemporaryImage = true);
    // The language text number of the message PrepareStartupFiles gives for a missing settings file.
    static constexpr int kSettingsMissingText = 114;
    // The default settings the installation carries (share/corvane-scanner-client/BREVILOX.INI beside the
    // program's folder, installed or built), or an empty text when there are none.
    QString defaultSettingsFile() const;
    // The installation's documentation folder (share/doc/corvane-scanner-client), or an empty text.
    QString documentationDirectory() const;
    // Copies the default settings to the settings file (created whole or not at all).
    ConfigResult createSettingsFromDefault(const QString& defaultFile) const;

    // --- Language ---
    const LanguageTexts& texts() const { return m_texts; }
    LanguageTexts& texts() { return m_texts; }
    QString text(int number) const { return m_texts.LanguageText(number); }
    QString languageCode() const { return m_language; }
    QString baseLanguage() const { return m_baseLanguage; }
    void setLanguageCode(const QString& code) { m_language = code; }
    std::vector<Tlistlang_record>& languages() { return m_languages; }
    QChar yesLetter() const { return m_yes; }
    QChar noLetter() const { return m_no; }
    void setYesNoLetters(QChar yes, QChar no);

    // --- Value encodings ---
    // Makes the settings read and write the engine's values instead of the object's own: the general
    // options, tachograph and chart types, colours and scanner values, the resolution every length
    // conversion uses (the time reference search raises it to 300 for the rest of the run) and the display
    // scale. The current values are copied over first.
    void attachEngine(EngineSettings& engine, std::int32_t& resolution, float& displayScaleX, float& displayScaleY);
    EngineSettings& engine() { return *m_engine; }
    const EngineSettings& engine() const { return *m_engine; }
    int resolution() const { return *m_resolution; }
    void setResolution(int dpi) { *m_resolution = dpi; }
    // Settings length (thousandths of a centimetre) to pixels: v / 1000 in single precision, / 2.54 x
    // resolution, halves to even.
    static int lengthToPixels(int stored, int resolution);
    // Pixels to a settings length: the nearest integer to p x 2.54 / resolution x 1000, halves to even.
    static int pixelsToLength(int pixels, int resolution);
    int ReadLength(const QString& section, const QString& key, int defaultValue) const;
    int lengthIn(const IniFile& ini, const QString& section, const QString& key, int defaultValue) const;
    void putLength(IniFile& ini, const QString& section, const QString& key, int pixels) const;
    // A yes/no value means yes when it holds the yes letter (after upper-casing for the "upper" keys).
    bool readYesNo(const IniFile& ini, const QString& section, const QString& key, bool defaultValue, bool upper) const;
    QString yesNoText(bool value) const { return QString(value ? m_yes : m_no); }
    static QString colourText(std::uint32_t colour);

    IniFile openSettings() const;
    ConfigResult saveSettings(const IniFile& ini) const;
    QString generalSection() const { return text(kGeneralSectionText).toUpper(); }

    // --- General options ---
    GeneralOptions& general() { return m_engine->options; }
    const GeneralOptions& general() const { return m_engine->options; }
    float displayScaleX() const { return *m_displayScaleX; }
    float displayScaleY() const { return *m_displayScaleY; }
    ConsumptionChoice consumptionChoice() const;
    void setConsumptionChoice(ConsumptionChoice choice);
    // The chart picture's size, for the display scale that ReadPageOptions computes.
    void setChartPictureSize(int width, int height);
    bool ReadGeneralOptions();
    void ReadPageOptions(const IniFile& ini);
    ConfigResult WriteGeneralOptions() const;

    // --- Colours ---
    Colours& colours() { return m_colours; }
    const Colours& colours() const { return m_colours; }
    void ReadColours();
    ConfigResult WriteColours();
    // Copies the colours the engine draws with into the engine's settings.
    void applyColoursToEngine();

    // --- Accounts ---
    // The accounts of the account mapping (identifier and base directory filled by the caller).
    std::vector<AccountSettings>& accounts() { return m_accounts; }
    int selectedAccount() const { return m_selectedAccount; }
    void setSelectedAccount(int index) { m_selectedAccount = index; }
    ScannerProgram& scanner() { return m_scanner; }
    AccountSettings& currentScanner() { return m_current; }
    void ReadAccountSettings();
    ConfigResult WriteAccountSettings();
    // Copies the scanner values of the account in use into the engine's settings.
    void applyScannerToEngine();

    // --- Language keys ---
    bool ReadLanguageSettings();
    ConfigResult WriteLanguageSetting(const QString& code);

private:
    WriteFileSystem& m_fileSystem;
    QString m_programDir;
    QString m_languageFile;
    QString m_helpDir;
    QString m_dataDir;
    QString m_uploadDir;
    QString m_settingsFile;
    QString m_tempFile;

    LanguageTexts m_texts;
    QString m_language = QStringLiteral("ENG");
    QString m_baseLanguage = QStringLiteral("ENG");
    std::vector<Tlistlang_record> m_languages;
    QChar m_yes = QLatin1Char('O');
    QChar m_no = QLatin1Char('N');

    EngineSettings m_ownEngine;
    EngineSettings* m_engine = &m_ownEngine;
    std::int32_t m_ownResolution = 200;
    std::int32_t* m_resolution = &m_ownResolution;
    float m_ownScaleX = 1.0f;
    float m_ownScaleY = 1.0f;
    float* m_displayScaleX = &m_ownScaleX;
    float* m_displayScaleY = &m_ownScaleY;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    Colours m_colours;
    std::vector<AccountSettings> m_accounts;
    int m_selectedAccount = 0;
    ScannerProgram m_scanner;
    AccountSettings m_current;
};
