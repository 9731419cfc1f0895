// Silhouettes on OCCT's exact hidden-line algorithm (HLRBRep_Algo): the 3D outline edges of the
// visible and hidden parts, each matched to the nearest face of the body.
#include "kernel/queries/kernel_silhouette.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepTopAdaptor_FClass2d.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <gp_Pnt2d.hxx>
#include <BRep_Builder.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <Bnd_Box.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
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
#include "kernel/queries/kernel_hlr_exact.h"

namespace {

// The faces of a body (in kernel order) with their ids, read off the body on the thread that
// owns it; what the outlines' nearest faces are looked up in.
struct FaceTable {
    std::vector<TopoDS_Shape> faces;
    std::vector<int32_t> ids;

    static FaceTable Of(const BodyData& body) {
        FaceTable t;
        const ShapeIndexMap& faces = body.Faces();
        t.faces.reserve(static_cast<size_t>(faces.Extent()));
        t.ids.reserve(static_cast<size_t>(faces.Extent()));
        for (int32_t i = 1; i <= faces.Extent(); ++i) {
            t.faces.push_back(faces(i));
            t.ids.push_back(body.IdOf(faces(i)));
        }
        return t;
    }
};

// The faces of a body with their boxes, to find the face nearest to a point without measuring
// the distance to every face. The exact distance to a face (BRepExtrema) weighs all its
// boundary: on a plate's big face, every hole's edges. So a point is first put to the faces'
// own surfaces where the surface gives its nearest point in closed form (planes, cylinders,
// spheres): that distance is never more than the distance to the face, and when the point lies
// on the surface and its foot inside the face's boundary (a 2D classifier made once per face),
// the point is on the face. The face found is the one the exact distances alone give: the
// first face in the boxes' order that the point lies on, else the nearest, ties to the first.
class NearestFace {
public:
    explicit NearestFace(const FaceTable& table) : table_(table), faces_(table.faces.size()) {
        boxes_.resize(table.faces.size());
        for (size_t i = 0; i < table.faces.size(); ++i)
            BRepBndLib::Add(table.faces[i], boxes_[i], Standard_False);
    }

    // The id of the face nearest to the edge's middle, -1 when no distance was found.
    int32_t OfEdge(const TopoDS_Edge& edge) {
        BRepAdaptor_Curve curve(edge);
        const gp_Pnt mid = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
        Bnd_Box at;
        at.Add(mid);
        order_.clear();
        for (size_t i = 0; i < boxes_.size(); ++i)
            order_.emplace_back(boxes_[i].IsVoid() ? 0.0 : boxes_[i].Distance(at), i);
        std::sort(order_.begin(), order_.end());
        const double on = Precision::Confusion();
        probe_ = TopoDS_Vertex();
        // The faces the point may lie on, in order: the first it does lie on is the face.
        bounds_.assign(order_.size(), 0.0);
        exact_.assign(order_.size(), kNotMeasured);
        for (size_t k = 0; k < order_.size(); ++k) {
            const auto [boxDistance, i] = order_[k];
            if (boxDistance > on)
                break;  // sorted: no face further on holds the point either
            bool inside = false;
            faces_[i].awayFromEdges = false;
            bounds_[k] = SurfaceDistance(i, mid, boxDistance, &inside);
            if (bounds_[k] > on + kBoundSlack)
                continue;
            if (inside && bounds_[k] <= on)
                return table_.ids[i];
            // Outside the face and clear of its edges: farther from it than the confusion
            // distance, measured only should no face hold the point.
            if (faces_[i].awayFromEdges)
                continue;
            exact_[k] = Exact(i, mid);
            if (exact_[k] >= 0.0 && exact_[k] <= on)
                return table_.ids[i];
        }
        // On none: the nearest face, nearest boxes first; a face whose box, or surface, lies
        // farther than the best distance so far cannot be nearer.
        double best = std::numeric_limits<double>::max();
        int32_t id = -1;
        for (size_t k = 0; k < order_.size(); ++k) {
            const auto [boxDistance, i] = order_[k];
            if (boxDistance > best)
                break;
            if (boxDistance > on) {
                bool inside = false;
                bounds_[k] = SurfaceDistance(i, mid, boxDistance, &inside);
            }
            if (bounds_[k] - kBoundSlack > best)
                continue;
            if (exact_[k] == kNotMeasured)
                exact_[k] = Exact(i, mid);
            const double d = exact_[k];
            if (d >= 0.0 && d < best) {
                best = d;
                id = table_.ids[i];
            }
        }
        return id;
    }

private:
    // What the closed-form distances may differ from the exact ones by.
    static constexpr double kBoundSlack = 1e-9;
    static constexpr double kNotMeasured = -2.0;

    // A face's surface, read once: its kind and placement, and its boundary classifier when a
    // point is first found on its surface.
    struct Face {
        bool read = false;
        bool closedForm = false;
        GeomAbs_SurfaceType type = GeomAbs_OtherSurface;
        gp_Pln plane;
        gp_Cylinder cylinder;
        gp_Sphere sphere;
        gp_Trsf toSurface;  // from the model into the surface's own frame
        std::unique_ptr<BRepTopAdaptor_FClass2d> boundary;
        bool edgesRead = false;
        std::vector<std::pair<TopoDS_Shape, Bnd_Box>> edges;
        // Set by the last SurfaceDistance: the point, on the surface, lies outside the face
        // and farther than the confusion distance from each of its edges.
        bool awayFromEdges = false;
    };

    void Read(size_t i) {
        Face& f = faces_[i];
        f.read = true;
        const TopoDS_Face& face = TopoDS::Face(table_.faces[i]);
        TopLoc_Location location;
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
        if (surface.IsNull())
            return;
        const gp_Trsf placed = location.Transformation();
        if (std::fabs(placed.ScaleFactor() - 1.0) > 1e-12)
            return;  // distances in the surface's frame would not be the model's
        f.toSurface = placed.Inverted();
        const GeomAdaptor_Surface adaptor(surface);
        f.type = adaptor.GetType();
        switch (f.type) {
        case GeomAbs_Plane: f.plane = adaptor.Plane(); break;
        case GeomAbs_Cylinder: f.cylinder = adaptor.Cylinder(); break;
        case GeomAbs_Sphere: f.sphere = adaptor.Sphere(); break;
        default: return;
        }
        f.closedForm = true;
    }

    // The distance from the point to face i's whole surface, never more than that to the
    // face; inside tells whether the surface's nearest point lies within the face's boundary.
    // A surface without a closed form gives the distance to the face's box.
    double SurfaceDistance(size_t i, const gp_Pnt& point, double boxDistance, bool* inside) {
        *inside = false;
        Face& f = faces_[i];
        if (!f.read)
            Read(i);
        if (!f.closedForm)
            return boxDistance;
        const gp_Pnt p = point.Transformed(f.toSurface);
        double u = 0.0, v = 0.0;
        gp_Pnt foot;
        switch (f.type) {
        case GeomAbs_Plane:
            ElSLib::Parameters(f.plane, p, u, v);
            foot = ElSLib::Value(u, v, f.plane);
            break;
        case GeomAbs_Cylinder:
            ElSLib::Parameters(f.cylinder, p, u, v);
            foot = ElSLib::Value(u, v, f.cylinder);
            break;
        default:
            ElSLib::Parameters(f.sphere, p, u, v);
            foot = ElSLib::Value(u, v, f.sphere);
            break;
        }
        const double distance = p.Distance(foot);
        if (distance <= Precision::Confusion()) {
            // On an edge of the face (a hole's rim on the plate's face) it is on the face; the
            // classifier is asked only away from them, where it answers from its polygons
            // without measuring the whole boundary again.
            if (OnAnEdge(i, point)) {
                *inside = true;
            } else {
                if (!f.boundary)
                    f.boundary = std::make_unique<BRepTopAdaptor_FClass2d>(
                        TopoDS::Face(table_.faces[i]), Precision::PConfusion());
                const TopAbs_State state = f.boundary->Perform(gp_Pnt2d(u, v));
                *inside = state == TopAbs_IN || state == TopAbs_ON;
                f.awayFromEdges = !*inside;
            }
        }
        return distance;
    }

    // Whether the point lies within the confusion distance of one of face i's edges.
    bool OnAnEdge(size_t i, const gp_Pnt& point) {
        Face& f = faces_[i];
        if (!f.edgesRead) {
            f.edgesRead = true;
            for (TopExp_Explorer e(table_.faces[i], TopAbs_EDGE); e.More(); e.Next()) {
                Bnd_Box box;
                BRepBndLib::Add(e.Current(), box, Standard_False);
                f.edges.emplace_back(e.Current(), box);
            }
        }
        Bnd_Box at;
        at.Add(point);
        for (const auto& [edge, box] : f.edges) {
            if (!box.IsVoid() && box.Distance(at) > Precision::Confusion())
                continue;
            if (probe_.IsNull())
                probe_ = BRepBuilderAPI_MakeVertex(point);
            BRepExtrema_DistShapeShape dist(probe_, edge);
            if (dist.IsDone() && dist.Value() <= Precision::Confusion())
                return true;
        }
        return false;
    }

    // The exact distance from the point to face i, -1 when none was found.
    double Exact(size_t i, const gp_Pnt& point) {
        if (probe_.IsNull())
            probe_ = BRepBuilderAPI_MakeVertex(point);
        BRepExtrema_DistShapeShape dist(probe_, table_.faces[i]);
        return dist.IsDone() ? dist.Value() : -1.0;
    }

    const FaceTable& table_;
    std::vector<Bnd_Box> boxes_;
    std::vector<Face> faces_;
    std::vector<std::pair<double, size_t>> order_;
    std::vector<double> bounds_, exact_;
    TopoDS_Vertex probe_;
};

// The outlines of a shape whose faces the table lists (the work of KernelBodySilhouettes past
// its checks); may throw.
KernelResult MakeOutlinesOf(const TopoDS_Shape& shape, const FaceTable* table, const Pt3D& eye,
                            const Pt3D& target, int16_t perspective, BodyData** out,
                            std::vector<int32_t>* faceIds) {
    const Pt3D view = Pt3DSubtract(&eye, &target);
    // The perspective projector puts its eye at the focus from the world origin, whatever the
    // frame's own origin: a perspective view is computed with the target moved to the origin,
    // and its outlines are moved back.
    const bool shift = perspective != 0;
    gp_Trsf toOrigin, back;
    if (shift) {
        toOrigin.SetTranslation(gp_Vec(-target.x, -target.y, -target.z));
        back.SetTranslation(gp_Vec(target.x, target.y, target.z));
    }
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(shift ? shape.Moved(TopLoc_Location(toOrigin)) : shape);
    const gp_Ax2 frame(shift ? gp::Origin() : ToPnt(target), ToDir(view));
    algo->Projector(perspective ? HLRAlgo_Projector(frame, view.Length())
                                : HLRAlgo_Projector(frame));
    KernelUpdateOutlines(*algo, &shape);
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
            builder.Add(all, shift ? e.Current().Moved(TopLoc_Location(back)) : e.Current());
            ++count;
        }
    }
    if (count == 0)
        return KernelResult();
    BodyData* made = NewBodyData(all);
    if (made == nullptr)
        return KernelResult::Failure(KERR_OUT_OF_MEMORY);
    if (faceIds && table) {
        NearestFace nearest(*table);
        const ShapeIndexMap& edges = made->Edges();
        for (int32_t i = 1; i <= edges.Extent(); ++i)
            faceIds->push_back(nearest.OfEdge(TopoDS::Edge(edges(i))));
    }
    *out = made;
    return KernelResult();
}

// The outlines of one body, read on the calling thread; may throw.
KernelResult MakeOutlines(BodyData* body, const Pt3D& eye, const Pt3D& target,
                          int16_t perspective, BodyData** out, std::vector<int32_t>* faceIds) {
    const FaceTable table = faceIds ? FaceTable::Of(*body) : FaceTable();
    return MakeOutlinesOf(body->Shape(), faceIds ? &table : nullptr, eye, target, perspective,
                          out, faceIds);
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

// ---- outlines made in the background ----------------------------------------------------------

struct KernelSilhouetteJob::State {
    struct Entry {
        BodyData* body = nullptr;
        TopoDS_Shape shape;  // the body's own shape, to know it is still the one outlined
        TopoDS_Shape copy;   // what the worker reads: a copy of its topology
        FaceTable faces;     // the copy's faces with the body's ids
        KernelResult result;
        BodyData* outlines = nullptr;
        std::vector<int32_t> faceIds;
    };
    std::vector<Entry> entries;
    Pt3D eye, target;
    int16_t perspective = 0;
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    std::thread worker;
};

KernelSilhouetteJob::KernelSilhouetteJob(const std::vector<BodyData*>& bodies, const Pt3D& eye,
                                         const Pt3D& target, int16_t perspective)
    : state_(std::make_unique<State>()) {
    State& st = *state_;
    st.eye = eye;
    st.target = target;
    st.perspective = perspective;
    std::unordered_set<const BodyData*> seen;
    std::vector<BodyData*> taken;
    if (KernelIsRunning() && ViewUsable(eye, target))
        for (BodyData* body : bodies)
            if (body != nullptr && !body->Shape().IsNull() && seen.insert(body).second)
                taken.push_back(body);
    // The copies are made several at a time while this thread waits (an open's first frame
    // copies thousands of bodies): each reads its own body only, and nothing else touches the
    // bodies meanwhile. The entries keep the order of the bodies.
    std::vector<State::Entry> made(taken.size());
    std::vector<char> copied(taken.size(), 0);
    KernelParallelFor(static_cast<int>(taken.size()), [&taken, &made, &copied](int i) {
        BodyData* body = taken[static_cast<size_t>(i)];
        try {
            OCC_CATCH_SIGNALS
            // The topology is copied (the geometry shared, no triangles), so that a mesh
            // made of the body's faces meanwhile never changes what the worker reads.
            BRepBuilderAPI_Copy copier(body->Shape(), Standard_False, Standard_False);
            if (!copier.IsDone())
                return;
            State::Entry& e = made[static_cast<size_t>(i)];
            e.body = body;
            e.shape = body->Shape();
            e.copy = copier.Shape();
            const ShapeIndexMap& faces = body->Faces();
            for (int32_t f = 1; f <= faces.Extent(); ++f) {
                e.faces.faces.push_back(copier.ModifiedShape(faces(f)));
                e.faces.ids.push_back(body->IdOf(faces(f)));
            }
            copied[static_cast<size_t>(i)] = 1;
        } catch (...) {
            // left out: the body's own call makes its outlines
        }
    });
    st.entries.reserve(taken.size());
    for (size_t i = 0; i < taken.size(); ++i)
        if (copied[i])
            st.entries.push_back(std::move(made[i]));
    State* raw = state_.get();
    st.worker = std::thread([raw]() {
        KernelParallelFor(static_cast<int>(raw->entries.size()), [raw](int i) {
            if (raw->stop.load())
                return;
            State::Entry& e = raw->entries[static_cast<size_t>(i)];
            try {
                OCC_CATCH_SIGNALS
                e.result = MakeOutlinesOf(e.copy, &e.faces, raw->eye, raw->target,
                                          raw->perspective, &e.outlines, &e.faceIds);
            } catch (const Standard_Failure& f) {
                e.result = KernelResult::Failure(KERR_HIDDEN_LINE, KernelExceptionText(f));
            } catch (const std::bad_alloc&) {
                e.result = KernelResult::Failure(KERR_OUT_OF_MEMORY);
            } catch (...) {
                e.result = KernelResult::Failure(KERR_HIDDEN_LINE, "unknown exception");
            }
        });
        raw->done.store(true);
    });
}

KernelSilhouetteJob::~KernelSilhouetteJob() {
    state_->stop.store(true);
    if (state_->worker.joinable())
        state_->worker.join();
    for (State::Entry& e : state_->entries)
        GEI_DeleteAcisEntity(e.outlines);
}

bool KernelSilhouetteJob::Done() const { return state_->done.load(); }

void KernelSilhouetteJob::Wait() {
    if (state_->worker.joinable())
        state_->worker.join();
}

size_t KernelSilhouetteJob::Count() const { return state_->entries.size(); }

bool KernelSilhouetteJob::Covers(const BodyData* body) const {
    for (const State::Entry& e : state_->entries)
        if (e.body == body && !body->Shape().IsNull() && e.shape.IsSame(body->Shape()))
            return true;
    return false;
}

int32_t KernelSilhouetteJob::Publish() {
    Wait();
    KernelDropPreparedSilhouettes();
    int32_t published = 0;
    for (State::Entry& e : state_->entries) {
        if (gPrepared.count(e.body) != 0)
            continue;
        Prepared& p = gPrepared[e.body];
        p.shape = e.shape;
        p.eye = state_->eye;
        p.target = state_->target;
        p.perspective = state_->perspective;
        p.result = e.result;
        p.outlines = e.outlines;
        p.faceIds = std::move(e.faceIds);
        e.outlines = nullptr;
        ++published;
    }
    return published;
}
