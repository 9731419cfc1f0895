// The views' environment in the program.
#include "display/views/view_environment.h"

#include <string>
#include <vector>

#include "base/istring.h"
#include "display/render_options.h"
#include "display/repaint.h"
#include "display/views/saved_views.h"
#include "display/views/view_commands.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "toolkit/prompt_number.h"
#include "views/view_class.h"

// Answers the view code's questions from the program's globals and passes its requests on to the
// window, menu, message-line and input functions. The class keeps no state of its own: drawing
// state is read from gAppContext at each call, eye clipping from gRenderOptions and texts from
// gIString. Those pointers may be null, so methods that read them test first and fall back to a
// neutral answer or do nothing. DragRectangle is the one method that changes the context, and it
// puts the old value back before it returns.
bool DisplayViewEnvironment::HasContext() const { return gAppContext != nullptr; }

// Reads the same flag as Printing, so the two answers agree.
bool DisplayViewEnvironment::OffScreen() const { return gAppContext && gAppContext->printing; }

bool DisplayViewEnvironment::Printing() const { return gAppContext && gAppContext->printing; }

double DisplayViewEnvironment::PrinterScale() const {
    return gAppContext ? gAppContext->printScale : 1.0;
}

double DisplayViewEnvironment::ScreenDpi() const { return Win_GetScreenDpi(); }

// Without a context, window -1 is asked for. The left and top edges are fetched only because the
// call delivers them, and are dropped.
void DisplayViewEnvironment::CurrentWindowSize(int16_t* width, int16_t* height) const {
    int16_t left = 0, top = 0;
    DrawWindow_GetRect(gAppContext ? gAppContext->activeWindow : -1, &left, &top, width, height);
}

// The four outputs are written only when the result is true; on false the caller's values stay
// untouched.
bool DisplayViewEnvironment::FreePixelRect(int16_t* left, int16_t* top, int16_t* right,
                                           int16_t* bottom) const {
    if (!gAppContext || gAppContext->printing)
        return false;
    w32::HWND window = Win_GetAppWindow(gAppContext->activeWindow);
    const std::vector<w32::RECT> covered = Win_PalettesOverClient(window);
    w32::RECT client{};
    if (covered.empty() || !w32::GetClientRect(window, &client))
        return false;
    const w32::RECT free = Win_LargestFreeRect(client, covered);
    // A free part of less than a quarter of the window is no place to fit a model into: the
    // whole window is used then.
    const long long all = static_cast<long long>(client.right - client.left) *
                          (client.bottom - client.top);
    // Worked in 64 bits because a Windows long has 32: 30000 x 30000 x 4 is 3.6 thousand million
    // and would overflow. In a 1000 x 800 window a free part of 400 x 500 just passes (800000
    // against 800000), while 399 x 500 fails.
    const long long part = static_cast<long long>(free.right - free.left) * (free.bottom - free.top);
    if (part * 4 < all)
        return false;
    *left = static_cast<int16_t>(free.left);
    *top = static_cast<int16_t>(free.top);
    *right = static_cast<int16_t>(free.right);
    *bottom = static_cast<int16_t>(free.bottom);
    return true;
}

int16_t DisplayViewEnvironment::EyeClip() const {
    return gRenderOptions ? gRenderOptions->EyeClip : -1;
}

// Code 0 is a plain redraw of the given view, or of the current view when none is given, and does
// nothing if there is neither. Other codes go on with the view exactly as passed, null included.
void DisplayViewEnvironment::ViewCommand(ViewClass* view, int16_t code) {
    if (code == 0) {
        if (ViewClass* shown = view ? view : gCurrentView)
            ViewClass::DrawView(shown);
        return;
    }
    ViewClass::HandleViewCommand(view, code);
}

void DisplayViewEnvironment::RepaintStatus() { StatusBar_Draw(); }

void DisplayViewEnvironment::ViewsMenuItem(int16_t item) { SetViewFromMenu(item); }

void DisplayViewEnvironment::UpdateScrollBars(ViewClass* /*view*/) { View_UpdateScrollBars(); }

void DisplayViewEnvironment::ViewsMenuChanged() { UpdateViewsMenu(); }

bool DisplayViewEnvironment::PromptNumber(int32_t promptText, double* value) {
    return UI_PromptNumber(promptText, value);
}

void DisplayViewEnvironment::MessageLine(int32_t text, int16_t kind) {
    // Prompts are shown by their text id; the line is cleared with kind 5.
    if (kind == 5 || !gIString) {
        MsgLine_Show(kind, 0, nullptr);
        return;
    }
    const char* found = gIString->GetString(static_cast<uint32_t>(text));
    // Copied before the release, so the line shown does not depend on the table's pointer
    // afterwards; a null result must not reach the std::string constructor.
    const std::string shown = found ? found : "";
    gIString->ReleaseString(static_cast<uint32_t>(text));
    MsgLine_Show(kind, 0, shown.c_str());
}

bool DisplayViewEnvironment::BreakRaised() const { return gBreakFlag != 0; }

bool DisplayViewEnvironment::LastCursorPixel(int16_t* x, int16_t* y) const {
    return DraftAsst::LastCursorPixel(x, y);
}

bool DisplayViewEnvironment::DragRectangle(int16_t* x1, int16_t* y1, int16_t* x2, int16_t* y2) {
    // The drawing views are not drawn while the rectangle is dragged; the arrow cursor shows.
    const int16_t viewsDrawn = gAppContext ? gAppContext->drawingViewsDrawn : 0;
    const int16_t cursor = gAppContext ? gAppContext->cursorId : 0;
    if (gAppContext)
        gAppContext->drawingViewsDrawn = 0;
    EVT_Cursor(1, 0, 0);
    // The result is held back so that the cursor and the drawing flag are restored whether or not
    // a rectangle was taken.
    const bool taken = EVT_DragRectangle(x1, y1, x2, y2, 1, nullptr) != 0;
    EVT_Cursor(1, cursor, 0);
    if (gAppContext)
        gAppContext->drawingViewsDrawn = viewsDrawn;
    return taken;
}

void DisplayViewEnvironment::SelectDrawingWindow() {
    if (gAppContext)
        SelectDrawWindow(gAppContext->activeWindow, 0);
}

DisplayViewEnvironment& Display_ViewEnvironment() {
    // Built on the first call; later calls return the same object.
    static DisplayViewEnvironment env;
    return env;
}
