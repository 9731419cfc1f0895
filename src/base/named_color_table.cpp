// The named colour table and its palette file. The file is read and written locale-free: three
// decimal numbers and the name, one colour a line.
#include "base/named_color_table.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <strings.h>
#include <system_error>
#include <vector>

#include "base/app_folders.h"
#include "base/istring.h"

// Keeps a fixed array of named colours and mirrors part of it in a palette file. The constructor
// layers three sources: a grey ramp over the filled slots, the basic colours over the first of
// them, then the colours of the palette file after those. FindOrAdd treats the first unnamed slot
// as the end of the table, so the ramp slots are given names too and added colours follow them.
// gFirstFileIndex, shared by reading and writing, decides which slot WritePaletteFile starts from.
// NamedColorTable_Create must run before gNamedColorTable is used.
NamedColorTable* gNamedColorTable = nullptr;

namespace {

std::string gPalettePathOverride;
// Set by ReadPaletteFile once the file is open, so the basic colours before that slot are not
// saved. While no file has been opened it is 0 and WritePaletteFile writes them too.
int32_t gFirstFileIndex = 0;

struct Basic {
    uint8_t r, g, b;
    uint32_t text;
    const char* fallback;
};
constexpr Basic kBasic[NamedColorTable::kBasicColors] = {
    {0, 0, 0, 546, "Black"},       {255, 255, 255, 547, "White"}, {255, 0, 0, 548, "Red"},
    {0, 0, 255, 550, "Blue"},      {0, 255, 0, 549, "Green"},     {0, 255, 255, 551, "Cyan"},
    {128, 128, 128, 552, "Gray"},  {255, 0, 255, 553, "Magenta"}, {255, 255, 0, 554, "Yellow"}};

std::string RgbText(int r, int g, int b) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d,%d,%d", r, g, b);
    return buf;
}

const char* BasicName(const Basic& b) {
    const char* text = gIString ? gIString->GetString(b.text) : "";
    // A language file without this text (or a placeholder) gives the English name.
    if (!text || !*text || text[0] == '[')
        return b.fallback;
    return text;
}

bool Within(const RGB8& a, int r, int g, int b, int tolerance) {
    return std::abs(a.red - r) <= tolerance && std::abs(a.green - g) <= tolerance &&
           std::abs(a.blue - b) <= tolerance;
}

// One line of at most kMaxLine characters; CR, LF or CR LF ends it. False at the end of file.
bool ReadLine(std::FILE* f, std::string* line) {
    line->clear();
    int c = std::fgetc(f);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n' && c != '\r') {
        // Characters past kMaxLine are read and dropped, so the rest of an overlong line is not
        // taken for the next one.
        if (line->size() < NamedColorTable::kMaxLine)
            line->push_back(static_cast<char>(c));
        c = std::fgetc(f);
    }
    if (c == '\r') {
        const int next = std::fgetc(f);
        // A lone CR also ends a line, so the character after it belongs to the next line and is
        // put back.
        if (next != '\n' && next != EOF)
            std::ungetc(next, f);
    }
    return true;
}

} // namespace

NamedColorTable::NamedColorTable() {
    for (Entry& e : entries_)
        e = Entry();
    for (int32_t i = 0; i < kFilledSlots; ++i) {
        // Rounds i * 255 / 256 to the nearest whole number: 100 gives 99.61, so 100, and 129 gives
        // 128.496, so 128.
        const double v = std::floor(i / 256.0 * 255.0 + 0.5);
        const auto g = static_cast<uint8_t>(v);
        SetEntry(i, g, g, g, nullptr);
    }
    for (int32_t i = 0; i < kBasicColors; ++i)
        SetEntry(i, kBasic[i].r, kBasic[i].g, kBasic[i].b, BasicName(kBasic[i]));
    // Runs last: it checks the file's colours against the ramp and the basic names already in
    // place, then overwrites ramp slots from kBasicColors on.
    ReadPaletteFile(kBasicColors);
    count_ = kFilledSlots;
}

const NamedColorTable::Entry& NamedColorTable::At(int32_t slot) const {
    static const Entry none;
    return slot >= 0 && slot < kSlots ? entries_[slot] : none;
}

bool NamedColorTable::SetEntry(int32_t slot, uint8_t red, uint8_t green, uint8_t blue,
                               const char* name) {
    if (slot < 0 || slot >= kSlots)
        return false;
    Entry& e = entries_[slot];
    e.colour = RGB8(red, green, blue);
    const std::string text = name ? std::string(name) : RgbText(red, green, blue);
    // strncpy leaves a long name without an end, so the last byte is set by hand; names are cut to
    // kNameSize - 1 bytes.
    std::strncpy(e.name, text.c_str(), kNameSize - 1);
    e.name[kNameSize - 1] = '\0';
    return true;
}

RGB8 NamedColorTable::GetColor(int32_t slot, int16_t* found) const {
    const bool ok = slot >= 0 && slot < kSlots;
    if (found)
        *found = ok ? 1 : 0;
    return ok ? entries_[slot].colour : RGB8(0, 0, 0);
}

int32_t NamedColorTable::FindByName(const char* name, int32_t fallback) const {
    if (!name)
        return fallback;
    for (int32_t i = 0; i < kSlots; ++i)
        if (strcasecmp(entries_[i].name, name) == 0)
            return i;
    return fallback;
}

int32_t NamedColorTable::FindOrAdd(int red, int green, int blue, int32_t mode, int tolerance) {
    for (int32_t i = 0; i < kSlots; ++i) {
        // An unnamed slot marks the end of the used ones. In kAddMode the colour is stored here
        // under its "r,g,b" text; with another mode nothing is stored and the mode itself is the
        // answer, as with the -1 passed by ReadPaletteFile.
        if (entries_[i].name[0] == '\0') {
            if (mode != kAddMode)
                return mode;
            SetEntry(i, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                     static_cast<uint8_t>(blue), nullptr);
            return i;
        }
        if (Within(entries_[i].colour, red, green, blue, tolerance))
            return i;
    }
    return mode == kAddMode ? -1 : mode;
}

int32_t NamedColorTable::FindByColor(const RGB8& colour, int32_t mode, int tolerance) {
    return FindOrAdd(colour.red, colour.green, colour.blue, mode, tolerance);
}

std::string NamedColorTable::GetColorName(const RGB8& colour, int tolerance) const {
    for (int32_t i = 0; i < kSlots; ++i)
        if (entries_[i].name[0] != '\0' &&
            Within(entries_[i].colour, colour.red, colour.green, colour.blue, tolerance))
            return entries_[i].name;
    return RgbText(colour.red, colour.green, colour.blue);
}

const char* NamedColorTable::GetColorName(const RGB8& colour, char* buffer, size_t size,
                                          int tolerance) {
    // The member buffer is reused, so a result returned from it holds only until the next such
    // call.
    if (!buffer || size == 0) {
        buffer = nameBuffer_;
        size = sizeof nameBuffer_;
    }
    std::string text = RgbText(colour.red, colour.green, colour.blue);
    for (int32_t i = 0; i < kSlots; ++i)
        if (entries_[i].name[0] != '\0' &&
            Within(entries_[i].colour, colour.red, colour.green, colour.blue, tolerance)) {
            text = entries_[i].name;
            break;
        }
    std::strncpy(buffer, text.c_str(), size - 1);
    buffer[size - 1] = '\0';
    return buffer;
}

bool NamedColorTable::ReadPaletteFile(int32_t first) {
    if (first < 0 || first >= kFilledSlots)
        return false;
    const std::string path = PalettePath();
    if (path.empty())
        return false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    gFirstFileIndex = first;
    std::string line;
    int32_t slot = first;
    while (slot < kFilledSlots && ReadLine(f, &line)) {
        if (line.find('!') != std::string::npos)
            continue;
        // The name follows the leading run of digits and white space.
        size_t at = 0;
        while (at < line.size() &&
               (std::isdigit(static_cast<unsigned char>(line[at])) ||
                std::isspace(static_cast<unsigned char>(line[at]))))
            ++at;
        const std::string name = line.substr(at);
        // The first three space-separated tokens are red, green and blue.
        std::vector<std::string> tokens;
        size_t p = 0;
        while (tokens.size() < 3 && p < line.size()) {
            while (p < line.size() && line[p] == ' ')
                ++p;
            const size_t start = p;
            while (p < line.size() && line[p] != ' ')
                ++p;
            if (p > start)
                tokens.push_back(line.substr(start, p - start));
        }
        if (tokens.size() < 3)
            continue;
        // atoi reads "010" as decimal 10, and the mask keeps the low byte, so 256 becomes 0.
        const int r = std::atoi(tokens[0].c_str()) & 0xFF;
        const int g = std::atoi(tokens[1].c_str()) & 0xFF;
        const int b = std::atoi(tokens[2].c_str()) & 0xFF;
        // c is the slot with this exact colour, d the slot with this name, -1 for none. If both
        // are the same slot, the line adds nothing and is skipped without using up a slot. If the
        // name belongs to another slot, the numbers are added to it: "200 0 0 Red", with Red
        // already at 255,0,0, is stored as "Red (200,0,0)".
        const int32_t c = FindOrAdd(r, g, b, -1, 0);
        const int32_t d = FindByName(name.c_str(), -1);
        if (c >= 0 && c == d)
            continue;
        std::string stored = name;
        if (d >= 0)
            stored = name + " (" + RgbText(r, g, b) + ")";
        SetEntry(slot, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                 stored.c_str());
        ++slot;
    }
    std::fclose(f);
    return true;
}

bool NamedColorTable::WritePaletteFile() const {
    const std::string path = PalettePath();
    if (path.empty())
        return false;
    // A failed write must not cost the user the palette: write a temporary file beside it and
    // put it in place only when every line reached the disk.
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    for (int32_t i = gFirstFileIndex; i < kFilledSlots && ok; ++i) {
        const Entry& e = entries_[i];
        // A colour named by its own "r,g,b" text (the grey ramp) cannot be read back: its name
        // starts with digits, which the reader takes for numbers. It is left out and the
        // reader's table keeps its ramp colour there.
        if (RgbText(e.colour.red, e.colour.green, e.colour.blue) == e.name)
            continue;
        ok = std::fprintf(f, "%03d %03d %03d %s\n", e.colour.red, e.colour.green, e.colour.blue,
                          e.name) > 0;
    }
    // The calls stand before ok in these conditions so that the file is flushed and closed even
    // after a line failed.
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) {
        // With ec given, a failed rename sets it instead of throwing; the old palette then stays
        // and the temporary file is removed.
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok)
        std::filesystem::remove(temp, ec);
    return ok;
}

void NamedColorTable::ClearAddedColors() {
    // Empties only the slots after the filled ones, so FindOrAdd again finds its first unnamed
    // slot there.
    for (int32_t i = kFilledSlots; i < kSlots; ++i)
        entries_[i] = Entry();
}

void NamedColorTable::SetPalettePath(const std::string& path) { gPalettePathOverride = path; }

std::string NamedColorTable::PalettePath() {
    if (!gPalettePathOverride.empty())
        return gPalettePathOverride;
    std::string path;
    FILE_GetIniFilePath(path, 2, 3);
    return path;
}

int32_t NamedColorTable::FirstFileIndex() { return gFirstFileIndex; }

void NamedColorTable_Create() {
    delete gNamedColorTable;
    // Reset before the constructor runs, because reading the palette file there sets it again.
    gFirstFileIndex = 0;
    gNamedColorTable = new NamedColorTable();
}

void NamedColorTable_Delete() {
    delete gNamedColorTable;
    gNamedColorTable = nullptr;
}

char* ColorText(int red, int green, int blue, char* buffer, size_t size, const char* prefix,
                const char* suffix) {
    if (!buffer || size == 0)
        return buffer;
    const std::string text =
        std::string(prefix ? prefix : "") + RgbText(red, green, blue) + (suffix ? suffix : "");
    // Room for the closing zero is counted: "255,0,0" has 7 characters and needs a size of 8. A
    // text that does not fit is replaced by an empty one, not cut: a shortened number would read
    // as another colour.
    if (text.size() + 1 > size) {
        buffer[0] = '\0';
        return buffer;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

char* ColorTextRGB(const RGB8& colour, char* buffer, size_t size, const char* prefix,
                   const char* suffix) {
    return ColorText(colour.red, colour.green, colour.blue, buffer, size, prefix, suffix);
}
