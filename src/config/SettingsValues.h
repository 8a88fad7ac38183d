#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Values of the settings file that only the windows use (plain data; Settings reads and writes them). The
// values the engine reads are in EngineSettings.

// The consumption choice shown to the operator.
enum class ConsumptionChoice { None, TwoLitres, FiveLitres };

// Colours are 0x00BBGGRR (red in the low byte).
struct Colours {
    enum Index { Background, Around, CalActif, CalTrait, ManuRep, Cons, Km, Rest, Available, Work, Driving, Count };
    static constexpr std::array<const char*, Count> kKeys = {"Background", "Around", "CalActif", "CalTrait",
                                                             "ManuRep",    "Cons.",  "Km",       "Rest",
                                                             "Available",  "Work",   "Driving"};
    static constexpr std::array<std::uint32_t, Count> kDefaults = {0x00FFFFFF, 0x00008000, 0x00FF0000, 0x000000FF,
                                                                   0x000000FF, 0x00008000, 0x00000000, 0x00008000,
                                                                   0x000000FF, 0x00FF0000, 0x00FF00FF};

    std::array<std::uint32_t, Count> values = kDefaults;

    // Activity colour by kind index: 0 rest, 1 availability, 2 work, 3 driving.
    std::uint32_t activity(int kindIndex) const { return values[activityIndex(kindIndex)]; }
    void setActivity(int kindIndex, std::uint32_t c) { values[activityIndex(kindIndex)] = c; }
    static std::size_t activityIndex(int kindIndex) {
        return static_cast<std::size_t>(Rest) + static_cast<std::size_t>(kindIndex);
    }
};

// One account's settings; identifier and base directory come from the account mapping.
struct AccountSettings {
    QString identifier;
    QString baseDirectory;
    QString masterDataDirectory;
    QString chartDataDirectory;
    QString chartImageDirectory;
    qint16 background = 0; // 0 black, 1 white
    qint16 centring = 81;
    bool rearScanned = false;
    qint16 rearSequence = 0; // 0 front then rear, 1 rear then front
    qint16 imageOrder = 0;   // 0 by name, 1 by date
};

// The scanning program the client can start.
struct ScannerProgram {
    QString directory;
    QString exeName;
    QString parameters;
};
