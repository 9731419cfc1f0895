// Fonts and text of the window layer.
#include "shell/win_fonts.h"
#include "platform/plat/code_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/memory.h"
#include "document/stream/document_stream.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "platform/plat/fonts.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/message_box.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/gdi_wrappers.h"
#include "shell/win2d.h"
#include "shell/window_table.h"

namespace {

struct FontCache {
    w32::HDC dc = nullptr;
    int16_t index = -1;
    int16_t height = 0;
    uint8_t flags = 0;
    bool valid = false;
};
FontCache gFontCache;
w32::HFONT gSelectedFont = nullptr;
int32_t gFontsCreated = 0;
int16_t gGuiFontIndex = 0;

struct XorLabel {
    std::string text;
    bool bold = false;
    int width = 0, height = 0, offset = 0;
    w32::HBITMAP bitmap = nullptr;
};
std::vector<XorLabel> gLabels;

// Adds a family of the system to the table (its face name cut to the record's size, as the
// font enumeration gives it).
void AddFamily(const plat::FontFamily& family, std::FILE* log) {
    char face[w32::LF_FACESIZE] = {};
    std::strncpy(face, family.name.c_str(), w32::LF_FACESIZE - 1);
    if (!face[0])
        return;
    FontTable& table = FONT_GetTable();
    if (table.FindByName(face, 0) != nullptr) {
        // A family met twice is added once.
        if (log)
            std::fprintf(log, "Duplicate Font skipped: '%s'\n", face);
        return;
    }
    table.AddFont(face, static_cast<int16_t>(table.GetCount()), family.scalable ? 1 : 0, 0);
    if (log)
        std::fprintf(log, "Font loaded: [%3d] = '%s'\n", table.GetCount(), face);
}

// UTF-8 to the program's 8-bit text; a malformed sequence or a character the code page lacks
// becomes '?'.
std::string Utf8ToText(const std::string& utf8) {
    std::string out;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        uint32_t c = b;
        int len = 1;
        if ((b & 0xE0) == 0xC0)
            c = b & 0x1F, len = 2;
        else if ((b & 0xF0) == 0xE0)
            c = b & 0x0F, len = 3;
        else if ((b & 0xF8) == 0xF0)
            c = b & 0x07, len = 4;
        else if (b >= 0x80)
            len = 0;  // a stray continuation or invalid byte
        bool ok = len > 0 && i + len <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (p[i + k] & 0x3F);
        }
        if (!ok) {
            out += '?';
            ++i;
            continue;
        }
        i += len;
        const unsigned char mapped = c ? plat::UnicodeToCp1252(c) : 0;
        out += static_cast<char>(c && !mapped ? '?' : mapped);
    }
    return out;
}

// The font a style asks for, made for a control (face of its font id, size, bold, italic,
// underline); null for an index outside the table.
w32::HFONT CreateStyleFont(const TextStyle& style) {
    const FontRecord* record = FontTable_Get(FONT_FindIndexById(style.fontId));
    if (!record)
        return nullptr;
    return w32::CreateFontA(-style.pixelHeight, 0, 0, 0, (style.flags & kFontBold) ? 700 : 400,
                            (style.flags & kFontItalic) ? 1 : 0,
                            (style.flags & kFontUnderline) ? 1 : 0, 0, w32::DEFAULT_CHARSET, 0, 0,
                            0, 0, FontRecord_Name(*record));
}

// A style names its font by id; the window layer selects by table index.
void SelectStyleFont(const TextStyle& style) {
    W2D_SelectFont(FONT_FindIndexById(style.fontId), style.pixelHeight, style.flags);
}

w32::UINT AlignmentFormat(int16_t alignment) {
    return alignment == kAlignCentre ? w32::DT_CENTER
                                     : (alignment == kAlignRight ? w32::DT_RIGHT : w32::DT_LEFT);
}

// A press of a mouse button (a release is no press: the release of the double click that
// opened an editor may still be queued when the editor starts).
bool IsMousePressMessage(w32::UINT m) {
    switch (m) {
    case w32::WM_LBUTTONDOWN: case w32::WM_LBUTTONDBLCLK: case w32::WM_RBUTTONDOWN:
    case w32::WM_RBUTTONDBLCLK: case w32::WM_MBUTTONDOWN: case w32::WM_MBUTTONDBLCLK:
    case w32::WM_NCLBUTTONDOWN: case w32::WM_NCLBUTTONDBLCLK: case w32::WM_NCRBUTTONDOWN:
    case w32::WM_NCRBUTTONDBLCLK: case w32::WM_NCMBUTTONDOWN: case w32::WM_NCMBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// A 16.16 value rounded half up to an integer.
int32_t RoundFixed(const w32::FIXED& f) { return f.value + (f.fract >= 0x8000 ? 1 : 0); }

bool AllOuterCharacter(unsigned char c) { return std::strchr("!\"#%*:;=?ij", c) && c != 0; }

}  // namespace

std::string Win_TextToUtf8(const char* text) {
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        plat::AppendUtf8(out, Win_CharToUnicode(*p));
    }
    return out;
}

std::string Win_TextFromUtf8(const std::string& utf8) { return Utf8ToText(utf8); }

uint32_t Win_CharToUnicode(unsigned char c) {
    const char32_t u = plat::Cp1252ToUnicode(c);
    return u ? u : c;
}

void FONT_LoadSystemFonts() {
    FontTable& table = FONT_GetTable();
    table.Clear();
    table.AddFont("MS Sans Serif", 0, 0, 0);
    table.AddFont("Plotter", kFontPlotterId, 0, 0);
    table.firstSystemFont = kFontSystemRecords;
    gGuiFontIndex = 0;
    // The optional trace of the enumeration: "fontlog.ini" [Fonts] LogFontLoading=TRUE in the
    // temporary folder writes "fonttrace.log" beside it.
    DocumentStream* log = nullptr;
    {
        std::string settings;
        FILE_GetTempFilePath(settings, "fontlog.ini");
        if (FILE* probe = std::fopen(settings.c_str(), "rb")) {
            std::fclose(probe);
            IniFile ini(settings, false);
            if (ini.GetBOOL("Fonts", "LogFontLoading", false)) {
                std::string path;
                FILE_GetTempFilePath(path, "fonttrace.log");
                log = STRM_OpenFile(STRM_PLAIN_ASCII, STRM_MODE_WRITE, path.c_str(), nullptr, 0);
            }
        }
    }
    // The program's own faces (the tolerance symbol font) join the system's. They are shipped in
    // the tree's fonts folder, beside the program's bin folder.
    std::string ownFonts;
    FILE_GetFolderPath(ownFonts, 28, "fonts");
    plat::RegisterFontFiles(ownFonts);
    // The families by name and kind only: their metrics, which would load every face, are
    // asked when a text uses them.
    for (const plat::FontFamily& family : plat::FontFamilies())
        AddFamily(family, log ? log->GetFile() : nullptr);
    if (log)
        STRM_CloseFile(log, STRM_PLAIN_ASCII);
    table.SortSystemFonts();
}

void FONT_FreeSystemFonts() {
    // The program's own faces leave with the table that listed them.
    plat::UnregisterFontFiles();
}

void FONT_FreeTable() { FONT_FreeSystemFonts(); }

void W2D_SelectAppFont() {
    const AppContext::InterfaceFont font = gAppContext ? gAppContext->interfaceFont
                                                       : AppContext::InterfaceFont{};
    W2D_SelectFont(font.index, font.size, font.flags);
}

void W2D_SelectFont(int16_t index, int16_t height, uint8_t flags) {
    const FontRecord* record = FontTable_Get(index);
    if (!record)
        return;
    const char* face = FontRecord_Name(*record);
    const w32::HDC dc = W2D_GetTargetDC();
    if (gFontCache.valid && gFontCache.dc == dc && gFontCache.index == index &&
        gFontCache.height == height && gFontCache.flags == flags && !(flags & kFontForceNew))
        return;
    gFontCache = FontCache{dc, index, height, flags, true};
    if (!dc)
        return;
    int h = height;
    if (gAppContext && gAppContext->printing)
        h = static_cast<int>(height * gAppContext->printScale);
    w32::HFONT font = w32::CreateFontA(-h, 0, 0, 0, (flags & kFontBold) ? 700 : 400,
                                       (flags & kFontItalic) ? 1 : 0,
                                       (flags & kFontUnderline) ? 1 : 0, 0, w32::DEFAULT_CHARSET,
                                       0, 0, 0, 0, face);
    if (!font)
        return;
    ++gFontsCreated;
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
    w32::TextOutA(dc, x, y - (tm.tmAscent + tm.tmExternalLeading), utf8.c_str(),
                  static_cast<int>(utf8.size()));
}

int16_t W2D_GetTextExtent(const char* text, int16_t* height) {
    w32::HDC dc = W2D_GetTargetDC();
    if (!dc)
        return 0;
    const std::string utf8 = Win_TextToUtf8(text ? text : "");
    w32::SIZE size;
    w32::GetTextExtentPoint32A(dc, utf8.c_str(), static_cast<int>(utf8.size()), &size);
    if (height)
        *height = static_cast<int16_t>(size.cy);
    return static_cast<int16_t>(size.cx);
}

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
        const int bitmapWidth = std::max(16, (size.cx + 15) / 16 * 16);
        label.bitmap = w32::CreateBitmap(bitmapWidth, std::max(1, static_cast<int>(size.cy)), 1, 1,
                                         nullptr);
        w32::HGDIOBJ oldBitmap = w32::SelectObject(mem, label.bitmap);
        const w32::RECT all{0, 0, bitmapWidth, std::max(1, static_cast<int>(size.cy))};
        w32::FillRect(mem, &all, static_cast<w32::HBRUSH>(w32::GetStockObject(w32::WHITE_BRUSH)));
        w32::SetBkMode(mem, w32::TRANSPARENT);
        w32::SetTextColor(mem, w32::RGB(0, 0, 0));
        w32::TextOutA(mem, 0, 0, utf8.c_str(), static_cast<int>(utf8.size()));
        w32::SelectObject(mem, oldBitmap);
        w32::SelectObject(mem, oldFont);
        w32::DeleteObject(font);
        w32::DeleteDC(mem);
        gLabels.push_back(label);
        it = gLabels.end() - 1;
    }
    // Black text pixels (0) become white and the rest black: XOR inverts the text's pixels.
    w32::HDC mem = w32::CreateCompatibleDC(dc);
    if (!mem)
        return;
    w32::HGDIOBJ old = w32::SelectObject(mem, it->bitmap);
    const w32::COLORREF oldBk = w32::SetBkColor(dc, w32::RGB(0, 0, 0));
    const w32::COLORREF oldText = w32::SetTextColor(dc, w32::RGB(255, 255, 255));
    w32::BitBlt(dc, x, y + it->offset, it->width, it->height, mem, 0, 0, w32::SRCINVERT);
    w32::SetBkColor(dc, oldBk);
    w32::SetTextColor(dc, oldText);
    w32::SelectObject(mem, old);
    w32::DeleteDC(mem);
}

int32_t W2D_XorLabelCount() { return static_cast<int32_t>(gLabels.size()); }

void W2D_FreeXorLabels() {
    for (XorLabel& l : gLabels)
        if (l.bitmap)
            w32::DeleteObject(l.bitmap);
    gLabels.clear();
    gFontCache = FontCache();
}

void W2D_DrawInteger(int16_t x, int16_t y, int32_t value, int16_t width) {
    char text[64];
    std::snprintf(text, sizeof text, "%*ld", static_cast<int>(std::clamp<int16_t>(width, 0, 40)),
                  static_cast<long>(value));
    W2D_TextOut(x, y, text);
}

void W2D_DrawNumber(int16_t x, int16_t y, double value, int16_t width, int16_t precision) {
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(std::clamp<int16_t>(width, 0, 40)),
                  static_cast<int>(std::clamp<int16_t>(precision, 0, 20)), value);
    W2D_TextOut(x, y, text);
}

void W2D_DrawReal(int16_t x, int16_t y, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    W2D_TextOut(x, y, text);
}

int16_t W2D_MeasureText(const TextStyle& style, const char* text, int16_t* height) {
    SelectStyleFont(style);
    return W2D_GetTextExtent(text, height);
}

int16_t W2D_DrawTextInBox(int16_t windowIndex, const TextStyle& style, int16_t alignment,
                          const w32::RECT& rect, const char* text) {
    if (!(gAppContext && gAppContext->printing)) {
        if (w32::HWND hwnd = Win_GetAppWindow(windowIndex))
            W2D_SetTargetDC(w32::GetDC(hwnd));
    }
    SelectStyleFont(style);
    w32::HDC dc = W2D_GetTargetDC();
    if (dc && text) {
        const std::string utf8 = Win_TextToUtf8(text);
        w32::RECT box = rect;
        w32::DrawTextA(dc, utf8.c_str(), static_cast<int>(utf8.size()), &box,
                       w32::DT_WORDBREAK | w32::DT_NOPREFIX | AlignmentFormat(alignment));
    }
    return 1;
}

int16_t W2D_EditTextInPlace(int16_t windowIndex, const TextStyle& style, int16_t alignment,
                            const w32::RECT& rect, char* buffer, int32_t size, bool stopAtEnter) {
    w32::HWND hwnd = Win_GetAppWindow(windowIndex);
    if (!buffer || size <= 1 || !hwnd)
        return 0;
    W2D_SetTargetDC(w32::GetDC(hwnd));
    SelectStyleFont(style);
    const w32::DWORD align = alignment == kAlignCentre
                                 ? w32::ES_CENTER
                                 : (alignment == kAlignRight ? w32::ES_RIGHT : w32::ES_LEFT);
    w32::HWND edit = w32::CreateWindowExA(
        0, w32::WC_EDIT, "",
        w32::WS_CHILD | w32::WS_VISIBLE | w32::WS_BORDER | w32::ES_MULTILINE |
            w32::ES_WANTRETURN | align,
        rect.left - 4, rect.top - 6, (rect.right - rect.left) + 8, (rect.bottom - rect.top) + 12,
        hwnd, reinterpret_cast<w32::HMENU>(static_cast<uintptr_t>(kEditInPlaceId)), nullptr,
        nullptr);
    if (!edit)
        return 0;
    w32::HFONT font = CreateStyleFont(style);
    if (font)
        w32::SendMessageA(edit, w32::WM_SETFONT, reinterpret_cast<w32::WPARAM>(font), 1);
    w32::SendMessageA(edit, w32::EM_LIMITTEXT, static_cast<w32::WPARAM>(size - 1), 0);
    // The buffer need not be terminated within its size.
    const std::string start(buffer, strnlen(buffer, static_cast<size_t>(size)));
    const std::string startUtf8 = Win_TextToUtf8(start.c_str());
    w32::SetWindowTextA(edit, startUtf8.c_str());
    w32::SetFocus(edit);
    w32::UpdateWindow(edit);
    w32::MSG msg;
    while (w32::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (IsMousePressMessage(msg.message) && msg.hwnd != edit)
            break;
        if (stopAtEnter && msg.message == w32::WM_CHAR && msg.wParam == '\r')
            break;
        w32::TranslateMessage(&msg);
        w32::DispatchMessageA(&msg);
        if (!w32::IsWindow(edit))
            break;
    }
    if (msg.message == w32::WM_QUIT)
        w32::PostQuitMessage(static_cast<int>(msg.wParam));
    if (w32::IsWindow(edit)) {
        const int length = static_cast<int>(w32::GetWindowTextLengthA(edit));
        std::string utf8(static_cast<size_t>(length) + 1, '\0');
        w32::GetWindowTextA(edit, utf8.data(), length + 1);
        utf8.resize(std::strlen(utf8.c_str()));
        const std::string text = Utf8ToText(utf8);
        const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        w32::DestroyWindow(edit);
    }
    if (font)
        w32::DeleteObject(font);
    return 1;
}

bool TEXT_BuildGlyphOutlines(const TextStyle& style, const char* text,
                             std::vector<OutlineChar>& chars, int32_t row) {
    if (!text)
        return true;
    // Outlines need a DC; without a target a memory DC serves for the call.
    w32::HDC own = nullptr;
    if (!W2D_GetTargetDC()) {
        own = w32::CreateCompatibleDC(nullptr);
        W2D_SetTargetDC(own);
    }
    W2D_SelectFont(FONT_FindIndexById(style.fontId), kGlyphOutlineHeight, style.flags);
    w32::HDC dc = W2D_GetTargetDC();
    const w32::MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    bool ok = dc != nullptr;
    int32_t advance = 0;
    const size_t length = std::strlen(text);
    for (size_t i = 0; ok && i < length; ++i) {
        const auto ch = static_cast<unsigned char>(text[i]);
        const w32::UINT code = Win_CharToUnicode(ch);
        w32::GLYPHMETRICS gm;
        const w32::DWORD needed = w32::GetGlyphOutlineA(dc, code, w32::GGO_NATIVE, &gm, 0, nullptr,
                                                        &identity);
        if (needed == w32::GDI_ERROR) {
            ok = false;
            break;
        }
        std::vector<uint8_t> data(needed);
        const w32::DWORD got = needed ? w32::GetGlyphOutlineA(dc, code, w32::GGO_NATIVE, &gm,
                                                              needed, data.data(), &identity)
                                      : 0;
        if (got != needed) {
            w32::MessageBoxA(nullptr, "Can't get Glyph Outline", "TrueType Fonts", w32::MB_OK);
            ok = false;
            break;
        }
        // Parse the polygons: every curve point with its on-curve flag, the start point closing
        // the contour.
        std::vector<OutlineContour> contours;
        size_t at = 0;
        while (at + sizeof(w32::TTPOLYGONHEADER) <= data.size()) {
            w32::TTPOLYGONHEADER header;
            std::memcpy(&header, data.data() + at, sizeof header);
            if (header.cb < sizeof header || at + header.cb > data.size())
                break;
            const size_t end = at + header.cb;
            OutlineContour contour;
            if (header.dwType == w32::TT_POLYGON_TYPE) {
                size_t c = at + sizeof header;
                while (c + 4 <= end) {
                    w32::WORD type = 0, count = 0;
                    std::memcpy(&type, data.data() + c, 2);
                    std::memcpy(&count, data.data() + c + 2, 2);
                    c += 4;
                    for (w32::WORD k = 0; k < count && c + sizeof(w32::POINTFX) <= end; ++k) {
                        w32::POINTFX p;
                        std::memcpy(&p, data.data() + c, sizeof p);
                        c += sizeof p;
                        contour.points.push_back(static_cast<float>(RoundFixed(p.x) + advance));
                        contour.points.push_back(static_cast<float>(RoundFixed(p.y)));
                        contour.points.push_back(0.0f);
                        contour.onCurve.push_back(
                            type == w32::TT_PRIM_LINE || k + 1 == count ? 1 : 0);
                    }
                }
                contour.points.push_back(static_cast<float>(header.pfxStart.x.value + advance));
                contour.points.push_back(static_cast<float>(header.pfxStart.y.value));
                contour.points.push_back(0.0f);
                contour.onCurve.push_back(1);
                contour.count = static_cast<int32_t>(contour.onCurve.size());
                contours.push_back(std::move(contour));
            }
            at = end;
        }
        // The contour holding the leftmost point is the outer one and goes first.
        float leftmost = 100000.0f;
        size_t outer = 0;
        for (size_t k = 0; k < contours.size(); ++k)
            for (int32_t q = 0; q < contours[k].count; ++q)
                if (contours[k].points[static_cast<size_t>(q) * 3] < leftmost) {
                    leftmost = contours[k].points[static_cast<size_t>(q) * 3];
                    outer = k;
                }
        const bool allOuter = AllOuterCharacter(ch);
        for (size_t k = 0; k < contours.size(); ++k)
            contours[k].hole = !allOuter && k != outer;
        if (!contours.empty() && outer != 0)
            std::swap(contours[0], contours[outer]);
        const size_t slot = row < 0 ? i : static_cast<size_t>(row) + i;
        if (chars.size() <= slot)
            chars.resize(slot + 1);
        OutlineChar& record = chars[slot];
        if (record.allocated < static_cast<int32_t>(contours.size()) ||
            record.contours.size() < contours.size()) {
            record.contours.assign(contours.size(), OutlineContour());
            record.allocated = static_cast<int32_t>(contours.size());
        }
        for (size_t k = 0; k < record.contours.size(); ++k)
            record.contours[k] = k < contours.size() ? std::move(contours[k]) : OutlineContour();
        record.count = static_cast<int32_t>(contours.size());
        char one[2] = {static_cast<char>(ch), 0};
        advance += W2D_GetTextExtent(one, nullptr);
    }
    if (own) {
        W2D_SetTargetDC(nullptr);
        w32::DeleteDC(own);
    }
    return ok;
}

namespace {

// The texts' metrics through the window layer's fonts (the stroke font as the entities answer
// it). Without a target a memory DC serves for the call.
class WindowTextMetrics : public TextMetrics {
public:
    bool FontAscentDescent(int16_t fontId, int16_t pixelHeight, uint8_t flags, int16_t* ascent,
                           int16_t* descent) override {
        if (fontId == kFontPlotterId)
            return TextMetrics::FontAscentDescent(fontId, pixelHeight, flags, ascent, descent);
        OwnTarget target;
        W2D_SelectFont(FONT_FindIndexById(fontId), pixelHeight, flags);
        int16_t height = 0, up = 0;
        if (!W2D_GetTextMetrics(&height, &up))
            return false;
        if (ascent)
            *ascent = up;
        if (descent)
            *descent = static_cast<int16_t>(height - up);
        return true;
    }
    int32_t TextWidth(const TextStyle& style, const char* text) override {
        if (style.fontId == kFontPlotterId)
            return TextMetrics::TextWidth(style, text);
        OwnTarget target;
        if (!W2D_GetTargetDC())
            return -1;
        return W2D_MeasureText(style, text, nullptr);
    }

    bool GlyphOutlines(const TextStyle& style, const char* text, TextGlyph* records,
                       int32_t count) override {
        if (style.fontId == kFontPlotterId || !text || !records)
            return false;
        // Line breaks have no outlines of their own: they are laid out as blanks.
        std::string characters(text);
        std::replace(characters.begin(), characters.end(), '\r', ' ');
        std::replace(characters.begin(), characters.end(), '\n', ' ');
        std::vector<OutlineChar> chars;
        if (!TEXT_BuildGlyphOutlines(style, characters.c_str(), chars, -1))
            return false;
        const int32_t n = std::min<int32_t>(count, static_cast<int32_t>(characters.size()));
        for (int32_t k = 0; k < n; ++k) {
            TextGlyph& glyph = records[k];
            for (int32_t c = 0; glyph.contours && c < glyph.contourCount; ++c) {
                MemFree(glyph.contours[c].points);
                MemFree(glyph.contours[c].pointFlags);
            }
            MemFree(glyph.contours);
            glyph = TextGlyph{};
            if (static_cast<size_t>(k) >= chars.size() || chars[static_cast<size_t>(k)].count <= 0)
                continue;
            const OutlineChar& from = chars[static_cast<size_t>(k)];
            auto* contours = static_cast<GlyphContour*>(
                MemAlloc(sizeof(GlyphContour) * static_cast<size_t>(from.count)));
            if (!contours)
                return false;
            glyph.contours = contours;
            glyph.contourCount = from.count;
            for (int32_t c = 0; c < from.count; ++c) {
                const OutlineContour& source = from.contours[static_cast<size_t>(c)];
                GlyphContour& target = contours[c];
                target = GlyphContour{};
                const auto points = static_cast<size_t>(std::max(source.count, 0));
                target.points = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * std::max<size_t>(points, 1)));
                target.pointFlags = static_cast<uint8_t*>(MemAlloc(std::max<size_t>(points, 1)));
                if (!target.points || !target.pointFlags)
                    return false;
                for (size_t q = 0; q < points; ++q) {
                    target.points[q] = DPt3D(source.points[q * 3], source.points[q * 3 + 1], 0.0f);
                    target.pointFlags[q] = source.onCurve[q];
                }
                target.pointCount = static_cast<int32_t>(points);
                target.isHole = source.hole ? 1 : 0;
            }
        }
        return true;
    }

private:
    struct OwnTarget {
        OwnTarget() {
            if (!W2D_GetTargetDC()) {
                own = w32::CreateCompatibleDC(nullptr);
                W2D_SetTargetDC(own);
            }
        }
        ~OwnTarget() {
            if (own) {
                W2D_SetTargetDC(nullptr);
                w32::DeleteDC(own);
            }
        }
        w32::HDC own = nullptr;
    };
};

}  // namespace

TextMetrics& Win_TextMetrics() {
    static WindowTextMetrics metrics;
    return metrics;
}
