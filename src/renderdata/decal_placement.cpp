// Where a decal sits on its carrier and how it shows: the wrap mode and radius chosen from the
// surface curvature, the texture space and crop limits, re-placing after the carrier changed,
// transforms, the outline with its axis lines, extents, drawing and the pick.
#include "renderdata/render_decal.h"

#include <algorithm>
#include <cmath>

#include "document/active_view.h"
#include "document/draw_target.h"
#include "document/hit_tests.h"
#include "document/links/link_mgr.h"
#include "document/selection/sel_hit.h"
#include "math/frames.h"
#include "math/matrix3d.h"
#include "renderdata/decal_host.h"

namespace {

// Keeps a decal as two points, Pts[0] on the surface and Pts[1] one wrap radius behind it against
// the normal, with the face position, size and rotation in place_. PlaceOnSurface chooses the wrap
// mode, sets the points and then refreshes outline, extents and texture space. Changed evaluates
// the stored face position again and hands it to PlaceOnSurface; TransformTo ends in Changed.
// Tessellate and HitTest both use BuildDisplayPoints, and OutlineBoundary relies on the order in
// which BuildOutline writes its points.
constexpr double kTwoPi = 6.283185307179586;

// For a curvature this means that a radius of 1e8 or more counts as flat.
bool IsZero(double k) { return std::fabs(k) <= 1e-8; }

// p turned about the axis through c along a by degrees.
Pt3D Turn(const Pt3D& p, const Pt3D& c, const Pt3D& a, double degrees) {
    Matrix3D m;
    MakeAxisRotation(&c, a, degrees, &m);
    return TransformPoint(&p, &m);
}

Pt3D Scaled(const Pt3D& v, double length) { return Pt3DScaleToLength(v, length); }

// Unsigned, 0 to 180; a caller that needs a direction finds the sign itself. The clamp keeps a
// rounding result just beyond 1 from making acos return NaN. A zero vector gives 0.
double AngleDegrees(Pt3D a, Pt3D b) {
    const double la = a.Length(), lb = b.Length();
    if (la <= 0.0 || lb <= 0.0)
        return 0.0;
    const double c = std::clamp(a.Dot(b) / (la * lb), -1.0, 1.0);
    return std::acos(c) * 180.0 / (kTwoPi / 2.0);
}

// Whether the point lies inside the closed polygon (x and y only).
bool InsideXY(const Pt3D& p, const std::vector<Pt3D>& polygon) {
    // Even-odd rule: each edge crossed on the way towards larger x flips the answer. Horizontal
    // edges fail the first test, so the division never meets b.y equal to a.y. An empty polygon
    // skips the loop and gives false.
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Pt3D& a = polygon[i];
        const Pt3D& b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The boundary of the outline in order, from the segment pairs BuildOutline makes.
std::vector<Pt3D> OutlineBoundary(const Pt3D* o, int32_t count) {
    // The point count tells the shape: 8 is planar, 24 cylindrical, 40 spherical. Another count
    // gives an empty boundary, which HitTest takes as no hit.
    std::vector<Pt3D> b;
    if (count == 8) {
        for (int i = 0; i < 8; i += 2)
            b.push_back(o[i]);
    } else if (count == 24) {
        // Even indices are segment starts, so 0 to 8 give the first five top points and 9, the end
        // of the last segment, the sixth. The bottom edge sits ten places further on and is walked
        // backwards to keep the boundary going round.
        for (int i = 0; i < 10; i += 2)
            b.push_back(o[i]);
        b.push_back(o[9]);
        b.push_back(o[19]);
        for (int i = 18; i >= 10; i -= 2)
            b.push_back(o[i]);
    } else if (count == 40) {
        for (int i = 0; i < 10; i += 2)  // top edge, left to right
            b.push_back(o[i]);
        b.push_back(o[9]);
        // Odd indices are segment ends here: the right side's start is the top corner already
        // added, and index 39 is its bottom corner.
        for (int i = 31; i < 40; i += 2)  // right edge, downward
            b.push_back(o[i]);
        b.push_back(o[18]);  // bottom edge, right to left
        for (int i = 16; i >= 10; i -= 2)
            b.push_back(o[i]);
        // Indices 20 and 29 are the two left corners, which the top and bottom edges have already
        // given, so only the four points between are added.
        for (int i = 28; i >= 22; i -= 2)  // left edge, upward
            b.push_back(o[i]);
    }
    return b;
}

}  // namespace

// ---- targets and frame -----------------------------------------------------------------------

EntData* qenRenderDecal::GetTarget() const {
    // Create is 0: looking up the target does not make a solid's history result. GetCloneTarget
    // asks for it when the carrier is a solid.
    EntData* carrier = DECAL_Carrier(this);
    return carrier ? RENDER_DecalHost().TargetOf(carrier, 0) : nullptr;
}

EntData* qenRenderDecal::GetCloneTarget() const {
    EntData* carrier = DECAL_Carrier(this);
    if (!carrier)
        return nullptr;
    return RENDER_DecalHost().TargetOf(carrier, carrier->IsType(QEN_SOLID) ? 1 : 0);
}

Pt3D qenRenderDecal::Normal() const {
    if (!HasPoints())
        return Pt3D(0, 0, 1);
    Pt3D n = Pts[0] - Pts[1];
    n.Normalize();
    return n;
}

// The radius is not stored on its own; the distance between the two points is the only record of
// it.
double qenRenderDecal::WrapRadius() const { return HasPoints() ? Distance(Pts[0], Pts[1]) : 1.0; }

// Either output may be null. On false neither is written, which UpdateTextureSpace relies on to
// keep its default axis.
bool qenRenderDecal::GetFrameAxes(const Pt3D& n, Pt3D* x, Pt3D* y) const {
    Pt3D ax, ay;
    MakeFrameFromNormal(n, &ax, &ay);
    if (ax.LengthSq() == 0.0 || ay.LengthSq() == 0.0)
        return false;
    double turn = place_.rotation;
    // A cylinder's axes get an extra quarter turn about the normal; the y that comes out serves as
    // the axis the outline and the texture are wrapped round.
    if (place_.wrapMode == DECAL_WRAP_CYLINDRICAL)
        turn -= 90.0;
    const Pt3D origin(0, 0, 0);
    if (x)
        *x = Turn(ax, origin, n, turn);
    if (y)
        *y = Turn(ay, origin, n, turn);
    return true;
}

// ---- placing ---------------------------------------------------------------------------------

int16_t qenRenderDecal::PlaceOnSurface(const Pt3D& point, const Pt3D& normal, double k1, double k2,
                                       double radius) {
    const DecalHost& host = RENDER_DecalHost();
    if (!host.HasContext())
        return 0;
    if (!LinkMgr::UpdateDependents(this))
        return 0;
    double r = radius;
    const double larger = place_.width >= place_.height ? place_.width : place_.height;
    // With automatic wrapping off and a radius given, the mode and radius stay as they are. A
    // radius of 0 forces the choice below even when automatic wrapping is off.
    if (place_.autoWrap || r == 0.0) {
        if (IsZero(k1) && IsZero(k2)) {
            // A flat surface has no radius of its own, so a given one is kept and otherwise the
            // larger side of the decal is used.
            if (r == 0.0)
                r = larger;
            SetWrapMode(DECAL_WRAP_PLANAR, 0);
        } else if (IsZero(k1)) {
            r = 1.0 / std::fabs(k2);
            SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0);
        } else if (IsZero(k2)) {
            r = 1.0 / std::fabs(k1);
            SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0);
        } else {
            const double r1 = 1.0 / std::fabs(k1), r2 = 1.0 / std::fabs(k2);
            // Curvatures 0.5 and 0.02 give radii 2 and 50, a ratio of 25, so the decal wraps as a
            // cylinder of radius 2. Curvatures 0.5 and 0.25 give 2 and 4, a ratio of 2, so it
            // wraps as a sphere of the mean radius 3, or stays planar when that exceeds the
            // model's diagonal.
            if (std::max(r1, r2) / std::min(r1, r2) > 10.0) {
                // Wrapped round the more curved direction.
                r = std::min(r1, r2);
                SetWrapMode(DECAL_WRAP_CYLINDRICAL, 0);
            } else {
                r = (r1 + r2) / 2.0;
                const double diagonal = host.ModelDiagonal();
                if (r > diagonal) {
                    if (IsZero(r))
                        r = larger;
                    SetWrapMode(DECAL_WRAP_PLANAR, 0);
                } else {
                    SetWrapMode(DECAL_WRAP_SPHERICAL, 0);
                }
            }
        }
    }
    // Too small a radius becomes 1, so the two points stay apart and Normal can still recover the
    // direction from them.
    const double used = r > 0.0001 ? r : 1.0;
    Pt3D points[2] = {point, point - Scaled(normal, used)};
    // The points and the wrap mode must be set before the steps below, which read the radius, the
    // normal and the axes from them.
    AssignPts(points, 2);
    Tessellate(0, 0, 0);
    UpdateExtents(17);
    UpdateTextureSpace(Pts[0], Pts[1]);
    host.BuildSnapPoints(this);
    LinkMgr::PropagateChange(0, this);
    SetDirty(0);
    return 1;
}

int16_t qenRenderDecal::SetWrapRadius(double r) {
    // Written as a negated comparison so that NaN is refused too.
    if (!HasPoints() || !(r > 0.0001))
        return 0;
    const Pt3D n = Normal();
    // Only the back point moves; the outline and texture space keep the old radius until
    // Tessellate and UpdateTextureSpace run again.
    Pts[1] = Pts[0] - n * r;
    return 1;
}

void qenRenderDecal::UpdateTextureSpace(const Pt3D& p0, const Pt3D& p1) {
    double sMin = 0, sMax = 1, tMin = 0, tMax = 1;
    double first = place_.height, second = place_.width;
    Pt3D a = p0, k = p1, x, y(0, 1, 0);
    Pt3D n = p0 - p1;
    n.Normalize();
    if (GetFrameAxes(n, &x, &y)) {
        const double r = Distance(p0, p1);
        const double circumference = kTwoPi * r;
        // Half the angle, in degrees, that the width covers on the circle. Width 10 on radius 10
        // has a circumference of 62.83 and gives 28.65, so the decal spans 57.3 degrees about its
        // middle.
        const double alpha = place_.width * 180.0 / circumference;
        const Pt3D origin(0, 0, 0);
        if (place_.wrapMode == DECAL_WRAP_CYLINDRICAL) {
            // The origin moves to the left edge and then up to the top one. The second scale is
            // the part of a full turn the width takes, 10 / 62.83 = 0.159 in the example above.
            a = Turn(a, k, y, -alpha);
            a = a + y * (place_.height / 2.0);
            second = place_.width / circumference;
        } else if (place_.wrapMode == DECAL_WRAP_SPHERICAL) {
            // The height is measured against half the circumference, the arc from pole to pole.
            first = 2.0 * place_.height / circumference;
            second = place_.width / circumference;
            const double w = -1.0 / first;
            // The band of height one tile that holds the equator is chosen, and beta tilts the
            // sphere so that the band's middle falls on the decal. Height 10 on radius 10 gives
            // first 0.318 and w -3.14, so t runs from -2 to -1; its middle, -1.5, lies 4.06
            // degrees off the equator, which is beta.
            tMin = std::floor(w / 2.0);
            tMax = tMin + 1.0;
            const double beta = (1.0 - 2.0 * (tMin + 0.5) / w) * 90.0;
            a = Turn(a, k, x, -beta);
            // The axis is tilted before the sideways turn, because that turn goes about the tilted
            // axis.
            y = Turn(y, origin, x, -beta);
            a = Turn(a, k, y, -alpha);
            x = Turn(x, origin, y, -alpha);
        } else {
            // Origin and centre shift together by half the height up and half the width to the
            // left, so the direction between them stays along the normal.
            const Pt3D shift = Scaled(y, place_.height / 2.0) - Scaled(x, place_.width / 2.0);
            a = a + shift;
            k = k + shift;
            // The plane's u runs along the width (the renderer divides the distance along X by
            // it), its v down the height.
            first = place_.width;
            second = place_.height;
        }
    }
    space_.SetAxis(y);
    space_.SetOrigin(a);
    space_.SetCentre(k);
    space_.SetUScale(first);
    space_.SetVScale(second);
    crop_.SetArgValue("t min", tMin);
    crop_.SetArgValue("t max", tMax);
    crop_.SetArgValue("s min", sMin);
    crop_.SetArgValue("s max", sMax);
    // The decal shaders draw over one tile of the texture space: from the origin at the
    // outline's top-left corner s runs along the width and t down the height (0 to -1), or
    // the spherical band above.
    const double drawMin = place_.wrapMode == DECAL_WRAP_SPHERICAL ? tMin : -1.0;
    for (qenShaderColor* decal : {&outer_, &inner_}) {
        decal->SetArgValue("s min", sMin);
        decal->SetArgValue("s max", sMax);
        decal->SetArgValue("t min", drawMin);
        decal->SetArgValue("t max", drawMin + 1.0);
    }
}

// ---- following the carrier -------------------------------------------------------------------

int16_t qenRenderDecal::Changed() {
    if (!LinkMgr::UpdateDependents(this))
        return 0;
    const DecalHost& host = RENDER_DecalHost();
    Pt3D s(0, 0, 0), n(0, 0, 1);
    double k1 = 0.0, k2 = 0.0, radius = 0.0;
    EntData* target = GetTarget();
    if (place_.faceId >= 0 && target && host.EvalFace(target, place_.faceId, place_.u, place_.v, &s, &n) &&
        HasPoints()) {
        // The old radius is carried over. Without automatic wrapping the curvatures stay 0, and
        // this non-zero radius is what makes PlaceOnSurface keep the current mode.
        radius = Distance(Pts[0], Pts[1]);
        // An unlocked decal keeps its own normal; a locked one takes the normal just evaluated on
        // the face.
        if (!place_.lockNormal)
            n = Normal();
        if (place_.autoWrap)
            host.FaceCurvatures(target, place_.faceId, place_.u, place_.v, &k1, &k2);
    }
    const Matrix3D* applying = host.ApplyingTransform();
    if (applying && applying->GetType() != MATRIX_IDENTITY) {
        UndoAction(6, 0);
        // Must run before PlaceOnSurface, since it measures the turn from the points as they were
        // placed before.
        AdjustRotationForTransform(*applying);
    }
    if (!target)
        return 0;
    return PlaceOnSurface(s, n, k1, k2, radius);
}

// The frame is derived afresh from the normal alone, so a turn of the carrier about that normal
// would be lost. The difference between the carried x axis and the newly derived one is added to
// the rotation instead.
void qenRenderDecal::AdjustRotationForTransform(const Matrix3D& m) {
    if (!(m.GetType() & MATRIX_ROTATION) || !HasPoints())
        return;
    const Pt3D n = Normal();
    const Pt3D p0 = TransformPoint(&Pts[0], &m);
    const Pt3D p1 = TransformPoint(&Pts[1], &m);
    Pt3D n2 = p0 - p1;
    n2.Normalize();
    Pt3D x, y, x2, y2;
    MakeFrameFromNormal(n, &x, &y);
    MakeFrameFromNormal(n2, &x2, &y2);
    if (x.LengthSq() == 0.0 || x2.LengthSq() == 0.0)
        return;
    const Pt3D moved = Pts[0] + x;
    // Subtracting the moved Pts[0] removes the translation and leaves the image of the old x axis.
    const Pt3D v = TransformPoint(&moved, &m) - p0;
    double a = AngleDegrees(v, x2);
    // The angle has no sign, so the cross product gives it: along the new normal is positive. A 30
    // degree turn about the normal adds 30, the opposite turn adds -30.
    if (AngleDegrees(n2, x2.Cross(v)) > 90.0)
        a = -a;
    place_.rotation += a;
}

int16_t qenRenderDecal::Transform(int16_t mode, const Matrix3D* matrix) { return TransformTo(mode, matrix, nullptr); }

int16_t qenRenderDecal::TransformTo(int16_t mode, const Matrix3D* matrix, const Pt3D* surfacePoint) {
    if (!matrix)
        return 0;
    if (!HasPoints())
        mode = XFORM_ALL_POINTS;
    const Pt3D shift(matrix->m[3][0], matrix->m[3][1], matrix->m[3][2]);
    Pt3D t = shift;
    bool movesP0 = false;
    // Whether the references include Pts[0]. A references-only move that leaves it alone skips the
    // scaling, the new pick and the rotation below.
    for (int32_t i = 0; Refs && i < NumRefs; ++i)
        movesP0 = movesP0 || Refs[i].index == 0;
    const bool scaling = matrix->GetType() == MATRIX_SCALE;
    if (mode != XFORM_REFS_ONLY || movesP0) {
        if (scaling) {
            // A pure scale changes the size only; the points are not multiplied further down, and
            // Changed finds their place again from the face. A scale of 2 turns 10 by 5 into 20 by
            // 10.
            SetWidth(place_.width * matrix->GetScale());
            SetHeight(place_.height * matrix->GetScale());
        } else {
            EntData* target = GetTarget();
            const ActiveView& view = Doc_ActiveView();
            if (!view.Exists() || !target)
                return 0;
            const Pt3D* q = matrix->GetType() == MATRIX_IDENTITY ? nullptr : surfacePoint;
            if (q) {
                // The ray runs along the view direction through the wanted point, starting as far
                // before it as the eye is away.
                const Pt3D d = view.ViewDirection() * Distance(view.EyePoint(), *q);
                const Pt3D start = *q - d;
                const DecalHost& host = RENDER_DecalHost();
                Pt3D hit;
                int32_t face = -1;
                double u = 0.0, v = 0.0;
                // An edge under the ray refuses the move. Both picks come before the first write
                // to place_, so a refused move leaves the decal as it was.
                if (host.RayPick(target, 2, start, d, 0.001, &hit, &face, &u, &v))
                    return 0;
                if (!host.RayPick(target, 1, start, d, 0.001, &hit, &face, &u, &v))
                    return 0;
                place_.faceId = face;
                place_.u = u;
                place_.v = v;
                // Replaces the matrix's translation, so points moved by reference follow the
                // surface hit.
                t = hit - Pts[0];
            } else {
                // Has to come before the points are transformed below, as it applies the matrix to
                // the old points itself.
                AdjustRotationForTransform(*matrix);
            }
        }
    }
    if (mode == XFORM_REFS_ONLY) {
        for (int32_t i = 0; Refs && i < NumRefs; ++i)
            if (Refs[i].index >= 0 && Refs[i].index < NumDefPts)
                Pts[Refs[i].index] = Pts[Refs[i].index] + t;
    } else if (!scaling && Pts) {
        // Once Changed can evaluate the face, Pts[0] returns to the stored face position; what it
        // takes from the transformed pair is the radius and, for an unlocked decal, the normal.
        TransformPoints(NumDefPts, Pts, matrix);
    }
    Changed();
    if (mode != XFORM_NO_PROPAGATE)
        LinkMgr::PropagateChange(0, this);
    return 1;
}

EntData* qenRenderDecal::CloneTransformed(const Matrix3D* transform) {
    auto* copy = new qenRenderDecal(*this);
    if (EntData* target = GetCloneTarget()) {
        LinkMgr::AddLink(target, copy, LINK_RENDER_DECAL, 0, 1);
        // Only the copy's record points at the target until the copy is in the document.
        LinkMgr::RemoveLinkTo(copy, target);
    }
    // No surface point is passed, so no pick runs and the transform does not choose another face.
    if (transform)
        copy->TransformTo(XFORM_ALL_POINTS, transform, nullptr);
    return copy;
}

// ---- outline and display ---------------------------------------------------------------------

int32_t qenRenderDecal::BuildOutline(Pt3D* b, const Pt3D& xAxis, const Pt3D& yAxis) const {
    if (!HasPoints())
        return 0;
    const Pt3D x = Scaled(xAxis, place_.width / 2.0);
    const Pt3D y = Scaled(yAxis, place_.height / 2.0);
    const Pt3D& p0 = Pts[0];
    const Pt3D& p1 = Pts[1];
    const double r = WrapRadius();
    const double circumference = kTwoPi * r;
    const double alpha = place_.width * 180.0 / circumference;
    switch (place_.wrapMode) {
    case DECAL_WRAP_PLANAR: {
        const Pt3D tl = p0 - x + y, tr = p0 + x + y, br = p0 + x - y, bl = p0 - x - y;
        const Pt3D pts[8] = {tl, tr, tr, br, br, bl, bl, tl};
        std::copy(pts, pts + 8, b);
        return 8;
    }
    case DECAL_WRAP_CYLINDRICAL: {
        Pt3D t[6];
        t[0] = Turn(p0, p1, yAxis, -alpha) + y;
        // Five equal steps from -alpha to alpha: with alpha 28.65 each is 11.46 degrees, and t[5]
        // is the right edge.
        for (int i = 1; i < 6; ++i)
            t[i] = Turn(t[i - 1], p1, yAxis, 2.0 * alpha / 5.0);
        int32_t k = 0;
        for (int i = 0; i < 5; ++i) {
            b[k++] = t[i];
            b[k++] = t[i + 1];
        }
        for (int i = 0; i < 5; ++i) {
            // y is half the height, so twice y leads from the top edge to the bottom one.
            b[k++] = t[i] - y * 2.0;
            b[k++] = t[i + 1] - y * 2.0;
        }
        b[k++] = t[0];
        b[k++] = t[0] - y * 2.0;
        b[k++] = t[5];
        b[k++] = t[5] - y * 2.0;
        return k;
    }
    case DECAL_WRAP_SPHERICAL: {
        const Pt3D origin(0, 0, 0);
        const Pt3D l0 = Turn(p0, p1, yAxis, -alpha);
        // The half-width axis is turned with the left and right edges, so each side arc bends in
        // the plane of its own edge.
        const Pt3D xl = Turn(x, origin, yAxis, -alpha);
        const Pt3D xr = Turn(x, origin, yAxis, alpha);
        const double gamma = place_.height * 180.0 / circumference;
        const Pt3D topLeft = Turn(l0, p1, xl, -gamma);
        const Pt3D bottomLeft = Turn(l0, p1, xl, gamma);
        // This chord runs parallel to the y axis, which turns about that axis leave unchanged; the
        // same h therefore leads from every top point to its bottom point.
        const Pt3D h = bottomLeft - topLeft;
        Pt3D top[6];
        top[0] = topLeft;
        for (int i = 1; i < 6; ++i)
            top[i] = Turn(top[i - 1], p1, yAxis, 2.0 * alpha / 5.0);
        int32_t k = 0;
        for (int i = 0; i < 5; ++i) {
            b[k++] = top[i];
            b[k++] = top[i + 1];
        }
        for (int i = 0; i < 5; ++i) {
            b[k++] = top[i] + h;
            b[k++] = top[i + 1] + h;
        }
        Pt3D side = topLeft;
        for (int i = 0; i < 5; ++i) {
            const Pt3D next = Turn(side, p1, xl, 2.0 * gamma / 5.0);
            b[k++] = side;
            b[k++] = next;
            side = next;
        }
        side = top[5];
        for (int i = 0; i < 5; ++i) {
            const Pt3D next = Turn(side, p1, xr, 2.0 * gamma / 5.0);
            b[k++] = side;
            b[k++] = next;
            side = next;
        }
        return k;
    }
    default: return 0;
    }
}

// The buffer needs 46 places: up to 40 for the outline and 6 for the axis lines. A size of 0 or
// less takes the larger side as the length of those lines.
int32_t qenRenderDecal::BuildDisplayPoints(Pt3D* buffer, double size) const {
    if (!buffer || !HasPoints())
        return 0;
    const Pt3D n = Normal();
    Pt3D x, y;
    if (Distance(Pts[0], Pts[1]) <= 0.0 || !GetFrameAxes(n, &x, &y))
        return 0;
    if (size <= 0.0)
        size = place_.width >= place_.height ? place_.width : place_.height;
    int32_t count = BuildOutline(buffer, x, y);
    const Pt3D& p0 = Pts[0];
    // The normal, x and y lines come last, so HitTest can cut them off by dropping six points.
    buffer[count++] = p0;
    buffer[count++] = p0 + n * size;
    buffer[count++] = p0;
    buffer[count++] = p0 + x * size;
    buffer[count++] = p0;
    buffer[count++] = p0 + y * size;
    return count;
}

// The extents, drawing and hit methods set NumDefPts to this while the base class runs, so that it
// handles the second point only when it is shown. Each must restore the count before returning, or
// the decal would lose its back point.
int32_t qenRenderDecal::ShownPointCount() const {
    if (!HasPoints())
        return NumDefPts;
    return (Header.displayFlags & 1) && !place_.lockNormal ? 2 : 1;
}

int16_t qenRenderDecal::Tessellate(int16_t /*mode*/, int32_t /*a*/, int32_t /*b*/) {
    Pt3D points[46];
    const int32_t n = BuildDisplayPoints(points, -1.0);
    // When there is nothing to build, the earlier display points stay.
    if (n > 0)
        AssignDPts(points, 2, n);
    return 1;
}

void qenRenderDecal::UpdateExtents(int16_t flags) {
    if (!HasPoints())
        return;
    const int32_t kept = NumDefPts;
    NumDefPts = ShownPointCount();
    EntData::UpdateExtents(flags);
    NumDefPts = kept;
}

void qenRenderDecal::GetExtents(int16_t mode, Pt3D* min, Pt3D* max) {
    const int32_t kept = NumDefPts;
    NumDefPts = ShownPointCount();
    EntData::GetExtents(mode, min, max);
    NumDefPts = kept;
}

void qenRenderDecal::DrawGeometry(int16_t mode) {
    const int32_t kept = NumDefPts;
    NumDefPts = ShownPointCount();
    EntData::DrawGeometry(mode);
    if (NumDefPts == 2 && Pts)
        DrawOut().Polyline(2, Pts, nullptr, mode);
    NumDefPts = kept;
}

int16_t qenRenderDecal::HitTest(SelFilter* filter, const double* pickBox, SelHit* hit) {
    const int32_t kept = NumDefPts;
    NumDefPts = ShownPointCount();
    int16_t result = EntData::HitTest(filter, pickBox, hit);
    NumDefPts = kept;
    // A hit found by the base class wins; the test of the decal's inside below is only for a pick
    // that missed its points and lines.
    if (result || !pickBox || !hit)
        return result;
    Pt3D points[46];
    const int32_t n = BuildDisplayPoints(points, -1.0);
    // Six or fewer means the axis lines alone, as with a wrap mode that has no outline.
    if (n <= 6)
        return 0;
    // The outline's points as the view shows them, against the middle of the pick box.
    Pt3D outline[40];
    std::copy(points, points + (n - 6), outline);
    Doc_ActiveView().DrawProjectPoints(n - 6, outline);
    const std::vector<Pt3D> boundary = OutlineBoundary(outline, n - 6);
    const Pt3D pick((pickBox[0] + pickBox[2]) / 2.0, (pickBox[1] + pickBox[3]) / 2.0, 0.0);
    if (boundary.size() < 3 || !InsideXY(pick, boundary))
        return 0;
    if (!HitList_Add(hit, this, 0, &Pts[0], nullptr, 2))
        return 0;
    hit->entity = this;
    return 1;
}
