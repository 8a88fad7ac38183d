#pragma once

#include "config/IniFile.h"

#include <QString>
#include <QStringList>

// A Windows-1252 INI file whose values are lists of fields separated by the byte 0xA4 ("¤"): the
// translation files of the windows. Fields are trimmed; an empty last field is dropped, so that a value
// ending with the separator has one field fewer.
class TFineIniFile {
public:
    static constexpr char16_t kSeparator = 0x00A4;

    // Reads the file at once; a missing file reads as empty.
    explicit TFineIniFile(const QString& path);
    TFineIniFile() = default;

    void setContent(const QByteArray& bytes) { m_ini.setContent(bytes); }
    bool sectionExists(const QString& section) const { return m_ini.sectionExists(section); }

    // The fields of the value; empty when the key is missing.
    QStringList ReadFieldList(const QString& section, const QString& key) const;
    // Field index (0-based), or the default when the key is missing or the value has fewer fields.
    QString ReadField(const QString& section, const QString& key, const QString& defaultValue, int index) const;

    static QStringList splitFields(const QString& value);

private:
    IniFile m_ini{QString(), IniFile::Encoding::Windows1252};
};
