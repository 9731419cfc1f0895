// Test entry: takes the process locale from the environment, as the GUI toolkit does at
// start-up, so that the suites show that no number text depends on it, and installs the
// scripted alert sink and the recording draw target.
#include <clocale>
#include <gtest/gtest.h>
#include <locale>

#include "common/recording_draw.h"
#include "common/scripted_alerts.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale name leaves the classic locale in place.
    }
    // Questions and messages of the code under test go to the scripted sink, never to a screen.
    Alerts_Install(&TestAlerts());
    DrawOut_Install(&TestDraw());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
