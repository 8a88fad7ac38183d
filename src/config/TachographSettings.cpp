/*
 * Moves tachograph types, chart types and disc centres between the settings file and the engine's
 * settings and state. Each single-item method opens the settings, builds the section name and
 * reads or writes that one section; the list methods reset the name lists and then call the single
 * readers, which append to them. Counts and current selections come from the general options, so
 * those have to be loaded first. Numbers are 1-based everywhere, while the engine's tables are
 * indexed from n - 1.
 */
#include "config/TachographSettings.h"

#include "config/Settings.h"
#include "engine/ChartTypes.h"
#include "engine/EngineState.h"

#include <algorithm>

namespace {
// These are numbers handed to Settings::text(); the text that comes back is the key in the file,
// so the keys depend on the language texts in use.
constexpr int kActivityInnerText = 15;
constexpr int kActivityOuterText = 16;
constexpr int kDistanceInnerText = 17;
constexpr int kDistanceOuterText = 18;
constexpr int kConsoInnerText = 224;
constexpr int kConsoOuterText = 225;
constexpr int kReadingSwitchText = 229;
// A missing length reads as -1 thousandths of a centimetre, which converts to 0 pixels.
constexpr int kMissingLength = -1;
// Default for an absent name key. ReadTachographType compares with it to tell that a type is
// missing.
const QString kUnnamed = QStringLiteral(" ");
constexpr int kMaxChartTypes = 255;
} // namespace

TachographSettings::TachographSettings(Settings& settings, EngineState& state) : m_settings(settings), m_state(state) {}

// The upper-cased text, a blank and the number: with "Type" as the section text, n = 3 gives "TYPE
// 3".
QString TachographSettings::tachographSection(int n) const {
    return (m_settings.text(kSectionText) + QLatin1Char(' ') + QString::number(n)).toUpper();
}

QString TachographSettings::chartTypeSection(int n) const {
    return (m_settings.text(kChartTypeText) + QLatin1Char(' ') + QString::number(n)).toUpper();
}

// Fills slot n - 1 and reports whether the type has a name. The name goes into the list before
// that check, so the unnamed type that stops ReadTachographTypes still leaves its blank entry.
// Calling this outside ReadTachographTypes adds a further entry instead of replacing one.
bool TachographSettings::ReadTachographType(int n) {
    if (n < 1 || n > EngineSettings::kTachographSlots)
        return false;
    const IniFile ini = m_settings.openSettings();
    const QString s = tachographSection(n);
    TachographType& type = m_settings.engine().tachographs[static_cast<std::size_t>(n - 1)];
    type.number = n;
    // Cut to the engine's name length before it is stored, so that the engine's table and the list
    // for the windows hold the same name.
    const QString name = ini.readString(s, m_settings.text(kNameKeyText), kUnnamed)
                             .left(static_cast<qsizetype>(TachographType::kNameLength));
    type.name = name.toStdString();
    m_tachographNames.append(name);
    // All lengths of the type share the same section and the same default, so an absent key cannot
    // keep the value of an earlier load.
    const auto length = [&](const QString& key) { return m_settings.lengthIn(ini, s, key, kMissingLength); };
    type.activityOuter = length(m_settings.text(kActivityOuterText));
    type.activityInner = length(m_settings.text(kActivityInnerText));
    type.distanceOuter = length(m_settings.text(kDistanceOuterText));
    type.distanceInner = length(m_settings.text(kDistanceInnerText));
    type.consoOuter = length(m_settings.text(kConsoOuterText));
    type.consoInner = length(m_settings.text(kConsoInnerText));
    // From here on the keys are fixed words, not language texts; WriteTachographType uses the same
    // words for the three kind thresholds.
    type.consoLength = length(QStringLiteral("Conso"));
    type.driving = length(QStringLiteral("Driving"));
    type.work = length(QStringLiteral("Work"));
    type.available = length(QStringLiteral("Available"));
    return name != kUnnamed;
}

// Returns false at the first unnamed type; the slots after it are not touched and keep what they
// held. A count of 0 reads nothing and returns true with an empty list.
bool TachographSettings::ReadTachographTypes() {
    m_tachographNames.clear();
    // More entries than the table holds are not read.
    const int count = std::min(m_settings.general().tachographCount, EngineSettings::kTachographSlots);
    for (int n = 1; n <= count; ++n) {
        if (!ReadTachographType(n))
            return false;
    }
    return true;
}

// Works from memory, not from the file, and does not stop at a blank name: entry n - 1 belongs to
// type n for the whole count.
void TachographSettings::refreshTachographNames() {
    m_tachographNames.clear();
    const int count = std::min(m_settings.general().tachographCount, EngineSettings::kTachographSlots);
    for (int n = 1; n <= count; ++n) {
        m_tachographNames.append(
            QString::fromStdString(m_settings.engine().tachographs[static_cast<std::size_t>(n - 1)].name));
    }
}

// A number outside the table writes nothing and counts as success. Otherwise the values are first
// put into the opened settings and saved once at the end, so the result tells of that single save.
// The conso lengths are not among the values put.
ConfigResult TachographSettings::WriteTachographType(int n) {
    if (n < 1 || n > EngineSettings::kTachographSlots)
        return ConfigResult::success();
    IniFile ini = m_settings.openSettings();
    // The reading switch belongs to the general section, not to the type, and goes out again with
    // each type written.
    ini.writeString(m_settings.generalSection(), m_settings.text(kReadingSwitchText),
                    m_settings.yesNoText(m_settings.general().readingSwitch));
    const QString s = tachographSection(n);
    const TachographType& type = m_settings.engine().tachographs[static_cast<std::size_t>(n - 1)];
    ini.writeString(s, m_settings.text(kNameKeyText), QString::fromStdString(type.name));
    m_settings.putLength(ini, s, m_settings.text(kActivityInnerText), type.activityInner);
    m_settings.putLength(ini, s, m_settings.text(kActivityOuterText), type.activityOuter);
    m_settings.putLength(ini, s, m_settings.text(kDistanceInnerText), type.distanceInner);
    m_settings.putLength(ini, s, m_settings.text(kDistanceOuterText), type.distanceOuter);
    m_settings.putLength(ini, s, QStringLiteral("Driving"), type.driving);
    m_settings.putLength(ini, s, QStringLiteral("Work"), type.work);
    m_settings.putLength(ini, s, QStringLiteral("Available"), type.available);
    return m_settings.saveSettings(ini);
}

// Grows the table when n lies beyond its end, so it also works without ReadChartTypes. There is no
// upper limit on n here; ReadChartTypes applies the limit for the whole list.
bool TachographSettings::ReadChartType(int n) {
    if (n < 1)
        return false;
    ChartTypeTable& table = m_settings.engine().chartTypes;
    if (table.size() < static_cast<std::size_t>(n))
        table.resize(static_cast<std::size_t>(n));
    auto& slot = table[static_cast<std::size_t>(n - 1)];
    // Emptied before reading, so no zones of an earlier load remain beside the new ones.
    slot.reset();
    const IniFile ini = m_settings.openSettings();
    const QString s = chartTypeSection(n);
    const QString nameKey = m_settings.text(kNameKeyText);
    const QString name = ini.readString(s, nameKey, kUnnamed);
    slot = CreateChartType(static_cast<std::uint32_t>(n), name.toStdString());
    // The list takes the name held by the created chart type, not the text read, so the windows
    // show what the engine uses.
    m_chartTypeNames.append(QString::fromStdString(slot->name));
    for (const QString& key : ini.sectionKeys(s)) {
        if (key == nameKey) // exact comparison: "name" under "Name" is a zone like any other key
            continue;
        // Only the value describes the zone; the key merely has to differ from the name key.
        AddZone(*slot, ParseZone(ini.readString(s, key, QString()).toStdString()));
    }
    return true;
}

// The standard chart takes list position 0 and has no slot in the table, so type n is entry n of
// the names but slot n - 1 of the table. The count is clamped: 300 gives 255 and -5 gives 0.
bool TachographSettings::ReadChartTypes() {
    m_chartTypeNames = QStringList{QString::fromLatin1(kStandardChartName)};
    // A chart record selects its chart type with one byte: types above 255 can never be used, and a
    // garbled count must not make the table huge.
    const int count = std::clamp(m_settings.general().chartTypeCount, 0, kMaxChartTypes);
    ChartTypeTable& table = m_settings.engine().chartTypes;
    table.clear();
    table.resize(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n)
        ReadChartType(n);
    return true;
}

// The disc position is appended to the key text without a blank: with "X" as the text, position 2
// is read from "X2". The flag selects which set of centres in the engine state is overwritten.
void TachographSettings::readCentres(int sectionText, int defaultLength, bool current) {
    const IniFile ini = m_settings.openSettings();
    const QString s = m_settings.text(sectionText).toUpper();
    const QString xKey = m_settings.text(kCentreXText);
    const QString yKey = m_settings.text(kCentreYText);
    for (int n = 1; n <= EngineState::kDiscPositions; ++n) {
        PixelPoint& p = current ? m_state.currentCentre(n) : m_state.nominalCentre(n);
        p.x = m_settings.lengthIn(ini, s, xKey + QString::number(n), defaultLength);
        p.y = m_settings.lengthIn(ini, s, yKey + QString::number(n), defaultLength);
    }
}

void TachographSettings::ReadCurrentCentres() {
    // The default is a length in the file's unit, thousandths of a centimetre, as is the 1000 (1
    // cm) used for the nominal centres.
    readCentres(kCurrentCentresText, 65535, true);
}

void TachographSettings::ReadNominalCentres() {
    readCentres(kNominalCentresText, 1000, false);
}

// Overwrites only the fields named here; the others of the first chart record keep their values.
// The general options must already be loaded.
void TachographSettings::ApplySettingsToFirstChart() {
    const GeneralOptions& g = m_settings.general();
    TDisque& chart = m_state.chart(1);
    chart.discPosition = 1;
    chart.rotationPending = false;
    chart.clockDialShown = false;
    chart.readingRangeShown = false;
    chart.tachographType = static_cast<std::uint8_t>(g.currentTachograph);
    chart.chartType = static_cast<std::uint8_t>(g.currentChartType);
    // The chart holds twice the accuracy of the options: 3 becomes 6. The option has to stay at
    // 127 or below for the doubled value to fit the byte.
    chart.accuracy = static_cast<std::uint8_t>(g.accuracy * 2);
    chart.hasConso = g.conso != 0;
    chart.consoMode = g.twoLitreScale != 0;
}
