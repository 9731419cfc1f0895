// Picking a solid at the cursor: its body's vertices in the pick box, else the first face met
// by the current view's line of sight through the box.
#include "model/model_test_support.h"

#include "document/selection/select_set.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

class PickAtCursorTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
        GEI_AssignIds(body, 0);
        GEI_SetEntity(&solid_, body, 0);
        gCurrentView = &view_;  // plan view: model x and y are view x and y, seen from +z
    }
    void TearDown() override {
        gCurrentView = nullptr;
        GeiTest::TearDown();
    }
    SolidClass solid_;
    ViewClass view_;
};

} // namespace

TEST_F(PickAtCursorTest, VerticesThenLineOfSightByFlags) {
    struct Case {
        uint16_t flags;
        double box[4];
        int16_t result;
        int16_t kind;
    };
    const Case cases[] = {
        {0x1, {0.9, 0.9, 1.1, 1.1}, 1, 4},   // a corner in the box
        {0x20, {0.9, 0.9, 1.1, 1.1}, 1, 4},
        {0x1, {0.4, 0.4, 0.6, 0.6}, 0, 0},   // no vertex, no ray asked for
        {0x4, {0.4, 0.4, 0.6, 0.6}, 1, 5},   // the top face
        {0x8, {0.4, 0.4, 0.6, 0.6}, 1, 5},
        {0x20, {0.4, 0.4, 0.6, 0.6}, 1, 5},  // vertices tried first, then the ray
        {0x4, {4.9, 4.9, 5.1, 5.1}, 0, 0},   // the ray misses
        {0x0, {0.9, 0.9, 1.1, 1.1}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        SelFilter filter;
        filter.pickFlags = c.flags;
        SelHit hit;
        EXPECT_EQ(GEI_PickAtCursor(&solid_, &filter, c.box, &hit, 0.0), c.result);
        EXPECT_EQ(hit.kind, c.kind);
        // The entity's own points are back after the vertex test.
        EXPECT_EQ(solid_.Pts, nullptr);
        EXPECT_EQ(solid_.NumDefPts, 0);
        if (c.result == 0)
            continue;
        ASSERT_EQ(hit.IndexCount(), 1);
        EXPECT_EQ(hit.entity, &solid_);
        if (c.kind == 4) {
            EXPECT_NEAR(hit.points[0].x, 1.0, 1e-9);
            EXPECT_NEAR(hit.points[0].y, 1.0, 1e-9);
        } else {
            EXPECT_NEAR(hit.points[0].x, 0.5, 1e-9);
            EXPECT_NEAR(hit.points[0].y, 0.5, 1e-9);
            EXPECT_NEAR(hit.points[0].z, 1.0, 1e-9);  // the nearest face, not the bottom
            EXPECT_NEAR(hit.points[1].z, 1.0, 1e-9);  // its outward normal
            Pt3D p, n;
            EXPECT_EQ(GEI_EvalFaceOfEntity(&solid_, hit.indices[0], 1000.5, 1000.5, &p, &n), 1);
            EXPECT_NEAR(p.z, 1.0, 1e-9);  // the index is the top face's id
        }
    }
}

TEST_F(PickAtCursorTest, RayFollowsTheViewDirection) {
    // Seen from below (view z along model -z): the bottom face is met first.
    Matrix3D flip;
    flip.m[1][1] = -1;
    flip.m[2][2] = -1;
    ASSERT_EQ(view_.SetViewMatrix(flip), 1);
    SelFilter filter;
    filter.pickFlags = 0x4;
    SelHit hit;
    const double box[4] = {0.4, -0.6, 0.6, -0.4};
    ASSERT_EQ(GEI_PickAtCursor(&solid_, &filter, box, &hit, 0.0), 1);
    EXPECT_NEAR(hit.points[0].z, 0.0, 1e-9);
    EXPECT_NEAR(hit.points[0].y, 0.5, 1e-9);
    EXPECT_NEAR(hit.points[1].z, -1.0, 1e-9);
    // Without a current view there is no line of sight.
    gCurrentView = nullptr;
    SelHit none;
    EXPECT_EQ(GEI_PickAtCursor(&solid_, &filter, box, &none, 0.0), 0);
}
