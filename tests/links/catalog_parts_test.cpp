// The parts catalog's operations on the document: 3D parts inserted and changed from part files
// (one undo step each, the file removed, nothing left behind on failure), the parts found by id
// with their protocols, the enumeration of the selected catalog parts, calculation records, and
// 2D parts read from drawings the catalog wrote (ezdxf, tools/make_catalog_2d_part_fixtures.py)
// onto its named layers with their colours, patterns, group, placement and draw order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/catalog_test_reader.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "document/undo/undo_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/poly_class.h"
#include "entities/app_fonts.h"
#include "entities/calculation_class.h"
#include "entities/group_class.h"
#include "entities/text_class.h"
#include "files/import_helpers.h"
#include "kernel/kernel_body.h"
#include "links/c3d_part_file.h"
#include "links/catalog_parts_2d.h"
#include "links/catalog_parts_3d.h"
#include "links/catalog_protocols.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "prefs/color_prefs_group.h"
#include "prefs/prefs_store.h"
#include "shell/ui_text.h"
#include "solids/features/boolean_regen.h"
#include "solids/solid_class.h"
#include "workplane/cp_class.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the catalog tests. Its file helpers write into a temporary directory because the
// catalog operations delete the file they are given, on success and on failure alike, so each call
// needs a file made just for it. The static helpers read or build document state directly, without
// going through the catalog functions under test.
class CatalogParts : public GeiTest {
protected:
    // The enumeration cursor and the drawing reader are set through free functions and would
    // outlast a single test, so they are put into a known state here. The reader chosen keeps the
    // layers a part leaves empty, which the layer tests rely on; tests of the program's own reader
    // switch to it themselves.
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        NamedColorTable_Create();
        Catalog_ResetPartCursor();
        Catalog_SetDrawingReader(zdtest::CatalogKeepLayersReader);
    }
    // A null reader means the program's own one again, so the test reader does not stay installed
    // after the fixture is gone.
    void TearDown() override {
        Catalog_SetDrawingReader(nullptr);
        GeiTest::TearDown();
    }
    // A temporary part file of the catalog with the text.
    std::string Part(const std::string& text, const std::string& name = "part.c3d") {
        // The default name gives the same path on each call. Successive calls in one test
        // therefore overwrite or recreate one file, which works because the catalog has normally
        // consumed the earlier one.
        const std::string path = dir.file(name);
        // Binary mode keeps "\r\n" and "\n" exactly as the test wrote them. The unnamed stream is
        // destroyed at the end of this statement, so the text is flushed and the file closed
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A copy of a drawing fixture as the catalog's temporary file.
    std::string Drawing(const std::string& fixture, const std::string& name = "part.dxf") {
        // The catalog removes what it reads, so it gets a copy and the fixture itself survives for
        // the other tests.
        const std::string path = dir.file(name);
        fs::copy_file(zdtest::FixturePath("dxf/" + fixture), path,
                      fs::copy_options::overwrite_existing);
        return path;
    }
    // Collects the entities of one type that carry no deletion mark, in list order. Tests use that
    // order: an entity just appended is at the back, and the first of two equal ids is at the
    // front. The pointers stay owned by the document.
    static std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (n->GetEnt()->IsType(type) && n->GetEnt()->IsDeleted(255) == 0)
                out.push_back(n->GetEnt());
        return out;
    }
    static int32_t Count() { return DocEntities()->Count(); }
    // Gives an empty string when there is no undo step, so a comparison with an expected name
    // fails instead of reading through null.
    static std::string TopUndo() {
        UndoCommand* top = DocUndo()->TopUndoCmd();
        return top ? top->name : "";
    }
    // Step names are compared with the first 49 characters of the menu text, so a longer text is
    // cut before the comparison.
    static std::string UndoName(uint32_t id) { return Menu_Text(id).substr(0, 49); }
    // Compares the kernel's bounding box with corners given in inches. The ASSERT leaves only this
    // helper when the box cannot be had; the calling test carries on with its next line.
    static void ExpectBox(SolidClass* s, Pt3D low, Pt3D high) {
        Pt3D l, h;
        ASSERT_EQ(KernelBodyBox(s->Body, &l, &h), 1);
        EXPECT_NEAR(l.x, low.x, 1e-6);
        EXPECT_NEAR(l.y, low.y, 1e-6);
        EXPECT_NEAR(l.z, low.z, 1e-6);
        EXPECT_NEAR(h.x, high.x, 1e-6);
        EXPECT_NEAR(h.y, high.y, 1e-6);
        EXPECT_NEAR(h.z, high.z, 1e-6);
    }
    // A negative result means there is no layer of that name; several tests check for exactly
    // that.
    static int32_t Layer(const char* name) { return DocLayers()->FindLayer(name); }
    static std::string LayerName(int32_t number) {
        const char* n = DocLayers()->GetLayerName(static_cast<uint16_t>(number), nullptr, 0);
        return n ? n : "";
    }
    // Returns the index of the layer's named colour. The start value 99 is none of the colours the
    // tests expect, so a lookup that writes nothing cannot pass for a match.
    static int LayerColour(const char* name) {
        uint8_t index = 99;
        EXPECT_TRUE(DocLayers()->GetLayerColor(static_cast<uint16_t>(Layer(name)), &index));
        return index;
    }
    static void SetBackground(RGB8 c) { gPrefsStore->ColorGroup()->SetBackground(c); }
    static EntData* Line(Pt3D a, Pt3D b) {
        EntData* line = nullptr;
        ImpResult r = 0;
        ImpCreateLine(&r, a, b, &line);
        DocEntities()->Add(line);
        return line;
    }
    // Builds a part group by hand, without reading a drawing. Extra text 1 holds the id and extra
    // text 2 the protocol, the same places where an inserted 2D part carries them. The document's
    // list takes the group.
    static GroupClass* Group(const char* id, const char* protocol) {
        auto* g = new GroupClass();
        g->SetSubType(1);
        g->SetExtraText(1, id);
        g->SetExtraText(2, protocol);
        DocEntities()->Add(g);
        return g;
    }
    // The part groups of the document, in list order.
    static std::vector<GroupClass*> Groups() {
        std::vector<GroupClass*> out;
        for (EntData* e : Live(QEN_GROUP))
            out.push_back(static_cast<GroupClass*>(e));
        return out;
    }
    zdtest::TempDir dir;
};

// ---- 3D parts ----

TEST_F(CatalogParts, AnInsertMakesOneCatalogSolidInInchesInOneUndoStepAndRemovesTheFile) {
    // Taken before the insert so that the later check proves exactly one step was added, however
    // many the document started with.
    const int32_t undos = DocUndo()->CountUndo();
    const std::string path = Part("box,7,10,20,30\r\n");
    ASSERT_EQ(Catalog_InsertPartImpl(path.c_str(), "ID-7", "P=1", "M8 Block"), 1);
    EXPECT_FALSE(fs::exists(path));
    const std::vector<EntData*> solids = Live(QEN_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    auto* part = static_cast<SolidClass*>(solids[0]);
    EXPECT_EQ(part->IsSubType(255), kCatalogPartKind);
    EXPECT_STREQ(part->Name, "M8 Block");
    EXPECT_STREQ(part->Text1, "ID-7");
    EXPECT_STREQ(part->Text2, "P=1");
    // The file gives millimetres and the document holds inches. The box is centred in x and y and
    // stands on z = 0, so 10 mm across becomes -5/25.4 to 5/25.4, about 0.197 inches either side,
    // and 30 mm of height reaches 30/25.4, about 1.181.
    ExpectBox(part, {-5 / 25.4, -10 / 25.4, 0}, {5 / 25.4, 10 / 25.4, 30 / 25.4});
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 1);
    EXPECT_EQ(TopUndo(), UndoName(3654));
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Live(QEN_SOLID).empty()) << "the undo takes the part back";

    // A null protocol leaves none; null id and name are absent too.
    ASSERT_EQ(Catalog_InsertPartImpl(Part("sphere,1,5\n").c_str(), nullptr, nullptr, nullptr), 1);
    // The first part was undone, so the last live solid is the sphere just inserted.
    auto* plain = static_cast<SolidClass*>(Live(QEN_SOLID).back());
    EXPECT_EQ(plain->Text1, nullptr);
    EXPECT_EQ(plain->Text2, nullptr);
}

TEST_F(CatalogParts, AFileThatLeavesNoSingleSolidInsertsNothingAndRecordsNothing) {
    // An entity already in the document makes the count differ from zero, so the comparison would
    // also notice something being removed, not only something added.
    Line({0, 0, 0}, {1, 0, 0});
    const int32_t before = Count();
    const int32_t undos = DocUndo()->CountUndo();
    // Three ways to miss the single solid: two boxes make two, the unknown word "boxes" makes
    // none, and an empty file makes none. Each time the result is 0, yet the file is still
    // removed.
    for (const char* text : {"box,1,10,10,10\nbox,2,5,5,5\n", "boxes,1,1,1,1\n", ""}) {
        const std::string path = Part(text);
        EXPECT_EQ(Catalog_InsertPartImpl(path.c_str(), "A", "P", "N"), 0) << text;
        EXPECT_FALSE(fs::exists(path)) << text;
        EXPECT_EQ(Count(), before) << text;
        EXPECT_EQ(DocUndo()->CountUndo(), undos) << text;
    }
    // With a null path or a path to no file there is nothing to read or remove, and the insert
    // answers 0.
    EXPECT_EQ(Catalog_InsertPartImpl(nullptr, "A", "P", "N"), 0);
    EXPECT_EQ(Catalog_InsertPartImpl(dir.file("missing.c3d").c_str(), "A", "P", "N"), 0);
    // Only regular files are removed.
    fs::create_directories(dir.file("folder.c3d"));
    EXPECT_EQ(Catalog_InsertPartImpl(dir.file("folder.c3d").c_str(), "A", "P", "N"), 0);
    EXPECT_TRUE(fs::is_directory(dir.file("folder.c3d")));
}

TEST_F(CatalogParts, AChangeReplacesTheFirstPartWithItsLayerStyleAndLinksInOneUndoStep) {
    // Both parts get the id "BOLT" on purpose: the change must take the first in list order and
    // leave the second alone. Their protocols and names differ so that the two can be told apart.
    ASSERT_EQ(Catalog_InsertPartImpl(Part("box,1,10,10,10\n").c_str(), "BOLT", "old", "A"), 1);
    ASSERT_EQ(Catalog_InsertPartImpl(Part("box,1,10,10,10\n").c_str(), "BOLT", "second", "B"), 1);
    auto* first = static_cast<SolidClass*>(Live(QEN_SOLID)[0]);
    auto* second = static_cast<SolidClass*>(Live(QEN_SOLID)[1]);
    const int32_t partLayer = DocLayers()->AddLayer("Parts", 0);
    // Layer, pattern, colour and the consumed mark are set to values a plain insert would not be
    // expected to give, so finding them on the new part shows they were carried over.
    first->Header.layer = static_cast<int16_t>(partLayer);
    first->Header.lineStyle.SetPattern(3);
    first->Header.lineStyle.SetColor(RGB8(200, 10, 10));
    first->Header.consumed = 1;
    // Kind 1 fills the face ids and kind 2 the edge ids. They are what lets the new body keep the
    // identities of the old one's faces and edges.
    GEI_GetEntityIds(first, 1, &first->FaceIds);
    GEI_GetEntityIds(first, 2, &first->EdgeIds);
    ASSERT_GT(first->FaceIds.GetCount(), 0);
    // The ids are copied out as plain integers before the change, so the later comparison does not
    // depend on what happens to the old part's own lists.
    std::vector<int32_t> faceIds, edgeIds;
    for (int32_t i = 0; i < first->FaceIds.GetCount(); ++i)
        faceIds.push_back(*static_cast<const int32_t*>(first->FaceIds.GetItem(i)));
    for (int32_t i = 0; i < first->EdgeIds.GetCount(); ++i)
        edgeIds.push_back(*static_cast<const int32_t*>(first->EdgeIds.GetItem(i)));
    auto* feature = new SolidClass();
    feature->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(feature);
    // Links the old part as parent of a second solid. Without such a child the test could not show
    // that the change moves links over to the new part.
    LinkMgr::AddLink(first, feature, LINK_SOLID_UNION, 0, 4);
    // If the part's layer were also the current one, the new part could land on it by default and
    // the layer check further down would prove nothing.
    ASSERT_NE(DocLayers()->GetCurrentLayer(), partLayer);
    const int32_t undos = DocUndo()->CountUndo();

    const std::string path = Part("box,1,20,20,20\n");
    ASSERT_EQ(Catalog_ChangePartImpl(path.c_str(), "BOLT", "new", "C"), 1);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(first->IsDeleted(255), 2) << "the old part deleted under undo";
    EXPECT_EQ(second->IsDeleted(255), 0);
    // Three solids are live: the second "BOLT", the feature and the new part. The replaced part no
    // longer counts because it bears a deletion mark.
    ASSERT_EQ(Live(QEN_SOLID).size(), 3u);
    auto* made = static_cast<SolidClass*>(Live(QEN_SOLID).back());
    EXPECT_NE(made, second);
    EXPECT_STREQ(made->Text1, "BOLT");
    EXPECT_STREQ(made->Name, "C");
    EXPECT_STREQ(made->Text2, "new");
    EXPECT_EQ(made->Header.layer, partLayer);
    EXPECT_EQ(made->Header.lineStyle.GetPattern(), 3);
    EXPECT_EQ(made->Header.lineStyle.GetColor().red, 200);
    EXPECT_EQ(made->Header.consumed, 1);
    // The new 20 mm cube is centred like the old one, so it spans 10/25.4 inches either side of
    // the axis and 20/25.4 in height. This shows the geometry comes from the new file although the
    // style comes from the old part.
    ExpectBox(made, {-10 / 25.4, -10 / 25.4, 0}, {10 / 25.4, 10 / 25.4, 20 / 25.4});
    EntData* parent = nullptr;
    ASSERT_TRUE(LinkMgr::GetFlag4Parent(feature, 1, &parent));
    EXPECT_EQ(parent, made) << "the feature built on the old part follows the new one";
    // Old and new part are both plain boxes with equally many faces and edges, so the old ids can
    // be matched one for one and in the same order.
    ASSERT_EQ(made->FaceIds.GetCount(), static_cast<int32_t>(faceIds.size()));
    for (int32_t i = 0; i < made->FaceIds.GetCount(); ++i)
        EXPECT_EQ(*static_cast<const int32_t*>(made->FaceIds.GetItem(i)), faceIds[i]);
    ASSERT_EQ(made->EdgeIds.GetCount(), static_cast<int32_t>(edgeIds.size()));
    for (int32_t i = 0; i < made->EdgeIds.GetCount(); ++i)
        EXPECT_EQ(*static_cast<const int32_t*>(made->EdgeIds.GetItem(i)), edgeIds[i]);
    // Deleting the old part, adding the new one and moving the link make up a single step, so one
    // undo has to reverse all three.
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 1);
    EXPECT_EQ(TopUndo(), UndoName(3656));

    DocUndo()->PerformUndo(0);
    EXPECT_EQ(first->IsDeleted(255), 0) << "the undo brings the old part back";
    EXPECT_NE(made->IsDeleted(255), 0) << "and takes the new one away";
    // The search by id finds the first part, not the second with the same id, because the restored
    // part has kept its earlier place in the list.
    EXPECT_EQ(Catalog_FindSolidPart("BOLT"), first) << "the old part is the catalog's again";
    EXPECT_STREQ(first->Text2, "old");
    // The link must go back as well; otherwise the feature would stay attached to a part the undo
    // has taken away.
    ASSERT_TRUE(LinkMgr::GetFlag4Parent(feature, 1, &parent));
    EXPECT_EQ(parent, first);
}

TEST_F(CatalogParts, AChangeOfAnUnknownIdLeavesNoNewSolidBehind) {
    ASSERT_EQ(Catalog_InsertPartImpl(Part("box,1,10,10,10\n").c_str(), "A", "p", "A"), 1);
    const int32_t before = Count();
    const int32_t undos = DocUndo()->CountUndo();
    // "B" is unknown, "a" differs from the existing "A" only in case, and null names nothing. All
    // three fail, so ids are compared with regard to case.
    for (const char* id : {"B", "a", static_cast<const char*>(nullptr)}) {
        const std::string path = Part("box,1,20,20,20\n");
        EXPECT_EQ(Catalog_ChangePartImpl(path.c_str(), id, "q", "B"), 0);
        EXPECT_FALSE(fs::exists(path));
        // The file holds a good solid, so the failure comes from the id alone. The equal count
        // shows that no solid made from the file remains in the document.
        EXPECT_EQ(Count(), before);
        EXPECT_EQ(DocUndo()->CountUndo(), undos);
    }
    // A file that makes no single solid changes nothing either.
    EXPECT_EQ(Catalog_ChangePartImpl(Part("box,1,1,1,1\nbox,2,1,1,1\n").c_str(), "A", "q", "B"), 0);
    EXPECT_EQ(Count(), before);
    EXPECT_STREQ(Catalog_FindSolidPart("A")->Text2, "p");
}

// ---- protocols and queries ----

TEST_F(CatalogParts, ProtocolsAreCopiedOnlyWhereTheBufferHoldsThem) {
    ASSERT_EQ(Catalog_InsertPartImpl(Part("box,1,1,1,1\n").c_str(), "S", "12345", "s"), 1);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // The size counts the terminating zero: "12345" needs 5 + 1 = 6, which makes 6 the smallest
    // buffer that succeeds.
    int32_t size = 6;
    EXPECT_EQ(Catalog_GetProtocol("S", buffer, &size), 1) << "size - 1 characters fit";
    EXPECT_STREQ(buffer, "12345");
    // One less than needed. The call fails, leaves the buffer untouched and reports the required 6
    // in size, so a caller can allocate and ask again.
    size = 5;
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(Catalog_GetProtocol("S", buffer, &size), 0) << "size characters do not";
    EXPECT_EQ(size, 6);
    EXPECT_EQ(buffer[0], 'x') << "nothing written";
    // Size is reset before each call because the function writes to it. For an id that is not
    // found it becomes 0, which tells this case from a buffer that is too small, where it holds
    // the needed length.
    size = 16;
    EXPECT_EQ(Catalog_GetProtocol("nobody", buffer, &size), 0);
    EXPECT_EQ(size, 0);
    size = 16;
    EXPECT_EQ(Catalog_GetProtocol(nullptr, buffer, &size), 0);
    EXPECT_EQ(size, 0);
    // Without a size there is no known limit for the buffer, so the call fails. A null buffer
    // fails too and sets the size to 0.
    EXPECT_EQ(Catalog_GetProtocol("S", buffer, nullptr), 0);
    size = 16;
    EXPECT_EQ(Catalog_GetProtocol("S", nullptr, &size), 0);
    EXPECT_EQ(size, 0);

    // A solid and a group with one id: the solid. A deleted solid is never found.
    GroupClass* group = Group("S", "group's");
    EXPECT_EQ(Catalog_FindPart("S"), Catalog_FindSolidPart("S"));
    // The mark is set directly instead of through a catalog operation. Once the solid is passed
    // over, the group with the same id answers in its place.
    Catalog_FindSolidPart("S")->SetDeleted(2);
    EXPECT_EQ(Catalog_FindPart("S"), group);
    size = 16;
    EXPECT_EQ(Catalog_GetProtocol("S", buffer, &size), 1);
    EXPECT_STREQ(buffer, "group's");

    // Connect replaces the text and marks the document modified.
    SetDocumentModified(false);
    EXPECT_EQ(Catalog_ConnectProtocol("S", "longer protocol"), 1);
    EXPECT_STREQ(group->extraText2, "longer protocol");
    EXPECT_TRUE(IsDocumentModified());
    // Cleared again so that the last check shows the failing calls, with null protocol, null id
    // and unknown id, leave the document unmodified.
    SetDocumentModified(false);
    EXPECT_EQ(Catalog_ConnectProtocol("S", nullptr), 0);
    EXPECT_EQ(Catalog_ConnectProtocol(nullptr, "x"), 0);
    EXPECT_EQ(Catalog_ConnectProtocol("none", "x"), 0);
    EXPECT_FALSE(IsDocumentModified());

    // A calculation record answers when no solid or group carries the id.
    ASSERT_EQ(Catalog_InsertCalculation("CALC", "data", "Shaft"), 1);
    // Connecting reaches calculation records by the same search as solids and groups, so the new
    // text is what the next query returns.
    EXPECT_EQ(Catalog_ConnectProtocol("CALC", "data 2"), 1);
    size = 16;
    EXPECT_EQ(Catalog_GetProtocol("CALC", buffer, &size), 1);
    EXPECT_STREQ(buffer, "data 2");
}

TEST_F(CatalogParts, TheSelectedCatalogPartsAreEnumeratedOneByOne) {
    ASSERT_EQ(Catalog_InsertPartImpl(Part("box,1,1,1,1\n").c_str(), "SOLID", "solid protocol", "s"), 1);
    SolidClass* solid = Catalog_FindSolidPart("SOLID");
    EntData* line = Line({0, 0, 0}, {5, 0, 0});
    GroupClass* group = Group("GROUP", "g");
    // The order of selection is the order of the enumeration. The line in the middle is no catalog
    // part and must be skipped without ending it.
    for (EntData* e : {static_cast<EntData*>(solid), line, static_cast<EntData*>(group)})
        gSelect->SelectEntity(e, 0, 1, 0);
    ASSERT_EQ(gSelect->GetCount(), 3);

    char id[32], protocol[32];
    // "solid protocol" has 14 characters and so needs 15 with its terminating zero. At size 5 the
    // call fails, reports 15 and does not move on, so no part is lost to a small buffer.
    int32_t idSize = sizeof id, size = 5;
    EXPECT_EQ(Catalog_GetPart(id, &idSize, protocol, &size), 0) << "too small";
    EXPECT_EQ(size, 15);
    EXPECT_EQ(gSelect->GetCount(), 3);
    size = sizeof protocol;
    // Now the id is the tight one: "SOLID" needs 5 + 1 = 6. Again the needed size is reported and
    // the cursor stays on the same part.
    idSize = 3;
    EXPECT_EQ(Catalog_GetPart(id, &idSize, protocol, &size), 0) << "the id does not fit";
    EXPECT_EQ(idSize, 6);
    // Both sizes carry input and output, so after the failed attempts they are set back to the
    // full buffers.
    idSize = sizeof id;
    size = sizeof protocol;
    ASSERT_EQ(Catalog_GetPart(id, &idSize, protocol, &size), 1) << "the same part again";
    EXPECT_STREQ(id, "SOLID");
    EXPECT_STREQ(protocol, "solid protocol");
    ASSERT_EQ(Catalog_GetPart(id, &idSize, protocol, &size), 1) << "the line is passed over";
    EXPECT_STREQ(id, "GROUP");
    EXPECT_STREQ(protocol, "g");
    // The call after the last part ends the enumeration: it returns 0 with size 0, empties the
    // selection and puts the cursor back to 0, ready for a new round.
    EXPECT_EQ(Catalog_GetPart(id, &idSize, protocol, &size), 0);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(gSelect->GetCount(), 0) << "the selection emptied";
    EXPECT_EQ(Catalog_GetPartCursor(), 0);

    // A feature built on the catalog part answers with the part's texts.
    auto* feature = new SolidClass();
    feature->SetKind(SOLID_KIND_BODY);
    DocEntities()->Add(feature);
    LinkMgr::AddLink(solid, feature, LINK_SOLID_UNION, 0, 4);
    gSelect->SelectEntity(feature, 0, 1, 0);
    // The end of the previous round left 0 here, which would make even the shortest protocol too
    // long.
    size = sizeof protocol;
    ASSERT_EQ(Catalog_GetPart(id, &idSize, protocol, &size), 1);
    EXPECT_STREQ(id, "SOLID");
    EXPECT_EQ(Catalog_GetPart(id, &idSize, protocol, &size), 0);
    // Missing sizes never let anything be written.
    gSelect->SelectEntity(solid, 0, 1, 0);
    EXPECT_EQ(Catalog_GetPart(id, nullptr, protocol, &size), 0);
    EXPECT_EQ(Catalog_GetPart(nullptr, &idSize, protocol, &size), 0);
}

TEST_F(CatalogParts, CalculationRecordsAreInsertedAndChangedInOneUndoStepEach) {
    const int32_t undos = DocUndo()->CountUndo();
    ASSERT_EQ(Catalog_InsertCalculation("K1", "first", "Shaft"), 1);
    // Inserting and changing have names of their own in the undo list, so each is checked right
    // after its call.
    EXPECT_EQ(TopUndo(), UndoName(3658));
    CalculationClass* c = Catalog_FindCalculation("K1");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(*c->data, "first");
    EXPECT_STREQ(c->Name, "Shaft");
    ASSERT_EQ(Catalog_ChangeCalculation("K1", "second", "Axle"), 1);
    EXPECT_EQ(TopUndo(), UndoName(3659));
    // The pointer found before the change shows the new data, so the record is edited in place and
    // not replaced by another, unlike a solid part.
    EXPECT_EQ(*c->data, "second");
    EXPECT_STREQ(c->Name, "Axle");
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 2);
    // Each pass sets one argument to null: the id, then the data, then the name. All three are
    // required by both the insert and the change.
    for (int i = 0; i < 3; ++i) {
        const char* t[3] = {"K1", "x", "y"};
        t[i] = nullptr;
        EXPECT_EQ(Catalog_InsertCalculation(t[0], t[1], t[2]), 0);
        EXPECT_EQ(Catalog_ChangeCalculation(t[0], t[1], t[2]), 0);
    }
    EXPECT_EQ(Catalog_ChangeCalculation("K2", "x", "y"), 0);
    // Still only the two successful calls have left a step; the six calls with a null argument and
    // the one with an unknown id added none.
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 2);
}

// ---- 2D parts ----

TEST_F(CatalogParts, A2dPartLandsOnTheCatalogLayersAsOneGroupInOneUndoStep) {
    // The colour of the contrast layers depends on the background. On white they get named colour
    // 0, as OUTLINE and HYDRAULICS show below, while the test with a black background expects 1.
    SetBackground(RGB8(255, 255, 255));
    // The drawing's layers are numbered, so this layer shares its name with one of them. It has to
    // be kept apart from the catalog's and may be the only numbered one left afterwards.
    const int32_t own = Layer("1");  // the document's own layer "1"
    const int32_t undos = DocUndo()->CountUndo();
    const std::string path = Drawing("catalog_2d_part_r2000.dxf");
    // The fourth argument 0 keeps the drawing's units as they are, and 20 is the draw order, which
    // is found again in the group's extraValue.
    ASSERT_EQ(Catalog_Insert2dPartImpl(path.c_str(), "DIN 933", "M8x40", 0, 20, "Bolt M8"), 1);
    EXPECT_FALSE(fs::exists(path));
    const std::vector<GroupClass*> groups = Groups();
    ASSERT_EQ(groups.size(), 1u);
    GroupClass* group = groups[0];
    EXPECT_STREQ(group->Name, "Bolt M8") << "the part name in place of the group's own";
    EXPECT_EQ(group->checkLayers, 1);
    EXPECT_STREQ(group->extraText1, "DIN 933");
    EXPECT_STREQ(group->extraText2, "M8x40");
    EXPECT_EQ(group->extraValue, 20);
    EXPECT_EQ(Catalog_FindGroupPart("DIN 933"), group);

    // The layers: named by keyword, coloured, the two hidden ones hidden.
    for (int32_t n = 0; n < kCatalogLayerCount; ++n) {
        // After the insert a numbered name must be gone or belong to the document's own layer, and
        // each keyword must exist. The keep-layers reader makes this hold even for catalog layers
        // without an entity on them.
        const int32_t numbered = Layer(std::to_string(n).c_str());
        EXPECT_TRUE(numbered < 0 || numbered == own) << n;
        EXPECT_GE(Layer(Catalog_LayerKeyword(n)), 0) << Catalog_LayerKeyword(n);
    }
    struct Colour {
        const char* layer;
        int named;
    };
    for (const Colour& c : {Colour{"OUTLINE", 0}, {"SCREW", 6}, {"HATCH", 4}, {"AXIS", 7},
                            {"DIMENSION", 8}, {"FAT", 2}, {"TEXT", 5}, {"HYDRAULICS", 0}})
        EXPECT_EQ(LayerColour(c.layer), c.named) << c.layer;
    EXPECT_FALSE(DocLayers()->IsVisible(static_cast<uint16_t>(Layer("HIDE_BLOCK"))));
    EXPECT_FALSE(DocLayers()->IsVisible(static_cast<uint16_t>(Layer("DIMHIDDEN"))));
    EXPECT_TRUE(DocLayers()->IsVisible(static_cast<uint16_t>(Layer("OUTLINE"))));

    // The members: every entity read, lines with their layers' patterns, the polygon in the
    // background colour, the text 1.25 times its height in the default font.
    const std::vector<EntData*> members = group->Members();
    // Ten members: the eight lines counted below, one polygon and one text.
    EXPECT_EQ(members.size(), 10u);
    int lines = 0;
    for (EntData* m : members) {
        // Members are marked as consumed because they belong to the group.
        EXPECT_NE(m->Header.consumed, 0);
        const std::string layer = LayerName(m->GetLayer());
        if (m->IsType(QEN_LINE)) {
            ++lines;
            const int32_t pattern = m->Header.lineStyle.GetPattern();
            if (layer == "SCREW")
                EXPECT_EQ(pattern, LinePattern_FindByName("HIDDEN"));
            else if (layer == "AXIS")
                EXPECT_EQ(pattern, LinePattern_FindByName("BORDER"));
            else if (layer == "EXTREME")
                EXPECT_EQ(pattern, LinePattern_FindByName("DASHDOT"));
            else
                EXPECT_EQ(pattern, 0) << layer;
        } else if (m->IsType(QEN_POLYGON)) {
            EXPECT_EQ(layer, "HATCH");
            // Filled with white, the polygon takes on the background of this test and covers what
            // is drawn beneath it.
            EXPECT_EQ(m->Header.lineStyle.GetColor().red, 255);
            EXPECT_EQ(static_cast<PolyClass*>(m)->FillColor.blue, 255);
        } else if (auto* text = dynamic_cast<TextClass*>(m)) {
            EXPECT_EQ(layer, "TEXT");
            // The drawing's height 2.5 is multiplied by 1.25 and gives 3.125. Units are not
            // converted here, so no factor of 25.4 comes in.
            EXPECT_NEAR(text->GetHeight(nullptr, true), 2.5 * 1.25, 1e-5);
            EXPECT_EQ(text->GetFontId(), FONT_GetDefaultIndex());
        }
    }
    EXPECT_EQ(lines, 8);
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 1);
    EXPECT_EQ(TopUndo(), UndoName(3655));
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Groups().empty());
    EXPECT_TRUE(Live(QEN_LINE).empty()) << "the undo takes the whole part back";
}

TEST_F(CatalogParts, ContrastLayersFollowTheBackgroundAndMillimetresAreScaled) {
    // Black background, so the contrast layers must switch to named colour 1, while SCREW has a
    // fixed colour and stays at 6.
    SetBackground(RGB8(0, 0, 0));
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "P", "p", 1,
                                       0, nullptr), 1);
    for (const char* layer : {"OUTLINE", "INVISIBLE", "TEXT1", "HYDRAULICS"})
        EXPECT_EQ(LayerColour(layer), 1) << layer;
    EXPECT_EQ(LayerColour("SCREW"), 6);
    GroupClass* group = Groups().at(0);
    EXPECT_EQ(std::string(group->Name), Menu_Text(3652)) << "no part name: the group's own";
    Pt3D low, high;
    // Starts far below any real coordinate, so if no OUTLINE line were found the final check would
    // fail instead of passing by chance. With conversion on, the 40 mm long outline ends at
    // 40/25.4, about 1.575 inches.
    double maxX = -1e9;
    for (EntData* m : group->Members())
        if (m->IsType(QEN_LINE) && LayerName(m->GetLayer()) == "OUTLINE") {
            m->GetExtents(0, &low, &high);
            maxX = std::max(maxX, high.x);
        }
    EXPECT_NEAR(maxX, 40 / 25.4, 1e-6) << "millimetres to inches";
}

TEST_F(CatalogParts, AnEarlierScrewLayerTakesTheNewScrewLinesAndKeepsItsName) {
    // Made before the insert, so the catalog meets a layer that already bears one of its keywords
    // and has to use it instead of adding another.
    const int32_t screw = DocLayers()->AddLayer("SCREW", 0);
    // The document's own layer "1" is none of the catalog's.
    const int32_t own = Layer("1");
    ASSERT_GE(own, 0);
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "P", "p", 0,
                                       0, "A"), 1);
    EXPECT_EQ(Layer("SCREW"), screw);
    EXPECT_EQ(LayerName(screw), "SCREW");
    EXPECT_EQ(LayerName(own), "1") << "the document's layer keeps its name";
    for (EntData* e : Live(QEN_LINE))
        EXPECT_NE(e->GetLayer(), own);
    int onScrew = 0;
    for (EntData* e : Live(QEN_LINE))
        onScrew += e->GetLayer() == screw;
    // The drawing has one line on SCREW. A second insert of the same drawing brings the count to
    // two on the same layer.
    EXPECT_EQ(onScrew, 1);
    // A second part reuses every catalog layer.
    const int32_t layers = DocLayers()->CountDrawingLayers(1, -1);
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "Q", "q", 0,
                                       0, "B"), 1);
    EXPECT_EQ(DocLayers()->CountDrawingLayers(1, -1), layers) << "not even a second OUTLINE";
    onScrew = 0;
    for (EntData* e : Live(QEN_LINE))
        onScrew += e->GetLayer() == screw;
    EXPECT_EQ(onScrew, 2);
}

TEST_F(CatalogParts, ASideWorkPlaneTurnsThePartAboutTheWorldOrigin) {
    // The front plane: X stays, the normal is -Y (Y becomes Z), away from the origin.
    CPClass plane(Pt3D(5, 5, 5), Pt3D(1, 0, 0), Pt3D(0, -1, 0));
    // The global is pointed at the local plane for the insert, and the old pointer is kept to be
    // put back once the normal has been checked.
    CPClass* saved = gWorkPlane;
    gWorkPlane = &plane;
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "P", "p", 0,
                                       0, nullptr), 1);
    Pt3D n;
    gWorkPlane->GetNormal(&n);
    EXPECT_NEAR(n.y, -1, 1e-12) << "the plane's axes are back";
    gWorkPlane = saved;
    // An inside-out box that the first line's extents replace completely. If no line were found,
    // the checks below would fail.
    Pt3D low(1e9, 1e9, 1e9), high(-1e9, -1e9, -1e9);
    for (EntData* m : Groups().at(0)->Members())
        if (m->IsType(QEN_LINE) && LayerName(m->GetLayer()) == "OUTLINE") {
            Pt3D l, h;
            m->GetExtents(0, &l, &h);
            low = Pt3D(std::min(low.x, l.x), std::min(low.y, l.y), std::min(low.z, l.z));
            high = Pt3D(std::max(high.x, h.x), std::max(high.y, h.y), std::max(high.z, h.z));
        }
    // The outline is 40 by 20 in the drawing. X stays 0 to 40, and the drawing's Y becomes Z, 0 to
    // 20. World y is 0 although the plane's origin is at (5, 5, 5), so only the plane's direction
    // counts and not its position.
    EXPECT_NEAR(low.x, 0, 1e-9);
    EXPECT_NEAR(high.x, 40, 1e-9);
    EXPECT_NEAR(low.y, 0, 1e-9) << "lies in the plane through the world origin";
    EXPECT_NEAR(high.y, 0, 1e-9);
    EXPECT_NEAR(low.z, 0, 1e-9);
    EXPECT_NEAR(high.z, 20, 1e-9);
}

TEST_F(CatalogParts, PartGroupsStandInAscendingDrawOrderAndOrderZeroKeepsItsPlace) {
    // An ordinary entity that was there first, to show that ordered part groups are moved in front
    // of it.
    EntData* first = Line({0, 0, 0}, {1, 1, 0});
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "PART", "p",
                                       0, 20, "part"), 1);
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_symbol_r2000.dxf").c_str(), "PLAIN",
                                       "p", 0, 0, "plain"), 1);
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_symbol_r2000.dxf").c_str(), "SYM",
                                       "s", 0, 10, "symbol"), 1);
    EntListClass* list = DocEntities();
    // The parts were inserted with the orders 20, 0 and 10. The list begins with 10, then 20, then
    // the line that had been first, so ordered groups go to the front and are sorted among
    // themselves.
    EXPECT_STREQ(list->GetFirstEnt()->Name, "symbol");
    EXPECT_STREQ(list->GetFirst()->GetNext()->GetEnt()->Name, "part");
    EXPECT_EQ(list->GetFirst()->GetNext()->GetNext()->GetEnt(), first);
    const std::vector<GroupClass*> groups = Groups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_STREQ(groups[2]->Name, "plain") << "order 0 stays where it was added";
    EXPECT_EQ(list->GetNextAfter(groups[2])->GetEnt()->IsType(QEN_LINE), QEN_LINE)
        << "before the symbol's members, which were read after it";
    // The fraction is cut towards zero: 10.9 gives 10, and -3.7 gives -3 where rounding down would
    // give -4. Values beyond 32 bits stop at the largest or smallest integer, and a value that is
    // no number gives 0, the order that moves nothing.
    EXPECT_EQ(Catalog_DrawOrderOf(10.9), 10);
    EXPECT_EQ(Catalog_DrawOrderOf(-3.7), -3);
    EXPECT_EQ(Catalog_DrawOrderOf(1e300), 2147483647);
    EXPECT_EQ(Catalog_DrawOrderOf(-1e300), -2147483647 - 1);
    EXPECT_EQ(Catalog_DrawOrderOf(std::nan("")), 0);
}

TEST_F(CatalogParts, A2dChangeTakesTheOldPlacementInOneUndoStep) {
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "PART", "p",
                                       0, 20, "old"), 1);
    GroupClass* old = Groups().at(0);
    // Shifts the old group by 100 in x, as if the user had moved the part after inserting it. The
    // change has to pick up this placement.
    Matrix3D move;
    move.Translate(100, 0, 0);
    move.SetType(MATRIX_TRANSLATION);
    move.SetOrigin(Pt3D(100, 0, 0));
    old->Transform(XFORM_ALL_POINTS, &move);
    const int32_t undos = DocUndo()->CountUndo();
    const std::string path = Drawing("catalog_2d_symbol_r2000.dxf");
    ASSERT_EQ(Catalog_Change2dPartImpl(path.c_str(), "PART", "p2", 0, 20, "new"), 1);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(old->IsDeleted(255), 0);
    GroupClass* made = Catalog_FindGroupPart("PART");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, old);
    EXPECT_STREQ(made->Name, "new");
    EXPECT_STREQ(made->extraText2, "p2");
    ASSERT_EQ(made->Members().size(), 1u);
    EntData* line = made->Members()[0];
    // The symbol is a single line from x = 0 to 10 in its own drawing, so under the old placement
    // it must run from 100 to 110.
    EXPECT_NEAR(line->RefPts(0).x, 100, 1e-9) << "the old placement";
    EXPECT_NEAR(line->RefPts(1).x, 110, 1e-9);
    EXPECT_EQ(DocUndo()->CountUndo(), undos + 1);
    // Changing a 2D part uses the same step name as changing a 3D part.
    EXPECT_EQ(TopUndo(), UndoName(3656));
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(old->IsDeleted(255), 0);
    EXPECT_EQ(Catalog_FindGroupPart("PART"), old);
}

TEST_F(CatalogParts, A2dChangeThatFailsLeavesNoGroupNoMemberAndTheLayerNames) {
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "PART", "p",
                                       0, 20, "old"), 1);
    const int32_t before = Count();
    const int32_t undos = DocUndo()->CountUndo();
    const int32_t own = Layer("1");
    std::string path = Drawing("catalog_2d_symbol_r2000.dxf");
    // The drawing is good but no part has this id. Neither a group nor any member read from the
    // file may stay in the document.
    EXPECT_EQ(Catalog_Change2dPartImpl(path.c_str(), "OTHER", "p", 0, 20, "x"), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Count(), before);

    // A drawing that cannot be read: the renamed layers get their names back.
    const int32_t screw = Layer("SCREW");
    // This reader always fails, which stops the operation at the point where the catalog layers
    // bear their numbers for the reading. The names must come back on this path too, for the
    // change as well as for the insert.
    Catalog_SetDrawingReader(zdtest::CatalogFailingReader);
    path = Drawing("catalog_2d_symbol_r2000.dxf");
    EXPECT_EQ(Catalog_Change2dPartImpl(path.c_str(), "PART", "p", 0, 20, "x"), 0);
    EXPECT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_symbol_r2000.dxf").c_str(), "N", "p",
                                       0, 20, "x"), 0);
    // Both drawings were written to the same path, so this looks at the file of the last call.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(LayerName(screw), "SCREW");
    EXPECT_EQ(Layer("1"), own) << "only the document's own layer bears a number";
    EXPECT_EQ(DocUndo()->CountUndo(), undos);

    // The program's own reader refuses a damaged drawing and a part file that is not there.
    Catalog_SetDrawingReader(nullptr);
    // The text breaks off after the group code 8, before the layer name that should follow it. The
    // reader must refuse it, and the file is removed all the same.
    path = Part("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n", "damaged.dxf");
    EXPECT_EQ(Catalog_Insert2dPartImpl(path.c_str(), "N", "p", 0, 20, "x"), 0);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(Count(), before);
    EXPECT_EQ(Catalog_Insert2dPartImpl(nullptr, "N", "p", 0, 20, "x"), 0);
    EXPECT_EQ(Catalog_Insert2dPartImpl((path + ".gone").c_str(), "N", "p", 0, 20, "x"), 0);
    EXPECT_EQ(Count(), before);
}

TEST_F(CatalogParts, TheProgramsReaderDropsTheLayersThePartLeftEmpty) {
    // Same drawing as in the layer tests above, but read with the program's own reader, so any
    // difference in the layers comes from the reader.
    Catalog_SetDrawingReader(nullptr);
    const int32_t own = Layer("1");
    ASSERT_EQ(Catalog_Insert2dPartImpl(Drawing("catalog_2d_part_r2000.dxf").c_str(), "P", "p", 0,
                                       0, "Bolt"), 1);
    ASSERT_EQ(Groups().size(), 1u);
    EXPECT_EQ(Groups()[0]->Members().size(), 10u);
    for (const char* used : {"OUTLINE", "SCREW", "HATCH"})
        EXPECT_GE(Layer(used), 0) << used;
    // The part has no entity on these layers, so they are dropped, while the layers with members
    // stay.
    for (const char* empty : {"DIMHIDDEN", "HYDRAULICS", "FAT"})
        EXPECT_LT(Layer(empty), 0) << empty;
    for (int32_t n = 0; n < kCatalogLayerCount; ++n) {
        // Dropping the empty layers must not leave one behind under its temporary number, nor take
        // the document's own "1" with it.
        const int32_t numbered = Layer(std::to_string(n).c_str());
        EXPECT_TRUE(numbered < 0 || numbered == own) << n;
    }
}

TEST(CatalogColours, CodesMapToNamedColours) {
    const int expected[] = {0, 2, 8, 4, 5, 3, 7, 1, 6, 1, 1};
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(Catalog_MapColor(code), expected[code]) << code;
    // A code below the range falls back to named colour 1 and is not used as an index.
    EXPECT_EQ(Catalog_MapColor(-1), 1);
    EXPECT_STREQ(Catalog_LayerKeyword(0), "OUTLINE");
    EXPECT_STREQ(Catalog_LayerKeyword(40), "HYDRAULICS");
    // Number 40 is the last with a keyword. The next one gives null, so a caller can recognise a
    // number outside the range.
    EXPECT_EQ(Catalog_LayerKeyword(41), nullptr);
}

}  // namespace
