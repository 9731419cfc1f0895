// The 3DM import of the surfaces breps hold besides NURBS surfaces (plane, revolution and sum
// surfaces), of arcs as trims, and of the version-2 text annotation, over small files written
// by the tests' own 3DM writer.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "document/ent_list.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/rhino3dm/rhino_import.h"
#include "files/rhino3dm/rhino_model.h"
#include "kernel/queries/body_queries.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "model/model_test_support.h"
#include "rhino3dm_writer.h"
#include "views/view_class.h"

using namespace rhino3dm;
using zdtest::BrepBuilder;
using zdtest::Rhino3dmWriter;
using P3 = std::array<double, 3>;
using P2 = std::array<double, 2>;

namespace {

using Attr = Rhino3dmWriter::Attributes;
constexpr double kPi = 3.14159265358979323846;

// Wraps the objects a test writes in a complete file: settings with the units, one layer, then the
// object table around the callback. The surface tests use units 0, where lengths keep their
// numbers; the text test uses 2, where 25.4 arrives as 1.
template <class Body>
std::string File(int32_t units, const Body& objects) {
    Rhino3dmWriter w(50);
    w.StartSection();
    w.Properties();
    w.Settings(units);
    w.Begin(kLayerTable);
    w.Layer(u"Default", 0);
    w.EndOfTable();
    w.End();
    w.Begin(kObjectTable);
    objects(w);
    w.EndOfTable();
    w.End();
    w.EndMark();
    return w.Bytes();
}

P3 Minus(const P3& a, const P3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Length(const P3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
// The vector must have a length, as a zero one would be divided by 0. PlaneFace passes sides of a
// face, which therefore may not shrink to a point.
P3 Unit(const P3& a) {
    const double l = Length(a);
    return {a[0] / l, a[1] / l, a[2] / l};
}

// The face of BrepBuilder::Face with a plane surface in place of its NURBS surface: unit axes
// along the first two sides, the parameters 0..1 over extents as long as the sides.
int32_t PlaneFace(Rhino3dmWriter& w, BrepBuilder& bb, const std::array<P3, 4>& c) {
    // Face appends the surface together with its loop, trims and edges, so the surface to replace
    // is the last one, and it has to be replaced before another face is added.
    const int32_t face = bb.Face(c);
    // The first side gives the u axis and the side back from the first corner to the fourth the v
    // axis. The third corner is not used for the plane, so the four must form a rectangle for the
    // edges to lie on the surface's sides.
    const P3 o = c[0], x = Minus(c[1], c[0]), y = Minus(c[3], c[0]);
    const double lx = Length(x), ly = Length(y);
    const P3 ux = Unit(x), uy = Unit(y);
    // The function runs later, when the brep is written, so the points and lengths are copied into
    // it while the writer is held by reference. With a side of 4 the parameter 0.25 lies 1 along
    // it.
    bb.spec.surfaces.back() = [&w, o, ux, uy, lx, ly] {
        w.PlaneSurface(o, ux, uy, {0, 1}, {0, 1}, {0, lx}, {0, ly});
    };
    return face;
}

// Supplies the document, a borrowed current view and the import helpers for these tests, with a
// shortcut for trying one surface at a time.
class Rhino3dmSurfacesTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        view_.viewMin = Pt3D(-10, -10, -10);
        view_.viewMax = Pt3D(10, 10, 10);
        // Kept so that TearDown can put it back; the global must not go on pointing at view_ once
        // the fixture is gone.
        savedView_ = gCurrentView;
        gCurrentView = &view_;
    }
    void TearDown() override {
        gCurrentView = savedView_;
        GeiTest::TearDown();
    }
    // Writes the bytes to a temporary file and imports that, healing being off unless asked for.
    // The write is checked with EXPECT because ASSERT can be used just in functions that return
    // nothing. Entities from an earlier import stay in the document unless the caller clears it.
    int16_t Import(const std::string& bytes, int16_t autoHeal = 0, int16_t curveOption = 0) {
        const std::string path = dir_.file("model.3dm");
        EXPECT_TRUE(zdtest::WriteFileBytes(path, bytes));
        Rhino3dmOptions options;
        options.autoHeal = autoHeal;
        options.curveOption = curveOption;
        return Rhino3dm_Import(FileSpec(path.c_str()), options);
    }
    // Lists the entities of a type in document order, either the live ones or the deleted ones but
    // not both together.
    static std::vector<EntData*> Entities(int32_t type, bool deleted = false) {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if ((e->entity->IsDeleted(255) != 0) == deleted && e->entity->IsType(type))
                out.push_back(e->entity);
        return out;
    }
    // The one surface a single-face brep of the surface (its loop along the whole parameter
    // rectangle) gives; null when there is not exactly one.
    EntData* SingleSurface(const std::function<void(Rhino3dmWriter&)>& surface) {
        // Clears the document itself, so it can be called in a loop. The entity returned belongs
        // to the document and is gone after the next call.
        DocEntities()->Clear(true);
        const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
            BrepBuilder bb(w);
            bb.Face({P3{0, 0, 0}, P3{1, 0, 0}, P3{1, 1, 0}, P3{0, 1, 0}});
            bb.spec.surfaces.back() = [&w, surface] { surface(w); };
            // The loop is still that of the unit square, which need not lie on the surface given.
            // With its trims marked like this the face arrives as the whole surface, as the areas
            // below show: a quarter cylinder gives its full 3 pi.
            for (auto& t : bb.spec.trims)
                t.iso = 1;
            w.Object(kTypeBrep, Attr{}, [&] { w.Brep(bb.spec); });
        });
        EXPECT_EQ(Import(bytes), 1);
        const auto faces = Entities(QEN_ASURFACE);
        return faces.size() == 1 ? faces[0] : nullptr;
    }

    zdtest::TempDir dir_;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
};

}  // namespace

TEST_F(Rhino3dmSurfacesTest, PlaneRevolutionAndSumSurfacesArriveWithTheirAreas) {
    const P3 o{0, 0, 0}, ex{1, 0, 0}, ey{0, 1, 0};
    // Returns a function that writes the line when called, with its own copies of the end points,
    // since the profile is written when the brep is.
    auto line = [](P3 a, P3 b) { return [a, b](Rhino3dmWriter& w) { w.Line(a[0], a[1], a[2], b[0], b[1], b[2]); }; };
    // The surfaces and the areas they should have. The first plane's parameters run over 0 to 1,
    // but its extents of 4 and 2 (from -1 to 1) decide the area, 8. The second has no extents, so
    // its parameters serve as lengths, 3 * 2 = 6.
    const struct {
        const char* what;
        std::function<void(Rhino3dmWriter&)> surface;
        double area;
    } cases[] = {
        {"plane over its extents", [&](Rhino3dmWriter& w) { w.PlaneSurface(o, ex, ey, {0, 1}, {0, 1}, {0, 4}, {-1, 1}); }, 8.0},
        {"plane of version 1.0 over its parameters",
         [&](Rhino3dmWriter& w) { w.PlaneSurface(o, ex, ey, {0, 3}, {0, 2}, {}, {}, false); }, 6.0},
        // A line at radius 2 along the z axis, 3 long, turned a quarter: 2 * pi / 2 * 3.
        {"quarter cylinder", [&](Rhino3dmWriter& w) {
             w.RevSurface({0, 0, 0}, {0, 0, 1}, {0, kPi / 2}, {0, 1}, false,
                          [&] { line({2, 0, 0}, {2, 0, 3})(w); });
         }, 3 * kPi},
        {"three-quarter cylinder", [&](Rhino3dmWriter& w) {
             // The turn starts at 0.5 and not at 0, so the start angle has to be taken into
             // account; the sweep of 1.5 pi at radius 2 and height 3 gives 9 pi. The interval 0 to
             // 10 has no effect on the area.
             w.RevSurface({0, 0, 0}, {0, 0, 1}, {0.5, 0.5 + 1.5 * kPi}, {0, 10}, false,
                          [&] { line({2, 0, 0}, {2, 0, 3})(w); });
         }, 9 * kPi},
        {"half cylinder", [&](Rhino3dmWriter& w) {
             // Half a turn: pi * 2 * 3 = 6 pi.
             w.RevSurface({0, 0, 0}, {0, 0, 1}, {0, 1.0 * kPi}, {0, 1}, false,
                          [&] { line({2, 0, 0}, {2, 0, 3})(w); });
         }, 6 * kPi},
        {"transposed three-quarter cylinder", [&](Rhino3dmWriter& w) {
             // The same surface as the three-quarter cylinder with its two parameter directions
             // exchanged, which must leave the area alone.
             w.RevSurface({0, 0, 0}, {0, 0, 1}, {0.5, 0.5 + 1.5 * kPi}, {0, 10}, true,
                          [&] { line({2, 0, 0}, {2, 0, 3})(w); });
         }, 9 * kPi},
        {"sum of two lines", [&](Rhino3dmWriter& w) {
             // The base point lifts the surface to z = 5 without changing its size, 2 * 3 = 6.
             w.SumSurface({0, 0, 5}, [&] { line({0, 0, 0}, {2, 0, 0})(w); },
                          [&] { line({0, 0, 0}, {0, 3, 0})(w); });
         }, 6.0},
        // A quarter arc of radius 1 swept along z by 2: the quarter of a cylinder's side.
        {"sum of an arc and a line", [&](Rhino3dmWriter& w) {
             w.SumSurface({0, 0, 0}, [&] { w.ArcCurve({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, kPi / 2, 0, 1); },
                          [&] { line({0, 0, 0}, {0, 0, 2})(w); });
         }, kPi},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EntData* surface = SingleSurface(c.surface);
        // A null pointer means that the surface was skipped or gave more than one entity, and
        // there would be nothing to measure.
        ASSERT_NE(surface, nullptr);
        double area = 0.0;
        ASSERT_EQ(KernelGetArea(GEI_GetEntity(surface), &area), 1);
        EXPECT_NEAR(area, c.area, c.area * 1e-7);
        EXPECT_EQ(Rhino3dm_LastImport().skipped.breps, 0);
    }

    // A surface whose profile is of a class without a NURBS form skips its face.
    EXPECT_EQ(SingleSurface([&](Rhino3dmWriter& w) {
                  w.RevSurface({0, 0, 0}, {0, 0, 1}, {0, kPi}, {0, 1}, false, [&] { w.Point(2, 0, 0); });
              }),
              nullptr);
    // A turn of no angle or more than a full turn, an axis of no length: no surface.
    for (const auto& [a0, a1, top] : {std::array<double, 3>{0, 0, 1}, {0, 7, 1}, {0, 1, 0}})
        EXPECT_EQ(SingleSurface([&, a0 = a0, a1 = a1, top = top](Rhino3dmWriter& w) {
                      // The turns are 0 to 0, then 0 to 7, which is more than 2 pi (about 6.28);
                      // in the last case the axis starts and ends at the origin. The values are
                      // captured by copies of their own because a lambda could not capture
                      // structured bindings directly before C++20.
                      w.RevSurface({0, 0, 0}, {0, 0, top}, {a0, a1}, {0, 1}, false,
                                   [&] { line({2, 0, 0}, {2, 0, 3})(w); });
                  }),
                  nullptr);
}

TEST_F(Rhino3dmSurfacesTest, ABoxOfPlaneSurfacesIsStitchedIntoASolid) {
    const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
        BrepBuilder bb(w);
        // Three different side lengths, so a face with its axes exchanged would not fit its
        // neighbours.
        const double a = 1, b = 2, c = 3;
        const P3 p000{0, 0, 0}, p100{a, 0, 0}, p110{a, b, 0}, p010{0, b, 0};
        const P3 p001{0, 0, c}, p101{a, 0, c}, p111{a, b, c}, p011{0, b, c};
        // The corners of each face go round counter-clockwise as seen from outside, so the first
        // side crossed with the second points out of the box: here y cross x is -z, down from the
        // bottom. Neighbouring faces name the same corner points, which lets their edges meet.
        PlaneFace(w, bb, {p000, p010, p110, p100});
        PlaneFace(w, bb, {p001, p101, p111, p011});
        PlaneFace(w, bb, {p000, p100, p101, p001});
        PlaneFace(w, bb, {p100, p110, p111, p101});
        PlaneFace(w, bb, {p110, p010, p011, p111});
        PlaneFace(w, bb, {p010, p000, p001, p011});
        w.Object(kTypeBrep, Attr{}, [&] { w.Brep(bb.spec); });
    });
    ASSERT_EQ(Import(bytes, 1), 1);
    const auto solids = Entities(QEN_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0.0;
    ASSERT_EQ(GEI_IsClosedEntity(solids[0], &volume), 1);
    // 1 * 2 * 3 = 6; stitching keeps the six source faces in the document, marked deleted.
    EXPECT_NEAR(volume, 6.0, 6.0 * 1e-9);
    EXPECT_EQ(Entities(QEN_ASURFACE, true).size(), 6u);
}

TEST_F(Rhino3dmSurfacesTest, ArcTrimsCutARoundHoleWithEitherCurveSet) {
    // A 4 x 4 plate over the parameters 0..1 with a hole of radius 1 round (2, 2): one closed
    // arc trim, (0.5, 0.5) radius 0.25 in the parameters, over an arc edge.
    const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
        BrepBuilder bb(w);
        const int32_t face = PlaneFace(w, bb, {P3{0, 0, 0}, P3{4, 0, 0}, P3{4, 4, 0}, P3{0, 4, 0}});
        auto& s = bb.spec;
        s.curves2d.push_back([&w] { w.ArcCurve({0.5, 0.5, 0}, {1, 0, 0}, {0, 1, 0}, 0.25, 0, 2 * kPi, 0, 1, 2); });
        s.curves3d.push_back([&w] { w.ArcCurve({2, 2, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 2 * kPi, 0, 1); });
        // The point where the circle starts and ends: its centre (2, 2) plus the radius 1 along x.
        s.vertices.push_back({3, 2, 0});
        // The vertex has been added already, so its index is the size less one. Loop, trim and
        // edge are numbered by the current size, before being added, because they refer to each
        // other and the numbers must be known first. Adding another of them in between would shift
        // these indices.
        const int32_t vertex = static_cast<int32_t>(s.vertices.size()) - 1;
        const int32_t loop = static_cast<int32_t>(s.loops.size());
        const int32_t trim = static_cast<int32_t>(s.trims.size());
        const int32_t edge = static_cast<int32_t>(s.edges.size());
        // A closed edge: both ends are the same vertex, and its one trim makes it a free edge of
        // the plate.
        s.edges.push_back({static_cast<int32_t>(s.curves3d.size()) - 1, vertex, vertex, {trim}});
        s.trims.push_back({static_cast<int32_t>(s.curves2d.size()) - 1, edge, loop, 0});
        // The loop names its face and, on the next line, the face names the loop; both directions
        // have to agree. Kind 2 makes it a hole, as against 1 for an outer loop.
        s.loops.push_back({{trim}, 2, face});
        s.faces[static_cast<size_t>(face)].loops.push_back(loop);
        w.Object(kTypeBrep, Attr{}, [&] { w.Brep(s); });
    });
    for (int16_t curveOption : {0, 1}) {
        SCOPED_TRACE(curveOption);
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(bytes, 1, curveOption), 1);
        const auto faces = Entities(QEN_ASURFACE);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(KernelCountTopology(GEI_GetEntity(faces[0]), 3), 2) << "outer loop and hole";
        double area = 0.0;
        ASSERT_EQ(KernelGetArea(GEI_GetEntity(faces[0]), &area), 1);
        // From the model-space circle the kernel fits the hole's curve in the surface's
        // parameters itself, to its own tolerance.
        EXPECT_NEAR(area, 16.0 - kPi, 16.0 * (curveOption == 0 ? 1e-7 : 2e-5));
    }
}

TEST_F(Rhino3dmSurfacesTest, ATrimmedRevolutionFaceIsMadeFromItsEdges) {
    // A quarter cylinder of radius 2 and height 3 with a loop of four trims over its edges
    // (two lines up the sides, two arcs round the ends): its NURBS form runs by the arc's own
    // parameter, so the face is found from the model-space curves whichever set is preferred.
    const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
        // Written out by hand, since BrepBuilder's faces take four corner points and two of these
        // edges are arcs.
        Rhino3dmWriter::BrepSpec s;
        s.surfaces.push_back([&w] {
            w.RevSurface({0, 0, 0}, {0, 0, 1}, {0, kPi / 2}, {0, 1}, false,
                         [&] { w.Line(2, 0, 0, 2, 0, 3); });
        });
        const std::array<P2, 4> uv = {P2{0, 0}, P2{1, 0}, P2{1, 1}, P2{0, 1}};
        // Straight lines round the parameter square; the remainder brings the last one back to the
        // first corner.
        for (size_t k = 0; k < 4; ++k) {
            const P2 a = uv[k], b = uv[(k + 1) % 4];
            s.curves2d.push_back([&w, a, b] { w.Line(a[0], a[1], 0, b[0], b[1], 0); });
        }
        // The vertices are in the order of the loop, so edge k runs from vertex k to vertex k + 1,
        // and the 3D curves below are added in that same order.
        s.vertices = {{2, 0, 0}, {0, 2, 0}, {0, 2, 3}, {2, 0, 3}};
        s.curves3d.push_back([&w] { w.ArcCurve({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi / 2, 0, 1); });
        s.curves3d.push_back([&w] { w.Line(0, 2, 0, 0, 2, 3); });
        // The upper arc has its axes exchanged so that it runs with the loop, from (0, 2, 3) to
        // (2, 0, 3), and the trim need not be marked as reversed.
        s.curves3d.push_back([&w] { w.ArcCurve({0, 0, 3}, {0, 1, 0}, {1, 0, 0}, 2, 0, kPi / 2, 0, 1); });
        s.curves3d.push_back([&w] { w.Line(2, 0, 3, 2, 0, 0); });
        // Curve, edge and trim k all belong together, and the last edge ends at vertex 0 again.
        for (int32_t k = 0; k < 4; ++k) {
            s.edges.push_back({k, k, (k + 1) % 4, {k}});
            s.trims.push_back({k, k, 0, 0});
        }
        s.loops.push_back({{0, 1, 2, 3}, 1, 0});
        s.faces.push_back({0, 0, {0}});
        w.Object(kTypeBrep, Attr{}, [&] { w.Brep(s); });
    });
    for (int16_t curveOption : {0, 1}) {
        SCOPED_TRACE(curveOption);
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(bytes, 0, curveOption), 1);
        const auto faces = Entities(QEN_ASURFACE);
        ASSERT_EQ(faces.size(), 1u);
        double area = 0.0;
        ASSERT_EQ(KernelGetArea(GEI_GetEntity(faces[0]), &area), 1);
        // Radius 2 times a quarter turn times height 3: 2 * pi / 2 * 3 = 3 pi.
        EXPECT_NEAR(area, 3 * kPi, 3 * kPi * 1e-7);
    }
}

TEST_F(Rhino3dmSurfacesTest, TheVersionTwoTextArrivesAndItsDimensionsAreCounted) {
    const std::string bytes = File(2, [&](Rhino3dmWriter& w) {
        w.Object(kTypeAnnotation, Attr{}, [&] { w.TextV2(u"Hello", 2.5, u"Arial", 25.4, 50.8, 0); });
        // Given by class id alone, this object and the next are counted as annotations and make no
        // text.
        w.Object(kTypeAnnotation, Attr{},
                 [&] { w.Recognised("5DE6B20D-486B-11D4-8014-0010830122F0"); });
        w.Object(kTypeAnnotation, Attr{},
                 [&] { w.Recognised("5DE6B211-486B-11D4-8014-0010830122F0"); });
    });
    ASSERT_EQ(Import(bytes), 1);
    const auto texts = Entities(QEN_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    auto* hello = static_cast<TextClass*>(texts[0]);
    EXPECT_STREQ(hello->GetText(), "Hello");
    float height = 0.0f;
    hello->GetHeight(&height, true);
    EXPECT_NEAR(height, 2.5 / 25.4, 1e-6);
    EXPECT_EQ(hello->GetFontId(), FindFontByName("Arial"));
    Pt3D p;
    hello->GetPts(&p, 0);
    // 25.4 mm and 50.8 mm become 1 and 2 inches, so both coordinates of the older text form are
    // converted.
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 2.0, 1e-9);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.annotations, 2) << "the dimension and the leader";
    EXPECT_EQ(Rhino3dm_LastImport().skipped.other, 0);
}

TEST(Rhino3dmSurfacesRead, EveryCutOrDamagedCopyOfTheNewClassesIsReadOrRefused) {
    // The brep holds three surfaces and one 2D curve but no faces, edges or loops. That is enough
    // here, as the bytes are just read into a model and not imported into the document.
    const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
        Rhino3dmWriter::BrepSpec s;
        s.surfaces.push_back([&w] { w.PlaneSurface({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1}, {0, 1}, {0, 2}, {0, 2}); });
        s.surfaces.push_back([&w] {
            w.RevSurface({0, 0, 0}, {0, 0, 1}, {0, 1}, {0, 1}, false,
                         [&] { w.ArcCurve({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, 0, 1, 0, 1); });
        });
        s.surfaces.push_back([&w] {
            w.SumSurface({0, 0, 0}, [&] { w.Line(0, 0, 0, 1, 0, 0); }, [&] { w.Line(0, 0, 0, 0, 1, 0); });
        });
        s.curves2d.push_back([&w] { w.ArcCurve({0.5, 0.5, 0}, {1, 0, 0}, {0, 1, 0}, 0.25, 0, 6, 0, 1, 2); });
        w.Object(kTypeBrep, Attr{}, [&] { w.Brep(s); });
        w.Object(kTypeAnnotation, Attr{}, [&] { w.TextV2(u"A", 1, u"Arial", 0, 0, 0); });
    });
    // Reading the undamaged bytes first shows that the surfaces do get a NURBS form, without which
    // the checks on the copies would have nothing to look at.
    Model whole;
    ASSERT_EQ(ReadModelBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), &whole), 1);
    ASSERT_EQ(whole.objects.size(), 2u);
    const BrepData& brep = whole.objects[0].geometry->brep;
    ASSERT_EQ(brep.surfaces.size(), 3u);
    for (const auto& surface : brep.surfaces)
        EXPECT_TRUE(HasNurbsSurface(*surface)) << ClassName(surface->kind);
    // Without exact parameters the file's 2D trims do not fit the NURBS form, which is why the
    // trimmed revolution above is made from its edges.
    EXPECT_FALSE(brep.surfaces[1]->exactParameters) << "a revolution turns by the arc's parameter";
    EXPECT_TRUE(brep.surfaces[2]->exactParameters);
    EXPECT_TRUE(brep.curves2d[0]->read);
    EXPECT_EQ(whole.objects[1].geometry->text.text, "A");
    // Whether a copy is read or refused is left open; a surface that does claim a NURBS form must
    // have control points to match its counts.
    auto check = [](const std::string& file, const std::string& what) {
        Model m;
        ReadModelBytes(std::vector<uint8_t>(file.begin(), file.end()), &m);
        EXPECT_LE(m.objects.size(), 2u) << what;
        for (const ModelObject& o : m.objects)
            if (o.geometry && o.geometry->read && o.geometry->kind == ClassKind::Brep)
                for (const auto& surface : o.geometry->brep.surfaces)
                    if (surface && HasNurbsSurface(*surface)) {
                        const NurbsSurfaceData& n = surface->nurbsSurface;
                        // A rational surface stores one weight more per point, so a net of 3 x 2
                        // points in three dimensions needs 3 * 2 * 4 = 24 numbers. The product
                        // starts from a size_t, so large counts from a damaged file are not
                        // multiplied as 32-bit integers.
                        EXPECT_EQ(n.cvs.size(), size_t(n.cvCount[0]) * n.cvCount[1] *
                                                    (n.dim + n.isRational)) << what;
                    }
    };
    for (size_t n = 0; n < bytes.size(); n += 3)
        check(bytes.substr(0, n), "cut at " + std::to_string(n));
    // Damages one byte at a time from byte 32 on, in a fresh copy, so the failures name the single
    // byte responsible.
    for (size_t i = 32; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0xA5);
        check(damaged, "byte " + std::to_string(i));
    }
}
