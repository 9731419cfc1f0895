// STL files and the document: the binary and ASCII writers (layout, triangles, normals, units,
// what is left untouched), the reader (forms, refusals, units, blocks), the STL filter's
// options and undo step, and exported files read back by Open CASCADE's STL parser and, when
// installed, by FreeCAD.
#include "model/model_test_support.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "common/scripted_alerts.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "facets/facet_cache.h"
#include "files/file_progress.h"
#include "files/filters/stl_filter.h"
#include "files/import_helpers.h"
#include "files/sat_files.h"
#include "files/stl_files.h"
#include "filter_fakes.h"
#include "kernel/exchange/stl_reader.h"
#include "model/gei_entity.h"
#include "model/mesh_arrays.h"
#include "model/mesh_class.h"
#include "prefs/prefs_store.h"

namespace {

// Binary mode keeps CR LF pairs and all other bytes as they are on disk, which the layout checks
// depend on. A file that can't be opened gives an empty string, so a comparison with expected
// contents fails instead of throwing.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Copies the four bytes because a float in a binary STL file need not be aligned: records are 50
// bytes long, so the second one starts at byte 134. The bytes are taken in the host's order, which
// must be little-endian to match the file. The caller makes sure that offset + 4 lies within the
// string.
float FloatAt(const std::string& bytes, size_t offset) {
    float f = 0;
    std::memcpy(&f, bytes.data() + offset, 4);
    return f;
}

// Builds the number from the highest byte down, so the result doesn't depend on the host's byte
// order: 02 00 00 00 gives 2. The cast to unsigned char keeps a byte above 127 from being
// sign-extended into the upper bits.
uint32_t U32At(const std::string& bytes, size_t offset) {
    uint32_t n = 0;
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(bytes[offset + size_t(i)]);
    return n;
}

// The counterpart of FloatAt: four bytes in the host's order, with no padding between values.
void PutFloat(std::string& s, float f) {
    char b[4];
    std::memcpy(b, &f, 4);
    s.append(b, 4);
}

// A binary file of the triangles (nine floats each) whose header says `headerCount`.
std::string BinaryFile(const std::vector<std::vector<float>>& triangles, uint32_t headerCount) {
    // The layout is 80 header bytes, a four-byte count with the low byte first, then 50 bytes per
    // triangle: 12 for the normal, 36 for the corners, 2 for the attribute. One triangle thus
    // makes 134 bytes. The count is taken from the argument and not from the list, so a test can
    // make the two disagree.
    std::string s(80, 'h');
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((headerCount >> (8 * i)) & 0xFF));
    for (const auto& t : triangles) {
        for (int i = 0; i < 3; ++i)
            PutFloat(s, 9.0f);  // a normal the reader must not use
        for (float v : t)
            PutFloat(s, v);
        s += "  ";
    }
    return s;
}

// The mesh's own answer to a question for faceting parameters: scripted OK or Cancel.
class ScriptedMeshQuestion : public StlMeshQuestion {
public:
    // Installing returns the question that was in place before, and the destructor puts it back.
    // Objects of this class must therefore end in the reverse order of their creation, as local
    // variables do.
    ScriptedMeshQuestion() { before_ = STL_InstallMeshQuestion(this); }
    ~ScriptedMeshQuestion() override { STL_InstallMeshQuestion(before_); }
    // The count goes up and the tolerance is set whatever the answer is, so a test can tell a
    // question answered with Cancel from one that was never asked.
    bool Ask(EntData*, int16_t, FacetParams* params) override {
        ++asked;
        params->normalTolerance = 10.0;
        return answer;
    }
    bool answer = true;
    int asked = 0;

private:
    StlMeshQuestion* before_ = nullptr;
};

class StlFilesTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // The unit is a shared preference, so it is set before each test and not left to what an
        // earlier one chose. The tests that expect coordinates without scaling rely on this value.
        gPrefsStore->UnitGroup()->SetUnitType(1);  // inches
    }
    std::string PathOf(const char* name) const { return Temp().path().string() + "/" + name; }
    // An entity marked as deleted can still stand in the document's list, so counting the list
    // elements would be wrong after an undo. The result keeps the list's order, which the tests on
    // several meshes compare by index.
    static std::vector<EntData*> Entities() {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255))
                out.push_back(e->entity);
        return out;
    }
    // A mesh of one quad face (0,0,0) (4,0,0) (4,3,0) (0,3,0).
    static MeshClass* AddQuadMesh(const char* name = nullptr) {
        auto* m = new MeshClass();
        m->AddQuad(Pt3D(0, 0, 0), Pt3D(4, 0, 0), Pt3D(4, 3, 0), Pt3D(0, 3, 0));
        // A mesh left without a name appears in the ASCII file as "solid ascii"; a name given here
        // takes the place of that word.
        if (name) {
            ImpResult r = 0;
            ImpSetName(&r, m, name);
        }
        DocEntities()->Add(m);
        return m;
    }
    // The body is released from its smart pointer and handed over, so the caller must not use it
    // afterwards. The check is an EXPECT because an ASSERT can't be used in a function that
    // returns a value.
    static EntData* AddSolid(BodyPtr body) {
        EXPECT_EQ(GEI_BuildSolidFromBody(body.release()), 1);
        return DocEntities()->GetLastEnt();
    }
    // Splits at CR LF alone, so a lone LF would stay inside a line. A CR LF at the very end adds
    // no empty line: "a", CR LF, "b", CR LF gives two lines, and the exact line counts depend on
    // that.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find("\r\n", at);
            out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos)
                break;
            at = end + 2;
        }
        return out;
    }
};

} // namespace

// ---- writers --------------------------------------------------------------------------------

TEST_F(StlFilesTest, BinaryFileLayoutQuadSplitAndUnits) {
    // The model's coordinates are in inches and the file's are in the preferred unit: with unit 4,
    // the quad's corner at x = 4 must be written as 101.6.
    const struct {
        int16_t unit;
        float scale;
    } cases[] = {{1, 1.0f}, {4, 25.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        gPrefsStore->UnitGroup()->SetUnitType(c.unit);
        // The document outlives one pass of the loop; without this, the second pass would write
        // the first pass's quad as well and count four triangles.
        DocEntities()->Clear(true);
        AddQuadMesh();
        // A degenerate face (two corners on one point) is neither written nor counted.
        auto* flat = new MeshClass();
        MeshFace degenerate;
        // Corners 0 and 1 have different indices but the same coordinates, so the writer has to
        // compare points to find that this face has no area.
        flat->SetVertices(std::vector<Pt3D>{Pt3D(0, 0, 0), Pt3D(0, 0, 0), Pt3D(1, 1, 0)}.data(), 3);
        flat->SetNormals(std::vector<Pt3D>{Pt3D(0, 0, 1)}.data(), 1);
        degenerate.vertex[0] = 0, degenerate.vertex[1] = 1, degenerate.vertex[2] = 2;
        degenerate.normal[0] = degenerate.normal[1] = degenerate.normal[2] = 0;
        flat->AssignFaces(&degenerate, 1);
        DocEntities()->Add(flat);

        const std::string path = PathOf("quad.stl");
        ASSERT_EQ(StlWriteBinary(FileSpec(path.c_str()), 2), 1);
        const std::string bytes = Slurp(path);
        // Two records after the 84-byte head make 184 bytes. Had the flat face been written too,
        // the size would be 234 and the count 3.
        ASSERT_EQ(bytes.size(), 84u + 50u * 2u);
        EXPECT_EQ(U32At(bytes, 80), 2u);
        EXPECT_EQ(bytes.compare(0, 11, "Created by "), 0);
        // The header's text is filled up with blanks to its full 80 bytes and not with zero bytes;
        // byte 79 is the last one before the count.
        EXPECT_EQ(bytes.substr(0, 80).find('\0'), std::string::npos);
        EXPECT_EQ(bytes[79], ' ');
        // (0, 1, 2) then (2, 3, 0).
        const float expected[2][9] = {{0, 0, 0, 4, 0, 0, 4, 3, 0}, {4, 3, 0, 0, 3, 0, 0, 0, 0}};
        for (size_t t = 0; t < 2; ++t) {
            // Records start at 84 and 134. Within a record, the normal's z is at 8, the nine
            // corner coordinates run from 12 to 47, and the attribute bytes are 48 and 49. Only
            // the size of the normal's z is checked here, not its sign.
            const size_t record = 84 + 50 * t;
            EXPECT_FLOAT_EQ(std::fabs(FloatAt(bytes, record + 8)), 1.0f);
            for (size_t k = 0; k < 9; ++k)
                EXPECT_NEAR(FloatAt(bytes, record + 12 + 4 * k), expected[t][k] * c.scale, 1e-4)
                    << t << " " << k;
            EXPECT_EQ(bytes[record + 48], ' ');
            EXPECT_EQ(bytes[record + 49], ' ');
        }
    }
}

TEST_F(StlFilesTest, AsciiBlocksNamesLineEndsNumbersAndNormals) {
    AddQuadMesh();
    // The name is longer than the writer's limit; the file must hold its first 48 characters,
    // which end in "forty-eight ch".
    AddQuadMesh("a name that is rather longer than forty-eight characters in all");
    // A triangle whose vertex normals point down although its winding points up: the facet
    // normal follows the vertex normals.
    auto* inward = new MeshClass();
    MeshFace face;
    inward->SetVertices(std::vector<Pt3D>{Pt3D(0, 0, 1), Pt3D(1, 0, 1), Pt3D(0, 1, 1)}.data(), 3);
    inward->SetNormals(std::vector<Pt3D>{Pt3D(0, 0, -1)}.data(), 1);
    face.vertex[0] = 0, face.vertex[1] = 1, face.vertex[2] = 2;
    face.normal[0] = face.normal[1] = face.normal[2] = 0;
    inward->AssignFaces(&face, 1);
    DocEntities()->Add(inward);

    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    // The pointer from setlocale may no longer hold this text after the next call, so the name is
    // copied before the locale is changed.
    const std::string saved = before ? before : "C";
    // German numbers have a decimal comma, so this shows whether the writer lets the locale into
    // the file. If the locale is missing, setlocale returns null and changes nothing, and the
    // remaining checks still hold.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    const std::string path = PathOf("three.stl");
    const int16_t written = StlWriteAscii(FileSpec(path.c_str()), 2);
    // The locale is restored before the first ASSERT, so that a failed write can't leave German
    // numbers to the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(written, 1);
    if (!german)
        std::cerr << "note: de_DE.UTF-8 is not installed; numbers checked in the C locale\n";

    const std::string text = Slurp(path);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(text.find(','), std::string::npos);
    // Every line ends in CR LF: no LF without its CR.
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << i;
        }
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 16u + 16u + 9u);
    EXPECT_EQ(lines[0], "solid ascii");
    // The three numbers read locale-free, whatever locale the suite runs in.
    const auto normalOf = [&](size_t line) {
        // The line is 14 characters of words and blanks, three numbers of nine characters and two
        // separators, 43 in all. A number such as 1.000000 needs eight, so the ninth leaves room
        // for a minus sign and the downward normal gives a line of the same length.
        EXPECT_EQ(lines[line].size(), 14u + 9u * 3 + 2) << lines[line];
        std::istringstream in(lines[line]);
        in.imbue(std::locale::classic());
        std::string facet, normal;
        float x = 0, y = 0, z = 0;
        in >> facet >> normal >> x >> y >> z;
        EXPECT_TRUE(in && facet == "facet" && normal == "normal") << lines[line];
        return std::vector<float>{x, y, z};
    };
    EXPECT_EQ(normalOf(1), (std::vector<float>{0, 0, 1}));
    // The second facet of the first quad: one line for the solid and seven for the first facet
    // come before it.
    EXPECT_EQ(normalOf(8), (std::vector<float>{0, 0, 1}));
    EXPECT_EQ(lines[2], "  outer loop");
    EXPECT_EQ(lines[3], "   vertex   0.000000  0.000000  0.000000");
    EXPECT_EQ(lines[4], "   vertex   4.000000  0.000000  0.000000");
    EXPECT_EQ(lines[6], "  endloop");
    EXPECT_EQ(lines[7], " endfacet");
    EXPECT_EQ(lines[15], "endsolid");
    EXPECT_EQ(lines[16], "solid a name that is rather longer than forty-eight ch");
    EXPECT_EQ(lines[32], "solid ascii");
    EXPECT_EQ(normalOf(33), (std::vector<float>{0, 0, -1}));
}

TEST_F(StlFilesTest, NothingToWriteOrCancelLeavesTheTargetUntouched) {
    const std::string path = PathOf("keep.stl");
    // Both parts are needed before each attempt: a successful write replaces the file's contents,
    // and the list of message boxes would otherwise still hold those of the attempt before.
    const auto reset = [&] {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << "old contents";
        MessageBox_Reset();
    };
    // Nothing selected in mode 3, nothing at all in mode 2: the two messages.
    AddQuadMesh();
    // The order matters. The first case needs the quad in the document but not selected; the
    // second then clears the document, which leaves it empty for what follows.
    const struct {
        int16_t mode;
        bool empty;
        uint32_t text;
    } none[] = {{3, false, 836}, {2, true, 837}};
    for (const auto& c : none) {
        SCOPED_TRACE(c.text);
        if (c.empty)
            DocEntities()->Clear(true);
        reset();
        EXPECT_EQ(StlWriteBinary(FileSpec(path.c_str()), c.mode), 0);
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MSGBOX_Questions()[0].text, FILE_MessageText(c.text));
        EXPECT_EQ(MSGBOX_Questions()[0].title, FILE_MessageText(838));
        EXPECT_EQ(Slurp(path), "old contents");
    }

    // Meshes alone are written without the question; a solid asks, and Cancel writes nothing.
    ScriptedMeshQuestion question;
    AddQuadMesh();
    reset();
    EXPECT_EQ(StlWriteAscii(FileSpec(path.c_str()), 2), 1);
    EXPECT_EQ(question.asked, 0);
    // The quad is still in the document beside the solid. Cancel on the solid's question gives up
    // the whole export, so the mesh isn't written either, and no message box appears.
    AddSolid(Block(0, 0, 0, 1, 2, 3));
    question.answer = false;
    reset();
    EXPECT_EQ(StlWriteAscii(FileSpec(path.c_str()), 2), 0);
    EXPECT_EQ(question.asked, 1);
    EXPECT_EQ(Slurp(path), "old contents");
    EXPECT_TRUE(MSGBOX_Questions().empty());
}

// Open CASCADE's STL parser reads the exported solid back: the triangle count and the box.
TEST_F(StlFilesTest, ExportedSolidIsReadBackByOpenCascade) {
    ScriptedMeshQuestion question;
    // The two shapes supply opposite ends of the expected box: the quad lies at z = 0 and reaches
    // the origin, which gives the low corner, and the block's far corner (4, 6, 8) gives the high
    // one. Leaving out either shape would change the box.
    AddSolid(Block(1, 2, 3, 4, 6, 8));
    AddQuadMesh();
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary);
        const std::string path = PathOf(binary ? "peer_b.stl" : "peer_a.stl");
        ASSERT_EQ(binary ? StlWriteBinary(FileSpec(path.c_str()), 2)
                         : StlWriteAscii(FileSpec(path.c_str()), 2), 1);
        std::vector<StlTriangles> blocks;
        if (binary) {
            const std::string bytes = Slurp(path);
            blocks.emplace_back();
            // The count is taken from the exported file itself, so a wrong count there would show
            // up in the triangle total below.
            ASSERT_TRUE(KernelStl_ReadBinary(bytes, U32At(bytes, 80), &blocks[0]));
        } else {
            ASSERT_TRUE(KernelStl_ReadAsciiBlocks(path, &blocks));
        }
        // The binary form has one list of triangles for the whole document, while the ASCII form
        // keeps a block for each of the two entities.
        ASSERT_EQ(blocks.size(), binary ? 1u : 2u);
        size_t triangles = 0;
        // The limits start far outside the model, so the first corner replaces them. The corners
        // are one flat list x, y, z, x, y, z, and the index modulo 3 picks the axis.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const StlTriangles& b : blocks) {
            triangles += b.Count();
            for (size_t i = 0; i < b.corners.size(); ++i) {
                lo[i % 3] = std::min(lo[i % 3], b.corners[i]);
                hi[i % 3] = std::max(hi[i % 3], b.corners[i]);
            }
        }
        EXPECT_EQ(triangles, 12u + 2u);  // a box is 6 faces of two triangles
        const float wantLo[3] = {0, 0, 0}, wantHi[3] = {4, 6, 8};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[k], wantLo[k], 1e-6);
            EXPECT_NEAR(hi[k], wantHi[k], 1e-6);
        }
        if (binary) {
            EXPECT_EQ(Slurp(path).size(), 84u + 50u * triangles);
        }
    }
}

// FreeCAD's mesh module counts the facets of both forms (skipped when it is not installed).
TEST_F(StlFilesTest, ExportedFileIsReadByFreeCad) {
    if (std::system("command -v freecadcmd >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "freecadcmd is not installed";
    ScriptedMeshQuestion question;
    AddSolid(Block(0, 0, 0, 1, 1, 1));
    for (bool binary : {true, false}) {
        SCOPED_TRACE(binary);
        const std::string path = PathOf(binary ? "fc_b.stl" : "fc_a.stl");
        ASSERT_EQ(binary ? StlWriteBinary(FileSpec(path.c_str()), 2)
                         : StlWriteAscii(FileSpec(path.c_str()), 2), 1);
        const std::string script = PathOf("count.py"), out = PathOf("count.txt");
        // The script puts the count in a file of its own because the program's output is thrown
        // away, and other messages could be mixed into it.
        std::ofstream(script) << "import Mesh\nm = Mesh.Mesh('" << path << "')\nopen('" << out
                              << "', 'w').write(str(m.CountFacets))\n";
        // Both passes use the same output name. Without the removal, the "12" of the first pass
        // would let the second one succeed even if its script never ran.
        std::filesystem::remove(out);
        // With HOME set to the test's own directory, whatever the program reads or stores under
        // the home directory stays apart from the user's settings.
        const std::string command = "HOME=" + Temp().path().string() + " freecadcmd '" + script +
                                    "' >/dev/null 2>&1";
        std::system(command.c_str());
        EXPECT_EQ(Slurp(out), "12");
    }
}

// ---- reader ---------------------------------------------------------------------------------

TEST_F(StlFilesTest, BinaryFilesAreReadOrRefusedBySize) {
    const std::vector<float> t = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // One whole record needs 134 bytes. The cut file has 120 + 10 = 130 and is refused, as is the
    // bare head of 84. The last file claims 7 triangles but its 184 bytes hold (184 - 84) / 50 =
    // 2, so it is read with a notice. Its changed byte 90 lies in the first record's normal and
    // leaves the corners as they were.
    const struct {
        const char* what;
        std::string bytes;
        int16_t answer;
        size_t meshes;
        std::vector<uint32_t> texts;  // the message boxes' texts
    } cases[] = {
        {"one triangle", BinaryFile({t}, 1), 1, 1, {}},
        {"head only", BinaryFile({}, 0), 0, 0, {3728}},
        {"cut record", BinaryFile({t}, 1).substr(0, 120) + std::string(10, '\xff'), 0, 0, {3728}},
        {"count disagrees", std::string(BinaryFile({t, t}, 7)).replace(90, 1, "\xff"), 1, 1, {3729}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        const std::string path = PathOf("in.stl");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        MessageBox_Reset();
        EXPECT_EQ(StlRead(FileSpec(path.c_str()), 0), c.answer);
        EXPECT_EQ(Entities().size(), c.meshes);
        ASSERT_EQ(MSGBOX_Questions().size(), c.texts.size());
        for (size_t i = 0; i < c.texts.size(); ++i) {
            // The message may hold more than the fixed text, so the check looks for that text
            // anywhere in it. The refusal must also begin with the file's name without its
            // directory.
            EXPECT_NE(MSGBOX_Questions()[i].text.find(FILE_MessageText(c.texts[i])), std::string::npos);
            EXPECT_EQ(MSGBOX_Questions()[i].title, FILE_MessageText(3727));
            if (c.texts[i] == 3728) {
                EXPECT_EQ(MSGBOX_Questions()[i].text.rfind("in.stl ", 0), 0u);
            }
        }
    }
}

// FreeCAD's ASCII file of a meshed cylinder with one vertex line cut short (line 236): the
// file is refused with the line's number and the open document stays as it was; asked to,
// the reader drops the damaged facet alone and says how many it dropped.
TEST_F(StlFilesTest, ADamagedAsciiFileIsRefusedWithItsLine) {
    const std::string path = zdtest::FixturePath("stl/damaged_ascii.stl");
    AddQuadMesh();
    // The quad stands for an open document with content; the refusal must leave this count as it
    // is, and the later tolerant read must raise it by one.
    const size_t before = Entities().size();
    MessageBox_Reset();
    EXPECT_EQ(StlRead(FileSpec(path.c_str()), 0), 0);
    EXPECT_EQ(Entities().size(), before);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text.rfind("damaged_ascii.stl " + FILE_MessageText(5789) + " 236 (", 0), 0u)
        << MSGBOX_Questions()[0].text;

    const struct {
        const char* what;
        std::string text;
        size_t line, skipped, triangles;
    } cases[] = {
        {"whole", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\n"
                  "endloop\nendfacet\nendsolid a\n", 0, 0, 1},
        {"no endsolid at the end", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                   "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n", 0, 0, 1},
        {"a facet cut short by the next", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                          "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
                                          "vertex 0 1 0\nendloop\nendfacet\nendsolid\n", 5, 1, 1},
        {"a cut file", "solid a\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0", 5, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = PathOf("case.stl");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        std::vector<StlTriangles> blocks;
        StlAsciiDamage damage;
        // The strict read succeeds exactly for the texts without damage, and it reports the line
        // where it stopped.
        EXPECT_EQ(KernelStl_ReadAsciiBlocks(file, &blocks, false, &damage), c.line == 0);
        EXPECT_EQ(damage.line, c.line);
        // Emptied so that the total below counts the triangles of the tolerant read alone.
        blocks.clear();
        // The tolerant read succeeds even when no facet is left, as with the cut file; a caller
        // learns what was lost from skippedFacets and not from the answer.
        ASSERT_TRUE(KernelStl_ReadAsciiBlocks(file, &blocks, true, &damage));
        EXPECT_EQ(damage.skippedFacets, c.skipped);
        size_t triangles = 0;
        for (const StlTriangles& b : blocks)
            triangles += b.Count();
        EXPECT_EQ(triangles, c.triangles);
    }

    MessageBox_Reset();
    // The third argument asks for the tolerant read. The rest of the file becomes one mesh, and
    // the single message gives the number of dropped facets and the damaged line.
    EXPECT_EQ(StlRead(FileSpec(path.c_str()), 0, true), 1);
    EXPECT_EQ(Entities().size(), before + 1);
    ASSERT_EQ(MSGBOX_Questions().size(), 1u);
    EXPECT_EQ(MSGBOX_Questions()[0].text, "damaged_ascii.stl: 1 " + FILE_MessageText(5790) + " 236");
}

TEST_F(StlFilesTest, DamagedFilesAddNothing) {
    // An answer of 1 doesn't promise a mesh: an empty file and a lone "solid" line are read
    // without complaint and add nothing. The last header claims 4294967295 triangles, over 214 GB
    // of records, in a file of 134 bytes. Its changed byte 100 is the low byte of the first
    // corner's y, which becomes about 3.6e-43, so the triangle keeps its area.
    const struct {
        const char* what;
        std::string bytes;
        int16_t answer;
    } cases[] = {
        {"empty", "", 1},
        {"solid line only", "solid x\n", 1},
        {"a cut line at the end", "solid triM\n f", 0},
        {"words where numbers belong", "solid x\nfacet normal a b c\nouter loop\nvertex x y z\n"
                                      "vertex\nvertex 1\nendloop\nendfacet\nendsolid\n", 0},
        {"huge count, one record", std::string(BinaryFile({{0, 0, 0, 1, 0, 0, 0, 1, 0}}, 0xFFFFFFFFu))
                                       .replace(100, 1, "\xff"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        const std::string path = PathOf("damaged.stl");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        MessageBox_Reset();
        EXPECT_EQ(StlRead(FileSpec(path.c_str()), 0), c.answer);
        // The huge count gives its one record (the size wins); the others give no mesh.
        EXPECT_EQ(Entities().size(), std::string(c.what) == "huge count, one record" ? 1u : 0u);
    }
    DocEntities()->Clear(true);
    // A file that doesn't exist answers 0 and, like the damaged ones, leaves the document empty.
    EXPECT_EQ(StlRead(FileSpec(PathOf("missing.stl").c_str()), 0), 0);
    EXPECT_TRUE(Entities().empty());
}

TEST_F(StlFilesTest, UnitsScaleBinaryCoordinatesOnly) {
    const std::vector<float> t = {10, 0, 0, 0, 20, 0, 0, 0, 30};
    const std::string binary = PathOf("b.stl"), ascii = PathOf("a.stl");
    std::ofstream(binary, std::ios::binary) << BinaryFile({t}, 1);
    std::ofstream(ascii) << "solid x\nfacet normal 9 9 9\nouter loop\nvertex 10 0 0\nvertex 0 20 0\n"
                            "vertex 0 0 30\nendloop\nendfacet\nendsolid x\n";
    // The factors turn the file's unit into the document's inches: 1 / 25.4 for unit 2, 12 for
    // unit 1. The cases must stay in this order, since unit 9 relies on the read with unit 2 just
    // before it. The ASCII file is given unit 4 and still keeps its numbers.
    const struct {
        const std::string* path;
        int16_t units;
        float factor;
    } cases[] = {{&binary, 2, 0.03937008f}, {&binary, 9, 0.03937008f},  // 9 keeps the last one
                 {&binary, 1, 12.0f},       {&ascii, 4, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + *c.path);
        DocEntities()->Clear(true);
        ASSERT_EQ(StlRead(FileSpec(c.path->c_str()), c.units), 1);
        ASSERT_EQ(Entities().size(), 1u);
        auto* mesh = dynamic_cast<MeshClass*>(Entities()[0]);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->VertexCount, 3);
        // The comparison is exact: both sides must be the same float product, so a factor that
        // differs in its last bit would fail here.
        EXPECT_EQ(mesh->Vertices[0].x, 10.0f * c.factor);
        EXPECT_EQ(mesh->Vertices[1].y, 20.0f * c.factor);
        EXPECT_EQ(mesh->Vertices[2].z, 30.0f * c.factor);
        // The normal comes from the points, never from the file.
        EXPECT_GT(mesh->Normals[0].x, 0.0f);
        // Both files state a normal made of nines. The three points give (6, 3, 2) / 7, so x is
        // about 0.857 whatever the scale, and the limits 0 and 1 tell this from a value copied out
        // of the file.
        EXPECT_LT(mesh->Normals[0].x, 1.0f);
    }
}

TEST_F(StlFilesTest, AsciiBlocksBecomeMeshesOfTheirOwn) {
    // The facet's lines are indented and end in a plain LF, unlike the CR LF lines of the
    // project's own writer, so the reader is tested on both habits of other programs.
    const std::string facet = "  facet normal 0 0 1\n   outer loop\n    vertex 0 0 0\n"
                              "    vertex 1 0 0\n    vertex 0 1 0\n   endloop\n  endfacet\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<int32_t> faces;  // per mesh
    } cases[] = {
        {"two solids", "solid a\n" + facet + facet + "endsolid a\nsolid b\n" + facet + "endsolid b\n",
         {2, 1}},
        {"no endsolid", "solid a\n" + facet + facet, {2}},
        // The last line without its line end (the parser once read past it).
        {"no last line end", "solid a\n" + facet + "endsolid a", {1}},
        // Bytes above 127 among bytes 84 ... 211, in the solid's name.
        {"name not plain ASCII",
         "solid " + std::string(80, ' ') + "T\xc3\xbcr \xc3\xbc\xc3\xbc\n" + facet + "endsolid\n", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocEntities()->Clear(true);
        const std::string path = PathOf("blocks.stl");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        // The bytes are checked before the read, because a text taken for binary would be cut into
        // 50-byte records. The letters above 127 in the name must not tip that decision.
        EXPECT_FALSE(StlIsBinary(c.text));
        ASSERT_EQ(StlRead(FileSpec(path.c_str()), 0), 1);
        const std::vector<EntData*> meshes = Entities();
        // The meshes come in the order of the file's blocks. The first case has 2 and 1 faces, so
        // swapped blocks or blocks merged into one would both be noticed.
        ASSERT_EQ(meshes.size(), c.faces.size());
        for (size_t i = 0; i < meshes.size(); ++i)
            EXPECT_EQ(dynamic_cast<MeshClass*>(meshes[i])->FaceCount, c.faces[i]);
    }
}

// ---- filter ---------------------------------------------------------------------------------

TEST_F(StlFilesTest, FilterOptionsAndSettings) {
    // Without an owner or a page the filter must still answer from its defaults: format 1, which
    // is ASCII, and units 0.
    qenSTLFilterC bare;
    EXPECT_EQ(bare.ExportFormat(), 1);
    EXPECT_EQ(bare.Units(), 0);
    EXPECT_EQ(bare.IsTextFormat(), 1);
    EXPECT_EQ(bare.Description(), "*.STL");

    // Counts the filter's requests to refresh the line-end controls, which matter for a text
    // format and so must follow a change of format.
    struct CountingOwner : zdtest::RecordingOwner {
        void UpdateLineEndControls(int16_t) override { ++updates; }
        int updates = 0;
    } owner;
    zdtest::RecordingPage page(PathOf("dialogs.ini"));
    qenSTLFilterC filter(&owner, &page, "3dMAX");
    // No "ExportFormat" key: ASCII.
    ASSERT_EQ(filter.BuildOptionControls(0), 1);
    EXPECT_EQ(filter.ExportFormat(), 1);
    // Of the controls made for the export, the second is the ASCII button with id 500 and the
    // third is the binary one, whose click arrives below as 501.
    zdtest::RecordingPage::Made* ascii = &page.made[1];
    zdtest::RecordingPage::Made* binary = &page.made[2];
    EXPECT_EQ(ascii->id, 500);
    EXPECT_TRUE(ascii->checked && ascii->shown && binary->shown && !binary->checked);
    // A click on binary switches the format and the line-end controls at once.
    const int before = owner.updates;
    filter.OnOptionEvent(501, qenSTLFilterC::kClickReason);
    EXPECT_EQ(filter.ExportFormat(), 0);
    EXPECT_EQ(filter.IsTextFormat(), 0);
    EXPECT_TRUE(binary->checked && !ascii->checked);
    EXPECT_EQ(owner.updates, before + 1);
    filter.SaveSettings();
    // The value is read through a separate IniFile with true as its default, so false can come
    // only from what SaveSettings wrote to the file.
    EXPECT_FALSE(IniFile(page.file, false).GetBOOL("3dMAX", "ExportFormat", true));
    EXPECT_EQ(filter.HideOptionControls(), 1);
    EXPECT_FALSE(ascii->shown || binary->shown);

    // Import: the units list, its choice kept on OK and saved.
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    zdtest::RecordingPage::Made* units = page.Find("dropdown");
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->items.size(), 5u);
    EXPECT_EQ(units->selected, 0);
    page.Select(4 + 1, 2);
    // Unlike the format, which changes with the click itself, the units are taken from the list
    // when the OK item is pushed; the selection must therefore be made before this event.
    filter.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    EXPECT_EQ(filter.Units(), 2);
    filter.SaveSettings();
    // A new filter starts with units 0, so the 2 it shows after building its controls must come
    // from the settings saved under the same section name.
    qenSTLFilterC again(&owner, &page, "3dMAX");
    ASSERT_EQ(again.BuildOptionControls(1), 1);
    EXPECT_EQ(again.Units(), 2);
}

TEST_F(StlFilesTest, FilterImportsAreOneUndoStepEachAndExportAnswersTheWriter) {
    const std::string path = PathOf("tri.stl");
    std::ofstream(path, std::ios::binary) << BinaryFile({{0, 0, 0, 1, 0, 0, 0, 1, 0}}, 1);
    qenSTLFilterC filter;
    const FileSpec spec(path.c_str());
    // The undo list is compared with its earlier length, so the test doesn't depend on steps that
    // were there before.
    const int32_t undoBefore = DocUndo()->CountUndo();
    ASSERT_EQ(filter.Import(&spec), 1);
    // The same file is imported twice on purpose: the second import must add its own mesh and its
    // own step, so that each undo below takes back one mesh, from 2 to 1 to 0.
    ASSERT_EQ(filter.Import(&spec), 1);
    EXPECT_EQ(Entities().size(), 2u);
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 2);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(Entities().size(), 1u);
    DocUndo()->PerformUndo(0);
    EXPECT_EQ(Entities().size(), 0u);

    // Nothing to write: the export answers 0.
    MessageBox_Reset();
    // Both meshes have been undone, so no live entity is left to export. The target file must not
    // even be created.
    EXPECT_EQ(filter.Export(FileSpec(PathOf("none.stl").c_str())), 0);
    EXPECT_FALSE(std::filesystem::exists(PathOf("none.stl")));
}
