// The stroke font's glyph table and its reader of "plotter.txt" (numbers read locale-free).
#include "entities/stroke_font.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "base/memory.h"

namespace {

// Holds the stroke glyphs by character code and fills them from text. Each load first frees the
// whole table, then Parse puts in one glyph after another, and a missing space is added last. The
// table owns its glyphs and all their arrays, so a pointer from StrokeFont_Glyph is good only
// until the next load or free. Malformed input ends the parsing but keeps what was read before it.
StrokeGlyph* gGlyphs[kStrokeGlyphCodes] = {};

constexpr size_t kMaxLine = 249;

// Also frees a half-read glyph: strokeCount counts just the strokes whose arrays exist, and the
// loop relies on that.
void FreeGlyph(StrokeGlyph* glyph) {
    if (!glyph)
        return;
    if (glyph->strokes) {
        for (int32_t s = 0; s < glyph->strokeCount; ++s) {
            MemFree(glyph->strokes[s].points);
            MemFree(glyph->strokes[s].flags);
        }
        MemFree(glyph->strokes);
    }
    MemFree(glyph);
}

// Makes room for the strokes but leaves strokeCount at 0; Parse raises it stroke by stroke. A
// count of 0 leaves the strokes pointer null.
StrokeGlyph* NewGlyph(int32_t strokeCount) {
    auto* glyph = static_cast<StrokeGlyph*>(MemAlloc(sizeof(StrokeGlyph)));
    if (!glyph)
        return nullptr;
    *glyph = StrokeGlyph{};
    if (strokeCount > 0) {
        const size_t bytes = sizeof(GlyphStroke) * static_cast<size_t>(strokeCount);
        glyph->strokes = static_cast<GlyphStroke*>(MemAlloc(bytes));
        if (!glyph->strokes) {
            MemFree(glyph);
            return nullptr;
        }
        for (int32_t s = 0; s < strokeCount; ++s)
            glyph->strokes[s] = GlyphStroke{};
    }
    return glyph;
}

// Reads the text: lines for the headers, free-format numbers for the coordinates.
class Reader {
public:
    // Keeps pointers into the caller's text, which must outlive the reader.
    Reader(const char* text, size_t length) : p_(text), end_(text + length) {}

    // The next line (at most 249 characters; the rest of a longer one is skipped). False at the
    // end of the text.
    bool Line(std::string& line) {
        line.clear();
        if (p_ >= end_)
            return false;
        while (p_ < end_ && *p_ != '\n' && *p_ != '\r') {
            if (line.size() < kMaxLine)
                line.push_back(*p_);
            ++p_;
        }
        // Takes CR, LF or the pair CR LF as one line end, so a file read in binary mode needs no
        // conversion.
        if (p_ < end_ && *p_ == '\r')
            ++p_;
        if (p_ < end_ && *p_ == '\n')
            ++p_;
        return true;
    }

    // The next number of free-format text (line ends included); false when none can be read.
    bool Number(float* value) {
        // from_chars skips no leading blanks itself. Line ends count as blanks here, so a stroke's
        // coordinates may be spread over lines in any way.
        SkipBlanks();
        const auto [next, ec] = std::from_chars(p_, end_, *value);
        if (ec != std::errc() || next == p_)
            return false;
        p_ = next;
        return true;
    }

    void SkipBlanks() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r' ||
                             *p_ == '\f' || *p_ == '\v'))
            ++p_;
    }

private:
    const char* p_;
    const char* end_;
};

// Integers and floats from the start of a line, blanks between them; false when one is missing.
bool ParseShorts(const std::string& line, int32_t* values, int count) {
    const char* p = line.data();
    const char* end = p + line.size();
    for (int k = 0; k < count; ++k) {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        // from_chars refuses a leading plus sign, so it is stepped over: "+3 1" gives 3 and 1.
        if (p < end && *p == '+')
            ++p;
        const auto [next, ec] = std::from_chars(p, end, values[k]);
        if (ec != std::errc() || next == p)
            return false;
        p = next;
    }
    return true;
}

// Reads the code, then walks over the same digits again to reach the advance: "65 0.6" gives code
// 65 and advance 0.6.
bool ParseHeader(const std::string& line, int32_t* code, float* advance) {
    if (!ParseShorts(line, code, 1))
        return false;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    while (p < end && (*p == '-' || *p == '+' || (*p >= '0' && *p <= '9')))
        ++p;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const auto [next, ec] = std::from_chars(p, end, *advance);
    return ec == std::errc() && next != p;
}

// The mark may stand in the first or second column. Parse tests for it only where a glyph's header
// is due, not between the strokes.
bool IsComment(const std::string& line) {
    return (!line.empty() && line[0] == '#') || (line.size() > 1 && line[1] == '#');
}

void GiveSpaceGlyph() {
    if (!gGlyphs[32])
        gGlyphs[32] = NewGlyph(0);
}

// Reads glyph after glyph: a line with code and advance, a line with the stroke count, then for
// each stroke a line with point count and flag mode, followed by its coordinates. A blank line in
// place of a glyph header fails to parse and ends the reading.
void Parse(Reader& in) {
    std::string line;
    for (;;) {
        if (!in.Line(line))
            break;
        if (IsComment(line))
            continue;
        int32_t code = 0;
        float advance = 0.0f;
        if (!ParseHeader(line, &code, &advance))
            break;
        if (code < 0 || code >= kStrokeGlyphCodes) {
            in.Line(line);
            break;
        }
        int32_t count = 0;
        if (!in.Line(line) || !ParseShorts(line, &count, 1) || count < 0 || count > kStrokeMaxStrokes)
            break;
        StrokeGlyph* glyph = NewGlyph(count);
        if (!glyph)
            break;
        // The earlier glyph of this code is freed only once its replacement exists; without memory
        // it stays in the table.
        FreeGlyph(gGlyphs[code]);
        gGlyphs[code] = glyph;
        bool ok = true;
        for (int32_t s = 0; s < count && ok; ++s) {
            int32_t header[2] = {0, 0};
            ok = in.Line(line) && ParseShorts(line, header, 2) && header[0] >= 0 &&
                 header[0] <= kStrokeMaxPoints;
            if (!ok)
                break;
            GlyphStroke& stroke = glyph->strokes[s];
            // Room for all 40 points is made whatever the count, so indexes up to 39 stay within
            // the arrays.
            stroke.points = static_cast<DPt3D*>(MemAlloc(sizeof(DPt3D) * kStrokeMaxPoints));
            stroke.flags = static_cast<uint8_t*>(MemAlloc(kStrokeMaxPoints));
            if (!stroke.points || !stroke.flags) {
                MemFree(stroke.points);
                MemFree(stroke.flags);
                stroke = GlyphStroke{};
                ok = false;
                break;
            }
            // Raised only now that both arrays are in place, so that FreeGlyph and the lookups do
            // not meet a stroke without them.
            glyph->strokeCount = static_cast<uint8_t>(s + 1);
            std::memset(static_cast<void*>(stroke.points), 0, sizeof(DPt3D) * kStrokeMaxPoints);
            std::memset(stroke.flags, 0, kStrokeMaxPoints);
            // Set even when the stroke has no points, because StrokeFont_Advance reads the advance
            // from the first stroke although the points may belong to a later one.
            stroke.points[0].z = advance;
            const int32_t n = header[0];
            stroke.pointCount = static_cast<uint8_t>(n);
            // Flag mode 1 marks every point as on the stroke, mode 2 every second one, any other
            // none: five points in mode 2 give 1, 0, 1, 0, 1.
            for (int32_t k = 0; k < n; ++k)
                stroke.flags[k] = header[1] == 1 ? 1 : (header[1] == 2 ? ((k % 2) == 0 ? 1 : 0) : 0);
            for (int32_t k = 0; k < n && ok; ++k) {
                float x = 0.0f, y = 0.0f;
                ok = in.Number(&x) && in.Number(&y);
                // The file counts in text heights and the table in 120 units a height, so 0.5
                // becomes 60.
                if (ok)
                    stroke.points[k] = DPt3D(x * 120.0f, y * 120.0f, advance);
            }
            // A stroke that breaks off counts as having no points; the strokes before it remain
            // usable.
            if (!ok)
                stroke.pointCount = 0;
            // Swallows the line end after the last coordinate; otherwise the next Line would
            // return an empty rest and be taken for a header.
            in.SkipBlanks();
        }
        if (!ok)
            break;
    }
}

}  // namespace

void PlotterFonts_Free() {
    for (StrokeGlyph*& glyph : gGlyphs) {
        FreeGlyph(glyph);
        glyph = nullptr;
    }
}

void PlotterFonts_LoadText(const char* text, size_t length) {
    PlotterFonts_Free();
    if (text) {
        Reader in(text, length);
        Parse(in);
    }
    // Runs after the parsing, so a space glyph given by the text is kept.
    GiveSpaceGlyph();
}

void PlotterFonts_LoadFile(const char* path) {
    // A null or empty path is treated like a missing file.
    std::FILE* f = path && *path ? std::fopen(path, "rb") : nullptr;
    if (!f) {
        PlotterFonts_LoadText(nullptr, 0);
        return;
    }
    std::vector<char> bytes;
    char chunk[4096];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(f);
    PlotterFonts_LoadText(bytes.data(), bytes.size());
}

void PlotterFonts_Load() {
    std::string path;
    FILE_GetFolderPath(path, 2, "plotter.txt");
    PlotterFonts_LoadFile(path.c_str());
}

const StrokeGlyph* StrokeFont_Glyph(int32_t code) {
    if (code < 0 || code >= kStrokeGlyphCodes)
        return nullptr;
    return gGlyphs[code];
}

double StrokeFont_Advance(unsigned char code) {
    const StrokeGlyph* glyph = StrokeFont_Glyph(code);
    // The space has its fixed advance even when the file defines a glyph for it.
    if (code == ' ' || !glyph || !glyph->strokes)
        return kStrokeSpaceAdvance;
    for (int32_t s = 0; s < glyph->strokeCount; ++s)
        if (glyph->strokes[s].pointCount > 0 && glyph->strokes[0].points)
            return glyph->strokes[0].points[0].z;
    return kStrokeSpaceAdvance;
}

double StrokeFont_TextWidth(const char* text, double height) {
    double width = 0.0;
    // Read as unsigned, so that codes above 127 do not turn negative. A null text counts as empty.
    // Two spaces at height 2 measure 2 * 0.7 * 2 = 2.8.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
        width += height * StrokeFont_Advance(*p);
    return width;
}
