// The conic entity: construction from points, Rho and the shoulder, regeneration by subtype,
// the "Conic" record, the undo snapshot, copies, transforms, splitting, trimming, projection
// and drawing.
#include "curves/conic_class.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/log.h"
#include "base/numeric_helpers.h"
#include "curves/splines/curve_fit.h"
#include "curves/curve_kernel.h"
#include "curves/curve_plane.h"
#include "curves/curve_utils.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/draw_target.h"
#include "document/ent_list.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "workplane/cp_class.h"

// UndoAction hands the block over as an address and a size, so a field that owns memory, such as a
// string, must not be added to ConicData.
static_assert(std::is_trivially_copyable_v<ConicData>, "the snapshot is copied as bytes");

namespace {

// ReadData drops a record with another number, so raising this value makes existing records
// unreadable unless the reader accepts the old one as well.
constexpr int16_t kConicFormat = 1;

bool AllFinite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Where the line through a along da meets the line through b along db (within 0.0001 of each
// other); false for parallel or skew lines.
bool LinesMeet(const Pt3D& a, const Pt3D& da, const Pt3D& b, const Pt3D& db, Pt3D* out) {
    const Pt3D n = da.Cross(db);
    const double nn = n.LengthSq();
    // The test is relative: it compares the squared sine of the angle with 1e-24, whatever the
    // lengths of the directions. The tiny floor makes a zero direction fail too.
    if (!(nn > 1e-24 * std::max(da.LengthSq() * db.LengthSq(), 1e-300)))
        return false;
    const Pt3D ab = b - a;
    // Each parameter gives the point of its line closest to the other line, and the lines meet if
    // the two points agree. From (0,0,0) along X and (4,3,0) along Y: s = 4, r = -3, and both
    // points are (4,0,0).
    const double s = ab.Cross(db).Dot(n) / nn;
    const double r = ab.Cross(da).Dot(n) / nn;
    const Pt3D pa = a + da * s, pb = b + db * r;
    if (!(Pt3DDistance(pa, pb) <= 0.0001) || !AllFinite(pa))
        return false;
    *out = pa;
    return true;
}

} // namespace

Pt3D ConicPointAt(double r, const Pt3D& p0, const Pt3D& p1, const Pt3D& s) {
    // This is S mirrored through the chord's midpoint, so r = 0.5 falls on the chord and r = 1 on
    // S. For P0 (0,0), P1 (4,0) and S (2,2) it is (2,-2), and r = 0.75 gives (2,1).
    const Pt3D from = p0 + p1 - s;
    return from + (s - from) * r;
}

int16_t ConicValidateRho(double* rho, int16_t clamp) {
    if (!rho)
        return 0;
    // Clamping keeps the middle weight (2 Rho - 1) / (2 - 2 Rho) above zero and its divisor away
    // from zero; Rho 0.75 gives weight 1. NaN passes both comparisons unchanged and then fails the
    // range test.
    if (clamp) {
        if (*rho <= 0.5)
            *rho = 0.501;
        if (*rho >= 1.0)
            *rho = 0.999;
    }
    return (*rho >= 0.5 && *rho <= 1.0) ? 1 : 0;
}

// ---- construction ---------------------------------------------------------------------------

ConicClass::ConicClass() {
    SetType(QEN_CONIC);
    // Subtype 1 takes its start tangent from this axis, so a new conic follows the work plane that
    // is active when it is created.
    if (gWorkPlane)
        gWorkPlane->GetXAxis(&XAxis);
}

ConicClass::~ConicClass() = default;

ConicClass* ConicClass::CreateFromPoints(const Pt3D& p0, const Pt3D& p1, const Pt3D& s,
                                         const Pt3D& shoulder) {
    auto* conic = new (std::nothrow) ConicClass();
    if (!conic)
        return nullptr;
    conic->SetSubType(3);
    const Pt3D pts[4] = {p0, p1, s, shoulder};
    conic->AssignPts(pts, 4);
    // RhoFromShoulder reads the two members, not the point array, so both are set before it is
    // called.
    conic->Shoulder = shoulder;
    conic->SlopeControl = s;
    conic->Rho = conic->RhoFromShoulder();
    conic->Changed();
    return conic;
}

ConicClass* MakeConicFromPoints(const Pt3D points[3], double rho) {
    if (!points)
        return nullptr;
    auto* conic = new (std::nothrow) ConicClass();
    if (!conic)
        return nullptr;
    conic->SetSubType(2);
    conic->AssignPts(points, 3);
    conic->SetRho(rho);
    // The point count shows whether AssignPts took all three points. A conic that fails here is
    // still owned by this function and is deleted.
    if (conic->NumDefPts != 3 || !conic->Changed()) {
        delete conic;
        return nullptr;
    }
    return conic;
}

// Stores the fields and nothing more; a caller that needs the edge to match has to run Changed
// afterwards, as CloneTransformed does.
void ConicClass::SetData(const ConicData& d) {
    Rho = d.Rho;
    SlopeControl = d.SlopeControl;
    Shoulder = d.Shoulder;
    XAxis = d.XAxis;
}

// ---- Rho ------------------------------------------------------------------------------------------

Pt3D ConicClass::PointAtParam(double r) const {
    // Without both end points the result is the origin, which a caller cannot tell from a real
    // point.
    if (!Pts || NumDefPts < 2)
        return Pt3D();
    return ConicPointAt(r, Pts[0], Pts[1], SlopeControl);
}

double ConicClass::RhoFromShoulder() const {
    if (!Pts || NumDefPts < 2)
        return 1.0;
    const Pt3D& p0 = Pts[0];
    const Pt3D& p1 = Pts[1];
    const Pt3D& s = SlopeControl;
    const Pt3D& x = Shoulder;
    // The three areas, divided by their sum, are the shoulder's weights on P0, S and P1. On the
    // arc beta squared equals 4 w w alpha gamma, which is solved for w. With P0 (0,0), P1 (4,0), S
    // (2,2) and shoulder (2,1) the areas are 2, 4, 2, so w = 0.5 / 0.5 = 1 and Rho = 1.5 / 2 =
    // 0.75.
    double alpha = (s - x).Cross(p1 - x).Length();
    double beta = (p1 - x).Cross(p0 - x).Length();
    double gamma = (p0 - x).Cross(s - x).Length();
    const double sum = alpha + beta + gamma;
    if (!(sum >= 1e-6))
        return 1.0;
    alpha /= sum;
    beta /= sum;
    gamma /= sum;
    const double d = 2.0 * SafeSqrt(alpha * gamma);
    // A shoulder on a side of the triangle that ends in S makes d vanish, and the weight stays at
    // its upper limit. Rho is then 1000.5 / 1001, which the clamp lowers to 0.999.
    double w = 1000.0;
    if (d >= 1e-7) {
        w = beta / d;
        if (w < 0.001)
            w = 0.001;
        if (w > 1000.0)
            w = 1000.0;
    }
    double rho = (w + 0.5) / (w + 1.0);
    ConicValidateRho(&rho, 1);
    return rho;
}

int16_t ConicClass::SetFromEditValues(double rho) {
    const int16_t valid = ConicValidateRho(&rho, 1);
    // For subtype 3 a stored Rho would be overwritten, since Changed derives it from the fourth
    // point; moving that point is what makes the edit last. PointAtParam uses the SlopeControl
    // member, which must be current.
    if (Header.subtype == 3) {
        if (Pts && NumDefPts > 3)
            Pts[3] = PointAtParam(rho);
    } else {
        SetRho(rho);
    }
    return valid;
}

// ---- regeneration -------------------------------------------------------------------------------

int16_t ConicClass::Changed() {
    ReleasePrimitive();
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    // A null point array counts as zero points, so the minimum in each case covers it as well.
    const int n = Pts ? NumDefPts : 0;
    switch (Header.subtype) {
    case 1: {
        if (n < 2)
            return 0;
        const Pt3D d = Pts[1] - Pts[0];
        // The first cross product is the normal of the plane holding the chord and the X axis, the
        // second the direction in that plane at right angles to the axis. With P0 (0,0,0), P1
        // (4,3,0) and axis X they are (0,0,-3) and (0,-3,0), and S comes out at (4,0,0).
        const Pt3D a = d.Cross(XAxis);
        if (!(a.Length() > 0.0001))
            return 0;
        const Pt3D g = a.Cross(XAxis);
        if (!(g.Length() > 0.0001))
            return 0;
        Pt3D s;
        if (!LinesMeet(Pts[0], XAxis, Pts[1], g, &s))
            return 0;
        SlopeControl = s;
        // PointAtParam reads SlopeControl, so S must be stored before the shoulder is derived.
        Shoulder = PointAtParam(Rho);
        break;
    }
    case 2:
        if (n < 3)
            return 0;
        SlopeControl = Pts[2];
        Shoulder = PointAtParam(Rho);
        break;
    case 3:
        if (n < 4)
            return 0;
        // Here the dependence is reversed: shoulder and S are taken from the points, and Rho
        // follows from both.
        Shoulder = Pts[3];
        SlopeControl = Pts[2];
        Rho = RhoFromShoulder();
        break;
    default:
        break;
    }
    return GEI_RefreshChangedCurve(this) ? 1 : 0;
}

// ---- record -----------------------------------------------------------------------------------

int16_t ConicClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, kConicFormat);
    // The order of the groups and their names, "Should" included, are matched by ReadData, so a
    // change on one side alone breaks reading. The definition points are not part of this block.
    STRM_WriteGroupBegin(s, type, "Conic");
    STRM_WriteGroupBegin(s, type, "Rho");
    STRM_WriteDouble(s, type, Rho);
    STRM_WriteGroupEnd(s, type);
    SlopeControl.WriteGroup(s, type, "Slope Control");
    Shoulder.WriteGroup(s, type, "Should");
    XAxis.WriteGroup(s, type, "X-Axis");
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t ConicClass::ReadData(DocumentStream* s, uint8_t type) {
    if (type == STRM_RAW_BINARY || !s)
        return ENT_RECORD_DROP;
    STRM_ReadBlockLength(s, type);
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || format != kConicFormat)
        return ENT_RECORD_DROP;
    // Read into a copy: a damaged record leaves the conic as it was.
    ConicData d = GetData();
    STRM_ReadGroupBegin(s, type);
    STRM_ReadGroupBegin(s, type);
    d.Rho = STRM_ReadDouble(s, type);
    STRM_ReadGroupEnd(s, type);
    // The stream is checked after each field, so nothing more is read once one has failed.
    bool ok = !s->LastReadFailed();
    if (ok) {
        d.SlopeControl.ReadGroup(s, type, "Slope Control");
        ok = !s->LastReadFailed();
    }
    if (ok) {
        d.Shoulder.ReadGroup(s, type, "Should");
        ok = !s->LastReadFailed();
    }
    if (ok) {
        d.XAxis.ReadGroup(s, type, "X-Axis");
        ok = !s->LastReadFailed();
    }
    // A number can be read without error and still be infinite or NaN; one such value would spread
    // through the regeneration, so the whole record is refused.
    ok = ok && std::isfinite(d.Rho) && AllFinite(d.SlopeControl) && AllFinite(d.Shoulder) &&
         AllFinite(d.XAxis);
    if (!ok) {
        Log::Warning("A damaged conic record was not taken.");
        return ENT_RECORD_DROP;
    }
    STRM_ReadGroupEnd(s, type);
    // The four fields are stored together, and no regeneration takes place here.
    SetData(d);
    return ENT_RECORD_DONE;
}

// ---- undo -------------------------------------------------------------------------------------

int16_t ConicClass::UndoAction(int16_t kind, int32_t argument) {
    const ConicData d = GetData();
    // The snapshot holds just the four conic fields. The restore function is bound to this class,
    // its type code and SetData, so a restore writes the fields back without regenerating by
    // itself.
    return RecordEntityUndo(
        this, kind, argument, &d, sizeof d,
        &RestoreEntitySnapshot<ConicClass, ConicData, QEN_CONIC, &ConicClass::SetData>);
}

// ---- copies and transforms --------------------------------------------------------------------

EntData* ConicClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) ConicClass();
    if (!copy)
        return nullptr;
    if (NumDefPts <= 0 || !Pts) {
        delete copy;
        return nullptr;
    }
    copy->AssignPts(Pts, NumDefPts);
    // A short count means that the points were not taken completely, and a partial copy is not
    // handed out.
    if (copy->NumDefPts != NumDefPts) {
        delete copy;
        return nullptr;
    }
    const Matrix3D identity;
    const Matrix3D* m = transform ? transform : &identity;
    TransformPoints(copy->NumDefPts, copy->Pts, m);
    // The fields arrive untransformed and are then moved one by one. The X axis goes through the
    // vector transform because it is a direction, while S and the shoulder are positions.
    copy->SetData(GetData());
    TransformVectors(1, &copy->XAxis, m);
    copy->SlopeControl = TransformPoint(&copy->SlopeControl, m);
    copy->Shoulder = TransformPoint(&copy->Shoulder, m);
    // Changed selects its case by the header's subtype, so the header has to be copied first.
    FlagData::Copy(&copy->Header, &Header);
    copy->Changed();
    return copy;
}

int16_t ConicClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    ReleasePrimitive();
    // Without references or points there is nothing to move selectively, so the whole conic is
    // transformed, whatever mode was asked for.
    if (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts)
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Only the translation row of the matrix is used for referenced points; a rotation or
        // scale in it has no effect in this mode. S, shoulder and Rho are left to Changed, which
        // derives them from the moved points.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k >= 0 && k < NumDefPts)
                Pts[k].Add(move);
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
        TransformVectors(1, &XAxis, matrix);
        SlopeControl = TransformPoint(&SlopeControl, matrix);
        Shoulder = TransformPoint(&Shoulder, matrix);
    }
    Changed();
    // Dependents are told after Changed, so they see the regenerated conic.
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

// ---- curve operations ----------------------------------------------------------------------------

void ConicClass::SplitAt(int32_t /*reserved*/, double t, Pt3D /*at*/) {
    // The pieces are returned through these globals. Clearing them first keeps a refused split
    // from showing the pieces of an earlier one.
    gSplitPiece1 = nullptr;
    gSplitPiece2 = nullptr;
    if (!(t >= 0.0 && t <= 1.0) || !Pts || NumDefPts < 2)
        return;
    Pt3D x, tangent, firstMid, secondMid;
    // Each piece needs a point between its ends as shoulder: a split at t = 0.4 samples at 0.2 and
    // 0.7. Any point of the arc serves, since RhoFromShoulder finds the same Rho from it.
    if (!Evaluate(2, t, &x, &tangent) || !Evaluate(1, t / 2.0, &firstMid, nullptr) ||
        !Evaluate(1, (t + 1.0) / 2.0, &secondMid, nullptr))
        return;
    // The tangent at the split point meets the two end tangents at the pieces' slope-control
    // points; each piece is the conic through its ends and a point between them.
    const Pt3D p0 = Pts[0], p1 = Pts[1], s = SlopeControl;
    Pt3D s1, s2;
    ConicClass* pieces[2] = {nullptr, nullptr};
    // The pieces are built independently, so one slot can stay null. At t = 0 the tangent is
    // parallel to the line from P0 to S, and there is no first piece.
    if (LinesMeet(p0, s - p0, x, tangent, &s1))
        pieces[0] = CreateFromPoints(p0, x, s1, firstMid);
    if (LinesMeet(p1, s - p1, x, tangent, &s2))
        pieces[1] = CreateFromPoints(p1, x, s2, secondMid);
    CurveClass** slots[2] = {&gSplitPiece1, &gSplitPiece2};
    for (int i = 0; i < 2; ++i) {
        if (!pieces[i])
            continue;
        if (DocEntities())
            DocEntities()->Add(pieces[i]);
        pieces[i]->Header.lineStyle = Header.lineStyle;
        *slots[i] = pieces[i];
    }
}

int16_t ConicClass::TrimEnd(Pt3D at, int16_t end) {
    double t = 0.0;
    ClosestPoint(0, at, nullptr, nullptr, &t);
    // The negated tests also refuse NaN. A pick this close to an end would leave a piece of almost
    // no length.
    if (!(t >= 0.00001) || !(t <= 0.9999))
        return 0;
    SplitAt(0, t, at);
    SetDeleted(2);
    // SplitAt puts the P0 side in the first slot and the P1 side in the second, so end 1 removes
    // the start of the curve.
    CurveClass* gone = end == 1 ? gSplitPiece1 : gSplitPiece2;
    if (gone)
        gone->SetDeleted(2);
    return 2;
}

CurveClass* ConicClass::ProjectToPlane(Pt3D planePoint, Pt3D planeNormal, int16_t flag) {
    Pt3D n(0, 0, 1);
    GetEntityNormal(this, &n);
    n.Normalize();
    Pt3D unitN = planeNormal;
    if (!unitN.Normalize())
        return nullptr;
    // In a parallel plane the conic keeps its shape, so moving its points gives an exact conic.
    // The absolute value accepts opposite normals, and the limit allows a tilt of about 0.08
    // degrees.
    if (IsCurvePlanar(this) && std::fabs(n.Dot(unitN)) > 0.999999) {
        const Matrix3D identity;
        auto* copy = static_cast<ConicClass*>(CloneTransformed(&identity));
        if (!copy)
            return nullptr;
        for (int32_t i = 0; i < copy->NumDefPts; ++i)
            ProjectPointToPlane(&copy->Pts[i], &copy->Pts[i], &unitN, &planePoint);
        // The clone still holds S and the shoulder of the unprojected curve; this derives them
        // again from the moved points.
        copy->Changed();
        return copy;
    }
    // The sampled projection.
    (void)flag;
    CurveClass* sampled = nullptr;
    return ProjectCurveSampled(this, planePoint, unitN, &sampled) ? sampled : nullptr;
}

void ConicClass::DrawGeometry(int16_t mode) {
    // Only these subtypes store S as their third point, which both tangent lines run to.
    const bool tangents = (Header.subtype == 2 || Header.subtype == 3) &&
                          (Header.displayFlags & 0x01) && Pts && NumDefPts > 2;
    if (tangents) {
        if (mode == 4)
            mode = 0;
        else if (mode == 1 && IsHighlighted(255))
            mode = 10;
    }
    EntData::DrawGeometry(mode);
    if (tangents) {
        // The pattern is set on a copy, so the conic's own line style stays as it is.
        dsLineFont dashed = Header.lineStyle;
        dashed.SetPattern(2);
        const Pt3D first[2] = {Pts[0], Pts[2]};
        const Pt3D second[2] = {Pts[1], Pts[2]};
        DrawOut().Polyline(2, first, &dashed, mode);
        DrawOut().Polyline(2, second, &dashed, mode);
    }
    if (Header.displayFlags & 0x02)
        DrawCurvatureComb(mode);
    if (Header.displayFlags & 0x04)
        DrawDirection(mode);
}
