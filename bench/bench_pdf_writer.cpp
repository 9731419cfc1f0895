// Benchmark of the PDF object writer: a 20-page file of 5,000 stroked segments and 200 texts a
// page, with the 161 font resources and the cross-reference table, written to a temporary file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/pdf/pdf_writer.h"

namespace {

void BM_PdfTwentyPagesOfSegments(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_pdf_writer.pdf").string();
    int64_t bytes = 0;
    for (auto _ : state) {
        PdfWriter_Begin(path);
        for (int p = 0; p < 20; ++p) {
            PdfWriter_BeginStream(842.0, 595.0);
            PdfWriter_SetLineWidth(0.5);
            for (int i = 0; i < 5000; ++i) {
                PdfWriter_MoveTo(i % 800 + 0.25, i / 10 + 0.125);
                PdfWriter_LineTo(i % 800 + 12.5, i / 10 + 3.75);
                PdfWriter_Stroke();
            }
            PdfWriter_SetFont(316, 10.0);
            for (int i = 0; i < 200; ++i)
                PdfWriter_Text("Dimension 12.50", i % 10 * 80.0, i / 10 * 25.0);
            PdfWriter_EndStream();
        }
        bytes = PdfWriter_Status().bytes;
        benchmark::DoNotOptimize(PdfWriter_WriteCatalog());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    std::remove(path.c_str());
}
BENCHMARK(BM_PdfTwentyPagesOfSegments)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
