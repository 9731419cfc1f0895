/*
 * Turns body shapes into loose meshes on background threads. The job's constructor copies the
 * shapes and starts one worker, which shares the copies among a small pool; each copy is meshed,
 * its triangles are read out face by face, then its edges, and the copy is dropped. Copies,
 * deflections and meshes are matched by body index, so pool threads never write the same element.
 * The atomic `done` flag hands the meshes back: results may be taken only once it is set, and the
 * destructor joins the worker before the state goes.
 */
#include "kernel/mesh/kernel_coarse_mesh.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

#include "kernel/occ_body.h"
#include "kernel/parallel_for.h"
#include "kernel/mesh/surface_node_normal.h"

namespace {

// Appends the face's triangles to the mesh.
void ReadOutFace(const TopoDS_Face& face, KernelLooseMesh& out) {
    TopLoc_Location loc;
    const Handle(Poly_Triangulation)& tri = BRep_Tool::Triangulation(face, loc);
    // A face without triangles adds nothing, not even vertices, so later faces' indices are
    // unaffected.
    if (tri.IsNull() || tri->NbNodes() == 0 || tri->NbTriangles() == 0)
        return;
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    const gp_Trsf trsf = loc.Transformation();
    const int32_t nodes = tri->NbNodes();
    // Taken before this face's vertices are appended: the triangles are written first and point at
    // vertices that follow. With 12 floats already in `positions`, this face's node 1 becomes
    // vertex 4.
    const uint32_t first = static_cast<uint32_t>(out.positions.size() / 3);
    std::vector<gp_Pnt> points(static_cast<size_t>(nodes));
    std::vector<gp_Vec> average(static_cast<size_t>(nodes), gp_Vec(0, 0, 0));
    for (int32_t i = 1; i <= nodes; ++i)
        points[static_cast<size_t>(i - 1)] = tri->Node(i).Transformed(trsf);
    for (int32_t t = 1; t <= tri->NbTriangles(); ++t) {
        int32_t a, b, c;
        tri->Triangle(t).Get(a, b, c);
        // The triangulation follows the surface, not the face's orientation. Exchanging two
        // corners turns the winding, (1, 2, 3) to (1, 3, 2), and also the cross product below, so
        // summed normals point to the face's outer side.
        if (reversed)
            std::swap(b, c);
        // Node numbers run from 1 to `nodes`; a triangle naming any other is skipped before it can
        // index outside `points`.
        if (a < 1 || b < 1 || c < 1 || a > nodes || b > nodes || c > nodes)
            continue;
        out.indices.insert(out.indices.end(), {first + static_cast<uint32_t>(a - 1),
                                               first + static_cast<uint32_t>(b - 1),
                                               first + static_cast<uint32_t>(c - 1)});
        const gp_Pnt& pa = points[static_cast<size_t>(a - 1)];
        // Left unnormalized on purpose: its length is twice the triangle's area, so large
        // triangles weigh more in a node's sum and a collapsed one adds nothing.
        const gp_Vec n = gp_Vec(pa, points[static_cast<size_t>(b - 1)])
                             .Crossed(gp_Vec(pa, points[static_cast<size_t>(c - 1)]));
        for (int32_t k : {a, b, c})
            average[static_cast<size_t>(k - 1)] += n;
    }
    BRepAdaptor_Surface surface(face);
    const bool hasUV = tri->HasUVNodes();
    // Every node is written, even one no triangle uses, because the indices above count on vertex
    // `first + i - 1` being node i.
    for (int32_t i = 1; i <= nodes; ++i) {
        const gp_Dir n = KernelNodeNormal(surface, hasUV, hasUV ? tri->UVNode(i) : gp_Pnt2d(),
                                          average[static_cast<size_t>(i - 1)], reversed);
        const gp_Pnt& p = points[static_cast<size_t>(i - 1)];
        out.positions.insert(out.positions.end(), {static_cast<float>(p.X()),
                                                   static_cast<float>(p.Y()),
                                                   static_cast<float>(p.Z())});
        out.normals.insert(out.normals.end(), {static_cast<float>(n.X()),
                                               static_cast<float>(n.Y()),
                                               static_cast<float>(n.Z())});
    }
}

void AppendPoint(const gp_Pnt& p, std::vector<float>& out) {
    out.insert(out.end(), {static_cast<float>(p.X()), static_cast<float>(p.Y()),
                           static_cast<float>(p.Z())});
}

// Appends the segments of the edge's polygon on the triangles of one of its faces (its nodes
// placed as ReadOutFace places them, so the floats are those of the face's corners). False when
// the meshing gave it none.
bool ReadOutEdge(const TopoDS_Edge& edge, const TopTools_ListOfShape& faces,
                 std::vector<float>& out) {
    // The first face that holds a polygon for the edge decides, so an edge between two faces is
    // given once. An edge without faces has an empty list and ends in false.
    for (TopTools_ListOfShape::Iterator it(faces); it.More(); it.Next()) {
        TopLoc_Location loc;
        const Handle(Poly_Triangulation)& tri =
            BRep_Tool::Triangulation(TopoDS::Face(it.Value()), loc);
        if (tri.IsNull())
            continue;
        // The polygon is looked up by triangulation and location together, so `loc` must still be
        // the one the face's triangulation came with.
        const Handle(Poly_PolygonOnTriangulation)& polygon =
            BRep_Tool::PolygonOnTriangulation(edge, tri, loc);
        if (polygon.IsNull() || polygon->NbNodes() < 2)
            continue;
        const gp_Trsf trsf = loc.Transformation();
        const int32_t nodes = tri->NbNodes();
        const TColStd_Array1OfInteger& index = polygon->Nodes();
        // Each segment stores both its ends, so inner nodes appear twice: nodes 4, 7, 9 give 4-7
        // and 7-9, 12 floats in all.
        for (int32_t i = index.Lower(); i < index.Upper(); ++i) {
            const int32_t a = index(i), b = index(i + 1);
            if (a < 1 || b < 1 || a > nodes || b > nodes)
                return false;
            AppendPoint(tri->Node(a).Transformed(trsf), out);
            AppendPoint(tri->Node(b).Transformed(trsf), out);
        }
        return true;
    }
    return false;
}

// The segments of every edge of the shape that is not degenerate, edge after edge.
void ReadOutEdges(const TopoDS_Shape& shape, KernelLooseMesh& out) {
    TopTools_IndexedDataMapOfShapeListOfShape faces;
    // The map treats an edge and its reversed twin as the same key, so an edge shared by two faces
    // is visited once.
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
    for (int32_t i = 1; i <= faces.Extent(); ++i) {
        const TopoDS_Edge& edge = TopoDS::Edge(faces.FindKey(i));
        if (BRep_Tool::Degenerated(edge))
            continue;
        // ReadOutEdge may fail after appending some segments; cutting back to this size keeps half
        // an edge out of the result.
        const size_t before = out.edgeSegments.size();
        if (ReadOutEdge(edge, faces.FindFromIndex(i), out.edgeSegments))
            ++out.edgeCount;
        else
            out.edgeSegments.resize(before);
    }
}

// The triangles of every face of the shape, in the faces' order; with `parallel`, the faces read
// several at a time.
void ReadOut(const TopoDS_Shape& shape, KernelLooseMesh& out, bool parallel) {
    std::vector<TopoDS_Face> faces;
    for (TopExp_Explorer ex(shape, TopAbs_FACE); ex.More(); ex.Next())
        faces.push_back(TopoDS::Face(ex.Current()));
    if (!parallel || faces.size() < 8) {
        for (const TopoDS_Face& face : faces)
            ReadOutFace(face, out);
        return;
    }
    // Each face fills a mesh of its own, so the threads need no lock, and joining the parts by
    // index afterwards keeps the faces' order.
    std::vector<KernelLooseMesh> parts(faces.size());
    KernelParallelFor(static_cast<int>(faces.size()), [&](int i) {
        ReadOutFace(faces[static_cast<size_t>(i)], parts[static_cast<size_t>(i)]);
    });
    size_t floats = 0, indices = 0;
    for (const KernelLooseMesh& part : parts) {
        floats += part.positions.size();
        indices += part.indices.size();
    }
    out.positions.reserve(out.positions.size() + floats);
    out.normals.reserve(out.normals.size() + floats);
    out.indices.reserve(out.indices.size() + indices);
    for (const KernelLooseMesh& part : parts) {
        // A part's indices start at 0 and are shifted by the vertices already joined: after a part
        // of 4 vertices, triangle (0, 1, 2) becomes (4, 5, 6).
        const uint32_t first = static_cast<uint32_t>(out.positions.size() / 3);
        out.positions.insert(out.positions.end(), part.positions.begin(), part.positions.end());
        out.normals.insert(out.normals.end(), part.normals.begin(), part.normals.end());
        for (uint32_t index : part.indices)
            out.indices.push_back(first + index);
    }
}

}  // namespace

bool KernelLastMeshValues(const BodyData* body, double* deflection, double* angle) {
    // Written as a negated comparison so that a NaN deflection is refused too. On false the
    // outputs are left untouched.
    if (body == nullptr || !(body->meshDeflection > 0.0))
        return false;
    *deflection = body->meshDeflection;
    *angle = body->meshAngle;
    return true;
}

struct KernelCoarseMeshJob::State {
    std::vector<double> deflections;
    double angle = 0.0;
    // Read and written on the job's own thread only: what each body carried when it was copied.
    std::vector<TopoDS_Shape> originals;
    // Handed to the worker before it starts and read back after it is done.
    std::vector<TopoDS_Shape> copies;
    std::vector<KernelLooseMesh> meshes;
    std::atomic<bool> done{false};
    // Looked at only before a body is begun; one already being meshed is finished.
    std::atomic<bool> cancel{false};
    std::thread worker;
    // Fewer bodies than threads: the faces of each are meshed and read several at a time.
    bool facesInParallel = false;

    void MeshOne(size_t i) {
        TopoDS_Shape& shape = copies[i];
        KernelLooseMesh& mesh = meshes[i];
        if (shape.IsNull() || cancel.load(std::memory_order_relaxed))
            return;
        // Nothing may be thrown out of here, since an exception leaving a thread ends the program.
        // A mesh filled in part is replaced by an empty one.
        try {
            BRepMesh_IncrementalMesh mesher(shape, deflections[i], Standard_False, angle,
                                            facesInParallel ? Standard_True : Standard_False);
            if (mesher.IsDone()) {
                ReadOut(shape, mesh, facesInParallel);
                // Needs the triangulation still on the copy, as the edge polygons refer to its
                // nodes.
                ReadOutEdges(shape, mesh);
            }
        } catch (...) {
            mesh = KernelLooseMesh();
        }
        // The copy is of no more use: its memory goes back now, on this thread.
        shape.Nullify();
    }

    // Meshes the copies on a few threads of its own (half the cores at most, so the thread
    // that goes on and OpenGL's rasterizer keep theirs).
    void Run() {
        std::atomic<size_t> next{0};
        auto work = [this, &next] {
            // The atomic increment gives every index to just one thread, and a thread that
            // finishes early takes the next body.
            for (size_t i = next++; i < copies.size(); i = next++)
                MeshOne(i);
        };
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // 1 core gives 1 thread (as does an unknown count, reported as 0), 12 cores give 6, and 32
        // give 8.
        const size_t most = std::clamp(cores / 2, 1u, 8u);
        const size_t threads = std::min(most, copies.size());
        // Set before the pool starts, so its threads read it without a lock. With 12 cores, 5
        // bodies allow it and 6 do not.
        facesInParallel = KernelRunsParallel() && copies.size() < most;
        std::vector<std::thread> pool;
        try {
            // Starts at 1 because this thread works as well.
            for (size_t t = 1; t < threads; ++t)
                pool.emplace_back(work);
        } catch (...) {
            // Fewer threads: the others share the work.
        }
        work();
        // The pool's threads use `next` and `work` by reference or copy from this frame, so they
        // must end before it returns.
        for (std::thread& t : pool)
            t.join();
        // Release pairs with the acquire in Done: whoever sees true also sees the finished meshes.
        done.store(true, std::memory_order_release);
    }
};

KernelCoarseMeshJob::KernelCoarseMeshJob(const std::vector<const BodyData*>& bodies,
                                         const std::vector<double>& deflections, double angle)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    // Bodies beyond the end of a shorter `deflections` list keep 0, which leaves them without a
    // copy and so with an empty mesh.
    s.deflections.assign(bodies.size(), 0.0);
    for (size_t i = 0; i < bodies.size() && i < deflections.size(); ++i)
        s.deflections[i] = deflections[i];
    s.angle = angle;
    s.originals.resize(bodies.size());
    s.copies.resize(bodies.size());
    s.meshes.resize(bodies.size());
    // An angle that is not positive skips the loop altogether: every copy stays null and every
    // mesh empty.
    for (size_t i = 0; i < bodies.size() && angle > 0.0; ++i) {
        const BodyData* body = bodies[i];
        if (body == nullptr || body->Shape().IsNull() || !(s.deflections[i] > 0.0))
            continue;
        s.originals[i] = body->Shape();
        try {
            // The copy has surfaces and curves of its own and no triangles: meshing it writes
            // nothing the body or another thread holds.
            BRepBuilderAPI_Copy copy(body->Shape(), Standard_True, Standard_False);
            if (copy.IsDone())
                s.copies[i] = copy.Shape();
        } catch (...) {
            s.copies[i].Nullify();
        }
    }
    try {
        // The reference stays good because the state lives on the heap and the destructor joins
        // the worker before freeing it.
        s.worker = std::thread([&s] { s.Run(); });
    } catch (...) {
        s.Run();  // no thread to be had: made here
    }
}

KernelCoarseMeshJob::~KernelCoarseMeshJob() {
    state_->cancel.store(true, std::memory_order_relaxed);
    Wait();
}

bool KernelCoarseMeshJob::Done() const { return state_->done.load(std::memory_order_acquire); }

void KernelCoarseMeshJob::Wait() {
    // Once joined, the worker is no longer joinable, so waiting again returns at once, as it does
    // when Run was called in place.
    if (state_->worker.joinable())
        state_->worker.join();
}

size_t KernelCoarseMeshJob::Count() const { return state_->meshes.size(); }

double KernelCoarseMeshJob::Deflection(size_t i) const {
    return i < state_->deflections.size() ? state_->deflections[i] : 0.0;
}

bool KernelCoarseMeshJob::StillOf(size_t i, const BodyData* body) const {
    if (body == nullptr || i >= state_->originals.size() || state_->originals[i].IsNull())
        return false;
    // IsEqual compares the underlying shape, location and orientation, not the geometry: a body
    // given a rebuilt but identical shape no longer matches.
    return body->Shape().IsEqual(state_->originals[i]);
}

KernelLooseMesh KernelCoarseMeshJob::Take(size_t i) {
    // Until `done` is set, a pool thread may still be writing this mesh, so it is not touched.
    if (!Done() || i >= state_->meshes.size())
        return KernelLooseMesh();
    return std::move(state_->meshes[i]);
}

std::vector<KernelLooseMesh> KernelCoarseMeshes(const std::vector<const BodyData*>& bodies,
                                                double deflection, double angle) {
    KernelCoarseMeshJob job(bodies, std::vector<double>(bodies.size(), deflection), angle);
    // Without this wait Take would answer empty meshes.
    job.Wait();
    std::vector<KernelLooseMesh> out(bodies.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = job.Take(i);
    return out;
}
