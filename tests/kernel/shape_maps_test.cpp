// The body records' compact shape maps number, find and bind sub-shapes as Open CASCADE's own
// maps do, below and above the size where they start keeping a hash table.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Trsf.hxx>

#include "kernel/occ_body.h"

#include <memory>

namespace {

// A compound of `count` boxes in a row; with `shared`, every box is the first one moved, so
// the boxes share their TShapes and differ only by location.
TopoDS_Shape Boxes(int count, bool shared) {
    BRep_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    const TopoDS_Shape first = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
    for (int i = 0; i < count; ++i) {
        gp_Trsf move;
        move.SetTranslation(gp_Vec(2.0 * i, 0, 0));
        builder.Add(compound, shared ? first.Moved(TopLoc_Location(move))
                                     : BRepPrimAPI_MakeBox(gp_Pnt(2.0 * i, 0, 0), 1, 1, 1).Shape());
    }
    return compound;
}

}  // namespace

TEST(ShapeMaps, BodyMapsNumberAndFindSubShapesAsOpenCascadeMaps) {
    const struct {
        const char* name;
        int boxes;
        bool shared;
    } cases[] = {
        {"one box, searched in order", 1, false},
        {"twenty boxes, hashed", 20, false},
        {"twenty moved copies of one box", 20, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TopoDS_Shape shape = Boxes(c.boxes, c.shared);
        std::unique_ptr<BodyData> body(NewBodyData(shape));
        ASSERT_TRUE(body);
        for (auto [kind, type] : {std::pair{KernelKind::Face, TopAbs_FACE},
                                  std::pair{KernelKind::Edge, TopAbs_EDGE},
                                  std::pair{KernelKind::Vertex, TopAbs_VERTEX}}) {
            TopTools_IndexedMapOfShape theirs;
            TopExp::MapShapes(shape, type, theirs);
            const ShapeIndexMap& mine = body->MapOf(kind);
            ASSERT_EQ(mine.Extent(), theirs.Extent());
            for (int32_t i = 1; i <= theirs.Extent(); ++i) {
                ASSERT_TRUE(mine(i).IsEqual(theirs(i))) << i;
                EXPECT_EQ(mine.FindIndex(theirs(i)), i);
                EXPECT_EQ(mine.FindIndex(theirs(i).Reversed()), i);
                gp_Trsf away;
                away.SetTranslation(gp_Vec(0, 0, 5));
                EXPECT_EQ(mine.FindIndex(theirs(i).Moved(TopLoc_Location(away))), 0);
            }
            EXPECT_EQ(mine.FindIndex(TopoDS_Shape()), 0);
        }
        // Appending a part numbers its new sub-shapes after the old ones, as a full map would.
        const TopoDS_Shape more = BRepPrimAPI_MakeBox(gp_Pnt(0, 5, 0), 1, 1, 1).Shape();
        ASSERT_TRUE(body->AppendToCompound(more));
        TopTools_IndexedMapOfShape all;
        TopExp::MapShapes(body->Shape(), TopAbs_EDGE, all);
        ASSERT_EQ(body->Edges().Extent(), all.Extent());
        for (int32_t i = 1; i <= all.Extent(); ++i)
            EXPECT_EQ(body->Edges().FindIndex(all(i)), i);
    }
}

TEST(ShapeMaps, ValuesBindReplaceAndUnbindAcrossTheHashedSize) {
    const TopoDS_Shape shape = Boxes(10, true);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    ASSERT_GT(edges.Extent(), 100);
    ShapeIdMap ids;
    for (int32_t i = 1; i <= edges.Extent(); ++i)
        EXPECT_TRUE(ids.Bind(edges(i), i));
    EXPECT_FALSE(ids.Bind(edges(8).Reversed(), 800));  // the same edge: its value replaced
    EXPECT_EQ(ids.Extent(), edges.Extent());
    // Unbind every other edge: the rest keep their values, through small sizes too.
    for (int32_t i = 1; i <= edges.Extent(); i += 2)
        EXPECT_TRUE(ids.UnBind(edges(i)));
    EXPECT_FALSE(ids.UnBind(edges(1)));
    for (int32_t i = 1; i <= edges.Extent(); ++i) {
        const int32_t* id = ids.Seek(edges(i));
        if (i % 2 == 1)
            EXPECT_EQ(id, nullptr) << i;
        else
            ASSERT_NE(id, nullptr) << i;
        if (id) {
            EXPECT_EQ(*id, i == 8 ? 800 : i);
        }
    }
    int32_t seen = 0, last = 0;
    for (ShapeIdMap::Iterator it(ids); it.More(); it.Next(), ++seen) {
        EXPECT_GT(edges.FindIndex(it.Key()), last);  // the order they were bound in
        last = edges.FindIndex(it.Key());
    }
    EXPECT_EQ(seen, ids.Extent());
    while (ids.Extent() > 3)
        ids.UnBind(ShapeIdMap::Iterator(ids).Key());
    for (int32_t i = 1; i <= edges.Extent(); ++i)
        if (const int32_t* id = ids.Seek(edges(i))) {
            EXPECT_EQ(*id, i == 8 ? 800 : i);
        }
    ids.Clear();
    EXPECT_TRUE(ids.IsEmpty());
    EXPECT_FALSE(ids.IsBound(edges(2)));
}
