// The quad-mesh filter (the product's option B switched on): the point listing and the deck
// bytes, the deck's fixed header and footer, which meshes are written with how many rows, and
// the format options with their settings; in this product neither list offers the filter.
#include "model/model_test_support.h"

#include <functional>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/product_table.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "files/filters/filter_lists.h"
#include "files/filters/quad_mesh_filter.h"
#include "filter_fakes.h"
#include "model/mesh_class.h"

namespace zdtest {
namespace {

// ProductTable's options are set through static calls and outlive a test, so SetUp switches option
// B, the second argument, on and TearDown switches both off again for the tests that follow.
class QuadMeshFilterTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        ProductTable::SetOptionsForTest(false, true);
        page = std::make_unique<RecordingPage>(Temp().path().string() + "/zdDialogs.ini");
    }
    void TearDown() override {
        ProductTable::SetOptionsForTest(false, false);
        page.reset();
        GeiTest::TearDown();
    }
    // A mesh of the subtype with n vertices (i, i / 2, -i / 4), added to the document.
    static MeshClass* AddMesh(uint8_t subtype, int32_t n, const char* name) {
        auto* mesh = new MeshClass();
        std::vector<Pt3D> v;
        for (int32_t i = 0; i < n; ++i)
            v.emplace_back(i, i / 2.0, -i / 4.0);
        mesh->SetVertices(v.data(), n);
        mesh->SetSubType(subtype);
        mesh->SetName(name);
        DocEntities()->Add(mesh);
        return mesh;
    }
    // Rows are stored in CurveCount and columns in SampleCount. Left at -1, n becomes rows x
    // columns; another value gives a grid whose vertex count does not match its size, such as 10
    // vertices for 3 x 4.
    static MeshClass* AddGrid(int32_t rows, int32_t columns, const char* name, int32_t n = -1) {
        MeshClass* mesh = AddMesh(MESH_CURVES_COPY, n < 0 ? rows * columns : n, name);
        mesh->CurveCount = rows;
        mesh->SampleCount = columns;
        return mesh;
    }
    std::string Written(int16_t format, bool header, int16_t selection = 0) {
        // A new filter for each call, so format, header choice and selection flag come from the
        // arguments and not from an earlier export.
        qenMeshFilterC filter(&owner, page.get());
        filter.SetFormat(format, header);
        filter.mergeOrSelection = selection;
        const std::string path = Temp().path().string() + "/out.qm";
        EXPECT_EQ(filter.Export(FileSpec(path.c_str())), 1);
        return ReadFileBytes(path);
    }
    // Counts the lines whose length without the CRLF is exactly n. Text after the last CRLF is not
    // counted, so a point line without its line end is missing from the number and fails the
    // check.
    static int LinesOfLength(const std::string& s, size_t n) {
        int lines = 0;
        size_t start = 0;
        for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", start)) {
            lines += at - start == n ? 1 : 0;
            start = at + 2;
        }
        return lines;
    }
    static int Count(const std::string& s, const std::string& part) {
        int n = 0;
        for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1))
            ++n;
        return n;
    }
    RecordingOwner owner;
    std::unique_ptr<RecordingPage> page;
};

TEST_F(QuadMeshFilterTest, PointListingOfAGridMesh) {
    AddGrid(3, 4, "Grid");
    // The size line gives rows before columns. The twelve vertices then follow without a break
    // between rows, each number 16 characters wide with eight decimals and one space between
    // numbers.
    std::string expected = "Grid\r\n3 4\r\n";
    const char* rows[] = {"      0.00000000       0.00000000       0.00000000",
                          "      1.00000000       0.50000000      -0.25000000",
                          "      2.00000000       1.00000000      -0.50000000",
                          "      3.00000000       1.50000000      -0.75000000",
                          "      4.00000000       2.00000000      -1.00000000",
                          "      5.00000000       2.50000000      -1.25000000",
                          "      6.00000000       3.00000000      -1.50000000",
                          "      7.00000000       3.50000000      -1.75000000",
                          "      8.00000000       4.00000000      -2.00000000",
                          "      9.00000000       4.50000000      -2.25000000",
                          "     10.00000000       5.00000000      -2.50000000",
                          "     11.00000000       5.50000000      -2.75000000"};
    for (const char* r : rows)
        expected += std::string(r) + "\r\n";
    EXPECT_EQ(Written(1, true), expected) << "format 1 has no header, even when asked";
}

TEST_F(QuadMeshFilterTest, DeckPatchesHeaderAndFooter) {
    // No qualifying mesh: the header and footer alone, byte for byte.
    const std::string wrapped = Written(2, true);
    // rfind with position 0 can match at the very start alone, so this is a test of how the text
    // begins.
    EXPECT_EQ(wrapped.rfind(" BOILERPLATE MINIMUM FILE\r\n &BINP2   LSTINP=2,", 0), 0u);
    EXPECT_NE(wrapped.find("\r\n\t\tWRX=0.0,     WRY=0.0,     WRZ=0.0,                                &END\r\n"),
              std::string::npos);
    EXPECT_NE(wrapped.find("\r\n &BINP8B  DXMAX=0.0,   DYMAX=0.0,   DZMAX=0.0,  \r\n"), std::string::npos);
    const std::string footer =
        "\r\n\r\n &WAKE1   IDWAK=0,              IFLXW=0,        ITRFTZ=1,       INTRW=1,          &END\r\n"
        "\r\n &ONSTRM  NONSL =0        KPSL = 0,                             &END\r\n"
        " &VS1     NVOLR= 0,       NVOLC= 0,                             &END\r\n"
        " &SLIN1   NSTLIN=0,                                             &END\r\n\r\n";
    // Without this the unsigned subtraction below would wrap on a short text and substr would
    // throw.
    ASSERT_GE(wrapped.size(), footer.size());
    EXPECT_EQ(wrapped.substr(wrapped.size() - footer.size()), footer);
    // 33 line ends in all. The footer text above holds eight; the first of them counts with the
    // header's 26.
    EXPECT_EQ(Count(wrapped, "\r\n"), 26 + 7);
    EXPECT_EQ(Count(wrapped, "&PATCH1"), 0);

    MeshClass* grid = AddGrid(3, 2, "Grid");
    const std::string deck = Written(2, false);
    EXPECT_EQ(deck.find("BOILERPLATE"), std::string::npos);
    // Without the header the deck opens with the patch. The first section holds the two points of
    // row one, vertices 0 and 1, and closes with its own &BPNODE.
    EXPECT_EQ(deck.rfind(" &PATCH1 IDPAT = 2, IREV = -1, MAKE = 0,\r\n"
                         "        KCOMP = 0, KASS = 0, IPATSYM = 0, IPATCOMP = 0, &END\r\n Grid\r\n"
                         " &SECT1 STX = 0.0, STY = 0.0, STZ = 0.0, SCALE = 1.0,\r\n"
                         "      ALF = 0.0, THETA = 0.0, INMODE = 4,\r\n"
                         "      TNODS = 0, TNPS = 0, TINTS = 0, &END\r\n"
                         "    0.0000     0.0000     0.0000\r\n"
                         "    1.0000     0.5000    -0.2500\r\n"
                         " &BPNODE TNODE = 3, TNPC = 0, TINTC = 0, &END\r\n",
                         0),
              0u)
        << deck;
    // Three rows give three sections. TNODS is 0 on the first two and 5 on the last, where the
    // patch ends with vertex 5 at (5, 2.5, -1.25).
    EXPECT_EQ(Count(deck, "&SECT1"), 3);
    EXPECT_EQ(Count(deck, "TNODS = 0,"), 2);
    EXPECT_EQ(Count(deck, "TNODS = 5,"), 1);
    EXPECT_NE(deck.find("    5.0000     2.5000    -1.2500\r\n &BPNODE"), std::string::npos);
    grid->Flipped = 1;
    EXPECT_NE(Written(2, false).find("IREV = 0,"), std::string::npos);
}

TEST_F(QuadMeshFilterTest, WhichMeshesAreWrittenWithHowManyRows) {
    struct Row {
        const char* what;
        // Kept as a function because the document is cleared before each row: a mesh built along
        // with the table would no longer be in the document when it is exported.
        std::function<void()> make;
        int listings;      // meshes in the point listing
        int points;        // point lines of the listing
        int deckPoints;    // point lines of the deck
    };
    // The mesh has four vertices in both uses and differs in its assigned points, so their number
    // decides: 4 gives a 2 x 2 patch, 3 gives nothing. Their positions do not matter here and are
    // all zero.
    const auto planeMesh = [](int32_t points) {
        MeshClass* m = AddMesh(MESH_PLAIN, 4, "Plane");
        std::vector<Pt3D> p(static_cast<size_t>(points), Pt3D(0, 0, 0));
        m->AssignPts(p.data(), points);
    };
    // The size of -1e300 fits no integer type, and converting it to one is undefined in C++, so it
    // has to be turned down while it is still a floating-point value. The short grid differs: its
    // 10 vertices are listed, but 3 x 4 needs 12 and no patch is written.
    const std::vector<Row> rows = {
        {"a plain mesh of four points: 2 x 2", [&] { planeMesh(4); }, 1, 4, 4},
        {"a plain mesh of another count: not at all", [&] { planeMesh(3); }, 0, 0, 0},
        {"a mesh from curves with a vertex count off its rows",
         [&] {
             // Two linked curves make two rows. Seven vertices over two rows give three whole
             // columns, so the deck gets 2 x 3 = 6 points while the listing keeps all 7.
             MeshClass* m = AddMesh(MESH_CURVES_SPACED, 7, "Curves");
             for (int i = 0; i < 2; ++i) {
                 auto* c = new LineClass(Pt3D(0, i, 0), Pt3D(1, i, 0));
                 DocEntities()->Add(c);
                 LinkMgr::AddLink(c, m, LINK_CMESH, 0, 1);
             }
         },
         1, 7, 6},
        {"a mesh from curves without its curves", [&] { AddMesh(MESH_CURVES_SPACED, 6, "Alone"); }, 0, 0, 0},
        {"a grid with fewer vertices than rows x columns: listed, no deck",
         [&] { AddGrid(3, 4, "Short", 10); }, 1, 10, 0},
        {"a grid with a size that is no count", [&] { AddGrid(3, 4, "Odd")->SampleCount = -1e300; }, 0, 0, 0},
        {"a hidden mesh", [&] { AddGrid(2, 2, "Hidden")->Header.shown = 0; }, 0, 0, 0},
        {"another subtype", [&] { AddMesh(MESH_EXTRUSION, 4, "Extruded"); }, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        DocEntities()->Clear(true);
        r.make();
        const std::string listing = Written(1, false);
        const std::string deck = Written(2, false);
        // Point lines: three numbers of 16 characters in the listing, of 10 in the deck.
        EXPECT_EQ(LinesOfLength(listing, 3 * 16 + 2), r.points);
        // Taking the name and size lines off leaves the point lines, so an extra line of some
        // other length is caught here and not by LinesOfLength.
        EXPECT_EQ(Count(listing, "\r\n") - 2 * r.listings, r.points) << "a name and a size line each";
        EXPECT_EQ(LinesOfLength(deck, 3 * 10 + 2), r.deckPoints);
        EXPECT_EQ(Count(deck, "&PATCH1"), r.deckPoints ? 1 : 0);
    }
}

TEST_F(QuadMeshFilterTest, OnlyTheMarkedMeshesWithTheSelectionFlag) {
    AddGrid(2, 2, "Unmarked");
    AddGrid(2, 2, "Marked")->SetHighlighted(1);
    const std::string s = Written(1, false, 1);
    EXPECT_EQ(s.find("Unmarked"), std::string::npos);
    // The capital M keeps this from matching inside Unmarked.
    EXPECT_NE(s.find("Marked\r\n2 2\r\n"), std::string::npos);
}

TEST_F(QuadMeshFilterTest, OptionsOnTheExportPageAndTheirSettings) {
    qenMeshFilterC filter(&owner, page.get());
    EXPECT_EQ(filter.BuildOptionControls(1), 0) << "no import options";
    ASSERT_EQ(filter.BuildOptionControls(0), 1);
    EXPECT_EQ(filter.Format(), 1) << "the load default";
    // Controls 1700 to 1702 go with formats 1 to 3, and 1703 is the header box.
    EXPECT_TRUE(page->ById(1700)->checked);
    EXPECT_FALSE(page->ById(1702)->enabled);
    EXPECT_FALSE(page->ById(1703)->enabled) << "the header box only with the deck";
    page->SetChecked(filter.Control(1701), true);
    filter.OnOptionEvent(1701, qenMeshFilterC::kClickReason);
    EXPECT_TRUE(page->ById(1703)->enabled);
    page->SetChecked(filter.Control(1703), true);
    filter.OnOptionEvent(98, 1280);
    EXPECT_EQ(filter.Format(), 2);
    EXPECT_TRUE(filter.HeaderAndFooter());
    filter.SaveSettings();

    // A stored third format: its button checked and disabled, and no mesh records written.
    {
        // The block ends the IniFile's life before the next filter reads the same file. The
        // section is the filter's description, and the header setting saved above stays in place,
        // which is why box 1703 comes up checked.
        IniFile ini(page->file);
        ini.SetINT16("*.QM", "QuadFormat", 3);
    }
    RecordingPage again(page->file);
    qenMeshFilterC reread(&owner, &again);
    ASSERT_EQ(reread.BuildOptionControls(0), 1);
    EXPECT_EQ(reread.Format(), 3);
    EXPECT_TRUE(again.ById(1702)->checked);
    EXPECT_FALSE(again.ById(1702)->enabled);
    EXPECT_TRUE(again.ById(1703)->checked);
    AddGrid(2, 2, "Grid");
    const std::string path = Temp().path().string() + "/third.qm";
    ASSERT_EQ(reread.Export(FileSpec(path.c_str())), 1);
    // The file is made but stays empty: with format 3 neither the qualifying grid nor the checked
    // header puts anything in it.
    EXPECT_EQ(ReadFileBytes(path), "");
    // A file that cannot be made.
    EXPECT_EQ(reread.Export(FileSpec((Temp().path().string() + "/no/such.qm").c_str())), 0);
}

TEST_F(QuadMeshFilterTest, TheListsOfferItOnlyUnderOptionB) {
    for (const bool optionB : {false, true}) {
        ProductTable::SetOptionsForTest(false, optionB);
        // A new owner for each pass, so filters listed in the first pass do not count in the
        // second.
        RecordingOwner lists;
        RecordingPage f("f.ini"), a("a.ini");
        FILTER_BuildLists(&lists, &lists.format, &lists.application, &f, &a, false);
        int quad = 0;
        for (const qenFileFilterC* filter : lists.format)
            quad += filter->Description() == "*.QM" ? 1 : 0;
        EXPECT_EQ(quad, optionB ? 1 : 0);
    }
}

}  // namespace
}  // namespace zdtest
