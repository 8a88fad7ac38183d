// The language file loader: any file is taken (a complete text table) or refused with its message, and
// the table is never shorter than the texts the program asks for.
#include "FuzzFiles.h"
#include "config/LanguageTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = fuzz::workDir().filePath(QStringLiteral("BREVILOX.TXT"));
    fuzz::writeFile(path, fuzz::bytes(data, size));

    LanguageTexts texts;
    const ConfigResult result = texts.LoadLanguageTexts(path);
    if (!result.ok) {
        if (texts.isLoaded() || !result.message || result.message->text.isEmpty())
            fuzz::fail("a refused language file left texts or gave no message");
        return 0;
    }
    if (texts.count() < LanguageTexts::kTableSize)
        fuzz::fail("a loaded text table is shorter than the table size");
    // Lines past the table are kept as they stand; the table's texts are cleaned.
    for (int n = 0; n < LanguageTexts::kTableSize; ++n) {
        const QString text = texts.LanguageText(n);
        // Blanks and control characters around a text go; line breaks end it.
        if (!text.isEmpty() && (text.front().unicode() <= ' ' || text.back().unicode() <= ' '))
            fuzz::fail("a text keeps blanks around it");
    }
    for (int n = 0; n < texts.count(); ++n) {
        if (texts.LanguageText(n).contains(QLatin1Char('\n')) || texts.LanguageText(n).contains(QLatin1Char('\r')))
            fuzz::fail("a text holds a line break");
    }
    if (!texts.LanguageText(texts.count()).isEmpty() || !texts.LanguageText(-1).isEmpty())
        fuzz::fail("a text outside the table is not empty");
    return 0;
}
