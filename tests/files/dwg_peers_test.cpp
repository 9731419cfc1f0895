// DWG against two independent readers (LibreDWG and libdxfrw from npm): z88-data's drawings of
// another writer read by the program with the peers' counts, and the program's DWG of a drawing
// with every kind, at every version the export offers, read by both peers with the counts of the
// program's own DXF of it, its preview picture among them, and read back the same; its DXF at
// every version audited clean by ezdxf and counted alike by ezdxf, dxflib and the program.
// (The build gives ZD_DWG_PEERS_DIR and ZD_DWG_PEER_SCRIPT, where the peers and their script lie,
// and ZD_DXFLIB_COUNT, dxflib's counter.)
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "curves/ellipse_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "document/ent_list.h"
#include "drafting/line_pattern_table.h"
#include "drafting/symbol_class.h"
#include "entities/text_class.h"
#include "files/drawing/database.h"
#include "files/drawing/dwg/dwg_reader.h"
#include "files/drawing/dxf_reader.h"
#include "files/drawing/entities.h"
#include "files/dwg_peer_support.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "files/import_helpers.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"

namespace {

using zdtest::DwgPeerRead;

const char* const kZ88 = "/usr/share/z88";

// The model space's entities by kind as the program reads the file.
std::map<std::string, int> ProgramCounts(const drawing::Database& db) {
    std::map<std::string, int> counts;
    for (const drawing::Entity& e : db.entities(db.modelSpaceId()))
        ++counts[e.dxfName()];
    return counts;
}

// What each peer gives for another writer's files (z88-data's, AutoCAD's R2000 and R2004): the
// baselines the program's own files are held to. LibreDWG flags a value out of its bounds in
// the R2004 file; libdxfrw stops at the layout objects (after the entities) of every file.
const std::set<std::string> kLibredwgBaseline = {"VALUEOUTOFBOUNDS"};
const std::set<std::string> kLibdxfrwErrors = {"BAD_NONE", "BAD_READ_OBJECTS"};
// Both peers list the paper space's viewports with the model space's entities.
const std::set<std::string> kPaperSpaceKinds = {"VIEWPORT"};

TEST(DwgPeers, TheZ88DrawingsComeInWithThePeersCounts) {
    REQUIRE_PEER(std::filesystem::exists(std::string(kZ88) + "/b16_n.dwg"), "z88-data")
    REQUIRE_PEER(zdtest::HasDwgPeers(), "the DWG peers (npm, in the build folder)")
    const std::vector<std::string> names = {"b16_n", "b16step1", "b16step2", "b16step3", "b16step4", "b16step5"};
    std::vector<std::string> files;
    for (const std::string& n : names)
        files.push_back(std::string(kZ88) + "/" + n + ".dwg");
    const std::vector<DwgPeerRead> reads = zdtest::ReadWithDwgPeers(files);
    ASSERT_EQ(reads.size(), 2 * files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i]);
        std::vector<std::string> notes;
        const auto db = drawing::readDwgFile(files[i], &notes);
        ASSERT_TRUE(db);
        const std::map<std::string, int> ours = ProgramCounts(*db);
        const DwgPeerRead& libredwg = reads[2 * i];
        const DwgPeerRead& libdxfrw = reads[2 * i + 1];
        ASSERT_EQ(libredwg.peer, "libredwg");
        ASSERT_EQ(libdxfrw.peer, "libdxfrw");
        EXPECT_TRUE(libredwg.read);
        EXPECT_EQ(zdtest::Without(libredwg.entities, kPaperSpaceKinds), ours) << zdtest::CountsText(ours);
        EXPECT_EQ(zdtest::Without(libdxfrw.entities, kPaperSpaceKinds), ours) << zdtest::CountsText(ours);
        for (const std::string& f : libredwg.flags)
            EXPECT_TRUE(kLibredwgBaseline.count(f)) << f;
        EXPECT_TRUE(kLibdxfrwErrors.count(libdxfrw.error)) << libdxfrw.error;
        // The paper space's viewports are there too.
        EXPECT_EQ(static_cast<int>(db->entityCount(db->paperSpaceId())) >= 1, libredwg.entities.count("VIEWPORT") > 0);
        // Nothing left out, and the settings of the R2004 drawing read with the rest.
        for (const std::string& n : notes)
            ADD_FAILURE() << n;
    }
}

// ---- the program's DWG --------------------------------------------------------------------------

class DwgPeerExport : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        LinePattern_Reset();
        if (!gNamedColorTable) {
            NamedColorTable_Create();
            ownColours_ = true;
        }
    }
    void TearDown() override {
        if (ownColours_)
            NamedColorTable_Delete();
        GeiTest::TearDown();
    }
    EntData* Add(EntData* e) {
        DocEntities()->Add(e);
        return e;
    }
    EntData* Grouped(const std::vector<EntData*>& members, const char* name) {
        ImpResult r = 0;
        EntData* group = nullptr;
        ImpCreateGroup(&r, name, &group);
        for (EntData* m : members) {
            Add(m);
            ImpAddToGroup(&r, m, group);
        }
        group->Changed();
        return Add(group);
    }
    // A drawing with every kind the export writes from these entities: lines, a circle, an
    // arc, an ellipse, a point, a spline through points and one of its own degree, a polyline
    // (lines and an arc joined), a group, a text, a text of two lines, a symbol with an
    // instance, and a solid.
    void AddEveryKind() {
        Add(new LineClass(Pt3D(0, 0, 0), Pt3D(3, 4, 0)));
        Add(new LineClass(Pt3D(0, 5, 0), Pt3D(2, 6, 1)));
        Add(new CircleClass(Pt3D(10, 0, 0), 2.0));
        Add(new CircleClass(Pt3D(0, 10, 0), 1.5, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 10, 80))->Changed();
        ImpResult r = 0;
        EntData* ellipse = nullptr;
        ASSERT_EQ(ImpCreateEllipseByAxis(&r, Pt3D(20, 0, 0), Pt3D(23, 0, 0), 0.5, 0, 360, &ellipse), 0);
        Add(ellipse);
        const Pt3D at(7, 8, 0);
        Add(PointClass::PointClassAt(&at));
        const Pt3D fit[] = {{0, 20, 0}, {2, 22, 0}, {4, 21, 0}, {6, 24, 0}};
        EntData* through = nullptr;
        ImpCreateBSplineFromPoints(&r, 1, fit, 4, &through);
        ASSERT_NE(through, nullptr);
        Add(through);
        auto* quadratic = new ACurveClass();
        const double knots[] = {0, 0, 1, 2, 2};
        const Pt3D poles[] = {{10, 20, 0}, {12, 24, 0}, {14, 20, 0}, {16, 23, 0}};
        ASSERT_EQ(GEI_MakeEdgeFromControlPoints(2, 0, 4, 5, knots, poles, nullptr, quadratic), 1);
        quadratic->Changed();
        Add(quadratic);
        auto* bend = new CircleClass(Pt3D(34, 30, 0), 2.0, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 270, 360);
        bend->Changed();
        Grouped({new LineClass(Pt3D(30, 28, 0), Pt3D(34, 28, 0)), bend, new LineClass(Pt3D(36, 30, 0), Pt3D(36, 34, 0))},
                nullptr);
        Grouped({new CircleClass(Pt3D(40, 0, 0), 1.0), new CircleClass(Pt3D(44, 0, 0), 1.0)}, "Pair");
        Add(new TextClass(Pt3D(4, 6, 0), "Part 12"))->Changed();
        Add(new TextClass(Pt3D(4, 12, 0), "Bolt\\PM8 x 40"))->Changed();
        SymbolClass* symbol = nullptr;
        ASSERT_EQ(SymbolClass_CreateDefinition(&symbol, Pt3D(0, 0, 0), "Nut"), 1);
        EntData* instance = nullptr;
        const double scales[3] = {1, 1, 1};
        ImpCreateSymbolInstance(&r, "Nut", Pt3D(50, 5, 0), scales, 0.0, &instance, nullptr);
        if (instance)
            Add(instance);
        auto* solid = new SolidClass();
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(60, 0, 0), Pt3D(62, 3, 4), &body).ok());
        GEI_SetEntity(solid, body, 1);
        Add(solid);
    }
    zdtest::TempDir temp_;
    bool ownColours_ = false;
};

// The peers' counts of the kinds each knows (libdxfrw reads no solids): those of the program's
// DXF of the same drawing.
std::map<std::string, int> KnownTo(const std::string& peer, std::map<std::string, int> counts) {
    if (peer == "libdxfrw")
        for (const char* k : {"3DSOLID", "BODY", "REGION"})
            counts.erase(k);
    return counts;
}

TEST_F(DwgPeerExport, EveryOfferedVersionReadsWholeInBothPeersWithItsPicture) {
    REQUIRE_PEER(zdtest::HasDwgPeers(), "the DWG peers (npm, in the build folder)")
    AddEveryKind();
    const std::string dxf = temp_.file("every.dxf");
    ASSERT_TRUE(DxfWriter_Export(FileSpec(dxf.c_str()), 2, 1, 1, 3));
    const auto twin = drawing::readDxfFile(dxf);
    ASSERT_TRUE(twin);
    const std::map<std::string, int> want = ProgramCounts(*twin);
    EXPECT_EQ(want.at("LWPOLYLINE"), 1);
    EXPECT_EQ(want.at("MTEXT"), 1);
    EXPECT_EQ(want.at("SPLINE"), 2);
    EXPECT_EQ(want.count("BODY"), 0u);
    // The versions the DWG filter's list offers: R13, R14, R2000, R2004.
    const std::vector<std::pair<int32_t, const char*>> versions = {{1, "AC1012"}, {2, "AC1014"}, {3, "AC1015"}, {4, "AC1018"}};
    std::vector<std::string> files;
    for (const auto& [index, name] : versions) {
        files.push_back(temp_.file(std::string("every_") + name + ".dwg"));
        ASSERT_TRUE(DxfWriter_Export(FileSpec(files.back().c_str()), 2, 0, 1, index)) << name;
    }
    const std::vector<DwgPeerRead> reads = zdtest::ReadWithDwgPeers(files);
    ASSERT_EQ(reads.size(), 2 * files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(versions[i].second);
        for (const DwgPeerRead& r : {reads[2 * i], reads[2 * i + 1]}) {
            SCOPED_TRACE(r.peer);
            EXPECT_EQ(zdtest::Without(r.entities, kPaperSpaceKinds), KnownTo(r.peer, want)) << zdtest::CountsText(want);
            if (r.peer == "libredwg") {
                EXPECT_TRUE(r.read);
                for (const std::string& f : r.flags)
                    EXPECT_TRUE(kLibredwgBaseline.count(f)) << f;
                EXPECT_EQ(r.groups, 1);
                // The preview picture: a BMP.
                EXPECT_EQ(r.thumbnail.substr(0, 2), "2:") << r.thumbnail;
            } else {
                EXPECT_TRUE(kLibdxfrwErrors.count(r.error)) << r.error;
            }
        }
        // The program reads it back with the same kinds and counts.
        std::vector<std::string> notes;
        const auto back = drawing::readDwgFile(files[i], &notes);
        ASSERT_TRUE(back);
        EXPECT_EQ(ProgramCounts(*back), want);
        EXPECT_FALSE(back->thumbnail().empty());
    }
}

// The ezdxf counts of the model space and the active layout ("counts" of the peer check's line).
std::map<std::string, int> EzdxfCounts(const std::string& json) {
    std::map<std::string, int> counts;
    const size_t at = json.find("\"counts\": {");
    if (at == std::string::npos)
        return counts;
    const size_t end = json.find('}', at);
    std::string body = json.substr(at + 11, end - at - 11);
    size_t p = 0;
    while ((p = body.find('"', p)) != std::string::npos) {
        const size_t q = body.find('"', p + 1);
        const std::string kind = body.substr(p + 1, q - p - 1);
        const size_t colon = body.find(':', q);
        counts[kind] = std::atoi(body.c_str() + colon + 1);
        p = body.find(',', colon);
        if (p == std::string::npos)
            break;
    }
    return counts;
}

// The DXF of the drawing of every kind at every version the export offers (R12 to R2007):
// ezdxf audits it clean and counts what the program's reader reads of it, kind by kind, and so
// does dxflib for the kinds it knows; the program's import gives the document's entities back.
TEST_F(DwgPeerExport, EveryDxfVersionReadsAlikeInEzdxfAndDxflib) {
    REQUIRE_PEER(zdtest::HasEzdxf(), "python3-ezdxf")
#ifdef ZD_DXFLIB_COUNT
    REQUIRE_PEER(std::filesystem::exists(ZD_DXFLIB_COUNT), "dxflib")
#else
    REQUIRE_PEER(false, "dxflib")
#endif
    AddEveryKind();
    for (int32_t version = 0; version <= 5; ++version) {
        SCOPED_TRACE(version);
        const std::string path = temp_.file("every_" + std::to_string(version) + ".dxf");
        ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, 1, 1, version));
        const auto db = drawing::readDxfFile(path);
        ASSERT_TRUE(db);
        std::map<std::string, int> ours = ProgramCounts(*db);
        for (const drawing::Entity& e : db->entities(db->paperSpaceId()))
            ++ours[e.dxfName()];
        const std::string json = zdtest::PeerLine("/usr/bin/python3 '" + zdtest::SourceDir() + "/tools/dxf_peer_check.py' '" + path + "'");
        EXPECT_NE(json.find("\"errors\": []"), std::string::npos) << json.substr(0, 400);
        EXPECT_EQ(EzdxfCounts(json), ours) << zdtest::CountsText(ours);
        // A multi-line text stays one text (R12: one a line), never a TEXT holding "\P".
        for (const drawing::Entity& e : db->entities(db->modelSpaceId()))
            if (const auto* t = drawing::tryCast<drawing::Text>(&e))
                EXPECT_EQ(t->textString.find("\\P"), std::string::npos) << t->textString;
        EXPECT_EQ(ours.count("MTEXT") ? ours.at("MTEXT") : 0, version == 0 ? 0 : 1);
#ifdef ZD_DXFLIB_COUNT
        std::map<std::string, int> dxflib;
        if (FILE* pipe = popen((std::string("'") + ZD_DXFLIB_COUNT + "' '" + path + "'").c_str(), "r")) {
            char kind[64];
            int n = 0;
            while (std::fscanf(pipe, "%63s %d", kind, &n) == 2)
                dxflib[kind] = n;
            pclose(pipe);
        }
        auto our = [&](const char* kind) { return ours.count(kind) ? ours.at(kind) : 0; };
        for (const char* kind : {"LINE", "ARC", "CIRCLE", "POINT", "TEXT", "MTEXT", "INSERT", "SPLINE", "ELLIPSE"})
            EXPECT_EQ(dxflib[kind], our(kind)) << kind;
        // dxflib gives light-weight and heavy polylines alike.
        EXPECT_EQ(dxflib["POLYLINE"], our("LWPOLYLINE") + our("POLYLINE"));
#endif
    }
}

}  // namespace
