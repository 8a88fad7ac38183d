#pragma once

#include "activities/TextSource.h"
#include "config/ConfigMessage.h"

#include <QString>
#include <QStringList>

// The language text table: the numbered texts of the language file "BREVILOX.TXT" (text n is line n + 1).
// The numbers are the same in every language; the settings file uses some texts as section and key names.
class LanguageTexts : public TextSource {
public:
    // Texts 0..264 always exist after a successful load (a short file is completed by built-in texts).
    static constexpr int kTableSize = 265;
    static constexpr int kMinimumLines = 255;
    // Files of this many lines or more are taken as they are.
    static constexpr int kCompleteLines = 273;
    static constexpr int kWarningCaption = 211;
    static constexpr int kQuestionCaption = 210;

    // Reads a Windows-1252 file with CR LF, LF or CR line ends. A missing file or one of fewer than 255 lines
    // is refused with "FATAL ERROR: language file not found" and leaves the table empty.
    ConfigResult LoadLanguageTexts(const QString& path);
    // Takes the lines of an already decoded file through the same rules (tests and tools).
    ConfigResult loadLines(QStringList lines);

    // Text n, or an empty text when the table has no such line.
    QString LanguageText(int number) const;
    std::string text(int number) const override;
    int count() const { return static_cast<int>(m_texts.size()); }
    bool isLoaded() const { return !m_texts.isEmpty(); }

    // Splits text at CR LF, LF or CR; a line end at the very end adds no empty line.
    static QStringList splitLines(const QString& text);

private:
    QStringList m_texts;
};
