/*
 * Reads INI values as lists of trimmed fields; both readers go through splitFields, and a single
 * field is picked by index from the whole list.
 */
#include "config/TFineIniFile.h"

TFineIniFile::TFineIniFile(const QString& path) : m_ini(path, IniFile::Encoding::Windows1252) {
    m_ini.load();
}

QStringList TFineIniFile::splitFields(const QString& value) {
    QStringList fields = value.split(QChar(kSeparator));
    for (QString& f : fields)
        f = f.trimmed();
    // Trimming comes first, so a last field of blanks goes too. Just one is dropped: "a¤¤" gives
    // "a" and "".
    if (!fields.isEmpty() && fields.last().isEmpty())
        fields.removeLast();
    return fields;
}

QStringList TFineIniFile::ReadFieldList(const QString& section, const QString& key) const {
    if (!m_ini.valueExists(section, key))
        return {};
    return splitFields(m_ini.readString(section, key, QString()));
}

QString TFineIniFile::ReadField(const QString& section, const QString& key, const QString& defaultValue,
                                int index) const {
    const QStringList fields = ReadFieldList(section, key);
    return index >= 0 && index < fields.size() ? fields[index] : defaultValue;
}
