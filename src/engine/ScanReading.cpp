#include "engine/ScanReading.h"

#include "engine/ChartPipeline.h"
#include "engine/EngineState.h"
#include "engine/HeadlessHost.h"

#include <utility>

namespace {

// Sets the state up for a reading in memory and puts it back as it was when the reading ends, also when it fails.
class InMemoryReading {
public:
    InMemoryReading(EngineState& state, bool displayPicture)
        : m_state(state), m_displayWanted(state.displayWanted), m_workFilesOnDisk(state.workFilesOnDisk) {
        m_state.displayWanted = displayPicture;
        m_state.workFilesOnDisk = false;
        m_state.heldFiles = HeldWorkFiles();
    }
    ~InMemoryReading() {
        m_state.heldFiles = HeldWorkFiles();
        m_state.displayWanted = m_displayWanted;
        m_state.workFilesOnDisk = m_workFilesOnDisk;
    }
    InMemoryReading(const InMemoryReading&) = delete;
    InMemoryReading& operator=(const InMemoryReading&) = delete;

private:
    EngineState& m_state;
    bool m_displayWanted;
    bool m_workFilesOnDisk;
};

} // namespace

ChartReading ReadScan(EngineState& state, MonoBitmap scan, const ReadingOptions& options) {
    HeadlessHost host(options.texts);
    host.file = options.scanName.empty() ? "scan" : options.scanName;
    host.present = true;
    host.invert = options.invertColours;
    host.uiReady = false;
    if (scan.isEmpty()) {
        ChartReading nothing;
        EngineMessage message;
        message.label = EngineLabel::Error;
        message.text = host.labelText(EngineLabel::Error) + "\r\nthe scan " + host.file.string() + " holds no picture";
        nothing.messages.push_back(message);
        return nothing;
    }
    InMemoryReading inMemory(state, options.displayPicture);
    // The pipeline finds the scan among the held work files under the name it asks the host for.
    state.heldFiles.scanFile = host.file;
    state.heldFiles.scan = std::move(scan);
    return ReadNewImage(state, host);
}
