/*
 * Converts between 8-bit Windows-1252 text and UTF-16, one byte for one unit. Decoding indexes the
 * table of the bytes 0x80..0x9F, while encoding searches the same table backwards through byteOf.
 * Both encode and unencodable ask byteOf, so they agree on what the code page lacks.
 */
#include "config/Windows1252.h"

#include <array>

namespace {
// Code points of the bytes 0x80..0x9F; the rest of the upper half is identical to Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

// One byte gives exactly one unit, so the string is sized once and filled in place: 0x80 becomes
// U+20AC and 0xE9 stays U+00E9.
QString Windows1252::decode(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    QChar* dst = out.data();
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *dst++ = (b >= 0x80 && b <= 0x9F) ? QChar(kHighControls[b - 0x80]) : QChar(b);
    }
    return out;
}

namespace {

// The byte of a UTF-16 unit, or none.
bool byteOf(char16_t u, char& byte) {
    // Units 0x80..0x9F are left to the table search, where only the five undefined bytes stand for
    // themselves. U+0081 therefore encodes, while U+0080 does not.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        byte = static_cast<char>(u);
        return true;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == u) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace

// Works unit by unit, so a character beyond 16 bits, being two units, becomes two question marks.
QByteArray Windows1252::encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        char byte = '?';
        if (!byteOf(c.unicode(), byte)) {
            byte = '?';
        }
        out.append(byte);
    }
    return out;
}

QString Windows1252::unencodable(const QString& text) {
    QString out;
    char ignored = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteOf(text.at(i).unicode(), ignored)) {
            continue;
        }
        // A character beyond 16 bits is a pair of units: named whole.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The loop's own increment takes the last step, so only the second unit of a pair is
        // skipped here.
        i += length - 1;
        if (!out.contains(character)) {
            out += character;
        }
    }
    return out;
}
