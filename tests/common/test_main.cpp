// Test entry: takes the process locale from the environment, as the GUI toolkit does at
// start-up, so that the suites show that no number text depends on it.
#include <clocale>
#include <gtest/gtest.h>
#include <locale>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale name leaves the classic locale in place.
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
