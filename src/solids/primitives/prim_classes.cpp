// The primitive solid classes' constructors (definition data by family, then one regeneration)
// and the sphere, torus and ellipsoid accessors.
#include "solids/primitives/prim_classes.h"

#include <cmath>
#include <vector>

#include "math/plane_geometry.h"
#include "solids/primitives/prim_regen.h"
#include "workplane/cp_class.h"

namespace {


// The kind when it is one of the family's three, else the family's first.
uint8_t FamilyKind(uint8_t kind, uint8_t first) {
    // A kind outside the range falls back instead of failing, so the code after it has three cases
    // to handle: with first 120, kind 122 stays 122, while 119 and 123 both become 120.
    return kind >= first && kind <= first + 2 ? kind : first;
}

void Store(SolidClass* s, uint8_t kind, std::initializer_list<Pt3D> points) {
    s->SetKind(kind);
    std::vector<Pt3D> pts(points);
    s->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
}

// axes[0] is X and axes[1] is Y. The normal is not passed because the rebuilds derive it as X × Y,
// so swapping the two would turn the solid over.
void SetFrame(SolidClass* s, const Pt3D& x, const Pt3D& y) {
    const Pt3D axes[2] = {x, y};
    s->SetWorkPlaneAxes(axes);
}

// The picked-point kinds: point 2 = point 1 + (X × Y) made `length` long.
Pt3D ThirdPoint(const Pt3D& p1, const Pt3D& x, const Pt3D& y, double length) {
    // The axes need not be unit vectors, since the product is rescaled; a negative length puts the
    // point on the other side. For p1 = (2, 1, 0), axes along world X and Y and length 3 the
    // result is (2, 1, 3).
    const Pt3D n = Cross(x, y);
    return p1 + Pt3DScaleToLength(&n, length);
}

// The first one, two or three of the default points by the kind's place in its family.
std::vector<Pt3D> DefaultPoints(uint8_t kind, uint8_t first, const Pt3D& second,
                                const Pt3D& third) {
    // Kind 121 with first 120 gives 2, so the origin and the second point stay and the third is
    // cut off. FamilyKind must have run before, as the count has to lie between 1 and 3.
    const int32_t count = kind - first + 1;
    std::vector<Pt3D> pts{Pt3D(), second, third};
    pts.resize(static_cast<size_t>(count));
    return pts;
}

void StorePoints(SolidClass* s, uint8_t kind, const std::vector<Pt3D>& pts) {
    s->SetKind(kind);
    s->AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
}

}  // namespace

// ---- sphere ---------------------------------------------------------------------------------

SphereClass::SphereClass(uint8_t kind) {
    kind = FamilyKind(kind, 100);
    if (kind == 100) {
        Store(this, kind, {Pt3D()});
        Dim[0] = 0.5;
    } else {
        // Dim[0] is not set here because Regen_Sphere takes it from the points; for kind 101 that
        // is the distance 0.5.
        Store(this, kind, {Pt3D(), Pt3D(0.5, 0, 0)});
    }
    Regenerate();
}

SphereClass::SphereClass(const Pt3D& centre, double radius) {
    Store(this, 100, {centre});
    Dim[0] = radius;
    Regenerate();
}

// The second argument is a vector from the centre, not a point, and its length becomes the radius:
// centre (1, 0, 0) with offset (0, 2, 0) stores (1, 2, 0) as point 1 and gives radius 2.
SphereClass::SphereClass(const Pt3D& centre, const Pt3D& offset) {
    Store(this, 101, {centre, (centre + offset)});
    Regenerate();
}

SphereClass::SphereClass(SphereCorners, const Pt3D& a, const Pt3D& b) {
    Store(this, 102, {a, b});
    Regenerate();
}

bool SphereClass::GetCenterAndRadius(const SolidClass* solid, Pt3D* centre, double* radius) {
    if (solid == nullptr)
        return false;
    const int32_t kind = solid->GetKind();
    if (kind < 100 || kind > 102)
        return false;
    double r = 0.0;
    Pt3D c;
    // For kinds 101 and 102 the radius is worked out from the points and not read from Dim[0], so
    // it follows a moved point even before the next regeneration.
    SolidPrim_GetSphereGeometry(solid, &r, &c);
    if (centre)
        *centre = c;
    if (radius)
        *radius = r;
    return true;
}

// ---- slab -----------------------------------------------------------------------------------

SlabClass::SlabClass(int32_t count, const Pt3D* points, double thickness, double draftDegrees) {
    SetKind(110);
    if (count < 3 || points == nullptr)
        return;
    Pt3D normal;
    if (PointsPlaneNormal(points, count, &normal) == 0)
        return;
    std::vector<Pt3D> pts(points, points + count);
    // The profile is stored closed: a triangle given as three points is kept as four, the last
    // equal to the first. Ends that already lie within 0.001 get no extra point, which would add a
    // side of almost no length.
    if ((pts.front() - pts.back()).Length() > 0.001)
        pts.push_back(pts.front());
    AssignPts(pts.data(), static_cast<int32_t>(pts.size()));
    YAxis = normal.GetNegated();
    Dim[0] = thickness;
    Dim[1] = draftDegrees;
    Regenerate();
}

// ---- block ----------------------------------------------------------------------------------

BlockClass::BlockClass(uint8_t kind) {
    kind = FamilyKind(kind, 120);
    StorePoints(this, kind, DefaultPoints(kind, 120, Pt3D(0.5, 0, 0), Pt3D(0, 0, 0.5)));
    Dim[0] = Dim[1] = Dim[2] = 0.5;
    Regenerate();
}

BlockClass::BlockClass(const Pt3D& base, double sizeX, double sizeY, double height) {
    Store(this, 120, {base});
    Dim[0] = sizeX;
    Dim[1] = sizeY;
    Dim[2] = height;
    Regenerate();
}

BlockClass::BlockClass(const Pt3D& p0, const Pt3D& p1, double sizeX, double sizeY) {
    Store(this, 121, {p0, p1});
    Dim[0] = sizeX;
    Dim[1] = sizeY;
    Dim[2] = (p0 - p1).Length();
    Regenerate();
}

BlockClass::BlockClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
                       const Pt3D& yAxis) {
    Store(this, 122, {p0, p1, ThirdPoint(p1, xAxis, yAxis, height)});
    // The frame has to be in place before Regenerate, because Regen_Block measures the base sides
    // along X and Y. It sets Dim[0] and Dim[1] from them, so they are not filled here.
    SetFrame(this, xAxis, yAxis);
    Dim[2] = height;
    Regenerate();
}

// ---- pyramid and prism ----------------------------------------------------------------------

PyramidClass::PyramidClass(uint8_t kind) {
    kind = FamilyKind(kind, 130);
    StorePoints(this, kind, DefaultPoints(kind, 130, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)));
    S1 = 6;
    Dim[0] = Dim[1] = Dim[2] = 1.0;
    Dim[3] = 0.0;
    Regenerate();
}

PyramidClass::PyramidClass(const Pt3D& base, double radius, double height, int16_t sides) {
    Store(this, 130, {base});
    // Pyramids and prisms keep the height in Dim[0], the base radius in Dim[1] and the ratio of
    // the second radius to the first in Dim[2]; cylinders and cones keep the radius in Dim[0] and
    // the height in Dim[3].
    Dim[0] = height;
    Dim[1] = radius;
    Dim[2] = 1.0;
    Dim[3] = 0.0;
    S1 = sides;
    Regenerate();
}

PyramidClass::PyramidClass(const Pt3D& p0, const Pt3D& p1, double radius, int16_t sides) {
    Store(this, 131, {p0, p1});
    Dim[0] = (p0 - p1).Length();
    Dim[1] = radius;
    Dim[2] = 1.0;
    Dim[3] = 0.0;
    S1 = sides;
    Regenerate();
}

PyramidClass::PyramidClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
                           const Pt3D& yAxis, int16_t sides) {
    Store(this, 132, {p0, p1, ThirdPoint(p1, xAxis, yAxis, height)});
    SetFrame(this, xAxis, yAxis);
    Dim[0] = height;
    Dim[2] = 1.0;
    Dim[3] = 0.0;
    S1 = sides;
    Regenerate();
}

PrismClass::PrismClass(uint8_t kind) {
    kind = FamilyKind(kind, 135);
    StorePoints(this, kind, DefaultPoints(kind, 135, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)));
    S1 = 6;
    Dim[0] = Dim[1] = Dim[2] = 1.0;
    Regenerate();
}

PrismClass::PrismClass(const Pt3D& base, double radius, double secondRadius, double height,
                       int16_t sides) {
    Store(this, 135, {base});
    Dim[0] = height;
    Dim[1] = radius;
    // The second radius is stored as a ratio to the first: radii 2 and 3 give 1.5, which
    // SolidPrim_GetPrismGeometry multiplies back to 3. A radius of 0 takes ratio 1 to avoid the
    // division, and the second radius is then not kept.
    Dim[2] = radius == 0.0 ? 1.0 : secondRadius / radius;
    S1 = sides;
    Regenerate();
}

PrismClass::PrismClass(const Pt3D& p0, const Pt3D& p1, double radius, double secondRadius,
                       int16_t sides) {
    Store(this, 136, {p0, p1});
    Dim[0] = (p0 - p1).Length();
    Dim[1] = radius;
    Dim[2] = radius == 0.0 ? 1.0 : secondRadius / radius;
    S1 = sides;
    Regenerate();
}

PrismClass::PrismClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
                       const Pt3D& yAxis, int16_t sides) {
    Store(this, 137, {p0, p1, ThirdPoint(p1, xAxis, yAxis, height)});
    SetFrame(this, xAxis, yAxis);
    Dim[0] = height;
    Dim[1] = 1.0;
    Dim[2] = 1.0;
    S1 = sides;
    Regenerate();
}

// ---- cylinder and cone ----------------------------------------------------------------------

CylinderClass::CylinderClass(uint8_t kind) {
    kind = FamilyKind(kind, 140);
    StorePoints(this, kind, DefaultPoints(kind, 140, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)));
    // In kind 142 Regen_CylinderCone replaces all four: with the axes set below, the base square
    // of side 0.5 gives radius 0.25, ratio 1, top radius 0.25 and height 0.5.
    Dim[0] = 0.5;
    Dim[1] = 1.0;
    Dim[2] = 0.5;
    Dim[3] = 0.5;
    SetFrame(this, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    Regenerate();
}

CylinderClass::CylinderClass(const Pt3D& base, double radius, double topRadius, double height) {
    Store(this, 140, {base});
    Dim[0] = radius;
    Dim[1] = 1.0;
    Dim[2] = topRadius;
    Dim[3] = height;
    Regenerate();
}

CylinderClass::CylinderClass(const Pt3D& p0, const Pt3D& p1, double radius, double topRadius) {
    Store(this, 141, {p0, p1});
    Dim[0] = radius;
    Dim[1] = 1.0;
    Dim[2] = topRadius;
    Dim[3] = (p0 - p1).Length();
    Regenerate();
}

CylinderClass::CylinderClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
                             const Pt3D& yAxis) {
    Store(this, 142, {p0, p1, ThirdPoint(p1, xAxis, yAxis, height)});
    SetFrame(this, xAxis, yAxis);
    Dim[1] = 1.0;
    Dim[3] = height;
    Regenerate();
}

ConeClass::ConeClass(uint8_t kind) {
    kind = FamilyKind(kind, 160);
    StorePoints(this, kind, DefaultPoints(kind, 160, Pt3D(0.5, 0.5, 0), Pt3D(0, 0, 0.5)));
    Dim[0] = 0.5;
    Dim[1] = 1.0;
    Dim[2] = 0.0;
    Dim[3] = 0.5;
    SetFrame(this, Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    Regenerate();
}

ConeClass::ConeClass(const Pt3D& base, double radius, double height) {
    Store(this, 160, {base});
    Dim[0] = radius;
    Dim[1] = 1.0;
    Dim[2] = 0.0;
    Dim[3] = height;
    Regenerate();
}

ConeClass::ConeClass(const Pt3D& p0, const Pt3D& p1, double radius) {
    Store(this, 161, {p0, p1});
    // The height is left to Regen_CylinderCone, which sets Dim[3] to the distance from p0 to p1.
    Dim[0] = radius;
    Dim[1] = 1.0;
    Dim[2] = 0.0;
    Regenerate();
}

ConeClass::ConeClass(const Pt3D& p0, const Pt3D& p1, double height, const Pt3D& xAxis,
                     const Pt3D& yAxis) {
    Store(this, 162, {p0, p1, ThirdPoint(p1, xAxis, yAxis, height)});
    SetFrame(this, xAxis, yAxis);
    Dim[1] = 1.0;
    Dim[3] = height;
    Regenerate();
}

// ---- torus ----------------------------------------------------------------------------------

TorusClass::TorusClass(uint8_t kind) {
    kind = FamilyKind(kind, 150);
    if (kind == 150)
        Store(this, kind, {Pt3D()});
    else if (kind == 151)
        Store(this, kind, {Pt3D(), Pt3D(0.5, 0, 0)});
    else
        Store(this, kind, {Pt3D(), Pt3D(1, 1, 0), Pt3D(1, 1, 0.5)});
    // These stand for kinds 150 and 151. In kind 152 Regen_Torus derives both radii from the base
    // rectangle and the height of point 2.
    Dim[0] = 0.5;
    Dim[1] = 0.125;
    Regenerate();
}

TorusClass::TorusClass(const Pt3D& centre, double majorRadius, double minorRadius) {
    Store(this, 150, {centre});
    Dim[0] = majorRadius;
    Dim[1] = minorRadius;
    Regenerate();
}

TorusClass::TorusClass(const Pt3D& centre, const Pt3D& offset) {
    const Pt3D p1 = centre + offset;
    Store(this, 151, {centre, p1});
    Dim[0] = (centre - p1).Length();
    // The minor radius has no argument here and is a quarter of the major one: an offset of length
    // 2 gives 2 and 0.5. Regen_Torus measures Dim[0] again but leaves Dim[1] as stored.
    Dim[1] = 0.25 * Dim[0];
    Regenerate();
}

TorusClass::TorusClass(const Pt3D& p0, const Pt3D& p1, double minorRadius, const Pt3D& xAxis,
                       const Pt3D& yAxis) {
    Store(this, 152, {p0, p1, ThirdPoint(p1, xAxis, yAxis, minorRadius)});
    SetFrame(this, xAxis, yAxis);
    Dim[0] = 4.0 * minorRadius;
    Dim[1] = minorRadius;
    Regenerate();
}

// Reads the stored value without looking at the kind, so the caller must know that the solid is a
// torus; in a block, Dim[0] is a side length.
double TorusClass::GetMajorRadius(const SolidClass* solid) {
    return solid ? solid->Dim[0] : 0.0;
}

double TorusClass::GetMinorRadius(const SolidClass* solid) {
    return solid ? solid->Dim[1] : 0.0;
}

Pt3D TorusClass::GetCenter(const SolidClass* solid) {
    if (solid == nullptr)
        return Pt3D();
    const int32_t kind = solid->GetKind();
    if (kind < 150 || kind > 152)
        return Pt3D();
    Pt3D centre;
    SolidPrim_GetTorusGeometry(solid, &centre, nullptr, nullptr);
    return centre;
}

Pt3D TorusClass::GetAxis(const SolidClass* solid) {
    if (solid == nullptr)
        return Pt3D();
    return Cross(solid->XAxis, solid->YAxis).GetNormalized();
}

// ---- ellipsoid ------------------------------------------------------------------------------

EllipsoidClass::EllipsoidClass(uint8_t kind) {
    kind = kind >= 163 && kind <= 165 ? kind : 163;
    if (kind == 163)
        Store(this, kind, {Pt3D()});
    else if (kind == 164)
        Store(this, kind, {Pt3D(), Pt3D(0, 0, 1)});
    else
        Store(this, kind, {Pt3D(), Pt3D(1, 1, 0), Pt3D(1, 1, 1)});
    Dim[0] = Dim[1] = Dim[2] = 1.0;
    Regenerate();
}

EllipsoidClass::EllipsoidClass(const Pt3D& centre, double a, double b, double c) {
    Store(this, 163, {centre});
    // The test asks for greater than 0, so a NaN also becomes 1.0.
    Dim[0] = a > 0.0 ? a : 1.0;
    Dim[1] = b > 0.0 ? b : 1.0;
    Dim[2] = c > 0.0 ? c : 1.0;
    Regenerate();
}

EllipsoidClass::EllipsoidClass(const Pt3D& centre, const Pt3D& axis, double b, double c) {
    Store(this, 164, {centre, (centre + axis)});
    Dim[0] = axis.Length();
    Dim[1] = b;
    Dim[2] = c;
    // Needs the two points stored above, as X runs from point 0 to point 1. Regen_Ellipsoid calls
    // it again on later rebuilds, so another current work plane can then turn Y and Z about the
    // axis.
    UpdateFrame(this);
    Regenerate();
}

EllipsoidClass::EllipsoidClass(const Pt3D& p0, const Pt3D& p1, const Pt3D& p2,
                               const Pt3D* frame) {
    Store(this, 165, {p0, p1, p2});
    // Provisional sizes: Regen_Ellipsoid takes them from the box that the points span along the
    // frame's axes, and Dim[2] keeps its 1.0 only when p2 has no height above p1.
    Dim[0] = Dim[1] = Dim[2] = 1.0;
    if (frame != nullptr)
        SetWorkPlaneAxes(frame);
    Regenerate();
}

Pt3D EllipsoidClass::GetCenter(const SolidClass* solid) {
    if (solid == nullptr || !solid->HasPts() || solid->GetNumPts() < 1)
        return Pt3D();
    if (solid->GetKind() == 165) {
        const Pt3D n = Cross(solid->XAxis, solid->YAxis);
        // Point 1 raised by the full height is the corner diagonally opposite point 0, and the
        // middle of that diagonal is the centre. For points (0, 0, 0) and (4, 2, 0), N along Z and
        // Dim[2] = 3 it is (2, 1, 3).
        const Pt3D up = SolidPrim_Point(solid, 1) + Pt3DScaleToLength(&n, 2.0 * solid->Dim[2]);
        const Pt3D p0 = SolidPrim_Point(solid, 0);
        return Pt3D((p0.x + up.x) / 2.0, (p0.y + up.y) / 2.0, (p0.z + up.z) / 2.0);
    }
    return SolidPrim_Point(solid, 0);
}

bool EllipsoidClass::ComputeFrame(const SolidClass* solid, Pt3D* x, Pt3D* y, Pt3D* z) {
    if (solid == nullptr || !solid->HasPts() || solid->GetNumPts() < 1)
        return false;
    const Pt3D p0 = SolidPrim_Point(solid, 0), p1 = SolidPrim_Point(solid, 1);
    Pt3D xa(p1.x - p0.x, p1.y - p0.y, p1.z - p0.z);
    xa.Normalize();
    Pt3D planeNormal(0, 0, 1), planeY(0, 1, 0);
    if (gWorkPlane != nullptr) {
        gWorkPlane->GetNormal(&planeNormal);
        gWorkPlane->GetYAxis(&planeY);
    }
    // Y is laid in the work plane at right angles to the axis. When the axis runs along the
    // plane's normal the product vanishes and the plane's Y axis takes the normal's place: for xa
    // = (0, 0, 1) and planeY = (0, 1, 0) this gives (1, 0, 0).
    Pt3D ya = Cross(planeNormal, xa);
    if (ya.Length() < 0.001)
        ya = Cross(planeY, xa);
    ya.Normalize();
    Pt3D za = Cross(xa, ya);
    za.Normalize();
    if (x)
        *x = xa;
    if (y)
        *y = ya;
    if (z)
        *z = za;
    return true;
}

bool EllipsoidClass::UpdateFrame(SolidClass* solid) {
    Pt3D x, y, z;
    if (!ComputeFrame(solid, &x, &y, &z))
        return false;
    // Z is not stored because it follows from the other two as X × Y.
    SetFrame(solid, x, y);
    return true;
}
