// Test entry: takes the process locale from the environment, as the GUI toolkit does at
// start-up, so that the suites show that no number text depends on it, and installs the test
// doubles of the layers the binary links (ZD_TEST_HAS_<FOLDER>): the scripted alert sink, the
// recording draw target and the views' access to the current view.
#include <clocale>
#include <gtest/gtest.h>
#include <locale>

#ifdef ZD_TEST_HAS_BASE
#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/istring.h"
#include "common/scripted_alerts.h"
#endif
#ifdef ZD_TEST_HAS_CALC
#include "base/expression_reader.h"
#include "calc/eval_expression.h"
#endif
#ifdef ZD_TEST_HAS_PREFS
#include "base/base_preferences.h"
#include "prefs/prefs_store.h"
#endif
#ifdef ZD_TEST_HAS_DOCUMENT
#include "common/recording_draw.h"
#endif
#ifdef ZD_TEST_HAS_VIEWS
#include "views/current_view_access.h"
#endif

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale name leaves the classic locale in place.
    }
#ifdef ZD_TEST_HAS_BASE
    // Questions and messages of the code under test go to the scripted sink, never to a screen.
    Alerts_Install(&TestAlerts());
#endif
#ifdef ZD_TEST_HAS_CALC
    // Settings and typed texts take expressions and follow the preferences, as in the program.
    Expressions_Install(&EvalExpression_Reader());
#endif
#ifdef ZD_TEST_HAS_PREFS
    BasePrefs_Install(&PREFS_BasePreferences());
#endif
#ifdef ZD_TEST_HAS_DOCUMENT
    DrawOut_Install(&TestDraw());
#endif
#ifdef ZD_TEST_HAS_VIEWS
    // The document sees the current view as in the program.
    Doc_InstallActiveView(&Views_CurrentViewAccess());
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef ZD_TEST_HAS_BASE
    // A text the code asked for that the language file holds only as "[text N]" would reach the
    // user as that placeholder: the run fails and names it. Text 49 is only looked for inside
    // other texts (the message line replaces it), never shown.
    std::vector<uint32_t> missing = IString_PlaceholdersAsked();
    missing.erase(std::remove(missing.begin(), missing.end(), 49u), missing.end());
    if (!missing.empty()) {
        std::fprintf(stderr, "Texts asked for that have no words in the language file "
                             "(data/Strings/win/Master_Strings_English USA):");
        for (uint32_t id : missing)
            std::fprintf(stderr, " %u", id);
        std::fprintf(stderr, "\n");
        return result == 0 ? 1 : result;
    }
#endif
    return result;
}
