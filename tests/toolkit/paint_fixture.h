// A memory canvas as the drawing target of the toolkit's paint tests, with pixel probes, and
// small 24-bit bitmap files for the pictures they draw.
#pragma once

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/w32/gdi.h"
#include "shell/win2d.h"

namespace zdtest {

// A bitmap file of 24-bit pixels, `pixel(x, y)` giving each colour (top row y = 0).
inline void WriteBmp24(const std::string& path, int w, int h,
                       const std::function<w32::COLORREF(int, int)>& pixel) {
    // Missing folders on the way to the file are made first, because an output stream creates the
    // file but not its directory.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Bitmap rows are padded to a multiple of four bytes. With w = 3 the nine colour bytes take (9
    // + 3) / 4 * 4 = 12, and with w = 2 six bytes take 8.
    const int stride = (w * 3 + 3) / 4 * 4;
    const uint32_t dataSize = static_cast<uint32_t>(stride * h);
    // The 54 bytes are the 14-byte file header and the 40-byte info header. Starting from zeros
    // also sets the row padding and the header fields not written below, among them the
    // compression field, where zero means plain pixels.
    std::vector<uint8_t> f(54 + dataSize, 0);
    // The fields are copied bytewise because offsets such as 2 and 10 are not aligned for a 32-bit
    // store.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&f[at], &v, 2); };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A positive height in the header means that rows are stored bottom first, so file row
            // 0 takes the picture's row h - 1.
            const w32::COLORREF c = pixel(x, h - 1 - y);
            uint8_t* p = &f[54 + static_cast<size_t>(y) * stride + x * 3];
            p[0] = w32::GetBValue(c);
            p[1] = w32::GetGValue(c);
            p[2] = w32::GetRValue(c);
        }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), f.size());
}

// A white memory canvas made the drawing target for its life.
class MemCanvas {
public:
    MemCanvas(int w, int h) : w_(w), h_(h) {
        dc_ = w32::CreateCompatibleDC(nullptr);
        bitmap_ = w32::CreateBitmap(w, h, 1, 32, nullptr);
        // The bitmap must be selected before Clear, which fills through the DC. The object it
        // displaces is kept for the destructor.
        old_ = w32::SelectObject(dc_, bitmap_);
        Clear(w32::RGB(255, 255, 255));
        previous_ = W2D_SetTargetDC(dc_);
    }
    // The steps undo the constructor in reverse: the earlier target returns before this DC goes,
    // and the bitmap is deselected before it is deleted. Nested canvases must therefore end in
    // reverse order of creation.
    ~MemCanvas() {
        W2D_SetTargetDC(previous_);
        w32::SelectObject(dc_, old_);
        w32::DeleteObject(bitmap_);
        w32::DeleteDC(dc_);
    }
    // A copy would restore the target and delete the same handles a second time.
    MemCanvas(const MemCanvas&) = delete;
    MemCanvas& operator=(const MemCanvas&) = delete;

    void Clear(w32::COLORREF c) {
        w32::HBRUSH b = w32::CreateSolidBrush(c);
        const w32::RECT r{0, 0, w_, h_};
        w32::FillRect(dc_, &r, b);
        w32::DeleteObject(b);
    }
    // The mask clears the top byte, so the result compares equal with a w32::RGB value.
    w32::COLORREF At(int x, int y) const { return w32::GetPixel(dc_, x, y) & 0xFFFFFF; }
    // The right and bottom edges are excluded: {0, 0, 2, 3} covers six pixels, and an empty
    // rectangle gives 0. The rectangle is in canvas coordinates.
    int Count(w32::COLORREF c, w32::RECT r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == c;
        return n;
    }
    int Count(w32::COLORREF c) const { return Count(c, w32::RECT{0, 0, w_, h_}); }
    // The pixels of a rectangle, rows top to bottom.
    std::vector<w32::COLORREF> Pixels(w32::RECT r) const {
        std::vector<w32::COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(At(x, y));
        return out;
    }
    w32::HDC dc() const { return dc_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    w32::HDC dc_ = nullptr;
    w32::HBITMAP bitmap_ = nullptr;
    w32::HGDIOBJ old_ = nullptr;
    w32::HDC previous_ = nullptr;
};

}  // namespace zdtest
