// The edge-in-entity relation codes against faces, edges and bodies.
#include "kernel_test_support.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <filesystem>

#include "kernel/queries/body_relations.h"
#include "kernel/curves/kernel_wires.h"
#include "kernel/occ_body.h"
#include "math/pt3d.h"

namespace {

BodyPtr Line(Pt3D a, Pt3D b) {
    BodyData* w = nullptr;
    EXPECT_TRUE(KernelMakeStraightWire(a, b, &w).ok());
    return BodyPtr(w);
}

// The face of the body whose centroid is at the point.
KernelRef FaceAt(BodyData* body, Pt3D c) {
    for (int32_t i = 1; i <= body->Faces().Extent(); ++i) {
        GProp_GProps props;
        BRepGProp::SurfaceProperties(body->Faces()(i), props);
        if (props.CentreOfMass().Distance(gp_Pnt(c.x, c.y, c.z)) < 1e-6)
            return KernelRef{body, KernelKind::Face, i};
    }
    return KernelRef{};
}

KernelRef EdgeOf(const BodyPtr& wire) { return KernelRef{wire.get(), KernelKind::Edge, 1}; }

}  // namespace

TEST_F(KernelTest, EdgeInEntityCodesByEntityKind) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    const KernelRef top = FaceAt(block.get(), Pt3D(5, 5, 10));
    const KernelRef side = FaceAt(block.get(), Pt3D(5, 0, 5));
    const KernelRef bottom = FaceAt(block.get(), Pt3D(5, 5, 0));
    ASSERT_FALSE(top.IsNull());
    ASSERT_FALSE(side.IsNull());
    ASSERT_FALSE(bottom.IsNull());
    BodyPtr topEdge = Line(Pt3D(0, 0, 10), Pt3D(10, 0, 10));   // an edge of the top face
    BodyPtr inTop = Line(Pt3D(2, 5, 10), Pt3D(8, 5, 10));      // across the top face
    BodyPtr through = Line(Pt3D(5, 5, -5), Pt3D(5, 5, 15));    // through the block
    BodyPtr part = Line(Pt3D(2, 0, 10), Pt3D(8, 0, 10));       // part of a block edge
    const KernelRef blockRef = KernelRef::Of(block.get());
    // The block's own edge along y = 0, z = 10.
    KernelRef blockEdge;
    for (int32_t i = 1; i <= block->Edges().Extent() && blockEdge.IsNull(); ++i) {
        GProp_GProps props;
        BRepGProp::LinearProperties(block->Edges()(i), props);
        if (props.CentreOfMass().Distance(gp_Pnt(5, 0, 10)) < 1e-6)
            blockEdge = KernelRef{block.get(), KernelKind::Edge, i};
    }
    ASSERT_FALSE(blockEdge.IsNull());

    struct Case {
        const char* what;
        KernelRef edge;
        KernelRef entity;
        bool codes[6];  // codes 0 to 5
    };
    const Case cases[] = {
        // Faces: 0 on the surface, 1 inside, 2 on the boundary, 3 crossing, 4 outside.
        {"top edge / top face", EdgeOf(topEdge), top, {true, false, true, false, false, true}},
        {"top edge / side face", EdgeOf(topEdge), side, {true, false, true, false, false, true}},
        {"top edge / far face", EdgeOf(topEdge), bottom,
         {false, false, false, false, true, false}},
        {"line / top face", EdgeOf(inTop), top, {true, true, false, false, false, true}},
        // Bodies: 4 asks what 0 asks.
        {"top edge / block", EdgeOf(topEdge), blockRef, {true, false, true, false, true, true}},
        {"line / block", EdgeOf(inTop), blockRef, {true, false, true, false, true, true}},
        {"through / block", EdgeOf(through), blockRef,
         {false, false, false, true, false, false}},
        // Edges: on the edge away from its ends is inside.
        {"part / block edge", EdgeOf(part), blockEdge, {true, true, false, false, true, true}},
        {"line / block edge", EdgeOf(inTop), blockEdge,
         {false, false, false, false, false, false}},
    };
    for (const Case& c : cases)
        for (int16_t code = 0; code < 6; ++code)
            EXPECT_EQ(GEI_EdgeInEntity(c.edge, c.entity, code), c.codes[code])
                << c.what << " code " << code;
}

TEST_F(KernelTest, EdgeInEntityOtherKindsAndMissing) {
    BodyPtr block = Block(0, 0, 0, 10, 10, 10);
    BodyPtr topEdge = Line(Pt3D(0, 0, 10), Pt3D(10, 0, 10));
    // Against a vertex every code asks for the edge inside it, which an edge never is.
    const KernelRef vertex{block.get(), KernelKind::Vertex, 1};
    for (int16_t code = 0; code < 6; ++code)
        EXPECT_FALSE(GEI_EdgeInEntity(EdgeOf(topEdge), vertex, code)) << code;
    // Missing or wrong references answer false.
    EXPECT_FALSE(GEI_EdgeInEntity(KernelRef{}, KernelRef::Of(block.get()), 0));
    EXPECT_FALSE(GEI_EdgeInEntity(EdgeOf(topEdge), KernelRef{}, 0));
    EXPECT_FALSE(GEI_EdgeInEntity(KernelRef::Of(topEdge.get()), KernelRef::Of(block.get()), 0));
    EXPECT_FALSE(GEI_EdgeInEntity(KernelRef{topEdge.get(), KernelKind::Edge, 9},
                                  KernelRef::Of(block.get()), 0));
    // Nothing is written to the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(Temp().path() / "temp" / "GEI_EdgeInEntity_workaround.sat"));
}
