#include "workflow/ButtonRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ButtonRules, EnablesFollowTheStateTable) {
    struct Case {
        ButtonState state; // modification, modificationDisplay, imageCurrent, readState
        ButtonEnables expected;
    };
    // Fields of ButtonEnables: ouvrir, lecture, quitter, calibration, globalConfig, tableGraphManu, affDisk,
    // tachy, spinPrecis, imprimer, clockAbout, labelKm, resultsVisible.
    const Case cases[] = {
        // Start: nothing read, no image.
        {{false, false, false, false},
         {true, false, true, false, true, false, true, false, false, false, false, false, true}},
        // An image read and current: everything but nothing locked.
        {{false, false, true, true}, {true, true, true, true, true, true, true, true, true, true, true, true, true}},
        // An image current before the first reading finished: parameters and the read-state controls wait.
        {{false, false, true, false},
         {true, true, true, true, false, true, true, false, false, false, false, true, true}},
        // Past the end of the queue after reading: no image, parameters open again.
        {{false, false, false, true},
         {true, false, true, false, true, false, true, false, false, false, false, false, true}},
        // Modification mode: only Quit, Help and the accuracy spinner; the results are hidden.
        {{true, true, true, true},
         {false, false, true, false, false, false, false, false, true, false, false, false, false}},
        // The modification display alone keeps the clock and zoom buttons off.
        {{false, true, true, true}, {true, true, true, true, true, true, true, true, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(buttonEnables(c.state), c.expected)
            << "E=" << c.state.modification << " F=" << c.state.modificationDisplay << " I=" << c.state.imageCurrent
            << " S=" << c.state.readState;
    }
}

} // namespace
