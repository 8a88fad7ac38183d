/*
 * Derives the enabled commands from four chart flags and keeps no state; quitter alone does not
 * depend on them.
 */
#include "workflow/ButtonRules.h"

ButtonEnables buttonEnables(const ButtonState& s) {
    const bool e = s.modification;
    const bool i = s.imageCurrent;
    const bool r = s.readState;
    ButtonEnables b;
    b.ouvrir = !e;
    b.lecture = !e && i;
    b.quitter = true;
    b.calibration = !e && i;
    // Without a current image this holds even during a modification.
    b.globalConfig = !i || (r && !e);
    b.tableGraphManu = !e && i;
    b.affDisk = !e;
    b.tachy = r && !e && i;
    b.spinPrecis = r && i;
    b.imprimer = r && !e && i;
    b.clockAbout = r && !s.modificationDisplay && i;
    b.labelKm = !e && i;
    b.resultsVisible = !e;
    return b;
}
