// The ellipse entity: constructors, accessors, the setters that move definition points by
// subtype, regeneration, the "Ellipse" record, the undo snapshot, copies and transforms.
#include "curves/ellipse_class.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/log.h"
#include "base/numeric_helpers.h"
#include "curves/curve_kernel.h"
#include "document/document.h"
#include "document/document_events.h"
#include "document/stream/document_stream.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "kernel/curves/kernel_edges.h"
#include "kernel/kernel_startup.h"
#include "math/matrix3d.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "workplane/cp_class.h"

// UndoAction hands the block over as an address and a size, so a member that needs a real copy
// constructor must stop the build here.
static_assert(std::is_trivially_copyable_v<EllipseGeometry>, "the snapshot is copied as bytes");

namespace {

// Stands at the head of each record WriteData makes. ReadData drops a record with another number,
// so a changed field order needs a new number, or older records would be read into the wrong
// fields.
constexpr int16_t kEllipseFormat = 1;

// NaN and infinity can come through a read that reports no failure, so ReadData tests the values
// as well as the stream.
bool AllFinite(const Pt3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The foot of p on the line through a along direction d.
Pt3D FootOnLine(const Pt3D& p, const Pt3D& a, const Pt3D& d) {
    // The projection takes two points, so the direction becomes a second point on the line.
    // Starting foot at a gives it a defined value even if the call leaves it unwritten.
    const Pt3D b = a + d;
    Pt3D foot = a;
    ProjectPointOnLine(&p, &a, &b, &foot);
    return foot;
}

Pt3D Scaled(const Pt3D& v, double length) { return Pt3DScaleToLength(&v, length); }

Pt3D Mid(const Pt3D& a, const Pt3D& b) { return (a + b) * 0.5; }

} // namespace

// ---- construction ---------------------------------------------------------------------------

EllipseClass::EllipseClass() {
    // Subtype 0 matches no case in the radius setters or in Changed, so such an ellipse keeps
    // whatever Geometry holds.
    SetType(QEN_ELLIPSE);
    SetSubType(0);
    Header.shown = 1;
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&Geometry.XAxis);
        gWorkPlane->GetYAxis(&Geometry.YAxis);
    }
}

EllipseClass::~EllipseClass() = default;

namespace {

EllipseClass* FromValues(const EllipseParams& p, double majorRadius) {
    auto* e = new (std::nothrow) EllipseClass();
    if (!e)
        return nullptr;
    // The normal must have length 1 before the component along it is taken off the major axis.
    // With normal (0,0,1) and axis (3,0,4), along becomes (3,0,0), while EllipseClassFromParams
    // still passes the full length 5 as the radius.
    Pt3D n = p.Normal;
    n.Normalize();
    // Set before the radii and before Changed: for subtype 5 the setters move no points, and
    // Changed takes just the centre from Pts[0], leaving radii, axes and angles as given here.
    e->SetSubType(5);
    e->Header.shown = 1;
    e->Geometry.ReverseNormal = 0;
    // A quality above 5 falls back to 2, so 9 becomes 2 while 5 is kept.
    e->Header.displayQuality = p.Quality <= 5 ? p.Quality : 2;
    e->Geometry.Center = p.Center;
    // The axis in the plane of the normal (a slanted one would tilt the ellipse's plane).
    Pt3D along = p.MajorAxis - n * n.Dot(p.MajorAxis);
    // Written as a negated comparison so that NaN also ends up in the fallback.
    if (!(along.Length() > 1e-12 * p.MajorAxis.Length()))
        along = p.MajorAxis;
    e->Geometry.XAxis = along.GetNormalized();
    e->Geometry.YAxis = n.Cross(along).GetNormalized();
    e->Geometry.StartAngle = p.StartAngle;
    e->Geometry.EndAngle = p.EndAngle;
    // The setters ignore a radius that is not finite or lies within 1e-8 of zero, in which case
    // the default 0 stays. A major radius of 10 with ratio 0.25 gives a minor radius of 2.5.
    e->SetMajorRadius(majorRadius);
    e->SetMinorRadius(majorRadius * p.Ratio);
    // The point has to exist before Changed, which copies it back into Geometry.Center.
    e->AssignPts(&p.Center, 1);
    e->Changed();
    return e;
}

} // namespace

EllipseClass* EllipseClass::EllipseClassFromParams(const EllipseParams& params) {
    return FromValues(params, params.MajorAxis.Length());
}

EllipseClass* EllipseClass::EllipseClassFromImport(const EllipseParams& params,
                                                   double majorRadius) {
    return FromValues(params, majorRadius);
}

// ---- accessors ------------------------------------------------------------------------------

void EllipseClass::SetAxes(const Pt3D* pair) {
    if (!pair)
        return;
    Geometry.XAxis = pair[0];
    Geometry.YAxis = pair[1];
}

// The order of the factors fixes the sense in which the angles run. Negating YAxis, as Reverse
// does, turns the normal round.
Pt3D EllipseClass::GetNormal() const { return Geometry.XAxis.Cross(Geometry.YAxis); }

Pt3D EllipseClass::MajorAxisEndPoint() const {
    return Geometry.Center + Scaled(Geometry.XAxis, Geometry.MajorRadius);
}

int16_t EllipseClass::GetGeometry(Pt3D* centre, Pt3D* normal, Pt3D* xAxis, double* major,
                                  double* minor) const {
    if (centre)
        *centre = Geometry.Center;
    if (normal)
        *normal = GetNormal().GetNormalized();
    if (xAxis)
        *xAxis = Geometry.XAxis;
    if (major)
        *major = Geometry.MajorRadius;
    if (minor)
        *minor = Geometry.MinorRadius;
    return 1;
}

bool EllipseClass::IsFullEllipse() const {
    // The absolute value lets a span that runs downwards count too. From 0 to 359.9995 is a whole
    // ellipse, from 0 to 359 an arc.
    return std::fabs(Geometry.EndAngle - Geometry.StartAngle) > 359.999;
}

double EllipseClass::AngleOfPoint(const Pt3D& p) const {
    // A polar angle, not the parameter angle that StartAngle and EndAngle hold. With radii 2 and
    // 1, the point at parameter 45 is about (1.414, 0.707), and its polar angle is about 26.6.
    const Pt3D ref = Geometry.Center + Geometry.XAxis;
    const Pt3D n = GetNormal();
    return AngleAroundAxis(&ref, &Geometry.Center, &p, &n);
}

double EllipseClass::ParamAngleOfPoint(const Pt3D& p, double a) const {
    const double ra = std::fabs(Geometry.MajorRadius), rb = std::fabs(Geometry.MinorRadius);
    const Pt3D x = Geometry.XAxis.GetNormalized(), y = Geometry.YAxis.GetNormalized();
    if (!(ra > 1e-12) || !(rb > 1e-12) || x.Length() == 0.0 || y.Length() == 0.0)
        return a;  // no ellipse to measure on: the polar angle
    const Pt3D d = p - Geometry.Center;
    // Dividing each coordinate by its radius maps the ellipse onto a unit circle, where the angle
    // is the parameter. For (1.414, 0.707) with radii 2 and 1 both quotients are 0.707, giving 45.
    // An offset out of the plane drops out in the dot products.
    double t = std::atan2(d.Dot(y) / rb, d.Dot(x) / ra) * MATH_RAD_TO_DEG;
    if (t < 0.0)
        t += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360; this keeps the result below 360.
    if (t >= 360.0)
        t -= 360.0;
    return t;
}

Pt3D EllipseClass::PointAtAngle(double degrees) const {
    // The inverse of ParamAngleOfPoint for points on the curve. Angles outside 0 to 360 work as
    // well, which the search in ClosestPoint relies on.
    const double r = degrees * MATH_DEG_TO_RAD;
    return Geometry.Center + Geometry.XAxis.GetNormalized() * (Geometry.MajorRadius * std::cos(r)) +
           Geometry.YAxis.GetNormalized() * (Geometry.MinorRadius * std::sin(r));
}

// ---- editing setters --------------------------------------------------------------------------

void EllipseClass::SetMajorRadius(double r) {
    if (!std::isfinite(r) || std::fabs(r) <= 1e-8)
        return;
    Geometry.MajorRadius = r;
    // Without a point array the count is 0, each case skips its body, and the radius alone is
    // stored.
    const int n = Pts ? NumDefPts : 0;
    // A reference, so assigning c below updates Geometry.Center at once, without waiting for
    // Changed.
    Pt3D& c = Geometry.Center;
    const Pt3D& X = Geometry.XAxis;
    const Pt3D& Y = Geometry.YAxis;
    switch (Header.subtype) {
    case 1:
        if (n > 1) {
            // P0 stays and the side along X gets length 2r, so the centre moves. With world axes,
            // P0 (0,0), P1 (8,6) and r = 5, the foot is (0,6), P1 becomes (10,6) and the centre
            // (5,3).
            const Pt3D f = FootOnLine(Pts[1], Pts[0], Y);
            Pts[1] = f + Scaled(Pts[1] - f, 2.0 * r);
            c = Mid(Pts[0], Pts[1]);
        }
        break;
    case 2:
        // P1 onto the X axis at r; the corner P2 keeps its place beside P1, so that the
        // parallelogram keeps its second half-side.
        if (n > 2) {
            const Pt3D f = FootOnLine(Pts[1], c, X);
            const Pt3D moved = c + Scaled(f - c, r);
            // P2 goes first, because its shift is measured from the old P1, which the next line
            // overwrites.
            Pts[2] = Pts[2] + (moved - Pts[1]);
            Pts[1] = moved;
        }
        break;
    case 4:
        if (n > 2) {
            // The second side is saved before P1 moves and then put back on the new P1, so only
            // the first side changes length. P0 stays, and the centre follows the new diagonal.
            const Pt3D d = Pts[2] - Pts[1];
            Pts[1] = Pts[0] + Scaled(Pts[1] - Pts[0], 2.0 * r);
            Pts[2] = Pts[1] + d;
            c = Mid(Pts[0], Pts[2]);
        }
        break;
    case 6:
        if (n > 1) {
            const Pt3D f = FootOnLine(Pts[1], c, X);
            // h is the centre plus P1's offset along Y, so only the X part is rescaled. With
            // centre (0,0), P1 (4,3) and r = 6, h is (0,3) and P1 becomes (6,3).
            const Pt3D h = Pts[1] - (f - c);
            Pts[1] = h + Scaled(f - c, r);
        }
        break;
    default:
        break;
    }
}

void EllipseClass::SetMinorRadius(double r) {
    if (!std::isfinite(r) || std::fabs(r) <= 1e-8)
        return;
    Geometry.MinorRadius = r;
    const int n = Pts ? NumDefPts : 0;
    Pt3D& c = Geometry.Center;
    const Pt3D& X = Geometry.XAxis;
    const Pt3D& Y = Geometry.YAxis;
    switch (Header.subtype) {
    case 1:
        if (n > 1) {
            // The counterpart of the major case: P0 (0,0), P1 (8,6) and r = 4 give the foot (8,0),
            // P1 (8,8) and centre (4,4).
            const Pt3D f = FootOnLine(Pts[1], Pts[0], X);
            Pts[1] = f + Scaled(Pts[1] - f, 2.0 * r);
            c = Mid(Pts[0], Pts[1]);
        }
        break;
    case 2:
        // The corner P2 at r from P1 along the Y axis (the half-side P2 - P1).
        if (n > 2) {
            const Pt3D f = FootOnLine(Pts[2], Pts[1], Y);
            Pts[2] = Pts[1] + Scaled(f - Pts[1], r);
        }
        break;
    case 4:
        if (n > 2) {
            // Here 2r is the height of P2 over the line of the first side, not the length of the
            // second side. P0 and P1 stay, so a slanted second side changes its slope.
            const Pt3D f = FootOnLine(Pts[2], Pts[0], Pts[1] - Pts[0]);
            Pts[2] = f + Scaled(Pts[2] - f, 2.0 * r);
            c = Mid(Pts[0], Pts[2]);
        }
        break;
    case 6:
        if (n > 1) {
            const Pt3D f = FootOnLine(Pts[1], c, X);
            Pts[1] = f + Scaled(Pts[1] - f, r);
        }
        break;
    default:
        break;
    }
}

void EllipseClass::MoveCenterTo(const Pt3D& c) {
    // The shift must be taken while Geometry.Center is still the old centre. The kernel edge is
    // not rebuilt here; that takes a call of Changed.
    const Pt3D d = c - Geometry.Center;
    const int n = Pts ? NumDefPts : 0;
    switch (Header.subtype) {
    case 1:
        for (int i = 0; i < 2 && i < n; ++i)
            Pts[i].Add(d);
        break;
    case 2:
        if (n > 0)
            Pts[0] = c;
        for (int i = 1; i < 3 && i < n; ++i)
            Pts[i].Add(d);
        break;
    case 4:
        for (int i = 0; i < 3 && i < n; ++i)
            Pts[i].Add(d);
        break;
    case 5:
    case 6:
        if (n > 0)
            Pts[0] = c;
        if (Header.subtype == 6 && n > 1)
            Pts[1].Add(d);
        break;
    // With no points tied to the centre, storing the new centre is the whole move.
    default:
        break;
    }
    Geometry.Center = c;
}

// ---- regeneration -------------------------------------------------------------------------------

bool EllipseClass::ConjugateDiameters(Pt3D* centre, Pt3D* u, Pt3D* v) const {
    if (!Pts || NumDefPts < 3)
        return false;
    // Subtype 2 starts at the centre, so its differences are half-sides already; the other branch
    // halves full sides. Points (4,3), (8,3), (8,6) as subtype 2 and (0,0), (8,0), (8,6) as
    // subtype 4 both give centre (4,3), u (4,0) and v (0,3). Callers must have checked that the
    // subtype is 2 or 4.
    if (Header.subtype == 2) {
        *centre = Pts[0];
        *u = Pts[1] - Pts[0];
        *v = Pts[2] - Pts[1];
    } else {
        *centre = Mid(Pts[0], Pts[2]);
        *u = (Pts[1] - Pts[0]) * 0.5;
        *v = (Pts[2] - Pts[1]) * 0.5;
    }
    return true;
}

int16_t EllipseClass::Changed() {
    // The old primitive goes first, so it is gone even when the link update below fails and
    // Geometry stays unchanged.
    ReleasePrimitive();
    if (!LinkMgr::UpdateDependents(this)) {
        if (gDocument)
            gDocument->propagationState = 0;
        return 0;
    }
    const int n = Pts ? NumDefPts : 0;
    EllipseGeometry& g = Geometry;
    switch (Header.subtype) {
    case 1:
        // The axes are inputs here and in subtype 6: points alone do not fix them. P0 (0,0) and P1
        // (10,6) with world axes give centre (5,3), minor radius 3 and major radius 5.
        if (n > 1) {
            g.Center = Mid(Pts[0], Pts[1]);
            g.MinorRadius = Pt3DDistance(g.Center, FootOnLine(g.Center, Pts[0], g.XAxis));
            g.MajorRadius = Pt3DDistance(g.Center, FootOnLine(g.Center, Pts[1], g.YAxis));
        }
        break;
    case 2:
    case 4: {
        // The inscribed ellipse c + u cos t + v sin t: its principal axes straight from the
        // conjugate semi-diameters. The shorter axis is X unless the second side is the
        // shorter one; X points to P1's side, and the normal is that of P0 -> P1 -> P2.
        Pt3D c, u, v, major, minor;
        if (!ConjugateDiameters(&c, &u, &v) ||
            !KernelConjugateEllipseAxes(u, v, &major, &minor, nullptr))
            break;
        const double side01 = Pt3DDistance(Pts[0], Pts[1]);
        const double side12 = Pt3DDistance(Pts[1], Pts[2]);
        // This keeps X with the first side of a rectangle. Sides 8 and 10 give semi-axes 4 and 5;
        // the second side is not shorter, so X takes the axis of length 4, and MajorRadius becomes
        // 4 with MinorRadius 5.
        Pt3D x = side12 < side01 ? major : minor;
        const Pt3D toP1 = Pts[1] - c;
        // When X is practically perpendicular to the direction of P1, the sign of that product is
        // rounding noise, so u decides instead.
        if (x.Dot(toP1) < 0.0 || (std::fabs(x.Dot(toP1)) <= 1e-14 && x.Dot(u) < 0.0))
            x.Negate();
        const double along = x.Length();
        const double across = (side12 < side01 ? minor : major).Length();
        const Pt3D normal = u.Cross(v).GetNormalized();
        g.Center = c;
        g.XAxis = x.GetNormalized();
        // Y is built from the normal and X, so the sign of the other principal axis does not
        // matter and X x Y agrees with u x v.
        g.YAxis = normal.Cross(g.XAxis).GetNormalized();
        g.MajorRadius = along;
        g.MinorRadius = across;
        break;
    }
    case 5:
        if (n > 0)
            g.Center = Pts[0];
        break;
    case 6:
        if (n > 1) {
            g.Center = Pts[0];
            g.MinorRadius = Pt3DDistance(g.Center, FootOnLine(Pts[1], g.Center, g.YAxis));
            g.MajorRadius = Pt3DDistance(g.Center, FootOnLine(Pts[1], g.Center, g.XAxis));
        }
        break;
    default:
        break;
    }
    return GEI_RefreshChangedCurve(this) ? 1 : 0;
}

// ---- record -----------------------------------------------------------------------------------

int16_t EllipseClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    // ReadData takes the fields in exactly this order, so both must change together. The record
    // holds Geometry alone; subtype and definition points are not written here.
    const int64_t start = STRM_BeginBlock(s, type);
    STRM_WriteShort(s, type, kEllipseFormat);
    STRM_WriteGroupBegin(s, type, "Ellipse");
    STRM_WriteGroupBegin(s, type, "Major/Minor Radius");
    STRM_WriteDouble(s, type, Geometry.MajorRadius);
    STRM_WriteDouble(s, type, Geometry.MinorRadius);
    STRM_WriteGroupEnd(s, type);
    STRM_WriteGroupBegin(s, type, "Start/End Angle");
    STRM_WriteDouble(s, type, Geometry.StartAngle);
    STRM_WriteDouble(s, type, Geometry.EndAngle);
    STRM_WriteGroupEnd(s, type);
    Geometry.Center.WriteGroup(s, type, "Center");
    Geometry.XAxis.WriteGroup(s, type, "X-Axis");
    Geometry.YAxis.WriteGroup(s, type, "Y-Axis");
    STRM_WriteByte(s, type, Geometry.ReverseNormal);
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t EllipseClass::ReadData(DocumentStream* s, uint8_t type) {
    if (type == STRM_RAW_BINARY || !s)
        return ENT_RECORD_DROP;
    STRM_ReadBlockLength(s, type);
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || format != kEllipseFormat)
        return ENT_RECORD_DROP;
    // Read into a copy: a damaged record leaves the ellipse as it was.
    EllipseGeometry g = Geometry;
    // Two groups open in a row: the outer "Ellipse" and the radii inside it. The outer one is
    // closed only after the values have passed the checks.
    STRM_ReadGroupBegin(s, type);
    STRM_ReadGroupBegin(s, type);
    g.MajorRadius = STRM_ReadDouble(s, type);
    g.MinorRadius = STRM_ReadDouble(s, type);
    STRM_ReadGroupEnd(s, type);
    bool ok = !s->LastReadFailed();
    if (ok) {
        STRM_ReadGroupBegin(s, type);
        g.StartAngle = STRM_ReadDouble(s, type);
        g.EndAngle = STRM_ReadDouble(s, type);
        STRM_ReadGroupEnd(s, type);
        ok = !s->LastReadFailed();
    }
    if (ok) {
        g.Center.ReadGroup(s, type, "Center");
        ok = !s->LastReadFailed();
    }
    if (ok) {
        g.XAxis.ReadGroup(s, type, "X-Axis");
        ok = !s->LastReadFailed();
    }
    if (ok) {
        g.YAxis.ReadGroup(s, type, "Y-Axis");
        ok = !s->LastReadFailed();
    }
    if (ok) {
        g.ReverseNormal = STRM_ReadByte(s, type);
        ok = !s->LastReadFailed();
    }
    ok = ok && std::isfinite(g.MajorRadius) && std::isfinite(g.MinorRadius) &&
         std::isfinite(g.StartAngle) && std::isfinite(g.EndAngle) && AllFinite(g.Center) &&
         AllFinite(g.XAxis) && AllFinite(g.YAxis);
    if (!ok) {
        Log::Warning("A damaged ellipse record was not taken.");
        return ENT_RECORD_DROP;
    }
    STRM_ReadGroupEnd(s, type);
    Geometry = g;
    return ENT_RECORD_DONE;
}

// ---- undo -------------------------------------------------------------------------------------

int16_t EllipseClass::UndoAction(int16_t kind, int32_t argument) {
    const EllipseGeometry g = Geometry;
    // The snapshot type named in the restore function must stay the type of g, or the stored bytes
    // would be read back as a different layout.
    return RecordEntityUndo(
        this, kind, argument, &g, sizeof g,
        &RestoreEntitySnapshot<EllipseClass, EllipseGeometry, QEN_ELLIPSE,
                               &EllipseClass::RestoreGeometry>);
}

// ---- copies and transforms --------------------------------------------------------------------

EntData* EllipseClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) EllipseClass();
    if (!copy)
        return nullptr;
    if (NumDefPts <= 0 || !Pts)
        return copy;  // the defaults, untransformed
    copy->AssignPts(Pts, NumDefPts);
    // A short count means the points could not all be taken. Nothing else holds the copy yet, so
    // it is deleted here.
    if (copy->NumDefPts != NumDefPts) {
        delete copy;
        return nullptr;
    }
    // Geometry and header must be in place before Transform, which moves the centre and axes and
    // looks at the subtype to decide whether to scale the radii.
    copy->Geometry = Geometry;
    FlagData::Copy(&copy->Header, &Header);
    const Matrix3D identity;
    // Run even for the identity, since Transform ends in Changed, which builds the copy's own
    // edge.
    copy->Transform(XFORM_ALL_POINTS, transform ? transform : &identity);
    return copy;
}

int16_t EllipseClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    ReleasePrimitive();
    if (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts)
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Only the translation row is used, so a rotation or scale in the matrix has no effect on
        // this path. Indices outside the point array are skipped, and Changed then derives the
        // geometry from the moved points.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            if (k >= 0 && k < NumDefPts)
                Pts[k].Add(move);
        }
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
        Geometry.Center = TransformPoint(&Geometry.Center, matrix);
        TransformVectors(1, &Geometry.XAxis, matrix);
        TransformVectors(1, &Geometry.YAxis, matrix);
        // A parallelogram ellipse has its size in its points alone.
        if (matrix->GetType() == MATRIX_SCALE && Header.subtype != 2 && Header.subtype != 4) {
            // The points are scaled already, but the setters impose an absolute size, so nothing
            // is scaled twice. A 10 by 6 rectangle scaled by 2 is 20 by 12 by now; the radius goes
            // from 5 to 10, and the side is set to 20 again.
            SetMajorRadius(Geometry.MajorRadius * matrix->GetScale());
            SetMinorRadius(Geometry.MinorRadius * matrix->GetScale());
        }
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}
