// Benchmark of drawing model objects on a PDF page: a sheet of 10,000 curves (8,000 lines,
// half of them dashed, and 2,000 circles fitted as Bézier paths) drawn through the document.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "drafting/line_pattern_table.h"
#include "files/pdf/pdf_document.h"
#include "model/kernel_report.h"
#include "views/view_class.h"

namespace {

// The sheet of curves is built once, outside the timing; each iteration then opens a new PDF
// document, draws every curve on a single page and closes the file, so starting and ending the
// document are part of the time. The view and the dash pattern are set up first, because the
// curves refer to the pattern by its index.
void BM_PdfSheetOfTenThousandCurves(benchmark::State& state) {
    Document_CreateActive();
    GEI_StartKernel();
    ViewClass view;
    view.SetCamera(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurrentView = &view;
    const double dashes[2] = {0.05, -0.05};
    LinePattern_Add("BenchDash", "", 2, dashes);
    const auto dash = static_cast<uint8_t>(LinePattern_FindByName("BenchDash"));
    std::vector<std::unique_ptr<EntData>> sheet;
    for (int i = 0; i < 8000; ++i) {
        // Eighty lines a row, with integer division choosing the row: i = 85 starts at (0.5, 0.1).
        const double x = (i % 80) * 0.1, y = (i / 80) * 0.1;
        auto line = std::make_unique<LineClass>(Pt3D(x, y, 0), Pt3D(x + 0.5, y + 0.05, 0));
        // Dashed and solid lines alternate, so the line style changes from each line to the next.
        if (i % 2 == 1)
            line->Header.lineStyle.pattern = dash;
        sheet.push_back(std::move(line));
    }
    for (int i = 0; i < 2000; ++i) {
        // Fifty circles a row in 40 rows; the last, i = 1999, is centred at (9.8, 7.8).
        const Pt3D centre((i % 50) * 0.2, (i / 50) * 0.2, 0);
        sheet.push_back(std::make_unique<CircleClass>(centre, 0.08, Pt3D(0, 0, 1), Pt3D(1, 0, 0),
                                                      0.0, 360.0));
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_pdf_draw.pdf").string();
    const FileSpec spec(path.c_str());
    for (auto _ : state) {
        PdfDocument doc;
        doc.BeginDocument(spec);
        doc.BeginPage(1190.0, 842.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
        for (auto& e : sheet)
            doc.DrawEntity(e.get());
        doc.EndPage();
        benchmark::DoNotOptimize(doc.EndDocument());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(sheet.size()));
    // The view is a local variable, so the global pointer is cleared before it goes out of scope.
    gCurrentView = nullptr;
    std::remove(path.c_str());
}
BENCHMARK(BM_PdfSheetOfTenThousandCurves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
