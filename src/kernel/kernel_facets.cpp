// Faceting on OCCT's incremental mesher. The program's facet parameters map onto the mesher's
// deflections: the normal tolerance (degrees) is the angular deflection; with the refinement
// flag the surface tolerance is the linear deflection and the maximum edge length caps it at
// a tenth of that length (the mesher has no edge-length limit of its own); otherwise the
// linear deflection is 1/500 of the body's box diagonal.
#include "kernel/kernel_facets.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>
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
    if (refine) {
        if (p.surfaceTolerance > 0.0)
            v.deflection = p.surfaceTolerance;
        if (p.maxEdgeLength > 0.0)
            v.deflection = std::min(v.deflection, std::max(p.maxEdgeLength, 0.01) * 0.1);
    }
    v.deflection = std::max(v.deflection, diagonal * 1e-5);
    return v;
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

void GEI_SetRefinement(BodyData* body, const FacetParams* params, int16_t flag) {
    if (body == nullptr || params == nullptr)
        return;
    body->hasRefinement = true;
    body->refinement = *params;
    body->refinementFlag = flag;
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

KernelResult KernelFacetBody(BodyData* body, const FacetParams* params, int16_t refine,
                             KernelMeshSink& sink) {
    KernelResult r = KernelEnsureMesh(body, params, refine);
    if (!r.ok())
        return r;
    return KernelGuard("KernelFacetBody", KERR_MESH, [&]() {
        const TopTools_IndexedMapOfShape& faces = body->Faces();
        for (int32_t f = 1; f <= faces.Extent(); ++f) {
            const TopoDS_Face& face = TopoDS::Face(faces(f));
            TopLoc_Location loc;
            const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
            if (tri.IsNull() || tri->NbNodes() == 0 || tri->NbTriangles() == 0)
                continue;
            const bool reversed = face.Orientation() == TopAbs_REVERSED;
            const gp_Trsf trsf = loc.Transformation();
            const int32_t nodes = tri->NbNodes();
            const int32_t triangles = tri->NbTriangles();
            // Triangle-average normals as a fall-back where the surface has no normal.
            std::vector<gp_Vec> average(static_cast<size_t>(nodes) + 1, gp_Vec(0, 0, 0));
            std::vector<gp_Pnt> points(static_cast<size_t>(nodes) + 1);
            for (int32_t i = 1; i <= nodes; ++i)
                points[static_cast<size_t>(i)] = tri->Node(i).Transformed(trsf);
            for (int32_t t = 1; t <= triangles; ++t) {
                int32_t a, b, c;
                tri->Triangle(t).Get(a, b, c);
                if (reversed)
                    std::swap(b, c);
                const gp_Vec n = gp_Vec(points[static_cast<size_t>(a)], points[static_cast<size_t>(b)])
                                     .Crossed(gp_Vec(points[static_cast<size_t>(a)],
                                                     points[static_cast<size_t>(c)]));
                for (int32_t k : {a, b, c})
                    average[static_cast<size_t>(k)] += n;
            }
            if (!sink.BeginFace(body->IdOf(face), nodes, triangles))
                return KernelResult::Failure(KERR_MESH, "faceting aborted");
            BRepAdaptor_Surface surface(face);
            const bool hasUV = tri->HasUVNodes();
            for (int32_t i = 1; i <= nodes; ++i) {
                const gp_Dir n = NodeNormal(surface, hasUV, hasUV ? tri->UVNode(i) : gp_Pnt2d(),
                                            average[static_cast<size_t>(i)], reversed);
                if (!sink.AddNode(FromPnt(points[static_cast<size_t>(i)]), FromDir(n)))
                    return KernelResult::Failure(KERR_MESH, "faceting aborted");
            }
            for (int32_t t = 1; t <= triangles; ++t) {
                int32_t a, b, c;
                tri->Triangle(t).Get(a, b, c);
                if (reversed)
                    std::swap(b, c);
                if (!sink.AddFacet(a - 1, b - 1, c - 1))
                    return KernelResult::Failure(KERR_MESH, "faceting aborted");
            }
        }
        return KernelResult::Success();
    });
}
