// The views' environment in the program: the application context's drawing state, the screen's
// resolution, the current drawing window's size and the part of it the palettes leave free, the display settings' eye clipping, redraws
// through the view commands, typed numbers, message-line prompts and the rubber-band rectangle
// of the zoom by rectangle.
#pragma once

#include "views/view_env.h"

class DisplayViewEnvironment : public ViewEnvironment {
public:
    bool HasContext() const override;
    bool OffScreen() const override;
    bool Printing() const override;
    double PrinterScale() const override;
    double ScreenDpi() const override;
    void CurrentWindowSize(int16_t* width, int16_t* height) const override;
    bool FreePixelRect(int16_t* left, int16_t* top, int16_t* right,
                       int16_t* bottom) const override;
    int16_t EyeClip() const override;
    void ViewCommand(ViewClass* view, int16_t code) override;
    bool PromptNumber(int32_t promptText, double* value) override;
    void MessageLine(int32_t text, int16_t kind) override;
    bool BreakRaised() const override;
    bool LastCursorPixel(int16_t* x, int16_t* y) const override;
    bool DragRectangle(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2) override;
    void SelectDrawingWindow() override;
    void RepaintStatus() override;
    void UpdateScrollBars(ViewClass* view) override;
    void ViewsMenuChanged() override;
    void ViewsMenuItem(int16_t item) override;
};

// The one instance; the program installs it at start-up (View_InstallEnv).
DisplayViewEnvironment& Display_ViewEnvironment();
