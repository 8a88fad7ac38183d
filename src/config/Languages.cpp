/*
 * Finds the installed languages by looking through the subdirectories of a language directory,
 * then gives them display names from a separate table. ScanLanguages leaves the names empty, and
 * FillLanguageNames matches by exact code, so the table's codes must be in upper case like the
 * scanned ones.
 */
#include "config/Languages.h"

#include <QDir>

std::vector<Tlistlang_record> Languages::ScanLanguages(const QString& languageDir) {
    std::vector<Tlistlang_record> out;
    const QDir dir(languageDir);
    const QStringList subdirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subdirs) {
        if (sub.size() != 3)
            continue;
        bool hasText = false;
        bool hasTrad = false;
        // Here the help comes as pages in a "help" folder; a help file counts as well.
        bool hasHelp = QDir(dir.filePath(sub)).exists(QStringLiteral("help"));
        for (const QString& file : QDir(dir.filePath(sub)).entryList(QDir::Files)) {
            // Upper case makes the comparison independent of how the file names are written on
            // disk.
            const QString upper = file.toUpper();
            hasText = hasText || upper == QLatin1String("BREVILOX.TXT");
            hasTrad = hasTrad || upper == QLatin1String("BREVILOXTRAD.INI");
            hasHelp = hasHelp || upper == QLatin1String("BREVILOX.CHM");
        }
        // Help is recorded but not required; a directory lacking either of the two files is left
        // out.
        if (hasText && hasTrad)
            out.push_back({sub.toUpper(), 2, hasHelp, QString()});
    }
    return out;
}

void Languages::FillLanguageNames(std::vector<Tlistlang_record>& languages, const std::vector<Tnomlang_record>& names) {
    for (Tlistlang_record& language : languages) {
        // Cleared first, so a second call leaves no name from an earlier table.
        language.name.clear();
        for (const Tnomlang_record& n : names) {
            if (n.code == language.code) {
                language.name = n.name;
                // The first entry wins when a code occurs twice.
                break;
            }
        }
    }
}

bool Languages::isListed(const std::vector<Tlistlang_record>& languages, const QString& code) {
    for (const Tlistlang_record& language : languages) {
        if (language.code == code)
            return true;
    }
    return false;
}
