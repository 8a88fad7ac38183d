#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "engine/AtomicFile.h"

#include <optional>
#include <vector>

// An INI file with the Windows rules: section and key names compare without case, values are trimmed,
// integers are decimal or "$"/"0x" hexadecimal, the first of two equal sections or keys wins, and lines
// starting with ';' are comments. Every line is kept as read, so that a write changes only the line of
// its key (or adds one) and leaves the rest of the file byte for byte; save() replaces the file atomically.
class IniFile {
public:
    enum class Encoding { Utf8, Windows1252 };

    IniFile() = default;
    explicit IniFile(QString path, Encoding encoding = Encoding::Utf8);

    // Reads the file; a missing or unreadable file leaves the content empty and returns false. An existing
    // file that cannot be read is then never saved over.
    bool load();
    // Writes the content to the file through a temporary file and a rename; false (with a reason) on failure.
    // A value written with characters the file's code page cannot hold is never saved as question marks:
    // the save fails and names them.
    bool save(QString* error = nullptr, WriteFileSystem& fileSystem = diskFileSystem()) const;

    void setContent(const QByteArray& bytes);
    QByteArray content() const;
    const QString& path() const { return m_path; }

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // The section names in file order, as written (each name once).
    QStringList sectionNames() const;
    // The key names of a section in file order, as written (each name once).
    QStringList sectionKeys(const QString& section) const;

    // Replaces the value of the key, or adds the key at the end of its section, or the section at the end.
    // What is written reads back the same: a line break becomes a space, and a value with spaces at an end or
    // in quotes of its own is written in double quotes.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);

    // Decimal with an optional sign, or hexadecimal after "$" or "0x" (up to 32 bits, wrapping to negative).
    static std::optional<int> integerOf(const QString& text);

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray raw; // the line without its end
        QByteArray eol; // "\r\n", "\n", "\r" or empty for a last line without end
        Kind kind = Kind::Other;
        QString name;  // section name or key name, trimmed
        QString value; // key value, trimmed
    };

    void parseLine(Line& line) const;
    QString decode(const QByteArray& bytes) const;
    // Also notes the characters the code page lacks.
    QByteArray encode(const QString& text);
    // Index of the section's header line, or -1.
    int findSection(const QString& section) const;
    // Index of the key's line inside the section starting at header, or -1.
    int findKey(int header, const QString& key) const;
    // One past the last line belonging to the section starting at header.
    int sectionEnd(int header) const;
    QByteArray defaultEol() const;

    QString m_path;
    Encoding m_encoding = Encoding::Utf8;
    std::vector<Line> m_lines;
    bool m_unreadable = false; // the file exists but could not be read: never overwrite it
    QString m_unencodable;     // written characters the code page lacks, each once
};
