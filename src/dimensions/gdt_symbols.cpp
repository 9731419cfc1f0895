// The tolerance symbol table: 37 fixed key names, their character codes read once per run from
// gdt.ini in the program's settings, and the symbol font's name and font-table index.
#include "dimensions/gdt_symbols.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "entities/app_fonts.h"
#include "platform/w32/gdi.h"

namespace {

// Serves the tolerance symbols' characters and the symbol font from three function-local statics:
// the table, the font name and the font index. Each carries its own mark for not loaded: code -1
// in entry 0, an empty name, index 0. Loading the table loads the font name first, because that
// name is the section of the file the codes are read from. The reset puts all three marks back, so
// the next call reads the file again.
constexpr int16_t kGdtFileId = 9;
constexpr size_t kMaxFontName = 63;
constexpr const char* kDefaultFontName = "CyberMetricsGDT";

struct GDTSymbol {
    const char* keyName;
    int16_t charCode = -1;
    char charText[2] = {0, 0};
};

std::array<GDTSymbol, kGdtSymbolCount> MakeTable() {
    // The position in this list is the index callers pass, so 3 means "Diameter"; inserting or
    // reordering names changes what the indexes yield.
    const char* names[kGdtSymbolCount] = {
        "PlusMinus",   "Between",      "CtrBore",      "Diameter",     "ContRadius",
        "ModFreeState", "SphDiameter", "SphRadius",    "Radius",       "ModLeastMC",
        "ModMaxMC",    "DimOrigin",    "ProjTolZone",  "RegardlessFS", "StatTol",
        "TangentPln",  "NumTimes",     "AllAround",    "DepthDeep",    "CtrSink",
        "Flatness",    "Straightness", "Circularity",  "Cylindricity", "Angularity",
        "Perpendicularity", "Parallelism", "Position", "ProfileSurf",  "ProfileLine",
        "CircRunout",  "TotRunout",    "Symmetry",     "Concentricity", "Square",
        "ConicalTaper", "Slope"};
    std::array<GDTSymbol, kGdtSymbolCount> table{};
    for (int16_t i = 0; i < kGdtSymbolCount; ++i)
        table[static_cast<size_t>(i)].keyName = names[i];
    return table;
}

std::array<GDTSymbol, kGdtSymbolCount>& Table() {
    static std::array<GDTSymbol, kGdtSymbolCount> table = MakeTable();
    return table;
}

std::string& FontName() {
    static std::string name;
    return name;
}

int16_t& FontIndex() {
    static int16_t index = 0;
    return index;
}

std::string GdtIniPath() {
    std::string path;
    FILE_GetIniFilePath(path, 2, kGdtFileId);
    return path;
}

void LoadFontName() {
    if (!FontName().empty())
        return;
    IniFile ini(GdtIniPath(), false);
    std::string name = ini.GetString("_Header_", "FontName", std::string(kDefaultFontName));
    if (name.size() > kMaxFontName)
        name.resize(kMaxFontName);
    // A blank name in the file gives the default too, since an empty name counts as not loaded and
    // the file would be read again at each call.
    FontName() = name.empty() ? std::string(kDefaultFontName) : name;
}

// A missing file or key gives code 0 and an empty text; the table is read once per run.
void LoadSymbolTable() {
    LoadFontName();
    IniFile ini(GdtIniPath(), false);
    for (GDTSymbol& s : Table()) {
        // The fallback is 0 rather than -1, so a file without the first key still marks the table
        // as loaded.
        const int16_t code = ini.GetINT16(FontName().c_str(), s.keyName, 0);
        s.charCode = code;
        // Only the low byte becomes text: code 321 (0x141) gives the character 0x41, while
        // charCode keeps 321.
        s.charText[0] = static_cast<char>(code & 0xFF);
        s.charText[1] = 0;
    }
}

const GDTSymbol* Symbol(int16_t index) {
    if (index < 0 || index >= kGdtSymbolCount)
        return nullptr;
    if (Table()[0].charCode == -1)
        LoadSymbolTable();
    return &Table()[static_cast<size_t>(index)];
}

}  // namespace

const char* GDT_GetSymbol(int16_t index) {
    const GDTSymbol* s = Symbol(index);
    return s ? s->charText : nullptr;
}

const char* GDT_GetSymbolKey(int16_t index) {
    // The key names are compiled in, so this lookup does not make the file be read.
    return index < 0 || index >= kGdtSymbolCount ? nullptr : Table()[static_cast<size_t>(index)].keyName;
}

int16_t GDT_GetSymbolCode(int16_t index) {
    const GDTSymbol* s = Symbol(index);
    return s ? s->charCode : -1;
}

const char* GDT_GetFontName(char* buffer, size_t size) {
    LoadFontName();
    if (buffer && size > 0)
        std::snprintf(buffer, size, "%s", FontName().c_str());
    return FontName().c_str();
}

int16_t GDT_GetSymbolFont() {
    if (FontIndex() == 0)
        FontIndex() = FONT_FindByName(GDT_GetFontName());
    return FontIndex();
}

w32::HFONT GDT_CreateSymbolHFont(int16_t style, int16_t size) {
    const int height = std::max<int>(size, 4);
    // A negative height asks GDI for the character height rather than the cell height. Style 3
    // gives weight 700 and italics.
    return w32::CreateFontA(-height, 0, 0, 0, (style & 1) ? 700 : 400, (style & 2) ? 1 : 0, 0, 0,
                            0, 0, 0, 0, 0, GDT_GetFontName());
}

void GDT_ResetSymbolTable() {
    for (GDTSymbol& s : Table()) {
        s.charCode = -1;
        s.charText[0] = 0;
    }
    // Pointers handed out earlier by GDT_GetFontName must not be used after this.
    FontName().clear();
    FontIndex() = 0;
}
