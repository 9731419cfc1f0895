// Silhouettes on OCCT's exact hidden-line algorithm (HLRBRep_Algo): the 3D outline edges of the
// visible and hidden parts, each matched to the nearest face of the body.
#include "kernel/queries/kernel_silhouette.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Builder.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <limits>
#include <utility>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/parallel_for.h"

namespace {

// The faces of a body with their boxes, to find the face nearest to a point without measuring
// the distance to every face.
class NearestFace {
public:
    explicit NearestFace(BodyData* body) : body_(body) {
        const ShapeIndexMap& faces = body->Faces();
        boxes_.resize(static_cast<size_t>(faces.Extent()));
        for (int32_t i = 1; i <= faces.Extent(); ++i)
            BRepBndLib::Add(faces(i), boxes_[static_cast<size_t>(i - 1)], Standard_False);
    }

    // The id of the face nearest to the edge's middle, -1 when no distance was found.
    int32_t OfEdge(const TopoDS_Edge& edge) {
        BRepAdaptor_Curve curve(edge);
        const gp_Pnt mid = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
        Bnd_Box at;
        at.Add(mid);
        // Nearest boxes first; a face whose box lies farther than the best distance so far
        // cannot be nearer. Ties keep the faces' order, so the first face the point lies on
        // is taken.
        order_.clear();
        for (size_t i = 0; i < boxes_.size(); ++i)
            order_.emplace_back(boxes_[i].IsVoid() ? 0.0 : boxes_[i].Distance(at), i);
        std::sort(order_.begin(), order_.end());
        const TopoDS_Vertex probe = BRepBuilderAPI_MakeVertex(mid);
        const ShapeIndexMap& faces = body_->Faces();
        double best = std::numeric_limits<double>::max();
        int32_t id = -1;
        for (const auto& [boxDistance, i] : order_) {
            if (boxDistance > best)
                break;
            const TopoDS_Shape& face = faces(static_cast<int32_t>(i) + 1);
            BRepExtrema_DistShapeShape dist(probe, face);
            if (!dist.IsDone())
                continue;
            if (dist.Value() < best) {
                best = dist.Value();
                id = body_->IdOf(face);
                if (best <= Precision::Confusion())
                    break;  // on the face: none can be nearer
            }
        }
        return id;
    }

private:
    BodyData* body_;
    std::vector<Bnd_Box> boxes_;
    std::vector<std::pair<double, size_t>> order_;
};

// The outlines of one body (the work of KernelBodySilhouettes past its checks); may throw.
KernelResult MakeOutlines(BodyData* body, const Pt3D& eye, const Pt3D& target,
                          int16_t perspective, BodyData** out, std::vector<int32_t>* faceIds) {
    const Pt3D view = Pt3DSubtract(&eye, &target);
    {
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        algo->Add(body->Shape());
        const gp_Ax2 frame(ToPnt(target), ToDir(view));
        algo->Projector(perspective ? HLRAlgo_Projector(frame, view.Length())
                                    : HLRAlgo_Projector(frame));
        algo->Update();
        algo->Hide();
        HLRBRep_HLRToShape shapes(algo);
        BRep_Builder builder;
        TopoDS_Compound all;
        builder.MakeCompound(all);
        int32_t count = 0;
        for (const Standard_Boolean visible : {Standard_True, Standard_False}) {
            const TopoDS_Shape part = shapes.CompoundOfEdges(HLRBRep_OutLine, visible,
                                                             Standard_True);
            if (part.IsNull())
                continue;
            for (TopExp_Explorer e(part, TopAbs_EDGE); e.More(); e.Next()) {
                builder.Add(all, e.Current());
                ++count;
            }
        }
        if (count == 0)
            return KernelResult();
        BodyData* made = NewBodyData(all);
        if (made == nullptr)
            return KernelResult::Failure(KERR_OUT_OF_MEMORY);
        if (faceIds) {
            NearestFace nearest(body);
            const ShapeIndexMap& edges = made->Edges();
            for (int32_t i = 1; i <= edges.Extent(); ++i)
                faceIds->push_back(nearest.OfEdge(TopoDS::Edge(edges(i))));
        }
        *out = made;
        return KernelResult();
    }
}

// Outlines made ahead for one body and view. Only the calling (main) thread reaches the
// table; the workers fill entries made before they start. The body's shape is held, so that a
// later body at the same address (the first one gone) is never taken for it.
struct Prepared {
    TopoDS_Shape shape;
    Pt3D eye, target;
    int16_t perspective = 0;
    KernelResult result;
    BodyData* outlines = nullptr;
    std::vector<int32_t> faceIds;
};
std::unordered_map<const BodyData*, Prepared> gPrepared;

bool SameView(const Prepared& p, const BodyData* body, const Pt3D& eye, const Pt3D& target,
              int16_t perspective) {
    return p.shape.IsSame(body->Shape()) && p.perspective == perspective && p.eye.x == eye.x && p.eye.y == eye.y &&
           p.eye.z == eye.z && p.target.x == target.x && p.target.y == target.y &&
           p.target.z == target.z;
}

bool ViewUsable(const Pt3D& eye, const Pt3D& target) {
    return Pt3DSubtract(&eye, &target).Length() != 0.0;
}

} // namespace

KernelResult KernelBodySilhouettes(BodyData* body, const Pt3D& eye, const Pt3D& target,
                                   int16_t perspective, BodyData** out,
                                   std::vector<int32_t>* faceIds) {
    if (out)
        *out = nullptr;
    if (faceIds)
        faceIds->clear();
    if (body == nullptr || body->Shape().IsNull() || out == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    if (!ViewUsable(eye, target))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "eye on the target");
    if (auto it = gPrepared.find(body);
        it != gPrepared.end() && SameView(it->second, body, eye, target, perspective)) {
        Prepared taken = std::move(it->second);
        gPrepared.erase(it);
        if (!taken.result.ok()) {
            GEI_DeleteAcisEntity(taken.outlines);
            KernelLogFailure("KernelBodySilhouettes", taken.result);
            return taken.result;
        }
        *out = taken.outlines;
        if (faceIds)
            *faceIds = std::move(taken.faceIds);
        return taken.result;
    }
    return KernelGuard("KernelBodySilhouettes", KERR_HIDDEN_LINE, [&]() {
        return MakeOutlines(body, eye, target, perspective, out, faceIds);
    });
}

void KernelDropPreparedSilhouettes() {
    for (auto& [body, p] : gPrepared)
        GEI_DeleteAcisEntity(p.outlines);
    gPrepared.clear();
}

int32_t KernelPreparedSilhouetteCount() { return static_cast<int32_t>(gPrepared.size()); }

void KernelPrepareSilhouettes(const std::vector<BodyData*>& bodies, const Pt3D& eye,
                              const Pt3D& target, int16_t perspective) {
    KernelDropPreparedSilhouettes();
    if (!KernelIsRunning() || !ViewUsable(eye, target))
        return;
    // Two bodies made from one shape share its faces; as with the meshing, no face is handed
    // to two workers at once, so the second such body is left to its own call.
    std::unordered_set<const void*> faces;
    std::vector<std::pair<BodyData*, Prepared*>> jobs;
    for (BodyData* body : bodies) {
        if (body == nullptr || body->Shape().IsNull() || gPrepared.count(body) != 0)
            continue;
        bool shared = false;
        std::vector<const void*> own;
        for (TopExp_Explorer ex(body->Shape(), TopAbs_FACE); ex.More() && !shared; ex.Next()) {
            const void* face = ex.Current().TShape().get();
            shared = faces.count(face) != 0;
            own.push_back(face);
        }
        faces.insert(own.begin(), own.end());
        if (shared)
            continue;
        Prepared& p = gPrepared[body];
        p.shape = body->Shape();
        p.eye = eye;
        p.target = target;
        p.perspective = perspective;
        jobs.emplace_back(body, &p);
    }
    if (jobs.size() < 2) {
        // One body gains nothing from a worker: its own call makes it.
        KernelDropPreparedSilhouettes();
        return;
    }
    KernelParallelFor(static_cast<int>(jobs.size()), [&jobs, &eye, &target, perspective](int i) {
        auto& [body, p] = jobs[static_cast<size_t>(i)];
        try {
            OCC_CATCH_SIGNALS
            p->result = MakeOutlines(body, eye, target, perspective, &p->outlines, &p->faceIds);
        } catch (const Standard_Failure& e) {
            p->result = KernelResult::Failure(KERR_HIDDEN_LINE, KernelExceptionText(e));
        } catch (const std::bad_alloc&) {
            p->result = KernelResult::Failure(KERR_OUT_OF_MEMORY);
        } catch (...) {
            p->result = KernelResult::Failure(KERR_HIDDEN_LINE, "unknown exception");
        }
    });
}
