// The offset surface of a solid's face finds its face again across rebuilds: by the stored id
// while that face keeps its kind and middle point, else by the stored middle point.
#include "model/model_test_support.h"

#include <cmath>

#include "base/qen_list.h"
#include "document/links/link_mgr.h"
#include "kernel/ops/body_cover.h"
#include "kernel/queries/face_queries.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"

namespace {

class SurfaceOffsetFace : public GeiTest {
protected:
    SolidClass* BlockSolid() {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &body).ok());
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        s->SyncFaceLists(false);
        DocEntities()->Add(s);
        return s;
    }
    // The id of the face whose middle is the point.
    static int32_t FaceAt(SolidClass* solid, const Pt3D& middle) {
        qenList ids(static_cast<int32_t>(sizeof(int32_t)), 8);
        GEI_GetEntityIds(solid, 1, &ids);
        for (int32_t i = 0; i < ids.GetCount(); ++i) {
            const int32_t id = *static_cast<const int32_t*>(ids.GetItem(i));
            Pt3D p, n;
            if (GEI_EvalFaceOfEntity(solid, id, 1000.5, 1000.5, &p, &n) &&
                Pt3DSubtract(p, middle).Length() < 1e-9)
                return id;
        }
        return 0;
    }
    static double TopOf(ASurfClass* s) {
        Pt3D lo, hi;
        KernelBodyBox(GEI_GetEntity(s), &lo, &hi);
        return hi.z;
    }
};

TEST_F(SurfaceOffsetFace, TheFaceIsFoundByItsIdElseByItsMiddlePoint) {
    SolidClass* block = BlockSolid();
    const int32_t top = FaceAt(block, Pt3D(2, 1.5, 2));
    const int32_t bottom = FaceAt(block, Pt3D(2, 1.5, 0));
    ASSERT_GT(top, 0);
    ASSERT_GT(bottom, 0);
    auto* offset = new ASurfClass();
    offset->SetSubType(223);
    DocEntities()->Add(offset);
    LinkMgr::AddLink(block, offset, LINK_SURFACE_OFFSET, 0, 1);
    offset->Dimension[0] = 0.5;
    offset->Dimension[1] = top;
    ASSERT_EQ(offset->Regenerate(), 1);
    EXPECT_NEAR(TopOf(offset), 2.5, 1e-6);
    EXPECT_EQ(offset->Dimension[5], KFACE_PLANE) << "the face's kind remembered";
    EXPECT_NEAR(offset->Dimension[4], 2.0, 1e-9) << "and its middle point";

    // The stored id names another face now, or none: the middle point finds the top again.
    for (double id : {static_cast<double>(bottom), 99999.0}) {
        SCOPED_TRACE(id);
        offset->Dimension[1] = id;
        ASSERT_EQ(offset->Regenerate(), 1);
        EXPECT_EQ(offset->Dimension[1], top);
        EXPECT_NEAR(TopOf(offset), 2.5, 1e-6);
    }
    // Without a remembered kind the id stands as it is.
    offset->Dimension[1] = bottom;
    offset->Dimension[5] = 0;
    ASSERT_EQ(offset->Regenerate(), 1);
    EXPECT_EQ(offset->Dimension[1], bottom);
    EXPECT_NEAR(TopOf(offset), -0.5, 1e-6) << "the bottom offset outward, down by 0.5";
}

}  // namespace
