// Shared pieces of the view tests: an environment whose answers the test sets, and a fixture
// with a fresh program state, a document and the environment installed.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "document/entity_test_support.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace zdtest {

// Answers the view code's questions about window, printer, cursor and work plane from plain fields
// that a test may change between calls. What the view code sends back is kept in two logs: the
// command codes, and the number offered at each prompt. ViewTest installs one instance per test
// once the document exists.
class TestViewEnv : public ViewEnvironment {
public:
    bool HasContext() const override { return context; }
    bool OffScreen() const override { return offScreen; }
    bool Printing() const override { return printing; }
    double PrinterScale() const override { return printerScale; }
    double ScreenDpi() const override { return dpi; }
    void CurrentWindowSize(int16_t* w, int16_t* h) const override {
        *w = windowWidth;
        *h = windowHeight;
    }
    int16_t EyeClip() const override { return eyeClip; }
    void ViewCommand(ViewClass* /*view*/, int16_t code) override { commands.push_back(code); }
    bool PromptNumber(int32_t /*text*/, double* value) override {
        // Logged before the answer is looked at, so a cancelled prompt leaves an entry too; on
        // cancel the caller's value stays untouched.
        proposed.push_back(*value);
        if (!answer)
            return false;
        *value = typed;
        return true;
    }
    bool LastCursorPixel(int16_t* x, int16_t* y) const override {
        *x = cursorX;
        *y = cursorY;
        return true;
    }
    // The origin is written even when the result is false.
    bool WorkPlaneShown(Pt3D* origin) const override {
        *origin = workPlaneOrigin;
        return workPlaneShown;
    }

    bool context = true;
    bool offScreen = false;
    bool printing = false;
    double printerScale = 1.0;
    double dpi = 96.0;
    int16_t windowWidth = 400, windowHeight = 400;
    int16_t eyeClip = 0;
    bool answer = true;
    double typed = 1.0;
    int16_t cursorX = 0, cursorY = 0;
    bool workPlaneShown = false;
    Pt3D workPlaneOrigin;
    std::vector<int16_t> commands;
    std::vector<double> proposed;
};

class ViewTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        MakeDocument();
        View_InstallEnv(&env);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture, so it must be withdrawn before
        // the fixture is destroyed.
        View_InstallEnv(nullptr);
        EntityTest::TearDown();
    }
    TestViewEnv env;
};

}  // namespace zdtest
