// What the views need of the program around them: the application context's drawing state
// (off-screen, printing), the screen's resolution, the current drawing window's size, the
// display settings' eye clipping, redraws and view commands, typed numbers and prompts, the
// drafting assistant's cursor, the work plane and the edited drawing view. The interface layer
// installs its implementation at start-up; the default answers as a program without windows.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class ViewClass;

class ViewEnvironment {
public:
    virtual ~ViewEnvironment() = default;

    // An application context exists.
    virtual bool HasContext() const { return false; }
    // Drawing goes to a printer page or an off-screen bitmap.
    virtual bool OffScreen() const { return false; }
    // Printing, and the printer's scale (a single float in the context).
    virtual bool Printing() const { return false; }
    virtual double PrinterScale() const { return 1.0; }
    // Horizontal pixels per inch of the screen.
    virtual double ScreenDpi() const { return 96.0; }
    // Size of the current drawing window (DrawWindow_GetRect of the current window id).
    virtual void CurrentWindowSize(int16_t* width, int16_t* height) const {
        *width = 400;
        *height = 400;
    }
    // Where palettes lie over the current drawing window: the largest part of its pixels that
    // none covers (client coordinates, right and bottom exclusive); false when none lies over
    // it or too little is left free to fit into.
    virtual bool FreePixelRect(int16_t* /*left*/, int16_t* /*top*/, int16_t* /*right*/,
                               int16_t* /*bottom*/) const {
        return false;
    }
    // -1 no display settings, 0 eye clipping off, 1 on.
    virtual int16_t EyeClip() const { return -1; }
    // Redraws a view (ViewClass::HandleViewCommand with the code; 0 a plain redraw through
    // ViewClass::DrawView).
    virtual void ViewCommand(ViewClass* /*view*/, int16_t /*code*/) {}
    // Asks for a number (prompt text id, proposed value); false when cancelled.
    virtual bool PromptNumber(int32_t /*promptText*/, double* /*value*/) { return false; }
    // Shows a prompt on the message line (kind 4) or clears it (kind 5).
    virtual void MessageLine(int32_t /*text*/, int16_t /*kind*/) {}
    // The break flag is raised.
    virtual bool BreakRaised() const { return false; }
    // The drafting assistant's last cursor pixel.
    virtual bool LastCursorPixel(int16_t* /*x*/, int16_t* /*y*/) const { return false; }
    // Lets the user drag a rectangle in the window (pixels); false when none was given.
    virtual bool DragRectangle(int16_t* /*x1*/, int16_t* /*y1*/, int16_t* /*x2*/,
                               int16_t* /*y2*/) {
        return false;
    }
    // Selects the drawing window, repaints the status area, updates the scroll bars.
    virtual void SelectDrawingWindow() {}
    virtual void RepaintStatus() {}
    virtual void UpdateScrollBars(ViewClass* /*view*/) {}
    // The work plane is shown; its origin.
    virtual bool WorkPlaneShown(Pt3D* /*origin*/) const { return false; }
    // The own view of the drawing view being edited, null when none is.
    virtual ViewClass* EditedDrawingView() const { return nullptr; }
    // The list of saved views changed without the document reader rebuilding the views menus.
    virtual void ViewsMenuChanged() {}
    // Applies an item of the views menu (SetViewFromMenu) to the shown view.
    virtual void ViewsMenuItem(int16_t /*item*/) {}
};

// The installed environment (the default while none is).
ViewEnvironment& View_Env();
// Installs one (null restores the default); answers the one installed before.
ViewEnvironment* View_InstallEnv(ViewEnvironment* env);
