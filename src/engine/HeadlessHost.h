/*
 * Lets the engine run with plain data in place of a user interface. The caller fills the answer
 * fields, the engine reads them back through the overrides, and its notifications end up in a
 * message list and counters that can be inspected afterwards. Nothing here resets those records,
 * so they add up over the life of one host.
 */
#pragma once

#include "activities/DayTotalsView.h"
#include "engine/EngineHost.h"

#include <filesystem>
#include <string>
#include <vector>

class TextSource;

// The host of runs without windows (chartread, tests): answers from its public fields and records what
// the engine asks for.
class HeadlessHost : public EngineHost {
public:
    // Without a text source, language text n reads "#n".
    explicit HeadlessHost(const TextSource* texts = nullptr) : m_texts(texts) {}

    // --- answers, set by the caller ---
    bool present = true;
    std::filesystem::path file;
    bool invert = false;
    bool uiReady = true;
    PixelPoint fields{};
    int fieldCandidate = 0;

    // --- records ---
    std::vector<EngineMessage> messages;
    int beeps = 0;
    // Goes up in beginWait and down in endWait, so matched calls bring it back to 0.
    int waitDepth = 0;
    int readStateUpdates = 0;
    int mainWindowRefreshes = 0;
    int chartsShown = 0;
    int assignmentsPrepared = 0;

    bool imagePresent() const override { return present; }
    std::filesystem::path selectedFile() const override { return file; }
    bool invertColours() const override { return invert; }
    bool userInterfaceReady() const override { return uiReady; }
    PixelPoint centreFields() const override { return fields; }
    // Overwrites the caller's answer in fields, so later centreFields calls return the new centre.
    void setCentreFields(PixelPoint centre, int candidate) override;

    std::string translatedText(int number) const override;
    std::string labelText(EngineLabel label) const override;

    void showMessage(const EngineMessage& message) override { messages.push_back(message); }
    void beep() override { ++beeps; }
    void beginWait() override { ++waitDepth; }
    void endWait() override { --waitDepth; }
    void readStateUpdate() override { ++readStateUpdates; }
    void refreshMainWindow() override { ++mainWindowRefreshes; }
    void displayChart(const TDisque&) override { ++chartsShown; }
    void redrawDialMarks(const TDisque&) override {}
    void beginAssignment() override { ++assignmentsPrepared; }
    void showMainWindow() override {}
    DayTotalsView& dayTotalsView() override { return m_view; }
    char timeSeparator() const override;

private:
    // Not owned: a source passed in must outlive this host. Null selects the fallback texts.
    const TextSource* m_texts;
    DayTotalsView m_view;
};
