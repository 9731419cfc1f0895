// Benchmarks of texts: the glyph records of a 255-character text in the stroke font and in an
// outline font (Arial through the window layer's outlines; run with QT_QPA_PLATFORM=offscreen
// without a display), and the drawing of 1,000 texts in a view.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "base/win_folders.h"
#include "document/draw_target.h"
#include "entities/font_table.h"
#include "entities/stroke_font.h"
#include "entities/text_class.h"
#include "entities/text_metrics.h"
#include "shell/win_fonts.h"
#include "views/view_class.h"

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

// 1,000 short texts drawn into a target that keeps nothing: a third by text output, a third
// turned and filled from their outlines, a third in the stroke font.
void BM_TextDrawThousand(benchmark::State& state) {
    FONT_ResetFaces();
    Text_InstallMetrics(&Win_TextMetrics());
    PlotterFonts_LoadFile((std::string(WINF_GetProgramDir()) + "tree/Environ/plotter.txt").c_str());
    ViewClass view;
    view.SetPixelRect(0, 0, 1000, 1000);
    view.SetViewWindow(0, 0, 0, 100, 100, 0);
    gCurrentView = &view;
    DrawTarget nothing;
    DrawTarget* before = DrawOut_Install(&nothing);
    const int16_t arial = FindFontByName("Arial");
    std::vector<std::unique_ptr<TextClass>> texts;
    for (int i = 0; i < 1000; ++i) {
        auto t = std::make_unique<TextClass>(Pt3D(i % 40 * 2.5, i / 40 * 4.0, 0));
        t->SetFontId(i % 3 == 2 ? kFontPlotterId : arial);
        t->SetHeight(1.0, true);
        t->SetAngle(i % 3 == 1 ? 30 : 0);
        t->SetText("Text 42");
        t->Changed();
        texts.push_back(std::move(t));
    }
    for (auto _ : state)
        for (auto& t : texts)
            t->DrawGeometry(1);
    state.SetItemsProcessed(state.iterations() * 1000);
    DrawOut_Install(before);
    gCurrentView = nullptr;
    PlotterFonts_Free();
    Text_InstallMetrics(nullptr);
}
BENCHMARK(BM_TextDrawThousand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
