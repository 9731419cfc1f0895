// The active view's picture for the picture filter, read from the drawing window's own surface
// (where the OpenGL frame is read back to), so that no clipboard and no screen grab is needed.
#include "display/views/view_picture.h"

#include "input/tool_events.h"
#include "platform/plat/snapshot.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace {

// Supplies the picture export with the active window's size and pixels. Each call looks the window
// up afresh, so a change of active window between calls is followed. DrawAndRead draws first and
// then copies the client area.
constexpr int16_t kRedrawCommand = 1, kFitCommand = 25;

w32::HWND ActiveWindow() {
    return gAppContext && gAppContext->activeWindow > 0
               ? Win_GetAppWindow(gAppContext->activeWindow)
               : nullptr;
}

class WindowViewPicture : public ActiveViewPicture {
public:
    // Writes the two results only on success; a missing window or an empty client area answers
    // false.
    bool ClientSize(int32_t* width, int32_t* height) override {
        int16_t w = 0, h = 0;
        if (!ActiveWindow() || !Win_GetWindowSize(gAppContext->activeWindow, &w, &h) || w <= 0 ||
            h <= 0)
            return false;
        *width = w;
        *height = h;
        return true;
    }
    bool DrawAndRead(bool fit, PictRaster* out) override {
        w32::HWND window = ActiveWindow();
        if (!window || !out)
            return false;
        // The drawing must come before the snapshot, which copies what the window holds at that
        // moment.
        ViewClass::HandleViewCommand(nullptr, fit ? kFitCommand : kRedrawCommand);
        const plat::Image image = plat::SnapshotClient(window);
        if (image.IsNull())
            return false;
        // Width and height are set before Bytes() is asked for the buffer size.
        out->width = image.Width();
        out->height = image.Height();
        out->rgba.resize(out->Bytes());
        uint8_t* p = out->rgba.data();
        for (int y = 0; y < image.Height(); ++y) {
            // Each pixel becomes four bytes: 0x00112233 is written as 0x11, 0x22, 0x33, 255, so
            // the picture is fully opaque.
            const uint32_t* row = image.Row(y);
            for (int x = 0; x < image.Width(); ++x) {
                *p++ = static_cast<uint8_t>(row[x] >> 16);
                *p++ = static_cast<uint8_t>(row[x] >> 8);
                *p++ = static_cast<uint8_t>(row[x]);
                *p++ = 255;
            }
        }
        return true;
    }
    void Redraw() override {
        if (ActiveWindow())
            ViewClass::HandleViewCommand(nullptr, kRedrawCommand);
    }
    void SetToolCursor(int16_t number) override { EVT_SetToolCursor(number); }
};

}  // namespace

ActiveViewPicture& Display_ActiveViewPicture() {
    // Created at the first call and kept until the program ends, so callers may hold the
    // reference.
    static WindowViewPicture picture;
    return picture;
}
