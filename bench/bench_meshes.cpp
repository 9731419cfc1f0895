// Benchmarks of faceting and meshes: GEI_FacetEntity on a block with rounded edges and corners
// against the kernel faceter alone handing the same faces to an empty receiver (the face-list
// filling and the orientation pass should cost little beside the meshing), and a closed
// 20,000-triangle sphere mesh turned into a solid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/mesh_class.h"
#include "kernel/kernel_body.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/kernel_ids.h"
#include "model/entity_facets.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/mesh_bodies.h"
#include "solids/solid_class.h"

namespace {

constexpr double kBenchPi = 3.14159265358979323846;

// Takes over the body b united into *into.
bool UniteInto(BodyData** into, BodyData* b) {
    if (*into == nullptr) {
        *into = b;
        return b != nullptr;
    }
    BodyData* result = nullptr;
    const bool ok = KernelBoolean(KernelBooleanOp::Unite, *into, b, &result).ok();
    GEI_DeleteAcisEntity(*into);
    GEI_DeleteAcisEntity(b);
    *into = result;
    return ok && result != nullptr;
}

// A 4 by 3 by 2 block with every edge and corner rounded by 0.4: three cross blocks, a
// cylinder along every edge and a sphere at every corner, united.
BodyData* RoundedBlock() {
    const double r = 0.4;
    const double size[3] = {4.0, 3.0, 2.0};
    BodyData* body = nullptr;
    for (int axis = 0; axis < 3; ++axis) {
        Pt3D low(r, r, r), high(size[0] - r, size[1] - r, size[2] - r);
        (&low.x)[axis] = 0.0;
        (&high.x)[axis] = size[axis];
        BodyData* b = nullptr;
        KernelMakeBlock(low, high, &b);
        if (!UniteInto(&body, b))
            return nullptr;
    }
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner) {
            Pt3D base(0, 0, 0);
            (&base.x)[u] = corner & 1 ? size[u] - r : r;
            (&base.x)[v] = corner & 2 ? size[v] - r : r;
            Pt3D top = base;
            (&base.x)[axis] = r;
            (&top.x)[axis] = size[axis] - r;
            BodyData* c = nullptr;
            KernelMakeCylinderCone(base, top, r, r, &c);
            if (!UniteInto(&body, c))
                return nullptr;
        }
    }
    for (int corner = 0; corner < 8; ++corner) {
        const Pt3D centre(corner & 1 ? size[0] - r : r, corner & 2 ? size[1] - r : r,
                          corner & 4 ? size[2] - r : r);
        BodyData* s = nullptr;
        KernelMakeSphere(centre, r, &s);
        if (!UniteInto(&body, s))
            return nullptr;
    }
    return body;
}

class NullSink : public KernelMeshSink {
public:
    bool BeginFace(int32_t, int32_t, int32_t) override { return true; }
    bool AddNode(const Pt3D&, const Pt3D&) override { return true; }
    bool AddFacet(int32_t, int32_t, int32_t) override { return true; }
};

FacetParams Quality3() {
    FacetParams p;
    p.normalTolerance = 12.0;
    return p;
}

void BM_FacetEntityRoundedBlock(benchmark::State& state) {
    GEI_StartKernel();
    SolidClass solid;
    GEI_SetEntity(&solid, RoundedBlock(), 0);
    if (solid.Body == nullptr) {
        state.SkipWithError("no body");
        return;
    }
    const FacetParams params = Quality3();
    int32_t polygons = 0;
    for (auto _ : state) {
        polygons = GEI_FacetEntity(&solid, &params, false, false, nullptr);
        benchmark::DoNotOptimize(polygons);
    }
    state.counters["polygons"] = polygons;
    GEI_ResetIdCounter();
}

void BM_KernelFacetBodyRoundedBlock(benchmark::State& state) {
    GEI_StartKernel();
    BodyHolder body(RoundedBlock());
    if (body.body == nullptr) {
        state.SkipWithError("no body");
        return;
    }
    const FacetParams params = Quality3();
    NullSink sink;
    for (auto _ : state) {
        // As the entity's run does, the kernel's own facets are dropped after each run.
        GEI_SetRefinement(body.body, &params, 0);
        benchmark::DoNotOptimize(KernelFacetBody(body.body, nullptr, 0, sink).ok());
        KernelDeleteFacets(body.body);
    }
    GEI_ResetIdCounter();
}

// A closed sphere mesh of radius 5: 100 rings of 100 vertices between the poles, fans at the
// poles; 20,000 triangles wound outward.
void SphereMesh(MeshClass& mesh) {
    constexpr int kRings = 100, kAround = 100;
    std::vector<Pt3D> points;
    points.push_back(Pt3D(0, 0, 5));
    for (int i = 1; i <= kRings; ++i) {
        const double polar = kBenchPi * i / (kRings + 1);
        for (int k = 0; k < kAround; ++k) {
            const double a = 2 * kBenchPi * k / kAround;
            points.push_back(Pt3D(5 * std::sin(polar) * std::cos(a),
                                  5 * std::sin(polar) * std::sin(a), 5 * std::cos(polar)));
        }
    }
    points.push_back(Pt3D(0, 0, -5));
    const int south = static_cast<int>(points.size()) - 1;
    auto at = [](int ring, int k) { return 1 + (ring - 1) * kAround + (k % kAround); };
    std::vector<MeshFace> faces;
    auto tri = [&faces](int a, int b, int c) {
        MeshFace f;
        f.vertex[0] = a;
        f.vertex[1] = b;
        f.vertex[2] = c;
        faces.push_back(f);
    };
    for (int k = 0; k < kAround; ++k) {
        tri(0, at(1, k), at(1, k + 1));
        for (int ring = 1; ring < kRings; ++ring) {
            tri(at(ring, k), at(ring + 1, k), at(ring + 1, k + 1));
            tri(at(ring, k), at(ring + 1, k + 1), at(ring, k + 1));
        }
        tri(south, at(kRings, k + 1), at(kRings, k));
    }
    mesh.SetVertices(points.data(), static_cast<int32_t>(points.size()));
    mesh.AssignFaces(faces.data(), static_cast<int32_t>(faces.size()));
}

void BM_MeshToSolidSphere(benchmark::State& state) {
    GEI_StartKernel();
    MeshClass mesh;
    SphereMesh(mesh);
    int16_t result = 0;
    for (auto _ : state) {
        SolidClass solid;
        solid.SetKind(SOLID_KIND_BODY);
        result = GEI_MeshToSolid(&mesh, &solid);
        if (result == 0) {
            state.SkipWithError("the sphere mesh did not close");
            return;
        }
    }
    state.counters["triangles"] = mesh.FaceCount;
    state.counters["result"] = result;
    GEI_ResetIdCounter();
}

} // namespace

BENCHMARK(BM_FacetEntityRoundedBlock)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_KernelFacetBodyRoundedBlock)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MeshToSolidSphere)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
