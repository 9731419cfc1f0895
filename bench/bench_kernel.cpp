// Benchmarks of the kernel adapter: a chain of 50 Booleans regenerated through the adapter
// (each result replacing the solid's body with its ids carried over) against the same OCCT
// calls made directly. The adapter's chain should cost at most 10 % more. Likewise a plate
// drilled at 100 positions through the hole feature against the same 100 cuts made directly.
// And the outlines of a 500-sided prism seen along its axis, with and without the face each
// outline lies on: the faces' matching should cost little beside the hidden-line step. And a body
// record's maps of a large body (2,000 boxes): made and every sub-shape looked up once, against
// Open CASCADE's indexed maps doing the same.
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Quaternion.hxx>
#include <gp_Trsf.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "model/gei_entity.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/queries/kernel_silhouette.h"
#include "kernel/occ_body.h"
#include "kernel/kernel_startup.h"
#include "solids/features/hole_class.h"
#include "solids/features/hole_regen.h"
#include "solids/solid_class.h"
#include "model/kernel_report.h"

namespace {

constexpr int kChain = 50;

// The tools: 50 vertical cylinders on a 10 by 5 grid through a 10 by 5 by 1 plate.
Pt3D ToolBase(int i) {
    return Pt3D(0.5 + (i % 10), 0.5 + (i / 10), -1.0);
}

// Subtracts the tools from the shape one by one with plain Open CASCADE calls (serial, no
// fuzzy value); false when a cut failed.
bool CutEach(TopoDS_Shape* current, const std::vector<TopoDS_Shape>& tools) {
    for (const TopoDS_Shape& tool : tools) {
        BRepAlgoAPI_Cut cut;
        TopTools_ListOfShape args, toolList;
        args.Append(*current);
        toolList.Append(tool);
        cut.SetArguments(args);
        cut.SetTools(toolList);
        cut.SetFuzzyValue(0.0);
        cut.SetRunParallel(Standard_False);
        cut.Build();
        if (!cut.IsDone() || cut.HasErrors())
            return false;
        *current = cut.Shape();
    }
    return true;
}

void BM_BooleanChainDirect(benchmark::State& state) {
    std::vector<TopoDS_Shape> tools;
    for (int i = 0; i < kChain; ++i) {
        const Pt3D b = ToolBase(i);
        tools.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(b.x, b.y, b.z), gp_Dir(0, 0, 1)),
                                                 0.3, 3.0)
                            .Shape());
    }
    for (auto _ : state) {
        TopoDS_Shape current = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10.0, 5.0, 1.0).Shape();
        if (!CutEach(&current, tools)) {
            state.SkipWithError("Boolean failed");
            return;
        }
        benchmark::DoNotOptimize(current);
    }
}

void BM_BooleanChainAdapter(benchmark::State& state) {
    GEI_StartKernel();
    std::vector<BodyData*> tools;
    for (int i = 0; i < kChain; ++i) {
        const Pt3D b = ToolBase(i);
        BodyData* tool = nullptr;
        KernelMakeCylinderCone(b, Pt3D(b.x, b.y, b.z + 3.0), 0.3, 0.3, &tool);
        tools.push_back(tool);
    }
    for (auto _ : state) {
        SolidClass solid;
        BodyData* plate = nullptr;
        KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 5, 1), &plate);
        GEI_SetEntity(&solid, plate, 0);
        for (int i = 0; i < kChain; ++i) {
            BodyData* result = nullptr;
            if (!KernelBoolean(KernelBooleanOp::Subtract, solid.Body, tools[static_cast<size_t>(i)],
                               &result)
                     .ok()) {
                state.SkipWithError("Boolean failed");
                return;
            }
            GEI_SetEntity(&solid, result, 0);
        }
        benchmark::DoNotOptimize(solid.Body);
    }
    for (BodyData* tool : tools)
        GEI_DeleteAcisEntity(tool);
    GEI_ResetIdCounter();
}

// Blind holes of radius 0.3 and 1.5 deep through a 10 x 10 x 1 plate at 100 positions: the
// hole feature (a tool placed and cut per position) against BRepAlgoAPI_Cut of the same
// cylinders one after the other, alternating in one run.
void BM_Plate100HolesRatio(benchmark::State& state) {
    GEI_StartKernel();
    constexpr int kSide = 10;
    SolidClass plate;
    BodyData* body = nullptr;
    KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(kSide, kSide, 1), &body);
    GEI_SetEntity(&plate, body, 0);
    std::vector<std::unique_ptr<SolidClass>> markers;
    std::vector<EntData*> positions;
    std::vector<TopoDS_Shape> tools;
    for (int i = 0; i < kSide * kSide; ++i) {
        auto marker = std::make_unique<SolidClass>();
        const Pt3D at(0.5 + i % kSide, 0.5 + i / kSide, 1.0);
        marker->AssignPts(&at, 1);
        positions.push_back(marker.get());
        markers.push_back(std::move(marker));
        tools.push_back(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(at.x, at.y, -0.5), gp_Dir(0, 0, 1)),
                                                 0.3, 1.5)
                            .Shape());
    }
    double feature = 0.0, direct = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        HoleClass hole(212, 0);
        hole.SetDiameter(0.6, false);
        hole.SetDepth(1.5, false);
        if (GEI_CounterboreSubtract(&plate, &hole, positions) != 1) {
            state.SkipWithError("the hole feature failed");
            break;
        }
        feature += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        TopoDS_Shape current = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), kSide, kSide, 1.0).Shape();
        if (!CutEach(&current, tools)) {
            state.SkipWithError("Boolean failed");
            return;
        }
        benchmark::DoNotOptimize(current);
        direct += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ratio"] = direct > 0.0 ? feature / direct : 0.0;
    GEI_ResetIdCounter();
}

// The body's outlines seen from eye towards target, each round once with their faces and once
// without: the seconds of each a round and their ratio as counters.
void TimeOutlinesWithFaces(benchmark::State& state, BodyData* body, const Pt3D& eye,
                           const Pt3D& target) {
    double withFaces = 0.0, outlinesOnly = 0.0;
    for (auto _ : state) {
        for (const bool faces : {true, false}) {
            const auto start = std::chrono::steady_clock::now();
            BodyData* out = nullptr;
            std::vector<int32_t> ids;
            const KernelResult r =
                KernelBodySilhouettes(body, eye, target, 0, &out, faces ? &ids : nullptr);
            GEI_DeleteAcisEntity(out);
            if (!r.ok()) {
                state.SkipWithError("the outlines failed");
                return;
            }
            (faces ? withFaces : outlinesOnly) +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    const double rounds = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["with_faces_s"] = withFaces / rounds;
    state.counters["outlines_s"] = outlinesOnly / rounds;
    state.counters["ratio_with_faces"] = outlinesOnly > 0.0 ? withFaces / outlinesOnly : 0.0;
}

// A prism over a regular polygon of 500 sides seen from above: every side face is seen edge
// on, so every side gives an outline to match to its face.
void BM_PrismOutlinesWithFaces(benchmark::State& state) {
    GEI_StartKernel();
    constexpr int kSides = 500;
    BRepBuilderAPI_MakePolygon polygon;
    for (int k = 0; k < kSides; ++k) {
        const double a = 2.0 * M_PI * k / kSides;
        polygon.Add(gp_Pnt(10.0 * std::cos(a), 10.0 * std::sin(a), 0.0));
    }
    polygon.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire());
    BodyHolder prism(NewBodyData(BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, 2)).Shape()));
    TimeOutlinesWithFaces(state, prism.body, Pt3D(0, 0, 50), Pt3D(0, 0, 0));
    GEI_ResetIdCounter();
}

// A plate of N x N holes seen aslant: every hole gives two outlines on its wall, and the
// plate's top and bottom faces, each bounded by every hole's edges, hold each outline's middle
// in their boxes. The time of the outlines with their faces beside that of the outlines alone.
// With turned = 1 the plate is turned as a drawing's isometric view turns its sheet copy (the
// isometric direction made the z axis) and seen from above: its big faces' boxes then hold
// every outline's middle, and a lookup that measures the distance to them grows with the
// square of the holes.
void BM_DrilledPlateOutlinesWithFaces(benchmark::State& state) {
    GEI_StartKernel();
    const int n = static_cast<int>(state.range(0));
    const bool turned = state.range(1) != 0;
    const double pitch = 10.0;
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), pitch * n, pitch * n, 4).Shape();
    BRep_Builder builder;
    TopoDS_Compound tools;
    builder.MakeCompound(tools);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            builder.Add(tools, BRepPrimAPI_MakeCylinder(
                                   gp_Ax2(gp_Pnt(pitch * (i + 0.5), pitch * (j + 0.5), -1), gp::DZ()),
                                   2, 6)
                                   .Shape());
    TopoDS_Shape drilled = BRepAlgoAPI_Cut(plate, tools).Shape();
    Pt3D middle(pitch * n / 2, pitch * n / 2, 2);
    Pt3D eye(middle.x + 300, middle.y - 200, middle.z + 400);
    if (turned) {
        gp_Trsf turn;
        turn.SetRotation(gp_Quaternion(gp_Vec(1, -1, 1), gp_Vec(0, 0, 1)));
        drilled = drilled.Moved(TopLoc_Location(turn));
        const gp_Pnt m = gp_Pnt(middle.x, middle.y, middle.z).Transformed(turn);
        middle = Pt3D(m.X(), m.Y(), m.Z());
        eye = Pt3D(m.X(), m.Y(), m.Z() + 500);
    }
    BodyHolder body(NewBodyData(drilled));
    GEI_AssignIds(body.body, 0);
    state.counters["holes"] = n * n;
    TimeOutlinesWithFaces(state, body.body, eye, middle);
    GEI_ResetIdCounter();
}

} // namespace

// 2,000 unit boxes in one compound: 12,000 faces, 24,000 edges and 16,000 vertices.
TopoDS_Shape ManyBoxes() {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (int i = 0; i < 2000; ++i)
        builder.Add(compound, BRepPrimAPI_MakeBox(gp_Pnt(2.0 * (i % 50), 2.0 * (i / 50), 0), 1, 1, 1).Shape());
    return compound;
}

void BM_BodyMapsOfManyBoxesRatio(benchmark::State& state) {
    const TopoDS_Shape shape = ManyBoxes();
    const TopAbs_ShapeEnum types[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<BodyData> body(NewBodyData(shape));
        int64_t found = 0;
        for (KernelKind kind : {KernelKind::Face, KernelKind::Edge, KernelKind::Vertex}) {
            const ShapeIndexMap& map = body->MapOf(kind);
            for (int32_t i = 1; i <= map.Extent(); ++i)
                found += map.FindIndex(map(i).Reversed());
        }
        benchmark::DoNotOptimize(found);
        auto mid = std::chrono::steady_clock::now();
        for (TopAbs_ShapeEnum type : types) {
            TopTools_IndexedMapOfShape map;
            TopExp::MapShapes(shape, type, map);
            for (int32_t i = 1; i <= map.Extent(); ++i)
                found += map.FindIndex(map(i).Reversed());
        }
        benchmark::DoNotOptimize(found);
        auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(mid - start).count();
        theirs += std::chrono::duration<double>(end - mid).count();
    }
    state.counters["ours_ms"] = 1000 * ours / state.iterations();
    state.counters["occt_ms"] = 1000 * theirs / state.iterations();
    state.counters["ratio"] = ours / theirs;
}

BENCHMARK(BM_BooleanChainDirect)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BooleanChainAdapter)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Plate100HolesRatio)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrismOutlinesWithFaces)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrilledPlateOutlinesWithFaces)
    ->ArgsProduct({{10, 20, 39}, {0, 1}})
    ->ArgNames({"side", "turned"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_BodyMapsOfManyBoxesRatio)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
