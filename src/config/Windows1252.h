#pragma once

#include <QByteArray>
#include <QString>

// The language and translation files are 8-bit Windows-1252 text; inside the program all text is Unicode.
namespace Windows1252 {
// Decodes every byte; the five bytes the code page leaves undefined map to the same code point.
QString decode(const QByteArray& bytes);
// Encodes text for such a file; a character the code page lacks becomes '?'.
QByteArray encode(const QString& text);
// The characters of the text the code page lacks, each once, in order of first appearance; empty when the
// text can be encoded without loss.
QString unencodable(const QString& text);
} // namespace Windows1252
