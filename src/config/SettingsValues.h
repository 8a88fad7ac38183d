#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The values of the settings file held in memory for the run (plain data; Settings reads and writes them).

// General options. Lengths are held in pixels at the resolution in use.
struct GeneralOptions {
    int resolution = 200;    // dots per inch of the scans
    int readingMinutes = 30; // held doubled: half-minutes
    bool readingSwitch = false;
    bool graphicAngCorrection = false;
    int checkValue = -1;   // must be present; no other use
    int accuracy = -1;     // minutes
    int conso = 0;         // non-zero: the charts carry a consumption trace
    int twoLitreScale = 0; // with conso: non-zero for the 2-litre scale
    bool kmEntry = true;
    bool fixedKmBand = false;
    bool fuel24h = true;
    int currentTachograph = 1; // 1-based
    int currentChartType = 0;  // 0: the standard chart
    int tachographCount = -1;
    int chartTypeCount = 0;
    bool multiActivityChange = true;
    int pageLengthStored = 0; // thousandths of a centimetre, as in the file
    int pageWidthStored = 0;
    int pageLength = 0; // pixels
    int pageWidth = 0;
    int readRadius = 0; // pixels, a multiple of 8
    // Resolution-dependent sizes of the trace reading: resolution x 0.015, x 91/60 and x 1.6, rounded.
    int noiseThreshold = 3;
    int size9160 = 303;
    int size16 = 320;
    // Display scale of the chart window: picture size / (2 x read radius).
    float displayScaleX = 0.0f;
    float displayScaleY = 0.0f;
};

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
    std::uint32_t activity(int kindIndex) const { return values[static_cast<std::size_t>(Rest + kindIndex)]; }
    void setActivity(int kindIndex, std::uint32_t c) { values[static_cast<std::size_t>(Rest + kindIndex)] = c; }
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
