// The kernel surface's transforms and transformed clones, with the facets carried along where
// they can follow the matrix exactly.
#include <algorithm>
#include <cmath>
#include <new>

#include "base/run_state.h"
#include "document/document_events.h"
#include "document/links/link_mgr.h"
#include "facets/facet_cache.h"
#include "math/matrix3d.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/xform_copy_link.h"
#include "surfaces/asurf_class.h"
#include "surfaces/spline_surface_entities.h"

namespace {

// Moves a surface's frame, definition points, body and facet cache by one matrix, and makes
// transformed clones. Transform sets the facet cache aside, has the kernel move the body, puts the
// cache back and lets TransformDisplayData carry it along; when that refuses, the facets are
// dropped and Regenerate runs. CloneTransformed fills a new surface with the definition's fields,
// moves its points, frame and copied body, and ends with the same choice between carried and
// regenerated facets. The interrupt code in gRunState can end Transform early and keeps facets
// from being carried.
constexpr int16_t kInterrupted = 333;

bool Interrupted() { return gRunState.interruptCode == kInterrupted; }

// The tolerance is relative above magnitude 1 and absolute below it: 2000 and 2000.000001 differ
// by 1e-6, within the allowed 2e-6, while 0 and 1e-6 are not near.
bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Whether facets can follow the matrix in place: a rotation times one positive scale (no
// reflection, which would turn them inside out).
bool FacetsCanFollow(const Matrix3D* m) {
    if (!m || m->GetType() == MATRIX_MIRROR)
        return false;
    double length[3];
    for (int r = 0; r < 3; ++r)
        length[r] = std::sqrt(m->m[r][0] * m->m[r][0] + m->m[r][1] * m->m[r][1] +
                              m->m[r][2] * m->m[r][2]);
    // Written as a negated test so that a NaN length is refused as well as a zero one. Row lengths
    // 2, 2, 2 pass; 1, 1, 2 fail.
    if (!(length[0] > 0.0) || !Near(length[0], length[1]) || !Near(length[1], length[2]))
        return false;
    // The rows must also be perpendicular, or the matrix shears. The limit grows with the squared
    // scale: at scale 10 a dot product up to 1e-7 passes.
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            if (std::fabs(m->m[a][0] * m->m[b][0] + m->m[a][1] * m->m[b][1] +
                          m->m[a][2] * m->m[b][2]) > 1e-9 * length[0] * length[0])
                return false;
    // Catches a reflection whose type is not MATRIX_MIRROR: rows (-1,0,0), (0,1,0), (0,0,1) pass
    // the tests above but have determinant -1.
    return m->Determinant3() > 0.0;
}

void TransformFrame(ASurfClass* s, const Matrix3D* m) {
    Pt3D axes[2] = {s->XAxis, s->YAxis};
    TransformVectors(2, axes, m);
    s->XAxis = axes[0];
    s->YAxis = axes[1];
}

}  // namespace

// The matrix type picks the kernel call, and row 3 of the matrix holds the translation. The result
// 0 for a missing matrix or body reads in Transform as "the body did not follow".
int16_t ASurfClass::TransformBody(const Matrix3D* matrix) {
    if (!matrix || !Body)
        return 0;
    switch (matrix->GetType()) {
    case MATRIX_TRANSLATION:
        return GEI_MoveEntity(this, Pt3D(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]));
    case MATRIX_ROTATION:
        return GEI_RotateEntity(this, matrix->GetOrigin(), matrix->GetXAxis(), matrix->GetAngle());
    case MATRIX_SCALE:
        return GEI_ScaleEntity(this, *matrix);
    case MATRIX_MIRROR:
        return GEI_MirrorEntity(this, matrix->GetOrigin(), matrix->GetXAxis(), *matrix);
    default:
        return GEI_TransformEntity(this, matrix);
    }
}

// Every refusal comes before the first write, so after false the facets are still as they were and
// the caller can drop and regenerate them.
bool ASurfClass::TransformDisplayData(const Matrix3D* matrix) {
    if (Interrupted() || !FacetsCanFollow(matrix) || !FaceList || FaceList->GetFaceCount() == 0)
        return false;
    for (int32_t i = 0; i < FaceList->GetFaceCount(); ++i) {
        if (DPt3D* v = FaceList->GetVerticesAt(i))
            TransformDPt3Ds(FaceList->GetVertexCountAt(i), v, matrix);
        if (DPt3D* n = FaceList->GetNormalsAt(i))
            DPt3DArray_Transform(FaceList->GetNormalCountAt(i), n, matrix);
    }
    Display.Free();
    MeshBufs.Free();
    if (Body)
        GEI_SyncEdgeRecords(this);
    delete Extents;
    Extents = nullptr;
    UpdateExtents(17);
    DocEvents().EntityRebuilt(this);
    LinkMgr::PropagateChange(0, this);
    return true;
}

int16_t ASurfClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    if (mode == XFORM_REFS_ONLY && NumRefs > 0 && Refs && NumDefPts > 0 && Pts) {
        // Only the referenced points move, and only by the translation row: with row 3 at (5,0,0)
        // and references to 2 and 4, those two points gain 5 in x. The first index out of range
        // ends the loop.
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k < 0 || k >= NumDefPts)
                break;
            Pts[k].x += matrix->m[3][0];
            Pts[k].y += matrix->m[3][1];
            Pts[k].z += matrix->m[3][2];
        }
        // Has to run before Regenerate, because it carries the moved Pts into the spline record;
        // for other kinds it returns 0 and changes nothing.
        SyncSplinePoints();
        Regenerate();
        return 1;
    }
    TransformFrame(this, matrix);
    TransformPoints(NumDefPts, Pts, matrix);
    // The kernel drops the facets of a body it moves: they are kept aside and follow the
    // matrix themselves when they can.
    FaceListClass* faces = FaceList;
    const uint8_t stale = FacetsStale;
    FaceList = nullptr;
    int16_t bodyFollowed = 0;
    if (IsSubType(255) == kXformCopySurfaceKind) {
        XformCopy_Update(this, matrix);
        bodyFollowed = XformCopy_Regenerate(this);
    } else {
        bodyFollowed = TransformBody(matrix);
    }
    // Frees a cache the body calls may have made meanwhile. The old one goes back before the
    // interrupt test, or that exit would lose it.
    delete FaceList;
    FaceList = faces;
    FacetsStale = stale;
    if (Interrupted())
        return 1;
    // The spline record holds points of its own beside Pts, so they need the matrix too.
    if (bodyFollowed && SplineData.points.size() > 0 && IsSubType(255) == ASURF_KIND_SPLINE_DATA)
        TransformPoints(static_cast<int32_t>(SplineData.points.size()), SplineData.points.data(),
                        matrix);
    // Without a body the facets may move alone; with a body that stayed behind they must not, or
    // the two would lie apart.
    if ((bodyFollowed || !Body) && TransformDisplayData(matrix))
        return 1;
    DropFacets();
    delete Extents;
    Extents = nullptr;
    Regenerate();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

void ASurfClass::CopyDisplayTo(ASurfClass* target) const {
    if (!target)
        return;
    delete target->FaceList;
    target->FaceList = FaceList ? FaceListClass::FaceListClassCopy(*FaceList) : nullptr;
    target->FacetsStale = target->FaceList && target->FaceList->GetFaceCount() > 0 ? 0 : 1;
    if (target->Body)
        GEI_SyncEdgeRecords(target);
}

// Returns a new surface that is not added to a document here, or null when allocation fails. A
// null transform means identity. If there is no body to copy, or copying it fails, the clone comes
// back with its fields only.
EntData* ASurfClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) ASurfClass();
    if (!copy)
        return nullptr;
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    // The definition's fields; the copy keeps no spline record, no facets and no body yet.
    copy->MeshBufs.Assign(MeshBufs);
    std::copy(std::begin(Dimension), std::end(Dimension), std::begin(copy->Dimension));
    std::copy(std::begin(OptionValue), std::end(OptionValue), std::begin(copy->OptionValue));
    copy->FaceId = FaceId;
    copy->KindValue2 = KindValue2;
    copy->FaceIndex = FaceIndex;
    copy->FaceU = FaceU;
    copy->FaceV = FaceV;
    copy->XAxis = XAxis;
    copy->YAxis = YAxis;
    copy->PlaneNormal = PlaneNormal;
    copy->SecondDirection = SecondDirection;
    copy->Reversed = Reversed;
    copy->SilhouetteMode = SilhouetteMode;  // with its own-settings marker
    copy->IsoU = IsoU;
    copy->IsoV = IsoV;
    copy->FitTolerance = FitTolerance;
    copy->FitCountU = FitCountU;
    copy->FitCountV = FitCountV;
    copy->JoinMode = JoinMode;
    copy->JoinTolerance = JoinTolerance;
    copy->JoinTolerance2 = JoinTolerance2;
    copy->JoinSetting3 = JoinSetting3;
    copy->AssignPts(Pts, NumDefPts);
    TransformPoints(copy->NumDefPts, copy->Pts, m);
    TransformFrame(copy, m);
    FlagData::Copy(&copy->Header, &Header);
    copy->Header.highlight = 0;
    copy->AuxByte = AuxByte;
    // A copy never carries the definition of its source.
    copy->SetSubType(ASURF_KIND_SPLINE_DATA);
    if (!Body)
        return copy;
    GEI_CopyEntity(this, copy, 0);
    if (!copy->Body)
        return copy;
    int16_t moved = 0;
    switch (m->GetType()) {
    case MATRIX_IDENTITY: moved = 1; break;
    case MATRIX_TRANSLATION:
        moved = GEI_MoveEntity(copy, Pt3D(m->m[3][0], m->m[3][1], m->m[3][2]));
        break;
    case MATRIX_SCALE: moved = GEI_ScaleEntity(copy, *m); break;
    case MATRIX_MIRROR:
        moved = GEI_MirrorEntity(copy, m->GetOrigin(), m->GetXAxis(), *m);
        break;
    default: moved = GEI_TransformEntity(copy, m); break;
    }
    if (moved && m->GetType() != MATRIX_MIRROR) {
        CopyDisplayTo(copy);
        // No rebuild is needed for an identity, for an empty cache or for facets that followed. A
        // scale by 1, 1, 2 is refused by FacetsCanFollow and goes on to Regenerate.
        if (m->GetType() == MATRIX_IDENTITY || !copy->FaceList ||
            copy->FaceList->GetFaceCount() == 0 || copy->TransformDisplayData(m))
            return copy;
    }
    copy->DropFacets();
    copy->Regenerate();
    return copy;
}

int16_t ASurfClass::SyncSplinePoints() {
    if (IsSubType(255) != ASURF_KIND_SPLINE_DATA || SplineData.points.empty() || !Pts)
        return 0;
    // The smaller count bounds the copy: with 10 spline points and 8 in Pts, the last two keep
    // their values.
    const size_t n = std::min(SplineData.points.size(), static_cast<size_t>(NumDefPts));
    for (size_t i = 0; i < n; ++i)
        SplineData.points[i] = Pts[i];
    if (Body)
        GEI_MakeSplineSurface(this, &SplineData);
    DropFacets();
    delete Extents;
    Extents = nullptr;
    return 1;
}
