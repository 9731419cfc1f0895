// What the display offers the rungs below it through their interfaces: the 2D drawing wrappers'
// device (OpenGL follows the colours; black-and-white output and the colour bits), the tool
// input's point marks, redraw and clicks, and the palette class's windows that are not palettes.
#include "display/display_services.h"

#include "display/palette_dock.h"
#include "display/render_options.h"
#include "display/repaint.h"
#include "display/gl/sys_gl.h"
#include "display/views/trackball.h"
#include "display/views/view_draw_marks.h"
#include "display/view_window.h"
#include "input/entry_bar.h"
#include "input/input_display.h"
#include "menus/palette_wnd.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

class ModelWindowDisplay : public DrawingDevice {
public:
    void ColourSet(const RGB8& colour) override { SYS_SetColor(&colour); }
    int16_t BlackAndWhite() const override {
        return gRenderOptions ? (gRenderOptions->BlackAndWhite ? 1 : 0) : -1;
    }
    int16_t ColourBits() const override { return gRenderOptions ? gRenderOptions->ColorBits : 8; }
};

} // namespace

DrawingDevice& Display_DrawingDevice() {
    static ModelWindowDisplay device;
    return device;
}

namespace {

class DisplayForInput : public InputDisplay {
public:
    void MarkPoint(const Pt3D* point, int16_t mode) override { ViewDrawPointSquare(point, mode); }
    void RedrawMainView() override {
        if (gMainView)
            ViewClass::HandleViewCommand(gMainView, 1);
    }
    int16_t StatusAreaClick(int16_t windowId, int16_t x, int16_t y) override {
        return StatusBar_HandleClick(windowId, x, y);
    }
    int16_t PanelClick(int16_t windowId, int16_t x, int16_t y) override {
        return Trackball_HandleWindowClick(windowId, x, y);
    }
};

} // namespace

InputDisplay& Display_ForInput() {
    static DisplayForInput display;
    return display;
}

namespace {

class PanelsAndBars : public PaletteClassRoutes {
public:
    void Paint(DrawWindow* record) override { DrawWindow_Repaint(record); }
    void PanelDoubleClick(DrawWindow* record, int16_t x, int16_t y) override {
        if (gTrackball && gTrackball->windowId == record->id)
            gTrackball->OnDoubleClick(x, y);
    }
    void CaptionContextMenu(DrawWindow* record, int16_t x, int16_t y) override {
        Palette_ContextMenu(record->id, x, y);
    }
    void SecondCaptionButton(DrawWindow* record) override { DrawWindow_ZoomRequest(record); }
    void FieldCommand(w32::WPARAM wParam, w32::LPARAM lParam) override {
        EntryBar_OnCommand(wParam, lParam);
    }
    void ActivateDocumentWindow(w32::HWND child) override { Win_ActivateDrawWindowOf(child); }
};

} // namespace

PaletteClassRoutes& Display_PaletteRoutes() {
    static PanelsAndBars routes;
    return routes;
}
