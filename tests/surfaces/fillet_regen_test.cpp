// The fillet surface's rebuild between two ruled sheets at right angles: its sheet from the two
// faces and pick points, the face ids it falls back from, and the failure that keeps its body.
#include <gtest/gtest.h>

#include <vector>

#include "common/scripted_alerts.h"
#include "document/links/link_mgr.h"
#include "model/gei_queries.h"
#include "surfaces/surf_regen.h"
#include "surfaces/surface_test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class FilletRegen : public GeiTest {
protected:
    template <class T>
    T* Add(T* e) {
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    // A ruled sheet between two lines, in the document.
    ASurfClass* Ruled(const Pt3D& a0, const Pt3D& a1, const Pt3D& b0, const Pt3D& b1) {
        auto* s = new ASurfClass();
        s->SetSubType(11);
        for (int i = 0; i < 4; ++i)
            s->Dimension[i] = 1.0;
        LinkMgr::AddLink(Add(new LineClass(a0, a1)), s, LINK_RULED_SURF, 0, 1);
        LinkMgr::AddLink(Add(new LineClass(b0, b1)), s, LINK_RULED_SURF, 0, 1);
        EXPECT_EQ(s->Regenerate(), 1);
        DocEntities()->Add(s);
        return s;
    }
    static int32_t FaceId(ASurfClass* s) {
        int32_t id = -1;
        KernelCollectIds(s->Body, 1, &id, 1);
        return id;
    }
    // The fillet of the radius between the floor z = 0 (x 0..2, y 0..3) and the wall x = 0.
    ASurfClass* Fillet(double radius, double floorFace, double wallFace) {
        auto* s = new ASurfClass();
        s->SetSubType(30);
        const Pt3D picks[2] = {Pt3D(1, 1.5, 0), Pt3D(0, 1.5, 1)};
        s->AssignPts(picks, 2);
        s->Dimension[0] = s->Dimension[1] = radius;
        s->Dimension[2] = floorFace;
        s->Dimension[3] = wallFace;
        LinkMgr::AddLink(floor_, s, LINK_FILLET_SURF, 0, 1);
        LinkMgr::AddLink(wall_, s, LINK_FILLET_SURF, 0, 1);
        DocEntities()->Add(s);
        return s;
    }
    void SetUp() override {
        GeiTest::SetUp();
        floor_ = Ruled(Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(2, 0, 0), Pt3D(2, 3, 0));
        wall_ = Ruled(Pt3D(0, 0, 0), Pt3D(0, 3, 0), Pt3D(0, 0, 2), Pt3D(0, 3, 2));
    }
    static double Area(EntData* e) {
        double a = -1.0;
        EXPECT_TRUE(GEI_GetArea(e, &a));
        return a;
    }
    ASurfClass* floor_ = nullptr;
    ASurfClass* wall_ = nullptr;
};

TEST_F(FilletRegen, TheFilletRollsBetweenThePickedFacesByTheirIdsOrTheirFirstFaces) {
    struct Case {
        const char* what;
        bool byId;
    };
    for (const Case c : {Case{"the picked face ids", true}, Case{"ids the bodies lack", false}}) {
        ASurfClass* s = Fillet(0.5, c.byId ? FaceId(floor_) : 9999, c.byId ? FaceId(wall_) : 0);
        ASSERT_EQ(s->Regenerate(), 1) << c.what;
        EXPECT_NEAR(Area(s), kPi / 2 * 0.5 * 3, 1e-5) << c.what;
    }
}

TEST_F(FilletRegen, AFilletTheFacesCannotTakeFailsAndKeepsItsLastSheet) {
    MessageBox_Reset();
    ASurfClass* s = Fillet(0.5, FaceId(floor_), FaceId(wall_));
    ASSERT_EQ(s->Regenerate(), 1);
    BodyData* body = s->Body;
    s->Dimension[0] = 5.0;
    EXPECT_EQ(s->Regenerate(), 0);
    EXPECT_EQ(s->State, ASURF_STATE_FAILED);
    EXPECT_EQ(s->Body, body);
    EXPECT_GE(MessageBox_Count(), 1) << "the kernel's reason is reported";
    // Without its second face nothing is asked of the kernel.
    LinkMgr::UnlinkEntity(wall_, 0, 0);
    s->Dimension[0] = 0.5;
    EXPECT_EQ(s->Regenerate(), 0);
}

}  // namespace
