// Exact hidden lines on HLRBRep_Algo: for a perspective view the bodies are shifted so that the
// reference point is the origin of the projection (the perspective projector of this kernel
// puts its eye relative to the world origin; a parallel view's frame sits on the reference),
// the hiding is run step by step so that an abort can come between steps, and the data
// structure's edges are walked back to the model edges they came from.
#include "kernel/queries/kernel_hlr_exact.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepTopAdaptor_MapOfShapeTool.hxx>
#include <BRepTopAdaptor_Tool.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepLib.hxx>
#include <CSLib.hxx>
#include <CSLib_DerivativeStatus.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <ElCLib.hxx>
#include <GeomAbs_CurveType.hxx>
#include <GeomAbs_SurfaceType.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <HLRAlgo_EdgeIterator.hxx>
#include <HLRAlgo_EdgeStatus.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_Data.hxx>
#include <HLRBRep_EdgeData.hxx>
#include <HLRBRep_ShapeBounds.hxx>
#include <HLRTopoBRep_Data.hxx>
#include <HLRTopoBRep_OutLiner.hxx>
#include <Geom2d_Curve.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <Precision.hxx>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <future>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"
#include "kernel/parallel_for.h"

namespace {

constexpr double kFullCircleSpan = 6.28318;
constexpr double kTangentDot = 0.999;
constexpr double kSeenEdgeOnSine = 1e-6;

using EdgePlaceMap = NCollection_DataMap<TopoDS_Shape, int32_t, TopTools_ShapeMapHasher>;

// Where the data structure's edges of one body came from: model edges (split pieces included)
// and the silhouettes of its faces, both by their 1-based place in the body's kernel order.
// A body seen without a placement finds its model edges in its own map, and only the pieces
// of split edges are listed here.
struct BodyEdgeOrigins {
    const BodyData* unplaced = nullptr;
    EdgePlaceMap modelEdge;
    EdgePlaceMap outlineFace;

    // The place of the model edge the data structure's edge is or is a piece of; 0 for none.
    int32_t ModelEdge(const TopoDS_Shape& dsEdge) const {
        if (const int32_t* at = modelEdge.Seek(dsEdge))
            return *at;
        return unplaced ? unplaced->Edges().FindIndex(dsEdge) : 0;
    }
};

// A face's surface point and normal at a parameter point, in model space (the face's placement
// applied). The surface alone is asked, not an adaptor of the face: an adaptor finds the face's
// parameter bounds over all its edges, which for a face with many holes costs more than every
// normal taken on it. The surface and placement are the face's (BRep_Tool::Surface).
bool SurfaceNormalAt(const Handle(Geom_Surface)& surface, const TopLoc_Location& loc,
                     const gp_Pnt2d& uv, gp_Pnt* point, gp_Dir* normal) {
    if (surface.IsNull())
        return false;
    // The normal as the surface's local properties give it (the first derivatives crossed,
    // undefined where they are parallel within the tolerance), without building them.
    gp_Vec d1u, d1v;
    surface->D1(uv.X(), uv.Y(), *point, d1u, d1v);
    CSLib_DerivativeStatus status = CSLib_Done;
    CSLib::Normal(d1u, d1v, 1e-9, status, *normal);
    if (status != CSLib_Done)
        return false;
    if (!loc.IsIdentity()) {
        const gp_Trsf& placed = loc.Transformation();
        point->Transform(placed);
        normal->Transform(placed);
    }
    return true;
}

bool FaceNormalAt(const TopoDS_Face& face, const gp_Pnt2d& uv, gp_Pnt* point, gp_Dir* normal) {
    TopLoc_Location loc;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, loc);
    return SurfaceNormalAt(surface, loc, uv, point, normal);
}

// Whether the face's normal at the middle of the edge (model space) is square to the line of
// sight there.
bool SeenEdgeOn(const TopoDS_Face& face, const TopoDS_Edge& edge, const Pt3D& eye,
                const Pt3D& toEye, int16_t perspective) {
    double pf = 0, pl = 0;
    Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(edge, face, pf, pl);
    if (pc.IsNull())
        return false;
    const gp_Pnt2d uv = pc->Value(0.5 * (pf + pl));
    gp_Pnt at;
    gp_Dir normal;
    if (!FaceNormalAt(face, uv, &at, &normal))
        return false;
    gp_Vec sight = perspective ? gp_Vec(at, ToPnt(eye)) : ToVec(toEye);
    if (sight.Magnitude() <= 0.0)
        return false;
    return std::abs(gp_Vec(normal).Dot(sight.Normalized())) < kSeenEdgeOnSine;
}

// The points of an edge's curve in model space, as an adaptor of the edge gives them. The
// adaptor hands a line, circle or ellipse to the curve itself and places the point after:
// those are evaluated so here, without building it; any other curve goes through one.
class EdgeCurvePoints {
public:
    explicit EdgeCurvePoints(const TopoDS_Edge& edge) {
        TopLoc_Location loc;
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(edge, loc, first, last);
        if (!c.IsNull()) {
            while (c->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
                c = static_cast<const Geom_TrimmedCurve*>(c.get())->BasisCurve();
            const Handle(Standard_Type)& type = c->DynamicType();
            if (type == STANDARD_TYPE(Geom_Line) || type == STANDARD_TYPE(Geom_Circle) ||
                type == STANDARD_TYPE(Geom_Ellipse)) {
                conic_ = c;
                placed_ = loc.Transformation();
                return;
            }
        }
        adaptor_.emplace(edge);
    }
    gp_Pnt Value(double t) const {
        if (adaptor_)
            return adaptor_->Value(t);
        gp_Pnt p;
        conic_->D0(t, p);
        p.Transform(placed_);
        return p;
    }

private:
    Handle(Geom_Curve) conic_;
    gp_Trsf placed_;
    std::optional<BRepAdaptor_Curve> adaptor_;
};

// The origins of one body's edges; moved is the shape the algorithm was given, the body's own
// when placed is false.
BodyEdgeOrigins OriginsOf(const BodyData& body, const TopoDS_Shape& moved, bool placed,
                          HLRTopoBRep_Data& data) {
    BodyEdgeOrigins o;
    if (!placed) {
        o.unplaced = &body;
        for (int32_t i = 1; i <= body.Edges().Extent(); ++i) {
            const TopoDS_Edge& e = TopoDS::Edge(body.Edges()(i));
            if (data.EdgeHasSplE(e))
                for (const TopoDS_Shape& piece : data.EdgeSplE(e))
                    o.modelEdge.Bind(piece, i);
        }
        for (int32_t i = 1; i <= body.Faces().Extent(); ++i) {
            const TopoDS_Face& f = TopoDS::Face(body.Faces()(i));
            if (data.FaceHasIntL(f))
                for (const TopoDS_Shape& outline : data.FaceIntL(f))
                    o.outlineFace.Bind(outline, i);
        }
        return o;
    }
    TopTools_IndexedMapOfShape edges, faces;
    TopExp::MapShapes(moved, TopAbs_EDGE, edges);
    TopExp::MapShapes(moved, TopAbs_FACE, faces);
    for (int32_t i = 1; i <= edges.Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(edges(i));
        o.modelEdge.Bind(e, i);
        if (data.EdgeHasSplE(e))
            for (const TopoDS_Shape& piece : data.EdgeSplE(e))
                o.modelEdge.Bind(piece, i);
    }
    for (int32_t i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Face& f = TopoDS::Face(faces(i));
        if (data.FaceHasIntL(f))
            for (const TopoDS_Shape& outline : data.FaceIntL(f))
                o.outlineFace.Bind(outline, i);
    }
    return o;
}

class StepClock {
public:
    explicit StepClock(KernelExactHlrResult* out) : out_(out), start_(Clock::now()) {}
    ~StepClock() { Stop(); }
    // Ends the step before the clock goes out of scope.
    void Stop() {
        if (out_ == nullptr)
            return;
        const double s = std::chrono::duration<double>(Clock::now() - start_).count();
        out_->longestStepSeconds = std::max(out_->longestStepSeconds, s);
        ++out_->steps;
        out_ = nullptr;
    }

private:
    using Clock = std::chrono::steady_clock;
    KernelExactHlrResult* out_;
    Clock::time_point start_;
};

TopoDS_Edge EdgeOf(const KernelRef& ref) {
    if (ref.IsNull() || ref.kind != KernelKind::Edge)
        return TopoDS_Edge();
    const TopoDS_Shape s = ref.body->Resolve(ref);
    return s.IsNull() || s.ShapeType() != TopAbs_EDGE ? TopoDS_Edge() : TopoDS::Edge(s);
}

TopoDS_Face FaceOf(const KernelRef& ref) {
    if (ref.IsNull() || ref.kind != KernelKind::Face)
        return TopoDS_Face();
    const TopoDS_Shape s = ref.body->Resolve(ref);
    return s.IsNull() || s.ShapeType() != TopAbs_FACE ? TopoDS_Face() : TopoDS::Face(s);
}

BodyData* WireBodyOf(const TopoDS_Edge& edge) {
    BRepBuilderAPI_MakeWire wire(edge);
    if (!wire.IsDone())
        return nullptr;
    return NewBodyData(wire.Wire());
}

// The one-edge wire of a silhouette the algorithm made, put together directly: the wire maker's
// search for where the edge joins others has nothing to find in a wire of one edge.
BodyData* SilhouetteWireOf(const TopoDS_Edge& edge) {
    if (edge.IsNull())
        return nullptr;
    TopoDS_Wire wire;
    BRep_Builder builder;
    builder.MakeWire(wire);
    builder.Add(wire, edge);
    wire.Closed(BRep_Tool::IsClosed(wire));
    return NewBodyData(wire);
}

bool IsFullCircle(const TopoDS_Edge& edge) {
    if (edge.IsNull() || BRep_Tool::Degenerated(edge))
        return false;
    BRepAdaptor_Curve c(edge);
    if (c.GetType() != GeomAbs_Circle && c.GetType() != GeomAbs_Ellipse)
        return false;
    return c.LastParameter() - c.FirstParameter() > kFullCircleSpan;
}

// Whether two faces of the edge meet smoothly at its start (their normals through the edge's
// curves on them).
// Whether a plane and a cylinder can meet smoothly anywhere: the cylinder's normals are square
// to its axis, so where the axis leans more than a tenth out of the plane, none comes within the
// tangency's dot product of the plane's normal (at most the square root of 0.99, about 0.995).
bool PlaneAndCylinderMayTouch(const Handle(Geom_Surface)& a, const TopLoc_Location& la,
                              const Handle(Geom_Surface)& b, const TopLoc_Location& lb) {
    const bool aPlane = a->DynamicType() == STANDARD_TYPE(Geom_Plane);
    const Handle(Geom_Surface)& plane = aPlane ? a : b;
    const Handle(Geom_Surface)& other = aPlane ? b : a;
    if (plane->DynamicType() != STANDARD_TYPE(Geom_Plane) ||
        other->DynamicType() != STANDARD_TYPE(Geom_CylindricalSurface))
        return true;
    gp_Dir n = static_cast<const Geom_Plane*>(plane.get())->Position().Direction();
    gp_Dir axis = static_cast<const Geom_CylindricalSurface*>(other.get())->Position().Direction();
    n.Transform((aPlane ? la : lb).Transformation());
    axis.Transform((aPlane ? lb : la).Transformation());
    return std::abs(n.Dot(axis)) <= 0.1;
}

bool FacesTangentAt(const TopoDS_Edge& e, const TopoDS_Face& f0, const TopoDS_Face& f1) {
    double first = 0, last = 0;
    BRep_Tool::Range(e, first, last);
    const TopoDS_Face* faces[2] = {&f0, &f1};
    TopLoc_Location locs[2];
    const Handle(Geom_Surface)* surfaces[2] = {&BRep_Tool::Surface(f0, locs[0]),
                                               &BRep_Tool::Surface(f1, locs[1])};
    if (!surfaces[0]->IsNull() && !surfaces[1]->IsNull() &&
        !PlaneAndCylinderMayTouch(*surfaces[0], locs[0], *surfaces[1], locs[1]))
        return false;
    gp_Dir normals[2];
    for (int k = 0; k < 2; ++k) {
        // A plane's derivatives, and so its normal, are the same everywhere on it: its point
        // of the edge's start is not looked for.
        gp_Pnt2d uv(0.0, 0.0);
        const TopLoc_Location& loc = locs[k];
        const Handle(Geom_Surface)& surface = *surfaces[k];
        if (surface.IsNull() || surface->DynamicType() != STANDARD_TYPE(Geom_Plane)) {
            double pf = 0, pl = 0;
            Handle(Geom2d_Curve) pc = BRep_Tool::CurveOnSurface(e, *faces[k], pf, pl);
            if (pc.IsNull())
                return false;
            uv = pc->Value(first);
        }
        gp_Pnt at;
        if (!SurfaceNormalAt(surface, loc, uv, &at, &normals[k]))
            return false;
    }
    return std::abs(normals[0].Dot(normals[1])) > kTangentDot;
}

// What the faces of a body's edge say of it: whether two of them meet smoothly there, and the
// face it is a seam of (a seam has its one face on both sides; an edge between two faces is
// none). From the table of every edge's first two faces that the body keeps.
struct EdgeFaceFacts {
    bool smooth = false;
    TopoDS_Face seamOf;  // null for no seam
};
EdgeFaceFacts FactsOfEdge(BodyData& body, int32_t place) {
    EdgeFaceFacts facts;
    int32_t faces[2];
    // The table made, an edge's faces are read from it, not asked edge by edge of the kernel.
    if (const auto& table = body.edgeFaces;
        table && place >= 1 && static_cast<size_t>(place) <= table->size()) {
        faces[0] = (*table)[static_cast<size_t>(place) - 1][0];
        faces[1] = (*table)[static_cast<size_t>(place) - 1][1];
    } else if (!KernelEdgeFacePlacesAt(&body, place, faces)) {
        return facts;
    }
    if (faces[0] == 0)
        return facts;
    const TopoDS_Edge& edge = TopoDS::Edge(body.Edges()(place));
    const TopoDS_Face& first = TopoDS::Face(body.Faces()(faces[0]));
    if (faces[1] != 0)
        facts.smooth = FacesTangentAt(edge, first, TopoDS::Face(body.Faces()(faces[1])));
    else if (BRep_Tool::IsClosed(edge, first))
        facts.seamOf = first;
    return facts;
}

// What the hidden lines keep of one shape from view to view, all of it the shape's own: every
// face's topology tool (the surface adaptor with its parameter bounds and boundary curves that
// the silhouette search takes; the bounds of a face cost a pass over all its holes' curves), and
// for every model edge whether its faces meet smoothly and the face it is a seam of.
struct ShapeTopology {
    explicit ShapeTopology(const TopoDS_Shape& s) : shape(s) {}
    const TopoDS_Shape shape;  // held: its sub-shapes stay the ones these answers are about
    int64_t size = 0;          // its faces and edges, its share of what is kept
    std::atomic<bool> busy{false};  // a computation is using it
    // By face, as the hidden-line algorithm binds them; for views without a placement.
    BRepTopAdaptor_MapOfShapeTool tools;
    // By edge place less one: -1 before it is asked, else kSmooth and kSeam as they apply.
    std::vector<int8_t> edgeFacts;
    std::unordered_map<int32_t, TopoDS_Face> seamFace;  // by edge place, the seams only
    // GEI_HasFullCircle's answers by face place and, for edges asked without a face, by edge
    // place, less one: -1 before they are asked. Asked after the computation, under their lock.
    std::mutex circlesLock;
    std::vector<int8_t> fullCircleOfFace, fullCircleOfEdge;
};

// The shapes of the latest views, the latest first, up to kKeptTopology faces and edges in all:
// the views of one drawing, made one after another, find the tools of their bodies' faces made.
// An entry keeps its shape, so that a body deleted and another made at its address never meets
// its predecessor's entry.
constexpr int64_t kKeptTopology = 100000;

class RecentTopology {
public:
    std::shared_ptr<ShapeTopology> For(const TopoDS_Shape& shape, int64_t size) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& sameTShape = byTShape_[shape.TShape().get()];
        for (auto it : sameTShape)
            if ((*it)->shape.IsEqual(shape)) {
                recent_.splice(recent_.begin(), recent_, it);
                return *it;
            }
        auto made = std::make_shared<ShapeTopology>(shape);
        made->size = size;
        recent_.push_front(made);
        sameTShape.push_back(recent_.begin());
        kept_ += size;
        // The oldest go (never the one just made; those in use stay with their users).
        while (kept_ > kKeptTopology && recent_.size() > 1)
            Drop(std::prev(recent_.end()));
        return made;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        byTShape_.clear();
        recent_.clear();
        kept_ = 0;
    }
    // Lets go of the shapes nothing else holds any more (their bodies deleted), unless in use.
    void ForgetOrphans() {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = recent_.begin(); it != recent_.end();) {
            const auto next = std::next(it);
            if ((*it)->shape.TShape()->GetRefCount() <= 1 && it->use_count() == 1)
                Drop(it);
            it = next;
        }
    }

private:
    using Entries = std::list<std::shared_ptr<ShapeTopology>>;
    void Drop(Entries::iterator at) {
        kept_ -= (*at)->size;
        const TopoDS_TShape* key = (*at)->shape.TShape().get();
        auto& list = byTShape_[key];
        list.erase(std::find(list.begin(), list.end(), at));
        if (list.empty())
            byTShape_.erase(key);
        recent_.erase(at);
    }
    std::mutex mutex_;
    Entries recent_;
    std::unordered_map<const TopoDS_TShape*, std::vector<Entries::iterator>> byTShape_;
    int64_t kept_ = 0;
};

RecentTopology& Recent() {
    static RecentTopology recent;
    return recent;
}

constexpr int8_t kSmooth = 1;
constexpr int8_t kSeam = 2;

// One body's topology for one computation: the kept entry when no other computation holds it,
// else one of its own for this computation alone. Each edge's facts are found when first asked.
class BodyTopology {
public:
    explicit BodyTopology(const BodyData& body) : body_(const_cast<BodyData&>(body)) {
        const int64_t size = body.Faces().Extent() + body.Edges().Extent();
        claim_.entry = Recent().For(body.Shape(), size);
        bool expected = false;
        if (claim_.entry->busy.compare_exchange_strong(expected, true)) {
            claim_.held = true;
        } else {
            claim_.entry = std::make_shared<ShapeTopology>(body.Shape());
            claim_.entry->size = size;
        }
        if (claim_.entry->edgeFacts.size() != static_cast<size_t>(body.Edges().Extent()))
            claim_.entry->edgeFacts.assign(static_cast<size_t>(body.Edges().Extent()), -1);
    }
    BodyTopology(const BodyTopology&) = delete;
    BodyTopology& operator=(const BodyTopology&) = delete;

    ShapeTopology& Of() { return *claim_.entry; }
    // Whether the faces of the edge at the place meet smoothly.
    bool Smooth(int32_t place) { return (Facts(place) & kSmooth) != 0; }
    // The face the edge at the place is a seam of, or null.
    const TopoDS_Face* SeamOf(int32_t place) {
        if ((Facts(place) & kSeam) == 0)
            return nullptr;
        return &claim_.entry->seamFace.at(place);
    }

private:
    // Gives the kept entry back however the computation ends.
    struct Claim {
        std::shared_ptr<ShapeTopology> entry;
        bool held = false;
        ~Claim() {
            if (held)
                entry->busy.store(false);
        }
    };

    int8_t Facts(int32_t place) {
        ShapeTopology& t = *claim_.entry;
        if (place < 1 || static_cast<size_t>(place) > t.edgeFacts.size())
            return 0;
        int8_t& facts = t.edgeFacts[static_cast<size_t>(place) - 1];
        if (facts < 0) {
            const EdgeFaceFacts found = FactsOfEdge(body_, place);
            if (!found.seamOf.IsNull())
                t.seamFace[place] = found.seamOf;
            facts = static_cast<int8_t>((found.smooth ? kSmooth : 0) |
                                        (found.seamOf.IsNull() ? 0 : kSeam));
        }
        return facts;
    }

    BodyData& body_;
    Claim claim_;
};

// The hidden-line algorithm keeps the topology tools of its shapes' faces in a map of its own,
// made afresh with every algorithm and given no access to. The member is reached through an
// explicit instantiation (which the language exempts from access checks), so that a view
// without a placement fills it with the tools kept from earlier views before the algorithm
// runs, and keeps the new ones it made after.
struct FaceToolsOf {
    using Member = BRepTopAdaptor_MapOfShapeTool HLRBRep_InternalAlgo::*;
    friend Member FaceToolsMember(FaceToolsOf);
};
template <class Tag, typename Tag::Member M>
struct ReachMember {
    friend typename Tag::Member FaceToolsMember(Tag) { return M; }
};
template struct ReachMember<FaceToolsOf, &HLRBRep_InternalAlgo::myMapOfShapeTool>;

BRepTopAdaptor_MapOfShapeTool& FaceTools(HLRBRep_InternalAlgo& algo) {
    return algo.*FaceToolsMember(FaceToolsOf{});
}

// What finished computations hold, let go of on threads of their own: the teardown of the
// algorithm and its data structure (every edge's and face's projected geometry, the outlines
// and their maps) takes a tenth of a view of a part with many holes, and the caller has its
// lines without waiting for it. Nothing but the handle given reaches those objects any more,
// and what they share with the bodies and the kept tools is reference-counted atomically.
// Teardowns still running when the program ends are waited for.
class Teardowns {
public:
    void Hand(Handle(Standard_Transient) held) {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.remove_if([](const std::future<void>& f) {
            return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        });
        try {
            running_.push_back(std::async(std::launch::async, [h = std::move(held)]() mutable {
                h.Nullify();
            }));
        } catch (const std::system_error&) {
            // no thread to be had: held is let go of here, as it always was
        }
    }
    // Waits for every teardown handed so far.
    void Wait() {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.clear();  // a future of std::async waits for its thread as it goes
    }
    ~Teardowns() { Wait(); }

private:
    std::mutex mutex_;
    std::list<std::future<void>> running_;
};

Teardowns& PendingTeardowns() {
    static Teardowns teardowns;
    return teardowns;
}

void LetGoLater(Handle(Standard_Transient) held) { PendingTeardowns().Hand(std::move(held)); }

// Binds in kept the topology tool of every face of the body it lacks, made as the hidden-line
// algorithm makes a face's tool when it first meets the face (on the face turned forward, with
// the parametric confusion), several faces at a time: a tool's surface adaptor finds the
// face's parameter bounds over all its edges, a pass over every hole's curve for the faces a
// part's holes pierce.
void MakeMissingFaceTools(const BodyData& body, BRepTopAdaptor_MapOfShapeTool& kept) {
    const int32_t count = body.Faces().Extent();
    if (kept.Extent() >= count)
        return;
    std::vector<int32_t> missing;
    for (int32_t i = 1; i <= count; ++i)
        if (!kept.IsBound(body.Faces()(i)))
            missing.push_back(i);
    // Fewer faces than this are made in the time the pool takes to hand them out.
    constexpr size_t kFacesWorthThePool = 64;
    std::vector<std::optional<BRepTopAdaptor_Tool>> made(missing.size());
    auto make = [&](int j) {
        try {
            TopoDS_Face face = TopoDS::Face(body.Faces()(missing[static_cast<size_t>(j)]));
            face.Orientation(TopAbs_FORWARD);
            made[static_cast<size_t>(j)].emplace(face, Precision::PConfusion());
        } catch (const Standard_Failure&) {
            // left to the algorithm, which meets the same failure where it always has
        }
    };
    const int n = static_cast<int>(missing.size());
    if (missing.size() >= kFacesWorthThePool) {
        KernelParallelFor(n, make);
    } else {
        for (int j = 0; j < n; ++j)
            make(j);
    }
    kept.ReSize(count);
    for (size_t j = 0; j < missing.size(); ++j)
        if (made[j])
            kept.Bind(body.Faces()(missing[j]), *made[j]);
}

} // namespace

void KernelUpdateOutlines(HLRBRep_Algo& algo, const TopoDS_Shape* sampledOf) {
    bool sampled = sampledOf == nullptr;
    for (TopExp_Explorer e(sampledOf ? *sampledOf : TopoDS_Shape(), TopAbs_FACE);
         !sampled && e.More(); e.Next()) {
        const BRepAdaptor_Surface surface(TopoDS::Face(e.Current()), Standard_False);
        switch (surface.GetType()) {
        case GeomAbs_Plane:
        case GeomAbs_Sphere:
        case GeomAbs_Cylinder:
        case GeomAbs_Cone: break;
        default: sampled = true;
        }
    }
    if (!sampled) {
        algo.Update();
        return;
    }
    static std::mutex outlineSearch;
    const std::lock_guard<std::mutex> outlines(outlineSearch);
    algo.Update();
}

void KernelForgetHiddenLineShapes() {
    PendingTeardowns().Wait();
    Recent().Clear();
}

KernelExactHlrResult::~KernelExactHlrResult() { Clear(); }

void KernelExactHlrResult::Clear() {
    for (BodyData* s : silhouettes)
        GEI_DeleteAcisEntity(s);
    silhouettes.clear();
    segments.clear();
}

KernelResult KernelExactHiddenLines(const std::vector<const BodyData*>& bodies, const Pt3D& eye,
                                    const Pt3D& reference, int16_t perspective,
                                    const std::function<bool()>& abort,
                                    KernelExactHlrResult* out) {
    if (out == nullptr)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no result");
    out->Clear();
    out->interrupted = false;
    out->longestStepSeconds = 0.0;
    out->steps = 0;
    const Pt3D toEye = Pt3DSubtract(&eye, &reference);
    if (!(toEye.Length() > 0.0))
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "eye on the reference point");
    auto stop = [&]() {
        if (abort && abort()) {
            out->interrupted = true;
            return true;
        }
        return false;
    };
    return KernelGuard("KernelExactHiddenLines", KERR_HIDDEN_LINE, [&]() {
        // A parallel view needs no shift: its frame is put on the reference point, and the
        // bodies go in as they are (a shifted body costs the algorithm a placement on every
        // edge and face it looks at).
        const bool shift = perspective != 0;
        gp_Trsf toOrigin, back;
        if (shift) {
            toOrigin.SetTranslation(gp_Vec(-reference.x, -reference.y, -reference.z));
            back.SetTranslation(gp_Vec(reference.x, reference.y, reference.z));
        }
        // A location made from an identity transform is still a placement to the algorithm:
        // a parallel view keeps the empty one.
        const TopLoc_Location toOriginLoc = shift ? TopLoc_Location(toOrigin) : TopLoc_Location();
        const TopLoc_Location backLoc = shift ? TopLoc_Location(back) : TopLoc_Location();

        Recent().ForgetOrphans();
        Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
        std::vector<int32_t> bodyOfShape;  // algorithm's shape i (1-based) -> body index
        std::vector<TopoDS_Shape> moved;
        std::vector<std::unique_ptr<BodyTopology>> topology;  // by algorithm's shape less one
        // A shape given twice (a body and its copy in place) is given once: its lines are the
        // same, and the algorithm would merge the two into one set of edges it then loses
        // count of.
        TopTools_MapOfShape given;
        for (size_t i = 0; i < bodies.size(); ++i) {
            const BodyData* b = bodies[i];
            if (b == nullptr || b->Shape().IsNull() || b->Edges().Extent() == 0 ||
                !given.Add(b->Shape()))
                continue;
            moved.push_back(shift ? b->Shape().Moved(toOriginLoc) : b->Shape());
            bodyOfShape.push_back(static_cast<int32_t>(i));
            topology.push_back(std::make_unique<BodyTopology>(*b));
            algo->Add(moved.back());
        }
        if (moved.empty())
            return KernelResult::Success();
        if (stop())
            return KernelResult::Failure(KERR_NOT_DONE, "interrupted");
        StepClock loading(out);
        // The faces' tools made for earlier views (a placed shape's faces are others); those
        // no view has made yet are made here, several faces at a time, as the algorithm would
        // make them one after another.
        BRepTopAdaptor_MapOfShapeTool& tools = FaceTools(*algo);
        if (!shift)
            for (size_t k = 0; k < topology.size(); ++k)
                MakeMissingFaceTools(*bodies[static_cast<size_t>(bodyOfShape[k])],
                                     topology[k]->Of().tools);
        if (!shift) {
            int32_t kept = 0;
            for (const auto& t : topology)
                kept += t->Of().tools.Extent();
            // Room for the new faces the algorithm binds beside them.
            tools.ReSize(2 * kept);
        }
        if (!shift)
            for (const auto& t : topology)
                for (BRepTopAdaptor_MapOfShapeTool::Iterator it(t->Of().tools); it.More(); it.Next())
                    if (!tools.IsBound(it.Key()))
                        tools.Bind(it.Key(), it.Value());
        const gp_Ax2 frame(shift ? gp::Origin() : ToPnt(reference), ToDir(toEye));
        const HLRAlgo_Projector projector =
            perspective ? HLRAlgo_Projector(frame, toEye.Length()) : HLRAlgo_Projector(frame);
        algo->Projector(projector);
        // Always one at a time, whatever the faces: the loading also marks the model's
        // shared vertices and edges, which the views of one drawing share.
        KernelUpdateOutlines(*algo);
        loading.Stop();
        // Kept for the next views: the tools the algorithm made for the bodies' faces.
        if (!shift)
            for (size_t k = 0; k < topology.size(); ++k) {
                const BodyData& b = *bodies[static_cast<size_t>(bodyOfShape[k])];
                BRepTopAdaptor_MapOfShapeTool& kept = topology[k]->Of().tools;
                if (kept.Extent() >= b.Faces().Extent())
                    continue;
                kept.ReSize(b.Faces().Extent());
                for (const TopoDS_Shape& f : b.Faces())
                    if (!kept.IsBound(f))
                        if (const BRepTopAdaptor_Tool* made = tools.Seek(f))
                            kept.Bind(f, *made);
            }
        const int32_t n = algo->NbShapes();
        for (int32_t i = 1; i <= n; ++i) {
            if (stop())
                return KernelResult::Failure(KERR_NOT_DONE, "interrupted");
            StepClock clock(out);
            algo->Hide(i);
        }
        for (int32_t i = 1; i <= n; ++i)
            for (int32_t j = 1; j <= n; ++j) {
                if (i == j)
                    continue;
                if (stop())
                    return KernelResult::Failure(KERR_NOT_DONE, "interrupted");
                StepClock clock(out);
                algo->Hide(i, j);
            }
        algo->Select();

        Handle(HLRBRep_Data) ds = algo->DataStructure();
        if (ds.IsNull())
            return KernelResult::Success();
        for (int32_t s = 1; s <= n; ++s) {
            const int32_t bodyIndex = bodyOfShape[s - 1];
            BodyData* body = const_cast<BodyData*>(bodies[bodyIndex]);
            HLRBRep_ShapeBounds& bounds = algo->ShapeBounds(s);
            Handle(HLRTopoBRep_OutLiner) outliner = bounds.Shape();
            const BodyEdgeOrigins origins =
                OriginsOf(*body, moved[s - 1], shift, outliner->DataStructure());
            BodyTopology& edgeFacts = *topology[static_cast<size_t>(s - 1)];
            int32_t v1, v2, e1, e2, f1, f2;
            bounds.Bounds(v1, v2, e1, e2, f1, f2);
            for (int32_t ie = e1; ie <= e2; ++ie) {
                HLRBRep_EdgeData& ed = ds->EDataArray().ChangeValue(ie);
                if (!ed.Selected() || ed.Vertical())
                    continue;
                const TopoDS_Edge dsEdge = TopoDS::Edge(ds->EdgeMap().FindKey(ie));
                KernelExactHlrSegment base;
                base.body = bodyIndex;
                TopoDS_Edge curveEdge;  // the edge whose curve the parameters run on, model space
                // A silhouette that falls on a seam comes as the seam itself: it is a silhouette.
                const bool silhouette = origins.outlineFace.Seek(dsEdge) != nullptr;
                if (const int32_t model = silhouette ? 0 : origins.ModelEdge(dsEdge)) {
                    base.edge = body->RefOf(KernelKind::Edge, model);
                    curveEdge = TopoDS::Edge(body->Edges()(model));
                    base.smooth = edgeFacts.Smooth(model) ? 1 : 0;
                    if (const TopoDS_Face* seamOf = edgeFacts.SeamOf(model)) {
                        // A seam is no line of the drawing, unless the face turns away from the
                        // eye there: then it stands for the face's silhouette.
                        if (!SeenEdgeOn(*seamOf, curveEdge, eye, toEye, perspective))
                            continue;
                        base.edge = KernelRef{};
                        base.face = body->RefOfShape(*seamOf);
                        base.outline = 1;
                        base.smooth = 0;
                    }
                } else if (const int32_t* face = origins.outlineFace.Seek(dsEdge)) {
                    base.face = body->RefOf(KernelKind::Face, *face);
                    base.outline = 1;
                    curveEdge = shift ? TopoDS::Edge(dsEdge.Moved(backLoc)) : dsEdge;
                    double cf = 0, cl = 0;
                    if (BRep_Tool::Curve(curveEdge, cf, cl).IsNull())
                        BRepLib::BuildCurve3d(curveEdge);
                } else {
                    continue;  // iso-lines and internal lines are not asked for
                }
                const EdgeCurvePoints curve(curveEdge);
                auto add = [&](double a, double b, int16_t visible) {
                    if (!(b - a > 0.0))
                        return;
                    KernelExactHlrSegment seg = base;
                    seg.visible = visible;
                    seg.t0 = a;
                    seg.t1 = b;
                    seg.start = FromPnt(curve.Value(a));
                    seg.end = FromPnt(curve.Value(b));
                    out->segments.push_back(seg);
                };
                const size_t first = out->segments.size();
                HLRAlgo_EdgeIterator it;
                for (it.InitVisible(ed.Status()); it.MoreVisible(); it.NextVisible()) {
                    double a, b;
                    Standard_ShortReal ta, tb;
                    it.Visible(a, ta, b, tb);
                    add(a, b, 1);
                }
                for (it.InitHidden(ed.Status()); it.MoreHidden(); it.NextHidden()) {
                    double a, b;
                    Standard_ShortReal ta, tb;
                    it.Hidden(a, ta, b, tb);
                    add(a, b, 0);
                }
                if (base.outline && out->segments.size() > first) {
                    BodyData* wire = SilhouetteWireOf(curveEdge);
                    if (wire == nullptr) {
                        out->segments.resize(first);
                        continue;
                    }
                    const int32_t index = static_cast<int32_t>(out->silhouettes.size());
                    out->silhouettes.push_back(wire);
                    for (size_t k = first; k < out->segments.size(); ++k)
                        out->segments[k].silhouette = index;
                }
            }
        }
        // The claims on the kept topology are given back at once, for the next view; the
        // algorithm with its data structure is let go of on a thread of its own.
        topology.clear();
        ds.Nullify();
        LetGoLater(std::move(algo));
        return KernelResult::Success();
    });
}

// ---- several views at once ---------------------------------------------------------------------

struct KernelHiddenLinesAhead::Job {
    enum class State { Waiting, Running, Done, Taken };
    View view;
    State state = State::Waiting;
    KernelResult result;
    KernelExactHlrResult out;
};

struct KernelHiddenLinesAhead::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> stop{false};
};

namespace {

// Few enough computations at once that the views' data structures, each as large as one view
// needs, stay within reason; the pool's own work inside each takes the other cores.
constexpr unsigned kMostViewsAtOnce = 8;

// How long the taker waits for a running computation between two questions to its stop test.
constexpr auto kStopPollInterval = std::chrono::milliseconds(20);

} // namespace

KernelHiddenLinesAhead::KernelHiddenLinesAhead(std::vector<View> views)
    : shared_(std::make_shared<Shared>()) {
    // What a body makes when first asked and keeps is made now, on this thread: the
    // computations then only read the bodies.
    std::vector<const BodyData*> prepared;
    for (const View& v : views)
        for (const BodyData* b : v.bodies) {
            if (b == nullptr || b->edgeFaces || b->Edges().Extent() == 0 ||
                std::find(prepared.begin(), prepared.end(), b) != prepared.end())
                continue;
            prepared.push_back(b);
            int32_t places[2];
            KernelEdgeFacePlacesAt(const_cast<BodyData*>(b), 1, places);
        }
    jobs_.reserve(views.size());
    for (View& v : views) {
        auto job = std::make_unique<Job>();
        job->view = std::move(v);
        jobs_.push_back(std::move(job));
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>(jobs_.size(), std::min(cores, kMostViewsAtOnce));
    for (size_t t = 0; t < threads; ++t) {
        try {
            workers_.emplace_back([this]() { Work(); });
        } catch (const std::system_error&) {
            break;  // fewer threads: the taker computes what none has started
        }
    }
}

KernelHiddenLinesAhead::~KernelHiddenLinesAhead() {
    StopAll();
    for (std::thread& t : workers_)
        t.join();
}

void KernelHiddenLinesAhead::StopAll() {
    shared_->stop.store(true);
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->changed.notify_all();
}

void KernelHiddenLinesAhead::Work() {
    const auto stop = [shared = shared_.get()]() { return shared->stop.load(); };
    for (;;) {
        Job* job = nullptr;
        {
            std::lock_guard<std::mutex> lock(shared_->mutex);
            if (shared_->stop.load())
                return;
            for (const auto& j : jobs_)
                if (j->state == Job::State::Waiting) {
                    job = j.get();
                    job->state = Job::State::Running;
                    break;
                }
        }
        if (job == nullptr)
            return;
        KernelResult r = KernelExactHiddenLines(job->view.bodies, job->view.eye,
                                                job->view.reference, job->view.perspective, stop,
                                                &job->out);
        std::lock_guard<std::mutex> lock(shared_->mutex);
        job->result = std::move(r);
        job->state = Job::State::Done;
        shared_->changed.notify_all();
    }
}

int32_t KernelHiddenLinesAhead::Find(const std::vector<const BodyData*>& bodies, const Pt3D& eye,
                                     const Pt3D& reference, int16_t perspective) const {
    const auto same = [](const Pt3D& a, const Pt3D& b) {
        return std::bit_cast<uint64_t>(a.x) == std::bit_cast<uint64_t>(b.x) &&
               std::bit_cast<uint64_t>(a.y) == std::bit_cast<uint64_t>(b.y) &&
               std::bit_cast<uint64_t>(a.z) == std::bit_cast<uint64_t>(b.z);
    };
    std::lock_guard<std::mutex> lock(shared_->mutex);
    for (size_t i = 0; i < jobs_.size(); ++i) {
        const Job& j = *jobs_[i];
        if (j.state != Job::State::Taken && j.view.perspective == perspective &&
            j.view.bodies == bodies && same(j.view.eye, eye) && same(j.view.reference, reference))
            return static_cast<int32_t>(i);
    }
    return -1;
}

KernelResult KernelHiddenLinesAhead::Take(int32_t index, const std::function<bool()>& stop,
                                          KernelExactHlrResult* out) {
    if (out == nullptr || index < 0 || static_cast<size_t>(index) >= jobs_.size())
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "no such view");
    Job& job = *jobs_[static_cast<size_t>(index)];
    // Asked on this thread only; a true answer stops the other views too.
    const auto stopHere = [&]() {
        if (stop && stop())
            shared_->stop.store(true);
        return shared_->stop.load();
    };
    std::unique_lock<std::mutex> lock(shared_->mutex);
    if (job.state == Job::State::Taken)
        return KernelResult::Failure(KERR_BAD_ARGUMENT, "view taken already");
    if (job.state == Job::State::Waiting) {
        // Not started yet (every thread busy, or none to be had): computed here, as it would
        // be without the others.
        job.state = Job::State::Running;
        lock.unlock();
        KernelResult r = KernelExactHiddenLines(job.view.bodies, job.view.eye,
                                                job.view.reference, job.view.perspective,
                                                stopHere, &job.out);
        lock.lock();
        job.result = std::move(r);
        job.state = Job::State::Done;
    }
    while (job.state != Job::State::Done) {
        if (shared_->changed.wait_for(lock, kStopPollInterval) == std::cv_status::timeout) {
            lock.unlock();
            stopHere();
            lock.lock();
        }
    }
    job.state = Job::State::Taken;
    lock.unlock();
    out->Clear();
    out->segments.swap(job.out.segments);
    out->silhouettes.swap(job.out.silhouettes);
    out->interrupted = job.out.interrupted;
    out->longestStepSeconds = job.out.longestStepSeconds;
    out->steps = job.out.steps;
    job.out.Clear();
    return job.result;
}

// ---- pieces of edges ---------------------------------------------------------------------------

namespace {

// The edge's curve in model space (its location applied) and its range; null without one.
Handle(Geom_Curve) ModelCurve(const TopoDS_Edge& edge, double* first, double* last) {
    TopLoc_Location loc;
    Handle(Geom_Curve) c = BRep_Tool::Curve(edge, loc, *first, *last);
    if (c.IsNull())
        return c;
    if (!loc.IsIdentity())
        c = Handle(Geom_Curve)::DownCast(c->Transformed(loc.Transformation()));
    return c;
}

BodyData* EdgeBody(BRepBuilderAPI_MakeEdge&& make) {
    if (!make.IsDone())
        return nullptr;
    return WireBodyOf(make.Edge());
}

} // namespace

BodyData* GEI_MakeEdgeBetweenPoints(const KernelRef& edge, const Pt3D& start, const Pt3D& end) {
    if (Pt3DSubtract(&end, &start).Length() <= KernelOptions_GetResAbs())
        return nullptr;
    BodyData* made = nullptr;
    KernelTry("GEI_MakeEdgeBetweenPoints", [&]() {
        const TopoDS_Edge e = EdgeOf(edge);
        if (e.IsNull())
            return;
        double first = 0, last = 0;
        Handle(Geom_Curve) c = ModelCurve(e, &first, &last);
        if (c.IsNull())
            return;
        made = EdgeBody(BRepBuilderAPI_MakeEdge(c, ToPnt(start), ToPnt(end)));
    });
    return made;
}

BodyData* GEI_MakeEdgeBetweenParams(const KernelRef& edge, double t0, double t1) {
    BodyData* made = nullptr;
    KernelTry("GEI_MakeEdgeBetweenParams", [&]() {
        const TopoDS_Edge e = EdgeOf(edge);
        if (e.IsNull() || !(t1 > t0))
            return;
        double first = 0, last = 0;
        Handle(Geom_Curve) c = ModelCurve(e, &first, &last);
        if (c.IsNull())
            return;
        const gp_Pnt a = c->Value(t0), b = c->Value(t1);
        if (a.Distance(b) < KernelOptions_GetResAbs()) {
            BRepBuilderAPI_MakeVertex v(a);
            made = EdgeBody(BRepBuilderAPI_MakeEdge(c, v.Vertex(), v.Vertex(), t0, t1));
        } else {
            made = EdgeBody(BRepBuilderAPI_MakeEdge(c, t0, t1));
        }
    });
    return made;
}

// ---- stretches without edges ------------------------------------------------------------------

struct KernelStretchCurves::Cache {
    // An edge's curve in model space, its trimming taken off as the edge maker takes it off.
    struct Curve {
        int16_t kind = 0;  // KCURVE_STRAIGHT, KCURVE_ELLIPSE, or 0 for any other curve
        gp_Lin line;
        gp_Circ circle;
        gp_Elips ellipse;
        bool isCircle = false;
        bool placed = false;  // the edge has a placement, which this curve has taken in
        double first = 0.0, last = 0.0;  // the edge's range on it
    };
    using Key = std::pair<const BodyData*, int32_t>;
    // Every edge's curve of each body asked, by edge place less one, made at the first question.
    std::map<const BodyData*, std::vector<Curve>> curves;
    // The kept topology of each body asked whether it has full circles.
    std::map<const BodyData*, std::shared_ptr<ShapeTopology>> topologies;

    const Curve& Of(const KernelRef& ref) {
        static const Curve kNone;
        std::vector<Curve>& all = curves[ref.body];
        if (all.empty() && ref.body->Edges().Extent() > 0) {
            all.resize(static_cast<size_t>(ref.body->Edges().Extent()));
            KernelTry("KernelStretchCurves", [&]() {
                for (int32_t i = 1; i <= ref.body->Edges().Extent(); ++i) {
                    try {
                        FillCurveOfEdge(TopoDS::Edge(ref.body->Edges()(i)),
                                        all[static_cast<size_t>(i) - 1]);
                    } catch (const Standard_Failure&) {
                        // that edge's curve stays of no kind
                    }
                }
            });
        }
        if (ref.index < 1 || static_cast<size_t>(ref.index) > all.size())
            return kNone;
        return all[static_cast<size_t>(ref.index) - 1];
    }

    // Fills made (as default-made) in place.
    static void FillCurveOfEdge(const TopoDS_Edge& e, Curve& made) {
        if (e.IsNull() || BRep_Tool::Degenerated(e))
            return;
        TopLoc_Location loc;
        double first = 0, last = 0;
        Handle(Geom_Curve) c = BRep_Tool::Curve(e, loc, first, last);
        if (c.IsNull())
            return;
        made.first = first;
        made.last = last;
        made.placed = !loc.IsIdentity();
        // The kinds are told by their types, which no class of this program derives from: a
        // comparison of types instead of a cast an edge.
        while (c->DynamicType() == STANDARD_TYPE(Geom_TrimmedCurve))
            c = static_cast<const Geom_TrimmedCurve*>(c.get())->BasisCurve();
        const Handle(Standard_Type)& type = c->DynamicType();
        if (type == STANDARD_TYPE(Geom_Line)) {
            made.line = static_cast<const Geom_Line*>(c.get())->Lin().Transformed(loc.Transformation());
            made.kind = KCURVE_STRAIGHT;
        } else if (type == STANDARD_TYPE(Geom_Circle)) {
            made.circle =
                static_cast<const Geom_Circle*>(c.get())->Circ().Transformed(loc.Transformation());
            made.isCircle = true;
            made.kind = KCURVE_ELLIPSE;
        } else if (type == STANDARD_TYPE(Geom_Ellipse)) {
            made.ellipse =
                static_cast<const Geom_Ellipse*>(c.get())->Elips().Transformed(loc.Transformation());
            made.kind = KCURVE_ELLIPSE;
        }
    }

    // The piece of a circle or ellipse from q1 (parameter p1) to q2 (p2).
    static void FillConic(const Curve& c, const gp_Pnt& q1, const gp_Pnt& q2, double p1, double p2,
                          KernelStretchCurve& g) {
        const gp_Ax2& frame = c.isCircle ? c.circle.Position() : c.ellipse.Position();
        const double major = c.isCircle ? c.circle.Radius() : c.ellipse.MajorRadius();
        const double minor = c.isCircle ? major : c.ellipse.MinorRadius();
        g.start = FromPnt(q1);
        g.end = FromPnt(q2);
        g.centre = FromPnt(frame.Location());
        g.majorAxis = FromVec(gp_Vec(frame.XDirection()) * major);
        g.normal = FromDir(frame.Direction());
        g.ratio = major > 0.0 ? minor / major : 1.0;
        g.first = p1;
        g.last = p2;
    }
};

KernelStretchCurves::KernelStretchCurves() : cache_(std::make_unique<Cache>()) {}
KernelStretchCurves::~KernelStretchCurves() = default;

bool KernelStretchCurves::Between(const KernelRef& edge, const Pt3D& start, const Pt3D& end,
                                  double t0, double t1, KernelStretchCurve* out) {
    if (Pt3DSubtract(&end, &start).Length() <= KernelOptions_GetResAbs())
        return BetweenParams(edge, t0, t1, out, &start, &end);
    return BetweenPoints(edge, start, end, out);
}

bool KernelStretchCurves::BetweenPoints(const KernelRef& edge, const Pt3D& start,
                                        const Pt3D& end, KernelStretchCurve* out) {
    if (out == nullptr || edge.IsNull() || edge.kind != KernelKind::Edge)
        return false;
    const Cache::Curve& c = cache_->Of(edge);
    if (c.kind == 0)
        return false;
    // The edge maker's vertices sit at the points with the least tolerance, and it refuses a
    // point farther from the curve than that, or two that meet on it.
    const double tolerance = Precision::Confusion();
    const gp_Pnt a = ToPnt(start), b = ToPnt(end);
    KernelStretchCurve g;
    g.kind = c.kind;
    if (c.kind == KCURVE_STRAIGHT) {
        double p1 = ElCLib::Parameter(c.line, a), p2 = ElCLib::Parameter(c.line, b);
        if (p1 > p2)
            std::swap(p1, p2);  // the maker runs a line's edge in the line's sense
        if (p2 - p1 <= gp::Resolution())
            return false;
        const gp_Pnt q1 = ElCLib::Value(p1, c.line), q2 = ElCLib::Value(p2, c.line);
        if (q1.Distance(q2) <= tolerance)
            return false;
        const bool swapped = ElCLib::Parameter(c.line, a) > ElCLib::Parameter(c.line, b);
        if (q1.Distance(swapped ? b : a) > tolerance || q2.Distance(swapped ? a : b) > tolerance)
            return false;
        g.start = FromPnt(q1);
        g.end = FromPnt(q2);
        *out = g;
        return true;
    }
    double p1 = c.isCircle ? ElCLib::Parameter(c.circle, a) : ElCLib::Parameter(c.ellipse, a);
    double p2 = c.isCircle ? ElCLib::Parameter(c.circle, b) : ElCLib::Parameter(c.ellipse, b);
    ElCLib::AdjustPeriodic(0.0, 2.0 * M_PI, Precision::PConfusion(), p1, p2);
    const auto value = [&](double u) {
        return c.isCircle ? ElCLib::Value(u, c.circle) : ElCLib::Value(u, c.ellipse);
    };
    const gp_Pnt q1 = value(p1), q2 = value(p2);
    if (q1.Distance(q2) <= tolerance || q1.Distance(a) > tolerance || q2.Distance(b) > tolerance)
        return false;
    Cache::FillConic(c, q1, q2, p1, p2, g);
    *out = g;
    return true;
}

bool KernelStretchCurves::BetweenParams(const KernelRef& edge, double t0, double t1,
                                        KernelStretchCurve* out, const Pt3D* at0,
                                        const Pt3D* at1) {
    if (out == nullptr || edge.IsNull() || edge.kind != KernelKind::Edge || !(t1 > t0))
        return false;
    const Cache::Curve& c = cache_->Of(edge);
    if (c.kind == 0)
        return false;
    const double tolerance = Precision::Confusion();
    KernelStretchCurve g;
    g.kind = c.kind;
    if (c.kind == KCURVE_STRAIGHT) {
        const gp_Pnt q1 = ElCLib::Value(t0, c.line), q2 = ElCLib::Value(t1, c.line);
        if (q1.Distance(q2) < KernelOptions_GetResAbs())
            return false;
        g.start = FromPnt(q1);
        g.end = FromPnt(q2);
        *out = g;
        return true;
    }
    const auto value = [&](double u) {
        return c.isCircle ? ElCLib::Value(u, c.circle) : ElCLib::Value(u, c.ellipse);
    };
    // Ends closer than the resolution make a closed piece, which the edge maker takes only when
    // they meet within its least tolerance.
    // An edge without a placement has the points its adaptor gave at the ends evaluated as
    // its curve here evaluates them (the curve's own frame and radii): those are taken.
    const bool given = at0 && at1 && !c.placed;
    const gp_Pnt v0 = given ? ToPnt(*at0) : value(t0), v1 = given ? ToPnt(*at1) : value(t1);
    const bool closed = v0.Distance(v1) < KernelOptions_GetResAbs();
    double p1 = t0, p2 = t1;
    ElCLib::AdjustPeriodic(0.0, 2.0 * M_PI, Precision::PConfusion(), p1, p2);
    // A range the adjustment leaves where it was has its ends evaluated already.
    const auto same = [](double a, double b) {
        return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
    };
    const gp_Pnt q1 = same(p1, t0) ? v0 : value(p1), q2 = same(p2, t1) ? v1 : value(p2);
    if (closed ? q1.Distance(q2) > tolerance : q1.Distance(q2) <= tolerance)
        return false;
    Cache::FillConic(c, q1, q2, p1, p2, g);
    *out = g;
    return true;
}

bool KernelStretchCurves::HasFullCircle(const KernelRef& edge, const KernelRef& face) {
    const bool byFace = !face.IsNull();
    const KernelRef& ref = byFace ? face : edge;
    if (ref.body == nullptr)
        return false;
    std::shared_ptr<ShapeTopology>& topology = cache_->topologies[ref.body];
    if (!topology)
        topology = Recent().For(ref.body->Shape(),
                                ref.body->Faces().Extent() + ref.body->Edges().Extent());
    std::lock_guard<std::mutex> lock(topology->circlesLock);
    std::vector<int8_t>& kept = byFace ? topology->fullCircleOfFace : topology->fullCircleOfEdge;
    const int32_t count = byFace ? ref.body->Faces().Extent() : ref.body->Edges().Extent();
    if (kept.size() != static_cast<size_t>(count))
        kept.assign(static_cast<size_t>(count), -1);
    if (ref.index < 1 || ref.index > count)
        return GEI_HasFullCircle(edge, face);
    int8_t& answer = kept[static_cast<size_t>(ref.index) - 1];
    if (answer < 0) {
        // An edge alone on a line, circle or ellipse is answered from its curve looked up for
        // its stretches, as GEI_HasFullCircle tells it from an adaptor of the edge: the
        // adaptor's kind is its curve's, and its range the edge's.
        const Cache::Curve* c = byFace ? nullptr : &cache_->Of(edge);
        if (c && c->kind == KCURVE_STRAIGHT)
            answer = 0;
        else if (c && c->kind == KCURVE_ELLIPSE)
            answer = c->last - c->first > kFullCircleSpan ? 1 : 0;
        else
            answer = GEI_HasFullCircle(edge, face) ? 1 : 0;
    }
    return answer > 0;
}

bool GEI_FaceHasFullCircleEdge(const KernelRef& face) {
    bool found = false;
    KernelTry("GEI_FaceHasFullCircleEdge", [&]() {
        const TopoDS_Face f = FaceOf(face);
        if (f.IsNull())
            return;
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(f, TopAbs_EDGE, edges);
        for (int32_t i = 1; i <= edges.Extent() && !found; ++i)
            found = IsFullCircle(TopoDS::Edge(edges(i)));
    });
    return found;
}

bool GEI_HasFullCircle(const KernelRef& edge, const KernelRef& face) {
    bool full = false;
    if (!face.IsNull()) {
        bool cone = false;
        KernelTry("GEI_HasFullCircle", [&]() {
            const TopoDS_Face f = FaceOf(face);
            if (f.IsNull())
                return;
            // The surface's kind; an adaptor of the face would find its bounds first.
            const Handle(Geom_Surface)& surface = BRep_Tool::Surface(f);
            if (surface.IsNull())
                return;
            const GeomAbs_SurfaceType t = GeomAdaptor_Surface(surface).GetType();
            cone = t == GeomAbs_Cone || t == GeomAbs_Cylinder;
        });
        return cone && GEI_FaceHasFullCircleEdge(face);
    }
    KernelTry("GEI_HasFullCircle", [&]() { full = IsFullCircle(EdgeOf(edge)); });
    return full;
}

bool GEI_EdgeFacesTangent(const KernelRef& edge) {
    bool tangent = false;
    KernelTry("GEI_EdgeFacesTangent", [&]() {
        if (EdgeOf(edge).IsNull())
            return;
        tangent = FactsOfEdge(*edge.body, edge.index).smooth;
    });
    return tangent;
}
