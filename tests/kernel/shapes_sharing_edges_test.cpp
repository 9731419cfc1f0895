// Grouping of shapes that share an edge or a vertex (the meshing's and the import check's
// shares of work): shapes of one compound's cells together, separate ones alone, the groups in
// the order of their first shape and each group in the order given.
#include "kernel_test_support.h"

#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <TopTools_ListOfShape.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <vector>

#include "kernel/occ_body.h"

namespace {

TopoDS_Shape Box(double x) {
    return BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 1.0, 1.0, 1.0).Shape();
}

// Two touching boxes split against each other: two solids sharing their common face's edges.
std::vector<TopoDS_Shape> GluedCells(double x) {
    TopTools_ListOfShape both;
    both.Append(Box(x));
    both.Append(Box(x + 1.0));
    BRepAlgoAPI_BuilderAlgo split;
    split.SetArguments(both);
    split.Build();
    std::vector<TopoDS_Shape> cells;
    for (TopExp_Explorer ex(split.Shape(), TopAbs_SOLID); ex.More(); ex.Next())
        cells.push_back(ex.Current());
    return cells;
}

}  // namespace

TEST(ShapesSharingEdgesTest, GroupsFollowSharedEdgesAndVerticesInTheOrderGiven) {
    const std::vector<TopoDS_Shape> glued = GluedCells(10.0);
    ASSERT_EQ(glued.size(), 2u);
    const TopoDS_Shape lone = Box(-5.0);
    const TopoDS_Shape other = Box(30.0);
    // A shape placed twice (an instance) shares everything with itself.
    const TopoDS_Shape moved = other.Moved(TopLoc_Location(gp_Trsf()));
    struct Case {
        const char* what;
        std::vector<const TopoDS_Shape*> shapes;
        std::vector<std::vector<size_t>> groups;
    } cases[] = {
        {"nothing", {}, {}},
        {"one", {&lone}, {{0}}},
        {"separate shapes alone", {&lone, &other}, {{0}, {1}}},
        {"glued cells together, between others",
         {&lone, &glued[0], &other, &glued[1]},
         {{0}, {1, 3}, {2}}},
        {"a shape and its instance", {&other, &lone, &moved}, {{0, 2}, {1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShapesSharingEdges(c.shapes), c.groups) << c.what;
}
