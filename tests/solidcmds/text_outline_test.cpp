// The outline curves of texts in a real face (Liberation Sans, the face behind Arial) and the
// solids built from them: the letter "o" as two closed chains, a plain text plain again after,
// "HI" extruded to the volume of its covered outline, and the stroke font refused.
#include <gtest/gtest.h>

#include <cmath>

#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "curves/splines/bspline_class.h"
#include "curves/curve_class.h"
#include "curves/line_class.h"
#include "curves/profile_placement.h"
#include "document/links/link_mgr.h"
#include "entities/font_table.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solidcmds/solid_crv.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/profile_regen.h"
#include "solids/solid_class.h"
#include "solidcmds_fixture.h"

namespace zdtest {
namespace {

class TextOutlineTest : public SolidCmdTest {
protected:
    void SetUp() override {
        SolidCmdTest::SetUp();
        ProfileRegen_EnsureRegistered();
        LocalOpRegen_EnsureRegistered();
    }
    static TextClass* Text(const char* characters) {
        auto* t = new TextClass(Pt3D(0, 0, 0), characters);
        t->SetFontId(FindFontByName("Arial"));
        t->SetHeight(1.0, true);
        t->SetAngle(0);
        t->Header.lineStyle.pattern = 3;
        DocEntities()->Add(t);
        t->Changed();
        return t;
    }
};

// The ends of an open curve (the same point twice for a closed one).
void Ends(EntData* curve, Pt3D* start, Pt3D* end) {
    auto* c = dynamic_cast<CurveClass*>(curve);
    ASSERT_NE(c, nullptr);
    Pt3D tangent;
    c->Evaluate(0, 0.0, start, &tangent);
    c->Evaluate(0, 1.0, end, &tangent);
}

TEST_F(TextOutlineTest, TheLetterOGivesTwoClosedChainsAndStaysPlain) {
    TextClass* o = Text("o");
    ASSERT_EQ(o->IsSubType(255), 1);
    EXPECT_EQ(o->GetFontAttr(), 1);
    qenList curves;
    o->BuildOutlineCurves(&curves, nullptr);
    ASSERT_GE(curves.GetCount(), 2);
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        auto* e = static_cast<EntData*>(curves.GetItem(i));
        EXPECT_NE(dynamic_cast<CurveClass*>(e), nullptr) << "curves only, " << i;
        EXPECT_EQ(DocEntities()->Find(e), nullptr) << "not in the document";
    }
    // Every end meets another curve's start: the chains close.
    for (int32_t i = 0; i < curves.GetCount(); ++i) {
        Pt3D s, e;
        Ends(static_cast<EntData*>(curves.GetItem(i)), &s, &e);
        bool met = false;
        for (int32_t j = 0; j < curves.GetCount() && !met; ++j) {
            Pt3D s2, e2;
            Ends(static_cast<EntData*>(curves.GetItem(j)), &s2, &e2);
            met = (s2 - e).Length() < 1e-6;
        }
        EXPECT_TRUE(met) << "curve " << i;
    }
    // Covered, the outline is a ring: the hole takes area away.
    double area = 0;
    TextClass* ring = o;
    EXPECT_EQ(Regen_WithTextProfile(
                  ring,
                  [](EntData* surface, void* a) -> int16_t {
                      return GEI_GetArea(surface, static_cast<double*>(a));
                  },
                  &area),
              1);
    EXPECT_GT(area, 0.05);
    EXPECT_LT(area, 0.3) << "less than the outer contour's disc";
    EXPECT_EQ(o->IsSubType(255), 1) << "plain again";
    EXPECT_EQ(o->glyphs, nullptr) << "a plain text without the outline flag keeps no glyphs";
    EXPECT_EQ(o->Header.lineStyle.pattern, 0);
    DeleteEntitiesInList(&curves);
}

TEST_F(TextOutlineTest, ExtrudingHIGivesTheVolumeOfItsCoveredOutline) {
    TextClass* hi = Text("HI");
    double area = 0;
    ASSERT_EQ(Regen_WithTextProfile(
                  hi,
                  [](EntData* surface, void* a) -> int16_t {
                      return GEI_GetArea(surface, static_cast<double*>(a));
                  },
                  &area),
              1);
    ASSERT_GT(area, 0.1);
    auto* extrusion = new SolidClass();
    extrusion->SetKind(SOLID_KIND_EXTRUDE);
    DocEntities()->Add(extrusion);
    extrusion->S1 = 1;
    extrusion->Dim[0] = 0.5;
    extrusion->Dim[4] = 0;
    extrusion->Dim[5] = 0;
    extrusion->Dim[6] = 1;
    LinkMgr::AddLink(hi, extrusion, LINK_SOLID_EXTRUDE_VEC, 0, 1);
    ASSERT_EQ(Regen_Extrude(extrusion), 1);
    double volume = -1;
    ASSERT_EQ(GEI_BodyMassProps(GEI_GetEntity(extrusion), &volume), 1);
    EXPECT_NEAR(volume, 0.5 * area, 1e-6 * area);
}

TEST_F(TextOutlineTest, EachCharacterIsAGroupOfItsCurvesAndThickensAsOneRegion) {
    TextClass* hi = Text("HI");
    qenList curves, groups;
    hi->BuildOutlineCurves(&curves, &groups);
    ASSERT_EQ(groups.GetCount(), 2) << "one group a character";
    int32_t members = 0;
    for (int32_t g = 0; g < groups.GetCount(); ++g) {
        auto* group = static_cast<GroupClass*>(groups.GetItem(g));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(DocEntities()->Find(group), nullptr) << "not in the document";
        qenList outline;
        GroupClass::CollectMembers(group, &outline, 0, nullptr);
        EXPECT_GT(outline.GetCount(), 0);
        members += outline.GetCount();
    }
    EXPECT_EQ(members, curves.GetCount()) << "every curve in its character's group";
    DeleteEntitiesInList(&groups);
    DeleteEntitiesInList(&curves);

    double area = 0;
    ASSERT_EQ(Regen_WithTextProfile(
                  hi,
                  [](EntData* surface, void* a) -> int16_t {
                      return GEI_GetArea(surface, static_cast<double*>(a));
                  },
                  &area),
              1);
    auto* thick = new SolidClass();
    thick->SetKind(SOLID_KIND_THICKEN);
    DocEntities()->Add(thick);
    LinkMgr::AddLink(hi, thick, LINK_SOLID_THICKEN, 0, 4);
    thick->Dim[0] = 0.25;
    ASSERT_EQ(Regen_Thicken(thick), 1);
    ASSERT_NE(thick->Body, nullptr) << "the outline thickened";
    double volume = -1;
    ASSERT_EQ(GEI_BodyMassProps(thick->Body, &volume), 1);
    EXPECT_NEAR(volume, 0.25 * area, 1e-4 * area);
}

TEST_F(TextOutlineTest, AStrokeFontTextHasNoFontAttributeAndIsRefused) {
    TextClass* t = Text("HI");
    t->SetFontId(kFontPlotterId);
    t->SetAngle(0);
    EXPECT_EQ(t->GetFontAttr(), 0);
    MessageBox_Reset();
    EXPECT_FALSE(SolidCrv_CheckTextFont(t));
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, SolidCrv_Text(5023));
}

}  // namespace
}  // namespace zdtest
