// The fixture of the view drawing tests: the OpenGL test window and view, the program's draw
// target installed, 96 pixels to the inch, an empty pattern table, and a captured picture (a
// memory bitmap made the W2D_ target with the off-screen flag set) with pixel probes.
#pragma once

#include <cmath>
#include <utility>
#include <vector>

#include "display/gl_test_support.h"
#include "display/views/view_draw.h"
#include "display/views/view_draw_marks.h"
#include "display/views/view_draw_target.h"
#include "document/draw_target.h"
#include "drafting/line_pattern_table.h"
#include "platform/w32/gdi.h"
#include "prefs/grid_prefs_group.h"
#include "shell/win2d.h"
#include "shell/window_table.h"
#include "views/view_mapping.h"

namespace zdtest {

class ViewDrawFixture : public GlDisplayTest {
protected:
    void SetUp() override {
        GlDisplayTest::SetUp();
        previousTarget_ = DrawOut_Install(&View_DrawTarget());
        Win_SetScreenDpiOverride(96);
        LinePattern_Reset();
        gAppContext->penMode = 1;
    }
    void TearDown() override {
        CloseDevice();
        DrawOut_Install(previousTarget_);
        Win_SetScreenDpiOverride(0);
        LinePattern_Reset();
        GlDisplayTest::TearDown();
    }

    // A captured picture of w x h (white) as the device, the view from the top showing -1..1
    // in x and y over it, black one-pixel pen.
    void OpenDevice(int w, int h) {
        Open(w, h);
        TopView();
        mem_ = w32::CreateCompatibleDC(nullptr);
        bitmap_ = w32::CreateBitmap(w, h, 1, 32, nullptr);
        old_ = w32::SelectObject(mem_, bitmap_);
        dw_ = w;
        dh_ = h;
        Clear();
        W2D_SetTargetDC(mem_);
        W2D_SetPen(1, 1, 1);
        const RGB8 black(0, 0, 0);
        W2D_SetColor(&black);
        gAppContext->printing = 1;
        gAppContext->glDrawing = 0;
    }
    void CloseDevice() {
        if (!mem_)
            return;
        W2D_SetTargetDC(nullptr);
        w32::SelectObject(mem_, old_);
        w32::DeleteObject(bitmap_);
        w32::DeleteDC(mem_);
        mem_ = nullptr;
    }
    void Clear() {
        w32::HBRUSH b = w32::CreateSolidBrush(w32::RGB(255, 255, 255));
        const w32::RECT r{0, 0, dw_, dh_};
        w32::FillRect(mem_, &r, b);
        w32::DeleteObject(b);
        if (gAppContext) {
            gAppContext->drawnFlag = 0;
            gAppContext->segmentCount = 0;
        }
    }
    // Device pixels of model coordinates in the current view.
    int PixelX(double x) const {
        int16_t px = 0, py = 0;
        view_.WorldToScreen(x, 0, 0, &px, &py);
        return px;
    }
    int PixelY(double y) const {
        int16_t px = 0, py = 0;
        view_.WorldToScreen(0, y, 0, &px, &py);
        return py;
    }
    bool Ink(int x, int y) const {
        return x >= 0 && y >= 0 && x < dw_ && y < dh_ &&
               (w32::GetPixel(mem_, x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    bool InkNear(int x, int y, int r) const {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (Ink(x + dx, y + dy))
                    return true;
        return false;
    }
    int CountInk() const {
        int n = 0;
        for (int y = 0; y < dh_; ++y)
            for (int x = 0; x < dw_; ++x)
                n += Ink(x, y) ? 1 : 0;
        return n;
    }
    int CountInkInRow(int y) const {
        int n = 0;
        for (int x = 0; x < dw_; ++x)
            n += Ink(x, y) ? 1 : 0;
        return n;
    }
    int CountInkInColumn(int x) const {
        int n = 0;
        for (int y = 0; y < dh_; ++y)
            n += Ink(x, y) ? 1 : 0;
        return n;
    }
    // Runs of ink along a row: first and one-past-last pixel.
    std::vector<std::pair<int, int>> RunsInRow(int y) const {
        std::vector<std::pair<int, int>> runs;
        int start = -1;
        for (int x = 0; x <= dw_; ++x) {
            const bool on = x < dw_ && Ink(x, y);
            if (on && start < 0)
                start = x;
            if (!on && start >= 0) {
                runs.push_back({start, x});
                start = -1;
            }
        }
        return runs;
    }
    // The bounding box of the ink inside a rectangle.
    ui::Box InkBox(int left, int top, int right, int bottom) const {
        ui::Box b;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (Ink(x, y)) {
                    if (b.empty) {
                        b = ui::Box{x, y, x + 1, y + 1, false};
                    } else {
                        b.left = std::min(b.left, x);
                        b.top = std::min(b.top, y);
                        b.right = std::max(b.right, x + 1);
                        b.bottom = std::max(b.bottom, y + 1);
                    }
                }
        return b;
    }
    std::vector<uint32_t> Picture() const {
        std::vector<uint32_t> p;
        for (int y = 0; y < dh_; ++y)
            for (int x = 0; x < dw_; ++x)
                p.push_back(w32::GetPixel(mem_, x, y));
        return p;
    }
    // Adds a dash table and answers its pattern index.
    static int32_t AddPattern(const double* values, int32_t count) {
        static int serial = 0;
        const std::string name = "p" + std::to_string(++serial);
        LinePattern_Add(name.c_str(), "", count, values);
        return LinePattern_GetCount() - 1;
    }

    DrawTarget* previousTarget_ = nullptr;
    w32::HDC mem_ = nullptr;
    w32::HBITMAP bitmap_ = nullptr;
    w32::HGDIOBJ old_ = nullptr;
    int dw_ = 0, dh_ = 0;
};

}  // namespace zdtest
