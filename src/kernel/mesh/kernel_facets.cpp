// Faceting on OCCT's incremental mesher. The program's facet parameters map onto the mesher's
// deflections: the normal tolerance (degrees) is the angular deflection; with the refinement
// flag the surface tolerance is the linear deflection, otherwise the linear deflection is
// 1/500 of the body's box diagonal. The mesher has no edge-length limit of its own: with the
// refinement flag, triangles with longer edges are split here, the new nodes evaluated on
// the face's surface; spline faces take their own limit. The faceting of entities into their
// face lists is in model/entity_facets.h.
#include "kernel/mesh/kernel_facets.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <BRepMesh_Context.hxx>
#include <BRepMesh_DelabellaMeshAlgoFactory.hxx>
#include <BRepMesh_FaceDiscret.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepMesh_MeshAlgoFactory.hxx>
#include <IMeshTools_MeshAlgoFactory.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopoDS_Compound.hxx>
#include <Poly_Triangulation.hxx>
#include <Poly_TriangulationParameters.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/parallel_for.h"
#include "kernel/mesh/band_face_mesh.h"
#include "kernel/mesh/plane_face_mesh.h"
#include "kernel/mesh/surface_node_normal.h"
#include "kernel/occ_geom.h"

// One face's facets read out of its triangulation: world-space nodes with their normals, and
// triangles by node index; no triangles for a face without a mesh.
struct KernelReadyFace {
    int32_t faceId = -1;
    std::vector<Pt3D> points;
    std::vector<Pt3D> normals;
    std::vector<std::array<int32_t, 3>> triangles;
};

// The values the read-out was made under; it serves only a faceting under the same ones.
struct ReadyFacetsKey {
    double deflection = 0.0;
    double angle = 0.0;
    double maxEdge = 0.0;
    double splineMaxEdge = 0.0;
    bool operator==(const ReadyFacetsKey&) const = default;
};

struct KernelReadyFacets {
    ReadyFacetsKey key;
    std::vector<KernelReadyFace> faces;
};

namespace {

bool gFaceterSetUp = false;
FacetParams gBodyRefinement;
FacetParams gSplineRefinement;

struct MeshValues {
    double deflection = 0.0;
    double angle = 0.0;
};

// The fewest faces worth boxing several at a time.
constexpr int32_t kParallelBoxFaces = 64;

// The shape's box as BRepBndLib::Add makes it from its faces' surfaces and its free edges and
// vertices, without meshes; the faces of a shape with many are boxed several at a time (the
// union of their boxes is the same box: bounds and gap are each the largest).
void PlainBoxOf(const TopoDS_Shape& shape, Bnd_Box& box) {
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        faces.push_back(ex.Current());
    if (static_cast<int32_t>(faces.size()) < kParallelBoxFaces || !KernelRunsParallel()) {
        BRepBndLib::Add(shape, box, Standard_False);
        return;
    }
    std::vector<Bnd_Box> boxes(faces.size());
    std::vector<std::exception_ptr> failures(faces.size());
    KernelParallelFor(static_cast<int>(faces.size()), [&](int i) {
        try {
            BRepBndLib::Add(faces[static_cast<size_t>(i)], boxes[static_cast<size_t>(i)], Standard_False);
        } catch (...) {
            failures[static_cast<size_t>(i)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    for (const Bnd_Box& faceBox : boxes)
        box.Add(faceBox);
    for (TopExp_Explorer ex(shape, TopAbs_EDGE, TopAbs_FACE); ex.More(); ex.Next())
        BRepBndLib::Add(ex.Current(), box, Standard_False);
    for (TopExp_Explorer ex(shape, TopAbs_VERTEX, TopAbs_EDGE); ex.More(); ex.Next())
        BRepBndLib::Add(ex.Current(), box, Standard_False);
}

// The diagonal the mesh size is a share of: the shape's plain box from its geometry (the tight
// box costs many times the meshing on curved bodies), kept on the body; 1 for an empty shape.
double MeshSizeDiagonal(const BodyData& body) {
    if (body.meshSizeDiagonal >= 0.0)
        return body.meshSizeDiagonal;
    double diagonal = 1.0;
    bool boxVoid = true;
    std::array<double, 6> corners{};
    try {
        Bnd_Box box;
        if (!body.Shape().IsNull())
            PlainBoxOf(body.Shape(), box);
        if (!box.IsVoid()) {
            double x0, y0, z0, x1, y1, z1;
            box.Get(x0, y0, z0, x1, y1, z1);
            const double d = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) +
                                       (z1 - z0) * (z1 - z0));
            if (std::isfinite(d)) {
                diagonal = d;
                boxVoid = false;
                corners = {x0, y0, z0, x1, y1, z1};
            }
        }
    } catch (...) {
        diagonal = 1.0;  // a shape the box cannot be made of meshes at the default size
        boxVoid = true;
    }
    body.plainBoxVoid = boxVoid;
    body.plainBox = corners;
    body.meshSizeDiagonal = diagonal;
    return diagonal;
}

// The mesh-size diagonals of the bodies not yet measured, several bodies at a time.
void MeasureMeshSizes(const std::vector<BodyData*>& bodies) {
    std::vector<const BodyData*> unmeasured;
    std::unordered_set<const BodyData*> seen;
    for (const BodyData* body : bodies)
        if (body && body->meshSizeDiagonal < 0.0 && seen.insert(body).second)
            unmeasured.push_back(body);
    if (unmeasured.size() < 2) {
        for (const BodyData* body : unmeasured)
            MeshSizeDiagonal(*body);
        return;
    }
    KernelParallelFor(static_cast<int>(unmeasured.size()),
                      [&unmeasured](int i) { MeshSizeDiagonal(*unmeasured[static_cast<size_t>(i)]); });
}

MeshValues MeshValuesFor(const BodyData& body, const FacetParams* params, int16_t refine) {
    FacetParams p = gBodyRefinement;
    if (params) {
        p = *params;
    } else if (body.hasRefinement) {
        p = body.refinement;
        refine = body.refinementFlag;
    } else {
        refine = 0;
    }
    const double diagonal = std::max(MeshSizeDiagonal(body), 1e-3);
    MeshValues v;
    v.angle = p.normalTolerance > 0.0
                  ? std::clamp(p.normalTolerance * kPi / 180.0, kPi / 180.0, kPi / 3.0)
                  : 0.5;
    v.deflection = diagonal * 0.002;
    if (refine && p.surfaceTolerance > 0.0)
        v.deflection = p.surfaceTolerance;
    v.deflection = std::max(v.deflection, diagonal * 1e-5);
    return v;
}

// Whether the face lies on a spline surface: anything but the analytic kinds.
bool IsSplineFace(const TopoDS_Face& face) {
    BRepAdaptor_Surface surface(face, Standard_False);
    switch (surface.GetType()) {
    case GeomAbs_Plane:
    case GeomAbs_Cylinder:
    case GeomAbs_Cone:
    case GeomAbs_Sphere:
    case GeomAbs_Torus:
        return false;
    default:
        return true;
    }
}

// The longest triangle edge the attached refinements allow on the face; 0 for no limit.
double EdgeLimitOf(const BodyData& body, const TopoDS_Face& face) {
    if (body.hasSplineRefinement && body.splineMaxEdge > 0.0 && IsSplineFace(face))
        return body.splineMaxEdge;
    if (body.hasRefinement && body.refinementFlag && body.refinement.maxEdgeLength > 0.0)
        return body.refinement.maxEdgeLength;
    return 0.0;
}

} // namespace

double KernelBodySize(const BodyData* body) {
    return body ? MeshSizeDiagonal(*body) : 1.0;
}

int16_t KernelBodyPlainBox(const BodyData* body, Pt3D* low, Pt3D* high) {
    if (!body || body->Shape().IsNull())
        return 0;
    MeshSizeDiagonal(*body);
    if (body->plainBoxVoid)
        return 0;
    const std::array<double, 6>& b = body->plainBox;
    if (low)
        low->Set(b[0], b[1], b[2]);
    if (high)
        high->Set(b[3], b[4], b[5]);
    return 1;
}

void KernelMeasurePlainBoxes(const std::vector<BodyData*>& bodies) {
    MeasureMeshSizes(bodies);
}

int16_t GEI_SetupFaceter(int16_t flag) {
    if (flag) {
        gBodyRefinement = FacetParams();
        gSplineRefinement = FacetParams();
        gFaceterSetUp = true;
    } else if (gFaceterSetUp) {
        gFaceterSetUp = false;
        gBodyRefinement = FacetParams();
    }
    return 1;
}

bool GEI_IsFaceterSetUp() {
    return gFaceterSetUp;
}

FacetParams GEI_DefaultRefinement() {
    return gBodyRefinement;
}

// The shortest maximum edge length that all-tolerance faceting allows.
constexpr double kMinMaxEdgeLength = 0.01;

bool GEI_SetRefinement(BodyData* body, const FacetParams* params, int16_t flag) {
    if (body == nullptr || params == nullptr)
        return true;
    KernelDetachRefinements(body);
    FacetParams r = *params;
    if (flag) {
        if (r.maxEdgeLength < 0.0)
            r.maxEdgeLength = 0.0;
        else if (r.maxEdgeLength > 0.0 && r.maxEdgeLength < kMinMaxEdgeLength)
            r.maxEdgeLength = kMinMaxEdgeLength;
    } else {
        r.gridAspect = 0.0;
        r.surfaceTolerance = 0.0;
        r.maxEdgeLength = 0.0;
    }
    body->hasRefinement = true;
    body->refinement = r;
    body->refinementFlag = flag ? 1 : 0;
    if (params->maxEdgeLength > 0.0)
        GEI_RefineSplineFaces(body, params->maxEdgeLength, params->normalTolerance, flag);
    return true;
}

void GEI_RefineSplineFaces(BodyData* body, double maxEdgeLength, double normalTolerance,
                           int16_t flag) {
    if (body == nullptr || !(maxEdgeLength > 0.0))
        return;
    bool any = false;
    KernelTry("GEI_RefineSplineFaces", [&]() {
        const ShapeIndexMap& faces = body->Faces();
        for (int32_t f = 1; f <= faces.Extent() && !any; ++f)
            any = IsSplineFace(TopoDS::Face(faces(f)));
    });
    if (!any)
        return;
    body->hasSplineRefinement = true;
    body->splineMaxEdge = maxEdgeLength;
    body->splineNormalTolerance = normalTolerance;
    body->splineRefinementFlag = flag ? 1 : 0;
}

void KernelDetachRefinements(BodyData* body) {
    if (body == nullptr)
        return;
    body->hasRefinement = false;
    body->refinement = FacetParams();
    body->refinementFlag = 0;
    body->hasSplineRefinement = false;
    body->splineMaxEdge = 0.0;
    body->splineNormalTolerance = 0.0;
    body->splineRefinementFlag = 0;
}

bool KernelGetRefinement(const BodyData* body, FacetParams* params, int16_t* flag) {
    if (body == nullptr || !body->hasRefinement)
        return false;
    if (params)
        *params = body->refinement;
    if (flag)
        *flag = body->refinementFlag;
    return true;
}

bool KernelGetSplineRefinement(const BodyData* body, double* maxEdgeLength,
                               double* normalTolerance) {
    if (body == nullptr || !body->hasSplineRefinement)
        return false;
    if (maxEdgeLength)
        *maxEdgeLength = body->splineMaxEdge;
    if (normalTolerance)
        *normalTolerance = body->splineNormalTolerance;
    return true;
}

void KernelDeleteFacets(BodyData* body) {
    if (body == nullptr)
        return;
    KernelTry("KernelDeleteFacets", [&]() { BRepTools::Clean(body->Shape()); });
    body->meshed = false;
    body->readyFacets.reset();
}

void KernelDropMeshAfterFaceting(BodyData* body) {
    if (body == nullptr)
        return;
    if (!body->keepsMesh) {
        KernelDeleteFacets(body);
        return;
    }
    body->readyFacets.reset();
}

namespace {

ReadyFacetsKey KeyOf(const BodyData& body);
void ReadOutFacets(const BodyData& body, const FacetParams* params, KernelReadyFacets& out,
                   bool parallel);

bool EveryFaceOfShapeMeshed(const TopoDS_Shape& shape) {
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        if (BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc).IsNull())
            return false;
    }
    return true;
}

bool EveryFaceMeshed(const BodyData& body) {
    const ShapeIndexMap& faces = body.Faces();
    for (int32_t f = 1; f <= faces.Extent(); ++f) {
        TopLoc_Location loc;
        if (BRep_Tool::Triangulation(TopoDS::Face(faces(f)), loc).IsNull())
            return false;
    }
    return true;
}


// Plane faces are triangulated by the Delabella sweep, several times faster than the incremental
// Delaunay on faces with many holes (a plate with a hundred bores); they get no inner nodes
// either way, so the triangles cover the same points and shade the same. Every other surface
// keeps the standard algorithms.
class PlanesFirstAlgoFactory : public IMeshTools_MeshAlgoFactory {
public:
    Handle(IMeshTools_MeshAlgo) GetAlgo(const GeomAbs_SurfaceType type,
                                        const IMeshTools_Parameters& parameters) const override {
        if (type == GeomAbs_Plane)
            return planes_->GetAlgo(type, parameters);
        return others_->GetAlgo(type, parameters);
    }

private:
    Handle(IMeshTools_MeshAlgoFactory) planes_ = new BRepMesh_DelabellaMeshAlgoFactory;
    Handle(IMeshTools_MeshAlgoFactory) others_ = new BRepMesh_MeshAlgoFactory;
};

// Takes the triangulation off every face of the shape whose triangulation was made with other
// values than these (or by another mesher), so that only triangulations the same meshing would
// make stay: the faces a Boolean left unchanged carry their input's, which may have been meshed
// otherwise.
void DropOtherMeshes(const TopoDS_Shape& shape, double deflection, double angle) {
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull())
            continue;
        const Handle(Poly_TriangulationParameters)& made = tri->Parameters();
        if (made.IsNull() || made->Deflection() != deflection || made->Angle() != angle)
            BRepTools::Clean(face);
    }
}

// Meshes a shape's faces that have no triangulation made with these values yet; the others
// keep theirs, and the edges they share with faces meshed now keep their points, so the mesh
// is the one meshing the whole shape gives. A plane face the fast sweep could not triangulate
// is meshed again by the standard algorithm, so no face is left without triangles.
bool RunMesher(const TopoDS_Shape& shape, double deflection, double angle, bool parallel) {
    IMeshTools_Parameters parameters;
    parameters.Deflection = deflection;
    parameters.Angle = angle;
    parameters.Relative = Standard_False;
    parameters.InParallel = parallel;
    BRepMesh_IncrementalMesh mesher;
    mesher.SetShape(shape);
    mesher.ChangeParameters() = parameters;
    Handle(IMeshTools_Context) context = new BRepMesh_Context;
    context->SetFaceDiscret(new BRepMesh_FaceDiscret(new PlanesFirstAlgoFactory));
    mesher.Perform(context);
    if (!mesher.IsDone())
        return false;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        TopLoc_Location loc;
        if (BRep_Tool::Triangulation(TopoDS::Face(ex.Current()), loc).IsNull()) {
            BRepMesh_IncrementalMesh standard(shape, deflection, Standard_False, angle, parallel);
            return standard.IsDone();
        }
    }
    return true;
}

// The faces with the meshed faces next to them: the mesher sees those alone. A neighbour's mesh
// gives the edge they share its points (the mesher reuses the mesh it finds there), and the
// faces further off, meshed already, would only cost it their model and checks (a Boolean's
// result keeps most of its input's meshes: a plate with a hundred bores cut once more has one
// face to mesh but the checks of a hundred).
TopoDS_Compound WithMeshedNeighbours(const std::vector<TopoDS_Face>& faces,
                                     const TopTools_IndexedDataMapOfShapeListOfShape& facesOfEdges) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    TopTools_MapOfShape added;
    for (const TopoDS_Face& face : faces)
        if (added.Add(face))
            builder.Add(compound, face);
    for (const TopoDS_Face& face : faces)
        for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
            const int32_t index = facesOfEdges.FindIndex(e.Current());
            if (index == 0)
                continue;
            for (const TopoDS_Shape& next : facesOfEdges(index)) {
                TopLoc_Location loc;
                if (!BRep_Tool::Triangulation(TopoDS::Face(next), loc).IsNull() && added.Add(next))
                    builder.Add(compound, next);
            }
        }
    return compound;
}

// Meshes a shape's faces that have no triangulation made with these values yet; the others
// keep theirs, and the edges they share with faces meshed now keep their points. The faces
// other than planes and bands are meshed first (by the incremental mesher, with their meshed
// neighbours alone), then the bands are cut into strips and the plane faces ear-clipped over
// the points their edges carry (a plate with a hundred bores costs the mesher most in its
// planes' and bores' model, checks and triangulation, all needless on a plane or a bore's
// wall); what is left takes the mesher on the whole shape. The bands come after the mesher so
// that a circle one shares with a face the mesher meshes gets the mesher's points.
bool MeshShape(const TopoDS_Shape& shape, double deflection, double angle, bool parallel) {
    DropOtherMeshes(shape, deflection, angle);
    bool planeToMesh = false;
    std::vector<TopoDS_Face> otherFaces;  // the faces other than planes and bands without a mesh
    std::vector<TopoDS_Face> bands;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        if (!BRep_Tool::Triangulation(face, loc).IsNull())
            continue;
        if (BRepAdaptor_Surface(face, Standard_False).GetType() == GeomAbs_Plane)
            planeToMesh = true;
        else if (KernelLooksLikeBand(face))
            bands.push_back(face);
        else
            otherFaces.push_back(face);
    }
    if (!planeToMesh && otherFaces.empty() && bands.empty())
        return true;
    TopTools_IndexedDataMapOfShapeListOfShape facesOfEdges;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, facesOfEdges);
    if (!otherFaces.empty() && !RunMesher(WithMeshedNeighbours(otherFaces, facesOfEdges), deflection, angle, parallel))
        return false;
    if (!bands.empty()) {
        KernelMeshBandFaces(bands, facesOfEdges, deflection, angle);
        if (!bands.empty() && !RunMesher(WithMeshedNeighbours(bands, facesOfEdges), deflection, angle, parallel))
            return false;
    }
    if (planeToMesh)
        KernelMeshPlaneFaces(shape, facesOfEdges, deflection, angle, parallel);
    if (EveryFaceOfShapeMeshed(shape))
        return true;
    return RunMesher(shape, deflection, angle, parallel);
}
}  // namespace

KernelResult KernelEnsureMesh(BodyData* body, const FacetParams* params, int16_t refine) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    const MeshValues v = MeshValuesFor(*body, params, refine);
    // A body meshed with these values already (by the parallel meshing of an open, say) keeps
    // its mesh, as long as every face still has one (a copy sharing the faces may have cleaned
    // them).
    if (body->meshed && body->meshDeflection == v.deflection && body->meshAngle == v.angle &&
        EveryFaceMeshed(*body))
        return KernelResult::Success();
    body->readyFacets.reset();
    return KernelGuard("KernelEnsureMesh", KERR_MESH, [&]() {
        if (body->meshed && (body->meshDeflection != v.deflection || body->meshAngle != v.angle))
            BRepTools::Clean(body->Shape());
        // One body's faces are meshed several at a time (a Boolean's result, say); the meshing
        // of many bodies at once runs each body on one thread.
        if (!MeshShape(body->Shape(), v.deflection, v.angle, KernelRunsParallel()))
            return KernelResult::Failure(KERR_MESH);
        body->meshed = true;
        body->meshDeflection = v.deflection;
        body->meshAngle = v.angle;
        return KernelResult::Success();
    });
}

namespace {

struct MeshJob {
    BodyData* body;
    MeshValues values;
    bool done = false;
    std::shared_ptr<KernelReadyFacets> ready;
    size_t listed = 0;  // its place in the list given
};

// Picks the bodies to mesh (jobs, in list order) and shares them out among threads: each group
// is meshed on one thread, its jobs in order. Two bodies made from one shape share its faces,
// and a face must not be meshed by two threads at once: a body sharing a face with an earlier
// one is left out. Meshing also writes each edge's polygons into the edge, so bodies sharing
// an edge or a vertex (the solids of one compound, cells of a split) go into one group.
std::vector<std::vector<size_t>> ShareOutMeshing(const std::vector<BodyData*>& bodies,
                                                 std::vector<MeshJob>& jobs) {
    std::unordered_set<const void*> faces;
    MeasureMeshSizes(bodies);
    for (size_t listed = 0; listed < bodies.size(); ++listed) {
        BodyData* body = bodies[listed];
        if (body == nullptr || body->Shape().IsNull())
            continue;
        const MeshValues v = MeshValuesFor(*body, nullptr, 0);
        if (body->meshed && body->meshDeflection == v.deflection && body->meshAngle == v.angle &&
            body->readyFacets)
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
        jobs.push_back(MeshJob{body, v, false, nullptr, listed});
    }
    std::vector<const TopoDS_Shape*> shapes;
    shapes.reserve(jobs.size());
    for (const MeshJob& job : jobs)
        shapes.push_back(&job.body->Shape());
    return ShapesSharingEdges(shapes);
}

}  // namespace

std::vector<std::vector<size_t>> KernelMeshGroups(const std::vector<BodyData*>& bodies) {
    std::vector<MeshJob> jobs;
    std::vector<std::vector<size_t>> groups = ShareOutMeshing(bodies, jobs);
    for (std::vector<size_t>& group : groups)
        for (size_t& j : group)
            j = jobs[j].listed;
    return groups;
}

namespace {

// One body's mesh and its facets read out, on whichever thread runs it; what it touches is
// the body's own shape alone. A large body's faces are meshed and read out several at a time
// on the workers left idle by the others.
void MeshJobRun(MeshJob& job, bool readOut = true, bool facesTogether = KernelRunsParallel()) {
    try {
        // A body meshed with these values already (ahead of its entity) only has its facets
        // read out.
        const bool made = job.body->meshed && job.body->meshDeflection == job.values.deflection &&
                          job.body->meshAngle == job.values.angle && EveryFaceMeshed(*job.body);
        if (!made && job.body->meshed)
            BRepTools::Clean(job.body->Shape());
        job.done = made || MeshShape(job.body->Shape(), job.values.deflection, job.values.angle,
                                     facesTogether);
        // The facets are read out here too, several bodies at a time; the faceting that
        // follows only hands them on.
        if (job.done && readOut) {
            auto ready = std::make_shared<KernelReadyFacets>();
            ReadOutFacets(*job.body, nullptr, *ready, KernelRunsParallel());
            job.ready = std::move(ready);
        }
    } catch (...) {
        job.done = false;  // the body's own run meshes it again and reports the failure
        job.ready.reset();
    }
}

// The run's result on the body: its mesh values and its ready facets; false when it failed.
bool MeshJobDone(MeshJob& job) {
    job.body->readyFacets.reset();
    if (!job.done)
        return false;
    job.body->meshed = true;
    job.body->meshDeflection = job.values.deflection;
    job.body->meshAngle = job.values.angle;
    if (job.ready) {
        job.ready->key = KeyOf(*job.body);
        job.body->readyFacets = std::move(job.ready);
    }
    return true;
}

}  // namespace

int32_t KernelEnsureMeshes(const std::vector<BodyData*>& bodies) {
    std::vector<MeshJob> jobs;
    const std::vector<std::vector<size_t>> groups = ShareOutMeshing(bodies, jobs);
    if (jobs.empty())
        return 0;
    KernelParallelFor(static_cast<int>(groups.size()), [&](int g) {
        for (size_t i : groups[static_cast<size_t>(g)])
            MeshJobRun(jobs[i]);
    });
    int32_t count = 0;
    for (MeshJob& job : jobs)
        count += MeshJobDone(job) ? 1 : 0;
    return count;
}

// ---- meshes made in the background -----------------------------------------------------------

struct KernelMeshRun::State {
    std::vector<MeshJob> jobs;
    std::vector<std::vector<size_t>> groups;
    std::vector<size_t> groupOfJob;
    std::unordered_map<const BodyData*, size_t> jobOfBody;
    std::vector<char> handed;  // the job's result given to its body (the caller's thread only)
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<char> groupDone;  // under the mutex
    size_t groupsLeft = 0;        // under the mutex
    std::thread thread;
};

KernelMeshRun::KernelMeshRun(const std::vector<BodyData*>& bodies) : state_(new State) {
    State& s = *state_;
    s.groups = ShareOutMeshing(bodies, s.jobs);
    s.handed.assign(s.jobs.size(), 0);
    s.groupOfJob.assign(s.jobs.size(), 0);
    s.jobOfBody.reserve(s.jobs.size());
    for (size_t j = 0; j < s.jobs.size(); ++j)
        s.jobOfBody.emplace(s.jobs[j].body, j);
    for (size_t g = 0; g < s.groups.size(); ++g)
        for (size_t j : s.groups[g])
            s.groupOfJob[j] = g;
    s.groupDone.assign(s.groups.size(), 0);
    s.groupsLeft = s.groups.size();
    if (s.groups.empty())
        return;
    const auto meshAll = [&s] {
        KernelParallelFor(static_cast<int>(s.groups.size()), [&s](int g) {
            for (size_t j : s.groups[static_cast<size_t>(g)])
                MeshJobRun(s.jobs[j]);
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                s.groupDone[static_cast<size_t>(g)] = 1;
                --s.groupsLeft;
            }
            s.changed.notify_all();
        });
    };
    try {
        s.thread = std::thread(meshAll);
    } catch (const std::exception&) {
        meshAll();  // no thread to be had: meshed here and now
    }
}

KernelMeshRun::~KernelMeshRun() { AwaitAll(); }

void KernelMeshRun::Hand(size_t job) {
    State& s = *state_;
    if (s.handed[job])
        return;
    s.handed[job] = 1;
    if (MeshJobDone(s.jobs[job]))
        ++meshed_;
}

void KernelMeshRun::Await(const BodyData* body) {
    State& s = *state_;
    const auto it = s.jobOfBody.find(body);
    if (it == s.jobOfBody.end()) {
        // Not meshed by the run (a body sharing a face with one it meshes, say): nothing may
        // touch it until the run is over.
        AwaitAll();
        return;
    }
    const size_t job = it->second;
    if (!s.handed[job]) {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait(lock, [&] { return s.groupDone[s.groupOfJob[job]] != 0; });
    }
    Hand(job);
}

void KernelMeshRun::AwaitAll() {
    State& s = *state_;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.changed.wait(lock, [&] { return s.groupsLeft == 0; });
    }
    if (s.thread.joinable())
        s.thread.join();
    for (size_t j = 0; j < s.jobs.size(); ++j)
        Hand(j);
}

bool KernelPremeshBody(BodyData* body, bool facesTogether) {
    if (body == nullptr || body->Shape().IsNull())
        return false;
    MeshJob job{body, MeshValuesFor(*body, nullptr, 0), false, nullptr, 0};
    if (body->meshed && body->meshDeflection == job.values.deflection &&
        body->meshAngle == job.values.angle)
        return true;
    MeshJobRun(job, false, KernelRunsParallel() && facesTogether);
    return MeshJobDone(job);
}

namespace {

// One face's mesh while it is refined: nodes in world space with their surface parameters, and
// triangles by node index, wound counter-clockwise seen from the face's outside.
struct FaceMesh {
    std::vector<gp_Pnt> points;
    std::vector<gp_Pnt2d> uv;
    std::vector<gp_Vec> average;  // triangle-average normals, the fall-back
    std::vector<std::array<int32_t, 3>> triangles;
};

// Limits of the edge splitting of one face.
constexpr int32_t kSplitPasses = 12;
constexpr size_t kSplitMaxNodes = 500000;

// Splits every triangle edge longer than maxEdge at its parameter midpoint (the new node lies
// on the surface), pass after pass, until none is longer or a limit is reached. Neighbouring
// triangles split a shared edge at the same node, so the mesh stays without gaps inside the face.
void SplitLongEdges(FaceMesh& mesh, BRepAdaptor_Surface& surface, double maxEdge) {
    const double limit2 = maxEdge * maxEdge;
    for (int32_t pass = 0; pass < kSplitPasses; ++pass) {
        std::map<std::pair<int32_t, int32_t>, int32_t> mids;
        auto key = [](int32_t a, int32_t b) { return a < b ? std::make_pair(a, b) : std::make_pair(b, a); };
        for (const auto& t : mesh.triangles)
            for (int32_t e = 0; e < 3; ++e) {
                const int32_t a = t[static_cast<size_t>(e)], b = t[static_cast<size_t>((e + 1) % 3)];
                if (mesh.points[static_cast<size_t>(a)].SquareDistance(mesh.points[static_cast<size_t>(b)]) > limit2)
                    mids.emplace(key(a, b), -1);
            }
        if (mids.empty() || mesh.points.size() + mids.size() > kSplitMaxNodes)
            return;
        for (auto& [edge, index] : mids) {
            const gp_Pnt2d& ua = mesh.uv[static_cast<size_t>(edge.first)];
            const gp_Pnt2d& ub = mesh.uv[static_cast<size_t>(edge.second)];
            const gp_Pnt2d m((ua.X() + ub.X()) * 0.5, (ua.Y() + ub.Y()) * 0.5);
            index = static_cast<int32_t>(mesh.points.size());
            mesh.points.push_back(surface.Value(m.X(), m.Y()));
            mesh.uv.push_back(m);
            mesh.average.push_back(mesh.average[static_cast<size_t>(edge.first)] +
                                   mesh.average[static_cast<size_t>(edge.second)]);
        }
        std::vector<std::array<int32_t, 3>> next;
        next.reserve(mesh.triangles.size() * 2);
        for (const auto& t : mesh.triangles) {
            int32_t m[3];
            int32_t marked = 0;
            for (int32_t e = 0; e < 3; ++e) {
                auto it = mids.find(key(t[static_cast<size_t>(e)], t[static_cast<size_t>((e + 1) % 3)]));
                m[e] = it == mids.end() ? -1 : it->second;
                marked += m[e] >= 0;
            }
            if (marked == 0) {
                next.push_back(t);
                continue;
            }
            // Rotate so that the corners are v0, v1, v2 with edge e between v_e and v_(e+1).
            int32_t r = 0;
            if (marked == 1)
                r = m[0] >= 0 ? 0 : (m[1] >= 0 ? 1 : 2);        // the split edge first
            else if (marked == 2)
                r = m[2] < 0 ? 0 : (m[0] < 0 ? 1 : 2);          // the whole edge last
            const int32_t v0 = t[static_cast<size_t>(r)], v1 = t[static_cast<size_t>((r + 1) % 3)],
                          v2 = t[static_cast<size_t>((r + 2) % 3)];
            const int32_t m0 = m[r], m1 = m[(r + 1) % 3], m2 = m[(r + 2) % 3];
            if (marked == 1) {
                next.push_back({v0, m0, v2});
                next.push_back({m0, v1, v2});
            } else if (marked == 2) {
                next.push_back({m0, v1, m1});
                next.push_back({v0, m0, m1});
                next.push_back({v0, m1, v2});
            } else {
                next.push_back({v0, m0, m2});
                next.push_back({m0, v1, m1});
                next.push_back({m2, m1, v2});
                next.push_back({m0, m1, m2});
            }
        }
        mesh.triangles.swap(next);
    }
}

} // namespace

namespace {

// What decides the read-out facets besides the triangulation: the edge limits.
ReadyFacetsKey KeyOf(const BodyData& body) {
    ReadyFacetsKey key;
    key.deflection = body.meshDeflection;
    key.angle = body.meshAngle;
    key.maxEdge = body.hasRefinement && body.refinementFlag ? body.refinement.maxEdgeLength : 0.0;
    key.splineMaxEdge = body.hasSplineRefinement ? body.splineMaxEdge : 0.0;
    return key;
}

// Reads one face's triangulation out, in world space, with the normals of the face's surface
// and the long edges split. Reads nothing but the face and the body's ids.
void ReadOutFace(const BodyData& body, const TopoDS_Face& face, const FacetParams* params,
                 KernelReadyFace& ready) {
    ready.faceId = body.IdOf(face);
    TopLoc_Location loc;
    const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
    if (tri.IsNull() || tri->NbNodes() == 0 || tri->NbTriangles() == 0)
        return;
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    const gp_Trsf trsf = loc.Transformation();
    const int32_t nodes = tri->NbNodes();
    const int32_t triangles = tri->NbTriangles();
    const bool hasUV = tri->HasUVNodes();
    FaceMesh mesh;
    mesh.points.resize(static_cast<size_t>(nodes));
    mesh.uv.resize(static_cast<size_t>(nodes));
    mesh.average.assign(static_cast<size_t>(nodes), gp_Vec(0, 0, 0));
    for (int32_t i = 1; i <= nodes; ++i) {
        mesh.points[static_cast<size_t>(i - 1)] = tri->Node(i).Transformed(trsf);
        if (hasUV)
            mesh.uv[static_cast<size_t>(i - 1)] = tri->UVNode(i);
    }
    mesh.triangles.reserve(static_cast<size_t>(triangles));
    for (int32_t t = 1; t <= triangles; ++t) {
        int32_t a, b, c;
        tri->Triangle(t).Get(a, b, c);
        if (reversed)
            std::swap(b, c);
        if (a < 1 || b < 1 || c < 1 || a > nodes || b > nodes || c > nodes)
            continue;
        mesh.triangles.push_back({a - 1, b - 1, c - 1});
    }
    // Triangle-average normals as a fall-back where the surface has no normal.
    for (const auto& t : mesh.triangles) {
        const gp_Pnt& pa = mesh.points[static_cast<size_t>(t[0])];
        const gp_Vec n = gp_Vec(pa, mesh.points[static_cast<size_t>(t[1])])
                             .Crossed(gp_Vec(pa, mesh.points[static_cast<size_t>(t[2])]));
        for (int32_t k : t)
            mesh.average[static_cast<size_t>(k)] += n;
    }
    // Only evaluated, never bounded: the face's parameter bounds (its every wire's pcurves
    // boxed, a plate's hundred bores) are not needed.
    BRepAdaptor_Surface surface(face, Standard_False);
    const double limit = params ? 0.0 : EdgeLimitOf(body, face);
    if (limit > 0.0 && hasUV)
        SplitLongEdges(mesh, surface, limit);
    ready.points.reserve(mesh.points.size());
    ready.normals.reserve(mesh.points.size());
    // A plane's normal is one for all its nodes.
    const bool plane = hasUV && surface.GetType() == GeomAbs_Plane && !mesh.points.empty();
    const Pt3D planeNormal =
        plane ? FromDir(KernelNodeNormal(surface, hasUV, mesh.uv[0], mesh.average[0], reversed)) : Pt3D();
    for (size_t i = 0; i < mesh.points.size(); ++i) {
        ready.points.push_back(FromPnt(mesh.points[i]));
        ready.normals.push_back(
            plane ? planeNormal : FromDir(KernelNodeNormal(surface, hasUV, mesh.uv[i], mesh.average[i], reversed)));
    }
    ready.triangles = std::move(mesh.triangles);
}

// The fewest faces worth reading out several at a time.
constexpr int32_t kParallelReadOutFaces = 8;

// Reads the body's triangulation out face by face in kernel order. Touches nothing but the
// body's shape, read only, so that bodies that share no faces may be read out at the same
// time, and one body's faces several at a time (parallel) when it has many.
void ReadOutFacets(const BodyData& body, const FacetParams* params, KernelReadyFacets& out,
                   bool parallel) {
    const ShapeIndexMap& faces = body.Faces();
    const int32_t count = faces.Extent();
    out.faces.clear();
    out.faces.resize(static_cast<size_t>(count));
    auto readOut = [&](int32_t i) {
        ReadOutFace(body, TopoDS::Face(faces(i + 1)), params, out.faces[static_cast<size_t>(i)]);
    };
    if (parallel && count >= kParallelReadOutFaces) {
        // An exception on a worker is carried back and thrown here, as the serial loop would.
        std::vector<std::exception_ptr> failures(static_cast<size_t>(count));
        KernelParallelFor(count, [&](int i) {
            try {
                readOut(i);
            } catch (...) {
                failures[static_cast<size_t>(i)] = std::current_exception();
            }
        });
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        readOut(i);
}

// Hands the read-out faces to the sink; false when the sink broke off.
bool FeedSink(const KernelReadyFacets& facets, KernelMeshSink& sink) {
    for (const KernelReadyFace& face : facets.faces)
        if (!sink.AddFace(face.faceId, face.points, face.normals, face.triangles))
            return false;
    return true;
}

}  // namespace

bool KernelMeshSink::AddFace(int32_t faceId, const std::vector<Pt3D>& points, const std::vector<Pt3D>& normals,
                             const std::vector<std::array<int32_t, 3>>& triangles) {
    if (triangles.empty() || points.empty() || normals.size() != points.size())
        return BeginFace(faceId, 0, 0);
    if (!BeginFace(faceId, static_cast<int32_t>(points.size()), static_cast<int32_t>(triangles.size())))
        return false;
    for (size_t i = 0; i < points.size(); ++i)
        if (!AddNode(points[i], normals[i]))
            return false;
    for (const auto& t : triangles)
        if (!AddFacet(t[0], t[1], t[2]))
            return false;
    return true;
}

KernelResult KernelFacetBody(BodyData* body, const FacetParams* params, int16_t refine,
                             KernelMeshSink& sink) {
    KernelResult r = KernelEnsureMesh(body, params, refine);
    if (!r.ok())
        return r;
    return KernelGuard("KernelFacetBody", KERR_MESH, [&]() {
        // Facets read out in advance serve a faceting with the body's own refinements, once.
        std::shared_ptr<const KernelReadyFacets> ready;
        ready.swap(body->readyFacets);
        if (!ready || params != nullptr || !(ready->key == KeyOf(*body))) {
            auto fresh = std::make_shared<KernelReadyFacets>();
            ReadOutFacets(*body, params, *fresh, true);
            ready = std::move(fresh);
        }
        if (!FeedSink(*ready, sink))
            return KernelResult::Failure(KERR_MESH, "faceting aborted");
        return KernelResult::Success();
    });
}
