#pragma once

#include <QDate>

#include <optional>
#include <string>
#include <vector>

// chartread hours: a driver's hours over a period from the account's chart archive.
struct HoursOptions {
    std::string appDataDir;
    std::optional<int> account; // 1-based
    std::optional<int> driver;  // 0-based master data index
    QDate from;
    QDate to;
    bool json = false;
    std::string pdfFile;
    std::string importDir;
    bool help = false;
};

extern const char* const kHoursUsage;

// The options after "hours"; error says what is wrong.
HoursOptions parseHoursArguments(const std::vector<std::string>& arguments, std::string& error);

// Runs "chartread hours ..." (argv[1] is "hours"): the report on stdout or in the PDF file. Exit 0 when the
// report was given, 1 when the archive or the master data could not be read, 2 on bad arguments.
int runHoursCommand(int argc, char** argv);
