#pragma once

#include <QString>

#include <vector>

// One available language: a three-letter subdirectory of the language directory holding both files.
struct Tlistlang_record {
    QString code;
    qint16 filesFound = 0; // always 2 for a listed language
    bool hasHelp = false;  // help pages ("help" folder) or "BREVILOX.CHM" are present
    QString name;          // display name, from the splash window's labels
};

// A language's display name, taken from the caption of the splash window's label "LabLang" + code.
struct Tnomlang_record {
    QString code;
    QString name;
};

namespace Languages {
// The three-letter subdirectories of languageDir that hold "BREVILOX.TXT" and "BREVILOXTRAD.INI" (names
// compared in upper case), in alphabetical order of the subdirectory names; codes in upper case.
std::vector<Tlistlang_record> ScanLanguages(const QString& languageDir);
// Sets each language's display name from the table (exact code comparison); no entry leaves it empty.
void FillLanguageNames(std::vector<Tlistlang_record>& languages, const std::vector<Tnomlang_record>& names);
// True when code is one of the listed codes (exact comparison: "fra" is not "FRA").
bool isListed(const std::vector<Tlistlang_record>& languages, const QString& code);
} // namespace Languages
