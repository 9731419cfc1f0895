// Regeneration of the primitive solids: sizes and frame from the definition points, the kernel
// maker of each family, the geometry getters and the dimension setters.
#include "solids/primitives/prim_regen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "math/frames.h"

#include "kernel/prim_bodies.h"
#include "solids/primitives/solid_bodies.h"
#include "solids/primitives/prim_classes.h"
#include "solids/solid_class.h"
#include "solids/solid_regen.h"

namespace {

// A vector made `length` long (a negative length reverses it); shorter than 1e-14: unchanged.
Pt3D ScaleTo(const Pt3D& v, double length) {
    return Pt3DScaleToLength(&v, length);
}

Pt3D Normal(const SolidClass* s) {
    return Cross(s->XAxis, s->YAxis);
}

// The foot of p on the line through a in direction dir (a itself for a zero direction).
Pt3D Foot(const Pt3D& p, const Pt3D& a, const Pt3D& dir) {
    // Normalising first lets dir have any length. With p = (3, 4, 0), a at the origin and dir (2,
    // 0, 0) the foot is (3, 0, 0), so DistToLine gives 4 and ExtentAlong, with p as its b, gives
    // 3.
    const Pt3D u = dir.GetNormalized();
    return a + (u * Dot(p - a, u));
}
// Distance from p to the line through a in direction dir.
double DistToLine(const Pt3D& p, const Pt3D& a, const Pt3D& dir) {
    return (p - Foot(p, a, dir)).Length();
}
// Distance from a to the foot of b on the line through a in direction dir.
double ExtentAlong(const Pt3D& a, const Pt3D& b, const Pt3D& dir) {
    return (a - Foot(b, a, dir)).Length();
}
// Signed distance of p from the plane through point 0 with normal N.
double HeightOf(const SolidClass* s, const Pt3D& p) {
    return Dot(p - SolidPrim_Point(s, 0), Normal(s).GetNormalized());
}

Pt3D P(const SolidClass* s, int32_t i) {
    return SolidPrim_Point(s, i);
}

// Kinds 141, 161, 131, 136: the frame turned so that N runs along v, as little as the old
// frame allows.
void FrameAlongAxis(SolidClass* s, const Pt3D& v) {
    // In a right-angled frame whose normal already runs along v, Y × v is the old X again and
    // nothing turns. If v is parallel to Y the product vanishes and X × v steps in. Taking y as v
    // × x then makes X × Y point along v.
    Pt3D x = Cross(s->YAxis, v);
    if (x.Length() < 0.001)
        x = Cross(s->XAxis, v);
    x.Normalize();
    Pt3D y = Cross(v, x);
    y.Normalize();
    s->XAxis = x;
    s->YAxis = y;
}

// Kinds 132, 137 (values 1 and 2 of the pyramid and prism) and 142, 162 (values 0 and 1):
// the half extent along X and the ratio of the half extent along Y to it.
void BaseRadiusAndRatio(const SolidClass* s, double* radius, double* ratio) {
    // Points 0 and 1 are opposite corners of the base rectangle and m is its centre. The distance
    // of m from the line along Y is half the X side, that from the line along X half the Y side:
    // corners (0, 0) and (4, 2) give radius 2 and ratio 0.5. An X side near 0 takes ratio 1 to
    // avoid dividing by it.
    const Pt3D m = (P(s, 0) + P(s, 1)) / 2.0;
    *radius = DistToLine(m, P(s, 0), s->YAxis);
    const double r = DistToLine(m, P(s, 0), s->XAxis);
    *ratio = *radius < 1e-6 ? 1.0 : r / *radius;
}

int16_t SolidKind(const SolidClass* s) {
    return s->GetKind();
}

bool InFamily(int32_t kind, int32_t first) {
    return kind >= first && kind <= first + 2;
}

}  // namespace

// The getters rely on this answering in every case: a null solid, an index out of range or a solid
// without points gives a default point, so they can read point 0 before testing the solid for
// null.
Pt3D SolidPrim_Point(const SolidClass* solid, int32_t i) {
    if (solid == nullptr || i < 0 || i >= solid->GetNumPts() || !solid->HasPts())
        return Pt3D();
    Pt3D p;
    solid->GetPts(&p, i);
    return p;
}

void SolidPrim_SetPoint(SolidClass* solid, int32_t i, const Pt3D& point) {
    if (solid == nullptr || i < 0)
        return;
    const int32_t n = solid->HasPts() ? solid->GetNumPts() : 0;
    if (i >= n) {
        // The old points are copied before AssignPts puts the longer list in place. Points between
        // the old end and i stay default points: a solid with one point and i = 2 ends with three,
        // of which point 1 still has to be set.
        std::vector<Pt3D> pts(static_cast<size_t>(i) + 1);
        for (int32_t k = 0; k < n; ++k)
            pts[static_cast<size_t>(k)] = SolidPrim_Point(solid, k);
        solid->AssignPts(pts.data(), i + 1);
    }
    solid->SetPts(i, point);
}

// ---- getters ------------------------------------------------------------------------------

void SolidPrim_GetSphereGeometry(const SolidClass* s, double* radius, Pt3D* centre) {
    double r = 0.0;
    Pt3D c = P(s, 0);
    if (s != nullptr) {
        switch (SolidKind(s)) {
        case 101:
            r = (P(s, 0) - P(s, 1)).Length();
            break;
        case 102: {
            const Pt3D m = (P(s, 0) + P(s, 1)) / 2.0;
            r = std::min(DistToLine(m, P(s, 0), s->YAxis), DistToLine(m, P(s, 0), s->XAxis));
            // The sphere touches the base rectangle from above, and the shorter side decides its
            // size: a base of 6 by 4 gives radius 2 and a centre 2 above the middle.
            c = m + ScaleTo(Normal(s), r);
            break;
        }
        default:
            r = s->Dim[0];
            break;
        }
    }
    if (radius)
        *radius = r;
    if (centre)
        *centre = c;
}

void SolidPrim_GetEllipsoidGeometry(const SolidClass* s, double* a, double* b, double* c,
                                    Pt3D* centre) {
    double v[3] = {0.0, 0.0, 0.0};
    Pt3D ctr = P(s, 0);
    if (s != nullptr) {
        v[0] = s->Dim[0];
        v[1] = s->Dim[1];
        v[2] = s->Dim[2];
        if (SolidKind(s) == 164) {
            v[0] = (P(s, 0) - P(s, 1)).Length();
        } else if (SolidKind(s) == 165) {
            const Pt3D m = (P(s, 0) + P(s, 1)) / 2.0;
            // Points 0 and 2 are opposite corners of the box, so their middle is its centre. The
            // three semi-axes are also taken from the points here, not from the stored dimensions.
            ctr = (P(s, 0) + P(s, 2)) / 2.0;
            v[0] = DistToLine(m, P(s, 0), s->YAxis);
            v[1] = DistToLine(m, P(s, 0), s->XAxis);
            v[2] = (P(s, 1) - P(s, 2)).Length() / 2.0;
        }
    }
    if (a)
        *a = v[0];
    if (b)
        *b = v[1];
    if (c)
        *c = v[2];
    if (centre)
        *centre = ctr;
}

void SolidPrim_GetBlockFrame(const SolidClass* s, double sizes[3], Pt3D* centre) {
    Pt3D c;
    if (s != nullptr) {
        switch (SolidKind(s)) {
        case 121:
            c = (P(s, 0) + P(s, 1)) / 2.0;
            break;
        case 122:
            // HeightOf is signed and a negative length reverses the vector, so a block picked
            // below its base plane gets its centre below it as well.
            c = ((P(s, 0) + P(s, 1)) / 2.0) + ScaleTo(Normal(s), HeightOf(s, P(s, 2)) / 2.0);
            break;
        default:
            c = P(s, 0) + ScaleTo(Normal(s), s->Dim[2] / 2.0);
            break;
        }
    }
    if (sizes)
        for (int i = 0; i < 3; ++i)
            sizes[i] = s ? s->Dim[i] : 0.0;
    if (centre)
        *centre = c;
}

void SolidPrim_GetCylConeGeometry(const SolidClass* s, Pt3D* base, Pt3D* top, double values[4]) {
    Pt3D b, t;
    if (s != nullptr) {
        switch (SolidKind(s)) {
        case 141:
        case 161:
            b = P(s, 0);
            t = P(s, 1);
            break;
        case 142:
        case 162:
            b = (P(s, 0) + P(s, 1)) / 2.0;
            // Point 2 gives only its height: the top centre stands straight over the middle of the
            // base, wherever point 2 lies sideways.
            t = b + ScaleTo(Normal(s), HeightOf(s, P(s, 2)));
            break;
        default:
            b = P(s, 0);
            t = b + ScaleTo(Normal(s), s->Dim[3]);
            break;
        }
    }
    if (base)
        *base = b;
    if (top)
        *top = t;
    if (values) {
        values[0] = s ? s->Dim[0] : 0.0;
        // Dim[1] is a ratio and is multiplied out: radius 2 and ratio 0.5 give 1 as the second
        // radius. Dim[2] is the top radius itself.
        values[1] = s ? s->Dim[0] * s->Dim[1] : 0.0;
        values[2] = s ? s->Dim[2] : 0.0;
        values[3] = s ? s->Dim[3] : 0.0;
    }
}

namespace {
// Pyramid and prism centre: halfway up from the base point, or above the base rectangle.
Pt3D PolyCentre(const SolidClass* s, int32_t pickedKind) {
    if (s == nullptr)
        return Pt3D();
    if (SolidKind(s) == pickedKind)
        return ((P(s, 0) + P(s, 1)) / 2.0) + ScaleTo(Normal(s), HeightOf(s, P(s, 2)) / 2.0);
    // The kinds with an axis, 131 and 136, take this way too. It gives the middle of their axis
    // after a rebuild, since FrameAlongAxis has turned N from point 0 towards point 1 and Dim[0]
    // is the distance between them.
    return P(s, 0) + ScaleTo(Normal(s), s->Dim[0] / 2.0);
}
}  // namespace

void SolidPrim_GetPyramidGeometry(const SolidClass* s, Pt3D* centre, double values[4],
                                  int16_t* sides) {
    if (centre)
        *centre = PolyCentre(s, 132);
    if (values) {
        values[0] = s ? s->Dim[0] : 0.0;
        values[1] = s ? s->Dim[1] : 0.0;
        values[2] = s ? s->Dim[1] * s->Dim[2] : 0.0;
        values[3] = s ? s->Dim[3] : 0.0;
    }
    if (sides)
        *sides = s ? s->S1 : 0;
}

void SolidPrim_GetPrismGeometry(const SolidClass* s, Pt3D* centre, double values[3],
                                int16_t* sides) {
    if (centre)
        *centre = PolyCentre(s, 137);
    if (values) {
        values[0] = s ? s->Dim[0] : 0.0;
        values[1] = s ? s->Dim[1] : 0.0;
        values[2] = s ? s->Dim[1] * s->Dim[2] : 0.0;
    }
    if (sides)
        *sides = s ? s->S1 : 0;
}

void SolidPrim_GetTorusGeometry(const SolidClass* s, Pt3D* centre, double* major,
                                double* minor) {
    if (centre) {
        if (s != nullptr && SolidKind(s) == 152)
            *centre = ((P(s, 0) + P(s, 1)) / 2.0) + ScaleTo(Normal(s), HeightOf(s, P(s, 2)) / 2.0);
        else
            *centre = P(s, 0);
    }
    if (major)
        *major = s ? s->Dim[0] : 0.0;
    if (minor)
        *minor = s ? s->Dim[1] : 0.0;
}

// ---- rebuilds -----------------------------------------------------------------------------

int16_t Regen_Sphere(SolidClass* s) {
    if (SolidKind(s) == 101) {
        s->Dim[0] = (P(s, 0) - P(s, 1)).Length();
    } else if (SolidKind(s) == 102) {
        s->Dim[0] = std::min(ExtentAlong(P(s, 0), P(s, 1), s->XAxis),
                             ExtentAlong(P(s, 0), P(s, 1), s->YAxis));
    }
    return GEI_MakeSphere(s);
}

int16_t Regen_Slab(SolidClass* s) {
    return GEI_ExtrudePlanarProfile(s);
}

int16_t Regen_Block(SolidClass* s) {
    if (SolidKind(s) == 121) {
        s->Dim[2] = (P(s, 0) - P(s, 1)).Length();
        Pt3D x, y;
        // The frame is made from the axis alone, so the X and Y axes held before are replaced,
        // while the side lengths in Dim[0] and Dim[1] stay and apply to the new axes.
        MakeFrameFromNormal((P(s, 1) - P(s, 0)), &x, &y);
        s->XAxis = x;
        s->YAxis = y;
    } else if (SolidKind(s) == 122) {
        const Pt3D p0 = P(s, 0), p1 = P(s, 1), p2 = P(s, 2);
        // The X side must be settled first, because a Y side under 0.0001 copies it: a base drawn
        // along X with length 0.5 becomes 0.5 by 0.5. An X side under 0.0001 becomes 1.0.
        s->Dim[0] = ExtentAlong(p0, p1, s->XAxis);
        if (s->Dim[0] < 0.0001)
            s->Dim[0] = 1.0;
        s->Dim[1] = ExtentAlong(p0, p1, s->YAxis);
        if (s->Dim[1] < 0.0001)
            s->Dim[1] = s->Dim[0];
        const double h = std::fabs(HeightOf(s, p2));
        s->Dim[2] = h < 0.0001 ? s->Dim[1] : h;
        const Pt3D footOnBase = p2 - ScaleTo(Normal(s).GetNormalized(), HeightOf(s, p2));
        SolidPrim_SetPoint(s, 2, (p1 + ScaleTo(p2 - footOnBase, s->Dim[2])));
    }
    return GEI_MakeBlock(s);
}

namespace {
// The height of point 2 of a picked-point pyramid, prism, cylinder or cone, as a size. A point
// 2 in the base plane takes the fallback, and point 2 is moved up to it: the body is placed by
// point 2, and a flat point would leave the body no height or straddling the base plane.
double PickedHeight(SolidClass* s, double fallback) {
    // The size is unsigned while point 2 keeps its side, so the getters still place a solid picked
    // downwards below its base. With fallback 2, a point 2 in the base plane is moved to 2 above
    // point 1.
    const double h = std::fabs(HeightOf(s, P(s, 2)));
    if (h >= 0.001)
        return h;
    SolidPrim_SetPoint(s, 2, (P(s, 1) + ScaleTo(Normal(s), fallback)));
    return fallback;
}

// Step 1 shared by the pyramid and the prism.
void PolyStep(SolidClass* s, int32_t axisKind, int32_t pickedKind) {
    if (SolidKind(s) == axisKind) {
        s->Dim[0] = (P(s, 0) - P(s, 1)).Length();
        FrameAlongAxis(s, (P(s, 1) - P(s, 0)));
    } else if (SolidKind(s) == pickedKind) {
        // Must run before PickedHeight, which gets the radius in Dim[1] as its fallback: a base
        // square of side 2 with a flat point 2 becomes 1 high.
        BaseRadiusAndRatio(s, &s->Dim[1], &s->Dim[2]);
        s->Dim[0] = PickedHeight(s, s->Dim[1]);
    }
}
}  // namespace

int16_t Regen_Pyramid(SolidClass* s) {
    PolyStep(s, 131, 132);
    return GEI_MakePyramid(s);
}

int16_t Regen_Prism(SolidClass* s) {
    PolyStep(s, 136, 137);
    return GEI_MakePrism(s);
}

int16_t Regen_CylinderCone(SolidClass* s) {
    const int16_t kind = SolidKind(s);
    if (kind == 141 || kind == 161) {
        s->Dim[3] = (P(s, 0) - P(s, 1)).Length();
        FrameAlongAxis(s, (P(s, 1) - P(s, 0)));
    } else if (kind == 142 || kind == 162) {
        BaseRadiusAndRatio(s, &s->Dim[0], &s->Dim[1]);
        // A picked cylinder is straight, so its top radius follows the base radius; a picked cone
        // keeps the top radius already in Dim[2].
        if (kind == 142)
            s->Dim[2] = s->Dim[0];
        s->Dim[3] = PickedHeight(s, s->Dim[0]);
    }
    return GEI_MakeCylinderCone(s);
}

int16_t Regen_Torus(SolidClass* s) {
    if (SolidKind(s) == 151) {
        s->Dim[0] = (P(s, 0) - P(s, 1)).Length();
        const Pt3D x = ((P(s, 1) - P(s, 0))).GetNormalized();
        Pt3D ref(0.0, 0.0, 1.0);
        // With X along the Z axis, in either direction, Cross(ref, x) would be zero and leave no Y
        // axis, so the world Y direction serves as reference: x = (0, 0, 1) then gives the Y axis
        // (1, 0, 0).
        if ((x - ref).Length() < 0.0001 || (x - ref.GetNegated()).Length() < 0.0001)
            ref = Pt3D(0.0, 1.0, 0.0);
        s->XAxis = x;
        s->YAxis = Cross(ref, x).GetNormalized();
    } else if (SolidKind(s) == 152) {
        const Pt3D m = (P(s, 0) + P(s, 1)) / 2.0;
        const double R =
            std::min(DistToLine(m, P(s, 0), s->XAxis), DistToLine(m, P(s, 0), s->YAxis));
        double h = std::fabs(HeightOf(s, P(s, 2)));
        if (h < 0.001) {
            h = R / 2.0;
            SolidPrim_SetPoint(s, 2, (P(s, 1) + ScaleTo(Normal(s), R / 2.0)));
        }
        // R, half the shorter base side, is the outer radius, so major plus minor is R in both
        // cases. R = 4 and h = 2 give minor 1 and major 3. A height above R is not used for the
        // tube, which takes R / 4 instead: R = 4 and h = 10 also give 1 and 3.
        s->Dim[1] = R / 2.0 < h / 2.0 ? R / 4.0 : h / 2.0;
        s->Dim[0] = R - s->Dim[1];
    }
    return GEI_MakeTorus(s);
}

int16_t Regen_Ellipsoid(SolidClass* s) {
    if (SolidKind(s) == 164) {
        s->Dim[0] = (P(s, 0) - P(s, 1)).Length();
        // Semi-axes that are missing take the axis length, so Dim[0] must be set first: an axis 3
        // long with both others 0 gives three semi-axes of 3.
        if (s->Dim[1] < 1e-6)
            s->Dim[1] = s->Dim[0];
        if (s->Dim[2] < 1e-6)
            s->Dim[2] = s->Dim[0];
        EllipsoidClass::UpdateFrame(s);
    } else if (SolidKind(s) == 165) {
        const Pt3D p0 = P(s, 0), p1 = P(s, 1), p2 = P(s, 2);
        // The foot is the base corner reached from p0 along X, which splits the diagonal into its
        // two sides: p0 = (0, 0, 0) and p1 = (4, 2, 0) give (4, 0, 0) and the semi-axes 2 and 1.
        const Pt3D foot = Foot(p1, p0, s->XAxis);
        s->Dim[0] = (p0 - foot).Length() / 2.0;
        s->Dim[1] = (foot - p1).Length() / 2.0;
        const double t = (p1 - Foot(p2, p1, Normal(s))).Length();
        if (t > 1e-6)
            s->Dim[2] = t / 2.0;
    }
    return GEI_MakeEllipsoid(s);
}

int16_t SolidPrim_Rebuild(SolidClass* s) {
    if (s == nullptr)
        return -1;
    // InFamily covers three kinds from its start, so 160 takes in the cones only and the
    // ellipsoids from 163 are tested apart. The kernel maker's answer is passed on; -1 stands for
    // a null solid or a kind not handled here.
    const int32_t kind = SolidKind(s);
    if (kind == 110)
        return Regen_Slab(s);
    if (InFamily(kind, 100))
        return Regen_Sphere(s);
    if (InFamily(kind, 120))
        return Regen_Block(s);
    if (InFamily(kind, 130))
        return Regen_Pyramid(s);
    if (InFamily(kind, 135))
        return Regen_Prism(s);
    if (InFamily(kind, 140) || InFamily(kind, 160))
        return Regen_CylinderCone(s);
    if (InFamily(kind, 150))
        return Regen_Torus(s);
    if (kind == 163 || kind == 164 || kind == 165)
        return Regen_Ellipsoid(s);
    return -1;
}

void SolidPrim_EnsureRegistered() {
    // Kinds that already have a handler are skipped, so a repeated call changes nothing and a
    // handler registered earlier stays. A kind added to SolidPrim_Rebuild has to be added to this
    // list too.
    for (int32_t kind : {100, 101, 102, 110, 120, 121, 122, 130, 131, 132, 135, 136, 137, 140,
                         141, 142, 150, 151, 152, 160, 161, 162, 163, 164, 165})
        if (SolidRegen_GetHandler(kind) == nullptr)
            SolidRegen_RegisterHandler(kind, SolidPrim_Rebuild);
}

// ---- dimension setters --------------------------------------------------------------------

void SolidPrim_SetBlockDimensions(SolidClass* s, double sizeX, double sizeY, double height) {
    if (s == nullptr)
        return;
    const int16_t kind = SolidKind(s);
    if (kind == 121) {
        SolidPrim_SetPoint(s, 1, (P(s, 0) + ScaleTo((P(s, 1) - P(s, 0)), height)));
    } else if (kind == 122) {
        const Pt3D n = Normal(s);
        const Pt3D d01 = P(s, 1) - P(s, 0);
        // The signs keep the directions in which the block was drawn: if point 1 lies towards -X
        // from point 0, a sizeX of 3 puts it 3 away on that same side. Zero counts as positive.
        const double sx = Dot(d01, s->XAxis) < 0.0 ? -1.0 : 1.0;
        const double sy = Dot(d01, s->YAxis) < 0.0 ? -1.0 : 1.0;
        const double sn = Dot((P(s, 2) - P(s, 1)), n) < 0.0 ? -1.0 : 1.0;
        const Pt3D p1 =
            (P(s, 0) + (ScaleTo(s->XAxis, sx * sizeX) + ScaleTo(s->YAxis, sy * sizeY)));
        SolidPrim_SetPoint(s, 1, p1);
        SolidPrim_SetPoint(s, 2, (p1 + ScaleTo(n, sn * height)));
    }
    s->Dim[0] = sizeX;
    s->Dim[1] = sizeY;
    s->Dim[2] = height;
}

namespace {
// The base rectangle of kinds 142, 162, 132 and 137 for a radius and ratio: centred on the
// midpoint; offsets from the centre by the given (old or new) radius and ratio.
void SetBaseRectangle(SolidClass* s, double height, double radius, double ratio,
                      double offsetRadius, double offsetRatio) {
    const Pt3D centre = (P(s, 0) + P(s, 1)) / 2.0;
    // The corner uses the offset values and the sides the new ones. When both are radius 2 and
    // ratio 1 round (0, 0), the corners are (-2, -2) and (2, 2). With offset radius 1 and new
    // radius 2, point 0 is (-1, -1) and point 1 is (3, 3).
    const Pt3D p0 = (centre - ScaleTo(s->XAxis, offsetRadius)) - ScaleTo(s->YAxis, offsetRadius * offsetRatio);
    const Pt3D a = ScaleTo(s->XAxis, 2.0 * radius);
    const Pt3D b = ScaleTo(s->YAxis, 2.0 * radius * ratio);
    const Pt3D p1 = p0 + (a + b);
    SolidPrim_SetPoint(s, 0, p0);
    SolidPrim_SetPoint(s, 1, p1);
    SolidPrim_SetPoint(s, 2, (p1 + ScaleTo(Cross(a, b), height)));
}

void SetAxisHeight(SolidClass* s, double height) {
    SolidPrim_SetPoint(s, 1, (P(s, 0) + ScaleTo((P(s, 1) - P(s, 0)), height)));
}
}  // namespace

void SolidPrim_SetCylinderDimensions(SolidClass* s, double height, double radius, double ratio,
                                     double topRadius) {
    if (s == nullptr)
        return;
    s->Dim[3] = height;
    s->Dim[0] = radius;
    s->Dim[1] = ratio;
    // For kind 142 the next rebuild replaces this by the base radius.
    s->Dim[2] = topRadius;
    if (SolidKind(s) == 141)
        SetAxisHeight(s, height);
    else if (SolidKind(s) == 142)
        SetBaseRectangle(s, height, radius, ratio, radius, ratio);
}

void SolidPrim_SetConeDimensions(SolidClass* s, double height, double radius, double ratio,
                                 double topRadius) {
    if (s == nullptr)
        return;
    // The points go first: SetBaseRectangle is given the old Dim[0] and Dim[1], which are
    // overwritten below. The pyramid and prism setters keep the same order for Dim[1] and Dim[2].
    if (SolidKind(s) == 161)
        SetAxisHeight(s, height);
    else if (SolidKind(s) == 162)
        SetBaseRectangle(s, height, radius, ratio, s->Dim[0], s->Dim[1]);
    s->Dim[3] = height;
    s->Dim[0] = radius;
    s->Dim[1] = ratio;
    s->Dim[2] = topRadius;
}

void SolidPrim_SetPyramidDimensions(SolidClass* s, double height, double radius, double ratio,
                                    double top) {
    if (s == nullptr)
        return;
    if (SolidKind(s) == 131)
        SetAxisHeight(s, height);
    else if (SolidKind(s) == 132)
        SetBaseRectangle(s, height, radius, ratio, s->Dim[1], s->Dim[2]);
    s->Dim[0] = height;
    s->Dim[1] = radius;
    s->Dim[2] = ratio;
    s->Dim[3] = top;
}

void SolidPrim_SetPrismDimensions(SolidClass* s, double height, double radius, double ratio) {
    if (s == nullptr)
        return;
    if (SolidKind(s) == 136)
        SetAxisHeight(s, height);
    else if (SolidKind(s) == 137)
        SetBaseRectangle(s, height, radius, ratio, s->Dim[1], s->Dim[2]);
    s->Dim[0] = height;
    s->Dim[1] = radius;
    s->Dim[2] = ratio;
}

namespace {
// Kinds 102, 165 and 152: the box corners around a centre by three axis offsets.
void SetCornerPoints(SolidClass* s, const Pt3D& centre, const Pt3D& a, const Pt3D& b,
                     const Pt3D& c, bool third) {
    // Points 0 and 1 are opposite corners of the bottom face and point 2 stands over point 1, the
    // layout the getters read back. A centre at the origin with offsets 3, 2 and 1 along the axes
    // gives (-3, -2, -1), (3, 2, -1) and (3, 2, 1).
    SolidPrim_SetPoint(s, 0, (((centre - a) - b) - c));
    SolidPrim_SetPoint(s, 1, (((centre + a) + b) - c));
    if (third)
        SolidPrim_SetPoint(s, 2, (((centre + a) + b) + c));
}
}  // namespace

void SolidPrim_SetSphereDimensions(SolidClass* s, const Pt3D& centre, double radius) {
    if (s == nullptr)
        return;
    s->Dim[0] = radius;
    switch (SolidKind(s)) {
    case 100:
        SolidPrim_SetPoint(s, 0, centre);
        break;
    case 101: {
        // Taken before point 0 moves, since the direction comes from both points as they were;
        // kind 164 and the torus kind 151 need the same order.
        const Pt3D offset = ScaleTo((P(s, 1) - P(s, 0)), radius);
        SolidPrim_SetPoint(s, 0, centre);
        SolidPrim_SetPoint(s, 1, centre + offset);
        break;
    }
    case 102:
        SetCornerPoints(s, centre, ScaleTo(s->XAxis, radius), ScaleTo(s->YAxis, radius),
                        ScaleTo(Normal(s), radius), false);
        break;
    default:
        break;
    }
}

void SolidPrim_SetEllipsoidDimensions(SolidClass* s, double a, double b, double c,
                                      const Pt3D& centre) {
    if (s == nullptr)
        return;
    switch (SolidKind(s)) {
    case 163:
        SolidPrim_SetPoint(s, 0, centre);
        s->Dim[0] = a;
        s->Dim[1] = b;
        s->Dim[2] = c;
        break;
    case 164: {
        // The length a is held by the two points alone: the getter and Regen_Ellipsoid both
        // measure it there, so Dim[0] is not written here.
        const Pt3D axis = ScaleTo((P(s, 1) - P(s, 0)), a);
        SolidPrim_SetPoint(s, 0, centre);
        SolidPrim_SetPoint(s, 1, centre + axis);
        s->Dim[1] = b;
        s->Dim[2] = c;
        break;
    }
    case 165:
        SetCornerPoints(s, centre, ScaleTo(s->XAxis, a), ScaleTo(s->YAxis, b),
                        ScaleTo(Normal(s), c), true);
        break;
    default:
        break;
    }
}

void SolidPrim_SetTorusDimensions(SolidClass* s, const Pt3D& centre, double major, double minor) {
    if (s == nullptr)
        return;
    s->Dim[0] = major;
    s->Dim[1] = minor;
    switch (SolidKind(s)) {
    case 150:
        SolidPrim_SetPoint(s, 0, centre);
        break;
    case 151: {
        const Pt3D offset = ScaleTo((P(s, 1) - P(s, 0)), major);
        SolidPrim_SetPoint(s, 0, centre);
        SolidPrim_SetPoint(s, 1, centre + offset);
        break;
    }
    case 152:
        // The box is as wide as the whole ring and as high as the tube: major 3 and minor 1 give a
        // base of 8 by 8 and a height of 2, from which Regen_Torus finds 3 and 1 again. This holds
        // while minor is not greater than major.
        SetCornerPoints(s, centre, ScaleTo(s->XAxis, major + minor),
                        ScaleTo(s->YAxis, major + minor), ScaleTo(Normal(s), minor), true);
        break;
    default:
        break;
    }
}
