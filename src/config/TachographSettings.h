#pragma once

#include "config/ConfigMessage.h"

#include <QString>
#include <QStringList>

class EngineState;
class Settings;

// Tachograph types, chart types and disc centres of the settings file, read into the engine's settings and
// state; also the lists of names the windows show. Section and key names are language texts.
class TachographSettings {
public:
    static constexpr int kSectionText = 13;    // tachograph section prefix
    static constexpr int kNameKeyText = 14;    // name key of tachograph and chart type sections
    static constexpr int kChartTypeText = 250; // chart type section prefix
    static constexpr int kCurrentCentresText = 22;
    static constexpr int kNominalCentresText = 115;
    static constexpr int kCentreXText = 23;
    static constexpr int kCentreYText = 24;

    TachographSettings(Settings& settings, EngineState& state);

    // Loads types 1..N (N = the tachograph count, at most 20), stopping at the first one without a name.
    bool ReadTachographTypes();
    bool ReadTachographType(int n);
    // Writes the reading switch, then the name, band radii and kind thresholds of type n.
    ConfigResult WriteTachographType(int n);
    // "24 EC 4B", then chart types 1..N with their exclusion zones in the order of their keys.
    bool ReadChartTypes();
    bool ReadChartType(int n);
    void ReadCurrentCentres();
    void ReadNominalCentres();
    // Puts the current selection, accuracy and consumption options into the first chart record.
    void ApplySettingsToFirstChart();

    QString tachographSection(int n) const;
    QString chartTypeSection(int n) const;

    // The tachograph type names in the order of their numbers (main window and parameters dialog).
    const QStringList& tachographNames() const { return m_tachographNames; }
    // Takes the names again from the engine's tachograph types 1..N after the parameters dialog changed them.
    void refreshTachographNames();
    // The chart type names, "24 EC 4B" first.
    const QStringList& chartTypeNames() const { return m_chartTypeNames; }

private:
    void readCentres(int sectionText, int defaultLength, bool current);

    Settings& m_settings;
    EngineState& m_state;
    QStringList m_tachographNames;
    QStringList m_chartTypeNames;
};
