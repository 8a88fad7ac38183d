/*
 * Turns a language file into a table of numbered texts. The bytes are decoded, split into lines
 * and passed to loadLines, which refuses short files, fills up nearly complete ones and trims the
 * entries. The table is replaced only at the end of a successful load, and lookups outside it give
 * an empty text.
 */
#include "config/LanguageTexts.h"

#include "config/Windows1252.h"

#include <QFile>

#include <array>

namespace {
// Used when the language file stops before these lines.
const std::array<const char*, 10> kBuiltInTexts = {
    "Page sizes tolerance", "MemoryTransfer",  "InvertVanilla",      "Zoom 100%",  "Seitenbreite",
    "Vollansicht",          "vorherige Seite", "n\u00e4chste Seite", "Seite + 10", "Seite - 10"};
// Number of the first built-in text: entry 0 is text 255, entry 9 is text 264.
constexpr int kFirstBuiltIn = 255;

// Surrounding blanks and control characters go, as the texts are often padded in the files.
QString trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= ' ')
        ++start;
    while (end > start && text[end - 1].unicode() <= ' ')
        --end;
    return text.mid(start, end - start);
}

// The table is already empty here, so the caption is taken from the refused lines when they reach
// that far.
ConfigResult refused(const QStringList& lines) {
    ConfigMessage m;
    m.box = ConfigMessage::Box::Warning;
    m.text = QStringLiteral("FATAL ERROR: language file not found");
    m.caption = lines.size() > LanguageTexts::kWarningCaption ? trimmed(lines[LanguageTexts::kWarningCaption])
                                                              : QStringLiteral("Error");
    return ConfigResult::failure(m);
}
} // namespace

QStringList LanguageTexts::splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        lines.append(text.mid(start, end - start));
        // CR LF is stepped over as one line end, so "a", CR LF, CR LF, "b" gives "a", an empty
        // line and "b". Keeping empty lines matters, as a text's number is its position.
        if (end < size)
            end += (text[end] == QLatin1Char('\r') && end + 1 < size && text[end + 1] == QLatin1Char('\n')) ? 2 : 1;
        start = end;
    }
    return lines;
}

ConfigResult LanguageTexts::LoadLanguageTexts(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_texts.clear();
        return refused({});
    }
    return loadLines(splitLines(Windows1252::decode(file.readAll())));
}

ConfigResult LanguageTexts::loadLines(QStringList lines) {
    m_texts.clear();
    if (lines.size() < kMinimumLines)
        return refused(lines);
    if (lines.size() < kCompleteLines) {
        // The minimum of 255 lines keeps the index from going negative. A file of 260 lines
        // receives entries 5 to 9; one of 265 to 272 lines receives none.
        for (auto n = lines.size(); n < kTableSize; ++n)
            lines.append(QString::fromUtf8(kBuiltInTexts[static_cast<std::size_t>(n - kFirstBuiltIn)]));
    }
    // Lines from 265 on keep their blanks.
    for (int n = 0; n < kTableSize; ++n)
        lines[n] = trimmed(lines[n]);
    if (lines[104] == QLatin1String("Line 104"))
        lines[104] = QStringLiteral("SelectSource");
    m_texts = std::move(lines);
    return ConfigResult::success();
}

QString LanguageTexts::LanguageText(int number) const {
    return number >= 0 && number < m_texts.size() ? m_texts[number] : QString();
}

std::string LanguageTexts::text(int number) const {
    return LanguageText(number).toStdString();
}
