#pragma once

// Which commands of the main window are available, from the state of the chart being worked on.
struct ButtonState {
    bool modification = false;        // E: the current chart has its overlay
    bool modificationDisplay = false; // F: the chart window's modification display flag
    bool imageCurrent = false;        // I
    bool readState = false;           // S
};

struct ButtonEnables {
    bool ouvrir = false;
    bool lecture = false;
    bool quitter = true;
    bool calibration = false; // BtnCalage, BtnAutoCalage, BtnSAutoCalage, BtnCircCalage
    bool globalConfig = false;
    bool tableGraphManu = false; // BtnTable, BtnMAnu, BtnGraphe
    bool affDisk = false;
    bool tachy = false;
    bool spinPrecis = false;
    bool imprimer = false;
    bool clockAbout = false; // BtnClock, BtnAbout
    bool labelKm = false;
    bool resultsVisible = false;

    bool operator==(const ButtonEnables&) const = default;
};

ButtonEnables buttonEnables(const ButtonState& s);
