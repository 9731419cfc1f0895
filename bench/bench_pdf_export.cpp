// Benchmark of the PDF export of a document: a sheet of 10,000 curves (9,000 lines and 1,000
// circles) on one layer, and a mesh of 20,000 facets on another, each layer a page of its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/doc_extents.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/pdf/pdf_export.h"
#include "model/kernel_report.h"
#include "model/mesh_class.h"
#include "views/view_class.h"

namespace {

// A document is filled once with curves on layer 1 and a mesh on layer 2, and each iteration
// exports it whole to the same path. The options class answers the exporter's questions from plain
// vectors that the benchmark can set: the page layers are fixed in their initialiser, while the
// page formats are filled in later, one for each page.
class Options : public PdfExportOptions {
public:
    bool GetAttachSource() const override { return false; }
    bool GetOpenResult() const override { return false; }
    // The three list getters return references to members, so the options object must outlive the
    // export that reads them.
    const std::vector<PdfAttachment>& GetAttachments() const override { return attachments; }
    const std::vector<PdfPageLayers>& GetPageLayers() const override { return pages; }
    const std::vector<PdfPageFormat>& GetPageFormats() const override { return formats; }
    int32_t GetUnit() const override { return kPdfUnitMillimetres; }
    bool SelectionOnly() const override { return false; }
    std::vector<PdfAttachment> attachments;
    // The first page shows layer 1 and the second layer 2; the layers set on the entities below
    // must match.
    std::vector<PdfPageLayers> pages{{1}, {2}};
    std::vector<PdfPageFormat> formats;
};

void BM_PdfExportOfCurvesAndAMesh(benchmark::State& state) {
    Document_CreateActive();
    GEI_StartKernel();
    ViewClass view;
    view.SetCamera(Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    gCurrentView = &view;
    for (int i = 0; i < 9000; ++i) {
        // Ninety lines a row in 100 rows: i = 95 starts at (0.5, 0.1).
        const double x = (i % 90) * 0.1, y = (i / 90) * 0.1;
        auto* line = new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.5, y + 0.05, 0));
        line->Header.layer = 1;
        DocEntities()->Add(line);
    }
    for (int i = 0; i < 1000; ++i) {
        // Forty circles a row in 25 rows.
        auto* circle = new CircleClass(Pt3D((i % 40) * 0.25, (i / 40) * 0.25, 0), 0.1,
                                       Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0.0, 360.0);
        circle->Header.layer = 1;
        DocEntities()->Add(circle);
    }
    // 100 x 200 cells make the 20,000 facets.
    const int rows = 100, columns = 200;
    std::vector<Pt3D> grid;
    // The inclusive bounds give 101 x 201 = 20,301 grid points, stored row by row with the column
    // running fastest.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c)
            grid.emplace_back(c * 0.05, r * 0.05, 0.02 * std::sin(c * 0.3) * std::cos(r * 0.2));
    auto* mesh = new MeshClass();
    Mesh_FromFacets(mesh, rows, columns, grid.data(), nullptr, 0, 0);
    mesh->Header.layer = 2;
    DocEntities()->Add(mesh);
    SetExtentsStale(1);
    PdfPageFormat a3;
    a3.fitToDrawing = 0;
    // A3 landscape in millimetres, the unit GetUnit returns.
    a3.width = 420;
    a3.height = 297;
    Options options;
    options.formats = {a3, a3};
    const std::string path =
        (std::filesystem::temp_directory_path() / "bench_pdf_export.pdf").string();
    const FileSpec spec(path.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(PdfExport_Write(spec, options));
    state.counters["facets"] = mesh->FaceCount;
    // The view dies with this function, so the global must not keep its address.
    gCurrentView = nullptr;
    std::remove(path.c_str());
}
BENCHMARK(BM_PdfExportOfCurvesAndAMesh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
