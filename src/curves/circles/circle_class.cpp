// The circle entity: constructors, accessors, the editing setters that move definition points by
// subtype, the "Circle" record, the undo snapshot, copies and transforms.
#include "curves/circles/circle_class.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "base/log.h"
#include "base/numeric_helpers.h"
#include "curves/curve_utils.h"
#include "document/document.h"
#include "document/stream/document_stream.h"
#include "document/undo/entity_undo.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "math/plane_geometry.h"
#include "math/point_geometry.h"

// Keeps a circle in two forms that must agree: the definition points, whose meaning depends on the
// subtype, and the geometry values (centre, radius, axes, angles). Constructors and transforms
// update both and finish with Changed(), while the editing setters adjust them without calling it.
// CircleGeometry carries the values as one block between the record reader, the undo snapshot and
// copies, which is why it must stay copyable as bytes.
static_assert(std::is_trivially_copyable_v<CircleGeometry>, "the snapshot is copied as bytes");

namespace {

// The current record format; format 1 has no start and end angles.
constexpr int16_t kCircleFormat = 2;

Pt3D TurnAbout(const Pt3D& p, const Pt3D& centre, const Pt3D& axis, double degrees) {
    // The axis passes through centre, so the distance from p to the centre is kept.
    Matrix3D turn;
    MakeAxisRotation(&centre, axis, degrees, &turn);
    return TransformPoint(&p, &turn);
}

bool AllFinite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

} // namespace

// ---- construction ---------------------------------------------------------------------------

CircleClass::CircleClass() {
    // The other constructors delegate here, so the type is set in one place and subtype 0 stands
    // until they choose their own.
    SetType(QEN_CIRCLE);
    SetSubType(0);
    ReverseNormals = 0;
}

CircleClass::CircleClass(const Pt3D& c, double r) : CircleClass() {
    SetSubType(2);
    Center = c;
    Radius = r;
    // The order is centre, then rim point; SetRadius for subtype 2 measures from the first to the
    // second. The plane here is the default one.
    const Pt3D pts[2] = {c, (c + (XAxis * r))};
    AssignPts(pts, 2);
    Changed();
}

CircleClass::CircleClass(const Pt3D& c, double r, const Pt3D& n) : CircleClass() {
    DefineFull(c, r, n);
}

void CircleClass::DefineFull(const Pt3D& c, double r, const Pt3D& n) {
    SetSubType(2);
    Center = c;
    Radius = r;
    // The frame comes before the points, because the rim point is laid out along the X axis that
    // SetFrame derives from the normal.
    SetFrame(n);
    const Pt3D pts[2] = {c, (c + (XAxis * r))};
    AssignPts(pts, 2);
    Changed();
}

CircleClass::CircleClass(const Pt3D& c, double r, const Pt3D& n, const Pt3D& xAxis,
                         double startAngle, double endAngle)
    : CircleClass() {
    DefineArc(c, r, n, xAxis, startAngle, endAngle);
}

CircleClass* CircleClass::AtQuality(uint8_t quality, const Pt3D& c, double r, const Pt3D& n) {
    auto* circle = new (std::nothrow) CircleClass();
    if (circle) {
        // The quality is set before DefineFull, which ends in Changed(), so it is already in place
        // when that runs. The result is null if allocation fails.
        circle->Header.displayQuality = quality;
        circle->DefineFull(c, r, n);
    }
    return circle;
}

CircleClass* CircleClass::AtQuality(uint8_t quality, const Pt3D& c, double r, const Pt3D& n,
                                    const Pt3D& xAxis, double startAngle, double endAngle) {
    auto* circle = new (std::nothrow) CircleClass();
    if (circle) {
        // As for the full circle, the quality must precede the definition because DefineArc ends
        // in Changed().
        circle->Header.displayQuality = quality;
        circle->DefineArc(c, r, n, xAxis, startAngle, endAngle);
    }
    return circle;
}

void CircleClass::DefineArc(const Pt3D& c, double r, const Pt3D& n, const Pt3D& xAxis,
                            double startAngle, double endAngle) {
    SetSubType(9);
    Center = c;
    Radius = r;
    // A normal of no length leaves the present plane in force.
    if (Pt3D unit = n.GetNormalized(); unit.Length() > 0.0)
        Normal = unit;
    XAxis = xAxis;
    StartAngle = startAngle;
    EndAngle = endAngle;
    // The axis is scaled to r here, so its own length does not affect the points. With r = 5 along
    // +X, a normal of +Z and a start angle of 90, the start point is (5, 0, 0) turned to (0, 5,
    // 0).
    const Pt3D rim = c + Pt3DScaleToLength(&xAxis, r);
    const Pt3D pts[3] = {c, TurnAbout(rim, c, Normal, startAngle),
                         TurnAbout(rim, c, Normal, endAngle)};
    AssignPts(pts, 3);
    Changed();
}

CircleClass::CircleClass(uint8_t k, const Pt3D& A, const Pt3D& c, const Pt3D& B, const Pt3D& D,
                         const Pt3D& n)
    : CircleClass() {
    SetSubType(k);
    StartAngle = 0.0;
    EndAngle = 180.0;
    Angle = 180.0;
    Center = c;
    // The radius comes from the start point B alone; D is stored as the end without being checked
    // against it.
    Radius = Pt3DDistance(&B, &c);
    SetFrame(n);  // a normal of no length keeps the default plane
    Pt3D pts[3];
    // The subtype decides what each slot means. Subtypes 2 and 9 store centre, start, end; 3, 8
    // and 10 store start, defining point, end. The getters and setters below rely on these
    // positions.
    if (k == 2 || k == 9) {
        pts[0] = c;
        pts[1] = B;
        pts[2] = D;
    } else if (k == 3 || k == 8 || k == 10) {
        pts[0] = B;
        pts[1] = A;
        pts[2] = D;
    }
    AssignPts(pts, 3);
    Changed();
}

CircleClass* CircleClass::CircleClassFromDef(uint8_t subtype, const Pt3D& definition,
                                             const Pt3D& centre, const Pt3D& start,
                                             const Pt3D& end, const Pt3D& normal) {
    return new (std::nothrow) CircleClass(subtype, definition, centre, start, end, normal);
}

CircleClass::~CircleClass() = default;

// ---- accessors --------------------------------------------------------------------------------

void CircleClass::SetAngle(double a) {
    // A sweep smaller than 0.0001 either way is ignored and the old one stays; so is NaN, which
    // fails the comparison. Negative sweeps are accepted.
    if (std::fabs(a) >= 0.0001)
        Angle = a;
}

Pt3D* CircleClass::GetXAxis(Pt3D* out) const {
    if (out)
        *out = XAxis;
    return out;
}

Pt3D* CircleClass::GetNormal(Pt3D* out) const {
    if (out)
        *out = Normal;
    return out;
}

Pt3D* CircleClass::GetCenter(Pt3D* out) const {
    if (out)
        *out = Center;
    return out;
}

void CircleClass::SetFrame(const Pt3D& n) {
    const Pt3D unit = n.GetNormalized();
    if (unit.Length() <= 0.0)
        return;  // no plane: keep the one the circle has
    Normal = unit;
    // The X axis is chosen anew from the normal, so an earlier X axis, and with it the zero of the
    // angles, is lost.
    MakeFrameFromNormal(Normal, &XAxis, nullptr);
}

void CircleClass::SetAxesFrom(const Pt3D* frame) {
    if (!frame)
        return;
    // The frame must hold three vectors. The middle one is skipped, as the Y direction follows
    // from the other two.
    XAxis = frame[0];
    Normal = frame[2];
}

void CircleClass::GetParams(Pt3D* center, Pt3D* normal, double* radius, double* startAngle,
                            double* endAngle) const {
    if (center)
        *center = Center;
    if (normal)
        *normal = Normal;
    if (radius)
        *radius = Radius;
    if (startAngle)
        *startAngle = StartAngle;
    if (endAngle)
        *endAngle = EndAngle;
}

CircleGeometry CircleClass::GetGeometry() const {
    // The values are matched to the struct by position, so this order must follow its fields;
    // neighbouring doubles such as the two angles would swap without an error.
    return CircleGeometry{Angle, XAxis, Normal, Radius, Center, ReverseNormals, StartAngle,
                          EndAngle};
}

void CircleClass::SetGeometry(const CircleGeometry& g) {
    // Sets the values alone: the points stay as they are and Changed() is not called, so a caller
    // that needs a rebuild must ask for it.
    Angle = g.Angle;
    XAxis = g.XAxis;
    Normal = g.Normal;
    Radius = g.Radius;
    Center = g.Center;
    ReverseNormals = g.ReverseNormals;
    StartAngle = g.StartAngle;
    EndAngle = g.EndAngle;
}

Pt3D CircleClass::RimPoint(double degrees) const {
    const Pt3D rim = Center + Pt3DScaleToLength(&XAxis, Radius);
    // Zero degrees skips the rotation and so returns the reference point free of rounding from the
    // matrix.
    if (degrees == 0.0)
        return rim;
    return TurnAbout(rim, Center, Normal, degrees);
}

double CircleClass::AngleOf(const Pt3D& q) const {
    // The reference point marks only the zero direction, so it need not lie on the rim.
    const Pt3D ref = Center + XAxis;
    return AngleAroundAxis(&ref, &Center, &q, &Normal);
}

bool CircleClass::IsFullCircle() const { return std::fabs(Angle - 360.0) <= MATH_ANGLE_TOL; }

Pt3D CircleClass::GetStartPoint() const {
    const int n = NumDefPts;
    // Arcs with a stored start return that point, from slot 0 or slot 1 by subtype. Subtype 9
    // computes it from StartAngle, and 1, 2 and 7 use the rim at zero. A missing point gives a
    // default one instead of a read past the array.
    switch (Header.subtype) {
    case 3: case 4: case 8: case 10:
        return n > 0 ? Pts[0] : Pt3D();
    case 5: case 6:
        return n > 1 ? Pts[1] : Pt3D();
    case 9:
        return RimPoint(StartAngle);
    case 1: case 2: case 7:
        return RimPoint(0.0);
    default:
        return Pt3D();
    }
}

Pt3D CircleClass::GetEndPoint() const {
    const int n = NumDefPts;
    switch (Header.subtype) {
    case 3: case 4: case 8: case 10: case 6:
        return n > 2 ? Pts[2] : Pt3D();
    // Subtype 5 takes its end from EndAngle and not from a point, which is why SetEndPoint turns a
    // point into an angle for it.
    case 5: case 9:
        return RimPoint(EndAngle);
    // The same rim point as the start, since these subtypes close on themselves.
    case 1: case 2: case 7:
        return RimPoint(0.0);
    default:
        return Pt3D();
    }
}

void CircleClass::GetStartEndPoints(Pt3D* start, Pt3D* end) const {
    if (start)
        *start = GetStartPoint();
    if (end)
        *end = GetEndPoint();
}

// ---- editing setters --------------------------------------------------------------------------

void CircleClass::MoveCenterTo(const Pt3D& p) {
    const Pt3D d = Pt3DSubtract(&p, &Center);
    // Each definition point takes the same shift as the centre, so radius, axes and angles remain
    // valid.
    for (int32_t i = 0; i < NumDefPts && Pts; ++i)
        Pts[i].Add(d);
    Center = p;
}

void CircleClass::SetRadius(double r) {
    // Kept so that a radius too small for the chord can be undone below.
    const double old = Radius;
    Radius = r;
    const Pt3D c = Center;
    const int n = Pts ? NumDefPts : 0;
    switch (Header.subtype) {
    case 2: case 5: case 6: case 9:
        // The rim point slides along its own ray from the centre in slot 0, so its direction
        // survives.
        if (n > 1)
            Pts[1] = Pts[0] + (Pt3DSubtract(&Pts[1], &Pts[0]).GetNormalized() * r);
        break;
    case 3:
        // All three points lie on the rim and move radially, which keeps their angles about the
        // centre.
        for (int i = 0; i < 3 && i < n; ++i)
            Pts[i] = c + (Pt3DSubtract(&Pts[i], &c).GetNormalized() * r);
        break;
    case 4: case 8: {
        if (n < 3)
            break;
        // Both ends stay fixed and only the middle point moves. With ends 6 apart, a radius of 2
        // is refused because 4 < 6.
        const double d = Pt3DDistance(&Pts[0], &Pts[2]);
        if (2.0 * r < d) {
            Radius = old;  // the chord does not fit: nothing moves
            break;
        }
        Pt3D m;
        Pt3DLerp(0.5, &Pts[0], &Pts[2], &m);
        Pt3D away = Pt3DSubtract(&m, &c);
        if (away.Length() < 1e-9)  // a half circle: stay on the side of the present arc
            away = Pt3DSubtract(&Pts[1], &m);
        // The height of the arc over its chord: r = 5 and d = 6 give 5 - sqrt(25 - 9) = 1, so the
        // middle point lands 1 from the chord's middle. The test above keeps the root's argument
        // from going negative, apart from rounding.
        const double sagitta = r - SafeSqrt(r * r - d * d / 4.0);
        Pts[1] = m + Pt3DScaleToLength(&away, sagitta);
        break;
    }
    case 7:
        // The two points are opposite ends of a diameter, so r = 3 puts them 6 apart with the
        // first held still.
        if (n > 1)
            Pts[1] = Pts[0] + (Pt3DSubtract(&Pts[1], &Pts[0]).GetNormalized() * 2.0 * r);
        break;
    case 10:
        if (n > 2) {
            // The handle is saved as an offset from the start and added back after the start has
            // moved, so the tangent keeps its direction and length.
            const Pt3D handle = Pt3DSubtract(&Pts[1], &Pts[0]);
            Pt3D v0 = Pt3DSubtract(&Pts[0], &c), v2 = Pt3DSubtract(&Pts[2], &c);
            Pts[0] = c + Pt3DScaleToLength(&v0, r);
            Pts[1] = Pts[0] + handle;
            Pts[2] = c + Pt3DScaleToLength(&v2, r);
        }
        break;
    default:
        break;
    }
}

void CircleClass::SetStartPoint(const Pt3D& p) {
    const uint8_t k = Header.subtype;
    // Moves the stored point only; StartAngle, Center and Radius keep their values here.
    if ((k == 4 || k == 8 || k == 10) && NumDefPts > 0 && Pts)
        Pts[0] = p;
    else if ((k == 5 || k == 6 || k == 9) && NumDefPts > 1 && Pts)
        Pts[1] = p;
}

void CircleClass::SetEndPoint(const Pt3D& p) {
    const uint8_t k = Header.subtype;
    const int n = Pts ? NumDefPts : 0;
    if ((k == 4 || k == 8 || k == 10) && n > 2) {
        Pts[2] = p;
    } else if (k == 5 && n > 1) {
        // With no stored end point, p becomes two angles: EndAngle counted from the X axis, and
        // the sweep counted from the start point.
        EndAngle = AngleOf(p);
        Angle = AngleAroundAxis(&Pts[1], &Center, &p, &Normal);
    } else if ((k == 6 || k == 9) && n > 2) {
        Pt3D mid;
        // The middle is taken from the present arc before a point moves. The circle through start,
        // middle and new end then keeps the arc's general bulge.
        if (!Evaluate(1, 0.5, &mid, nullptr))
            return;
        Pt3D centre;
        double radius = 0.0;
        // Without a circle through the three points, neither the centre point nor the end moves.
        if (CircleThrough3Points(Normal, Pts[1], mid, p, &centre, &radius)) {
            Pts[0] = centre;
            Pts[2] = p;
        }
    }
}

void CircleClass::SetStartAngle(double a) {
    StartAngle = a;
    // Computed from the current centre, radius and axes, so those must be right before this call.
    const Pt3D q = RimPoint(a);
    const uint8_t k = Header.subtype;
    const int n = Pts ? NumDefPts : 0;
    if ((k == 4 || k == 8) && n > 0) {
        Pts[0] = q;
    } else if ((k == 5 || k == 6 || k == 9) && n > 1) {
        Pts[1] = q;
    } else if (k == 10 && n > 1) {
        Pts[0] = q;
        // The handle is rebuilt at a right angle to the radius. With centre at the origin, normal
        // +Z and start (5, 0, 0), it goes to (5, 5, 0).
        Pts[1] = q + Cross(Normal, Pt3DSubtract(&q, &Center));
    }
}

void CircleClass::SetEndAngle(double a) {
    EndAngle = a;
    const uint8_t k = Header.subtype;
    // Subtype 5 is absent because its end is read from EndAngle, which is already set.
    if ((k == 4 || k == 6 || k == 8 || k == 9 || k == 10) && NumDefPts > 2 && Pts)
        Pts[2] = RimPoint(a);
}

// ---- record -----------------------------------------------------------------------------------

namespace {

void WriteDoubleItem(DocumentStream* s, uint8_t type, const char* label, double v) {
    STRM_WriteGroupBegin(s, type, label);
    STRM_WriteDouble(s, type, v);
    STRM_WriteGroupEnd(s, type);
}

bool ReadDoubleItem(DocumentStream* s, uint8_t type, double* v) {
    STRM_ReadGroupBegin(s, type);
    *v = STRM_ReadDouble(s, type);
    // A value counts only if the read succeeded and the number is finite, so infinity and NaN are
    // treated as damage. The group is closed in either case.
    const bool ok = !s->LastReadFailed() && std::isfinite(*v);
    STRM_ReadGroupEnd(s, type);
    return ok;
}

bool ReadPointItem(DocumentStream* s, uint8_t type, const char* label, Pt3D* p) {
    p->ReadGroup(s, type, label);
    // Applies the same rule as for a double to all three coordinates.
    return !s->LastReadFailed() && AllFinite(*p);
}

} // namespace

int16_t CircleClass::WriteData(DocumentStream* s, uint8_t type, int16_t /*formatVersion*/) {
    const int64_t start = STRM_BeginBlock(s, type);
    // The format number goes first, so the reader can decide which items follow. The order of the
    // items below is part of the format and must match ReadData step for step.
    STRM_WriteShort(s, type, kCircleFormat);
    STRM_WriteGroupBegin(s, type, "Circle");
    WriteDoubleItem(s, type, "Angle", Angle);
    XAxis.WriteGroup(s, type, "XAxis");
    Normal.WriteGroup(s, type, "Normal");
    WriteDoubleItem(s, type, "Radius", Radius);
    Center.WriteGroup(s, type, "Center");
    STRM_WriteGroupBegin(s, type, "ReverseNormals");
    STRM_WriteByte(s, type, ReverseNormals);
    STRM_WriteGroupEnd(s, type);
    WriteDoubleItem(s, type, "StartAngle", StartAngle);
    WriteDoubleItem(s, type, "EndAngle", EndAngle);
    STRM_WriteGroupEnd(s, type);
    STRM_EndBlock(s, type, start);
    return ENT_RECORD_DONE;
}

int16_t CircleClass::ReadData(DocumentStream* s, uint8_t type) {
    // Raw binary streams are turned away before anything is read.
    if (type == STRM_RAW_BINARY || !s)
        return ENT_RECORD_DROP;
    STRM_ReadBlockLength(s, type);
    const int16_t format = STRM_ReadShort(s, type);
    if (s->LastReadFailed() || (format != 1 && format != 2))
        return ENT_RECORD_DROP;
    // Everything is read into a copy first: a damaged record changes nothing.
    CircleGeometry g = GetGeometry();
    STRM_ReadGroupBegin(s, type);
    // Each later read runs only while ok holds, so the first bad item stops the chain.
    bool ok = ReadDoubleItem(s, type, &g.Angle);
    ok = ok && ReadPointItem(s, type, "XAxis", &g.XAxis);
    ok = ok && ReadPointItem(s, type, "Normal", &g.Normal);
    ok = ok && ReadDoubleItem(s, type, &g.Radius);
    ok = ok && ReadPointItem(s, type, "Center", &g.Center);
    if (ok) {
        STRM_ReadGroupBegin(s, type);
        g.ReverseNormals = STRM_ReadByte(s, type);
        ok = !s->LastReadFailed();
        STRM_ReadGroupEnd(s, type);
    }
    // Format 1 ends before the angles, so g keeps the ones this circle already had.
    if (ok && format == 2) {
        ok = ReadDoubleItem(s, type, &g.StartAngle);
        ok = ok && ReadDoubleItem(s, type, &g.EndAngle);
    }
    if (!ok) {
        Log::Warning("A damaged circle record was not taken.");
        return ENT_RECORD_DROP;
    }
    STRM_ReadGroupEnd(s, type);
    // The first change to the circle's geometry; each failure has returned before this point.
    SetGeometry(g);
    if (format == 1 && Header.subtype == 4) {
        // Old three-point arcs stored no usable X axis: rebuild it and the geometry.
        SetFrame(Normal);
        Changed();
        // The extents belonged to the old geometry; clearing the pointer after the delete keeps it
        // from dangling.
        delete Extents;
        Extents = nullptr;
    }
    return ENT_RECORD_DONE;
}

// ---- undo -------------------------------------------------------------------------------------

int16_t CircleClass::UndoAction(int16_t kind, int32_t argument) {
    const CircleGeometry g = GetGeometry();
    // The snapshot holds the values as they are now, so this must run before the edit it is to
    // undo. The template arguments fix the type, and restoring goes through SetGeometry.
    return RecordEntityUndo(
        this, kind, argument, &g, sizeof g,
        &RestoreEntitySnapshot<CircleClass, CircleGeometry, QEN_CIRCLE, &CircleClass::SetGeometry>);
}

// ---- copies and transforms --------------------------------------------------------------------

EntData* CircleClass::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new (std::nothrow) CircleClass();
    if (!copy)
        return nullptr;
    if (NumDefPts <= 0 || !Pts) {
        delete copy;
        return nullptr;
    }
    copy->AssignPts(Pts, NumDefPts);
    // A differing count shows that the points were not all taken, and the half-made copy is
    // dropped.
    if (copy->NumDefPts != NumDefPts) {
        delete copy;
        return nullptr;
    }
    // The geometry and header must be in place before Transform, which reads the subtype and
    // updates the radius, centre and axes.
    copy->SetGeometry(GetGeometry());
    FlagData::Copy(&copy->Header, &Header);
    // A plain copy also passes through Transform, with the identity, so that it gets the same
    // Changed() call as a moved one.
    const Matrix3D identity;
    copy->Transform(XFORM_ALL_POINTS, transform ? transform : &identity);
    return copy;
}

int16_t CircleClass::Transform(int16_t mode, const Matrix3D* matrix) {
    if (!matrix)
        return 0;
    ReleasePrimitive();
    // Without references or points there is nothing to move singly, so the whole circle is
    // transformed.
    if (NumRefs <= 0 || !Refs || NumDefPts <= 0 || !Pts)
        mode = XFORM_ALL_POINTS;
    if (mode == XFORM_REFS_ONLY) {
        // Only the translation row is used in this mode; a rotation or scale in the matrix has no
        // effect on the referenced points.
        const Pt3D move(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
        bool movedP0 = false, movedP1 = false;
        for (int32_t i = 0; i < NumRefs; ++i) {
            const int32_t k = Refs[i].index;
            // A reference to a point that does not exist is skipped, and the others still move.
            if (k < 0 || k >= NumDefPts)
                continue;
            Pts[k].Add(move);
            movedP0 = movedP0 || k == 0;
            movedP1 = movedP1 || k == 1;
        }
        // A tangent arc whose handle is hidden keeps its tangent when its start moves.
        if (Header.subtype == 10 && !(Header.displayFlags & 0x01) && movedP0 && !movedP1 &&
            NumDefPts > 1)
            Pts[1].Add(move);
    } else {
        TransformPoints(NumDefPts, Pts, matrix);
        TransformVectors(1, &Normal, matrix);
        TransformVectors(1, &XAxis, matrix);
        Center = TransformPoint(&Center, matrix);
        const uint8_t k = Header.subtype;
        // A mirror reverses the sense of turning. An arc from +X to +Y about +Z, mirrored in X,
        // runs from -X to +Y, which is a positive turn about -Z.
        if (matrix->GetType() == MATRIX_MIRROR && (k == 5 || k == 6 || k == 8 || k == 9 || k == 10))
            Normal.Negate();
        // The radius is a plain number that the point and vector transforms do not reach, so it is
        // scaled separately.
        if (matrix->GetType() == MATRIX_SCALE)
            Radius *= matrix->GetScale();
    }
    Changed();
    // Sent after Changed(), so linked entities respond to the rebuilt circle.
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}
