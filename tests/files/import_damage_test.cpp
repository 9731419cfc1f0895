// Damaged copies of files of every import format (truncations, bit flips, runs of zeros, a slice
// moved), each imported into a document that already holds an entity: an import that answers
// success has added something, one that fails leaves the document as it was, and a copy that
// comes in with less than its whole file (fewer entities; for 3D Studio files, whose meshes
// follow the runs of faces of one material, fewer faces) is told in a box.
#include "model/model_test_support.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "cob_fixture.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "files/filters/iges_filter.h"
#include "files/filters/import_frame.h"
#include "files/filters/sat_filter.h"
#include "files/filters/stl_filter.h"
#include "files/open_dispatcher.h"
#include "filter_fakes.h"
#include "model/mesh_class.h"
#include "platform/plat/crash_handler.h"
#include "three_ds_fixture.h"

namespace zdtest {
namespace {

// A binary STL of n triangles fanning round the origin.
std::string BinaryStl(int n) {
    std::string s(80, ' ');
    threeds_fixture::PutU32(s, uint32_t(n));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k)
            threeds_fixture::PutF32(s, 0.0f);
        const float corners[9] = {0, 0, 0, float(i), 1, 0, float(i + 1), 2, 1};
        for (float v : corners)
            threeds_fixture::PutF32(s, v);
        threeds_fixture::PutU16(s, 0);
    }
    return s;
}

// An ASCII STL of two solids of two triangles each.
std::string AsciiStl() {
    std::string s;
    for (const char* name : {"first", "second"}) {
        s += std::string("solid ") + name + "\n";
        for (int i = 0; i < 2; ++i) {
            s += "  facet normal 0 0 1\n    outer loop\n";
            s += "      vertex 0 0 " + std::to_string(i) + "\n";
            s += "      vertex 1 0 " + std::to_string(i) + "\n";
            s += "      vertex 0 1 " + std::to_string(i) + "\n";
            s += "    endloop\n  endfacet\n";
        }
        s += std::string("endsolid ") + name + "\n";
    }
    return s;
}

std::string ThreeDsFile() {
    using namespace threeds_fixture;
    const std::vector<Pt3D> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
    return File(Material("Red", 255, 0, 0) +
                Object(points, {{0, 1, 2}, {0, 2, 3}, {0, 1, 4}}, {{"Red", {0, 1}}}) +
                Object(points, {{1, 2, 4}, {2, 3, 4}}));
}

std::string CobFile() {
    using namespace cob_fixture;
    return Header() + Polygon("First", kPoints, {{0, {0, 1, 2}}, {0, {0, 2, 3}}}) +
           Material(1, 0, 0) + Polygon("Second", kPoints, {{0, {1, 4, 5, 2}}}, 3, 0, 0) +
           Chunk("END ", "");
}

// One damaged copy of the bytes (the first bytes, which say what the file is, are kept by the
// truncations that matter: a cut inside them is a file of no format).
std::string Damaged(const std::string& good, std::mt19937& rng, std::string* how) {
    std::string bad = good;
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    const size_t at = pick(bad.size());
    switch (pick(4)) {
    case 0:
        bad.resize(at);
        *how = "cut at " + std::to_string(at);
        break;
    case 1: {
        const size_t flips = 1 + pick(6);
        for (size_t i = 0; i < flips; ++i)
            bad[pick(bad.size())] ^= static_cast<char>(1u << pick(8));
        *how = std::to_string(flips) + " bits flipped";
        break;
    }
    case 2: {
        const size_t length = std::min(bad.size() - at, 1 + pick(48));
        std::fill(bad.begin() + long(at), bad.begin() + long(at + length), '\0');
        *how = std::to_string(length) + " zeros at " + std::to_string(at);
        break;
    }
    default: {
        const size_t length = std::min(bad.size() - at, 1 + pick(96));
        const std::string slice = bad.substr(at, length);
        bad.erase(at, length);
        const size_t to = pick(bad.size() + 1);
        bad.insert(to, slice);
        *how = std::to_string(length) + " bytes moved from " + std::to_string(at) + " to " +
               std::to_string(to);
        break;
    }
    }
    return bad;
}

class ImportDamage : public GeiTest {
protected:
    // The program's crash handler is installed as in the program: a fault inside the kernel's
    // file readers comes back as that read's failure.
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        page = std::make_unique<RecordingPage>(Temp().path().string() + "/zdDialogs.ini");
        ASSERT_TRUE(plat::InstallCrashHandler(Temp().path().string(), "Zandor test"));
    }
    void TearDown() override {
        plat::UninstallCrashHandler();
        page.reset();
        GeiTest::TearDown();
    }
    static int32_t Count() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            n += e->GetEnt()->IsDeleted(255) == 0;
        return n;
    }
    // The faces of the meshes the document holds.
    static int32_t Faces() {
        int32_t n = 0;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (auto* mesh = dynamic_cast<MeshClass*>(e->GetEnt()))
                n += mesh->FaceCount;
        return n;
    }
    RecordingOwner owner;
    std::unique_ptr<RecordingPage> page;
};

TEST_F(ImportDamage, NoCopyAnswersSuccessWithNothingOrComesInShortWithoutABox) {
    struct Format {
        const char* name;
        std::string extension;
        std::string seed;
        std::function<int16_t(const FileSpec&)> import;
        bool byFaces = false;  // what the file holds is counted in faces
    };
    qenSATFilterC sat(&owner, page.get(), "*.SAT");
    sat.mergeOrSelection = 1;
    qenIGSFilterC iges(&owner, page.get());
    iges.mergeOrSelection = 1;
    iges.autoHeal = 0;  // no question about joining surfaces
    qenSTLFilterC stl(&owner, page.get(), "*.STL");
    const auto byType = [](int32_t type) {
        return [type](const FileSpec& spec) {
            FileSpec copy = spec;
            return FILE_OpenOrImport(&copy, type, kOpenModeMerge);
        };
    };
    const auto byFilter = [](qenFileFilterC& filter) {
        return [&filter](const FileSpec& spec) { return filter.Import(&spec); };
    };
    const Format formats[] = {
        {"Illustrator", "ai", ReadFileBytes(FixturePath("ai/paths.ai")), byType(32)},
        {"3D Studio", "3ds", ThreeDsFile(), byType(33), true},
        {"COB", "cob", CobFile(), byType(45)},
        {"SAT", "sat", ReadFileBytes(FixturePath("sat/corner_sphere_union_v7_older.sat")), byFilter(sat)},
        {"SAT sheet", "sat", ReadFileBytes(FixturePath("sat/square_v4.sat")), byFilter(sat)},
        {"IGES", "igs", ReadFileBytes(FixturePath("iges/four_kinds.igs")), byFilter(iges)},
        {"STL binary", "stl", BinaryStl(6), byFilter(stl)},
        {"STL text", "stl", AsciiStl(), byFilter(stl)},
    };
    std::mt19937 rng(20261229u);
    constexpr int kCopies = 28;
    std::vector<std::string> faults;
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        ASSERT_FALSE(f.seed.empty());
        const std::string path = Temp().path().string() + "/copy." + f.extension;
        // The document holds an entity of its own, which every import leaves alone.
        DocEntities()->Clear(true);
        DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
        ASSERT_TRUE(WriteFileBytes(path, f.seed));
        MSGBOX_Reset();
        ASSERT_NE(f.import(FileSpec(path.c_str())), 0);
        const int32_t whole = Count() - 1;
        const int32_t wholeFaces = Faces();
        ASSERT_GT(whole, 0);
        EXPECT_TRUE(MSGBOX_Questions().empty()) << MSGBOX_Questions()[0].text;
        for (int i = 0; i < kCopies; ++i) {
            std::string how;
            ASSERT_TRUE(WriteFileBytes(path, Damaged(f.seed, rng, &how)));
            DocEntities()->Clear(true);
            DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
            const int32_t layers = DocLayers()->CountLayers(255, 1, -1);
            MSGBOX_Reset();
            const int16_t result = f.import(FileSpec(path.c_str()));
            const int32_t added = Count() - 1;
            const bool told = !MSGBOX_Questions().empty();
            const std::string what = std::string(f.name) + ", " + how + ": answered " +
                                     std::to_string(result) + ", " + std::to_string(added) + " of " +
                                     std::to_string(whole) + " entities";
            if (result != 0 && added <= 0)
                faults.push_back(what + " (success with nothing imported)");
            if (result == 0 && (added != 0 || DocLayers()->CountLayers(255, 1, -1) != layers))
                faults.push_back(what + " (a failed import changed the document)");
            if ((f.byFaces ? Faces() < wholeFaces : added < whole) && !told)
                faults.push_back(what + " (less than the whole file without a box)");
            // The import's own box names the file.
            for (const MessageBoxQuestion& q : MSGBOX_Questions())
                if ((q.text.rfind("Nothing could be imported", 0) == 0 ||
                     q.text.find("was imported in part") != std::string::npos) &&
                    q.text.find("\"copy." + f.extension + "\"") == std::string::npos)
                    faults.push_back(what + " (a box without the file's name: " + q.text + ")");
        }
    }
    for (const std::string& fault : faults)
        ADD_FAILURE() << fault;
}

// The import check on its own: a read that answers success with nothing added fails with one
// box naming the file; a failed read takes out what it added and the layers it made; losses a
// read noted come in one box with the entities that were read.
TEST_F(ImportDamage, TheCheckKeepsTheDocumentAndTellsWhatWasNotRead) {
    DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(1, 1, 1)));
    const FileSpec spec("/nowhere/parts.dat");
    const int32_t layers = DocLayers()->CountLayers(255, 1, -1);
    const uint16_t current = DocLayers()->GetCurrentLayer();
    struct Case {
        const char* name;
        int16_t result;
        bool adds;
        const char* loss;
        int16_t answer;
        int32_t entities;
        const char* box;
    };
    const Case cases[] = {
        {"success with nothing", 1, false, nullptr, 0, 1,
         "Nothing could be imported from the file \"parts.dat\": it holds nothing this program can read."},
        {"failure after adding", 0, true, "the rest of the file", 0, 1,
         "Nothing could be imported from the file \"parts.dat\": not read: the rest of the file."},
        {"success in part", 1, true, "2 faces", 1, 2,
         "The file \"parts.dat\" was imported in part. Not read: 2 faces."},
        {"success whole", 1, true, nullptr, 1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MSGBOX_Reset();
        int16_t answer = 0;
        {
            ImportCheck check(spec);
            if (c.adds) {
                DocLayers()->SetCurrentLayer(static_cast<uint16_t>(DocLayers()->AddLayer("From file", 0)));
                DocEntities()->Add(new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0)));
            }
            if (c.loss)
                FILTER_NoteImportLoss(c.loss);
            answer = check.Finish(c.result);
        }
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Count(), c.entities);
        if (c.box) {
            ASSERT_EQ(MSGBOX_Questions().size(), 1u);
            EXPECT_EQ(MSGBOX_Questions()[0].text, c.box);
        } else {
            EXPECT_TRUE(MSGBOX_Questions().empty());
        }
        if (c.answer == 0) {
            EXPECT_EQ(DocLayers()->CountLayers(255, 1, -1), layers);
            EXPECT_EQ(DocLayers()->GetCurrentLayer(), current);
        }
        // Back to the one entity for the next case.
        while (Count() > 1) {
            EntData* last = DocEntities()->GetLastEnt();
            DocEntities()->RemoveEnt(last);
            delete last;
        }
    }
}

}  // namespace
}  // namespace zdtest
