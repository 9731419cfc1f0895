// The closed skin by an adaptive net: the cross curves (a point where the profiles meet, a
// smooth seam otherwise), the table of placed cross curves and its cap, a build that needs no
// refinement, and the closed skin rebuilt through the skin kind's row.
#include "surfaces/skin_closed_net.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "document/links/link_mgr.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

using namespace surftest;

constexpr double kPi = 3.14159265358979323846;

class SkinClosedNet : public GeiTest {
protected:
    // Upright lines on the unit circle at the angles, from z = 0 to z = 1, in the document.
    std::vector<LineClass*> Uprights(std::vector<double> degrees, Pt3D apex = Pt3D(0, 0, -1)) {
        std::vector<LineClass*> out;
        for (double a : degrees) {
            const Pt3D top(std::cos(a * kPi / 180), std::sin(a * kPi / 180), 1.0);
            const Pt3D foot = apex.z >= 0 ? apex : Pt3D(top.x, top.y, 0.0);
            auto* line = new LineClass(foot, top);
            DocEntities()->Add(line);
            out.push_back(line);
        }
        return out;
    }
    // The profile list of a closed skin: the profiles and the first once more.
    static qenList Closed(const std::vector<LineClass*>& profiles) {
        qenList list;
        for (LineClass* p : profiles)
            list.Append(p);
        list.Append(profiles.front());
        return list;
    }
    static double Off(ASurfClass* s, const Pt3D& p) {
        double d = 1e9;
        SkinNet_Deviation(s, p, &d);
        return d;
    }
};

TEST_F(SkinClosedNet, CrossCurvesAreSmoothAcrossTheSeamOrAPointWhereTheProfilesMeet) {
    // Four uprights: the cross curve at 0.5 is a closed B-spline through their middles.
    const std::vector<LineClass*> uprights = Uprights({0, 90, 180, 270});
    qenList profiles = Closed(uprights);
    std::unique_ptr<EntData> guide(SkinNet_GuideAt(0.5, &profiles));
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(guide->IsType(QEN_BSPLINE));
    auto* curve = static_cast<CurveClass*>(guide.get());
    Pt3D start, end, ts, te;
    ASSERT_EQ(curve->Evaluate(0, 0.0, &start, &ts), 1);
    ASSERT_EQ(curve->Evaluate(0, 1.0, &end, &te), 1);
    EXPECT_LT(Distance(start, Pt3D(1, 0, 0.5)), 1e-6);
    EXPECT_LT(Distance(end, start), 1e-6) << "closed";
    // The seam's slopes run along P1 - P3: from (0, -1) towards (0, 1), both ends alike.
    const Pt3D us = ts * (1.0 / ts.Length()), ue = te * (1.0 / te.Length());
    EXPECT_GT(Dot(us, ue), 0.9999) << "no kink at the seam";
    EXPECT_GT(us.y, 0.9999);
    for (LineClass* p : uprights) {
        Pt3D mid;
        p->Evaluate(0, 0.5, &mid, nullptr);
        Pt3D nearest, tan;
        double at = 0;
        curve->ClosestPoint(0, mid, &nearest, &tan, &at);
        EXPECT_LT(Distance(nearest, mid), 1e-5) << "through every profile";
    }

    // Profiles that all start at one apex meet there: a point, at the first of the points.
    qenList cone = Closed(Uprights({0, 120, 240}, Pt3D(0, 0, 2)));
    std::unique_ptr<EntData> tip(SkinNet_GuideAt(0.0, &cone));
    ASSERT_NE(tip, nullptr);
    ASSERT_TRUE(tip->IsType(QEN_POINT));
    Pt3D at;
    tip->GetPts(&at, 0);
    EXPECT_LT(Distance(at, Pt3D(0, 0, 2)), 1e-9);
    std::unique_ptr<EntData> ring(SkinNet_GuideAt(1.0, &cone));
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->IsType(QEN_BSPLINE));

    qenList one = ListOf({uprights[0]});
    EXPECT_EQ(SkinNet_GuideAt(0.5, &one), nullptr) << "one profile makes no cross curve";
}

TEST_F(SkinClosedNet, TheTablePlacesInOrderOnceAndAtMost199) {
    SkinNetState state;
    auto point = [](double t) {
        const Pt3D at(t, 0, 0);
        return PointClass::PointClassAt(&at);
    };
    EXPECT_TRUE(SkinNet_AddGuide(0.0, point(0), &state));
    EXPECT_TRUE(SkinNet_AddGuide(1.0, point(1), &state));
    EXPECT_TRUE(SkinNet_AddGuide(0.5, point(0.5), &state));
    EXPECT_TRUE(SkinNet_AddGuide(0.25, point(0.25), &state));
    std::unique_ptr<EntData> twice(point(0.5)), outside(point(1.5));
    EXPECT_FALSE(SkinNet_AddGuide(0.5, twice.get(), &state)) << "a parameter that has one";
    EXPECT_FALSE(SkinNet_AddGuide(1.5, outside.get(), &state));
    EXPECT_EQ(state.params, (std::vector<double>{0, 0.25, 0.5, 1}));
    bool placed = true;
    EXPECT_EQ(SkinNet_TryGuide(0.25, twice.get(), &state, &placed), 1) << "there already";
    EXPECT_FALSE(placed);
    EXPECT_EQ(state.netBuilds, 0) << "no net for a guide already there";
    EXPECT_EQ(SkinNet_TryGuide(0.75, nullptr, &state, &placed), 0);

    for (int i = 0; static_cast<int32_t>(state.params.size()) < kSkinNetMostGuides; ++i)
        ASSERT_TRUE(SkinNet_AddGuide(0.5 + 0.2 * (i + 1) / 1000.0, point(0), &state));
    std::unique_ptr<EntData> more(point(0.1));
    EXPECT_FALSE(SkinNet_AddGuide(0.1, more.get(), &state));
    EXPECT_EQ(SkinNet_TryGuide(0.1, more.get(), &state, &placed), 0) << "the table is full";
    EXPECT_FALSE(placed);
    EXPECT_EQ(state.guides.size(), 199u);
}

TEST_F(SkinClosedNet, AStraightTubeNeedsOnlyTheFourFirstCrossCurves) {
    const std::vector<LineClass*> uprights = Uprights({0, 90, 180, 270});
    qenList profiles = Closed(uprights);
    ASurfClass surface;
    SkinNetState state;
    ASSERT_EQ(SkinClosed_ByNet(&profiles, &surface, &state), 1) << MessageBox_LastText();
    EXPECT_EQ(state.placed, (std::vector<double>{0, 1.0 / 3.0, 2.0 / 3.0, 1}));
    EXPECT_EQ(state.netBuilds, 1);
    EXPECT_EQ(state.checked, (std::vector<double>{0.5}));
    EXPECT_TRUE(state.guides.empty()) << "the cross curves are gone";
    ASSERT_NE(surface.Body, nullptr);
    for (LineClass* p : uprights) {
        Pt3D mid;
        p->Evaluate(0, 0.5, &mid, nullptr);
        EXPECT_LT(Off(&surface, mid), 1e-3);
    }

    // Profiles that meet in a point at t = 0 have no end cross curve to run a net between.
    qenList cone = Closed(Uprights({0, 120, 240}, Pt3D(0, 0, 2)));
    ASurfClass pointed;
    SkinNetState failed;
    EXPECT_EQ(SkinClosed_ByNet(&cone, &pointed, &failed), 0) << "no net was made";
    EXPECT_EQ(pointed.Body, nullptr);
    EXPECT_TRUE(failed.guides.empty());
}

TEST_F(SkinClosedNet, TheSkinKindBuildsAClosedSkinWithoutGuidesByTheNet) {
    const std::vector<LineClass*> uprights = Uprights({0, 72, 144, 216, 288});
    auto* skin = new ASurfClass();
    skin->SetSubType(13);
    skin->OptionValue[1] = 1;
    DocEntities()->Add(skin);
    for (LineClass* p : uprights)
        LinkMgr::AddLink(p, skin, LINK_SURFACE_SKIN, 0, 1);
    ASSERT_EQ(skin->Regenerate(), 1) << MessageBox_LastText();
    ASSERT_NE(skin->Body, nullptr);
    for (LineClass* p : uprights)
        for (double t : {0.2, 0.5, 0.9}) {
            Pt3D at;
            p->Evaluate(0, t, &at, nullptr);
            EXPECT_LT(Off(skin, at), 1e-3);
        }
    // Closed around: the middle of each gap between two uprights lies on it too (a smooth
    // ring, not a polygon of flat faces).
    qenList ring = Closed(uprights);
    std::unique_ptr<EntData> guide(SkinNet_GuideAt(0.5, &ring));
    ASSERT_NE(guide, nullptr);
    for (double f : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        Pt3D at;
        static_cast<CurveClass*>(guide.get())->Evaluate(0, f, &at, nullptr);
        EXPECT_LT(Off(skin, at), 2e-3) << f;
    }
}

}  // namespace
