// The catalog part geometry file against the kernel: primitives, Booleans, profile solids,
// motions, the reader's line, field and number rules, the name and kind of the finished part,
// its unit conversion, the clean-up of a read that leaves no single solid, and the world frame
// the read runs in whatever work plane is current.
#include "links/c3d_part_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

#include "base/qen_list.h"
#include "common/test_support.h"
#include "document/ent_list.h"
#include "kernel/kernel_body.h"
#include "kernel/queries/body_queries.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "workplane/cp_class.h"

namespace {

// Each read opens new catalog lists and CatalogPart_BuildObject ends them, so the tests pair the
// two even where they only want the clean-up and ignore the answer. Until that call the solids of
// the read can be looked at through the live list.
class C3dPartFile : public GeiTest {
protected:
    // Binary mode keeps the line ends exactly as the test spells them, which the cases with a lone
    // carriage return rely on. The same name written again replaces the earlier text.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Begins the lists and reads the text; the read's answer.
    bool Read(const std::string& text) {
        CatalogPart_BeginLists();
        return ReadC3dPartFile(Write("part.c3d", text));
    }
    // The list pointer is null once a part has been built, and that counts as no solids here.
    int32_t LiveCount() const {
        return CatalogPart_SolidList() ? CatalogPart_SolidList()->GetCount() : 0;
    }
    // Neither the list nor the index is checked, so a test asserts LiveCount() before it calls
    // this.
    SolidClass* Live(int32_t i) const {
        return static_cast<SolidClass*>(CatalogPart_SolidList()->GetItem(i));
    }
    static int32_t DocCount() { return DocEntities()->Count(); }
    static double Volume(SolidClass* s) {
        // Starts at a value no solid can have, so a failed query does not pass for a volume.
        double v = -1;
        EXPECT_EQ(GEI_BodyMassProps(s->Body, &v), 1);
        return v;
    }
    // Returns nothing because the ASSERT macros leave the function they stand in. A failure
    // therefore ends this helper and not the test that called it.
    static void Box(SolidClass* s, Pt3D* low, Pt3D* high) {
        ASSERT_NE(s->Body, nullptr);
        ASSERT_EQ(KernelBodyBox(s->Body, low, high), 1);
    }
    static void ExpectBox(SolidClass* s, Pt3D low, Pt3D high, double tol) {
        Pt3D l, h;
        Box(s, &l, &h);
        EXPECT_NEAR(l.x, low.x, tol);
        EXPECT_NEAR(l.y, low.y, tol);
        EXPECT_NEAR(l.z, low.z, tol);
        EXPECT_NEAR(h.x, high.x, tol);
        EXPECT_NEAR(h.y, high.y, tol);
        EXPECT_NEAR(h.z, high.z, tol);
    }
    zdtest::TempDir dir;
};

TEST_F(C3dPartFile, ABlockIsNamedByItsIdThenByThePartAndScaledToInchesAboutTheOrigin) {
    const int32_t before = DocCount();
    CatalogPart_BeginLists();
    ASSERT_TRUE(ReadC3dPartFile(zdtest::FixturePath("c3d/block.c3d")));
    ASSERT_EQ(LiveCount(), 1);
    SolidClass* block = Live(0);
    EXPECT_STREQ(block->Name, "7");
    EXPECT_EQ(block->IsSubType(255), 120);
    // A 10 by 20 by 30 box is centred on the origin in x and y but stands on z = 0, hence -5..5,
    // -10..10 and 0..30.
    ExpectBox(block, {-5, -10, 0}, {5, 10, 30}, 1e-9);
    EntData* object = nullptr;
    // Building hands out the very solid that was read, under its own id, with the part's name in
    // place of the "7" from the file. It also ends the lists.
    EXPECT_EQ(CatalogPart_BuildObject("M8", &object, 0), block->GetId());
    EXPECT_EQ(object, block);
    EXPECT_STREQ(block->Name, "M8");
    EXPECT_EQ(block->IsSubType(255), kCatalogPartKind);
    EXPECT_EQ(CatalogPart_SolidList(), nullptr);
    EXPECT_EQ(DocCount(), before + 1);
    // The scaling is a step of its own after the build. It works about the origin, so the bottom
    // stays at z = 0 while the top goes from 30 to 30 / 25.4, about 1.181.
    CatalogPart_Finish(block);
    const double k = 1 / 25.4;
    ExpectBox(block, {-5 * k, -10 * k, 0}, {5 * k, 10 * k, 30 * k}, 1e-12);

    // Keep kind leaves the primitive's kind.
    ASSERT_TRUE(Read("box,7,10,20,30\n"));
    // With 1 as the last argument the kind stays 120 instead of becoming kCatalogPartKind. The
    // answer is the id of the part, or -1 when there is none.
    EXPECT_NE(CatalogPart_BuildObject("M8", &object, 1), -1);
    EXPECT_EQ(object->IsSubType(255), 120);
}

TEST_F(C3dPartFile, ASubtractionLeavesOneLiveSolidAndTheOperandsDeletedAndUnfound) {
    CatalogPart_BeginLists();
    ASSERT_TRUE(ReadC3dPartFile(zdtest::FixturePath("c3d/holed_block.c3d")));
    ASSERT_EQ(LiveCount(), 1);
    SolidClass* result = Live(0);
    EXPECT_STREQ(result->Name, "1");
    // The 10 by 10 by 10 block loses a hole of radius 3 through its full height: 1000 - 9 * 10 *
    // pi, about 717.26.
    EXPECT_NEAR(Volume(result), 1000 - 90 * std::numbers::pi, 1e-6);
    // The block and the cylinder stay in the document, marked deleted; the move of solid 2
    // afterwards found nothing.
    int32_t deleted = 0;
    // The operands are no longer in the live list, so they have to be counted in the document's
    // own list.
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        if (e->GetEnt()->IsType(0) == QEN_SOLID && e->GetEnt()->IsDeleted(1))
            ++deleted;
    EXPECT_EQ(deleted, 2);
    ExpectBox(result, {-5, -5, 0}, {5, 5, 10}, 1e-7);
    EXPECT_NE(CatalogPart_BuildObject("part", nullptr, 0), -1);
}

TEST_F(C3dPartFile, KeywordsMatchWholeInAnyCaseAndLinesWithoutTheirFieldsAreSkipped) {
    struct Case {
        const char* text;
        int32_t solids;
    } cases[] = {
        {"BOX,1,1,2,3\n", 1},
        {"Cylinder,1,2,3\n", 1},
        {"sphere,1,4\ncone,2,10,3,1\n", 2},
        {"boxes,1,1,2,3\n", 0},
        {"box,,1,2,3\n", 0},
        {"box,-1000,1,2,3\n", 0},
        {"box,1,1,,3\n", 0},
        {"box,1,1,2\n", 0},
        {"box,1,nan,2,3\n", 0},
        {"box,1,1e999,2,3\n", 0},
        {"box,1e10,1,2,3\n", 0},
        {"box,-2.9,1,2,3\n", 1},
        {"extrude,5,10,0\n", 0},
        {"\n\r\n\rwhatever\n", 0},
    };
    // A line that is not understood is dropped without failing the read, so Read answers true for
    // all the rows. "boxes" shows that a keyword must match as a whole, 1e999 overflows a double,
    // and the id 1e10 is more than an int32_t holds.
    for (const Case& c : cases) {
        ASSERT_TRUE(Read(c.text)) << c.text;
        EXPECT_EQ(LiveCount(), c.solids) << c.text;
        // An extrude with no profile before it must not leave an empty one behind.
        EXPECT_EQ(CatalogPart_ProfileList()->GetCount(), 0) << c.text;
        CatalogPart_BuildObject("x", nullptr, 0);
    }
    ASSERT_TRUE(Read("box,-2.9,1,2,3\n"));
    // The id is cut toward zero, so -2.9 gives -2 and not -3.
    EXPECT_STREQ(Live(0)->Name, "-2");
    CatalogPart_BuildObject("x", nullptr, 0);
}

TEST_F(C3dPartFile, ProfilesAreExtrudedAndRevolvedAndStartAfreshAfterEach) {
    CatalogPart_BeginLists();
    ASSERT_TRUE(ReadC3dPartFile(zdtest::FixturePath("c3d/square_prism.c3d")));
    ASSERT_EQ(LiveCount(), 1);
    EXPECT_STREQ(Live(0)->Name, "5");
    EXPECT_NEAR(Volume(Live(0)), 1000, 1e-6);
    ExpectBox(Live(0), {0, 0, 0}, {10, 10, 10}, 1e-7);
    // The extrusion uses the profile up. Segments left in the list would become part of the next
    // profile of the file.
    EXPECT_EQ(CatalogPart_ProfileList()->GetCount(), 0);
    CatalogPart_BuildObject("x", nullptr, 0);

    // A negative depth goes toward -Z.
    ASSERT_TRUE(Read("#circle,0,0,0,2\nextrude,3,-4,0\n"));
    ASSERT_EQ(LiveCount(), 1);
    // The circle of radius 2 gives -2..2 in x and y, and the depth of -4 puts the solid between z
    // = -4 and 0.
    ExpectBox(Live(0), {-2, -2, -4}, {2, 2, 0}, 1e-6);
    CatalogPart_BuildObject("x", nullptr, 0);

    // A rectangle from r 2 to 5, z 0 to 3 in the XZ plane about Z by a full turn: a ring.
    ASSERT_TRUE(Read("#line,2,0,0,5,0,0\n#line,5,0,0,5,0,3\n#line,5,0,3,2,0,3\n"
                     "#line,2,0,3,2,0,0\nrevolve,9,0,0,0,0,0,1,6.283185307179586\n"));
    ASSERT_EQ(LiveCount(), 1);
    EXPECT_STREQ(Live(0)->Name, "9");
    // The ring is pi * (5 * 5 - 2 * 2) * 3 = 63 pi, about 197.9. The angle field is in radians, so
    // 6.283... is the full turn.
    EXPECT_NEAR(Volume(Live(0)), std::numbers::pi * (25 - 4) * 3, 1e-4);
    CatalogPart_BuildObject("x", nullptr, 0);
}

TEST_F(C3dPartFile, MovesAndRotationsTurnTheNamedSolid) {
    // A move names the solid, then a point and where that point goes: (1,1,1) to (1,101,1) shifts
    // by 100 in y. The last line turns solid 9, which does not exist, and must have no effect on
    // solid 1.
    ASSERT_TRUE(Read("box,1,10,20,30\nmove,1,1,1,1,1,101,1\nrotatez,1,0,0,0,1.5707963267948966\n"
                     "rotatex,9,0,0,0,1\n"));
    ASSERT_EQ(LiveCount(), 1);
    // Moved to y 90..110, then a quarter turn about Z through the origin: x -110..-90.
    ExpectBox(Live(0), {-110, -5, 0}, {-90, 5, 30}, 1e-9);
    CatalogPart_BuildObject("x", nullptr, 0);
}

TEST_F(C3dPartFile, LongLinesNumbersAndLineEndsFollowTheirRules) {
    // A statement keeps 1022 characters: the box's last field is cut from 25 to 2, and the rest of the line is a statement of its own.
    std::string line = "box,1,1,1,";
    // The prefix has 10 characters, so 1022 - 10 - 1 = 1011 blanks put the "2" on the last
    // character a statement can hold. The "5" added next is the first one past it.
    line += std::string(kC3dMaxStatement - line.size() - 1, ' ') + "2";
    line += "5\n";
    ASSERT_TRUE(Read(line));
    ASSERT_EQ(LiveCount(), 1);
    Pt3D l, h;
    Box(Live(0), &l, &h);
    // A height of 25 here would mean the statement had not been cut.
    EXPECT_NEAR(h.z - l.z, 2, 1e-9);
    CatalogPart_BuildObject("x", nullptr, 0);

    // The prefix has 12 characters, so the last field keeps 1022 - 12 = 1010 of the 1500 letters.
    std::string longLine = "box,3,1,1,1," + std::string(1500, 'a') + "\n";
    EXPECT_EQ(C3d_SplitFields(longLine.substr(0, kC3dMaxStatement)).back().size(),
              kC3dMaxStatement - 12u);

    // The C locale whatever the process's.
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // German writes a decimal comma, so a reader that followed the process locale would stop at
    // the point and give 1. When that locale is not installed, setlocale returns null and these
    // checks run in the locale already set.
    EXPECT_DOUBLE_EQ(C3d_ReadNumber(" 1.5mm"), 1.5);
    EXPECT_DOUBLE_EQ(C3d_ReadNumber("x"), 0);
    EXPECT_DOUBLE_EQ(C3d_ReadNumber("-2e1,"), -20);
    if (set)
        std::setlocale(LC_ALL, "C");
    // An empty field between two commas counts, which makes three fields, but a leading comma
    // stays part of the first one.
    EXPECT_EQ(C3d_SplitFields(",a,,b").size(), 3u);
    EXPECT_EQ(C3d_SplitFields(",a,,b")[0], ",a");

    // Covers a lone carriage return, a carriage return with a line feed, and a last line with no
    // end at all.
    ASSERT_TRUE(Read("box,1,1,1,1\rbox,2,1,1,1\r\nbox,3,1,1,1"));
    EXPECT_EQ(LiveCount(), 3);
    CatalogPart_BuildObject("x", nullptr, 0);
}

TEST_F(C3dPartFile, AFailedReadLeavesTheDocumentAsItWas) {
    const int32_t before = DocCount();
    CatalogPart_BeginLists();
    EXPECT_FALSE(ReadC3dPartFile(dir.file("missing.c3d")));
    EXPECT_EQ(DocCount(), before);
    // A failed read still needs this call to end its lists. With no solid to build, it answers -1.
    EXPECT_EQ(CatalogPart_BuildObject("x", nullptr, 0), -1);

    EntData* object = nullptr;
    CatalogPart_BeginLists();
    ASSERT_TRUE(ReadC3dPartFile(zdtest::FixturePath("c3d/two_solids.c3d")));
    // Two solids are left and nothing joins them, so there is no single part to hand out, and both
    // are taken out of the document again.
    EXPECT_EQ(CatalogPart_BuildObject("x", &object, 0), -1);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(DocCount(), before);

    // A Boolean's operands and the profile's loop surfaces go too.
    ASSERT_TRUE(Read("box,1,10,10,10\ncylinder,2,3,20\nsubtract,1,2\n#circle,0,0,0,1\n"
                     "extrude,4,1,0\n"));
    // The subtraction leaves one solid and the extrusion adds a second, so this read is refused as
    // well.
    EXPECT_EQ(CatalogPart_BuildObject("x", nullptr, 0), -1);
    EXPECT_EQ(DocCount(), before);

    // Without a document the solids cannot be made.
    EntListClass* entities = gDocument->entities;
    // The entity list is only unhooked, not freed. The checks up to its return are EXPECTs, which
    // carry on after a failure, so the pointer is put back in any case.
    gDocument->entities = nullptr;
    CatalogPart_BeginLists();
    EXPECT_FALSE(ReadC3dPartFile(zdtest::FixturePath("c3d/block.c3d")));
    EXPECT_EQ(CatalogPart_BuildObject("x", nullptr, 0), -1);
    gDocument->entities = entities;
}

TEST_F(C3dPartFile, ASideWorkPlaneGivesTheSamePartAndIsBackAfterwards) {
    // The 4 by 4 prism is 50 high and stands inside the footprint of the 30 high box, so the union
    // has 6000 + 16 * 20 = 6320 of volume and reaches z = 50.
    const std::string text = "box,1,10,20,30\n#line,0,0,0,4,0,0\n#line,4,0,0,4,4,0\n"
                             "#line,4,4,0,0,4,0\n#line,0,4,0,0,0,0\nextrude,2,50,0\nunion,1,2\n";
    ASSERT_TRUE(Read(text));
    ASSERT_EQ(LiveCount(), 1);
    Pt3D topLow, topHigh;
    Box(Live(0), &topLow, &topHigh);
    const double topVolume = Volume(Live(0));
    CatalogPart_BuildObject("x", nullptr, 0);

    // Both the origin and the axes differ from the world's, so a solid or a profile made in plane
    // coordinates would end up somewhere else.
    CPClass plane(Pt3D(3, 4, 5), Pt3D(0, 1, 0), Pt3D(1, 0, 0));
    CPClass* saved = gWorkPlane;
    gWorkPlane = &plane;
    Pt3D x0, n0;
    plane.GetXAxis(&x0);
    plane.GetNormal(&n0);
    ASSERT_TRUE(Read(text));
    ASSERT_EQ(LiveCount(), 1);
    ExpectBox(Live(0), topLow, topHigh, 1e-7);
    EXPECT_NEAR(Volume(Live(0)), topVolume, 1e-6);
    CatalogPart_BuildObject("x", nullptr, 0);
    Pt3D x1, n1, o1;
    plane.GetXAxis(&x1);
    plane.GetNormal(&n1);
    plane.GetOrigin(&o1);
    // These compare exactly and without a tolerance: the plane has to come back as it was, not as
    // the result of turning it there and back.
    EXPECT_EQ(x1.y, x0.y);
    EXPECT_EQ(n1.x, n0.x);
    EXPECT_EQ(o1.z, 5);
    gWorkPlane = saved;
}

TEST_F(C3dPartFile, ThePartNameIsTheFileNameBeforeItsExtensionInAnyCase) {
    // The name ends where the extension begins, even if more text follows, so "nut.c3D.bak" gives
    // "nut". Without the extension the whole file name is used.
    for (auto [file, name] : {std::pair{"M8.c3d", "M8"}, {"Bolt.C3D", "Bolt"},
                              {"nut.c3D.bak", "nut"}, {"plain", "plain"}, {"a.C3d", "a"}})
        EXPECT_EQ(CatalogPart_NameOfFile(file), name);
}

}  // namespace
