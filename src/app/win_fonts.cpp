// Fonts and text of the window layer.
#include "app/win_fonts.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/app_context.h"
#include "app/frame_window.h"
#include "app/gdi_wrappers.h"
#include "app/win2d.h"
#include "entities/text_fonts.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"

namespace {

// The arguments of the last W2D_SelectFont call. While valid is false nothing matches, so the next
// call goes through in full.
struct FontCache {
    w32::HDC dc = nullptr;
    int16_t index = -1;
    int16_t height = 0;
    uint8_t flags = 0;
    bool valid = false;
};
FontCache gFontCache;
// The font last made by W2D_SelectFont, owned here until the next one replaces it.
w32::HFONT gSelectedFont = nullptr;
int32_t gFontsCreated = 0;
int16_t gGuiFontIndex = 0;

// A text drawn once into a monochrome bitmap and kept for reuse; text and bold together are the
// key. The offset is the negative ascent, which turns a baseline position into the bitmap's top.
// The bitmap is owned by the list and released by W2D_FreeXorLabels.
struct XorLabel {
    std::string text;
    bool bold = false;
    int width = 0, height = 0, offset = 0;
    w32::HBITMAP bitmap = nullptr;
};
std::vector<XorLabel> gLabels;

// Unicode of the Windows-1252 bytes 0x80-0x9F (0: undefined, kept as the Latin-1 code).
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Handles codes up to 0xFFFF, which is enough because the largest one Win_TextToUtf8 passes is
// 0x2122. Example: 0x20AC takes the last branch and becomes the bytes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The result 1 asks for the next family, so it is returned for skipped entries too; 0 would end
// the enumeration.
int FamilyProc(const w32::LOGFONTA* lf, const w32::TEXTMETRICA*, w32::DWORD type, w32::LPARAM) {
    if (!lf || !lf->lfFaceName[0])
        return 1;
    if (FontTable_FindAfterFixed(lf->lfFaceName) >= 0)
        return 1;  // a family met twice is added once
    FontTable_Append(lf->lfFaceName, FontTable_Count(), (type & w32::TRUETYPE_FONTTYPE) != 0);
    return 1;
}

}  // namespace

std::string Win_TextToUtf8(const char* text) {
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        uint32_t c = *p;
        // Outside 0x80-0x9F a Windows-1252 byte is its own Unicode value, so 0xE9 goes on
        // unchanged and becomes C3 A9. Byte 0x80 is looked up as 0x20AC, while 0x81 has a 0 entry
        // and stays 0x81.
        if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80])
            c = kCp1252High[c - 0x80];
        AppendUtf8(out, c);
    }
    return out;
}

void FONT_LoadSystemFonts() {
    // Starting again from the fixed records lets the table be loaded more than once without piling
    // up families. If no device context is to be had, the fixed records are all it holds.
    FontTable_ResetToFixed();
    gGuiFontIndex = 0;
    w32::HWND frame = Win_FrameWindow();
    w32::HDC dc = w32::GetDC(frame);
    if (dc) {
        w32::EnumFontFamiliesA(dc, nullptr, FamilyProc, 0);
        w32::ReleaseDC(frame, dc);
    }
    // Must come after the enumeration: FamilyProc numbers the records in the order met, and
    // sorting moves them. A font index taken before this call may mean another font after it.
    FontTable_SortAndRenumber();
}

void FONT_FreeSystemFonts() {}

void FONT_FreeTable() { FONT_FreeSystemFonts(); }

void W2D_SelectFont(int16_t index, int16_t height, uint8_t flags) {
    const FontRecord* record = FontTable_Get(index);
    if (!record)
        return;
    const w32::HDC dc = W2D_GetTargetDC();
    // The same choice for the same target keeps the font already selected. kFontForceNew skips
    // this shortcut, for instance when something else has been selected into the target meanwhile.
    if (gFontCache.valid && gFontCache.dc == dc && gFontCache.index == index &&
        gFontCache.height == height && gFontCache.flags == flags && !(flags & kFontForceNew))
        return;
    // Remembered even without a target. A later call with a real device context differs in dc and
    // so does create the font.
    gFontCache = FontCache{dc, index, height, flags, true};
    if (!dc)
        return;
    int h = height;
    if (gAppContext && gAppContext->printing)
        h = static_cast<int>(height * gAppContext->printScale);
    // A negative height asks for the height of the characters without the internal leading. When
    // printing it is scaled first: height 12 at a scale of 4 requests -48.
    w32::HFONT font = w32::CreateFontA(-h, 0, 0, 0, (flags & kFontBold) ? 700 : 400,
                                       (flags & kFontItalic) ? 1 : 0,
                                       (flags & kFontUnderline) ? 1 : 0, 0, w32::DEFAULT_CHARSET,
                                       0, 0, 0, 0, record->name);
    if (!font)
        return;
    ++gFontsCreated;
    // The new font goes in before the old one is deleted, because a font must not be deleted while
    // it is selected into a device context.
    w32::SelectObject(dc, font);
    if (gSelectedFont)
        w32::DeleteObject(gSelectedFont);
    gSelectedFont = font;
}

int32_t W2D_FontsCreated() { return gFontsCreated; }

int16_t W2D_GetTextMetrics(int16_t* height, int16_t* ascent) {
    w32::HDC dc = W2D_GetTargetDC();
    w32::TEXTMETRICA tm;
    if (!dc || !w32::GetTextMetricsA(dc, &tm))
        return 0;
    if (height)
        *height = static_cast<int16_t>(tm.tmHeight);
    if (ascent)
        *ascent = static_cast<int16_t>(tm.tmAscent);
    return 1;
}

void W2D_TextOut(int16_t x, int16_t y, const char* text) {
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc || !text)
        return;
    w32::TEXTMETRICA tm;
    w32::GetTextMetricsA(dc, &tm);
    const std::string utf8 = Win_TextToUtf8(text);
    // TextOutA places the top of the text cell by default, so the ascent and the external leading
    // are taken off. With ascent 12, leading 1 and y 100 the top is at 87 and the baseline at 99.
    // The length is that of the UTF-8 bytes, which can exceed the number of characters.
    w32::TextOutA(dc, x, y - (tm.tmAscent + tm.tmExternalLeading), utf8.c_str(),
                  static_cast<int>(utf8.size()));
}

int16_t W2D_GetTextExtent(const char* text, int16_t* height) {
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc)
        return 0;
    // Measures the same converted text that W2D_TextOut draws, so the two agree; null counts as an
    // empty text.
    const std::string utf8 = Win_TextToUtf8(text ? text : "");
    w32::SIZE size;
    w32::GetTextExtentPoint32A(dc, utf8.c_str(), static_cast<int>(utf8.size()), &size);
    if (height)
        *height = static_cast<int16_t>(size.cy);
    return static_cast<int16_t>(size.cx);
}

// Builds the label's bitmap on first use and afterwards only combines it with the target by XOR.
// The label has its own font, independent of the one selected by W2D_SelectFont.
void W2D_DrawXorLabel(int16_t x, int16_t y, const char* text, bool bold) {
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc || !text)
        return;
    auto it = std::find_if(gLabels.begin(), gLabels.end(), [&](const XorLabel& l) {
        return l.bold == bold && l.text == text;
    });
    if (it == gLabels.end()) {
        w32::HDC mem = w32::CreateCompatibleDC(dc);
        if (!mem)
            return;
        const FontRecord* face = FontTable_Get(gGuiFontIndex);
        w32::HFONT font = w32::CreateFontA(-10, 0, 0, 0, bold ? 700 : 400, 0, 0, 0,
                                           w32::DEFAULT_CHARSET, 0, 0, 0, 0,
                                           face ? face->name : "MS Sans Serif");
        w32::HGDIOBJ oldFont = w32::SelectObject(mem, font);
        const std::string utf8 = Win_TextToUtf8(text);
        w32::SIZE size{0, 0};
        w32::GetTextExtentPoint32A(mem, utf8.c_str(), static_cast<int>(utf8.size()), &size);
        w32::TEXTMETRICA tm;
        w32::GetTextMetricsA(mem, &tm);
        XorLabel label;
        label.text = text;
        label.bold = bold;
        label.width = size.cx;
        label.height = size.cy;
        label.offset = -tm.tmAscent;
        // The bitmap is rounded up to a multiple of 16 pixels: a text 33 wide gets 48 and an empty
        // one 16. label.width keeps the 33, and only that part is copied to the target.
        const int bitmapWidth = std::max(16, (size.cx + 15) / 16 * 16);
        label.bitmap = w32::CreateBitmap(bitmapWidth, std::max(1, static_cast<int>(size.cy)), 1, 1,
                                         nullptr);
        w32::HGDIOBJ oldBitmap = w32::SelectObject(mem, label.bitmap);
        const w32::RECT all{0, 0, bitmapWidth, std::max(1, static_cast<int>(size.cy))};
        // A bitmap made without initial bits has undefined contents, so it is filled with white
        // (1) before the black text (0) is drawn.
        w32::FillRect(mem, &all, static_cast<w32::HBRUSH>(w32::GetStockObject(w32::WHITE_BRUSH)));
        w32::SetBkMode(mem, w32::TRANSPARENT);
        w32::SetTextColor(mem, w32::RGB(0, 0, 0));
        w32::TextOutA(mem, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()));
        // The bitmap and font are taken out of the memory context first: a font still selected
        // must not be deleted, and the bitmap is selected into another context below.
        w32::SelectObject(mem, oldBitmap);
        w32::SelectObject(mem, oldFont);
        w32::DeleteObject(font);
        w32::DeleteDC(mem);
        gLabels.push_back(label);
        // push_back may move the elements and leave the old iterator invalid, so it is taken anew.
        it = gLabels.end() - 1;
    }
    // Black text pixels (0) become white and the rest black: XOR inverts the text's pixels.
    w32::HDC mem = w32::CreateCompatibleDC(dc);
    if (!mem)
        return;
    w32::HGDIOBJ old = w32::SelectObject(mem, it->bitmap);
    // For a monochrome source, the target's text colour replaces the 0 bits and its background
    // colour the 1 bits. XOR with black changes nothing; with white it turns 123456 into EDCBA9,
    // and a second time back into 123456. Both colours are put back after the copy so that normal
    // text is not affected.
    const w32::COLORREF oldBk = w32::SetBkColor(dc, w32::RGB(0, 0, 0));
    const w32::COLORREF oldText = w32::SetTextColor(dc, w32::RGB(255, 255, 255));
    w32::BitBlt(dc, x, y + it->offset, it->width, it->height, mem, 0, 0, w32::SRCINVERT);
    w32::SetBkColor(dc, oldBk);
    w32::SetTextColor(dc, oldText);
    w32::SelectObject(mem, old);
    w32::DeleteDC(mem);
}

int32_t W2D_XorLabelCount() { return static_cast<int32_t>(gLabels.size()); }

// Resetting the font cache as well makes the next W2D_SelectFont create its font again; the font
// selected last stays until that call replaces it.
void W2D_FreeXorLabels() {
    for (XorLabel& l : gLabels)
        if (l.bitmap)
            w32::DeleteObject(l.bitmap);
    gLabels.clear();
    gFontCache = FontCache();
}
