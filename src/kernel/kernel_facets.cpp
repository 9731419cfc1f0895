// Faceting on OCCT's incremental mesher. The program's facet parameters map onto the mesher's
// deflections: the normal tolerance (degrees) is the angular deflection; with the refinement
// flag the surface tolerance is the linear deflection, otherwise the linear deflection is
// 1/500 of the body's box diagonal. The mesher has no edge-length limit of its own: with the
// refinement flag, triangles with longer edges are split here, the new nodes evaluated on
// the face's surface; spline faces take their own limit. The faceting of entities into their
// face lists is in model/entity_facets.h.
#include "kernel/kernel_facets.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <OSD_Parallel.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kernel/kernel_body.h"
#include "kernel/occ_body.h"
#include "kernel/occ_call.h"
#include "kernel/occ_geom.h"

namespace {

bool gFaceterSetUp = false;
FacetParams gBodyRefinement;
FacetParams gSplineRefinement;

struct MeshValues {
    double deflection = 0.0;
    double angle = 0.0;
};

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
    Pt3D low, high;
    double diagonal = 1.0;
    if (KernelBodyBox(&body, &low, &high)) {
        const Pt3D d = Pt3DSubtract(&high, &low);
        diagonal = std::max(d.Length(), 1e-3);
    }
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

// The unit normal of the face's surface at a node, as the face is oriented; falls back to the
// given triangle-average normal where the surface has none (apex of a cone, poles).
gp_Dir NodeNormal(BRepAdaptor_Surface& surface, bool hasUV, const gp_Pnt2d& uv,
                  const gp_Vec& fallback, bool reversed) {
    gp_Dir n = fallback.Magnitude() > 1e-300 ? gp_Dir(fallback) : gp_Dir(0, 0, 1);
    if (hasUV) {
        BRepLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
        if (props.IsNormalDefined()) {
            n = props.Normal();
            if (reversed)
                n.Reverse();
        }
    }
    return n;
}

} // namespace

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
        const TopTools_IndexedMapOfShape& faces = body->Faces();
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
}

KernelResult KernelEnsureMesh(BodyData* body, const FacetParams* params, int16_t refine) {
    if (body == nullptr)
        return KernelResult::Failure(KERR_NO_BODY);
    const MeshValues v = MeshValuesFor(*body, params, refine);
    return KernelGuard("KernelEnsureMesh", KERR_MESH, [&]() {
        if (body->meshed && (body->meshDeflection != v.deflection || body->meshAngle != v.angle))
            BRepTools::Clean(body->Shape());
        BRepMesh_IncrementalMesh mesher(body->Shape(), v.deflection, Standard_False, v.angle,
                                        Standard_False);
        if (!mesher.IsDone())
            return KernelResult::Failure(KERR_MESH);
        body->meshed = true;
        body->meshDeflection = v.deflection;
        body->meshAngle = v.angle;
        return KernelResult::Success();
    });
}

int32_t KernelEnsureMeshes(const std::vector<BodyData*>& bodies) {
    struct Job {
        BodyData* body;
        MeshValues values;
        bool done = false;
    };
    std::vector<Job> jobs;
    jobs.reserve(bodies.size());
    std::unordered_set<const void*> faces;
    for (BodyData* body : bodies) {
        if (body == nullptr || body->Shape().IsNull())
            continue;
        const MeshValues v = MeshValuesFor(*body, nullptr, 0);
        if (body->meshed && body->meshDeflection == v.deflection && body->meshAngle == v.angle)
            continue;
        // Two bodies made from one shape share its faces, and a face must not be meshed by two
        // threads at once.
        bool shared = false;
        std::vector<const void*> own;
        for (TopExp_Explorer ex(body->Shape(), TopAbs_FACE); ex.More() && !shared; ex.Next()) {
            const void* face = ex.Current().TShape().get();
            shared = faces.count(face) != 0;
            own.push_back(face);
        }
        faces.insert(own.begin(), own.end());
        if (!shared)
            jobs.push_back(Job{body, v});
    }
    if (jobs.empty())
        return 0;
    OSD_Parallel::For(0, static_cast<int>(jobs.size()), [&jobs](int i) {
        Job& job = jobs[static_cast<size_t>(i)];
        try {
            if (job.body->meshed)
                BRepTools::Clean(job.body->Shape());
            BRepMesh_IncrementalMesh mesher(job.body->Shape(), job.values.deflection, Standard_False,
                                            job.values.angle, Standard_False);
            job.done = mesher.IsDone();
        } catch (...) {
            job.done = false;  // the body's own run meshes it again and reports the failure
        }
    });
    int32_t meshed = 0;
    for (Job& job : jobs) {
        if (!job.done)
            continue;
        job.body->meshed = true;
        job.body->meshDeflection = job.values.deflection;
        job.body->meshAngle = job.values.angle;
        ++meshed;
    }
    return meshed;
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

KernelResult KernelFacetBody(BodyData* body, const FacetParams* params, int16_t refine,
                             KernelMeshSink& sink) {
    KernelResult r = KernelEnsureMesh(body, params, refine);
    if (!r.ok())
        return r;
    return KernelGuard("KernelFacetBody", KERR_MESH, [&]() {
        const TopTools_IndexedMapOfShape& faces = body->Faces();
        for (int32_t f = 1; f <= faces.Extent(); ++f) {
            const TopoDS_Face& face = TopoDS::Face(faces(f));
            const int32_t faceId = body->IdOf(face);
            TopLoc_Location loc;
            const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
            if (tri.IsNull() || tri->NbNodes() == 0 || tri->NbTriangles() == 0) {
                if (!sink.BeginFace(faceId, 0, 0))
                    return KernelResult::Failure(KERR_MESH, "faceting aborted");
                continue;
            }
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
            BRepAdaptor_Surface surface(face);
            const double limit = params ? 0.0 : EdgeLimitOf(*body, face);
            if (limit > 0.0 && hasUV)
                SplitLongEdges(mesh, surface, limit);
            const auto count = static_cast<int32_t>(mesh.points.size());
            if (!sink.BeginFace(faceId, count, static_cast<int32_t>(mesh.triangles.size())))
                return KernelResult::Failure(KERR_MESH, "faceting aborted");
            for (size_t i = 0; i < mesh.points.size(); ++i) {
                const gp_Dir n = NodeNormal(surface, hasUV, mesh.uv[i], mesh.average[i], reversed);
                if (!sink.AddNode(FromPnt(mesh.points[i]), FromDir(n)))
                    return KernelResult::Failure(KERR_MESH, "faceting aborted");
            }
            for (const auto& t : mesh.triangles)
                if (!sink.AddFacet(t[0], t[1], t[2]))
                    return KernelResult::Failure(KERR_MESH, "faceting aborted");
        }
        return KernelResult::Success();
    });
}
