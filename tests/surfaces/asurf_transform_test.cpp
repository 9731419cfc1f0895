// The kernel surface's transforms: a rigid motion carries the facets along without refaceting,
// a mirror and a non-uniform scale rebuild them; a transformed clone is a plain spline-data
// surface with a new id and its own body; moved control points rebuild a spline-data body.
#include <gtest/gtest.h>

#include <cmath>

#include "facets/facet_cache.h"
#include "math/matrix3d.h"
#include "surfaces/curve_loops_surface.h"
#include "surfaces/spline_surface_entities.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

// Sets the same motion in three places that have to agree: the entries of the matrix, its type and
// its origin.
Matrix3D Translation(double x, double y, double z) {
    Matrix3D m;
    m.Translate(x, y, z);
    m.SetType(MATRIX_TRANSLATION);
    m.SetOrigin(Pt3D(x, y, z));
    return m;
}

void BodyBox(EntData* e, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    // The box goes in turned inside out, with lo far above hi, so a call that fills in nothing
    // leaves values that no check below accepts.
    GEI_GetBoundingBox(e, 0, lo, hi);
}

// The counterpart of BodyBox for the cached facets, so a test can see whether the facets and the
// body moved together.
void FacetBox(const ASurfClass& s, Pt3D* lo, Pt3D* hi) {
    *lo = Pt3D(1e12, 1e12, 1e12);
    *hi = Pt3D(-1e12, -1e12, -1e12);
    // With no face list or no faces the loop doesn't run and the box stays inside out.
    for (int32_t i = 0; s.FaceList && i < s.FaceList->GetFaceCount(); ++i) {
        const DPt3D* v = s.FaceList->GetVerticesAt(i);
        for (int32_t k = 0; k < s.FaceList->GetVertexCountAt(i); ++k) {
            // The casts are needed because std::min and std::max take two values of the same type.
            lo->Set(std::min(lo->x, double(v[k].x)), std::min(lo->y, double(v[k].y)),
                    std::min(lo->z, double(v[k].z)));
            hi->Set(std::max(hi->x, double(v[k].x)), std::max(hi->y, double(v[k].y)),
                    std::max(hi->z, double(v[k].z)));
        }
    }
}

class ASurfTransformTest : public GeiTest {
protected:
    // A kind-36 surface of the unit circle about (x, 0, 0), faceted.
    std::unique_ptr<ASurfClass> Disc(double x = 0.0) {
        // The circle is held by the fixture, so it outlives the surface that a test body builds
        // from it. A second call replaces the circle of the first.
        circle_ = Circle(x, 0, 1.0);
        auto surface = std::make_unique<ASurfClass>();
        surface->SetSubType(ASURF_KIND_PROFILE);
        qenList curves;
        curves.Append(circle_.get());
        EXPECT_EQ(BuildSurfaceLoops(&curves, surface.get(), nullptr, false), 1);
        EXPECT_TRUE(surface->Facet());
        return surface;
    }
    std::unique_ptr<CircleClass> circle_;
};

}  // namespace

TEST_F(ASurfTransformTest, ARigidMotionMovesTheFacetsInPlace) {
    auto disc = Disc();
    // The address and the face count are noted beforehand: a refaceting would show as a new list
    // or a stale flag.
    const FaceListClass* faces = disc->FaceList;
    const int32_t count = faces->GetFaceCount();
    const Matrix3D m = Translation(2, 0, 0);
    ASSERT_EQ(disc->Transform(XFORM_ALL_POINTS, &m), 1);
    EXPECT_EQ(disc->FaceList, faces);
    EXPECT_EQ(disc->FaceList->GetFaceCount(), count);
    EXPECT_EQ(disc->FacetsStale, 0);
    // The unit circle about the origin runs from -1 to 1 in x, so after a move by 2 it runs from 1
    // to 3.
    Pt3D lo, hi;
    FacetBox(*disc, &lo, &hi);
    // The facets of the circle lie within its chord height of it.
    EXPECT_NEAR(lo.x, 1.0, 1e-2);
    EXPECT_NEAR(hi.x, 3.0, 1e-2);
    BodyBox(disc.get(), &lo, &hi);
    EXPECT_NEAR(lo.x, 1.0, 1e-6);
}

TEST_F(ASurfTransformTest, MirrorAndNonUniformScaleRebuild) {
    Matrix3D mirror;
    MakeMirror(Pt3D(1, 0, 0), &mirror);
    mirror.SetType(MATRIX_MIRROR);
    mirror.SetXAxis(Pt3D(1, 0, 0));
    mirror.SetOrigin(Pt3D(5, 0, 0));
    // Negating x and then adding 10 gives 10 - x, the mirror in the plane x = 5. The disc from -1
    // to 1 lands between 9 and 11.
    mirror.Translate(10, 0, 0);
    Matrix3D stretch;
    // Stretches x alone, so the disc becomes an ellipse from -2 to 2 while y still ends at 1,
    // which is why both cases can share the check on y.
    stretch.Scale(2, 1, 1);
    stretch.SetType(MATRIX_SCALE);
    stretch.SetScale(2);
    struct Case {
        const char* what;
        const Matrix3D* m;
        double loX, hiX;
    };
    const Case cases[] = {{"mirror in x = 5", &mirror, 9, 11}, {"scale 2, 1, 1", &stretch, -2, 2}};
    for (const Case& c : cases) {
        // Each case starts from a new disc, so the second isn't applied on top of the first.
        auto disc = Disc();
        ASSERT_EQ(disc->Transform(XFORM_ALL_POINTS, c.m), 1) << c.what;
        // Checked before Facet is called, since that call makes the facets again and the due state
        // would be lost.
        EXPECT_EQ(disc->FacetsStale, 1) << c.what << ": the facets are made again";
        Pt3D lo, hi;
        BodyBox(disc.get(), &lo, &hi);
        EXPECT_NEAR(lo.x, c.loX, 1e-6) << c.what;
        EXPECT_NEAR(hi.x, c.hiX, 1e-6) << c.what;
        EXPECT_NEAR(hi.y, 1.0, 1e-6) << c.what;
        ASSERT_TRUE(disc->Facet()) << c.what;
        FacetBox(*disc, &lo, &hi);
        EXPECT_NEAR(lo.x, c.loX, 1e-2) << c.what;
    }
}

TEST_F(ASurfTransformTest, ACloneIsAPlainSurfaceWithItsOwnBody) {
    auto disc = Disc();
    // Set on the source to show that the clone doesn't take the highlight over.
    disc->Header.highlight = 1;
    const Matrix3D m = Translation(0, 3, 0);
    // The clone is handed to the caller to own, hence the unique_ptr.
    std::unique_ptr<EntData> clone(disc->CloneTransformed(&m));
    ASSERT_NE(clone, nullptr);
    auto* copy = dynamic_cast<ASurfClass*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // Asked with 255, IsSubType answers with the kind itself, which is compared here and again for
    // the source at the end.
    EXPECT_EQ(copy->IsSubType(255), ASURF_KIND_SPLINE_DATA);
    EXPECT_NE(copy->GetId(), disc->GetId());
    EXPECT_EQ(copy->Header.highlight, 0);
    ASSERT_NE(copy->Body, nullptr);
    EXPECT_NE(copy->Body, disc->Body);
    Pt3D lo, hi;
    BodyBox(copy, &lo, &hi);
    // The disc ran from -1 to 1 in y, so a move by 3 puts it between 2 and 4.
    EXPECT_NEAR(lo.y, 2.0, 1e-6);
    // The facets came along, moved.
    ASSERT_NE(copy->FaceList, nullptr);
    EXPECT_EQ(copy->FacetsStale, 0);
    FacetBox(*copy, &lo, &hi);
    EXPECT_NEAR(hi.y, 4.0, 1e-2);
    // The source is as it was.
    BodyBox(disc.get(), &lo, &hi);
    EXPECT_NEAR(lo.y, -1.0, 1e-6);
    EXPECT_EQ(disc->IsSubType(255), ASURF_KIND_PROFILE);
}

TEST_F(ASurfTransformTest, MovedControlPointsRebuildASplineDataSurface) {
    auto disc = Disc();
    // A null matrix gives a clone that isn't moved; it is wanted only because a clone has the
    // spline-data kind.
    std::unique_ptr<EntData> clone(disc->CloneTransformed(nullptr));
    auto* spline = static_cast<ASurfClass*>(clone.get());
    ASSERT_EQ(GEI_DumpSplineSurface(spline, &spline->SplineData), 1);
    const int32_t n = static_cast<int32_t>(spline->SplineData.points.size());
    ASSERT_GT(n, 1);
    // Pts is filled from the record in the same order, so point i and control point i are the
    // same. The later comparison of the two relies on this.
    spline->AssignPts(spline->SplineData.points.data(), n);
    Pt3D lo0, hi0;
    BodyBox(spline, &lo0, &hi0);
    // Every control point lifted by 2 through the references.
    for (int32_t i = 0; i < n; ++i)
        spline->AddRef(i, 1);
    // XFORM_REFS_ONLY moves just the referenced points, and all of them are referenced, so the
    // whole surface rises by 2 and keeps its shape.
    const Matrix3D lift = Translation(0, 0, 2);
    ASSERT_EQ(spline->Transform(XFORM_REFS_ONLY, &lift), 1);
    Pt3D lo, hi;
    BodyBox(spline, &lo, &hi);
    EXPECT_NEAR(lo.z, lo0.z + 2, 1e-6);
    // The moved points have to reach the record too, otherwise the body and its stored spline
    // would differ.
    EXPECT_NEAR(spline->SplineData.points[0].z, spline->Pts[0].z, 1e-12);
    // Another kind has no record to follow.
    EXPECT_EQ(disc->SyncSplinePoints(), 0);
}
