// Benchmark of the DXF export: a document of 100,000 lines and 100 block solids written by the
// export driver (the filler's tables, the entities in millimetres, the solids' SAT, the write
// through a temporary file), and the filler alone into a database in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/file_spec.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/drawing/database.h"
#include "files/dwgdxf/db_filler.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "model/gei_entity.h"
#include "solids/solid_class.h"

namespace {

constexpr int kLines = 100000;
constexpr int kSolids = 100;

struct ExportDocument {
    ExportDocument() {
        KernelStart();
        doc = Document_CreateActive();
        for (int i = 0; i < kLines; ++i) {
            const double x = i % 1000, y = i / 1000;
            DocEntities()->Add(new LineClass(Pt3D(x, y, 0), Pt3D(x + 0.5, y + 0.25, 1)));
        }
        for (int i = 0; i < kSolids; ++i) {
            auto* solid = new SolidClass();
            BodyData* body = nullptr;
            const double x = 2.0 * (i % 10), y = 2.0 * (i / 10);
            if (KernelMakeBlock(Pt3D(x, y, 0), Pt3D(x + 1, y + 1, 1), &body).ok())
                GEI_SetEntity(solid, body, 1);
            DocEntities()->Add(solid);
        }
    }
    ~ExportDocument() {
        gDocument = nullptr;
        delete doc;
    }
    Document* doc = nullptr;
};

ExportDocument& Model() {
    static ExportDocument model;
    return model;
}

void BM_ExportDriver_100kLines100Solids(benchmark::State& state) {
    Model();
    const std::string path = (std::filesystem::temp_directory_path() / "zd_bench_export.dxf").string();
    for (auto _ : state) {
        const bool ok = DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 4, 3);
        benchmark::DoNotOptimize(ok);
        if (!ok)
            state.SkipWithError("the export failed");
    }
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / (1 << 20);
    std::remove(path.c_str());
}
BENCHMARK(BM_ExportDriver_100kLines100Solids)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Filler_100kLines100Solids(benchmark::State& state) {
    Model();
    for (auto _ : state) {
        auto db = drawing::createDatabase();
        DbFiller filler(23);
        filler.init(25.4);
        filler.fillDatabase(*db, 2);
        benchmark::DoNotOptimize(db->objectCount());
    }
}
BENCHMARK(BM_Filler_100kLines100Solids)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
