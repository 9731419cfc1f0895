// Benchmarks of text layout: the glyph records of a 255-character text in the stroke font and
// in an outline font (Arial through the window layer's outlines; run with
// QT_QPA_PLATFORM=offscreen without a display).
#include <benchmark/benchmark.h>

#include <string>

#include "base/win_folders.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "entities/text_metrics.h"
#include "shell/win_fonts.h"

namespace {

std::string Text255() {
    const std::string words = "Zandor lays out the quick brown fox jumping over 13 lazy dogs. ";
    std::string text;
    while (text.size() < 255)
        text += words;
    return text.substr(0, 255);
}

// Lays out the 255-character text at 30 degrees in the font, over and over.
void LayOut(benchmark::State& state, int16_t fontId) {
    TextClass text(Pt3D(0, 0, 0));
    text.SetFontId(fontId);
    text.SetAngle(30);
    text.SetText(Text255().c_str());
    for (auto _ : state) {
        text.FreeGlyphs();
        text.RegenerateGlyphs();
        benchmark::DoNotOptimize(text.glyphs);
    }
    state.SetItemsProcessed(state.iterations() * 255);
}

void BM_TextLayoutStrokeFont(benchmark::State& state) {
    PlotterFonts_LoadFile((std::string(WINF_GetProgramDir()) + "tree/Environ/plotter.txt").c_str());
    LayOut(state, kFontPlotterId);
    PlotterFonts_Free();
}
BENCHMARK(BM_TextLayoutStrokeFont)->Unit(benchmark::kMicrosecond);

void BM_TextLayoutOutlineFont(benchmark::State& state) {
    FONT_ResetFaces();  // Arial, which the platform maps to Liberation Sans
    Text_InstallMetrics(&Win_TextMetrics());
    LayOut(state, FindFontByName("Arial"));
    Text_InstallMetrics(nullptr);
}
BENCHMARK(BM_TextLayoutOutlineFont)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
