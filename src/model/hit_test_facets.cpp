// The facet hit test.
#include "model/hit_test_facets.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "document/active_view.h"
#include "document/ent_data.h"
#include "document/hit_tests.h"
#include "document/selection/sel_hit.h"
#include "facets/facet_cache.h"
#include "model/mesh_class.h"
#include "math/point_geometry.h"
#include "model/body_entity.h"

namespace {

// Limit on the recorded hits, tested before each facet. A facet adds at most one hit, so a count
// that starts below the limit does not pass it. Reaching it ends the search without counting as a
// failure.
constexpr int32_t kMostFaceHits = 99;

// One face as the test reads it: its id, vertices and facets (a cache face's triangles, or a
// mesh's faces, which alone have a corner 3, -1 for a triangle); `reversed` counts vertex
// indices from the end of the vertex list.
struct FaceView {
    int32_t id = 0;
    const DPt3D* vertices = nullptr;
    int32_t vertexCount = 0;
    FacetView triangles;
    const MeshFace* meshFaces = nullptr;
    int32_t facetCount = 0;
    bool reversed = false;

    // The corners of facet f into v[0..3]; their count.
    int32_t Corners(int32_t f, int32_t* v) const {
        if (meshFaces) {
            const MeshFace& m = meshFaces[f];
            for (int32_t k = 0; k < 4; ++k)
                v[k] = m.vertex[k];
            return m.vertex[3] != -1 ? 4 : 3;
        }
        const FacetRec r = triangles[f];
        for (int32_t k = 0; k < 3; ++k)
            v[k] = r.vertex[k];
        return 3;
    }
};

// The centre inside the projected triangle in x and y within 1e-6.
bool InsideXY(double x, double y, const Pt3D& a, const Pt3D& b, const Pt3D& c) {
    // Cross product of the edge from p to q with the vector from p to the tested point: its sign
    // tells on which side of the edge the point lies.
    const auto side = [&](const Pt3D& p, const Pt3D& q) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    const double d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    const double tol = 1e-6;
    const bool hasNeg = d1 < -tol || d2 < -tol || d3 < -tol;
    const bool hasPos = d1 > tol || d2 > tol || d3 > tol;
    // Inside when the signs do not conflict, so either winding is accepted and a point on an edge
    // counts. For (0,0), (4,0), (0,4) the point (1,1) gives 4, 8, 4 and is inside; (5,1) gives 4,
    // -8, 20 and is outside.
    return !(hasNeg && hasPos);
}

class FacetTester {
public:
    FacetTester(EntData* entity, const double* box, SelHit* hit) : entity_(entity), hit_(hit) {
        cx_ = (box[0] + box[2]) / 2.0;
        cy_ = (box[1] + box[3]) / 2.0;
        centre_ = Doc_ActiveView().ViewToWorld(Pt3D(cx_, cy_, 0.0));
        dir_ = Doc_ActiveView().ViewDirection();
        eye_ = Doc_ActiveView().EyePoint();
    }

    // False when a facet names a vertex outside the face's list.
    bool TestFace(const FaceView& face) {
        for (int32_t f = 0; f < face.facetCount && hit_->indexCount < kMostFaceHits; ++f) {
            int32_t facet[4];
            const int32_t corners = face.Corners(f, facet);
            Pt3D model[4];
            for (int32_t k = 0; k < corners; ++k) {
                int32_t v = facet[k];
                // Checked on the stored index, before it is reversed or used. With 8 vertices 0 to
                // 7 pass, and the reversed reading of 2 is 8 - 1 - 2 = 5, again in range.
                if (v < 0 || v >= face.vertexCount)
                    return false;
                if (face.reversed)
                    v = face.vertexCount - 1 - v;
                model[k] = Pt3D(&face.vertices[v]);
            }
            Pt3D view[4];
            for (int32_t k = 0; k < corners; ++k) {
                // The projection works in place, so a copy is projected and the model corners are
                // kept for the plane intersection.
                view[k] = model[k];
                Doc_ActiveView().DrawProjectPoints(1, &view[k]);
            }
            const double minX = std::min({view[0].x, view[1].x, view[2].x});
            const double maxX = std::max({view[0].x, view[1].x, view[2].x});
            const double minY = std::min({view[0].y, view[1].y, view[2].y});
            const double maxY = std::max({view[0].y, view[1].y, view[2].y});
            bool found = false;
            // Cheap rejection by the bounding box of the first three corners. It says nothing
            // about corner 3, so the second half of a quad is tested without it.
            if (cx_ >= minX && cx_ <= maxX && cy_ >= minY && cy_ <= maxY)
                found = Triangle(face.id, view[0], view[1], view[2], model[0], model[1], model[2]);
            // A quad is split along the diagonal from corner 0 to corner 2. The second half is
            // skipped when the first was hit, as both would record the same face.
            if (!found && corners == 4)
                Triangle(face.id, view[2], view[3], view[0], model[2], model[3], model[0]);
        }
        return true;
    }

    bool Any() const { return any_; }

private:
    bool Triangle(int32_t id, const Pt3D& va, const Pt3D& vb, const Pt3D& vc, const Pt3D& a,
                  const Pt3D& b, const Pt3D& c) {
        if (!InsideXY(cx_, cy_, va, vb, vc))
            return false;
        Pt3D n = Pt3DSubtract(b, a);
        n.CrossWith(Pt3DSubtract(c, a));
        if (n.Dot(dir_) < 0.0)
            n = Pt3D(-n.x, -n.y, -n.z);
        Pt3D at = centre_;
        // A facet with no area has no plane to intersect, so its hit point stays the pick centre
        // on the view plane.
        if (n.Length() > 0.0)
            LinePlaneIntersection(&at, &centre_, &dir_, &n, &a);
        const int32_t held = std::min(hit_->indexCount, SelHit::kMaxPoints);
        for (int32_t i = 0; i < held; ++i) {
            if (hit_->indices[i] != id)
                continue;
            // A face met again keeps one entry with its nearer point: a distance of 25 from the
            // eye replaces 40, while 60 changes nothing.
            if (Pt3DSubtract(at, eye_).Length() < Pt3DSubtract(hit_->points[i], eye_).Length())
                hit_->points[i] = at;
            any_ = true;
            return true;
        }
        const double pickData[2] = {0.5, 0.5};
        // The return value tells that the triangle lies under the centre, any_ that a hit is on
        // record; a refused add gives the first without the second.
        if (HitList_Add(hit_, entity_, id, &at, pickData, 6))
            any_ = true;
        return true;
    }

    EntData* entity_;
    SelHit* hit_;
    double cx_ = 0, cy_ = 0;
    Pt3D centre_, dir_, eye_;
    bool any_ = false;
};

// The facet cache of a solid or kernel surface.
FaceListClass* CacheOf(EntData* entity) {
    auto* body = dynamic_cast<BodyEntity*>(entity);
    return body ? body->FacetCache() : nullptr;
}

} // namespace

int16_t HitTest_Facets(EntData* entity, const SelFilter* /*filter*/, const double* pickBox,
                       SelHit* hit) {
    if (!entity || !pickBox || !hit)
        return 0;
    FacetTester tester(entity, pickBox, hit);
    if (entity->IsType(QEN_SOLID) || entity->IsType(QEN_ASURFACE)) {
        FaceListClass* cache = CacheOf(entity);
        if (!cache)
            return 0;
        for (int32_t i = 0; i < cache->GetFaceCount() && hit->indexCount < kMostFaceHits; ++i) {
            FaceView face;
            face.id = cache->GetFaceId(i);
            face.vertices = cache->GetVerticesAt(i);
            // Without a vertex list the count is 0, so the first facet fails the range check and
            // the test answers 0.
            face.vertexCount = face.vertices ? cache->GetVertexCountAt(i) : 0;
            face.triangles = cache->GetFacetsAt(i);
            face.facetCount = face.triangles.Count();
            if (!tester.TestFace(face))
                return 0;
        }
    } else {
        if (!entity->IsType(QEN_MESH)) {
            LOGGER_Assert("theent->IsType(QEN_MESH)", __FILE__, __LINE__);
            return 0;
        }
        auto* mesh = static_cast<MeshClass*>(entity);
        if (!mesh->Vertices || !mesh->Faces || mesh->VertexCount <= 0 || mesh->FaceCount <= 0)
            return 0;
        for (int32_t id = 0; id < 2; ++id) {
            FaceView face;
            face.id = id;
            face.vertices = mesh->Vertices;
            face.vertexCount = mesh->VertexCount;
            face.meshFaces = mesh->Faces;
            face.facetCount = mesh->FaceCount;
            face.reversed = id == 1;
            if (!tester.TestFace(face))
                return 0;
        }
    }
    if (!tester.Any())
        return 0;
    // Sorting waits until the end because recorded points may still move nearer while facets are
    // being read.
    SelHit_SortByDepth(hit, Doc_ActiveView().EyePoint());
    return 1;
}
