// Body queries on OCCT: point classification, global properties (areas, volumes, inertia and
// principal axes), closedness by face uses of edges, planar face properties, colours, the
// body transform and topology counts.
#include "kernel/body_queries.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

#include "kernel/kernel_body.h"
#include "kernel/kernel_edges.h"
#include "kernel/kernel_errors.h"
#include "kernel/kernel_startup.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

// Answers questions about a body by running OCCT on its shape: where a point lies, areas, volume
// and inertia, whether the faces close, colours, placement and topology counts. Whether the shape
// holds a solid decides how points are tested and whether a volume is integrated at all.
// Sub-entities arrive as a KernelRef and are resolved to a shape through their body, whose face,
// edge and vertex indices start at 1. The two property records are gathered in a local array and
// copied to the caller only after the calculation succeeds. Face uses of edges serve both the
// closedness test and the coedge counts.
bool HasSolid(const TopoDS_Shape& shape) {
    TopExp_Explorer ex(shape, TopAbs_SOLID);
    return ex.More();
}

// How often each edge of the body is used by a face (a seam counts twice).
NCollection_DataMap<TopoDS_Shape, int32_t, TopTools_ShapeMapHasher> FaceUses(const BodyData& body) {
    // The hasher ignores orientation, so an edge and its reversed twin share one entry: an edge
    // between two faces ends at 2, a free border at 1. An edge of a wire outside the faces gets no
    // entry, so callers must expect null from Seek.
    NCollection_DataMap<TopoDS_Shape, int32_t, TopTools_ShapeMapHasher> uses;
    for (int32_t f = 1; f <= body.Faces().Extent(); ++f)
        for (TopExp_Explorer ex(body.Faces()(f), TopAbs_EDGE); ex.More(); ex.Next()) {
            int32_t* n = uses.ChangeSeek(ex.Current());
            if (n)
                ++*n;
            else
                uses.Bind(ex.Current(), 1);
        }
    return uses;
}

// The comparison is strict: an edge exactly at kTolerantTolerance is still an ordinary one.
bool IsTolerantEdge(const TopoDS_Edge& e) {
    return BRep_Tool::Tolerance(e) > kTolerantTolerance;
}

} // namespace

int16_t KernelPointInBody(const Pt3D& position, BodyData* body) {
    if (body == nullptr || body->Shape().IsNull())
        return 1;
    // The preset 1 stands for a query that breaks off before it sets a result, the same answer as
    // for a missing body.
    int16_t result = 1;
    KernelTry("KernelPointInBody", [&]() {
        const gp_Pnt p = ToPnt(position);
        // The tolerance has a floor of 1e-7: a resolution of 1e-9 is raised to 1e-7, while 1e-6 is
        // used as it is.
        const double tol = std::max(KernelOptions_GetResAbs(), 1e-7);
        if (HasSolid(body->Shape())) {
            BRepClass3d_SolidClassifier classifier(body->Shape(), p, tol);
            // Only a definite outside gives 0, so a point on the skin, or one the classifier
            // cannot place, counts as in.
            result = classifier.State() == TopAbs_OUT ? 0 : 1;
        } else {
            // A sheet or wire holds no volume: only points on it count.
            BRepExtrema_DistShapeShape dist(BRepBuilderAPI_MakeVertex(p).Vertex(), body->Shape());
            result = dist.IsDone() && dist.Value() <= tol ? 1 : 0;
        }
    });
    return result;
}

// Measures whatever the reference resolves to, a single face as well as a whole body. On a 0
// answer *area keeps its old value; a null area still tells whether the area can be computed.
int16_t GEI_GetKernelEntityArea(const KernelRef& entity, double* area) {
    if (entity.IsNull())
        return 0;
    const TopoDS_Shape shape = entity.body->Resolve(entity);
    if (shape.IsNull())
        return 0;
    double value = 0.0;
    const bool ok = KernelTry("GEI_GetKernelEntityArea", [&]() {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(shape, props, kKernelMassAccuracy);
        value = props.Mass();
    });
    if (!ok)
        return 0;
    if (area)
        *area = value;
    return 1;
}

// Clears *area first, so here a failure leaves 0.0 instead of the caller's old value.
int16_t KernelGetArea(BodyData* body, double* area) {
    if (area)
        *area = 0.0;
    if (body == nullptr)
        return 0;
    return GEI_GetKernelEntityArea(KernelRef::Of(body), area);
}

namespace {

// The volume properties of a shape and the relative accuracy achieved. The adaptive
// integration misjudges its own error on curved faces of revolution (half a percent off while
// it reports a tenth of one), so Gauss integration of each face, exact for the analytic
// surfaces, is checked against a tight adaptive integration: the accuracy reported is their
// difference. Where they differ by more than the accuracy asked for (Gauss integration falls
// short on rational spline faces), the tight adaptive result is taken, and its accuracy is
// judged by how far a coarser adaptive integration lies from it.
double VolumeWithAccuracy(const TopoDS_Shape& shape, GProp_GProps& props) {
    GProp_GProps gauss;
    // Standard_True limits the integration to closed shells, since an open one encloses no volume;
    // the adaptive runs below do the same, which keeps the results comparable.
    BRepGProp::VolumeProperties(shape, gauss, Standard_True);
    GProp_GProps adaptive;
    const double estimate = std::fabs(BRepGProp::VolumeProperties(shape, adaptive, 1e-9, Standard_True));
    // Dividing by the larger magnitude makes the difference relative: masses of 100 and 99.5 give
    // 0.5 / 100 = 0.005. When both are zero the difference is set to 0 and the Gauss result
    // stands.
    const double scale = std::max(std::fabs(gauss.Mass()), std::fabs(adaptive.Mass()));
    const double difference = scale > 0.0 ? std::fabs(gauss.Mass() - adaptive.Mass()) / scale : 0.0;
    if (difference <= kKernelMassAccuracy) {
        props = gauss;
        return difference;
    }
    props = adaptive;
    GProp_GProps coarse;
    BRepGProp::VolumeProperties(shape, coarse, 1e-7, Standard_True);
    const double spread = std::fabs(adaptive.Mass()) > 0.0
                              ? std::fabs(coarse.Mass() - adaptive.Mass()) / std::fabs(adaptive.Mass())
                              : 0.0;
    // The worse figure is reported. With an adaptive mass of 200 and a coarse one of 199.8 the
    // spread is 0.001, and that is returned even if the integration estimates its own error at
    // 1e-9.
    return std::max(spread, estimate);
}

}  // namespace

int16_t GEI_BodyMassProps(BodyData* body, double* volume) {
    // -1 marks a volume that was not computed: it is what *volume receives for a missing body or a
    // failed integration, and it turns the answer into 0. A sheet or wire succeeds with a volume
    // of 0.
    double value = -1.0;
    if (body != nullptr) {
        KernelTry("GEI_BodyMassProps", [&]() {
            if (!HasSolid(body->Shape())) {
                value = 0.0;
                return;
            }
            GProp_GProps props;
            VolumeWithAccuracy(body->Shape(), props);
            value = props.Mass();
        });
    }
    if (volume)
        *volume = value;
    return value == -1.0 ? 0 : 1;
}

bool KernelMassProperties(BodyData* body, double* record, KernelResult* failure) {
    if (failure)
        *failure = KernelResult::Success();
    if (record == nullptr)
        return false;
    if (body == nullptr) {
        if (failure)
            *failure = KernelResult::Failure(KERR_NO_BODY);
        return false;
    }
    // Built here first, so a calculation that breaks off halfway leaves the caller's record as it
    // was.
    double out[kMassRecordSize] = {};
    const KernelResult r = KernelGuard("KernelMassProperties", KERR_PROPERTIES, [&]() {
        if (!HasSolid(body->Shape()))
            return KernelResult::Failure(KERR_PROPERTIES, "the body has no volume");
        GProp_GProps props;
        const double error = VolumeWithAccuracy(body->Shape(), props);
        // The negated comparison also refuses NaN, along with zero and the negative volume of
        // shells that wind inward.
        if (!(props.Mass() > 0.0))
            return KernelResult::Failure(KERR_PROPERTIES, "the body has no volume");
        const gp_Pnt c = props.CentreOfMass();
        // The matrix and the principal moments are both taken about the centre of mass, not about
        // the origin.
        const gp_Mat inertia = props.MatrixOfInertia();
        const GProp_PrincipalProps principal = props.PrincipalProperties();
        double i1, i2, i3;
        principal.Moments(i1, i2, i3);
        const gp_Vec axes[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(),
                                principal.ThirdAxisOfInertia()};
        out[0] = props.Mass();
        out[1] = c.X();
        out[2] = c.Y();
        out[3] = c.Z();
        out[4] = inertia(1, 1);
        out[5] = inertia(2, 2);
        out[6] = inertia(3, 3);
        // The matrix is symmetric, so each off-diagonal term is stored once, in the order yz, zx,
        // xy.
        out[7] = inertia(2, 3);
        out[8] = inertia(3, 1);
        out[9] = inertia(1, 2);
        out[10] = i1;
        out[11] = i2;
        out[12] = i3;
        for (int a = 0; a < 3; ++a) {
            const double len = axes[a].Magnitude();
            const gp_Vec unit = len > 0.0 ? axes[a] / len : axes[a];
            // The axes follow the moments in the same order: the first fills 13 to 15, the second
            // 16 to 18, the third 19 to 21, which leaves 22 for the accuracy. A zero vector is
            // stored undivided.
            out[13 + 3 * a] = unit.X();
            out[14 + 3 * a] = unit.Y();
            out[15 + 3 * a] = unit.Z();
        }
        out[22] = std::fabs(error);
        return KernelResult::Success();
    });
    if (!r.ok()) {
        if (failure)
            *failure = r;
        return false;
    }
    std::copy(out, out + kMassRecordSize, record);
    return true;
}

// Answers the number of tolerant edges even when it exceeds the capacity, so a call with a null
// buffer can size one. With five such edges and a capacity of 3, the first three indices are
// stored and the answer is 5.
int32_t KernelTolerantEdges(const BodyData* body, int32_t* edges, int32_t capacity) {
    if (body == nullptr)
        return 0;
    int32_t n = 0;
    for (int32_t i = 1; i <= body->Edges().Extent(); ++i)
        if (IsTolerantEdge(TopoDS::Edge(body->Edges()(i)))) {
            if (edges && n < capacity)
                edges[n] = i;
            ++n;
        }
    return n;
}

// Closed means that each ordinary edge has at least two face uses. Tolerant edges are not judged
// but handed to the caller; they are appended without clearing the list, and the scan stops at the
// first open edge, so the list is complete only when the answer is true.
bool KernelIsClosedBody(BodyData* body, std::vector<KernelRef>* tolerantEdges) {
    if (body == nullptr || body->Faces().IsEmpty())
        return false;
    bool closed = true;
    const bool ok = KernelTry("KernelIsClosedBody", [&]() {
        // A lone face without edges leaves no uses to count, so the presence of a surface decides.
        if (body->Faces().Extent() == 1 && body->Edges().IsEmpty()) {
            closed = !BRep_Tool::Surface(TopoDS::Face(body->Faces()(1))).IsNull();
            return;
        }
        const auto uses = FaceUses(*body);
        for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
            const TopoDS_Edge& edge = TopoDS::Edge(body->Edges()(i));
            // A degenerated edge, such as the pole of a sphere, shrinks to a point and is used
            // once by its face; counting it would make a sphere look open.
            if (BRep_Tool::Degenerated(edge))
                continue;
            double first, last;
            if (BRep_Tool::Curve(edge, first, last).IsNull())
                continue;
            if (IsTolerantEdge(edge)) {
                if (tolerantEdges)
                    tolerantEdges->push_back(KernelRef{body, KernelKind::Edge, i});
                continue;
            }
            const int32_t* n = uses.Seek(edge);
            // Both uses may come from one face: the seam of a cylinder's side is used twice by
            // that side, while each rim is used by the side and by a cap. Take a cap away and its
            // rim drops to 1, so the body is open.
            if (n == nullptr || *n < 2) {
                closed = false;
                return;
            }
        }
    });
    return ok && closed;
}

// A curved face is accepted too, but only its area (0) and perimeter (12) are filled; places 1 to
// 11 stay zero. The record is untouched when the answer is 0.
int16_t KernelPlanarFaceProperties(const KernelRef& faceRef, double* record) {
    if (faceRef.IsNull() || faceRef.kind != KernelKind::Face || record == nullptr)
        return 0;
    const TopoDS_Shape shape = faceRef.body->Resolve(faceRef);
    if (shape.IsNull())
        return 0;
    double out[kPlanarFaceRecordSize] = {};
    const bool ok = KernelTry("GEI_PlanarFaceProperties", [&]() {
        const TopoDS_Face& face = TopoDS::Face(shape);
        GProp_GProps props;
        BRepGProp::SurfaceProperties(face, props, kKernelMassAccuracy);
        out[0] = props.Mass();
        // Only the surface type and the plane are needed, so Standard_False spares the adaptor
        // from working out the face's bounds.
        BRepAdaptor_Surface surface(face, Standard_False);
        if (surface.GetType() == GeomAbs_Plane) {
            const gp_Dir normal = surface.Plane().Axis().Direction();
            const gp_Pnt c = props.CentreOfMass();
            out[1] = c.X();
            out[2] = c.Y();
            out[3] = c.Z();
            // Of the three principal axes, the two that lie in the plane, in their order.
            const GProp_PrincipalProps principal = props.PrincipalProperties();
            double m[3];
            principal.Moments(m[0], m[1], m[2]);
            const gp_Vec axes[3] = {principal.FirstAxisOfInertia(),
                                    principal.SecondAxisOfInertia(),
                                    principal.ThirdAxisOfInertia()};
            // Finds the principal axis most nearly parallel to the normal, in either sense, to
            // leave it out. For a plane facing z with axes x, y, z the values are 0, 0, 1, so axis
            // 2 is dropped and x and y remain.
            int normalAxis = 0;
            double best = -1.0;
            for (int a = 0; a < 3; ++a) {
                const double len = axes[a].Magnitude();
                const double along = len > 0.0 ? std::fabs(axes[a].Dot(gp_Vec(normal)) / len) : 0.0;
                if (along > best) {
                    best = along;
                    normalAxis = a;
                }
            }
            int slot = 0;
            for (int a = 0; a < 3 && slot < 2; ++a) {
                if (a == normalAxis)
                    continue;
                const double len = axes[a].Magnitude();
                const gp_Vec unit = len > 0.0 ? axes[a] / len : axes[a];
                // The first axis kept uses place 4 for its moment and 6 to 8 for its direction,
                // the second 5 and 9 to 11.
                out[4 + slot] = m[a];
                out[6 + 3 * slot] = unit.X();
                out[7 + 3 * slot] = unit.Y();
                out[8 + 3 * slot] = unit.Z();
                ++slot;
            }
        }
        double perimeter = 0.0;
        // The map holds an edge once whatever its orientation, so no length is added twice.
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(face, TopAbs_EDGE, edges);
        for (int32_t i = 1; i <= edges.Extent(); ++i) {
            // A seam closes a periodic surface on itself; it bounds nothing.
            if (BRep_Tool::IsClosed(TopoDS::Edge(edges(i)), face))
                continue;
            perimeter += GEI_EdgeLength(faceRef.body->RefOfShape(edges(i)));
        }
        out[12] = perimeter;
    });
    if (!ok)
        return 0;
    std::copy(out, out + kPlanarFaceRecordSize, record);
    return 1;
}

// A body's colour and the colours of its parts are stored apart, so setting one leaves the other
// alone. Channels are limited to 0 to 1: 1.4 is stored as 1.0 and -0.2 as 0.0.
void KernelSetColor(const KernelRef& entity, const KernelRgb& rgb) {
    if (entity.IsNull())
        return;
    KernelRgb c;
    c.r = std::clamp(rgb.r, 0.0, 1.0);
    c.g = std::clamp(rgb.g, 0.0, 1.0);
    c.b = std::clamp(rgb.b, 0.0, 1.0);
    if (entity.kind == KernelKind::Body) {
        entity.body->hasColor = true;
        entity.body->color = c;
        return;
    }
    const TopoDS_Shape sub = entity.body->Resolve(entity);
    if (!sub.IsNull())
        entity.body->subColors.Bind(sub, c);
}

// A part's own colour wins over the body's. On a blue body with one red face, the red face answers
// red; another face answers blue with inherit set and 0 without it. *out is not written when the
// answer is 0.
int16_t KernelGetColor(const KernelRef& entity, int16_t inherit, KernelRgb* out) {
    if (entity.IsNull())
        return 0;
    if (entity.kind != KernelKind::Body) {
        const TopoDS_Shape sub = entity.body->Resolve(entity);
        const KernelRgb* c = sub.IsNull() ? nullptr : entity.body->subColors.Seek(sub);
        if (c) {
            if (out)
                *out = *c;
            return 1;
        }
        if (!inherit)
            return 0;
    }
    if (!entity.body->hasColor)
        return 0;
    if (out)
        *out = entity.body->color;
    return 1;
}

void GEI_GetBodyTransform(const KernelRef& entity, Matrix3D* out) {
    if (out == nullptr)
        return;
    *out = KernelBodyTransform(entity.body);
}

void GEI_GetInverseBodyTransform(const KernelRef& entity, Matrix3D* out) {
    if (out == nullptr || entity.body == nullptr || entity.body->Shape().Location().IsIdentity())
        return;
    const Matrix3D m = KernelBodyTransform(entity.body);
    Matrix3D inverse;
    if (Matrix3DInverse(&m, &inverse))
        *out = inverse;
}

int32_t KernelCountTopology(BodyData* body, int16_t kind) {
    if (body == nullptr || body->Shape().IsNull())
        return 0;
    int32_t count = 0;
    const bool ok = KernelTry("KernelCountTopology", [&]() {
        const TopoDS_Shape& s = body->Shape();
        auto countUnique = [&](TopAbs_ShapeEnum t) {
            // The map drops repeats, so a shell or solid reached through several parents counts
            // once.
            TopTools_IndexedMapOfShape map;
            TopExp::MapShapes(s, t, map);
            return map.Extent();
        };
        // Counts distinct shapes of kind t that do not lie inside one of kind avoid; the explorer
        // can meet a shape more than once, hence the set of those seen.
        auto freeCount = [&](TopAbs_ShapeEnum t, TopAbs_ShapeEnum avoid) {
            int32_t n = 0;
            TopTools_IndexedMapOfShape seen;
            for (TopExp_Explorer ex(s, t, avoid); ex.More(); ex.Next())
                if (!seen.Contains(ex.Current())) {
                    seen.Add(ex.Current());
                    ++n;
                }
            return n;
        };
        switch (kind) {
        case 1:  // lumps: solids, and sheets or wires outside any solid
            // The terms do not overlap, because each skips what a larger item already holds: a
            // solid, a loose face and a free wire give 1 + 0 + 1 + 1 = 3.
            count = countUnique(TopAbs_SOLID) + freeCount(TopAbs_SHELL, TopAbs_SOLID) +
                    freeCount(TopAbs_FACE, TopAbs_SHELL) + freeCount(TopAbs_WIRE, TopAbs_FACE);
            // Loose edges without a wire count together as one lump, however many there are.
            if (count == 0)
                count = freeCount(TopAbs_EDGE, TopAbs_WIRE) > 0 ? 1 : 0;
            break;
        case 2:
            count = countUnique(TopAbs_SHELL);
            break;
        case 3: {  // loops: the wires of faces
            TopTools_IndexedMapOfShape loops;
            // Going through the faces keeps free wires out; a face with one hole adds two loops.
            for (int32_t f = 1; f <= body->Faces().Extent(); ++f)
                TopExp::MapShapes(body->Faces()(f), TopAbs_WIRE, loops);
            count = loops.Extent();
            break;
        }
        case 4:
            count = body->Faces().Extent();
            break;
        case 5:
            count = freeCount(TopAbs_WIRE, TopAbs_FACE);
            break;
        case 6:
            count = body->Edges().Extent();
            break;
        case 7:
        case 10: {  // coedges: edge uses in faces, and edges of wires outside faces
            const auto uses = FaceUses(*body);
            for (int32_t i = 1; i <= body->Edges().Extent(); ++i) {
                const TopoDS_Edge& e = TopoDS::Edge(body->Edges()(i));
                if (kind == 10 && !IsTolerantEdge(e))
                    continue;
                const int32_t* n = uses.Seek(e);
                // An edge without an entry lies in no face and counts as one use. A plain box has
                // 12 edges with two uses each, which gives 24 for kind 7; kind 10 adds up the
                // tolerant edges alone.
                count += n ? *n : 1;
            }
            break;
        }
        case 8:
            count = body->Vertices().Extent();
            break;
        case 9:
            count = KernelTolerantEdges(body, nullptr, 0);
            break;
        case 11:
            for (int32_t i = 1; i <= body->Vertices().Extent(); ++i)
                if (BRep_Tool::Tolerance(TopoDS::Vertex(body->Vertices()(i))) > kTolerantTolerance)
                    ++count;
            break;
        default:
            count = 0;
            break;
        }
    });
    // A count broken off partway is discarded, so 0 can mean none, an unknown kind or a failure.
    return ok ? count : 0;
}
