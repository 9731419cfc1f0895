// GDI blits: bit and stretch blits with any ternary raster operation and the monochrome and
// colour conversions, and device-independent bitmaps in and out.
#include "platform/w32/gdi.h"
#include "platform/w32/gdi_internal.h"

#include <algorithm>
#include <cstring>

namespace w32 {
namespace detail {
namespace {

bool UsesSource(DWORD rop) {
    const uint32_t idx = (rop >> 16) & 0xFF;
    return ((idx >> 2) & 0x33) != (idx & 0x33);
}

bool UsesPattern(DWORD rop) {
    const uint32_t idx = (rop >> 16) & 0xFF;
    return ((idx >> 4) & 0x0F) != (idx & 0x0F);
}

// A source picture for a blit: pixels plus how to turn them into the destination's colours.
struct Source {
    QImage image;  // RGB32
    bool mono = false;
    bool literal = false;  // DIB pixels: colours as they are
    uint32_t srcBk = 0;    // source DC background (colour to monochrome)
};

// Converts a source pixel into a destination colour.
uint32_t Convert(const Source& s, uint32_t px, const DC& dst, bool dstMono) {
    px |= 0xFF000000u;
    if (s.literal) {
        if (dstMono)
            return ToArgb(RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF), true);
        return px;
    }
    if (s.mono && !dstMono)
        return (px & 0xFFFFFF) ? ToArgb(dst.state.bkColor, false) : ToArgb(dst.state.textColor, false);
    if (!s.mono && dstMono)
        return ((px & 0xFFFFFF) == (s.srcBk & 0xFFFFFF)) ? 0xFFFFFFFFu : 0xFF000000u;
    return px;
}

// Core of every blit: the destination rectangle (logical, may have negative sizes) gets the
// source rectangle (image coordinates of `src`, may be null for pattern-only operations),
// scaled by nearest pixel.
void Blit(DC& dc, int x, int y, int w, int h, const Source* src, int sx, int sy, int sw, int sh,
          DWORD rop) {
    Target t;
    if (!ResolveTarget(dc, t))
        return;
    bool flipX = false, flipY = false;
    if (w < 0) {
        x += w;
        w = -w;
        flipX = !flipX;
    }
    if (h < 0) {
        y += h;
        h = -h;
        flipY = !flipY;
    }
    if (sw < 0) {
        sx += sw;
        sw = -sw;
        flipX = !flipX;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        flipY = !flipY;
    }
    if (w == 0 || h == 0 || (src && (sw == 0 || sh == 0)))
        return;
    const QRect dstRect(x + t.ox, y + t.oy, w, h);
    const QRect area = dstRect & t.clipBounds & t.image->rect();
    if (area.isEmpty())
        return;
    const bool pattern = UsesPattern(rop);
    const GdiObject* brush = dc.state.brush.get();
    for (int py = area.top(); py <= area.bottom(); ++py) {
        const int j = py - dstRect.top();
        int syy = 0;
        const uint32_t* srow = nullptr;
        if (src) {
            int sj = static_cast<int>((static_cast<int64_t>(j) * sh) / h);
            if (flipY)
                sj = sh - 1 - sj;
            syy = sy + sj;
            if (syy < 0 || syy >= src->image.height())
                continue;
            srow = reinterpret_cast<const uint32_t*>(src->image.constScanLine(syy));
        }
        uint32_t* drow = reinterpret_cast<uint32_t*>(t.image->scanLine(py));
        for (int px = area.left(); px <= area.right(); ++px) {
            if (!t.Contains(px, py))
                continue;
            uint32_t S = 0;
            if (src) {
                const int i = px - dstRect.left();
                int si = static_cast<int>((static_cast<int64_t>(i) * sw) / w);
                if (flipX)
                    si = sw - 1 - si;
                const int sxx = sx + si;
                if (sxx < 0 || sxx >= src->image.width())
                    continue;
                S = Convert(*src, srow[sxx], dc, t.mono);
            }
            uint32_t P = 0;
            if (pattern && !BrushPixel(dc, brush, t, px, py, &P))
                continue;
            drow[px] = ApplyRop3(rop, P, S, drow[px]);
        }
    }
    TouchTarget(t, area);
}

bool SourceFromDC(HDC h, int sx, int sy, int sw, int sh, Source& s, int& ix, int& iy) {
    DC* dc = FindDC(h);
    if (!dc)
        return false;
    Target t;
    // The source is read without its clip; only its surface bounds count.
    const bool saveClip = dc->state.hasClip;
    const bool savePaint = dc->inPaint;
    dc->state.hasClip = false;
    dc->inPaint = false;
    const bool ok = ResolveTarget(*dc, t);
    dc->state.hasClip = saveClip;
    dc->inPaint = savePaint;
    if (!ok && !t.image)
        return false;
    if (!t.image)
        return false;
    ix = sx + t.ox;
    iy = sy + t.oy;
    // Copy only the part that is read, so blits within one surface never read their own
    // output.
    const QRect want = QRect(QPoint(ix + std::min(0, sw), iy + std::min(0, sh)),
                             QSize(std::abs(sw), std::abs(sh))) &
                       t.image->rect();
    if (want.isEmpty()) {
        s.image = QImage(1, 1, QImage::Format_RGB32);
        ix = iy = -0x3FFFFFFF;
    } else {
        s.image = t.image->copy(want);
        ix -= want.left();
        iy -= want.top();
    }
    s.mono = t.mono;
    s.srcBk = ToArgb(dc->state.bkColor, false);
    return true;
}

int DibStride(int width, int bpp) { return ((width * bpp + 31) / 32) * 4; }

// Decodes a DIB (BI_RGB; 1, 4, 8, 16, 24 or 32 bits) into a top-down RGB32 picture.
bool DecodeDib(const BITMAPINFO* info, const void* bits, QImage& out, int rows = -1) {
    if (!info || !bits)
        return false;
    const BITMAPINFOHEADER& hd = info->bmiHeader;
    const int width = hd.biWidth;
    const int height = std::abs(hd.biHeight);
    const int bpp = hd.biBitCount;
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    if (hd.biCompression != BI_RGB && !(hd.biCompression == 3 && (bpp == 16 || bpp == 32)))
        return false;
    const int n = rows < 0 ? height : std::min(rows, height);
    const bool bottomUp = hd.biHeight > 0;
    const int stride = DibStride(width, bpp);
    const auto* base = static_cast<const uint8_t*>(bits);
    int colours = 0;
    if (bpp <= 8)
        colours = hd.biClrUsed ? std::min<int>(static_cast<int>(hd.biClrUsed), 1 << bpp) : (1 << bpp);
    auto table = [&](int i) -> uint32_t {
        if (i >= colours)
            return 0xFF000000u;
        const RGBQUAD& q = info->bmiColors[i];
        return 0xFF000000u | (uint32_t{q.rgbRed} << 16) | (uint32_t{q.rgbGreen} << 8) | q.rgbBlue;
    };
    out = QImage(width, n, QImage::Format_RGB32);
    for (int r = 0; r < n; ++r) {
        const int destRow = bottomUp ? n - 1 - r : r;
        const uint8_t* s = base + static_cast<size_t>(r) * stride;
        uint32_t* d = reinterpret_cast<uint32_t*>(out.scanLine(destRow));
        for (int x = 0; x < width; ++x) {
            switch (bpp) {
            case 1: d[x] = table((s[x >> 3] >> (7 - (x & 7))) & 1); break;
            case 4: d[x] = table((s[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F); break;
            case 8: d[x] = table(s[x]); break;
            case 16: {
                const uint16_t v = static_cast<uint16_t>(s[2 * x] | (s[2 * x + 1] << 8));
                const int rr = (v >> 10) & 0x1F, gg = (v >> 5) & 0x1F, bb = v & 0x1F;
                d[x] = 0xFF000000u | (uint32_t((rr << 3) | (rr >> 2)) << 16) |
                       (uint32_t((gg << 3) | (gg >> 2)) << 8) | uint32_t((bb << 3) | (bb >> 2));
                break;
            }
            case 24: {
                const uint8_t* p = s + 3 * x;
                d[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
                break;
            }
            default: {
                const uint8_t* p = s + 4 * x;
                d[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
                break;
            }
            }
        }
    }
    return true;
}

}  // namespace
}  // namespace detail

using namespace detail;

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    return StretchBlt(dst, x, y, width, height, src, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop) {
    DC* d = FindDC(dst);
    if (!d)
        return FALSE;
    if (!UsesSource(rop)) {
        Blit(*d, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
        return TRUE;
    }
    Source s;
    int ix = 0, iy = 0;
    if (!SourceFromDC(src, sx, sy, sw, sh, s, ix, iy))
        return FALSE;
    Blit(*d, x, y, width, height, &s, ix, iy, sw, sh, rop);
    return TRUE;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
    DC* d = FindDC(dc);
    if (!d)
        return 0;
    Source s;
    s.literal = true;
    if (!DecodeDib(info, bits, s.image))
        return 0;
    // The source origin of a bottom-up DIB is its lower left corner.
    int top = sy;
    if (info->bmiHeader.biHeight > 0)
        top = s.image.height() - sy - sh;
    Blit(*d, x, y, width, height, &s, sx, top, sw, sh, rop);
    return std::abs(info->bmiHeader.biHeight);
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx, int sy,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    if (!info || startScan != 0 || scanLines < static_cast<UINT>(std::abs(info->bmiHeader.biHeight)))
        return 0;
    if (!StretchDIBits(dc, x, y, static_cast<int>(width), static_cast<int>(height), sx, sy,
                       static_cast<int>(width), static_cast<int>(height), bits, info, usage, SRCCOPY))
        return 0;
    return static_cast<int>(scanLines);
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT) {
    GdiObject* b = FindObject(bitmap);
    if (!FindDC(dc) || !b || b->type != OBJ_BITMAP || !info || b->image.isNull())
        return 0;
    BITMAPINFOHEADER& hd = info->bmiHeader;
    const int width = b->image.width(), height = b->image.height();
    if (hd.biBitCount == 0) {
        hd.biWidth = width;
        hd.biHeight = height;
        hd.biPlanes = 1;
        hd.biBitCount = b->mono ? 1 : 32;
        hd.biCompression = BI_RGB;
        hd.biSizeImage = static_cast<DWORD>(DibStride(width, hd.biBitCount) * height);
        return 1;
    }
    const int bpp = hd.biBitCount;
    if (bpp != 1 && bpp != 24 && bpp != 32)
        return 0;
    if (hd.biWidth != width)
        hd.biWidth = width;
    const bool bottomUp = hd.biHeight >= 0;
    hd.biHeight = bottomUp ? height : -height;
    hd.biPlanes = 1;
    hd.biCompression = BI_RGB;
    const int stride = DibStride(width, bpp);
    hd.biSizeImage = static_cast<DWORD>(stride * height);
    if (bpp == 1) {
        info->bmiColors[0] = RGBQUAD{0, 0, 0, 0};
        info->bmiColors[1] = RGBQUAD{255, 255, 255, 0};
    }
    if (!bits)
        return height;
    if (start >= static_cast<UINT>(height))
        return 0;
    const int n = std::min<int>(static_cast<int>(lines), height - static_cast<int>(start));
    auto* out = static_cast<uint8_t*>(bits);
    for (int r = 0; r < n; ++r) {
        const int dibRow = static_cast<int>(start) + r;
        const int imageRow = bottomUp ? height - 1 - dibRow : dibRow;
        const uint32_t* s = reinterpret_cast<const uint32_t*>(b->image.constScanLine(imageRow));
        uint8_t* d = out + static_cast<size_t>(r) * stride;
        std::memset(d, 0, static_cast<size_t>(stride));
        for (int xx = 0; xx < width; ++xx) {
            const uint32_t p = s[xx];
            if (bpp == 1) {
                if (p & 0xFFFFFF)
                    d[xx >> 3] = static_cast<uint8_t>(d[xx >> 3] | (0x80 >> (xx & 7)));
            } else if (bpp == 24) {
                d[3 * xx] = p & 0xFF;
                d[3 * xx + 1] = (p >> 8) & 0xFF;
                d[3 * xx + 2] = (p >> 16) & 0xFF;
            } else {
                d[4 * xx] = p & 0xFF;
                d[4 * xx + 1] = (p >> 8) & 0xFF;
                d[4 * xx + 2] = (p >> 16) & 0xFF;
                d[4 * xx + 3] = 0;
            }
        }
    }
    return n;
}

int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
              const BITMAPINFO* info, UINT) {
    GdiObject* b = FindObject(bitmap);
    if (!b || b->type != OBJ_BITMAP || b->image.isNull() || !info || !bits)
        return 0;
    const int height = std::abs(info->bmiHeader.biHeight);
    if (info->bmiHeader.biWidth != b->image.width() || height != b->image.height())
        return 0;
    if (start >= static_cast<UINT>(height))
        return 0;
    const int n = std::min<int>(static_cast<int>(lines), height - static_cast<int>(start));
    // Decode the given band as a DIB of n rows.
    BITMAPINFO band = *info;
    band.bmiHeader.biHeight = info->bmiHeader.biHeight > 0 ? n : -n;
    QImage img;
    if (!DecodeDib(&band, bits, img))
        return 0;
    const bool bottomUp = info->bmiHeader.biHeight > 0;
    for (int r = 0; r < n; ++r) {
        const int dibRow = static_cast<int>(start) + r;  // counted from the first stored row
        const int imageRow = bottomUp ? height - 1 - dibRow : dibRow;
        const int bandRow = bottomUp ? n - 1 - r : r;
        const uint32_t* s = reinterpret_cast<const uint32_t*>(img.constScanLine(bandRow));
        uint32_t* d = reinterpret_cast<uint32_t*>(b->image.scanLine(imageRow));
        for (int xx = 0; xx < b->image.width(); ++xx)
            d[xx] = b->mono ? ToArgb(RGB((s[xx] >> 16) & 0xFF, (s[xx] >> 8) & 0xFF, s[xx] & 0xFF), true)
                            : (s[xx] | 0xFF000000u);
    }
    return n;
}

}  // namespace w32
