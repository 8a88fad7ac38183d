/*
 * Translates between the text of one INI file and the values the program computes with: pixels,
 * flags, colours and account entries. Each reading method loads the file afresh through
 * openSettings, and each Write method loads it, changes its own keys and hands it to saveSettings.
 * General options, resolution and display scale are reached through pointers, so after
 * attachEngine the same code works on the engine's values. Order matters: the directories come
 * first, then findLanguages, then PrepareStartupFiles for the texts and yes/no letters, and only
 * then ReadGeneralOptions, whose key names are language texts. The resolution must be set before a
 * length is converted.
 */
#include "config/Settings.h"

#include "activities/ProgramTitle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
const QString kColoursSection = QStringLiteral("COLORS");
// A fixed name, not a language text, so the language keys in this section can be read before a
// text table is loaded.
const QString kAccountSection = QStringLiteral("ACCOUNT");

// General option keys given by language text number.
constexpr int kResolutionKey = 223;
constexpr int kReadingMinutesKey = 228;
constexpr int kReadingSwitchKey = 229;
constexpr int kCheckValueKey = 27;
constexpr int kAccuracyKey = 28;
constexpr int kTwoLitreScaleKey = 30;
constexpr int kKmEntryKey = 31;
constexpr int kFixedKmBandKey = 32;
constexpr int kCurrentSelectionKey = 13;
constexpr int kTachographCountKey = 92;
constexpr int kChartTypeCountKey = 249;
// These two are words rather than keys; PrepareStartupFiles takes their first letters as the yes
// and no letters.
constexpr int kYesWord = 109;
constexpr int kNoWord = 110;
constexpr int kSettingsMissing = Settings::kSettingsMissingText;

// languageDirectory appends "LANG" directly to the program directory, so the separator must be
// there exactly once.
QString withSeparator(const QString& dir) {
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// Nearest integer, halves to even; a garbled resolution or length cannot push it outside the int range.
constexpr int kLowestResolution = 1;
constexpr int kHighestResolution = 65535;
// The minutes are doubled after clamping, so half of INT_MAX is the largest value whose double
// still fits.
constexpr int kMostReadingMinutes = INT_MAX / 2;

int roundHalfEven(double v) {
    const double r = std::nearbyint(v);
    // The negated test also catches NaN, for which every comparison is false. Casting NaN or an
    // out-of-range double to int would be undefined.
    if (!(r > INT_MIN))
        return INT_MIN;
    return r < INT_MAX ? static_cast<int>(r) : INT_MAX;
}

ConfigMessage writeFailure(const QString& file, const QString& reason) {
    ConfigMessage m;
    m.box = ConfigMessage::Box::Error;
    m.caption = QString::fromLatin1(kProgramTitle);
    // The two-argument arg fills both places in one pass, so a "%2" inside the path is not taken
    // for a placeholder.
    m.text = QStringLiteral("The settings file %1 could not be written: %2").arg(file, reason);
    return m;
}
} // namespace

// The working directory serves as program directory until the caller sets one. The data paths stay
// empty until setDataDirectories runs.
Settings::Settings(WriteFileSystem& fileSystem) : m_fileSystem(fileSystem) {
    setProgramDirectory(QDir::currentPath());
}

// The path is made absolute at once, so a later change of working directory does not move it.
void Settings::setProgramDirectory(const QString& dir) {
    m_programDir = withSeparator(QDir(dir).absolutePath());
}

// Only composes paths and creates nothing; createDataDirectories makes the folders.
void Settings::setDataDirectories(const QString& appData) {
    const QDir base(appData);
    m_uploadDir = base.filePath(QStringLiteral("CorvaneAutomaticUpload/Settings"));
    m_dataDir = base.filePath(QStringLiteral("CorvaneScannerClient"));
    m_settingsFile = QDir(m_dataDir).filePath(QStringLiteral("BREVILOX.INI"));
    m_tempFile = QDir(m_dataDir).filePath(QStringLiteral("SCANIMG.tmp"));
}

// A folder that already exists counts as success. If the first cannot be made, the second is not
// tried.
bool Settings::createDataDirectories() const {
    return QDir().mkpath(m_uploadDir) && QDir().mkpath(m_dataDir);
}

// An empty environment variable counts as not set.
QString Settings::ReadCommonAppData() {
    const QByteArray fromEnvironment = qgetenv("CORVANE_COMMON_APPDATA");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

void Settings::setYesNoLetters(QChar yes, QChar no) {
    m_yes = yes;
    m_no = no;
}

// The engine and the three numbers are kept by address, so they must outlive their use through
// this object. The current values are copied before the pointers move, so what was read earlier
// stays in force.
void Settings::attachEngine(EngineSettings& engine, std::int32_t& resolution, float& displayScaleX,
                            float& displayScaleY) {
    // Attaching the same engine again skips the copy, because the chart types would otherwise be
    // moved onto themselves.
    if (&engine != m_engine) {
        engine.options = m_engine->options;
        engine.tachographs = m_engine->tachographs;
        // Moved, not copied: the engine attached before must not be used for its chart types
        // afterwards.
        engine.chartTypes = std::move(m_engine->chartTypes);
        engine.colours = m_engine->colours;
        engine.scanner = m_engine->scanner;
    }
    resolution = *m_resolution;
    displayScaleX = *m_displayScaleX;
    displayScaleY = *m_displayScaleY;
    m_engine = &engine;
    m_resolution = &resolution;
    m_displayScaleX = &displayScaleX;
    m_displayScaleY = &displayScaleY;
}

// --- Start-up ---

bool Settings::findLanguages() {
    // The data directories must be known before the language keys are read, since they give the
    // settings file's path. Directories already set by the caller are kept.
    m_languages = Languages::ScanLanguages(languageDirectory());
    if (m_dataDir.isEmpty())
        setDataDirectories(ReadCommonAppData());
    // The result tells only whether the "LANG" key held something. It stays true when the language
    // is not listed and "ENG" replaces it, and that replacement is not written to the file.
    const bool chosen = ReadLanguageSettings();
    if (!Languages::isListed(m_languages, m_language))
        m_language = QStringLiteral("ENG");
    return chosen;
}

// Needs the language code, so findLanguages or setLanguageCode comes first. A missing settings
// file also returns a failure, but by then the texts and letters are ready; the caller can tell
// this case by textNumber and go on with createSettingsFromDefault.
ConfigResult Settings::PrepareStartupFiles(bool deleteTemporaryImage) {
    const QDir languages(languageDirectory());
    // Help pages stand in for the help file: those of the language in use, else the English ones.
    m_helpDir = languages.filePath(m_language + QStringLiteral("/help"));
    if (!QFileInfo(m_helpDir).isDir())
        m_helpDir = languages.filePath(QStringLiteral("ENG/help"));
    m_languageFile = languages.filePath(m_language + QStringLiteral("/BREVILOX.TXT"));
    if (deleteTemporaryImage && !m_tempFile.isEmpty() && QFileInfo::exists(m_tempFile))
        QFile::remove(m_tempFile);
    // Gives length conversions a resolution even if the settings file is missing. It also
    // overwrites an attached engine's resolution, until ReadGeneralOptions sets the stored one.
    setResolution(200);

    if (!QFileInfo::exists(m_languageFile)) {
        // No words can be loaded in this case, so the letters are fixed here before the early
        // return.
        setYesNoLetters(QLatin1Char('Y'), QLatin1Char('N'));
        ConfigMessage m;
        m.box = ConfigMessage::Box::Error;
        m.caption = QStringLiteral("Error");
        m.text = QStringLiteral("Files BREVILOX.TXT is missing ...");
        return ConfigResult::failure(m);
    }
    ConfigResult loaded = m_texts.LoadLanguageTexts(m_languageFile);
    if (!loaded)
        return loaded;
    const QString yes = text(kYesWord).toUpper();
    const QString no = text(kNoWord).toUpper();
    // An empty word keeps the letter already set, since taking the first character of an empty
    // string is out of bounds.
    setYesNoLetters(yes.isEmpty() ? m_yes : yes[0], no.isEmpty() ? m_no : no[0]);

    // Checked last because the warning's caption and text come from the table just loaded.
    if (QFileInfo::exists(m_settingsFile))
        return ConfigResult::success();
    ConfigMessage m;
    m.box = ConfigMessage::Box::Warning;
    m.caption = text(LanguageTexts::kWarningCaption);
    m.text = text(kSettingsMissing);
    m.textNumber = kSettingsMissing;
    return ConfigResult::failure(m);
}

namespace {
// A folder of the installation's shared data: share/<name> beside the program's folder, installed
// (<prefix>/lib/corvane-scanner-client) or built (build/bin).
QString sharedFolder(const QString& programDir, const QString& name) {
    // The nearer folder wins. From /usr/lib/corvane-scanner-client/ the first try is
    // /usr/lib/share and the second /usr/share; from build/bin/ the first is build/share.
    for (const char* up : {"../share/", "../../share/"}) {
        QString candidate = QDir::cleanPath(programDir + QLatin1String(up) + name);
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return QString();
}
} // namespace

QString Settings::defaultSettingsFile() const {
    const QString folder = sharedFolder(m_programDir, QStringLiteral("corvane-scanner-client"));
    const QString file = folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("BREVILOX.INI"));
    // The folder may exist without the file, so the file is tested separately.
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

QString Settings::documentationDirectory() const {
    return sharedFolder(m_programDir, QStringLiteral("doc/corvane-scanner-client"));
}

// The default file is read before anything is created, so an unreadable one leaves no trace. The
// bytes are copied unchanged, without decoding.
ConfigResult Settings::createSettingsFromDefault(const QString& defaultFile) const {
    QFile from(defaultFile);
    if (!from.open(QIODevice::ReadOnly)) {
        ConfigMessage m = writeFailure(defaultFile, from.errorString());
        m.text = QStringLiteral("The default settings %1 could not be read: %2").arg(defaultFile, from.errorString());
        return ConfigResult::failure(m);
    }
    const QByteArray data = from.readAll();
    if (!QDir().mkpath(m_dataDir))
        return ConfigResult::failure(writeFailure(m_settingsFile, QStringLiteral("the folder cannot be made")));
    QSaveFile to(m_settingsFile);
    // The tests run in order and stop at the first failure. Without commit, QSaveFile discards its
    // temporary file and leaves an existing settings file as it was.
    if (!to.open(QIODevice::WriteOnly) || to.write(data) != data.size() || !to.commit())
        return ConfigResult::failure(writeFailure(m_settingsFile, to.errorString()));
    return ConfigResult::success();
}

// --- Value encodings ---

int Settings::lengthToPixels(int stored, int resolution) {
    // The division is done in single precision and widened afterwards; an all-double calculation
    // could round differently close to a half.
    const float centimetres = static_cast<float>(stored) / 1000.0f;
    // At 200 dpi a stored 21000 is 21 cm, or 1653.54 pixels, so 1654. Converting back gives 21006,
    // which again yields 1654: a saved length settles on a whole pixel.
    return roundHalfEven(static_cast<double>(centimetres) / 2.54 * resolution);
}

// A zero resolution gives 0 instead of dividing by zero. The product is formed in 64 bits because
// pixels times 2540 can exceed an int.
int Settings::pixelsToLength(int pixels, int resolution) {
    if (resolution == 0)
        return 0;
    // p x 2.54 / r x 1000 = p x 2540 / r exactly: round the fraction in integers so halves are exact.
    long long num = static_cast<long long>(pixels) * 2540;
    long long den = resolution;
    // Moves the sign to the numerator, so the remainder tests below can assume a positive divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    long long q = num / den;
    long long r = num % den;
    // Integer division truncates towards zero; this turns it into a floor with a remainder from 0
    // to den - 1. For -1 pixel at 200 dpi, -12 remainder -140 becomes -13 remainder 60.
    if (r < 0) {
        --q;
        r += den;
    }
    // At 200 dpi, 5 pixels are 63.5: the quotient 63 is odd and goes up to 64. 15 pixels are
    // 190.5: 190 is even and stays.
    if (2 * r > den || (2 * r == den && (q % 2) != 0))
        ++q;
    return static_cast<int>(q);
}

// The default is in the stored unit, not in pixels: 4000 means 4 cm, which is 315 pixels at 200
// dpi.
int Settings::lengthIn(const IniFile& ini, const QString& section, const QString& key, int defaultValue) const {
    return lengthToPixels(ini.readInteger(section, key, defaultValue), resolution());
}

// The pixels must have been computed at the resolution in force now: 1654 pixels are stored as
// 21006 at 200 dpi but as 14004 at 300.
void Settings::putLength(IniFile& ini, const QString& section, const QString& key, int pixels) const {
    ini.writeInteger(section, key, pixelsToLength(pixels, resolution()));
}

// Loads the file for this one value; with an IniFile already open, use lengthIn.
int Settings::ReadLength(const QString& section, const QString& key, int defaultValue) const {
    return lengthIn(openSettings(), section, key, defaultValue);
}

bool Settings::readYesNo(const IniFile& ini, const QString& section, const QString& key, bool defaultValue,
                         bool upper) const {
    // The default is passed as its letter, so a missing key goes through the same test as a stored
    // value. The result therefore depends on the yes letter set beforehand.
    QString value = ini.readString(section, key, yesNoText(defaultValue));
    if (upper)
        value = value.toUpper();
    // The letter may stand anywhere and its case counts: with the yes letter Y, "Yes" means yes,
    // but "yes" does so only for keys read with upper set.
    return value.contains(m_yes);
}

// Pads to eight digits, so pure red, 0x000000FF, becomes "$000000FF".
QString Settings::colourText(std::uint32_t colour) {
    return QStringLiteral("$%1").arg(colour, 8, 16, QLatin1Char('0')).toUpper();
}

IniFile Settings::openSettings() const {
    // An installation writes the settings file in the same 8-bit code page as the language files.
    IniFile ini(m_settingsFile, IniFile::Encoding::Windows1252);
    ini.load();
    return ini;
}

ConfigResult Settings::saveSettings(const IniFile& ini) const {
    QString reason;
    if (ini.save(&reason, m_fileSystem))
        return ConfigResult::success();
    return ConfigResult::failure(writeFailure(m_settingsFile, reason));
}

// --- General options ---

ConsumptionChoice Settings::consumptionChoice() const {
    // A zero conso decides alone, whatever twoLitreScale holds.
    if (general().conso == 0)
        return ConsumptionChoice::None;
    return general().twoLitreScale != 0 ? ConsumptionChoice::TwoLitres : ConsumptionChoice::FiveLitres;
}

// Sets both fields every time, so choosing None also clears an earlier two-litre scale.
void Settings::setConsumptionChoice(ConsumptionChoice choice) {
    general().conso = choice == ConsumptionChoice::None ? 0 : 1;
    general().twoLitreScale = choice == ConsumptionChoice::TwoLitres ? 1 : 0;
}

// The display scale does not change here, only at the next ReadPageOptions.
void Settings::setChartPictureSize(int width, int height) {
    m_pictureWidth = width;
    m_pictureHeight = height;
}

// Returns false when the check value, accuracy or tachograph count is missing or stored as -1. The
// other options have been taken over even then.
bool Settings::ReadGeneralOptions() {
    const IniFile ini = openSettings();
    const QString s = generalSection();
    GeneralOptions& g = general();
    // Garbled values are held to what the reading can compute with: the engine multiplies the resolution
    // into pixel lengths and holds the reading minutes doubled, both in 32-bit integers.
    setResolution(std::clamp(ini.readInteger(s, text(kResolutionKey), 200), kLowestResolution, kHighestResolution));
    // Held in half minutes: the default 15 becomes 30, and WriteGeneralOptions halves it again.
    g.readingMinutes =
        std::clamp(ini.readInteger(s, text(kReadingMinutesKey), 15), -kMostReadingMinutes, kMostReadingMinutes) * 2;
    g.readingSwitch = readYesNo(ini, s, text(kReadingSwitchKey), false, false);
    g.graphicAngCorrection = readYesNo(ini, s, QStringLiteral("GraphicAngCorrection"), false, false);
    g.checkValue = ini.readInteger(s, text(kCheckValueKey), -1);
    g.accuracy = ini.readInteger(s, text(kAccuracyKey), -1);
    g.conso = ini.readInteger(s, QStringLiteral("Conso"), 0);
    g.twoLitreScale = ini.readInteger(s, text(kTwoLitreScaleKey), 0);
    g.kmEntry = readYesNo(ini, s, text(kKmEntryKey), true, false);
    g.fixedKmBand = readYesNo(ini, s, text(kFixedKmBandKey), false, true);
    g.fuel24h = readYesNo(ini, s, QStringLiteral("FUEL24H"), true, true);

    // The value has the form tachograph*chart type. When the key is missing, the current
    // tachograph is kept with chart type 0.
    const QString selection =
        ini.readString(s, text(kCurrentSelectionKey), QString::number(g.currentTachograph) + QStringLiteral("*0"));
    const qsizetype star = selection.indexOf(QLatin1Char('*'));
    const auto tachograph = IniFile::integerOf(star >= 0 ? selection.left(star) : selection);
    const auto chartType = star >= 0 ? IniFile::integerOf(selection.mid(star + 1)) : std::optional<int>(0);
    // Both parts must be numbers or neither is used: "5*3" gives 5 and 3, "5" gives 5 and 0, and
    // "5*x" falls back to 2 and 0.
    if (tachograph && chartType) {
        g.currentTachograph = *tachograph;
        g.currentChartType = *chartType;
    } else {
        g.currentTachograph = 2;
        g.currentChartType = 0;
    }

    g.tachographCount = ini.readInteger(s, text(kTachographCountKey), -1);
    g.chartTypeCount = ini.readInteger(s, text(kChartTypeCountKey), 0);
    g.multiActivityChange = readYesNo(ini, s, QStringLiteral("MultiActivityChange"), true, true);
    ReadPageOptions(ini);
    return g.checkValue != -1 && g.accuracy != -1 && g.tachographCount != -1;
}

// Everything here derives from the resolution, so this must run again after the resolution changes
// if the pixel values are to match it.
void Settings::ReadPageOptions(const IniFile& ini) {
    const QString s = generalSection();
    GeneralOptions& g = general();
    const int dpi = resolution();
    // At 200 dpi these three come to 3, 303 and 320 pixels.
    g.noiseThreshold = roundHalfEven(dpi * 0.015);
    g.traceSizeB = roundHalfEven(dpi * 91.0 / 60.0);
    g.traceSizeC = roundHalfEven(dpi * 1.6);
    // The raw values default to 0, while the pixel values below use real page sizes, so a missing
    // key shows as 0 here only.
    g.pageLengthStored = ini.readInteger(s, QStringLiteral("PageLength"), 0);
    g.pageWidthStored = ini.readInteger(s, QStringLiteral("PageWidth"), 0);
    g.pageLength = lengthIn(ini, s, QStringLiteral("PageLength"), 21000);
    g.pageWidth = lengthIn(ini, s, QStringLiteral("PageWidth"), 29700);
    const int radius = lengthIn(ini, s, QStringLiteral("Read Radius"), 4000);
    // Rounds down to a multiple of 8: the default 4000 gives 315 pixels at 200 dpi, so 312.
    g.readRadius = radius / 8 * 8;
    const float side = 2.0f * static_cast<float>(g.readRadius);
    // Without a picture size, or with a radius rounded to 0, the former scale is kept and a
    // division by zero avoided. A radius of 312 makes the side 624, so a picture 312 wide has
    // scale 0.5.
    if (side > 0 && m_pictureWidth > 0 && m_pictureHeight > 0) {
        *m_displayScaleX = static_cast<float>(m_pictureWidth) / side;
        *m_displayScaleY = static_cast<float>(m_pictureHeight) / side;
    }
}

// Writes only part of what ReadGeneralOptions reads. The resolution, read radius, chart type
// count, fixed km band, FUEL24H, GraphicAngCorrection and MultiActivityChange keep the file's
// values, so changing them in memory does not save them.
ConfigResult Settings::WriteGeneralOptions() const {
    IniFile ini = openSettings();
    const QString s = generalSection();
    const GeneralOptions& g = general();
    putLength(ini, s, QStringLiteral("PageLength"), g.pageLength);
    putLength(ini, s, QStringLiteral("PageWidth"), g.pageWidth);
    ini.writeInteger(s, text(kCheckValueKey), g.checkValue);
    ini.writeInteger(s, text(kAccuracyKey), g.accuracy);
    ini.writeInteger(s, QStringLiteral("Conso"), g.conso);
    ini.writeInteger(s, text(kTwoLitreScaleKey), g.twoLitreScale);
    ini.writeString(s, text(kKmEntryKey), yesNoText(g.kmEntry));
    ini.writeString(s, text(kCurrentSelectionKey),
                    QStringLiteral("%1*%2").arg(g.currentTachograph).arg(g.currentChartType));
    ini.writeInteger(s, text(kTachographCountKey), g.tachographCount);
    ini.writeString(s, text(kReadingSwitchKey), yesNoText(g.readingSwitch));
    // With both options off, the minutes in the file stay as they are.
    if (g.readingSwitch || g.graphicAngCorrection)
        ini.writeInteger(s, text(kReadingMinutesKey), g.readingMinutes / 2);
    return saveSettings(ini);
}

// --- Colours ---

void Settings::ReadColours() {
    const IniFile ini = openSettings();
    for (int i = 0; i < Colours::Count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const int value = ini.readInteger(kColoursSection, QString::fromLatin1(Colours::kKeys[index]),
                                          static_cast<int>(Colours::kDefaults[index]));
        // The cast keeps the bit pattern, so a colour with its top bit set survives the trip
        // through a signed int.
        m_colours.values[index] = static_cast<std::uint32_t>(value);
    }
    applyColoursToEngine();
}

// CalActif, CalTrait and ManuRep are not passed on and live only in m_colours. The activity calls
// rely on Rest, Available, Work and Driving being consecutive in the enum.
void Settings::applyColoursToEngine() {
    EngineColours& e = m_engine->colours;
    e.background = m_colours.values[Colours::Background];
    e.around = m_colours.values[Colours::Around];
    e.cons = m_colours.values[Colours::Cons];
    e.km = m_colours.values[Colours::Km];
    e.activities = {m_colours.activity(0), m_colours.activity(1), m_colours.activity(2), m_colours.activity(3)};
}

// The engine gets the colours before the file is saved, so it uses them even if the write fails.
ConfigResult Settings::WriteColours() {
    applyColoursToEngine();
    IniFile ini = openSettings();
    for (int i = 0; i < Colours::Count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        ini.writeString(kColoursSection, QString::fromLatin1(Colours::kKeys[index]),
                        colourText(m_colours.values[index]));
    }
    return saveSettings(ini);
}

// --- Accounts ---

void Settings::ReadAccountSettings() {
    // The account list must be filled beforehand: the loop below fills existing entries and adds
    // none.
    const IniFile ini = openSettings();
    const QString& s = kAccountSection;
    const int number = ini.readInteger(s, QStringLiteral("Account Number"), 0);
    // The file counts accounts from 1 and memory from 0, so 3 becomes 2; zero and negative numbers
    // select the first.
    m_selectedAccount = number > 0 ? number - 1 : 0;
    // A number beyond the account list would point at no account: take the first.
    if (m_selectedAccount >= static_cast<int>(m_accounts.size()))
        m_selectedAccount = 0;
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        AccountSettings& a = m_accounts[i];
        // The suffix is the position in the list, not the identifier, so reordering the accounts
        // attaches the stored values to different ones.
        const QString n = QString::number(i + 1);
        a.chartImageDirectory = ini.readString(s, QStringLiteral("BitMap-Account") + n, QString());
        a.centring = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_pixelscenter") + n, 81));
        a.background = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_colorback") + n, 0));
        a.rearScanned = ini.readInteger(s, QStringLiteral("Scanner_rearbitmap") + n, 0) == 1;
        a.rearSequence = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_rearsequence") + n, 0));
        // The numbered key ends in a double e, unlike the plain "Scanner_sortimage" below.
        // WriteAccountSettings spells both the same way; changing one side alone would lose the
        // stored order.
        a.imageOrder = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_sortimagee") + n, 0));
    }
    m_scanner.directory = ini.readString(s, QStringLiteral("Scanner_Directory"), QString());
    m_scanner.exeName = ini.readString(s, QStringLiteral("Scanner_Exename"), QString());
    m_scanner.parameters = ini.readString(s, QStringLiteral("Scanner_parameters"), QString());
    // The values in use have their own keys without a number; they are not taken from the selected
    // account's entry.
    m_current.background = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_colorback"), 0));
    m_current.centring = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_pixelscenter"), 81));
    m_current.rearScanned = ini.readInteger(s, QStringLiteral("Scanner_rearbitmap"), 0) == 1;
    m_current.rearSequence = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_rearsequence"), 0));
    m_current.imageOrder = static_cast<qint16>(ini.readInteger(s, QStringLiteral("Scanner_sortimage"), 0));
    applyScannerToEngine();
}

// Only these two values reach the engine; the rear-side and order settings stay in m_current.
void Settings::applyScannerToEngine() {
    m_engine->scanner.colourBack = m_current.background;
    m_engine->scanner.pixelsCentre = m_current.centring;
}

// As with the colours, the engine is updated first and keeps the new values if saving fails.
ConfigResult Settings::WriteAccountSettings() {
    applyScannerToEngine();
    IniFile ini = openSettings();
    const QString& s = kAccountSection;
    ini.writeInteger(s, QStringLiteral("Account Number"), m_selectedAccount + 1);
    // Keys numbered beyond the present list are not touched, so a shortened list leaves the old
    // entries in the file.
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        const AccountSettings& a = m_accounts[i];
        const QString n = QString::number(i + 1);
        ini.writeString(s, QStringLiteral("BitMap-Account") + n, a.chartImageDirectory);
        ini.writeInteger(s, QStringLiteral("Scanner_pixelscenter") + n, a.centring);
        ini.writeInteger(s, QStringLiteral("Scanner_colorback") + n, a.background);
        ini.writeInteger(s, QStringLiteral("Scanner_rearbitmap") + n, a.rearScanned ? 1 : 0);
        ini.writeInteger(s, QStringLiteral("Scanner_rearsequence") + n, a.rearSequence);
        ini.writeInteger(s, QStringLiteral("Scanner_sortimagee") + n, a.imageOrder);
    }
    ini.writeString(s, QStringLiteral("Scanner_Directory"), m_scanner.directory);
    ini.writeString(s, QStringLiteral("Scanner_Exename"), m_scanner.exeName);
    ini.writeString(s, QStringLiteral("Scanner_parameters"), m_scanner.parameters);
    ini.writeInteger(s, QStringLiteral("Scanner_colorback"), m_current.background);
    ini.writeInteger(s, QStringLiteral("Scanner_pixelscenter"), m_current.centring);
    ini.writeInteger(s, QStringLiteral("Scanner_rearbitmap"), m_current.rearScanned ? 1 : 0);
    ini.writeInteger(s, QStringLiteral("Scanner_rearsequence"), m_current.rearSequence);
    ini.writeInteger(s, QStringLiteral("Scanner_sortimage"), m_current.imageOrder);
    return saveSettings(ini);
}

// --- Language keys ---

bool Settings::ReadLanguageSettings() {
    const IniFile ini = openSettings();
    m_baseLanguage = ini.readString(kAccountSection, QStringLiteral("LANGBAS"), QStringLiteral("ENG"));
    m_language = ini.readString(kAccountSection, QStringLiteral("LANG"), QString());
    // An empty "LANG" means that nothing was chosen: the base language is used and false tells the
    // caller so.
    if (m_language.isEmpty()) {
        m_language = m_baseLanguage;
        return false;
    }
    return true;
}

// Changes the file only; the language in use stays until setLanguageCode or the next
// ReadLanguageSettings.
ConfigResult Settings::WriteLanguageSetting(const QString& code) {
    IniFile ini = openSettings();
    ini.writeString(kAccountSection, QStringLiteral("LANG"), code);
    return saveSettings(ini);
}
