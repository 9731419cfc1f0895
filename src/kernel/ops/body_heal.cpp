// Healing and tolerant repair of bodies by OCCT's shape fixing (ids carried through the
// fixer's history), and the joining of bodies by sewing into one closed solid.
#include "kernel/ops/body_heal.h"

#include <BOPAlgo_CheckResult.hxx>
#include <BRepAlgoAPI_Check.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Builder.hxx>
#include <NCollection_DataMap.hxx>
#include <Precision.hxx>
#include <TopoDS_Vertex.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <ShapeFix_Solid.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shape.hxx>
#include <oneapi/tbb/task_arena.h>

#include "kernel/kernel_body.h"
#include "kernel/kernel_errors.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/ops/shape_check.h"
#include "kernel/parallel_for.h"
#include "kernel/watched_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

KernelHealCheckProbe gHealCheckProbe = nullptr;

// The shape fixed with the given precision, or null when the fixer could not run.
TopoDS_Shape Fixed(const BodyData* body, double precision, BodyData* carry) {
    TopoDS_Shape result;
    KernelTry("Fixed", [&]() {
        Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(body->Shape());
        fix->SetPrecision(precision);
        fix->SetMaxTolerance(precision);
        fix->Perform();
        result = fix->Shape();
        if (carry != nullptr && !result.IsNull()) {
            carry->SetShape(result);
            Handle(BRepTools_History) history = fix->Context()->History();
            PropagateIds({body}, history.get(), *carry);
        }
    });
    return result;
}

}  // namespace

int16_t GEI_HealBody(BodyData* body, BodyData** healed) {
    if (healed == nullptr)
        return 0;
    *healed = nullptr;
    if (body == nullptr)
        return 0;
    BodyData* out = NewBodyData(body->Shape());
    if (out == nullptr)
        return 0;
    if (Fixed(body, 0.01, out).IsNull() || GEI_CheckEntity(out) == 0) {
        GEI_DeleteAcisEntity(out);
        return 0;
    }
    out->doubleSided = body->doubleSided;
    *healed = out;
    return 1;
}

int16_t GEI_MakeTolerant(BodyData* body) {
    if (body == nullptr)
        return 0;
    BodyData* out = NewBodyData(body->Shape());
    if (out == nullptr)
        return 0;
    if (Fixed(body, 1e-4, out).IsNull()) {
        GEI_DeleteAcisEntity(out);
        return 0;
    }
    // Ids came through the fixer's history into out; the body takes shape and ids.
    body->SetShape(out->Shape());
    body->ids = out->ids;
    body->subColors = out->subColors;
    GEI_DeleteAcisEntity(out);
    return 1;
}

void KernelSetHealCheckProbe(KernelHealCheckProbe probe) {
    gHealCheckProbe = probe;
}

int16_t GEI_HealBodies(const std::vector<BodyData*>& bodies, std::vector<BodyData*>* out,
                       const HealOptions& options, double* woundVolume) {
    if (woundVolume)
        *woundVolume = 0.0;
    int32_t faces = 0;
    std::vector<const BodyData*> inputs;
    for (const BodyData* b : bodies)
        if (b && !b->Shape().IsNull()) {
            faces += b->Faces().Extent();
            inputs.push_back(b);
        }
    if (faces == 0 || out == nullptr)
        return 0;
    TopoDS_Shape healed;
    Handle(BRepTools_History) history;
    bool closed = false;
    double wound = 0.0;
    const bool ran = KernelTry("GEI_HealBodies", [&]() {
        const double tolerance = options.stitchTolerance > 0.0 ? options.stitchTolerance : 1e-6;
        BRepBuilderAPI_Sewing sewing(tolerance);
        for (const BodyData* b : inputs)
            sewing.Add(b->Shape());
        sewing.Perform();
        TopoDS_Shape sewn = sewing.SewedShape();
        if (sewn.IsNull())
            return;
        history = sewing.GetContext()->History();
        if (options.geometryBuildTolerance > 0.0) {
            Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(sewn);
            fix->SetPrecision(options.geometryBuildTolerance);
            fix->SetMaxTolerance(options.geometryBuildTolerance);
            fix->Perform();
            if (!fix->Shape().IsNull()) {
                Handle(BRepTools_History) fixed = fix->Context()->History();
                if (!history.IsNull() && !fixed.IsNull())
                    history->Merge(fixed);
                sewn = fix->Shape();
            }
        }
        // A lone face that closes on itself (a sphere's one face, its seam and poles) is a
        // shell of its own.
        if (sewn.ShapeType() == TopAbs_FACE && sewing.NbFreeEdges() == 0) {
            BRep_Builder builder;
            TopoDS_Shell shell;
            builder.MakeShell(shell);
            builder.Add(shell, sewn);
            shell.Closed(BRep_Tool::IsClosed(shell));
            sewn = shell;
        }
        // Closed: shells only, every one of them closed, and no free edge left.
        bool allClosed = sewing.NbFreeEdges() == 0;
        int32_t shells = 0;
        for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More() && allClosed; ex.Next()) {
            ++shells;
            allClosed = BRep_Tool::IsClosed(ex.Current());
        }
        if (TopExp_Explorer(sewn, TopAbs_FACE, TopAbs_SHELL).More())
            allClosed = false;
        if (!allClosed || shells == 0) {
            healed = sewn;
            return;
        }
        BRepBuilderAPI_MakeSolid maker;
        for (TopExp_Explorer ex(sewn, TopAbs_SHELL); ex.More(); ex.Next())
            maker.Add(TopoDS::Shell(ex.Current()));
        const TopoDS_Solid asWound = maker.Solid();
        GProp_GProps props;
        BRepGProp::VolumeProperties(asWound, props);
        wound = props.Mass();
        // Sewing leaves every shell consistently oriented; the fixer only turns the solid
        // outward.
        ShapeFix_Solid fix(asWound);
        fix.FixShellMode() = 0;
        fix.Perform();
        healed = fix.Solid();
        closed = !healed.IsNull();
        if (!closed)
            healed = sewn;
    });
    if (!ran || healed.IsNull())
        return 0;
    BodyData* result = NewBodyData(healed);
    if (result == nullptr)
        return 0;
    PropagateIds(inputs, history.get(), *result);
    if (options.makeTolerant)
        GEI_MakeTolerant(result);
    out->push_back(result);
    // The check is the validity check of the topology and geometry; the self-intersection
    // test of the full entity check would cost many times the healing on large meshes.
    if (options.checkResult) {
        bool valid = true;
        if (gHealCheckProbe != nullptr)
            valid = gHealCheckProbe(result);
        else if (!KernelTry("GEI_HealBodies", [&]() {
                     valid = BRepCheck_Analyzer(result->Shape()).IsValid();
                 }))
            valid = false;
        if (!valid)
            return -2;
    }
    if (closed && woundVolume)
        *woundVolume = wound;
    return closed ? 1 : -1;
}

namespace {

bool ClosedShape(const TopoDS_Shape& shape) {
    int32_t shells = 0;
    for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next()) {
        ++shells;
        if (!BRep_Tool::IsClosed(ex.Current()))
            return false;
    }
    return shells > 0 && !TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SHELL).More();
}

// The diagonal of the body's plain box, 0 when it has none: measured once and kept with the
// body, where its solid's extents and its mesh size find it.
double PlainSize(const BodyData* body) {
    return KernelBodyPlainBox(body, nullptr, nullptr) ? KernelBodySize(body) : 0.0;
}

// The workers of Open CASCADE's analyzer checking one shape's faces and edges several at a
// time. Every sub-shape's result it reads is held under a lock of its own, and each lock
// registers with Open CASCADE's error handler, whose list one process-wide mutex guards: past
// eight workers they mostly wait on that mutex (the KiCad set's checks took a tenth less time
// on eight workers than on fifteen, and no less on four), so such a check runs on at most
// eight. The quick check takes no locks and runs on all workers (on the KiCad set a tenth
// less time than on eight).
tbb::task_arena& CheckArena() {
    static tbb::task_arena arena(std::clamp(OSD_Parallel::NbLogicalProcessors(), 1, 8));
    return arena;
}

// A large shape's check leaves a result for each of its sub-shapes, and letting go of them all
// costs about a seventh of the check (the KiCad set): that is done on a thread of its own while
// the import goes on. The next large check and the program's end wait for it.
class CheckRelease {
public:
    ~CheckRelease() { Wait(); }
    void Hand(std::unique_ptr<BRepCheck_Analyzer> analyzer) {
        if (!analyzer)
            return;
        const auto held = std::make_shared<std::unique_ptr<BRepCheck_Analyzer>>(std::move(analyzer));
        std::lock_guard<std::mutex> hold(lock_);
        if (worker_.joinable())
            worker_.join();
        try {
            worker_ = std::thread([held]() { held->reset(); });
        } catch (const std::system_error&) {
            held->reset();
        }
    }
    void Wait() {
        std::lock_guard<std::mutex> hold(lock_);
        if (worker_.joinable())
            worker_.join();
    }

private:
    std::mutex lock_;
    std::thread worker_;
};
CheckRelease gCheckRelease;

// facesTogether: the shape's faces and edges are checked several at a time (a large body among
// small ones would otherwise hold the whole check back); the answer is the same either way.
// size: the diagonal of the shape's plain box.
BodyMeasure MeasureShape(const TopoDS_Shape& shape, double size, bool selfInterference,
                         bool volumes, bool facesTogether) {
    BodyMeasure m;
    if (shape.IsNull())
        return m;
    m.size = size;
    KernelTry("KernelMeasureBodies", [&]() {
        m.closed = TopExp_Explorer(shape, TopAbs_FACE).More() && ClosedShape(shape);
        for (TopExp_Explorer ex(shape, TopAbs_SOLID); ex.More(); ex.Next())
            ++m.solids;
        // The quick check answers for a shape in which nothing is found; one in which
        // something is found is judged by Open CASCADE's analyzer, as its repair is.
        if (facesTogether) {
            m.valid = KernelShapeChecksClean(shape, true);
            if (!m.valid) {
                std::unique_ptr<BRepCheck_Analyzer> analyzer;
                CheckArena().execute([&]() {
                    analyzer = std::make_unique<BRepCheck_Analyzer>(shape, Standard_True, Standard_True);
                    m.valid = analyzer->IsValid();
                });
                gCheckRelease.Hand(std::move(analyzer));
            }
        } else
            m.valid = KernelShapeIsValid(shape, false);
        if (m.valid && selfInterference) {
            // The Boolean checker works on a copy of its own.
            BRepBuilderAPI_Copy copier(shape, Standard_True, Standard_False);
            BRepAlgoAPI_Check check(copier.Shape(), Standard_True, Standard_True);
            if (check.HasErrors())
                m.valid = false;
            for (BOPAlgo_ListOfCheckResult::Iterator it(check.Result()); it.More(); it.Next()) {
                const BOPAlgo_CheckStatus s = it.Value().GetCheckStatus();
                if (s != BOPAlgo_TooSmallEdge && s != BOPAlgo_GeomAbs_C0 &&
                    s != BOPAlgo_InvalidCurveOnSurface)
                    m.valid = false;
            }
        }
        if (volumes && m.closed) {
            GProp_GProps props;
            BRepGProp::VolumeProperties(shape, props);
            m.volume = std::fabs(props.Mass());
        }
    });
    return m;
}

}  // namespace

std::vector<BodyMeasure> KernelMeasureBodies(const std::vector<const BodyData*>& bodies,
                                             bool selfInterference, bool volumes,
                                             KernelShareDone shareDone, void* context,
                                             KernelMeasured measured, void* measuredContext) {
    std::vector<BodyMeasure> out(bodies.size());
    // One check for each shape; placed instances of it share the answer.
    std::vector<int> first(bodies.size(), -1);
    std::vector<int> own;
    NCollection_DataMap<const void*, int> seen;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (!bodies[i] || bodies[i]->Shape().IsNull())
            continue;
        const TopoDS_Shape& s = bodies[i]->Shape();
        // A placed instance has the same solid inside; a scale is no mere placement.
        const void* key = s.Location().IsIdentity() || s.Location().Transformation().ScaleFactor() == 1.0
                              ? static_cast<const void*>(s.TShape().get())
                              : static_cast<const void*>(bodies[i]);
        if (const int* at = seen.Seek(key)) {
            first[i] = *at;
            continue;
        }
        seen.Bind(key, static_cast<int>(i));
        first[i] = static_cast<int>(i);
        own.push_back(static_cast<int>(i));
    }
    const size_t shapes = own.size();
    // A shape of more faces than one worker's share of all is checked (and followed) several
    // faces at a time on the workers the others leave idle; the others each on one worker, so
    // that many small shapes do not wait on the locks of a parallel check each.
    std::vector<int32_t> faceCounts(shapes, 0);
    int64_t allFaces = 0;
    for (size_t k = 0; k < shapes; ++k) {
        for (TopExp_Explorer ex(bodies[static_cast<size_t>(own[k])]->Shape(), TopAbs_FACE); ex.More(); ex.Next())
            ++faceCounts[k];
        allFaces += faceCounts[k];
    }
    const int64_t workers = std::max(1, OSD_Parallel::NbLogicalProcessors());
    const auto large = [&](size_t k) {
        return KernelRunsParallel() && static_cast<int64_t>(faceCounts[k]) * workers > allFaces;
    };
    // What follows a shape's measure may change its edges (a mesh writes its polygons into
    // them), so shapes sharing an edge or a vertex are measured one after the other on one
    // worker; without a follow-up every shape is a group of its own.
    std::vector<std::vector<size_t>> groups;
    if (!measured) {
        groups.resize(shapes);
        for (size_t k = 0; k < shapes; ++k)
            groups[k].push_back(k);
    } else {
        std::vector<const TopoDS_Shape*> owned;
        owned.reserve(shapes);
        for (size_t k = 0; k < shapes; ++k)
            owned.push_back(&bodies[static_cast<size_t>(own[k])]->Shape());
        groups = ShapesSharingEdges(owned);
    }
    const auto measureOne = [&](size_t k) {
        const size_t i = static_cast<size_t>(own[k]);
        const TopoDS_Shape& shape = bodies[i]->Shape();
        const bool big = large(k);
        // Without a follow-up a large shape's plain box is measured beside its check, both
        // only reading the shape (the box from its geometry alone).
        if (big && !measured) {
            double size = 0.0;
            KernelParallelFor(2, [&](int job) {
                if (job == 0)
                    size = PlainSize(bodies[i]);
                else
                    out[i] = MeasureShape(shape, 0.0, selfInterference, volumes, true);
            });
            out[i].size = size;
            out[i].large = true;
            return;
        }
        // The plain box before anything else reads the body (its follow-up measures it too).
        const double size = PlainSize(bodies[i]);
        // A large closed shape's follow-up (its mesh) runs beside its check, which looks at a
        // copy of its topology on the same geometry, so that the follow-up's writes into the
        // edges do not meet the check's reads; the follow-up takes the shape as valid until
        // the check says otherwise.
        TopoDS_Shape copy;
        if (measured && big) {
            bool closed = false;
            KernelTry("KernelMeasureBodies", [&]() {
                closed = TopExp_Explorer(shape, TopAbs_FACE).More() && ClosedShape(shape);
                if (closed)
                    copy = BRepBuilderAPI_Copy(shape, Standard_False, Standard_False).Shape();
            });
        }
        if (copy.IsNull()) {
            out[i] = MeasureShape(shape, size, selfInterference, volumes, big);
            out[i].large = big;
            if (measured)
                measured(measuredContext, i, out[i]);
            return;
        }
        BodyMeasure ahead;
        ahead.valid = ahead.closed = ahead.large = ahead.ahead = true;
        KernelParallelFor(2, [&](int job) {
            if (job == 0)
                out[i] = MeasureShape(copy, size, selfInterference, volumes, true);
            else
                measured(measuredContext, i, ahead);
        });
        out[i].large = true;
    };
    std::atomic<size_t> done{0};
    const size_t share = std::max<size_t>(8, (shapes + 19) / 20);
    const auto measureGroup = [&](int g, const std::function<void()>* wake) {
        for (size_t k : groups[static_cast<size_t>(g)]) {
            measureOne(k);
            if ((done.fetch_add(1, std::memory_order_relaxed) + 1) % share == 0 && wake)
                (*wake)();
        }
    };
    if (!shareDone) {
        KernelParallelFor(static_cast<int>(groups.size()), [&](int g) { measureGroup(g, nullptr); });
    } else {
        // Every shape in one pass over the workers (a pass a share at a time would wait for
        // the slowest shape of each share), while this thread tells the caller as each
        // twentieth of the shapes (at least eight) is done.
        shareDone(context, 0, shapes);
        size_t next = share;
        KernelRunWatched(
            [&](const std::function<void()>& wake) {
                KernelParallelFor(static_cast<int>(groups.size()), [&](int g) { measureGroup(g, &wake); });
            },
            [&]() {
                const size_t now = done.load(std::memory_order_relaxed);
                for (; next < shapes && next <= now; next += share)
                    shareDone(context, next, shapes);
            });
        shareDone(context, shapes, shapes);
    }
    for (size_t i = 0; i < bodies.size(); ++i)
        if (first[i] >= 0 && static_cast<size_t>(first[i]) != i)
            out[i] = out[static_cast<size_t>(first[i])];
    return out;
}

int16_t GEI_HealBodyAt(const BodyData* body, double precision, BodyData** healed) {
    if (healed == nullptr)
        return 0;
    *healed = nullptr;
    if (body == nullptr || body->Shape().IsNull() || !(precision > 0.0))
        return 0;
    BodyData* out = NewBodyData(body->Shape());
    if (out == nullptr)
        return 0;
    if (Fixed(body, precision, out).IsNull()) {
        GEI_DeleteAcisEntity(out);
        return 0;
    }
    out->doubleSided = body->doubleSided;
    *healed = out;
    return 1;
}

bool KernelSolidsOfShells(const BodyData* body, std::vector<BodyData*>* solids) {
    if (body == nullptr || solids == nullptr || body->Shape().IsNull())
        return false;
    std::vector<TopoDS_Shape> made;
    const bool ran = KernelTry("KernelSolidsOfShells", [&]() {
        const TopoDS_Shape& shape = body->Shape();
        if (TopExp_Explorer(shape, TopAbs_FACE, TopAbs_SHELL).More())
            return;
        std::vector<TopoDS_Shell> shells;
        for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next()) {
            if (!BRep_Tool::IsClosed(ex.Current()))
                return;
            shells.push_back(TopoDS::Shell(ex.Current()));
        }
        if (shells.size() < 2)
            return;
        // Each shell alone as a solid turned outward, with its volume to find containers.
        std::vector<TopoDS_Solid> alone;
        std::vector<double> volume;
        for (const TopoDS_Shell& shell : shells) {
            BRepBuilderAPI_MakeSolid maker(shell);
            ShapeFix_Solid fix(maker.Solid());
            fix.FixShellMode() = 0;
            fix.Perform();
            alone.push_back(TopoDS::Solid(fix.Solid()));
            GProp_GProps props;
            BRepGProp::VolumeProperties(alone.back(), props);
            volume.push_back(std::fabs(props.Mass()));
        }
        // A shell inside a larger one is a void of the smallest shell that holds it.
        std::vector<int> holder(shells.size(), -1);
        for (size_t i = 0; i < shells.size(); ++i) {
            TopExp_Explorer v(shells[i], TopAbs_VERTEX);
            if (!v.More())
                continue;
            const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current()));
            for (size_t j = 0; j < shells.size(); ++j) {
                if (j == i || volume[j] <= volume[i])
                    continue;
                BRepClass3d_SolidClassifier inside(alone[j], p, Precision::Confusion());
                if (inside.State() == TopAbs_IN &&
                    (holder[i] < 0 || volume[j] < volume[static_cast<size_t>(holder[i])]))
                    holder[i] = static_cast<int>(j);
            }
        }
        BRep_Builder builder;
        for (size_t j = 0; j < shells.size(); ++j) {
            if (holder[j] >= 0)
                continue;
            TopoDS_Solid solid = alone[j];
            for (size_t i = 0; i < shells.size(); ++i)
                if (holder[i] == static_cast<int>(j)) {
                    solid.Free(Standard_True);
                    TopExp_Explorer s(alone[i], TopAbs_SHELL);
                    builder.Add(solid, s.Current().Reversed());
                }
            made.push_back(solid);
        }
    });
    if (!ran || made.size() < 2)
        return false;
    for (const TopoDS_Shape& s : made) {
        BodyData* piece = NewBodyData(s);
        if (piece == nullptr)
            continue;
        PropagateIds({body}, nullptr, *piece);
        piece->doubleSided = body->doubleSided;
        solids->push_back(piece);
    }
    return true;
}
