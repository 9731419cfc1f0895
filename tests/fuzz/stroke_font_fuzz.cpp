// libFuzzer target for the stroke font file and the font substitution file: any bytes read as
// "plotter.txt" never crash and leave every stroke within its 40 points; any bytes as the
// substitution file answer a font id of the table for any name, without a loop.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "fuzz_temp_folder.h"
#include "base/win_folders.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"

namespace {

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    PlotterFonts_LoadText(reinterpret_cast<const char*>(data), size);
    for (int32_t code = 0; code < kStrokeGlyphCodes; ++code) {
        const StrokeGlyph* glyph = StrokeFont_Glyph(code);
        if (!glyph)
            continue;
        if (glyph->strokeCount > kStrokeMaxStrokes || (glyph->strokeCount > 0 && !glyph->strokes))
            std::abort();
        for (int32_t s = 0; s < glyph->strokeCount; ++s)
            if (glyph->strokes[s].pointCount > kStrokeMaxPoints)
                std::abort();
    }
    if (!StrokeFont_Glyph(32))
        std::abort();
    PlotterFonts_Free();

    // The same bytes as the substitution file of the Environ folder.
    static const std::string root = zdfuzz::TempFolder("fonts");
    static const bool tree = [] {
        std::error_code ec;
        std::filesystem::create_directories(root + "/bin", ec);
        std::filesystem::create_directories(root + "/Environ", ec);
        WINF_SetProgramDir(root + "/bin/");
        return true;
    }();
    (void)tree;
    if (!WriteBytes(root + "/Environ/fonts", data, size))
        return 0;
    FONT_ResetFaces();
    const std::string asked(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
    for (const char* name : {"Foo", "Arial", "", asked.c_str()}) {
        const int16_t id = FindFontByName(name);
        if (id != 0 && id != 2 && id != kFontPlotterId)
            std::abort();
    }
    return 0;
}
