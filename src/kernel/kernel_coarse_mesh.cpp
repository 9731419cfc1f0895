/*
 * Triangulates bodies at a given deflection and angle into loose position, normal and index
 * arrays, leaving the bodies' own meshes alone. KernelCoarseMeshes spreads the bodies over worker
 * threads; each one copies its shape, meshes the copy and has ReadOut flatten the triangles into
 * that body's result slot. Vertices are not shared between faces, so normals stay sharp across
 * edges. KernelLastMeshValues separately reports the deflection and angle recorded on a body.
 */
#include "kernel/kernel_coarse_mesh.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepLProp_SLProps.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <utility>

#include "kernel/occ_body.h"
#include "kernel/parallel_for.h"

namespace {

// Appends the faces one after another; a face without triangles adds nothing. Positions and
// normals grow in step, three floats per node, so one index addresses both.
void ReadOut(const TopoDS_Shape& shape, KernelLooseMesh& out) {
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next()) {
        const TopoDS_Face& face = TopoDS::Face(ex.Current());
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
        if (tri.IsNull() || tri->NbNodes() == 0 || tri->NbTriangles() == 0)
            continue;
        const bool reversed = face.Orientation() == TopAbs_REVERSED;
        // Nodes are stored relative to the face's location, so they need this transform to land in
        // the shape's space.
        const gp_Trsf trsf = loc.Transformation();
        const int32_t nodes = tri->NbNodes();
        // Node numbers start at 1 in each face, while the indices run from 0 over the whole mesh.
        // With 24 floats already stored, first is 8 and node 1 of this face becomes index 8.
        const uint32_t first = static_cast<uint32_t>(out.positions.size() / 3);
        std::vector<gp_Pnt> points(static_cast<size_t>(nodes));
        std::vector<gp_Vec> average(static_cast<size_t>(nodes), gp_Vec(0, 0, 0));
        for (int32_t i = 1; i <= nodes; ++i)
            points[static_cast<size_t>(i - 1)] = tri->Node(i).Transformed(trsf);
        for (int32_t t = 1; t <= tri->NbTriangles(); ++t) {
            int32_t a, b, c;
            tri->Triangle(t).Get(a, b, c);
            // A reversed face uses its surface from the other side, so the winding is flipped.
            // This comes before the cross product below, which makes the averaged normals face the
            // right way already.
            if (reversed)
                std::swap(b, c);
            if (a < 1 || b < 1 || c < 1 || a > nodes || b > nodes || c > nodes)
                continue;
            out.indices.insert(out.indices.end(), {first + static_cast<uint32_t>(a - 1),
                                                   first + static_cast<uint32_t>(b - 1),
                                                   first + static_cast<uint32_t>(c - 1)});
            const gp_Pnt& pa = points[static_cast<size_t>(a - 1)];
            // Left unnormalised: its length is twice the triangle's area, so larger triangles
            // weigh more in a node's average.
            const gp_Vec n = gp_Vec(pa, points[static_cast<size_t>(b - 1)])
                                 .Crossed(gp_Vec(pa, points[static_cast<size_t>(c - 1)]));
            for (int32_t k : {a, b, c})
                average[static_cast<size_t>(k - 1)] += n;
        }
        BRepAdaptor_Surface surface(face);
        const bool hasUV = tri->HasUVNodes();
        for (int32_t i = 1; i <= nodes; ++i) {
            const gp_Vec& fallback = average[static_cast<size_t>(i - 1)];
            // The length is tested because gp_Dir throws on a zero vector; a node with no usable
            // triangle gets the Z direction.
            gp_Dir n = fallback.Magnitude() > 1e-300 ? gp_Dir(fallback) : gp_Dir(0, 0, 1);
            if (hasUV) {
                const gp_Pnt2d uv = tri->UVNode(i);
                BRepLProp_SLProps props(surface, uv.X(), uv.Y(), 1, 1e-9);
                // The exact surface normal is preferred, but it can be undefined, as at a cone's
                // apex, and then the average stands. It ignores the face's orientation, hence the
                // reversal here and not for the average.
                if (props.IsNormalDefined()) {
                    n = props.Normal();
                    if (reversed)
                        n.Reverse();
                }
            }
            const gp_Pnt& p = points[static_cast<size_t>(i - 1)];
            out.positions.insert(out.positions.end(), {static_cast<float>(p.X()),
                                                       static_cast<float>(p.Y()),
                                                       static_cast<float>(p.Z())});
            out.normals.insert(out.normals.end(), {static_cast<float>(n.X()),
                                                   static_cast<float>(n.Y()),
                                                   static_cast<float>(n.Z())});
        }
    }
}

}  // namespace

// False when no positive deflection is recorded, NaN included; the two outputs are then left
// unwritten.
bool KernelLastMeshValues(const BodyData* body, double* deflection, double* angle) {
    if (body == nullptr || !(body->meshDeflection > 0.0))
        return false;
    *deflection = body->meshDeflection;
    *angle = body->meshAngle;
    return true;
}

// Result i belongs to bodies[i]. A null body, an empty shape or a failed meshing leaves an empty
// mesh in its place, so the positions still match.
std::vector<KernelLooseMesh> KernelCoarseMeshes(const std::vector<const BodyData*>& bodies,
                                                double deflection, double angle) {
    std::vector<KernelLooseMesh> out(bodies.size());
    if (!(deflection > 0.0) || !(angle > 0.0))
        return out;
    // The result vector has its full size before the threads start and each index writes its own
    // slot, so no lock is needed.
    KernelParallelFor(static_cast<int>(bodies.size()), [&](int i) {
        const BodyData* body = bodies[static_cast<size_t>(i)];
        KernelLooseMesh& mesh = out[static_cast<size_t>(i)];
        if (body == nullptr || body->Shape().IsNull())
            return;
        try {
            // The copy has surfaces and curves of its own and no triangles: meshing it writes
            // nothing the body or another thread holds.
            BRepBuilderAPI_Copy copy(body->Shape(), Standard_True, Standard_False);
            if (!copy.IsDone())
                return;
            const TopoDS_Shape shape = copy.Shape();
            // The deflection is an absolute length, not relative to edge size, and the mesher's
            // own threading is off because the bodies are already shared out among threads.
            BRepMesh_IncrementalMesh mesher(shape, deflection, Standard_False, angle,
                                            Standard_False);
            if (!mesher.IsDone())
                return;
            ReadOut(shape, mesh);
        } catch (...) {
            // A throw may come halfway through ReadOut, so the partial arrays are discarded; the
            // other bodies carry on.
            mesh = KernelLooseMesh();
        }
    });
    return out;
}
