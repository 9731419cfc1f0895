// Decal placement: wrap mode and radius from the curvature, the texture space and crop limits,
// the outline of each wrap, re-placing after the carrier moved or a point was dragged, and the
// pick inside the outline.
#include <gtest/gtest.h>

#include <cmath>

#include "decal_fixture.h"
#include "document/selection/sel_hit.h"
#include "document/selection/select_set.h"
#include "math/matrix3d.h"

namespace zdtest {
namespace {

// The tests place a decal through PlaceOnSurface or Changed and then compare what follows from the
// placement. Pts[0] is the point on the surface and Pts[1] the centre, one radius back against the
// normal. The outline from BuildDisplayPoints and the arguments of the texture space are both
// checked against that pair and the decal's size. Sizes, crop and wrap are therefore set before
// the placing call. The fixture's host_ stands for the program and for the carrier's face, and
// some tests change it to make placing fail or fall back.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The distance of p from the line through a along d.
double FromLine(const Pt3D& p, const Pt3D& a, Pt3D d) {
    // d is a copy, so normalising it leaves the caller's vector alone. With d at unit length, d *
    // v.Dot(d) is the part of v along the line, and what remains is the perpendicular part whose
    // length is the distance.
    d.Normalize();
    const Pt3D v = p - a;
    return (v - d * v.Dot(d)).Length();
}

using DecalPlaceTest = DecalTest;

TEST_F(DecalPlaceTest, CurvatureChoosesWrapModeAndRadius) {
    struct Case {
        const char* what;
        int16_t autoWrap;
        int16_t startMode;
        // k1 and k2 are the curvatures in the two surface directions, and a radius of 0 leaves the
        // radius to be worked out. The expected r is then 1 / the larger absolute curvature: 0.2
        // or -0.2 gives 5, 0.002 gives 500, and 1.0 beside 0.05 gives 1. The flat case has no such
        // quotient and expects 3.0, equal to the larger of the width 3 and height 2 set below.
        double k1, k2, radius;
        int16_t mode;
        double r;
    } cases[] = {
        {"plane", 1, DECAL_WRAP_PLANAR, 0, 0, 0, DECAL_WRAP_PLANAR, 3.0},
        {"cylinder", 1, DECAL_WRAP_PLANAR, 0.2, 0, 0, DECAL_WRAP_CYLINDRICAL, 5.0},
        {"cylinder the other way", 1, DECAL_WRAP_PLANAR, 0, -0.2, 0, DECAL_WRAP_CYLINDRICAL, 5.0},
        {"sphere", 1, DECAL_WRAP_PLANAR, 0.2, 0.2, 0, DECAL_WRAP_SPHERICAL, 5.0},
        {"sphere beyond the model", 1, DECAL_WRAP_SPHERICAL, 0.002, 0.002, 0, DECAL_WRAP_PLANAR, 500.0},
        {"long ellipsoid", 1, DECAL_WRAP_PLANAR, 1.0, 0.05, 0, DECAL_WRAP_CYLINDRICAL, 1.0},
        {"radius given", 0, DECAL_WRAP_SPHERICAL, 0.2, 0.2, 3, DECAL_WRAP_SPHERICAL, 3.0},
        {"tiny radius", 0, DECAL_WRAP_SPHERICAL, 0, 0, 0.00005, DECAL_WRAP_SPHERICAL, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EntData* carrier = AddCarrier();
        qenRenderDecal* d = AddDecal(carrier);
        d->SetWidth(3);
        d->SetHeight(2);
        // The starting mode differs from the expected one where the curvature has to change it.
        // With autoWrap 0 the spherical start must survive, even for curvature 0.
        d->SetWrapMode(c.startMode, 0);
        d->Placement().autoWrap = c.autoWrap;
        const Pt3D at(1, 2, 3);
        // The normal has length 2 on purpose. The centre must still lie r and not 2 * r below the
        // point, so the placement may not depend on the caller passing a unit normal.
        Pt3D n(0, 0, 2);
        ASSERT_EQ(d->PlaceOnSurface(at, n, c.k1, c.k2, c.radius), 1);
        EXPECT_EQ(d->GetWrapMode(), c.mode);
        ASSERT_TRUE(d->HasPoints());
        ExpectNear(d->Pts[0], at);
        // For the cylinder cases the centre is (1, 2, 3 - 5) = (1, 2, -2).
        ExpectNear(d->Pts[1], at - Pt3D(0, 0, c.r));
        EXPECT_EQ(d->IsDirty(255), 0);
    }
}

TEST_F(DecalPlaceTest, NothingIsPlacedWithoutTheProgram) {
    // Without a context the placement must refuse before it stores points, and setting the radius
    // must refuse as well.
    host_.context = false;
    qenRenderDecal* d = AddDecal(AddCarrier());
    EXPECT_EQ(d->PlaceOnSurface(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, 0, 0), 0);
    EXPECT_FALSE(d->HasPoints());
    EXPECT_EQ(d->SetWrapRadius(2), 0);
}

TEST_F(DecalPlaceTest, PlanarOutlineAndTextureSpace) {
    qenRenderDecal* d = AddDecal(AddCarrier());
    d->SetWidth(4);
    d->SetHeight(2);
    ASSERT_TRUE(d->SetCropTile(0, 0));
    ASSERT_EQ(d->PlaceOnSurface(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, 0, 0), 1);
    Pt3D x, y;
    ASSERT_TRUE(d->GetFrameAxes(d->Normal(), &x, &y));
    ExpectNear(x, Pt3D(1, 0, 0));
    ExpectNear(y, Pt3D(0, 1, 0));
    // 46 is the largest count that these tests expect, the spherical outline's 40 points and 6 for
    // the axis lines.
    Pt3D points[46];
    ASSERT_EQ(d->BuildDisplayPoints(points, -1), 14);
    // The outline is a list of separate segments, two points each, so every corner appears twice:
    // as the end of one edge and the start of the next. Four edges give 8 points, and three axis
    // lines add 6, which makes the 14.
    const Pt3D corners[8] = {{-2, 1, 0}, {2, 1, 0}, {2, 1, 0}, {2, -1, 0}, {2, -1, 0}, {-2, -1, 0}, {-2, -1, 0}, {-2, 1, 0}};
    for (int i = 0; i < 8; ++i)
        ExpectNear(points[i], corners[i]);
    // The axis lines: normal, X and Y at the larger size.
    ExpectNear(points[9], Pt3D(0, 0, 4));
    ExpectNear(points[11], Pt3D(4, 0, 0));
    ExpectNear(points[13], Pt3D(0, 4, 0));
    Pt3D origin, up, normal;
    ASSERT_TRUE(d->TextureSpace().GetArgPoint("origin", &origin));
    ASSERT_TRUE(d->TextureSpace().GetArgVector("up", &up));
    ASSERT_TRUE(d->TextureSpace().GetArgVector("normal vector", &normal));
    // The texture origin is the top left corner, half the width to the left and half the height
    // up: (-4 / 2, 2 / 2).
    ExpectNear(origin, Pt3D(-2, 1, 0), 1e-6);
    ExpectNear(up, Pt3D(0, 1, 0), 1e-6);
    ExpectNear(normal, Pt3D(0, 0, 1), 1e-6);
    // A rotation turns the frame about the normal.
    d->SetRotation(90);
    // The new angle counts at once, without placing the decal again. X turning to +Y means the
    // rotation runs counterclockwise when seen from the tip of the normal.
    ASSERT_TRUE(d->GetFrameAxes(d->Normal(), &x, &y));
    ExpectNear(x, Pt3D(0, 1, 0));
}

// Both decal shaders draw over the one tile of the texture space the outline covers: with t
// along "up" from the top-left origin, the outline's corners sit at s 0..1 and t -1..0 (a range
// of t 0..1 drew the decal one height above its outline), s along the width also when the decal
// is not square (the plane's u scale once took the height, which drew a 4 x 2 decal 2 wide).
TEST_F(DecalPlaceTest, DecalShadersDrawOverTheOutlinesTile) {
    // The square decal alone could not tell the width from the height in the s scale; the 4 x 2
    // one can.
    for (const double width : {2.0, 4.0}) {
        SCOPED_TRACE(width);
        qenRenderDecal* d = AddDecal(AddCarrier());
        d->SetWidth(width);
        d->SetHeight(2);
        // Centring at (width / 2, 1) puts the bottom left corner at the world origin, so the
        // corners below are plain 0, width and 2.
        ASSERT_EQ(d->PlaceOnSurface(Pt3D(width / 2, 1, 0), Pt3D(0, 0, 1), 0, 0, 0), 1);
        Pt3D origin, up, normal;
        float scale = 0, aspect = 0;
        ASSERT_TRUE(d->TextureSpace().GetArgPoint("origin", &origin));
        ASSERT_TRUE(d->TextureSpace().GetArgVector("up", &up));
        ASSERT_TRUE(d->TextureSpace().GetArgVector("normal vector", &normal));
        ASSERT_TRUE(d->TextureSpace().GetArgReal("scale", &scale));
        ASSERT_TRUE(d->TextureSpace().GetArgReal("aspect ratio", &aspect));
        // Up (0, 1, 0) crossed with the normal (0, 0, 1) gives (1, 0, 0). Swapping the operands
        // would turn s round.
        const Pt3D right = Cross(up, normal);
        for (qenShaderColor* shader : {&d->OuterShader(), &d->InnerShader()}) {
            double sMin = 5, sMax = 5, tMin = 5, tMax = 5;
            ASSERT_TRUE(shader->GetArgAsDouble("s min", &sMin));
            ASSERT_TRUE(shader->GetArgAsDouble("s max", &sMax));
            ASSERT_TRUE(shader->GetArgAsDouble("t min", &tMin));
            ASSERT_TRUE(shader->GetArgAsDouble("t max", &tMax));
            for (const Pt3D& corner : {Pt3D(0, 0, 0), Pt3D(width, 0, 0), Pt3D(width, 2, 0), Pt3D(0, 2, 0)}) {
                // For width 4 the scale is 2 and the aspect ratio 2. The bottom right corner (4,
                // 0, 0) seen from the origin (0, 2, 0) gives s = 4 / (2 * 2) = 1 and t = -2 / 2 =
                // -1.
                const double s = Dot(corner - origin, right) / (scale * aspect), t = Dot(corner - origin, up) / scale;
                EXPECT_TRUE(std::fabs(s - sMin) < 1e-6 || std::fabs(s - sMax) < 1e-6) << s;
                EXPECT_TRUE(std::fabs(t - tMin) < 1e-6 || std::fabs(t - tMax) < 1e-6) << t;
            }
            EXPECT_EQ(sMax - sMin, 1.0);
            EXPECT_EQ(tMax - tMin, 1.0);
        }
    }
}

TEST_F(DecalPlaceTest, SphericalScalesAndCropLimits) {
    qenRenderDecal* d = AddDecal(AddCarrier());
    d->SetWidth(1);
    d->SetHeight(2);
    ASSERT_TRUE(d->SetCropTile(0, 0));
    // Curvature 1 both ways: a sphere of radius 1 inside a model of diagonal 100.
    ASSERT_EQ(d->PlaceOnSurface(Pt3D(0, 0, 1), Pt3D(0, 0, 1), 1, 1, 0), 1);
    ASSERT_EQ(d->GetWrapMode(), DECAL_WRAP_SPHERICAL);
    double first = 0, second = 0, tMin = 5, tMax = 5;
    ASSERT_TRUE(d->TextureSpace().GetArgAsDouble("longitude scale", &first));
    ASSERT_TRUE(d->TextureSpace().GetArgAsDouble("latitude scale", &second));
    // At radius 1 the circumference is 2 * pi, about 6.283, so the two scales come to 4 / 6.283 =
    // 0.637 and 1 / 6.283 = 0.159.
    EXPECT_NEAR(first, 2 * 2 / (2 * M_PI), 1e-6);
    EXPECT_NEAR(second, 1 / (2 * M_PI), 1e-6);
    ASSERT_TRUE(d->CropShader().GetArgAsDouble("t min", &tMin));
    ASSERT_TRUE(d->CropShader().GetArgAsDouble("t max", &tMax));
    EXPECT_EQ(tMin, -1.0);
    EXPECT_EQ(tMax, 0.0);
    // Every outline point lies on the sphere round P1.
    Pt3D points[46];
    // Only the first 40 points are outline. The last 6 belong to the axis lines, which leave the
    // sphere, so the loop stops before them.
    ASSERT_EQ(d->BuildDisplayPoints(points, -1), 46);
    for (int i = 0; i < 40; ++i)
        EXPECT_NEAR(Distance(points[i], d->Pts[1]), 1.0, 1e-9) << i;
}

TEST_F(DecalPlaceTest, CylindricalOutlineWrapsRoundTheAxis) {
    qenRenderDecal* d = AddDecal(AddCarrier());
    d->SetWidth(3);
    d->SetHeight(2);
    ASSERT_EQ(d->PlaceOnSurface(Pt3D(0, 0, 5), Pt3D(0, 0, 1), 0.2, 0, 0), 1);
    ASSERT_EQ(d->GetWrapMode(), DECAL_WRAP_CYLINDRICAL);
    Pt3D x, y;
    ASSERT_TRUE(d->GetFrameAxes(d->Normal(), &x, &y));
    Pt3D points[46];
    ASSERT_EQ(d->BuildDisplayPoints(points, -1), 30);
    double along = 1e9, alongMax = -1e9;
    for (int i = 0; i < 24; ++i) {
        // The cylinder's axis runs through the centre Pts[1] along the frame's Y, so each outline
        // point must be one radius, 1 / 0.2 = 5, away from that line.
        EXPECT_NEAR(FromLine(points[i], d->Pts[1], y), 5.0, 1e-9) << i;
        along = std::min(along, (points[i] - d->Pts[1]).Dot(y));
        alongMax = std::max(alongMax, (points[i] - d->Pts[1]).Dot(y));
    }
    // Y is a unit vector, so the dot products are lengths along the axis: half of the height 2 to
    // either side of the centre.
    EXPECT_NEAR(along, -1.0, 1e-9);
    EXPECT_NEAR(alongMax, 1.0, 1e-9);
    // The arc from the first to the last top corner spans the width.
    EXPECT_NEAR(std::acos(std::clamp((points[0] - d->Pts[1] - y).Dot(points[9] - d->Pts[1] - y) / 25.0, -1.0, 1.0)) * 5.0,
                3.0, 1e-9);
    // ... centred on the decal's point.
    EXPECT_NEAR(Distance(points[0], d->Pts[0] + y), Distance(points[9], d->Pts[0] + y), 1e-9);
    // Equal distances would also hold if both ends fell together at the middle. Each end is 1.5
    // along the arc, an angle of 0.3, so its straight distance is 10 * sin(0.15), about 1.49.
    EXPECT_GT(Distance(points[0], d->Pts[0] + y), 1.0);
}

TEST_F(DecalPlaceTest, CoincidentPointsGiveNoOutline) {
    qenRenderDecal d;
    // Equal points leave no direction for the normal. The outline is then empty, while the texture
    // space still gets usable values: the point itself as origin and +Y as up.
    const Pt3D pts[2] = {{1, 1, 1}, {1, 1, 1}};
    d.AssignPts(pts, 2);
    Pt3D buffer[46];
    EXPECT_EQ(d.BuildDisplayPoints(buffer, 2), 0);
    d.UpdateTextureSpace(pts[0], pts[1]);
    Pt3D origin, up;
    ASSERT_TRUE(d.TextureSpace().GetArgPoint("origin", &origin));
    ASSERT_TRUE(d.TextureSpace().GetArgVector("up", &up));
    ExpectNear(origin, pts[0], 1e-6);
    ExpectNear(up, Pt3D(0, 1, 0), 1e-6);
}

TEST_F(DecalPlaceTest, MovingTheCarrierReplacesTheDecalFromItsFace) {
    EntData* carrier = AddCarrier(Pt3D(0, 0, 0));
    qenRenderDecal* d = AddDecal(carrier, 0.5, 0.25);
    d->SetWidth(2);
    d->SetHeight(1);
    ASSERT_EQ(d->Changed(), 1);
    // The decal stores its place as u, v on the face, here 0.5 and 0.25, and Changed evaluates the
    // face again to get the point (5, 2.5, 0).
    ExpectNear(d->Pts[0], Pt3D(5, 2.5, 0));
    Pt3D before[46];
    ASSERT_EQ(d->BuildDisplayPoints(before, -1), 14);
    // Only the carrier moves. The decal's own points are left stale until Changed rebuilds them
    // from the face.
    carrier->Pts[0] = Pt3D(10, 0, 0);
    ASSERT_EQ(d->Changed(), 1);
    Pt3D after[46];
    ASSERT_EQ(d->BuildDisplayPoints(after, -1), 14);
    for (int i = 0; i < 8; ++i)
        ExpectNear(after[i], before[i] + Pt3D(10, 0, 0));
    // A face that is gone puts the decal at the origin facing +z.
    host_.liveFace = 99;
    ASSERT_EQ(d->Changed(), 1);
    ExpectNear(d->Pts[0], Pt3D(0, 0, 0));
    // Without a carrier nothing is placed.
    LinkMgr::UnlinkEntity(d, 0, 0);
    EXPECT_EQ(d->Changed(), 0);
}

TEST_F(DecalPlaceTest, DraggingTheCentrePointSetsTheRadius) {
    struct Case {
        int16_t lockNormal;
        // The centre starts at (0, 0, -3) and is dragged by (4, 0, 0) to (4, 0, -3), which is
        // sqrt(16 + 9) = 5 from the surface point. With the normal locked only that distance
        // counts, so the centre goes to (0, 0, -5); unlocked, it stays where it was dragged and
        // the normal tilts.
        Pt3D centre;
    } cases[] = {{1, Pt3D(0, 0, -5)}, {0, Pt3D(4, 0, -3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lockNormal);
        qenRenderDecal* d = AddDecal(AddCarrier(), 0.0, 0.0);
        d->Placement().autoWrap = 0;
        d->Placement().lockNormal = c.lockNormal;
        ASSERT_EQ(d->PlaceOnSurface(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, 0, 3), 1);
        const int32_t index = 1;
        // Only point 1 is referenced, so XFORM_REFS_ONLY must leave the surface point, its face
        // and its u alone.
        d->SetRefs(1, &index, 0);
        Matrix3D move;
        move.Translate(4, 0, 0);
        move.SetType(MATRIX_TRANSLATION);
        ASSERT_EQ(d->Transform(XFORM_REFS_ONLY, &move), 1);
        ExpectNear(d->Pts[0], Pt3D(0, 0, 0));
        ExpectNear(d->Pts[1], c.centre);
        EXPECT_EQ(d->Placement().faceId, host_.liveFace);
        EXPECT_EQ(d->Placement().u, 0.0);
    }
}

TEST_F(DecalPlaceTest, ACopyFollowsTheTransformAndKeepsItsCarrier) {
    EntData* carrier = AddCarrier();
    qenRenderDecal* d = AddDecal(carrier, 0.1, 0.1);
    ASSERT_EQ(d->Changed(), 1);
    Matrix3D scale;
    scale.ScaleUniform(2);
    scale.SetType(MATRIX_SCALE);
    scale.SetScale(2);
    EntData* copy = d->CloneTransformed(&scale);
    ASSERT_NE(copy, nullptr);
    auto* c = dynamic_cast<qenRenderDecal*>(copy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(DECAL_Carrier(c), carrier);
    // The width was never set, so the copy's 2.0 is the default 1.0 times the scale of 2.
    EXPECT_EQ(c->GetWidth(), 2.0);
    // Only the copy points at the carrier.
    EXPECT_EQ(LinkMgr::FindRecordFor(carrier, c), nullptr);
    // The copy was not added to the document, so the test has to delete it.
    delete copy;
}

TEST_F(DecalPlaceTest, PickInsideTheOutline) {
    qenRenderDecal* d = AddDecal(AddCarrier());
    d->SetWidth(4);
    d->SetHeight(2);
    ASSERT_EQ(d->PlaceOnSurface(Pt3D(0, 0, 0), Pt3D(0, 0, 1), 0, 0, 0), 1);
    struct Case {
        double x, y;
        bool hit;
    } cases[] = {{-1.5, 0.5, true}, {1.2, -0.6, true}, {2.5, 0.5, false}, {-1.0, 1.4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SelFilter filter;
        SelHit hit;
        const double box[4] = {c.x - 0.01, c.y - 0.01, c.x + 0.01, c.y + 0.01};
        EXPECT_EQ(d->HitTest(&filter, box, &hit) != 0, c.hit);
        if (c.hit) {
            EXPECT_EQ(hit.kind, 2);
            // A pick anywhere inside answers point 0 and its position, not the place that was
            // clicked.
            EXPECT_EQ(hit.Index(0), 0);
            ExpectNear(hit.points[0], d->Pts[0]);
        }
    }
}

}  // namespace
}  // namespace zdtest
