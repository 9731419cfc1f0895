// The point of an edge at a fraction of its parameter range: along the edge's sense (a reversed
// edge counts from its other end), in world coordinates, and the refusals.
#include "kernel_test_support.h"

#include <TopAbs_Orientation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <cmath>
#include <limits>

#include "kernel/curves/kernel_edges.h"
#include "kernel/occ_body.h"
#include "kernel/prim_bodies.h"

namespace {

bool Near(const Pt3D& a, const Pt3D& b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 &&
           std::fabs(a.z - b.z) < 1e-9;
}

TEST_F(KernelTest, EdgeParamRangeFollowsTheEdgesSenseAndRefusesWhatItCannotAnswer) {
    BodyPtr block = Block(0, 0, 0, 2, 1, 1);
    for (int32_t i = 1; i <= block->Edges().Extent(); ++i)
        block->SetIdOf(block->Edges()(i), 100 + i);
    // The edge from (0,0,0) to (2,0,0), as the body's edge map holds it.
    int32_t id = 0;
    TopoDS_Edge stored;
    for (int32_t i = 1; i <= block->Edges().Extent(); ++i) {
        const TopoDS_Edge& e = TopoDS::Edge(block->Edges()(i));
        Pt3D a, b;
        int16_t kind = 0;
        const int32_t eid = block->IdOf(e);
        ASSERT_EQ(KernelGetEdgeInfo(block.get(), eid, &kind, &a, &b, nullptr, nullptr, nullptr,
                                    nullptr), 1);
        if (std::fabs(a.y) + std::fabs(a.z) + std::fabs(b.y) + std::fabs(b.z) < 1e-9 &&
            std::fabs(std::fabs(a.x - b.x) - 2.0) < 1e-9) {
            id = eid;
            stored = e;
        }
    }
    ASSERT_GT(id, 0);
    Pt3D start, end;
    ASSERT_EQ(KernelGetEdgeInfo(block.get(), id, nullptr, &start, &end, nullptr, nullptr, nullptr,
                                nullptr), 1);
    Pt3D p;
    ASSERT_EQ(KernelEdgeParamRange(block.get(), id, 0.25, &p), 1);
    EXPECT_TRUE(Near(p, start + (end - start) * 0.25)) << p.x;
    ASSERT_EQ(KernelEdgeParamRange(block.get(), id, 0.0, &p), 1);
    EXPECT_TRUE(Near(p, start));
    ASSERT_EQ(KernelEdgeParamRange(block.get(), id, 1.0, &p), 1);
    EXPECT_TRUE(Near(p, end));

    // The same edge as the face that uses it the other way round holds it.
    TopoDS_Shape reversedFace;
    for (TopExp_Explorer f(block->Shape(), TopAbs_FACE); f.More() && reversedFace.IsNull();
         f.Next())
        for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next())
            if (e.Current().IsSame(stored) &&
                e.Current().Orientation() != stored.Orientation()) {
                reversedFace = f.Current();
                break;
            }
    ASSERT_FALSE(reversedFace.IsNull());
    BodyPtr face(NewBodyData(reversedFace));
    int32_t place = 0;
    for (int32_t i = 1; i <= face->Edges().Extent(); ++i)
        if (face->Edges()(i).IsSame(stored))
            place = i;
    ASSERT_GT(place, 0);
    ASSERT_NE(face->Edges()(place).Orientation(), stored.Orientation());
    face->SetIdOf(face->Edges()(place), id);
    ASSERT_EQ(KernelEdgeParamRange(face.get(), id, 0.25, &p), 1);
    EXPECT_TRUE(Near(p, end + (start - end) * 0.25)) << p.x;

    // The edge from (0,0,0) to (2,0,0): 0.25 of the way from its start, whichever end that is.
    const Pt3D origin(0, 0, 0);
    const Pt3D quarter = Near(start, origin) ? Pt3D(0.5, 0, 0) : Pt3D(1.5, 0, 0);
    ASSERT_EQ(KernelEdgeParamRange(block.get(), id, 0.25, &p), 1);
    EXPECT_TRUE(Near(p, quarter));
    ASSERT_EQ(KernelEdgeParamRange(face.get(), id, 0.25, &p), 1);
    EXPECT_TRUE(Near(p, Pt3D(2.0 - quarter.x, 0, 0)));

    // Refusals leave the point alone.
    const Pt3D untouched(7, 7, 7);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        BodyData* body;
        int32_t id;
        double t;
    };
    for (const Case& c : {Case{block.get(), 999999, 0.5}, Case{block.get(), id, -0.01},
                          Case{block.get(), id, 1.01}, Case{block.get(), id, nan},
                          Case{nullptr, id, 0.5}, Case{block.get(), -1, 0.5}}) {
        p = untouched;
        EXPECT_EQ(KernelEdgeParamRange(c.body, c.id, c.t, &p), 0) << c.id << " " << c.t;
        EXPECT_TRUE(Near(p, untouched));
    }
}

}  // namespace
