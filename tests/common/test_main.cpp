// Test entry: takes the process locale from the environment, as the GUI toolkit does at
// start-up, so that the suites show that no number text depends on it, and installs the test
// doubles of the layers the binary links (ZD_TEST_HAS_<LAYER>): the scripted alert sink, the
// recording draw target and the views' access to the current view.
#include <clocale>
#include <gtest/gtest.h>
#include <locale>

#ifdef ZD_TEST_HAS_FOUNDATION
#include "common/scripted_alerts.h"
#endif
#ifdef ZD_TEST_HAS_DOCUMENT
#include "common/recording_draw.h"
#endif
#ifdef ZD_TEST_HAS_MODEL
#include "views/current_view_access.h"
#endif

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale name leaves the classic locale in place.
    }
#ifdef ZD_TEST_HAS_FOUNDATION
    // Questions and messages of the code under test go to the scripted sink, never to a screen.
    Alerts_Install(&TestAlerts());
#endif
#ifdef ZD_TEST_HAS_DOCUMENT
    DrawOut_Install(&TestDraw());
#endif
#ifdef ZD_TEST_HAS_MODEL
    // The document sees the current view as in the program.
    Doc_InstallActiveView(&Views_CurrentViewAccess());
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
