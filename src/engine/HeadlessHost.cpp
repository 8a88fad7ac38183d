/*
 * Answers text requests from the optional text source or, without one, from fixed fallbacks, so a
 * caller gets readable output either way.
 */
#include "engine/HeadlessHost.h"

#include "activities/TextSource.h"

void HeadlessHost::setCentreFields(PixelPoint centre, int candidate) {
    fields = centre;
    fieldCandidate = candidate;
}

std::string HeadlessHost::translatedText(int number) const {
    return m_texts ? m_texts->text(number) : "#" + std::to_string(number);
}

std::string HeadlessHost::labelText(EngineLabel label) const {
    switch (label) {
    case EngineLabel::Error:
        return "Error";
    case EngineLabel::PleaseVerifyParameters:
        return "Please verify your parameters ";
    case EngineLabel::SoftwareCannotBeUsed:
        return "The software cannot be used";
    }
    // Reached only for a value outside the three cases, which gives an empty string.
    return {};
}

char HeadlessHost::timeSeparator() const {
    return m_texts ? m_texts->timeSeparator() : ':';
}
