// The quick validity check against Open CASCADE's analyzer: it never passes a shape the
// analyzer fails, and with the analyzer behind it gives the analyzer's answer, serially and in
// parallel, on the KiCad models, on shapes broken on purpose and on shapes Open CASCADE's own
// fillets and Booleans made.
#include "kernel_test_support.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <gp_Pln.hxx>

#include <functional>
#include <string>
#include <vector>

#include "kernel/exchange/exchange_step.h"
#include "kernel/occ_body.h"
#include "kernel/ops/shape_check.h"

namespace {

class ShapeCheckTest : public KernelTest {
protected:
    // The quick check never passes what the analyzer fails, and with the analyzer behind it
    // answers as the analyzer does, both serially and in parallel. The analyzer's answer.
    static bool ExpectSameAnswer(const TopoDS_Shape& shape, const std::string& what) {
        const bool analyzer = BRepCheck_Analyzer(shape, Standard_True, Standard_False).IsValid();
        EXPECT_EQ(BRepCheck_Analyzer(shape, Standard_True, Standard_True).IsValid(), analyzer) << what;
        for (bool parallel : {false, true}) {
            if (KernelShapeChecksClean(shape, parallel))
                EXPECT_TRUE(analyzer) << what << (parallel ? " (parallel)" : " (serial)");
            EXPECT_EQ(KernelShapeIsValid(shape, parallel), analyzer)
                << what << (parallel ? " (parallel)" : " (serial)");
        }
        return analyzer;
    }

    static TopoDS_Shape FilletedBox() {
        BRepPrimAPI_MakeBox box(20.0, 15.0, 10.0);
        BRepFilletAPI_MakeFillet fillet(box.Shape());
        for (TopExp_Explorer e(box.Shape(), TopAbs_EDGE); e.More(); e.Next())
            fillet.Add(2.0, TopoDS::Edge(e.Current()));
        return fillet.Shape();
    }

    static TopoDS_Shape Cut() {
        TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape();
        TopoDS_Shape hole = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(5, 5, -1), gp::DZ()), 3.0, 12.0).Shape();
        return BRepAlgoAPI_Cut(box, hole).Shape();
    }

    // The shape with one sub-shape replaced (the others shared).
    static TopoDS_Shape Replaced(const TopoDS_Shape& shape, const TopoDS_Shape& from, const TopoDS_Shape& to) {
        Handle(BRepTools_ReShape) reshape = new BRepTools_ReShape;
        reshape->Replace(from, to);
        return reshape->Apply(shape);
    }

    static TopoDS_Shape Nth(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind, int n) {
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(shape, kind, map);
        return map(n);
    }
};

TEST_F(ShapeCheckTest, ShapesOfOpenCascadesOwnAlgorithmsPass) {
    const TopoDS_Shape fused = BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape(),
                                                BRepPrimAPI_MakeSphere(gp_Pnt(10, 10, 10), 4.0).Shape())
                                   .Shape();
    TopoDS_Shape meshed = BRepBuilderAPI_Copy(FilletedBox()).Shape();
    BRepMesh_IncrementalMesh(meshed, 0.1);
    TopoDS_Compound several;
    BRep_Builder builder;
    builder.MakeCompound(several);
    builder.Add(several, Cut());
    builder.Add(several, Cut().Moved(TopLoc_Location(gp_Trsf())));
    gp_Trsf away;
    away.SetTranslation(gp_Vec(50, 0, 0));
    builder.Add(several, FilletedBox().Moved(TopLoc_Location(away)));
    const struct {
        const char* what;
        TopoDS_Shape shape;
    } cases[] = {
        {"box", BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape()},
        {"filleted box", FilletedBox()},
        {"filleted box with facets", meshed},
        {"box less a cylinder", Cut()},
        {"box and sphere fused", fused},
        {"torus", BRepPrimAPI_MakeTorus(10.0, 2.0).Shape()},
        {"compound of placed solids", several},
        {"reversed solid", FilletedBox().Reversed()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ExpectSameAnswer(c.shape, c.what)) << c.what;
}

TEST_F(ShapeCheckTest, ShapesBrokenOnPurposeGiveTheAnalyzersAnswer) {
    BRep_Builder builder;
    // A face of a box with its wire reversed.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape();
    const TopoDS_Face top = TopoDS::Face(Nth(box, TopAbs_FACE, 6));
    TopoDS_Face turned;
    builder.MakeFace(turned, BRep_Tool::Surface(top), BRep_Tool::Tolerance(top));
    builder.Add(turned, Nth(top, TopAbs_WIRE, 1).Reversed());
    turned.Orientation(top.Orientation());
    const TopoDS_Shape wireReversed = Replaced(box, top, turned);

    // An edge of a cylinder without its curve on the side face.
    TopoDS_Shape noCurve = BRepBuilderAPI_Copy(BRepPrimAPI_MakeCylinder(3.0, 5.0).Shape()).Shape();
    {
        TopoDS_Face side;
        for (TopExp_Explorer f(noCurve, TopAbs_FACE); f.More(); f.Next())
            if (!BRep_Tool::Surface(TopoDS::Face(f.Current()))->IsKind(STANDARD_TYPE(Geom_Plane)))
                side = TopoDS::Face(f.Current());
        const TopoDS_Edge rim = TopoDS::Edge(Nth(side, TopAbs_EDGE, 1));
        builder.UpdateEdge(rim, Handle(Geom2d_Curve)(), side, BRep_Tool::Tolerance(rim));
    }

    // An edge whose 3D range no longer matches its curves on the faces, still flagged as if it did.
    TopoDS_Shape badRange = BRepBuilderAPI_Copy(FilletedBox()).Shape();
    {
        const TopoDS_Edge e = TopoDS::Edge(Nth(badRange, TopAbs_EDGE, 3));
        double first = 0, last = 0;
        BRep_Tool::Range(e, first, last);
        builder.Range(e, first + 0.3 * (last - first), last, Standard_True);
    }

    // An open shell made a solid.
    TopoDS_Shell open;
    builder.MakeShell(open);
    for (int i = 1; i <= 5; ++i)
        builder.Add(open, Nth(box, TopAbs_FACE, i));
    TopoDS_Solid openSolid;
    builder.MakeSolid(openSolid);
    builder.Add(openSolid, open);

    // A vertex moved away from its edges' ends.
    TopoDS_Shape farVertex = BRepBuilderAPI_Copy(Cut()).Shape();
    {
        const TopoDS_Vertex v = TopoDS::Vertex(Nth(farVertex, TopAbs_VERTEX, 2));
        const gp_Pnt p = BRep_Tool::Pnt(v);
        builder.UpdateVertex(v, gp_Pnt(p.X() + 0.5, p.Y(), p.Z()), BRep_Tool::Tolerance(v));
    }

    // Vertices whose tolerances are made as small as can be.
    TopoDS_Shape tightVertex = BRepBuilderAPI_Copy(FilletedBox()).Shape();
    for (TopExp_Explorer v(tightVertex, TopAbs_VERTEX); v.More(); v.Next())
        builder.UpdateVertex(TopoDS::Vertex(v.Current()), 1e-12);

    // A free edge beside a solid, and a face whose wire crosses itself.
    TopoDS_Compound freeEdge;
    builder.MakeCompound(freeEdge);
    builder.Add(freeEdge, FilletedBox());
    builder.Add(freeEdge, BRepBuilderAPI_MakeEdge(gp_Pnt(30, 0, 0), gp_Pnt(40, 5, 0)).Edge());
    BRepBuilderAPI_MakePolygon bow(gp_Pnt(0, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 0, 0), gp_Pnt(0, 1, 0), Standard_True);
    const TopoDS_Shape bowTie = BRepBuilderAPI_MakeFace(gp_Pln(), bow.Wire(), Standard_True).Shape();

    const struct {
        const char* what;
        TopoDS_Shape shape;
        int valid;  // the analyzer's answer, -1 where it is not the point
    } cases[] = {
        {"face with its wire reversed", wireReversed, 0},
        {"edge without its curve on a face", noCurve, 0},
        {"edge with a bad range", badRange, 0},
        {"open shell in a solid", openSolid, -1},
        {"vertex far from its edges' ends", farVertex, 0},
        {"vertex tolerances made tiny", tightVertex, -1},
        {"free edge beside a solid", freeEdge, -1},
        {"self-crossing wire", bowTie, 0},
    };
    for (const auto& c : cases) {
        const bool valid = ExpectSameAnswer(c.shape, c.what);
        if (c.valid >= 0)
            EXPECT_EQ(valid, c.valid == 1) << c.what;
        EXPECT_FALSE(c.valid == 0 && KernelShapeChecksClean(c.shape, true)) << c.what;
    }
}

// A face whose wires are reversed is found, alone and in its solid, whatever bounds it: lines,
// arcs, a seam, degenerated edges at a sphere's poles, a hole; the check spares the wire
// classification only where the face's one wire certainly runs outward. A whole torus's face
// (two seams, no inside to turn) passes the analyzer either way, and the check then too.
TEST_F(ShapeCheckTest, EveryFaceWithItsWiresReversedGivesTheAnalyzersAnswer) {
    const struct {
        const char* what;
        TopoDS_Shape shape;
        bool found;  // the analyzer fails the solid with any one face turned
    } solids[] = {
        {"filleted box", FilletedBox(), true},
        {"cylinder", BRepPrimAPI_MakeCylinder(3.0, 5.0).Shape(), true},
        {"sphere", BRepPrimAPI_MakeSphere(4.0).Shape(), true},
        {"box less a cylinder", Cut(), true},
        {"torus", BRepPrimAPI_MakeTorus(10.0, 2.0).Shape(), false},
    };
    BRep_Builder builder;
    for (const auto& solid : solids) {
        TopTools_IndexedMapOfShape faces;
        TopExp::MapShapes(solid.shape, TopAbs_FACE, faces);
        for (int i = 1; i <= faces.Extent(); ++i) {
            const TopoDS_Face face = TopoDS::Face(faces(i));
            TopoDS_Face turned;
            builder.MakeFace(turned, BRep_Tool::Surface(face), BRep_Tool::Tolerance(face));
            for (TopoDS_Iterator w(face.Oriented(TopAbs_FORWARD)); w.More(); w.Next())
                builder.Add(turned, w.Value().Reversed());
            turned.Orientation(face.Orientation());
            const std::string what = std::string(solid.what) + " face " + std::to_string(i);
            // Alone, only the face's own classification of its wires can find it.
            EXPECT_TRUE(ExpectSameAnswer(face, what + " alone, as made"));
            EXPECT_EQ(ExpectSameAnswer(turned, what + " alone"), !solid.found) << what;
            EXPECT_EQ(ExpectSameAnswer(Replaced(solid.shape, face, turned), what), !solid.found) << what;
        }
    }
}

// Every body of the KiCad models as the import reads them (including those the import repairs)
// and each of their solids alone.
TEST_F(ShapeCheckTest, KiCadModelsGiveTheAnalyzersAnswer) {
    int bodies = 0, failing = 0;
    for (const char* file : {"R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step", "Transformer_CHK_EI42-5VA_1xSec.step",
                             "Transformer_NF_ETAL_P1165.step"}) {
        std::vector<ExchangeItem> items;
        ASSERT_TRUE(StepReadFile(zdtest::FixturePath(std::string("step/kicad/") + file), std::string(),
                                 &items, nullptr)
                        .ok())
            << file;
        for (const ExchangeItem& item : items) {
            if (!item.body)
                continue;
            ++bodies;
            const std::string what = std::string(file) + " body " + std::to_string(bodies);
            failing += ExpectSameAnswer(item.body->Shape(), what) ? 0 : 1;
            for (TopExp_Explorer s(item.body->Shape(), TopAbs_SOLID); s.More(); s.Next())
                ExpectSameAnswer(s.Current(), what + " solid");
        }
        ExchangeItems_Free(items);
    }
    EXPECT_GT(bodies, 20);
    // The damaged transformer's failing bodies are among them.
    EXPECT_GE(failing, 4);
}

}  // namespace
