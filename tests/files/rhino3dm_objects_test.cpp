// The 3DM import of breps (trimmed faces, stitching into a solid) and meshes, over small files
// written by the tests' own 3DM writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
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
#include "model/kernel_report.h"
#include "model/mesh_class.h"
#include "model/model_test_support.h"
#include "rhino3dm_writer.h"
#include "surfaces/surface_test_support.h"
#include "views/view_class.h"

using namespace rhino3dm;
using surftest::AreaOf;
using zdtest::Rhino3dmWriter;
using Spec = Rhino3dmWriter::BrepSpec;
using P3 = std::array<double, 3>;
using P2 = std::array<double, 2>;
using zdtest::BrepBuilder;
using zdtest::Box;

namespace {

using Attr = Rhino3dmWriter::Attributes;

// Builds a whole 3DM file in memory and returns its bytes. The layer table is written and closed
// before the object table opens, and the callback runs while that table is open, so a caller just
// adds objects. The units value goes into the settings: with 2 the tests below see 25.4 arrive as
// 1 inch, and with 0 a length arrives with the number it was written with.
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

// Gives a test a document to import into, a view of its own as the current view, and helpers that
// import bytes and list what arrived. gCurrentView is global, so it is borrowed for the length of
// one test.
class Rhino3dmObjectsTest : public GeiTest {
protected:
    // The base fixture is set up first. The message box record is reset here because the tests
    // compare MessageBox_Count with 0.
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        view_.viewMin = Pt3D(-10, -10, -10);
        view_.viewMax = Pt3D(10, 10, 10);
        savedView_ = gCurrentView;
        gCurrentView = &view_;
    }
    // Runs even when an ASSERT has left the test body early. The old view goes back before the
    // fixture is destroyed, since gCurrentView would otherwise point at a dead view_, and kernel
    // messages are switched on whatever state the test left them in.
    void TearDown() override {
        gCurrentView = savedView_;
        GEI_SetErrorReporting(1);
        GeiTest::TearDown();
    }
    // Goes through a real file, since the importer takes a file name; repeated calls in one test
    // overwrite the same model.3dm. The document is not cleared here, so a test that imports twice
    // must clear it in between or it will count the earlier entities too. The result is 1 when the
    // file was imported, even if some of its objects were skipped.
    int16_t Import(const std::string& bytes, int16_t autoHeal = 0, int16_t curveOption = 0) {
        const std::string path = dir_.file("model.3dm");
        EXPECT_TRUE(zdtest::WriteFileBytes(path, bytes));
        Rhino3dmOptions options;
        options.autoHeal = autoHeal;
        options.curveOption = curveOption;
        return Rhino3dm_Import(FileSpec(path.c_str()), options);
    }
    // The entities of the type; deleted ones only with deleted set.
    static std::vector<EntData*> Entities(int32_t type, bool deleted = false) {
        // The result keeps the order of the document's list, which the text test relies on when it
        // takes texts[0] and texts[1]. The flag selects one state or the other: with deleted set,
        // live entities are left out, so the two calls for a type never overlap.
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if ((e->entity->IsDeleted(255) != 0) == deleted && e->entity->IsType(type))
                out.push_back(e->entity);
        return out;
    }

    zdtest::TempDir dir_;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
};

}  // namespace

// ---- breps -----------------------------------------------------------------------------------

// A closed brep is a solid in the file: it becomes one with healing on or off, its faces kept
// marked deleted.
TEST_F(Rhino3dmObjectsTest, AClosedBoxIsStitchedIntoASolidWithOrWithoutHealing) {
    // The same 1 x 2 x 3 box with its top surface moved by topShift while the edges stay: 0.0
    // gives the sound box and 2.0 the one that cannot be stitched.
    auto file = [](double topShift) {
        return File(0, [&](Rhino3dmWriter& w) {
            BrepBuilder bb(w);
            Box(bb, 1, 2, 3, topShift);
            w.Object(kTypeBrep, Attr{}, [&] { w.Brep(bb.spec); });
        });
    };
    // The document is emptied at the start of each pass, or the second pass would find the solid
    // of the first as well.
    for (const int16_t heal : {1, 0}) {
        SCOPED_TRACE(heal);
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(file(0.0), heal), 1);
        const auto solids = Entities(QEN_SOLID);
        ASSERT_EQ(solids.size(), 1u);
        double volume = 0.0;
        // The closed check also hands back the volume, here 1 * 2 * 3 = 6.
        ASSERT_EQ(GEI_IsClosedEntity(solids[0], &volume), 1);
        EXPECT_NEAR(volume, 6.0, 6.0 * 1e-9);
        EXPECT_EQ(Entities(QEN_ASURFACE).size(), 0u);
        // Asking for deleted surfaces finds the faces the solid was stitched from; the live list
        // just above has to be empty.
        const auto faces = Entities(QEN_ASURFACE, true);
        ASSERT_EQ(faces.size(), 6u) << "the faces are kept, marked deleted";
        double area = 0.0;
        for (EntData* f : faces)
            area += AreaOf(f);
        // Opposite faces come in pairs of 2, 6 and 3, so the sum is 2 * 11 = 22, and the tolerance
        // is a billionth of that.
        EXPECT_NEAR(area, 2 * (1 * 2 + 2 * 3 + 1 * 3), 1e-9 * 22);
        EXPECT_EQ(Rhino3dm_LastImport().skipped.breps, 0);
        EXPECT_EQ(MessageBox_Count(), 0);
    }

    // A box whose top surface lies 2 units off its edges cannot be stitched, even by healing's
    // wider gaps: the faces stay, no kernel message is shown, and kernel messages are on again
    // afterwards.
    DocEntities()->Clear(true);
    MSGBOX_Reset();
    // Kernel messages must be on before the import, or finding them on afterwards would say
    // nothing about the import having restored them.
    ASSERT_EQ(GEI_GetErrorReporting(), 1);
    ASSERT_EQ(Import(file(2.0), 1), 1);
    EXPECT_EQ(Entities(QEN_SOLID).size(), 0u);
    EXPECT_EQ(Entities(QEN_ASURFACE).size(), 6u);
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(GEI_GetErrorReporting(), 1);
}

TEST_F(Rhino3dmObjectsTest, AFaceWithAHoleHasTwoLoopsAndItsAreaWithEitherCurveSet) {
    const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
        BrepBuilder bb(w);
        // The plate's 4 unit sides run over the parameters 0 to 1, so a parameter of 0.25 lies at
        // 1 and 0.5 at 2. The hole's 2D and 3D corners below have to agree in this way, because
        // one import trims by the first set and the next by the second.
        const int32_t face = bb.Face({P3{0, 0, 0}, P3{4, 0, 0}, P3{4, 4, 0}, P3{0, 4, 0}});
        // The hole runs clockwise, (1, 1) to (1, 2) to (2, 2) to (2, 1), against the
        // counter-clockwise outer loop that Face makes from the four corners.
        bb.Loop(face, 2, {P2{0.25, 0.25}, P2{0.25, 0.5}, P2{0.5, 0.5}, P2{0.5, 0.25}},
                {P3{1, 1, 0}, P3{1, 2, 0}, P3{2, 2, 0}, P3{2, 1, 0}}, 0);
        w.Object(kTypeBrep, Attr{}, [&] { w.Brep(bb.spec); });
    });
    // Option 0 prefers the trims in the surface's parameters and option 1 the edges in model
    // space; the face has to come out the same from both.
    for (int16_t curveOption : {0, 1}) {
        SCOPED_TRACE(curveOption);
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(bytes, 1, curveOption), 1);
        EXPECT_EQ(Rhino3dm_LastImport().preferParameterTrims, curveOption == 0 ? 1 : 0);
        const auto faces = Entities(QEN_ASURFACE);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(KernelCountTopology(GEI_GetEntity(faces[0]), 3), 2) << "outer loop and hole";
        // The 4 x 4 plate less the 1 x 1 hole: 16 - 1 = 15. A lost hole would give 16.
        EXPECT_NEAR(AreaOf(faces[0]), 15.0, 15.0 * 1e-9);
        EXPECT_EQ(Entities(QEN_SOLID).size(), 0u) << "an open brep is not stitched";
    }
}

// (A sound box becomes a solid; a box missing a face or more stays its faces.)
TEST_F(Rhino3dmObjectsTest, BadIndicesSkipFacesOrBrepsAndSingleSurfacesStayUntrimmed) {
    // One way of spoiling a unit box before it is written. The surfaces field is the number of
    // live faces expected, and skipped the number of breps refused as a whole. Both at 0 means
    // that the box was stitched, so its faces are no longer live.
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*edit)(Spec*);
        size_t surfaces;
        int32_t skipped;
    };
    // Two kinds of damage are told apart. A bad curve or surface costs just the faces that use it:
    // one trim or one surface leaves 5 of the 6, and an edge's 3D curve leaves 4, since two faces
    // share the edge. A bad loop or trim index, or a third trim on an edge, makes the topology
    // itself unusable, so nothing of the brep arrives. Indices too large and negative ones both
    // occur.
    const Case cases[] = {
        {"a sound box", [](Spec*) {}, 0, 0},
        {"a trim's 2D curve out of range skips its face",
         [](Spec* s) { s->trims[5].curve2d = 99; }, 5, 0},
        {"a face's surface out of range skips it", [](Spec* s) { s->faces[2].surface = -3; }, 5, 0},
        {"an edge's 3D curve missing skips its faces",
         [](Spec* s) { s->curves3d[0] = nullptr; }, 4, 0},
        {"a loop index out of range refuses the brep",
         [](Spec* s) { s->faces[0].loops[0] = 40; }, 0, 1},
        {"an edge's trim out of range refuses the brep",
         [](Spec* s) { s->edges[3].trims.push_back(-2); }, 0, 1},
        {"an edge of three trims is not manifold",
         [](Spec* s) { s->edges[0].trims.push_back(7); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        // The edit has to come after Box has filled the spec and before Brep writes it, so that
        // the damage reaches the file's bytes.
        const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
            BrepBuilder bb(w);
            Box(bb, 1, 1, 1);
            c.edit(&bb.spec);
            w.Object(kTypeBrep, Attr{}, [&] { w.Brep(bb.spec); });
        });
        // A refused brep does not fail the import: the result stays 1 and the loss shows in the
        // skip count.
        ASSERT_EQ(Import(bytes, 0), 1);
        EXPECT_EQ(Entities(QEN_ASURFACE).size(), c.surfaces);
        // No live faces can mean two things, a stitched box or a refused one, and the skip count
        // decides which: just the case with 0 and 0 expects a solid.
        EXPECT_EQ(Entities(QEN_SOLID).size(), c.surfaces == 0 && c.skipped == 0 ? 1u : 0u);
        EXPECT_EQ(Rhino3dm_LastImport().skipped.breps, c.skipped);
    }

    // A brep of one face whose loop runs round its surface: one untrimmed surface.
    DocEntities()->Clear(true);
    const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
        BrepBuilder bb(w);
        bb.Face({P3{0, 0, 0}, P3{2, 0, 0}, P3{2, 5, 0}, P3{0, 5, 0}});
        // The sides of the parameter rectangle: south, east, north, west.
        for (size_t k = 0; k < bb.spec.trims.size(); ++k)
            bb.spec.trims[k].iso = std::array<int32_t, 4>{4, 5, 6, 3}[k % 4];
        w.Object(kTypeBrep, Attr{}, [&] { w.Brep(bb.spec); });
    });
    ASSERT_EQ(Import(bytes, 1), 1);
    const auto faces = Entities(QEN_ASURFACE);
    ASSERT_EQ(faces.size(), 1u);
    // The whole surface of 2 x 5, since trims along the four sides of the parameter rectangle cut
    // nothing away.
    EXPECT_NEAR(AreaOf(faces[0]), 10.0, 1e-9);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.breps, 0);
}

// ---- meshes ----------------------------------------------------------------------------------

TEST_F(Rhino3dmObjectsTest, MeshesKeepTheirQuadsAndNormalsAndBadArraysAreRefused) {
    // Two quads and a triangle over a strip of seven vertices in millimetres.
    Rhino3dmWriter::MeshSpec strip;
    // In inches the vertices are 0 to 2 at x = 0, 1, 2 on the lower row, 3 to 5 above them at y =
    // 1, and 6 at x = 3 on the lower row again.
    strip.vertices = {0, 0, 0, 25.4f, 0, 0, 50.8f, 0, 0, 0, 25.4f, 0, 25.4f, 25.4f, 0,
                      50.8f, 25.4f, 0, 76.2f, 0, 0};
    // A face holds four indices, and a triangle repeats its last one: {2, 6, 5, 5} is the triangle
    // 2, 6, 5.
    strip.faces = {{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 6, 5, 5}};
    // The declared field is the byte size the file claims for the vertex array, with -1 for no
    // false claim. Seven vertices of three 4-byte floats take 7 * 12 = 84 bytes, so the bad cases
    // claim 80, one float too few, and 96, one vertex too many.
    struct Case {
        const char* what;
        bool normals;
        int64_t declared;
        bool made;
    };
    const Case cases[] = {
        {"without normals", false, -1, true},
        {"with vertex normals", true, -1, true},
        {"a vertex array declared too short", false, 7 * 12 - 4, false},
        {"a vertex array declared too long", false, 7 * 12 + 12, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        Rhino3dmWriter::MeshSpec m = strip;
        // One normal for each vertex. (0.6, 0, 0.8) has length 1 but leans away from the strip's
        // own (0, 0, 1), so normals taken from the file can be told from normals worked out from
        // the faces.
        if (c.normals)
            for (int i = 0; i < 7; ++i)
                m.normals.insert(m.normals.end(), {0.6f, 0.0f, 0.8f});
        m.declaredVertexBytes = c.declared;
        ASSERT_EQ(Import(File(2, [&](Rhino3dmWriter& w) {
                      w.Object(kTypeMesh, Attr{}, [&] { w.Mesh(m); });
                  })),
                  1);
        const auto meshes = Entities(QEN_MESH);
        // As with breps, a refused mesh is counted and the import still gives 1.
        EXPECT_EQ(Rhino3dm_LastImport().skipped.meshes, c.made ? 0 : 1);
        ASSERT_EQ(meshes.size(), c.made ? 1u : 0u);
        if (!c.made)
            continue;
        auto* mesh = static_cast<MeshClass*>(meshes[0]);
        ASSERT_EQ(mesh->VertexCount, 7);
        ASSERT_EQ(mesh->FaceCount, 3);
        EXPECT_FALSE(mesh->Faces[0].IsTriangle());
        EXPECT_FALSE(mesh->Faces[1].IsTriangle());
        EXPECT_TRUE(mesh->Faces[2].IsTriangle());
        // The second quad was written as {1, 2, 5, 4}, so its third corner is 5: the order of the
        // corners is kept.
        EXPECT_EQ(mesh->Faces[1].vertex[2], 5);
        EXPECT_NEAR(mesh->Vertices[6].x, 3.0, 1e-6) << "millimetres become inches";
        ASSERT_GE(mesh->NormalCount, 1);
        // A face refers to its normals by index, one per corner, so the normal is reached through
        // the face and not by the vertex number.
        const DPt3D n = mesh->Normals[mesh->Faces[0].normal[0]];
        if (c.normals) {
            EXPECT_NEAR(n.x, 0.6, 1e-6);
            EXPECT_NEAR(n.z, 0.8, 1e-6);
        } else {
            // The strip lies flat in z = 0. Either sign is accepted, since which way the
            // worked-out normal points is not what is tested.
            EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-6) << "worked out from the flat faces";
        }
    }
}

// ---- texts and annotations ------------------------------------------------------------------

TEST(Rhino3dmRichText, RichTextBecomesItsPlainCharactersOnTheirLines) {
    struct Case {
        std::string rich, plain;
    };
    const Case cases[] = {
        {"plain words", "plain words"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par World\\par}", "Hello\r\nWorld"},
        {"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator x;}\\cf1 red}", "red"},
        {"{\\rtf1 Caf\\'e9 \\u8364? a\\{b\\}\\\\}", "Caf\xC3\xA9 \xE2\x82\xAC a{b}\\"},
        {"{\\rtf1 {\\b bold} \\line next}", "bold \r\nnext"},
        {"{\\rtf1 cut at the end \\u", "cut at the end "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainTextOfRichText(c.rich), c.plain) << c.rich;
}

TEST_F(Rhino3dmObjectsTest, TextsArriveInTheirFontAndHeightAndDimensionsAreCounted) {
    const std::string bytes = File(2, [&](Rhino3dmWriter& w) {
        w.Object(kTypeAnnotation, Attr{}, [&] { w.Text(true, u"Hello", 2.5, u"Arial", 25.4, 0, 0); });
        w.Object(kTypeAnnotation, Attr{}, [&] {
            w.Text(false, u"{\\rtf1\\ansi{\\fonttbl{\\f0 Nowhere Sans;}}\\f0 Hello\\par World\\par}",
                   5.08, u"Nowhere Sans", 0, 50.8, 0);
        });
        // This object and the next are given by class id alone. The importer knows both as
        // annotations it does not make, so they go into the annotation count and not among the
        // other objects.
        w.Object(kTypeAnnotation, Attr{},
                 [&] { w.Recognised("E550882B-F44D-4154-A1EF-6E50CBBBF543"); });
        w.Object(kTypeAnnotation, Attr{},
                 [&] { w.Recognised("945BF594-6FF9-4F5C-BFC0-B3AF528F29D2"); });
    });
    ASSERT_EQ(Import(bytes), 1);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.other, 0);
    const auto texts = Entities(QEN_TEXT);
    ASSERT_EQ(texts.size(), 2u);
    auto* hello = static_cast<TextClass*>(texts[0]);
    auto* rich = static_cast<TextClass*>(texts[1]);
    EXPECT_STREQ(hello->GetText(), "Hello");
    EXPECT_STREQ(rich->GetText(), "Hello\r\nWorld");
    float height = 0.0f;
    hello->GetHeight(&height, true);
    // Heights are converted with the file's units like positions: 2.5 mm is about 0.0984 inch, and
    // the rich text's 5.08 mm is 0.2 inch.
    EXPECT_NEAR(height, 2.5 / 25.4, 1e-6);
    rich->GetHeight(&height, true);
    EXPECT_NEAR(height, 0.2, 1e-6);
    EXPECT_EQ(hello->GetFontId(), FindFontByName("Arial"));
    // The expected id comes from the same lookup by name, so an unknown font name has to end at
    // the same font whether the importer or the test asks for it.
    EXPECT_EQ(rich->GetFontId(), FindFontByName("Nowhere Sans")) << "the default font";
    Pt3D p;
    hello->GetPts(&p, 0);
    // Written at x = 25.4 mm, so 1 inch; the other text stands at y = 50.8 mm, so 2 inches.
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    rich->GetPts(&p, 0);
    EXPECT_NEAR(p.y, 2.0, 1e-9);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.annotations, 2) << "the dimension and the leader";
    const Rhino3dmSkipCounts& skipped = Rhino3dm_LastImport().skipped;
    // Adding the remaining counts checks them together, as counts that are not negative sum to 0
    // just when each is 0. Annotations are left out because two are expected.
    EXPECT_EQ(skipped.curves + skipped.surfaces + skipped.breps + skipped.meshes + skipped.points +
                  skipped.other,
              0);
}

// ---- damaged files ---------------------------------------------------------------------------

namespace {

// Whether every index between the brep's topology arrays points into its array.
bool TopologyInRange(const BrepData& b) {
    // With an empty array n is 0 and no index passes, so a reference into a missing array is
    // caught as well.
    auto in = [](int32_t i, size_t n) { return i >= 0 && static_cast<size_t>(i) < n; };
    for (const BrepEdge& e : b.edges) {
        if (!in(e.vertex[0], b.vertices.size()) || !in(e.vertex[1], b.vertices.size()))
            return false;
        for (int32_t t : e.trims)
            if (!in(t, b.trims.size()))
                return false;
    }
    // A trim may do without an edge, written as -1, but it must belong to a loop.
    for (const BrepTrim& t : b.trims)
        if ((t.edge != -1 && !in(t.edge, b.edges.size())) || !in(t.loop, b.loops.size()))
            return false;
    for (const BrepLoop& l : b.loops) {
        if (!in(l.face, b.faces.size()))
            return false;
        for (int32_t t : l.trims)
            if (!in(t, b.trims.size()))
                return false;
    }
    for (const BrepFace& f : b.faces)
        for (int32_t l : f.loops)
            if (!in(l, b.loops.size()))
                return false;
    // Curve and surface indices are not looked at here: a brep with one of those out of range is
    // still read, and the importer then skips the faces concerned.
    return true;
}

// Whether a mesh read holds the arrays its counts promise, every face inside its vertices.
bool MeshSound(const MeshData& m) {
    // A vertex takes three numbers and a face four indices, triangles included, so 4 vertices and
    // 2 faces need sizes of 12 and 8. Normals are either absent or as many as the vertices. A
    // negative count turns into a huge size in the cast and does not match.
    if (m.vertices.size() != static_cast<size_t>(m.vertexCount) * 3 ||
        m.faces.size() != static_cast<size_t>(m.faceCount) * 4 ||
        (!m.normals.empty() && m.normals.size() != m.vertices.size()))
        return false;
    for (int32_t v : m.faces)
        if (v < 0 || v >= m.vertexCount)
            return false;
    return true;
}

}  // namespace

TEST(Rhino3dmObjectsRead, EveryCutOrDamagedCopyOfABrepMeshAndTextIsReadInRangeOrRefused) {
    // One file with a brep that has a hole, a mesh with normals and a rich text, so that damage at
    // some byte reaches the reading of each of these.
    const std::string bytes = File(2, [&](Rhino3dmWriter& w) {
        BrepBuilder bb(w);
        const int32_t face = bb.Face({P3{0, 0, 0}, P3{4, 0, 0}, P3{4, 4, 0}, P3{0, 4, 0}});
        bb.Loop(face, 2, {P2{0.25, 0.25}, P2{0.25, 0.5}, P2{0.5, 0.5}},
                {P3{1, 1, 0}, P3{1, 2, 0}, P3{2, 2, 0}}, 0);
        w.Object(kTypeBrep, Attr{}, [&] { w.Brep(bb.spec); });
        Rhino3dmWriter::MeshSpec mesh;
        mesh.vertices = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
        mesh.faces = {{0, 1, 2, 3}, {0, 2, 3, 3}};
        w.Object(kTypeMesh, Attr{}, [&] { w.Mesh(mesh); });
        w.Object(kTypeAnnotation, Attr{}, [&] { w.Text(false, u"{\\rtf1 A\\par B}", 1, u"Arial", 0, 0, 0); });
    });
    // The result of the read is ignored on purpose of the test's terms: a damaged file may be
    // refused or read in part. What is checked is that whatever was marked as read holds together,
    // and that damage does not produce more objects than the three written.
    auto check = [](const std::string& file, const std::string& what) {
        Model m;
        ReadModelBytes(std::vector<uint8_t>(file.begin(), file.end()), &m);
        EXPECT_LE(m.objects.size(), 3u) << what;
        for (const ModelObject& o : m.objects) {
            if (!o.geometry || !o.geometry->read)
                continue;
            if (o.geometry->kind == ClassKind::Brep) {
                EXPECT_TRUE(TopologyInRange(o.geometry->brep)) << what;
            }
            if (o.geometry->kind == ClassKind::Mesh) {
                EXPECT_TRUE(MeshSound(o.geometry->mesh)) << what;
            }
        }
    };
    // The undamaged file has to read completely first; otherwise the loops below could pass merely
    // because nothing was ever read.
    Model whole;
    ASSERT_EQ(ReadModelBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), &whole), 1);
    ASSERT_EQ(whole.objects.size(), 3u);
    for (const ModelObject& o : whole.objects)
        EXPECT_TRUE(o.geometry->read) << ClassName(o.geometry->kind);
    EXPECT_EQ(whole.objects[2].geometry->text.text, "A\r\nB");
    // Lengths go up in steps of 3 from 0, so the empty file is among them.
    for (size_t n = 0; n < bytes.size(); n += 3)
        check(bytes.substr(0, n), "cut at " + std::to_string(n));
    // The first 32 bytes stay as they are. The XOR flips four of a byte's eight bits, so the copy
    // differs from the original whatever the byte was: 0x00 becomes 0xA5.
    for (size_t i = 32; i < bytes.size(); ++i) {
        std::string damaged = bytes;
        damaged[i] = static_cast<char>(damaged[i] ^ 0xA5);
        check(damaged, "byte " + std::to_string(i));
    }
}

TEST_F(Rhino3dmObjectsTest, ExtrusionsAndSubDObjectsAreCountedAsOtherObjects) {
    const std::string bytes = File(0, [&](Rhino3dmWriter& w) {
        w.Object(kTypeExtrusion, Attr{},
                 [&] { w.Recognised("36F53175-72B8-4D47-BF1F-B4E6FC24F4B9"); });
        w.Object(kTypeSubD, Attr{},
                 [&] { w.Recognised("01234567-89AB-CDEF-0123-456789ABCDEF"); });
    });
    ASSERT_EQ(Import(bytes), 1);
    // Both count as other objects; an extrusion does not raise the surface count.
    EXPECT_EQ(Rhino3dm_LastImport().skipped.other, 2);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.surfaces, 0);
}

namespace {

// The buffer starts as zeros, so it reads as an empty name if nothing is written to it. It has
// room for 127 characters and the terminator.
std::string NameOf(EntData* e) {
    char buffer[128] = {};
    e->GetName(buffer, sizeof buffer);
    return buffer;
}

}  // namespace

// A version 7 file in millimetres in the forms openNURBS writes (tests/fixtures/rhino3dm/
// v7_parts.3dm, made by make_v7_parts.py beside it): the box brep heals into one solid, the
// mesh keeps its quad and triangle, the line, the point and the curve arrive, and every object
// keeps its name.
TEST_F(Rhino3dmObjectsTest, AVersionSevenFileBringsItsBrepMeshCurvesPointAndNames) {
    const std::string bytes = zdtest::ReadFileBytes(zdtest::FixturePath("rhino3dm/v7_parts.3dm"));
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(Import(bytes, 1), 1);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.breps, 0);
    EXPECT_EQ(Rhino3dm_LastImport().skipped.meshes, 0);
    const auto solids = Entities(QEN_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0.0;
    ASSERT_EQ(GEI_IsClosedEntity(solids[0], &volume), 1);
    // The box is 10 x 20 x 5 mm, or 1000 cubic mm; divided by 25.4 cubed that is about 0.061 cubic
    // inches.
    const double expected = 10.0 * 20.0 * 5.0 / (25.4 * 25.4 * 25.4);
    EXPECT_NEAR(volume, expected, 1e-9 * expected);
    EXPECT_EQ(NameOf(solids[0]), "Box");
    const auto meshes = Entities(QEN_MESH);
    ASSERT_EQ(meshes.size(), 1u);
    auto* mesh = static_cast<MeshClass*>(meshes[0]);
    EXPECT_EQ(mesh->VertexCount, 5);
    ASSERT_EQ(mesh->FaceCount, 2);
    EXPECT_FALSE(mesh->Faces[0].IsTriangle());
    EXPECT_TRUE(mesh->Faces[1].IsTriangle());
    EXPECT_NEAR(mesh->Vertices[4].x, 50.0 / 25.4, 1e-6);
    EXPECT_EQ(NameOf(mesh), "Plate");
    // Deleted entities are passed over because the box's stitched faces remain in the list.
    // Sorting makes the comparison independent of the list's order, and comparing the whole list
    // also shows that no further live entity arrived.
    std::vector<std::string> names;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        if (!e->entity->IsDeleted(255))
            names.push_back(NameOf(e->entity));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Bow", "Box", "Edge line", "Origin", "Plate"}));
}

// A file that openNURBS itself wrote (the npm package rhino3dm: tests/fixtures/rhino3dm/
// rhino3dm_breps.3dm, made by make_rhino3dm_breps.js beside it), with healing off and on: the
// closed box, sphere and cylinder breps each arrive as one closed solid of the file's volume,
// keeping its name; the open one-face brep stays a surface.
TEST_F(Rhino3dmObjectsTest, ClosedBrepsOfOpenNurbsBecomeOneSolidEach) {
    const std::string bytes = zdtest::ReadFileBytes(zdtest::FixturePath("rhino3dm/rhino3dm_breps.3dm"));
    ASSERT_FALSE(bytes.empty());
    constexpr double kPi = 3.14159265358979323846;
    // The expected volumes by name: 1000 for the box, about 268.08 for a ball of radius 4 and
    // about 75.40 for a rod of radius 2 and length 6.
    const std::map<std::string, double> volumes = {
        {"Box", 10.0 * 20.0 * 5.0}, {"Ball", 4.0 / 3.0 * kPi * 64.0}, {"Rod", kPi * 4.0 * 6.0}};  // mm^3
    for (const int16_t heal : {0, 1}) {
        SCOPED_TRACE(heal ? "healing on" : "healing off");
        DocEntities()->Clear(true);
        ASSERT_EQ(Import(bytes, heal), 1);
        EXPECT_EQ(Rhino3dm_LastImport().skipped.breps, 0);
        std::map<std::string, double> solids;
        for (EntData* e : Entities(QEN_SOLID)) {
            double volume = 0.0;
            EXPECT_EQ(GEI_IsClosedEntity(e, &volume), 1) << NameOf(e);
            // The document measures in inches, so the volume is turned back into cubic mm by 25.4
            // three times over. A solid that lost its name would land under another key and be
            // missed below.
            solids[NameOf(e)] = volume * 25.4 * 25.4 * 25.4;
        }
        ASSERT_EQ(solids.size(), volumes.size());
        for (const auto& [name, volume] : volumes) {
            ASSERT_EQ(solids.count(name), 1u) << name;
            EXPECT_NEAR(solids[name], volume, 1e-6 * volume) << name;
        }
        const auto surfaces = Entities(QEN_ASURFACE);
        // The faces of the three solids are marked deleted, so the sheet is the one live surface
        // left, even with healing on.
        ASSERT_EQ(surfaces.size(), 1u);
        EXPECT_EQ(NameOf(surfaces[0]), "Sheet");
    }
}
