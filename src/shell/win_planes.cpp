// Pictures as three byte planes with run-length coding.
#include "shell/win_planes.h"

#include <algorithm>
#include <climits>

#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "shell/win2d.h"

std::vector<uint8_t> W2D_RunLengthEncode(const uint8_t* plane, size_t n, int32_t* length) {
    std::vector<uint8_t> coded;
    if (!plane || n == 0 || n > static_cast<size_t>(INT32_MAX)) {
        if (length)
            *length = 0;
        return coded;
    }
    coded.reserve(std::min<size_t>(2 * n, 1 << 20));
    size_t i = 0;
    while (i < n && coded.size() <= n) {
        const uint8_t value = plane[i];
        size_t run = 1;
        while (i + run < n && run < 255 && plane[i + run] == value)
            ++run;
        coded.push_back(static_cast<uint8_t>(run));
        coded.push_back(value);
        i += run;
    }
    if (i < n || coded.size() > n) {
        if (length)
            *length = -static_cast<int32_t>(n);
        return std::vector<uint8_t>(plane, plane + n);
    }
    if (length)
        *length = static_cast<int32_t>(coded.size());
    return coded;
}

int16_t W2D_DecodePlane(int16_t channel, uint8_t* buffer, uint64_t pixels, const uint8_t* plane,
                        uint64_t available, int32_t length) {
    if (!buffer || !plane || channel < 0 || channel > 2 || length == 0)
        return 0;
    if (length < 0) {
        const uint64_t n = static_cast<uint64_t>(-static_cast<int64_t>(length));
        // A raw plane shorter than the picture, or longer than its data, is refused.
        if (n > available || n < pixels)
            return 0;
        for (uint64_t p = 0; p < pixels; ++p)
            buffer[p * 3 + static_cast<uint64_t>(channel)] = plane[p];
        return 1;
    }
    const auto n = static_cast<uint64_t>(length);
    if (n > available)
        return 0;
    uint64_t p = 0;
    for (uint64_t i = 0; i + 1 < n && p < pixels; i += 2) {
        const uint8_t count = plane[i], value = plane[i + 1];
        for (uint8_t k = 0; k < count && p < pixels; ++k, ++p)
            buffer[p * 3 + static_cast<uint64_t>(channel)] = value;
    }
    return 1;
}

int16_t W2D_GetBitmapSize(w32::HBITMAP bitmap, int32_t* width, int32_t* height) {
    w32::BITMAP info;
    if (!bitmap || !w32::GetObjectA(bitmap, sizeof(info), &info))
        return 0;
    if (width)
        *width = info.bmWidth;
    if (height)
        *height = info.bmHeight;
    return 1;
}

int16_t W2D_SplitBitmapPlanes(w32::HBITMAP bitmap, std::vector<uint8_t> planes[3],
                              int32_t lengths[3], bool code) {
    int32_t w = 0, h = 0;
    if (!planes || !lengths || !W2D_GetBitmapSize(bitmap, &w, &h) || w <= 0 || h <= 0)
        return 0;
    const uint64_t pixels = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    if (pixels > kMaxPlanePixels)
        return 0;
    w32::HDC dc = w32::CreateCompatibleDC(W2D_GetTargetDC());
    if (!dc)
        return 0;
    w32::HGDIOBJ old = w32::SelectObject(dc, bitmap);
    for (int c = 0; c < 3; ++c)
        planes[c].assign(pixels, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const w32::COLORREF colour = w32::GetPixel(dc, x, y);
            const uint64_t at = static_cast<uint64_t>(y) * static_cast<uint64_t>(w) + x;
            planes[0][at] = w32::GetRValue(colour);
            planes[1][at] = w32::GetGValue(colour);
            planes[2][at] = w32::GetBValue(colour);
        }
    w32::SelectObject(dc, old);
    w32::DeleteDC(dc);
    for (int c = 0; c < 3; ++c) {
        if (code)
            planes[c] = W2D_RunLengthEncode(planes[c].data(), planes[c].size(), &lengths[c]);
        else
            lengths[c] = -static_cast<int32_t>(pixels);
    }
    return 1;
}

int16_t W2D_CreateBitmapFromPlanes(const std::vector<uint8_t> planes[3], const int32_t lengths[3],
                                   int32_t width, int32_t height, w32::HBITMAP* out,
                                   int16_t* format, bool decode) {
    if (!out || width <= 0 || height <= 0 || width > kMaxPlaneSide || height > kMaxPlaneSide)
        return 0;
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (pixels > kMaxPlanePixels)
        return 0;
    std::vector<uint8_t> buffer(pixels * 3, 0);
    if (decode) {
        if (!planes || !lengths)
            return 0;
        for (int16_t c = 0; c < 3; ++c)
            if (!W2D_DecodePlane(c, buffer.data(), pixels, planes[c].data(), planes[c].size(),
                                 lengths[c]))
                return 0;
    }
    // A 32-bit picture made from the buffer, then copied into a bitmap compatible with the
    // target.
    std::vector<uint8_t> bits(pixels * 4, 0);
    for (uint64_t p = 0; p < pixels; ++p) {
        bits[p * 4 + 0] = buffer[p * 3 + 2];
        bits[p * 4 + 1] = buffer[p * 3 + 1];
        bits[p * 4 + 2] = buffer[p * 3 + 0];
    }
    w32::HBITMAP bitmap = w32::CreateBitmap(width, height, 1, 32, bits.data());
    if (!bitmap)
        return 0;
    *out = bitmap;
    if (format)
        *format = 4;
    return 1;
}

w32::HBITMAP Win_LoadBitmapResource(int16_t number, w32::HBITMAP* out) {
    w32::HBITMAP b = w32::LoadBitmapA(w32::GetModuleHandleA(nullptr), w32::MAKEINTRESOURCEA(number));
    if (out)
        *out = b;
    return b;
}
