#pragma once

#include "config/ConfigMessage.h"
#include "config/Settings.h"
#include "config/TachographSettings.h"

#include <QString>

class EngineState;

// The settings of one run bound to the engine state: everything a program needs to read charts as the
// client does, with or without windows.
class Installation {
public:
    // The settings are saved through the state's file system.
    explicit Installation(EngineState& state);

    // Binds the settings to the engine state, sets the directories (an empty appData means the machine-wide
    // folder), finds the languages, loads the language text table and the settings file, and reads the
    // scanner values of the account in use. A headless reader keeps the temporary image file of a running
    // client (deleteTemporaryImage false).
    ConfigResult load(const QString& programDir, const QString& appDataDir, bool deleteTemporaryImage = false);

    // General options, tachograph types, chart types, first chart record, centres, then colours (always).
    // Fails with language text 20 (general options) or 25 (a tachograph type without a name).
    ConfigResult LoadSettings();

    Settings& settings() { return m_settings; }
    TachographSettings& tachographs() { return m_tachographs; }
    EngineState& state() { return m_state; }

private:
    EngineState& m_state;
    Settings m_settings;
    TachographSettings m_tachographs;
};
