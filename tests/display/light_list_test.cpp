// The display light list: the document's lights that are on, at most 32, the default ambient
// and head lights only when a sort is missing, the head light turned from the view, and the
// direction towards a listed light.
#include "display/light_list.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/layer_state.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "views/current_view_access.h"
#include "views/view_class.h"

namespace {

class LightListTest : public ::testing::Test {
protected:
    void SetUp() override {
        zdtest::ResetProgramState();
        gDocument = new Document();
        gDocument->entities = new EntListClass();
    }
    void TearDown() override {
        gCurrentView = nullptr;
        zdtest::ResetProgramState();
    }
    static LightClass* Add(uint8_t kind) {
        auto* l = new LightClass(kind, Pt3D(0, 0, 5), Pt3D(0, 0, -1), 0.75);
        DocEntities()->Add(l);
        return l;
    }
};

TEST_F(LightListTest, DefaultsStandInOnlyForTheSortsTheDocumentLacks) {
    LightClass* spot = Add(LIGHT_SPOT);
    spot->MutableData().on = 0;
    LIGHT_BuildLightList(0);
    ASSERT_EQ(gLightCount, 2);
    EXPECT_EQ(gLightList[0], LIGHT_DefaultAmbientLight());
    EXPECT_EQ(gLightList[1], LIGHT_DefaultHeadLight());
    // On, it replaces the head light; a hidden ambient light still lights.
    spot->MutableData().on = 1;
    LightClass* ambient = Add(LIGHT_AMBIENT);
    ambient->Header.shown = 0;
    LightClass* hidden = Add(LIGHT_POINT);
    hidden->Header.shown = 0;
    LIGHT_BuildLightList(0);
    ASSERT_EQ(gLightCount, 2);
    EXPECT_EQ(gLightList[0], spot);
    EXPECT_EQ(gLightList[1], ambient);
    // Forty lights that are on: the first 32 and no default.
    for (int i = 0; i < 40; ++i)
        Add(LIGHT_POINT);
    LIGHT_BuildLightList(0);
    ASSERT_EQ(gLightCount, LIGHT_LIST_MAX);
    EXPECT_EQ(gLightList[0], spot);
    for (int i = 0; i < gLightCount; ++i)
        EXPECT_NE(gLightList[i], LIGHT_DefaultHeadLight());
}

TEST_F(LightListTest, TheHeadLightTurnsFurtherInAViewAlongAnAxis) {
    ViewClass view;
    view.eyePt = Pt3D(0, 0, 10);
    view.refPt = Pt3D(0, 0, 0);
    view.upPt = Pt3D(0, 1, 0);
    gCurrentView = &view;
    const auto angle = [] {
        LIGHT_BuildLightList(0);
        const Pt3D d = LIGHT_DefaultHeadLight()->GetDirection();
        const Pt3D v = gCurrentView->refPt - gCurrentView->eyePt;
        return std::acos(d.Dot(v) / v.Length()) * 180 / M_PI;
    };
    EXPECT_NEAR(angle(), 40.0, 1e-6);
    view.eyePt = Pt3D(10, -10, 0);
    view.upPt = Pt3D(0, 0, 1);
    EXPECT_NEAR(angle(), 15.0, 1e-6);
    Pt3D at;
    LIGHT_DefaultHeadLight()->GetPts(&at, 0);
    EXPECT_EQ(at.x, 10.0);
}

TEST_F(LightListTest, DirectionsTowardsListedLights) {
    LightClass* distant = Add(LIGHT_DISTANT);
    Add(LIGHT_POINT);
    Add(LIGHT_AMBIENT);
    LIGHT_BuildLightList(0);
    ASSERT_EQ(gLightCount, 3);
    Pt3D out(7, 7, 7);
    EXPECT_EQ(LIGHT_GetListDirection(2, Pt3D(0, 0, 0), &out), 1.0);
    EXPECT_EQ(out.x, 7.0) << "an ambient light leaves the vector";
    EXPECT_EQ(LIGHT_GetListDirection(0, Pt3D(0, 0, 0), &out), 1.0);
    EXPECT_NEAR(out.z, 1.0, 1e-12) << "towards where a distant light comes from";
    EXPECT_EQ(LIGHT_GetListDirection(1, Pt3D(0, 0, 1), &out), 1.0);
    EXPECT_NEAR(out.z, 1.0, 1e-12);
    (void)distant;
}

}  // namespace
