// Light geometry: the shape a line or area light takes from its source, its points rebuilt from
// the facet list, transforms and direction flips.
#include "renderdata/light_class.h"

#include <cmath>

#include "base/log.h"
#include "document/links/link_mgr.h"
#include "document/lw_primitive.h"
#include "facets/facet_cache.h"
#include "math/dpt3d.h"
#include "math/matrix3d.h"
#include "renderdata/light_facets.h"

namespace {

// Works out the shape of line and area lights and keeps their face list and their points in step.
// Changed drives the derivation: a line light copies the points of its linked curve, while an area
// light merges its source's faces into one and then rebuilds its points from that face. Transform
// and FlipDirection edit the stored geometry first and call Changed afterwards, so edits of an
// area light must reach the face, not just the points. The points of an area light hold the
// vertices first and the normal tips after them.
EntData* SourceOf(EntData* light, uint8_t kind) {
    EntData* source = nullptr;
    LinkMgr::FindNextMatching(light, nullptr, LINK_DIR_TO_PARENT, kind, &source);
    return source;
}

bool Near(const Pt3D& a, const Pt3D& b, double tolerance) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

}  // namespace

// A face with 4 vertices and 4 normals accepts indices 0 to 3 and refuses -1 and 4. A face without
// normals refuses every facet, even when its vertex indices are good.
bool LIGHT_FacetUsable(const FaceRecord& face, const FacetRec& facet) {
    for (int32_t k = 0; k < 3; ++k) {
        if (facet.vertex[k] < 0 || facet.vertex[k] >= face.VertexCount())
            return false;
        if (facet.Normal(k) < 0 || facet.Normal(k) >= face.NormalCount())
            return false;
    }
    return true;
}

// The caller owns the list. Offsets grow by the vertices taken so far: after a face of 4 vertices,
// the facet (0, 1, 2) of the next face is stored as (4, 5, 6).
FaceListClass* LIGHT_MergeFaces(const FaceListClass& source) {
    auto* merged = new (std::nothrow) FaceListClass();
    if (!merged)
        return nullptr;
    merged->BeginFace(0, 0, 0, 0);
    int32_t vertexBase = 0;
    for (int32_t f = 0; f < source.GetFaceCount(); ++f) {
        const FaceRecord* face = source.GetRecordAt(f);
        if (!face)
            continue;
        const DPt3D* v = face->Vertices();
        const DPt3D* n = face->Normals();
        // A corner's normal is the normal of its vertex's index: one normal a vertex keeps the
        // merged indices of both lists in step.
        const DPt3D zero(0.0f, 0.0f, 0.0f);
        // A normal list shorter than the vertex list is filled up with zero vectors: 5 vertices
        // with 3 normals give 5 normals, the last two zero.
        for (int32_t i = 0; v && i < face->VertexCount(); ++i) {
            merged->AddVertex(0, &v[i]);
            merged->AddNormal(0, n && i < face->NormalCount() ? &n[i] : &zero);
        }
        const FacetView facets = face->Facets();
        for (int32_t i = 0; facets && i < face->FacetCount(); ++i) {
            const FacetRec r = facets[i];
            // The test needs the source face and the indices before the offset; once shifted, a
            // bad index could land on a vertex of another face.
            if (!LIGHT_FacetUsable(*face, r))
                continue;
            const auto at = [&](int32_t index, int32_t base) { return index < 0 ? -1 : index + base; };
            merged->AddFacet(0, at(r.vertex[0], vertexBase), at(r.vertex[1], vertexBase),
                             at(r.vertex[2], vertexBase), -1);
        }
        // Grows only by what the vertex loop added; a face without a vertex array added nothing,
        // and counting it would shift all later facets.
        vertexBase += v ? face->VertexCount() : 0;
    }
    return merged;
}

// Point j is vertex j and point nv + j is the tip of normal j: with 4 vertices and 4 normals there
// are 8 points, and point 5 is the tip of normal 1. Without a face list the present points stay as
// they are.
void LightClass::RebuildAreaPoints() {
    if (!faces_ || faces_->GetFaceCount() < 1)
        return;
    const FaceRecord* face = faces_->GetRecordAt(0);
    const int32_t nv = face ? face->VertexCount() : 0;
    const int32_t nn = face ? face->NormalCount() : 0;
    std::vector<Pt3D> points;
    points.reserve(static_cast<size_t>(nv + nn));
    const DPt3D* v = nv ? face->Vertices() : nullptr;
    const DPt3D* n = nn ? face->Normals() : nullptr;
    for (int32_t j = 0; j < nv; ++j)
        points.emplace_back(v[j].x, v[j].y, v[j].z);
    // A normal without a vertex of its own has its tip from the origin.
    for (int32_t j = 0; j < nn; ++j) {
        const Pt3D base = j < nv ? Pt3D(v[j].x, v[j].y, v[j].z) : Pt3D(0, 0, 0);
        points.push_back(base + Pt3D(n[j].x, n[j].y, n[j].z));
    }
    AssignPts(points.empty() ? nullptr : points.data(), static_cast<int32_t>(points.size()));
}

void LightClass::ShapeFromSource() {
    EntData* source = SourceOf(this, LINK_LIGHT_SURFACE);
    // A light without a linked source keeps the face it has; the resets below run only once a
    // source is found.
    if (!source)
        return;
    faces_.reset();
    for (auto& list : curves_)
        list.reset();
    FaceListClass* copy = nullptr;
    switch (source->IsType(0)) {
    case QEN_SURFACE:
        LOGGER_Assert("QEN_SURFACE class is selected.", __FILE__, __LINE__);
        return;
    case QEN_MESH:
    case QEN_SOLID:
    case QEN_ASURFACE:
    case QEN_GROUP:
        // The source answers a copy of its facets, which is ours.
        copy = source->GetFaceList();
        break;
    default: return;
    }
    if (!copy)
        return;
    FaceListClass* merged = LIGHT_MergeFaces(*copy);
    delete copy;
    faces_.reset(merged);
    // The emitting side: the first normal of the merged face.
    const DPt3D* n = faces_ ? faces_->GetNormalsAt(0) : nullptr;
    if (n && faces_->GetNormalCountAt(0) > 0) {
        const Pt3D normal(n[0].x, n[0].y, n[0].z);
        // A normal of no length, such as the zero filler of the merge, cannot be scaled to length
        // 1, so areaNormal then keeps its earlier value.
        if (normal.Length() > 1e-14)
            data_.areaNormal = normal / normal.Length();
    }
}

int16_t LightClass::Changed() {
    if (Kind() == LIGHT_LINE) {
        if (EntData* source = SourceOf(this, LINK_LIGHT_CURVE)) {
            // The loop below reads DPts, so for a line these are first assigned from its own
            // points.
            if (source->IsType(QEN_LINE))
                source->AssignDPts(source->AccessPts(-99), 1, source->GetNumPts());
            std::vector<Pt3D> points;
            for (int32_t i = 0; source->DPts && i < source->NumDPts; ++i)
                points.emplace_back(source->DPts[i].x, source->DPts[i].y, source->DPts[i].z);
            // A curve that yields no points leaves the light with the points it had.
            if (!points.empty())
                AssignPts(points.data(), static_cast<int32_t>(points.size()));
        }
    } else if (Kind() == LIGHT_AREA) {
        // The order matters, as the points are read from the face. Without a source the rebuild
        // still runs, which carries an edit of the face into the points.
        ShapeFromSource();
        RebuildAreaPoints();
    }
    ReleasePrimitive();
    return EntData::Changed();
}

int16_t LightClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    // Moving single references needs both references and points; if either is missing, the whole
    // light is transformed instead.
    if (mode == XFORM_REFS_ONLY && (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts))
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Only the translation row of the matrix counts in this mode; rotation and scale have no
        // effect.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        FaceRecord* face = Kind() == LIGHT_AREA && faces_ ? faces_->GetRecordAt(0) : nullptr;
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k < 0 || k >= NumDefPts)
                continue;
            // The position before the move is the key by which the matching vertex or normal tip
            // is found in the face.
            const Pt3D old = Pts[k];
            Pts[k] = Pts[k] + move;
            if (!face)
                continue;
            // Every vertex within 0.0001 of the old position on each axis moves, so coincident
            // corners from merged faces stay together.
            DPt3D* v = face->Vertices();
            DPt3D* n = face->Normals();
            // Dragging a corner moves it; dragging a normal tip turns that normal.
            for (int32_t j = 0; v && j < face->VertexCount(); ++j)
                if (Near(Pt3D(v[j].x, v[j].y, v[j].z), old, 0.0001))
                    v[j] = DPt3D(static_cast<float>(v[j].x + move.x), static_cast<float>(v[j].y + move.y),
                                 static_cast<float>(v[j].z + move.z));
            for (int32_t j = 0; v && n && j < face->VertexCount() && j < face->NormalCount(); ++j) {
                const Pt3D tip(v[j].x + n[j].x, v[j].y + n[j].y, v[j].z + n[j].z);
                if (Near(tip, old, 1e-6))
                    n[j] = DPt3D(static_cast<float>(n[j].x + move.x), static_cast<float>(n[j].y + move.y),
                                 static_cast<float>(n[j].z + move.z));
            }
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
        // Changed rebuilds the points from the face, so a face left untransformed would put the
        // points back where they were.
        if (Kind() == LIGHT_AREA)
            TransformAreaGeometry(matrix);
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

void LightClass::TransformAreaGeometry(const Matrix3D* matrix) {
    if (!matrix)
        return;
    for (int index : {1, 0, 2})
        if (curves_[index])
            for (auto& curve : *curves_[index])
                if (curve->HasPts())
                    TransformPoints(curve->GetNumPts(), curve->AccessPts(-99), matrix);
    for (int32_t f = 0; faces_ && f < faces_->GetFaceCount(); ++f) {
        FaceRecord* face = faces_->GetRecordAt(f);
        if (!face)
            continue;
        if (face->Vertices())
            TransformDPt3Ds(face->VertexCount(), face->Vertices(), matrix);
        if (face->Normals())
            DPt3DArray_Transform(face->NormalCount(), face->Normals(), matrix);
    }
}

void LightClass::FlipDirection() {
    switch (Kind()) {
    case LIGHT_DISTANT:
    case LIGHT_SPOT: SetDirection(-GetDirection()); break;
    case LIGHT_AREA: {
        FaceRecord* face = faces_ ? faces_->GetRecordAt(0) : nullptr;
        if (!face)
            break;
        DPt3D* n = face->Normals();
        for (int32_t j = 0; n && j < face->NormalCount(); ++j)
            n[j] = DPt3D(-n[j].x, -n[j].y, -n[j].z);
        // Runs after the normals are turned so that their tips follow: for a vertex (2, 0, 0) with
        // normal (0, 0, 1) the tip goes from (2, 0, 1) to (2, 0, -1).
        Changed();
        // Comes after Changed because ShapeFromSource may write areaNormal there.
        data_.areaNormal = -data_.areaNormal;
        break;
    }
    default: break;
    }
}
