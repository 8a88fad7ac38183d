/*
 * Ties the settings and the tachograph reader to one engine state and runs the start-up sequence
 * over them. The directories are set first, then come the languages and start-up files, and last
 * the settings file, whose warnings are worded with the language texts. A failing step comes back
 * as a ConfigResult carrying the message to show.
 */
#include "config/Installation.h"

#include "engine/EngineState.h"

#include <QDir>

namespace {
constexpr int kGeneralOptionsInvalid = 20;
constexpr int kTachographUnnamed = 25;
} // namespace

// m_tachographs receives m_settings, so the class must keep declaring m_settings first: members
// are built in declaration order.
Installation::Installation(EngineState& state)
    : m_state(state), m_settings(state.fileSystem()), m_tachographs(m_settings, state) {
    m_settings.attachEngine(state.settings, state.resolution, state.displayScaleX, state.displayScaleY);
}

ConfigResult Installation::load(const QString& programDir, const QString& appDataDir, bool deleteTemporaryImage) {
    m_settings.setProgramDirectory(programDir);
    m_settings.setDataDirectories(appDataDir.isEmpty() ? Settings::ReadCommonAppData() : appDataDir);
    m_state.dataDirectory = QDir(m_settings.dataDirectory()).filesystemAbsolutePath();
    m_settings.findLanguages();
    ConfigResult prepared = m_settings.PrepareStartupFiles(deleteTemporaryImage);
    if (!prepared)
        return prepared;
    // A failure here is held back until the account settings have been read as well.
    ConfigResult loaded = LoadSettings();
    m_settings.ReadAccountSettings();
    return loaded;
}

ConfigResult Installation::LoadSettings() {
    ConfigResult result;
    const auto fail = [&](int textNumber) {
        ConfigMessage m;
        m.box = ConfigMessage::Box::Warning;
        m.caption = m_settings.text(LanguageTexts::kWarningCaption);
        m.text = m_settings.text(textNumber);
        m.textNumber = textNumber;
        result = ConfigResult::failure(m);
    };
    if (!m_settings.ReadGeneralOptions()) {
        fail(kGeneralOptionsInvalid);
    } else if (!m_tachographs.ReadTachographTypes()) {
        fail(kTachographUnnamed);
    } else {
        m_tachographs.ReadChartTypes();
        m_tachographs.ApplySettingsToFirstChart();
        m_tachographs.ReadCurrentCentres();
        m_tachographs.ReadNominalCentres();
    }
    // Reached after a failure too, so the chart count and colours are set either way.
    m_state.chartCount = 1;
    m_settings.ReadColours();
    return result;
}
