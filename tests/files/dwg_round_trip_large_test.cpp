// The 100,000-entity drawing (lines, arcs, polylines, texts, inserts, groups) through DWG at
// every version the export offers and through DXF, imported again: the same entities by kind and
// the same groups (a polyline stays one polyline, a group one group); the DWG read whole by both
// peers. (The build gives ZD_DWG_PEERS_DIR and ZD_DWG_PEER_SCRIPT.)
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../../bench/large_drawing.h"
#include "base/file_spec.h"
#include "base/named_color_table.h"
#include "common/test_support.h"
#include "files/dwg_peer_support.h"
#include "document/ent_list.h"
#include "drafting/line_pattern_table.h"
#include "files/dwgdxf/dxf_reader_driver.h"
#include "files/dwgdxf/dxf_writer_driver.h"
#include "model/model_test_support.h"

namespace {

struct Trip {
    const char* name;
    uint8_t dxf;
    int32_t version;  // the export's version index
};

// The top-level entities (neither deleted nor members) by type code, from the list's node on.
std::map<int, int> TopLevel(int32_t skip) {
    std::map<int, int> counts;
    int32_t i = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext(), ++i) {
        EntData* d = e->GetEnt();
        if (i < skip || !d || d->IsDeleted(255) != 0 || d->Header.consumed != 0)
            continue;
        ++counts[d->IsType(0)];
    }
    return counts;
}

class LargeRoundTrip : public GeiTest, public ::testing::WithParamInterface<Trip> {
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
    zdtest::TempDir temp_;
    bool ownColours_ = false;
};

TEST_P(LargeRoundTrip, TheSameEntitiesAndGroupsComeBack) {
    const Trip& t = GetParam();
    const zdbench::LargeDrawingCounts made = zdbench::AddLargeDrawing();
    const std::map<int, int> before = TopLevel(0);
    EXPECT_EQ(before.at(QEN_GROUP), made.polylines + made.groups);
    EXPECT_EQ(before.at(QEN_LINE), made.lines);
    const int32_t count = DocEntities()->Count();
    const std::string path = temp_.file(std::string("large.") + (t.dxf ? "dxf" : "dwg"));
    ASSERT_TRUE(DxfWriter_Export(FileSpec(path.c_str()), 2, t.dxf, 1, t.version));
    // Both peers read the DWG whole: the kinds and counts of the drawing, its groups.
    if (!t.dxf && zdtest::HasDwgPeers()) {
        const auto reads = zdtest::ReadWithDwgPeers({path});
        ASSERT_EQ(reads.size(), 2u);
        const std::map<std::string, int> want = {{"ARC", made.arcs}, {"INSERT", made.inserts},
                                                 {"LINE", made.lines + 2 * made.groups},
                                                 {"LWPOLYLINE", made.polylines}, {"TEXT", made.texts}};
        for (const auto& r : reads) {
            SCOPED_TRACE(r.peer);
            EXPECT_EQ(zdtest::Without(r.entities, {"VIEWPORT"}), want) << zdtest::CountsText(r.entities);
            if (r.peer == "libredwg") {
                EXPECT_EQ(r.groups, made.groups);
                // At most the flag LibreDWG gives AutoCAD's own R2004 files (z88-data's).
                for (const std::string& f : r.flags)
                    EXPECT_EQ(f, "VALUEOUTOFBOUNDS");
            }
        }
    }
    ASSERT_TRUE(DxfReader_Import(FileSpec(path.c_str()), 1, true, true, true));
    // What came in: the entities by kind as they were (the symbols' definitions, hidden, come
    // again from their blocks).
    std::map<int, int> back = TopLevel(count);
    EXPECT_EQ(back, before);
    EXPECT_EQ(back[QEN_GROUP], made.polylines + made.groups);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedVersion, LargeRoundTrip,
                         ::testing::Values(Trip{"DwgR13", 0, 1}, Trip{"DwgR14", 0, 2}, Trip{"DwgR2000", 0, 3},
                                           Trip{"DwgR2004", 0, 4}, Trip{"DxfR2000", 1, 3}),
                         [](const ::testing::TestParamInfo<Trip>& info) { return std::string(info.param.name); });

}  // namespace
