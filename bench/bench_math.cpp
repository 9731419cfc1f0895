// Benchmarks of the hot geometry routines (normalising, transforming point arrays, products)
// and of typed binary writes through the document stream.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "document/stream/document_stream.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "views/view_geometry.h"

namespace {

// The moduli 97, 89 and 83 share no factor, so no point repeats within the 100,000 used at most,
// and every run sees the same data. Index 100 gives (3, 5.5, -23). The three coordinates are first
// zero together at index 345,320, so no array here holds a zero-length vector.
std::vector<Pt3D> MakePoints(size_t n) {
    std::vector<Pt3D> pts(n);
    for (size_t i = 0; i < n; ++i)
        pts[i].Set(double(i % 97), double(i % 89) * 0.5, double(i % 83) - 40.0);
    return pts;
}

void BM_Normalize(benchmark::State& state) {
    std::vector<Pt3D> pts = MakePoints(4096);
    for (auto _ : state) {
        for (Pt3D& p : pts) {
            // Normalising a copy keeps pts as made; working on p itself would leave every pass
            // after the first measuring vectors that are already of unit length.
            Pt3D v = p;
            benchmark::DoNotOptimize(v.Normalize());
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pts.size()));
}
BENCHMARK(BM_Normalize);

void BM_TransformPoints(benchmark::State& state) {
    std::vector<Pt3D> pts = MakePoints(size_t(state.range(0)));
    Matrix3D m;
    const Pt3D at(1, 2, 3);
    MakeAxisRotation(&at, Pt3D(1, 1, 1), 0.5, &m);
    for (auto _ : state) {
        // No fresh copy is made between iterations, so the timing covers the transformation alone
        // and not a refill of the array.
        TransformPoints(int32_t(pts.size()), pts.data(), &m);
        // Nothing reads pts after the loop, so this barrier makes the compiler treat the stored
        // coordinates as used.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TransformPoints)->Arg(4000)->Arg(100000);

// Both factors are built before the loop and stay unchanged, so each iteration times one product,
// and no item rate is set.
void BM_Matrix3DMultiply(benchmark::State& state) {
    Matrix3D a, b;
    const Pt3D at(1, 2, 3);
    MakeAxisRotation(&at, Pt3D(0, 1, 1), 30, &a);
    MakeAxisRotation(&at, Pt3D(1, 0, 1), 45, &b);
    for (auto _ : state) {
        Matrix3D r = Matrix3DMultiply(&a, &b);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_Matrix3DMultiply);

void BM_ArrayBounds(benchmark::State& state) {
    std::vector<Pt3D> pts = MakePoints(100000);
    Pt3D min, max;
    for (auto _ : state) {
        Pt3DArrayBounds(pts.data(), int32_t(pts.size()), 1, 0, &min, &max);
        benchmark::DoNotOptimize(min);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pts.size()));
}
BENCHMARK(BM_ArrayBounds);

void BM_StreamWriteBinaryPoints(benchmark::State& state) {
    std::vector<Pt3D> pts = MakePoints(10000);
    for (auto _ : state) {
        // Each iteration starts with a new temporary file, so creating it is part of the measured
        // time.
        std::FILE* f = std::tmpfile();
        DocumentStream s(f, STRM_BINARY_DOCUMENT);
        for (const Pt3D& p : pts)
            p.Write(&s, STRM_BINARY_DOCUMENT);
    }
    // The byte rate is computed, not read from the file: 24 bytes a point make 240,000 an
    // iteration.
    state.SetBytesProcessed(state.iterations() * int64_t(pts.size()) * 24);
}
BENCHMARK(BM_StreamWriteBinaryPoints);

void BM_StreamWriteAsciiPoints(benchmark::State& state) {
    std::vector<Pt3D> pts = MakePoints(10000);
    for (auto _ : state) {
        std::FILE* f = std::tmpfile();
        DocumentStream s(f, STRM_ASCII_DOCUMENT);
        for (const Pt3D& p : pts)
            p.WriteGroup(&s, STRM_ASCII_DOCUMENT, "Pt");
    }
    // This rate is in points and the binary one in bytes; compare the two by their time per
    // iteration, as both write the same 10,000 points.
    state.SetItemsProcessed(state.iterations() * int64_t(pts.size()));
}
BENCHMARK(BM_StreamWriteAsciiPoints);

} // namespace

BENCHMARK_MAIN();
