/*
 * Holds an INI file in memory as a list of lines, each with its raw bytes, its own line ending and
 * the kind, name and value parsed from them. Lines that are not changed, comments included, are
 * therefore written back byte for byte. Lookups search the parsed fields, while writeString()
 * edits or inserts raw bytes and parses them again; the disk is untouched until save(). Two things
 * make save() refuse: a load() that found the file unreadable, and characters that encode() could
 * not fit into the code page.
 */
#include "config/IniFile.h"

#include "config/Windows1252.h"
#include "engine/AtomicFile.h"

#include <QFile>

#include <cstdint>
#include <utility>

namespace {
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value must stay on its line: a line break inside it would add lines to the file.
QString oneLine(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

bool enclosedInQuotes(const QString& value) {
    // The length test keeps a lone quote character from counting as a pair, since it is both first
    // and last.
    return value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
           value.back() == value.front();
}

// Reading trims a value and takes one pair of enclosing quotes off it. A value that either would change
// (spaces at an end, a name cut short after a space, a value in quotes of its own) is written in double
// quotes, so that it reads back as it was; any other value is written as it stands.
QString storedValue(const QString& value) {
    if (value != value.trimmed() || enclosedInQuotes(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}
} // namespace

IniFile::IniFile(QString path, Encoding encoding) : m_path(std::move(path)), m_encoding(encoding) {}

bool IniFile::load() {
    // Cleared before the file is opened, so a failed load leaves no lines of an earlier one.
    m_lines.clear();
    QFile file(m_path);
    m_unreadable = false;
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file also returns false but does not block save(), so a new file can be
        // created that way.
        m_unreadable = file.exists();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        // Cut short by a read error: saving what was read would lose the rest.
        m_unreadable = true;
        return false;
    }
    setContent(bytes);
    return true;
}

bool IniFile::save(QString* error, WriteFileSystem& fileSystem) const {
    // Saving what was read from a file that could not be read would replace it with the new keys alone.
    if (m_unreadable) {
        if (error)
            *error = QStringLiteral("the file exists but cannot be read");
        return false;
    }
    if (!m_unencodable.isEmpty()) {
        if (error) {
            QStringList characters;
            for (const char32_t code : m_unencodable.toUcs4()) {
                characters << QStringLiteral("\u201C%1\u201D (U+%2)")
                                  .arg(
                                      QString::fromUcs4(&code, 1),
                                      QString::number(static_cast<quint32>(code), 16).toUpper().rightJustified(4, '0'));
            }
            *error = QStringLiteral("the file's code page (Windows-1252) cannot hold the characters %1; nothing was "
                                    "saved")
                         .arg(characters.join(QStringLiteral(", ")));
        }
        return false;
    }
    const QByteArray bytes = content();
    std::string reason;
    if (!writeFileAtomically(QFile::encodeName(m_path).toStdString(),
                             std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), bytes.size()),
                             fileSystem, &reason)) {
        if (error)
            *error = QString::fromStdString(reason);
        return false;
    }
    return true;
}

// Splits at CR LF, a lone CR or a lone LF and keeps the ending each line had. "a=1\r\nb=2" gives
// "a=1" with a two-byte ending and "b=2" with an empty one; a final line break adds no empty line.
void IniFile::setContent(const QByteArray& bytes) {
    m_lines.clear();
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    while (start < size) {
        qsizetype end = start;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        Line line;
        line.raw = bytes.mid(start, end - start);
        if (end < size) {
            const qsizetype eolLength = (bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n') ? 2 : 1;
            line.eol = bytes.mid(end, eolLength);
            end += eolLength;
        }
        parseLine(line);
        m_lines.push_back(std::move(line));
        start = end;
    }
}

// Built from the raw bytes and endings alone, so a change made just to a line's parsed name or
// value would not be saved.
QByteArray IniFile::content() const {
    QByteArray out;
    for (const Line& line : m_lines)
        out += line.raw + line.eol;
    return out;
}

QString IniFile::decode(const QByteArray& bytes) const {
    return m_encoding == Encoding::Windows1252 ? Windows1252::decode(bytes) : QString::fromUtf8(bytes);
}

QByteArray IniFile::encode(const QString& text) {
    if (m_encoding != Encoding::Windows1252) {
        return text.toUtf8();
    }
    // The characters found earlier are passed in again with the new text, so the list builds up
    // over several writes until save() reports it.
    m_unencodable = Windows1252::unencodable(m_unencodable + text);
    return Windows1252::encode(text);
}

void IniFile::parseLine(Line& line) const {
    const QString text = decode(line.raw).trimmed();
    // Blank lines, comments and lines that fit no form stay Other: lookups pass over them, but
    // they are kept and saved.
    line.kind = Kind::Other;
    if (text.startsWith(QLatin1Char(';')))
        return;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        // Without a closing bracket the line stays Other and does not end the section before it.
        // Text after the bracket is ignored.
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = text.mid(1, close - 1).trimmed();
        }
        return;
    }
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    // Covers both a line with no equals sign and one that starts with it and so has no name.
    if (equals <= 0)
        return;
    line.name = text.left(equals).trimmed();
    if (line.name.isEmpty())
        return;
    line.kind = Kind::Key;
    // The first equals sign divides the line, so "a=b=c" has the value "b=c". Trimming comes
    // before the quotes are taken off, which keeps spaces inside them.
    line.value = text.mid(equals + 1).trimmed();
    // As the platform reads INI files: a value enclosed in one pair of double or single quotes is the text
    // between them.
    if (enclosedInQuotes(line.value))
        line.value = line.value.mid(1, line.value.size() - 2);
}

// Returns the index of the first header with this name. When a header is repeated, reads and
// writes by name use the first section.
int IniFile::findSection(const QString& section) const {
    const QString wanted = section.trimmed();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, wanted))
            return static_cast<int>(i);
    }
    return -1;
}

// Gives the index just past the section's last line, which is the next header or the end of the
// list. The header must be a valid index, so callers rule out -1 first.
int IniFile::sectionEnd(int header) const {
    std::size_t i = static_cast<std::size_t>(header) + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return static_cast<int>(i);
}

int IniFile::findKey(int header, const QString& key) const {
    const QString wanted = key.trimmed();
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = m_lines[static_cast<std::size_t>(i)];
        if (line.kind == Kind::Key && sameName(line.name, wanted))
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    const int header = findSection(section);
    return header >= 0 && findKey(header, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const int header = findSection(section);
    const int index = header >= 0 ? findKey(header, key) : -1;
    // A key that is present with nothing after the equals sign gives an empty string, not the
    // default.
    return index >= 0 ? m_lines[static_cast<std::size_t>(index)].value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const int header = findSection(section);
    if (header < 0 || findKey(header, key) < 0)
        return defaultValue;
    // Text that integerOf() refuses, such as "12a" or an empty value, gives the default just as a
    // missing key does.
    return integerOf(readString(section, key, QString())).value_or(defaultValue);
}

QStringList IniFile::sectionNames() const {
    QStringList names;
    for (const Line& line : m_lines) {
        if (line.kind != Kind::Section)
            continue;
        bool seen = false;
        for (const QString& n : names)
            seen = seen || sameName(n, line.name);
        // A name repeated in different case is listed once, in its first spelling.
        if (!seen)
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::sectionKeys(const QString& section) const {
    QStringList keys;
    const int header = findSection(section);
    if (header < 0)
        return keys;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line& line = m_lines[static_cast<std::size_t>(i)];
        if (line.kind != Kind::Key)
            continue;
        bool seen = false;
        for (const QString& k : keys)
            seen = seen || sameName(k, line.name);
        if (!seen)
            keys.append(line.name);
    }
    return keys;
}

// Added lines take the first line ending found in the file, so they match it; with none to copy,
// CR LF is used.
QByteArray IniFile::defaultEol() const {
    for (const Line& line : m_lines) {
        if (!line.eol.isEmpty())
            return line.eol;
    }
    return QByteArrayLiteral("\r\n");
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QByteArray eol = defaultEol();
    const QString cleanValue = storedValue(oneLine(value));
    int header = findSection(section);
    if (header < 0) {
        // A last line without an ending gets one first, or the new header would be joined to it.
        if (!m_lines.empty() && m_lines.back().eol.isEmpty())
            m_lines.back().eol = eol;
        Line head;
        head.raw = QByteArray("[") + encode(section.trimmed()) + "]";
        head.eol = eol;
        // Parsing the new header makes it visible to the findKey() and sectionEnd() calls that
        // follow.
        parseLine(head);
        m_lines.push_back(std::move(head));
        header = static_cast<int>(m_lines.size()) - 1;
    }
    const int existing = findKey(header, key);
    if (existing >= 0) {
        // Keep the key as it is spelled in the file; only the value changes.
        Line& line = m_lines[static_cast<std::size_t>(existing)];
        // Everything up to the equals sign is kept and everything after it is replaced: writing 7
        // to "Key = 5" gives "Key =7". The line ending is not touched.
        const qsizetype equals = line.raw.indexOf('=');
        line.raw = line.raw.left(equals + 1) + encode(cleanValue);
        parseLine(line);
        return;
    }
    // A new key goes after the section's last non-blank line, before the blank lines that separate sections.
    int insertAt = sectionEnd(header);
    // With a header at 0, a key at 1, a blank line at 2 and the next header at 3, the new key goes
    // in at 2. The lower bound stops at the header, so in an empty section the key comes right
    // after it.
    while (insertAt > header + 1 && m_lines[static_cast<std::size_t>(insertAt - 1)].raw.trimmed().isEmpty())
        --insertAt;
    Line& before = m_lines[static_cast<std::size_t>(insertAt - 1)];
    if (before.eol.isEmpty())
        before.eol = eol;
    Line line;
    line.raw = encode(key.trimmed()) + "=" + encode(cleanValue);
    line.eol = eol;
    parseLine(line);
    // Inserting shifts the lines behind it, so line indexes found earlier no longer hold for them.
    m_lines.insert(m_lines.begin() + insertAt, std::move(line));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

// Accepts an optional sign, then decimal digits or hexadecimal ones after "$" or "0x": "-$10" is
// -16. Anything else, or a value outside 32 bits, gives no result.
std::optional<int> IniFile::integerOf(const QString& text) {
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.startsWith(QLatin1Char('-'));
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    if (s.isEmpty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (QChar c : s) {
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong number, hence the ASCII limit.
        const int digit = c.isDigit() && c.unicode() < 0x80 ? c.unicode() - '0'
                          : base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Testing after each digit keeps the 64-bit magnitude from overflowing, however long the
        // text is.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal fills the 32 bits: $FFFFFFFF is -1.
        const auto bits = static_cast<std::uint32_t>(magnitude);
        const std::int64_t value = static_cast<std::int32_t>(bits);
        // "-$80000000" is refused, because the negative of the smallest 32-bit integer does not
        // fit in an int.
        return negative && value == INT32_MIN ? std::nullopt
                                              : std::optional<int>(static_cast<int>(negative ? -value : value));
    }
    // The sign is applied in 64 bits before the range test, so "-2147483648" is accepted while
    // "2147483648" is refused.
    const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}
