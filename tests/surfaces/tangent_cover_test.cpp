// The tangent cover: sections leaving their boundaries across the neighbouring surfaces or along
// the side curves, the handles cut to half the chord, the boundary count checked before any net,
// and covers rebuilt through the tangent cover kind's row.
#include "surfaces/tangent_cover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "common/scripted_alerts.h"
#include "curves/splines/bspline_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "model/gei_queries.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

class TangentCover : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // A gap from x = 0 to x = 2 between a sheet rising towards it and one falling away
        // from it, closed at y = 0 and y = 1 by two lines.
        left = Keep(Sheet({Pt3D(-1, 0, -0.5), Pt3D(0, 0, 0), Pt3D(0, 1, 0), Pt3D(-1, 1, -0.5)}));
        right = Keep(Sheet({Pt3D(2, 0, 0), Pt3D(3, 0, -0.5), Pt3D(3, 1, -0.5), Pt3D(2, 1, 0)}));
        front = Line(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        back = Line(Pt3D(0, 1, 0), Pt3D(2, 1, 0));
    }
    ASurfClass* Keep(BodyData* body) {
        auto* s = new ASurfClass();
        GEI_SetEntity(s, body, 0);
        s->SetSubType(ASURF_KIND_SPLINE_DATA);
        DocEntities()->Add(s);
        s->Tessellate(1, 0, 0);
        return s;
    }
    LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* l = new LineClass(a, b);
        DocEntities()->Add(l);
        return l;
    }
    // The id of the surface's edge along x = at.
    static int32_t EdgeAt(ASurfClass* s, double at) {
        for (int32_t i = 0; i < s->EdgeCurves.GetCount(); ++i) {
            auto* c = static_cast<CurveClass*>(s->EdgeCurves.GetItem(i));
            Pt3D a, b;
            c->Evaluate(0, 0.0, &a, nullptr);
            c->Evaluate(0, 1.0, &b, nullptr);
            if (std::fabs(a.x - at) < 1e-9 && std::fabs(b.x - at) < 1e-9)
                return c->GetEdgeId();
        }
        ADD_FAILURE() << "no edge at x = " << at;
        return 0;
    }
    ASurfClass* Cover(std::vector<EntData*> parents, double curves) {
        auto* cover = new ASurfClass();
        cover->SetSubType(63);
        cover->Dimension[5] = curves;
        for (size_t k = 0; k < parents.size(); ++k)
            if (auto* s = dynamic_cast<ASurfClass*>(parents[k]))
                cover->Dimension[k] = EdgeAt(s, s == left ? 0.0 : 2.0);
        DocEntities()->Add(cover);
        for (EntData* p : parents)
            LinkMgr::AddLink(p, cover, LINK_COONS_SURF, 0, 1);
        return cover;
    }
    static Pt3D Unit(const Pt3D& v) { return v * (1.0 / v.Length()); }
    static Pt3D NearestOn(EntData* e, const Pt3D& p, Pt3D* normal) {
        Pt3D at;
        double u = 0, v = 0;
        int32_t face = -1;
        EXPECT_EQ(GEI_EntityClosestPoint(e, p, &at, &u, &v, &face), 1);
        Pt3D on;
        EXPECT_EQ(GEI_EvalFaceOfEntity(e, face, u, v, &on, normal), 1);
        *normal = Unit(*normal);
        return at;
    }

    ASurfClass* left = nullptr;
    ASurfClass* right = nullptr;
    LineClass* front = nullptr;
    LineClass* back = nullptr;
};

TEST_F(TangentCover, SectionsLeaveAcrossTheNeighbourOrAlongTheSides) {
    LineClass a(Pt3D(0, 0, 0), Pt3D(0, 1, 0)), b(Pt3D(2, 0, 0), Pt3D(2, 1, 0));
    const Pt3D rising = Unit(Pt3D(1, 0, 0.5)), falling = Unit(Pt3D(1, 0, -0.5));
    struct Case {
        const char* what;
        qenList parents;
        bool toRight;  // the end at b leaves across the right sheet
    };
    Case cases[] = {{"both on sheets", ListOf({left, right}), true},
                    {"the far end on no sheet", ListOf({left}), false}};
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BSplClass> s(TangentCover_MakeSection(&a, &b, front, back, 0.5, &c.parents));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->IsSubType(255), 4);
        ASSERT_EQ(s->NumDefPts, 4);
        EXPECT_LT(Distance(s->Pts[0], Pt3D(0, 0.5, 0)), 1e-9);
        EXPECT_LT(Distance(s->Pts[1], Pt3D(2, 0.5, 0)), 1e-9);
        // Out of the left sheet along its slope, into the gap.
        EXPECT_GT(Dot(Unit(s->Pts[2] - s->Pts[0]), rising), 0.9999);
        if (c.toRight) {
            EXPECT_GT(Dot(Unit(s->Pts[3] - s->Pts[1]), falling), 0.9999) << "on into the right sheet";
        } else {
            // The side curves' end derivatives, each scaled to t = 0.5: (1, 0, 0) in all.
            EXPECT_LT(Distance(s->Pts[3], Pt3D(3, 0.5, 0)), 1e-9);
        }
        for (int k : {2, 3})
            EXPECT_LE(Distance(s->Pts[k], s->Pts[k - 2]), 2.0 + 1e-12) << "no handle beyond the chord";
    }

    // A handle longer than the chord is cut to half of it.
    LineClass nearB(Pt3D(0.4, 0, 0), Pt3D(0.4, 1, 0));
    LineClass nearFront(Pt3D(0, 0, 0), Pt3D(0.4, 0, 0)), nearBack(Pt3D(0, 1, 0), Pt3D(0.4, 1, 0));
    qenList onlyLeft = ListOf({left});
    std::unique_ptr<BSplClass> close(
        TangentCover_MakeSection(&a, &nearB, &nearFront, &nearBack, 0.5, &onlyLeft));
    ASSERT_NE(close, nullptr);
    EXPECT_LT(Distance(close->Pts[3], Pt3D(0.6, 0.5, 0)), 1e-9);
    EXPECT_LE(Distance(close->Pts[2], close->Pts[0]), 0.4 + 1e-12);

    qenList none;
    EXPECT_EQ(TangentCover_MakeSection(front, back, &a, &b, 0.5, &none), nullptr)
        << "neither end on a surface: no section";
}

TEST_F(TangentCover, NoSectionFoldsBackOverTheFaceItsBoundariesBound) {
    // Two opposite edges of the left sheet itself: leaving each away from its face, a section
    // would turn back over the sheet.
    LineClass outer(Pt3D(-1, 0, -0.5), Pt3D(-1, 1, -0.5)), inner(Pt3D(0, 0, 0), Pt3D(0, 1, 0));
    LineClass near0(Pt3D(-1, 0, -0.5), Pt3D(0, 0, 0)), near1(Pt3D(-1, 1, -0.5), Pt3D(0, 1, 0));
    qenList onlyLeft = ListOf({left});
    for (double t : {0.25, 0.5}) {
        EXPECT_EQ(TangentCover_MakeSection(&outer, &inner, &near0, &near1, t, &onlyLeft), nullptr)
            << t;
        EXPECT_EQ(TangentCover_MakeSection(&inner, &outer, &near1, &near0, t, &onlyLeft), nullptr)
            << t;
    }
}

TEST_F(TangentCover, HandlesOnlyLongerThanTheChordAreCut) {
    const Pt3D p(0, 0, 0), q(2, 0, 0);
    const struct {
        Pt3D h0, h1, want0, want1;
    } cases[] = {
        {Pt3D(1, 1, 0), Pt3D(2, 1.5, 0), Pt3D(1, 1, 0), Pt3D(2, 1.5, 0)},
        {Pt3D(0, 5, 0), Pt3D(2, 0, 3), Pt3D(0, 1, 0), Pt3D(2, 0, 1)},
        {Pt3D(2, 0, 0), Pt3D(4.5, 0, 0), Pt3D(2, 0, 0), Pt3D(3, 0, 0)},
    };
    for (const auto& c : cases) {
        Pt3D h0 = c.h0, h1 = c.h1;
        TangentCover_ClampHandles(p, q, &h0, &h1);
        EXPECT_LT(Distance(h0, c.want0), 1e-12);
        EXPECT_LT(Distance(h1, c.want1), 1e-12);
    }
}

TEST_F(TangentCover, InnerSectionsAreRefittedThroughTheOtherFamily) {
    // U: two boundaries and one inner curve crossing at its middle; V: one inner section.
    LineClass u0(Pt3D(0, 0, 0), Pt3D(2, 0, 0)), u2(Pt3D(0, 2, 0), Pt3D(2, 2, 0));
    auto* u1 = new LineClass(Pt3D(0, 1, 0), Pt3D(2, 1, 1));
    DocEntities()->Add(u1);
    LineClass v0(Pt3D(0, 0, 0), Pt3D(0, 2, 0)), v2(Pt3D(2, 0, 0), Pt3D(2, 2, 0));
    auto section = std::make_unique<BSplClass>();
    section->SetSubType(4);
    const Pt3D h0(1, 0.5, 0.3), h1(1, 2.4, -0.2);
    const Pt3D defined[4] = {Pt3D(1, 0, 0), Pt3D(1, 2, 0), h0, h1};
    section->AssignPts(defined, 4);
    section->Changed();
    qenList u = ListOf({&u0, u1, &u2}), v = ListOf({&v0, section.get(), &v2});
    TangentCover_FitSections(&u, &v);
    ASSERT_EQ(section->NumDefPts, 6) << "three points and their handles";
    EXPECT_LT(Distance(section->Pts[0], Pt3D(1, 0, 0)), 1e-9);
    EXPECT_LT(Distance(section->Pts[1], Pt3D(1, 1, 0.5)), 1e-9) << "through u's inner curve";
    EXPECT_LT(Distance(section->Pts[2], Pt3D(1, 2, 0)), 1e-9);
    // The end handles keep their directions at half the end chords.
    const double half = Distance(Pt3D(1, 0, 0), Pt3D(1, 1, 0.5)) / 2;
    EXPECT_LT(Distance(section->Pts[3], Pt3D(1, 0, 0) + Pt3DScaleToLength(h0 - Pt3D(1, 0, 0), half)), 1e-9);
    EXPECT_LT(Distance(section->Pts[5], Pt3D(1, 2, 0) + Pt3DScaleToLength(h1 - Pt3D(1, 2, 0), half)), 1e-9);
}

TEST_F(TangentCover, TheCoverKindBridgesTheGapLeavingBothSheetsSmoothly) {
    ASurfClass* cover = Cover({left, front, right, back}, 5);
    ASSERT_EQ(cover->Regenerate(), 1) << MessageBox_LastText();
    ASSERT_NE(cover->Body, nullptr);
    // It rises out of the left sheet and falls into the right one: its normal beside each
    // shared edge is the sheet's, not the flat (0, 0, 1) of a plain cover.
    for (const auto& [at, sheet] : {std::pair{Pt3D(0.02, 0.5, 0.01), left},
                                    std::pair{Pt3D(1.98, 0.5, 0.01), right}}) {
        Pt3D nc, ns;
        NearestOn(cover, at, &nc);
        NearestOn(sheet, Pt3D(at.x < 1 ? 0 : 2, 0.5, 0), &ns);
        EXPECT_GT(std::fabs(Dot(nc, ns)), std::cos(5.0 * 3.14159265358979 / 180)) << at.x;
    }
    Pt3D n;
    EXPECT_GT(NearestOn(cover, Pt3D(1, 0.5, 5), &n).z, 0.1) << "an arch over the gap";
    for (LineClass* side : {front, back}) {
        Pt3D mid;
        side->Evaluate(0, 0.5, &mid, nullptr);
        EXPECT_LT(Distance(NearestOn(cover, mid, &n), mid), 1e-3) << "bounded by the lines";
    }
}

TEST_F(TangentCover, TwoCurvesEachWayAreTheBoundaryAlone) {
    ASurfClass* cover = Cover({left, front, right, back}, 1.0);
    ASSERT_EQ(cover->Regenerate(), 1) << MessageBox_LastText();
    EXPECT_EQ(cover->Dimension[5], 2.0) << "stored back";
    EXPECT_NEAR(AreaOf(cover), 2.0, 1e-3) << "the flat net of the four boundary lines";
}

TEST_F(TangentCover, OnlyExactlyFourBoundariesMakeACover) {
    MessageBox_Reset();
    // An edge id the sheet does not have: three boundaries.
    ASurfClass* missing = Cover({left, front, right, back}, 4);
    missing->Dimension[0] = 987654;
    // Five boundaries.
    LineClass* extra = Line(Pt3D(0, 2, 0), Pt3D(2, 2, 0));
    ASurfClass* five = Cover({left, front, right, back, extra}, 4);
    for (ASurfClass* cover : {missing, five}) {
        EXPECT_EQ(cover->Regenerate(), 0);
        EXPECT_EQ(cover->State, ASURF_STATE_FAILED);
        EXPECT_EQ(cover->Body, nullptr);
    }
    EXPECT_EQ(MessageBox_Count(), 0) << "refused before any net was asked for";
}

}  // namespace
