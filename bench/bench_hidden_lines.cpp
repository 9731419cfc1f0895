// Benchmarks of the hidden lines of drawing views: the driver (bodies copied, the exact
// computation, every stretch made a curve) through an isometric view of a plate drilled with
// holes (about 200 faces, and 400 holes) and of an assembly of 20 solids; the counters give the
// curves made and the longest step of the computation that an abort cannot break into.
// BM_HiddenLines_PlateViews/N sets the four views of a drawing (top, front, right, isometric)
// of a plate of N x N holes beside Open CASCADE's own HLRBRep_Algo making the same views
// (Update, Hide and the visible and hidden sharp, smooth and outline edges taken out with
// HLRBRep_HLRToShape), in interleaved rounds on this thread: each view's time is the least over
// the rounds, the ratios are ours over the peer's (the four views and the top view alone, least
// and median of the rounds), and the curves the driver made are counted beside the peer's edges.
// Each round starts cold (what the computation keeps of the shapes it saw forgotten), so that
// its views are a drawing made of a new part. BM_HiddenLines_PlateTopView/N makes the top view
// alone that way, and once more warm in each round (the drawing made again, the part unchanged).
// BM_HiddenLines_PlateOneView/N/V makes view V alone, cold, in one round, for an instruction
// count of one view beside the peer's. BM_HiddenLines_ViewTakesCurves/N links N new curves to a
// drawing view one link at a time (as each was linked before) and all at once (as a view takes
// its results now). BM_HiddenLines_PlateSheetSolids/N gives four turned copies of the plate their
// display as a drawing's sheet does, each faceted in turn and then all faceted together.
#include <BRepAlgoAPI_Cut.hxx>
#include <BinTools.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <gp_Ax2.hxx>

#include <benchmark/benchmark.h>
// valgrind's own header comes with valgrind, which a machine building this need not have.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/qen_list.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "facets/facet_cache.h"
#include "files/drawing_view_sheet.h"
#include "document/ent_data.h"
#include "drafting/aux_view_content.h"
#include "kernel/ops/body_boolean.h"
#include "kernel/queries/body_queries.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/kernel_hlr_exact.h"
#include "kernel/occ_body.h"
#include "model/gei_entity.h"
#include "model/kernel_report.h"
#include "solids/hidden_lines/hidden_line_view.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

// The machine's one-minute load beside a benchmark's counters.
void RecordLoad(benchmark::State& state) {
    double load[1] = {0.0};
    if (getloadavg(load, 1) == 1)
        state.counters["load_1min"] = load[0];
}

const uint8_t kPens[5] = {255, 255, 255, 255, 255};

// A plate of n x n holes, 10 apart, 3 units thick. With ZD_BENCH_PLATE_DIR set, the plate is
// read from that folder's plate_<n>.bin when it is there and written there after it is made
// otherwise: under valgrind the booleans of the large plates take longer than their views.
BodyData* MakeDrilledPlate(int n);
BodyData* DrilledPlate(int n) {
    const char* dir = std::getenv("ZD_BENCH_PLATE_DIR");
    if (dir == nullptr || *dir == 0)
        return MakeDrilledPlate(n);
    const std::string file = std::string(dir) + "/plate_" + std::to_string(n) + ".bin";
    if (std::filesystem::exists(file)) {
        TopoDS_Shape read;
        if (BinTools::Read(read, file.c_str()) && !read.IsNull())
            return NewBodyData(read);
    }
    BodyData* made = MakeDrilledPlate(n);
    if (made)
        BinTools::Write(made->Shape(), file.c_str());
    return made;
}

BodyData* MakeDrilledPlate(int n) {
    BodyData* plate = nullptr;
    KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10.0 * n, 10.0 * n, 3), &plate);
    std::vector<BodyData*> tools;
    std::vector<const BodyData*> cutters;
    for (int i = 0; i < n * n; ++i) {
        const Pt3D at(5 + 10.0 * (i % n), 5 + 10.0 * (i / n), 0);
        BodyData* cylinder = nullptr;
        KernelMakeCylinderCone(Pt3D(at.x, at.y, -1), Pt3D(at.x, at.y, 4), 2, 2, &cylinder);
        tools.push_back(cylinder);
        cutters.push_back(cylinder);
    }
    KernelSubtractAll(plate, cutters);
    for (BodyData* t : tools)
        GEI_DeleteAcisEntity(t);
    return plate;
}

struct Scene {
    explicit Scene(std::vector<BodyData*> bodies) {
        Pt3D lo(1e30, 1e30, 1e30), hi(-1e30, -1e30, -1e30);
        for (BodyData* b : bodies) {
            auto solid = std::make_unique<SolidClass>();
            GEI_SetEntity(solid.get(), b, 1);
            solid->EnsureBody();  // shown before its drawing is made: its display is built
            Pt3D l, h;
            KernelBodyBox(b, &l, &h);
            lo.Set(std::min(lo.x, l.x), std::min(lo.y, l.y), std::min(lo.z, l.z));
            hi.Set(std::max(hi.x, h.x), std::max(hi.y, h.y), std::max(hi.z, h.z));
            sources.Append(solid.get());
            solids.push_back(std::move(solid));
        }
        const Pt3D centre((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2);
        view.SetCamera(Pt3D(centre.x + 1000, centre.y - 1000, centre.z + 1000), centre,
                       Pt3D(0, 0, 1));
        view.preciseHiddenLine = 1;
        for (const auto& s : solids)
            bodiesForKernel.push_back(GEI_GetEntity(s.get()));
        eye = Pt3D(centre.x + 1000, centre.y - 1000, centre.z + 1000);
        reference = centre;
    }
    std::vector<std::unique_ptr<SolidClass>> solids;
    std::vector<const BodyData*> bodiesForKernel;
    qenList sources;
    ViewClass view;
    Pt3D eye, reference;
};

void RunDriver(benchmark::State& state, Scene& scene) {
    int64_t curves = 0;
    for (auto _ : state) {
        qenList results;
        if (ComputeHiddenLineView(&scene.view, 0.5, 0, &scene.sources, &results, kPens) != 1) {
            state.SkipWithError("the hidden lines failed");
            return;
        }
        curves = results.GetCount();
        for (int32_t i = 0; i < results.GetCount(); ++i)
            delete static_cast<EntData*>(results.GetItem(i));
    }
    KernelExactHlrResult r;
    KernelExactHiddenLines(scene.bodiesForKernel, scene.eye, scene.reference, 0, nullptr, &r);
    state.counters["curves"] = static_cast<double>(curves);
    state.counters["longest_step_s"] = r.longestStepSeconds;
    state.counters["steps"] = r.steps;
    int32_t faces = 0;
    for (const BodyData* b : scene.bodiesForKernel)
        faces += KernelCountTopology(const_cast<BodyData*>(b), 4);
    state.counters["faces"] = faces;
}

void BM_HiddenLines_Plate200Faces(benchmark::State& state) {
    GEI_StartKernel();
    Scene scene({DrilledPlate(14)});  // 196 holes: 6 + 196 faces
    RunDriver(state, scene);
}

// The exact computation alone on the same plate, for the share of the driver's time it takes.
void BM_HiddenLines_Plate200Faces_KernelOnly(benchmark::State& state) {
    GEI_StartKernel();
    Scene scene({DrilledPlate(14)});
    for (auto _ : state) {
        KernelExactHlrResult r;
        KernelExactHiddenLines(scene.bodiesForKernel, scene.eye, scene.reference, 0, nullptr, &r);
        benchmark::DoNotOptimize(r.segments.size());
    }
}

void BM_HiddenLines_Plate400Holes(benchmark::State& state) {
    GEI_StartKernel();
    Scene scene({DrilledPlate(20)});
    RunDriver(state, scene);
}

void BM_HiddenLines_Assembly20Solids(benchmark::State& state) {
    GEI_StartKernel();
    std::vector<BodyData*> bodies;
    for (int i = 0; i < 20; ++i) {
        BodyData* b = nullptr;
        if (i % 2 == 0)
            KernelMakeBlock(Pt3D(30.0 * i, 0, 0), Pt3D(30.0 * i + 20, 20, 20), &b);
        else
            KernelMakeCylinderCone(Pt3D(30.0 * i + 10, 10, 0), Pt3D(30.0 * i + 10, 10, 25), 8, 8,
                                   &b);
        bodies.push_back(b);
    }
    Scene scene(bodies);
    RunDriver(state, scene);
}

// ---- the four views of a drawing beside Open CASCADE's -------------------------------------

struct PlateView {
    const char* name;
    Pt3D toEye;  // from the plate's middle
    Pt3D up;
};
const std::array<PlateView, 4> kPlateViews = {{{"top", Pt3D(0, 0, 1000), Pt3D(0, 1, 0)},
                                               {"front", Pt3D(0, -1000, 0), Pt3D(0, 0, 1)},
                                               {"right", Pt3D(1000, 0, 0), Pt3D(0, 0, 1)},
                                               {"iso", Pt3D(1000, -1000, 1000), Pt3D(0, 0, 1)}}};

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Open CASCADE's hidden lines of one view: the edges a drawing shows (a function of its own for
// instruction counts).
[[gnu::noinline]] int64_t PeerView(const TopoDS_Shape& shape, const Pt3D& centre, const Pt3D& toEye) {
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(shape);
    const gp_Ax2 frame(gp_Pnt(centre.x, centre.y, centre.z), gp_Dir(toEye.x, toEye.y, toEye.z));
    algo->Projector(HLRAlgo_Projector(frame));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape shapes(algo);
    int64_t edges = 0;
    for (const TopoDS_Shape& part :
         {shapes.VCompound(), shapes.HCompound(), shapes.Rg1LineVCompound(),
          shapes.Rg1LineHCompound(), shapes.OutLineVCompound(), shapes.OutLineHCompound()})
        for (TopExp_Explorer e(part, TopAbs_EDGE); !part.IsNull() && e.More(); e.Next())
            ++edges;
    return edges;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v.size() % 2 ? v[v.size() / 2]
                                          : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}

// The views of the plate of state.range(0) x state.range(0) holes given by viewCount views of
// kPlateViews from the first, ours and the peer's in interleaved rounds. Every round starts
// cold, as a drawing of a part made or changed since the last one does: what the computation
// keeps of the shapes it saw is forgotten first, and the later views of the round find what
// the first one kept. With one view, each round makes it a second time besides, warm (a
// drawing made again of an unchanged part), timed apart.
// The warm repetition of a view, apart so that an instruction count can take it alone
// (callgrind --toggle-collect=*WarmRepeat*).
template <class F>
[[gnu::noinline]] bool WarmRepeat(F&& view) {
    return view();
}

void RunPlateViews(benchmark::State& state, size_t firstView, size_t viewCount, bool warmToo,
                   int rounds) {
    GEI_StartKernel();
    const int n = static_cast<int>(state.range(0));
    Scene scene({DrilledPlate(n)});
    const Pt3D centre = scene.reference;
    const TopoDS_Shape shape = scene.bodiesForKernel[0]->Shape();
    // Under callgrind --instr-atstart=no the plate is made uninstrumented (its booleans take
    // far longer than the views); nothing otherwise.
    CALLGRIND_START_INSTRUMENTATION;
    std::array<double, 4> oursBest, peerBest;
    oursBest.fill(1e30);
    peerBest.fill(1e30);
    double warmBest = 1e30;
    std::vector<double> ratios, firstRatios, warmRatios;
    std::array<int64_t, 4> curves{}, peerEdges{};
    // Our view v: its time, its curves counted; false when it failed.
    auto ours = [&](size_t v, double* seconds) {
        const PlateView& pv = kPlateViews[v];
        scene.view.SetCamera(centre + pv.toEye, centre, pv.up);
        const auto start = std::chrono::steady_clock::now();
        qenList results;
        if (ComputeHiddenLineView(&scene.view, 0.5, 0, &scene.sources, &results, kPens) != 1)
            return false;
        *seconds = SecondsSince(start);
        curves[v] = results.GetCount();
        for (int32_t i = 0; i < results.GetCount(); ++i)
            delete static_cast<EntData*>(results.GetItem(i));
        return true;
    };
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            KernelForgetHiddenLineShapes();
            double oursSum = 0.0, peerSum = 0.0;
            std::array<double, 4> oursView{}, peerView{};
            for (size_t v = firstView; v < firstView + viewCount; ++v) {
                if (!ours(v, &oursView[v])) {
                    state.SkipWithError("the hidden lines failed");
                    return;
                }
                const auto start = std::chrono::steady_clock::now();
                peerEdges[v] = PeerView(shape, centre, kPlateViews[v].toEye);
                peerView[v] = SecondsSince(start);
                oursBest[v] = std::min(oursBest[v], oursView[v]);
                peerBest[v] = std::min(peerBest[v], peerView[v]);
                oursSum += oursView[v];
                peerSum += peerView[v];
            }
            ratios.push_back(oursSum / peerSum);
            firstRatios.push_back(oursView[firstView] / peerView[firstView]);
            if (warmToo) {
                double warm = 0.0;
                if (!WarmRepeat([&]() { return ours(firstView, &warm); })) {
                    state.SkipWithError("the hidden lines failed");
                    return;
                }
                warmBest = std::min(warmBest, warm);
                warmRatios.push_back(warm / peerView[firstView]);
            }
        }
    }
    double oursSum = 0.0, peerSum = 0.0;
    for (size_t v = firstView; v < firstView + viewCount; ++v) {
        const std::string name = kPlateViews[v].name;
        state.counters[name + "_s"] = oursBest[v];
        state.counters[name + "_peer_s"] = peerBest[v];
        state.counters[name + "_curves"] = static_cast<double>(curves[v]);
        state.counters[name + "_peer_edges"] = static_cast<double>(peerEdges[v]);
        oursSum += oursBest[v];
        peerSum += peerBest[v];
    }
    state.counters["holes"] = n * n;
    state.counters["views_s"] = oursSum;
    state.counters["views_peer_s"] = peerSum;
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = Median(ratios);
    // The first view's own ratios (the top view's in the four views).
    const std::string firstName = kPlateViews[firstView].name;
    state.counters[firstName + "_ratio_min"] = *std::min_element(firstRatios.begin(), firstRatios.end());
    state.counters[firstName + "_ratio_median"] = Median(firstRatios);
    if (!warmRatios.empty()) {
        state.counters["top_warm_s"] = warmBest;
        state.counters["top_warm_ratio_min"] = *std::min_element(warmRatios.begin(), warmRatios.end());
        state.counters["top_warm_ratio_median"] = Median(warmRatios);
    }
}

void BM_HiddenLines_PlateViews(benchmark::State& state) {
    RunPlateViews(state, 0, kPlateViews.size(), false, state.range(0) >= 30 ? 2 : 3);
}

// The top view alone, in more rounds: the view whose own costs stand out most beside the peer's.
void BM_HiddenLines_PlateTopView(benchmark::State& state) { RunPlateViews(state, 0, 1, true, 5); }

// One view of the four (state.range(1): 0 top, 1 front, 2 right, 3 isometric), cold, in one
// round: for an instruction count of a single view beside the peer's (callgrind
// --toggle-collect=*ComputeHiddenLineView* and *PeerView*), where the four views together take
// too long to count.
void BM_HiddenLines_PlateOneView(benchmark::State& state) {
    RunPlateViews(state, static_cast<size_t>(state.range(1)), 1, false, 1);
}

// The four views as a drawing makes them: their exact computations started together (one
// thread each, HiddenLines_ComputeAhead), then each view's curves made in turn on this thread
// as its regeneration makes them, against the peer's four views made one after another (its
// API makes one view per algorithm and gives no way to make several at once), in interleaved
// rounds, each cold. The time is the whole drawing's: from the start of the computations to the
// last curve made and what was computed ahead let go of. The load of the machine (the load
// average over the last minute when the benchmark ends) is given beside.
void BM_HiddenLines_PlateViewsTogether(benchmark::State& state) {
    GEI_StartKernel();
    const int n = static_cast<int>(state.range(0));
    Scene scene({DrilledPlate(n)});
    const Pt3D centre = scene.reference;
    const TopoDS_Shape shape = scene.bodiesForKernel[0]->Shape();
    std::array<ViewClass, 4> views;
    for (size_t v = 0; v < views.size(); ++v) {
        views[v].SetCamera(centre + kPlateViews[v].toEye, centre, kPlateViews[v].up);
        views[v].preciseHiddenLine = 1;
    }
    std::vector<EntData*> sources;
    for (const auto& s : scene.solids)
        sources.push_back(s.get());
    const int rounds = n >= 30 ? 2 : 3;
    double oursBest = 1e30, peerBest = 1e30;
    std::vector<double> ours, peer, ratios;
    std::array<int64_t, 4> curves{}, peerEdges{};
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            KernelForgetHiddenLineShapes();
            auto start = std::chrono::steady_clock::now();
            {
                std::vector<DrawingViewHiddenLinesAhead> ahead;
                for (ViewClass& v : views)
                    ahead.push_back(DrawingViewHiddenLinesAhead{&v, 0, sources});
                const std::shared_ptr<HiddenLinesAhead> together = HiddenLines_ComputeAhead(ahead);
                if (!together) {
                    state.SkipWithError("nothing was computed ahead");
                    return;
                }
                for (size_t v = 0; v < views.size(); ++v) {
                    qenList results;
                    if (ComputeHiddenLineView(&views[v], 0.5, 0, &scene.sources, &results,
                                              kPens) != 1) {
                        state.SkipWithError("the hidden lines failed");
                        return;
                    }
                    curves[v] = results.GetCount();
                    for (int32_t i = 0; i < results.GetCount(); ++i)
                        delete static_cast<EntData*>(results.GetItem(i));
                }
            }
            const double oursRound = SecondsSince(start);
            start = std::chrono::steady_clock::now();
            for (size_t v = 0; v < views.size(); ++v)
                peerEdges[v] = PeerView(shape, centre, kPlateViews[v].toEye);
            const double peerRound = SecondsSince(start);
            ours.push_back(oursRound);
            peer.push_back(peerRound);
            ratios.push_back(oursRound / peerRound);
            oursBest = std::min(oursBest, oursRound);
            peerBest = std::min(peerBest, peerRound);
        }
    }
    for (size_t v = 0; v < views.size(); ++v) {
        const std::string name = kPlateViews[v].name;
        state.counters[name + "_curves"] = static_cast<double>(curves[v]);
        state.counters[name + "_peer_edges"] = static_cast<double>(peerEdges[v]);
    }
    state.counters["holes"] = n * n;
    state.counters["together_s"] = oursBest;
    state.counters["together_median_s"] = Median(ours);
    state.counters["peer_one_by_one_s"] = peerBest;
    state.counters["peer_one_by_one_median_s"] = Median(peer);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = Median(ratios);
    RecordLoad(state);
    state.SetLabel("ours: 4 views together; peer: HLRBRep_Algo, one view per algorithm, 4 in turn");
}

void BM_HiddenLines_ViewTakesCurves(benchmark::State& state) {
    const int32_t n = static_cast<int32_t>(state.range(0));
    double oneByOne = 0, atOnce = 0;
    for (auto _ : state) {
        for (int way = 0; way < 2; ++way) {
            AuxViewClass view;
            std::vector<std::unique_ptr<LineClass>> lines;
            std::vector<EntData*> curves;
            for (int32_t i = 0; i < n; ++i) {
                lines.push_back(std::make_unique<LineClass>(Pt3D(i, 0, 0), Pt3D(i, 1, 0)));
                curves.push_back(lines.back().get());
            }
            const auto start = std::chrono::steady_clock::now();
            if (way == 0)
                for (EntData* c : curves)
                    LinkMgr::AddLink(&view, c, LINK_AUXVIEW_CHILD, 0, 1);
            else
                LinkMgr::AddLinks(&view, curves, LINK_AUXVIEW_CHILD, 1);
            (way == 0 ? oneByOne : atOnce) = SecondsSince(start);
            for (auto& l : lines)
                LinkMgr::UnlinkEntity(l.get(), 0, 0);
        }
    }
    state.counters["curves"] = n;
    state.counters["one_by_one_s"] = oneByOne;
    state.counters["at_once_s"] = atOnce;
    state.counters["ratio"] = atOnce / oneByOne;
    RecordLoad(state);
}

void BM_HiddenLines_PlateSheetSolids(benchmark::State& state) {
    GEI_StartKernel();
    const int n = static_cast<int>(state.range(0));
    Scene scene({DrilledPlate(n)});
    // The isometric view's turn, as the kernel takes a view's matrix whole.
    Matrix3D turn;
    const double r2 = std::sqrt(0.5), r3 = std::sqrt(1.0 / 3.0), r6 = std::sqrt(1.0 / 6.0);
    const double rows[3][3] = {{r2, r6, r3}, {r2, -r6, -r3}, {0, 2 * r6, -r3}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            turn.m[i][j] = rows[i][j];
    turn.SetType(MATRIX_GENERAL);
    double inTurn = 0, together = 0;
    int64_t facets = 0;
    for (auto _ : state) {
        for (int way = 0; way < 2; ++way) {
            std::vector<std::unique_ptr<EntData>> copies;
            std::vector<EntData*> solids;
            const Matrix3D identity;
            for (int v = 0; v < 4; ++v) {
                auto* copy = dynamic_cast<SolidClass*>(scene.solids[0]->CloneTransformed(&identity));
                copy->ClearFacets();
                copy->Transform(XFORM_NO_PROPAGATE, &turn);
                copy->EntData::SetDisplayQuality(copy->Header.displayQuality);
                copies.emplace_back(copy);
                solids.push_back(copy);
            }
            const auto start = std::chrono::steady_clock::now();
            for (EntData* e : solids)
                static_cast<SolidClass*>(e)->BuildReadDisplay(way == 0, true);
            if (way == 1)
                DrawingView_FacetSheetSolids(solids);
            (way == 0 ? inTurn : together) = SecondsSince(start);
            facets = 0;
            for (EntData* e : solids)
                if (const FaceListClass* f = static_cast<SolidClass*>(e)->FaceList)
                    for (int32_t i = 0; i < f->GetFaceCount(); ++i)
                        facets += f->GetFacetCountAt(i);
        }
    }
    state.counters["holes"] = n * n;
    state.counters["facets"] = static_cast<double>(facets);
    state.counters["in_turn_s"] = inTurn;
    state.counters["together_s"] = together;
    state.counters["ratio"] = together / inTurn;
    RecordLoad(state);
}

} // namespace

BENCHMARK(BM_HiddenLines_PlateViews)->Arg(10)->Arg(20)->Arg(39)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_HiddenLines_PlateViewsTogether)->Arg(10)->Arg(20)->Arg(39)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_HiddenLines_PlateTopView)->Arg(10)->Arg(20)->Arg(39)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_HiddenLines_PlateOneView)
    ->ArgsProduct({{10, 20, 39}, {0, 1, 2, 3}})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK(BM_HiddenLines_Plate200Faces)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HiddenLines_Plate200Faces_KernelOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_HiddenLines_Plate400Holes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HiddenLines_Assembly20Solids)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK(BM_HiddenLines_ViewTakesCurves)->Arg(2000)->Arg(8000)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HiddenLines_PlateSheetSolids)->Arg(10)->Arg(20)->Arg(39)->Unit(benchmark::kSecond)->Iterations(1);

BENCHMARK_MAIN();
