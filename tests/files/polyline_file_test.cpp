// Polyline files: the record bytes of a line, the empty records of the other objects, what is
// left out (drawing-view members, unmarked entities in a selection export, other types), curves
// by their display polyline, segment lines, and the reader over whole and cut files.
#include "model/model_test_support.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "files/doc_save.h"
#include "files/polyline_file.h"
#include "model/entity_wires.h"

namespace {

// Eight bytes, big-endian: two 16-bit words, 1 and 0, then a 32-bit point count of 0. The explicit
// length is needed because the literal starts with a NUL byte; built from the bare literal, the
// string would be empty.
const std::string kEmptyRecord("\x00\x01\x00\x00\x00\x00\x00\x00", 8);

class PolylineFileTest : public GeiTest {
protected:
    std::string Path() const { return Temp().path().string() + "/curves.edm"; }
    // Writes the document through the save dispatcher and answers the file's bytes.
    std::string Written(int16_t scope = 2) const {
        // EXPECT and not ASSERT, since the ASSERT macros need a void function. Scope 3 limits the
        // save to the marked entities; the default of 2 does not.
        EXPECT_TRUE(FILE_SaveDocumentAs(Path(), FILE_TYPE_POLYLINES, scope));
        std::ifstream in(Path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static LineClass *Line(std::vector<Pt3D> points, uint8_t subtype = LINE_POLYLINE) {
        auto *line = new LineClass(points.data(), int32_t(points.size()), subtype);
        DocEntities()->Add(line);
        return line;
    }
};

} // namespace

TEST_F(PolylineFileTest, LineGivesItsPointsBigEndian) {
    Line({{0, 0, 0}, {1, 2, 3}, {-1.5, 0.5, 4}});
    // Header words 1 and 1, the count 3, then three floats of four bytes for each point: 3 x 3 x 4
    // = 36. In the last point -1.5 is bf c0 00 00, with the sign bit in the first byte.
    const std::string expected("\x00\x01\x00\x01\x00\x00\x00\x03"
                               "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                               "\x3f\x80\x00\x00\x40\x00\x00\x00\x40\x40\x00\x00"
                               "\xbf\xc0\x00\x00\x3f\x00\x00\x00\x40\x80\x00\x00",
                               8 + 36);
    EXPECT_EQ(Written(), expected);
}

TEST_F(PolylineFileTest, WhichEntitiesAreWritten) {
    const struct {
        const char *name;
        int32_t type;
        bool written;
    } cases[] = {
        {"group", QEN_GROUP, true},         {"dimension", QEN_DIMENSION, true},
        {"polygon", QEN_POLYGON, true},     {"surface", QEN_ASURFACE, true},
        {"mesh", QEN_MESH, true},           {"solid", QEN_SOLID, true},
        {"text", QEN_TEXT, true},           {"hatch", QEN_HATCH, true},
        {"drawing view", QEN_DRAWINGVIEW, true}, {"point", QEN_POINT, false},
        {"view", QEN_VIEW, false},          {"light", QEN_LIGHT, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty document, so the file can hold the record of the one
        // entity added here and nothing from the case before.
        DocEntities()->Clear(true);
        DocEntities()->Add(new zdtest::PlainEntity(c.type, 1));
        // A type that is left out gives a file of no bytes at all, which also shows that the
        // format has no file header of its own.
        EXPECT_EQ(Written(), c.written ? kEmptyRecord : std::string());
    }

    // Nothing qualifying, hidden ones, drawing-view members, a construction line's empty record.
    DocEntities()->Clear(true);
    EXPECT_EQ(Written(), "");
    Line({{0, 0, 0}, {1, 0, 0}})->SetDeleted(1);
    // Both lines stay in the document for the last check as well: one empty record there means
    // that neither the deleted line nor this member of view 7 adds a record.
    Line({{0, 0, 0}, {1, 0, 0}})->Header.drawingViewId = 7;
    EXPECT_EQ(Written(), "");
    Line({{0, 0, 0}, {1, 0, 0}}, LINE_CONSTRUCTION);
    EXPECT_EQ(Written(), kEmptyRecord);
}

TEST_F(PolylineFileTest, SelectionScopeWritesOnlyTheMarked) {
    LineClass *a = Line({{0, 0, 0}, {1, 0, 0}});
    Line({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(Written(3), "") << "nothing marked";
    a->SetHighlighted(1);
    std::vector<PolylineRecord> records;
    Written(3);
    ASSERT_TRUE(PolylineFile_Read(Path(), &records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].points.size(), 2u);
}

TEST_F(PolylineFileTest, CurvesAndSegmentLinesReadBack) {
    auto *circle = new CircleClass(Pt3D(1, 0, 0), 2.0);
    circle->Changed();
    DocEntities()->Add(circle);
    // Points are taken in pairs: (0,0)-(1,0) and (5,5)-(6,5) become two records, and no record
    // joins (1,0) to (5,5).
    Line({{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {6, 5, 0}}, LINE_SEGMENTS);
    std::vector<PolylineRecord> records;
    Written();
    ASSERT_TRUE(PolylineFile_Read(Path(), &records));
    // The circle's display polyline, then each segment of the line as a polyline of its own.
    ASSERT_EQ(records.size(), 3u);
    ASSERT_GE(records[0].points.size(), 8u);
    EXPECT_EQ(records[0].set, 1);
    for (const DPt3D &p : records[0].points)
        EXPECT_NEAR(std::hypot(p.x - 1.0f, p.y), 2.0, 1e-5);
    ASSERT_EQ(records[1].points.size(), 2u);
    ASSERT_EQ(records[2].points.size(), 2u);
    EXPECT_EQ(records[1].points[1].x, 1.0f);
    EXPECT_EQ(records[2].points[0].x, 5.0f);
}

TEST_F(PolylineFileTest, ReaderStopsAtACutRecordAndKeepsTheWholeOnes) {
    Line({{0, 0, 0}, {1, 0, 0}});
    Line({{0, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const std::string bytes = Written();
    ASSERT_EQ(bytes.size(), 2u * 8 + 5u * 12);
    std::vector<PolylineRecord> records;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        // The first record ends at 8 + 2 x 12 = 32 bytes and the second at 32 + 8 + 3 x 12 = 76.
        // An empty file and a cut exactly at 32 end between records and so read as whole; any
        // other cut makes the reader answer false.
        const bool whole = cut == 0 || cut == 32 || cut == bytes.size();
        EXPECT_EQ(PolylineFile_Read(Path(), &records), whole) << cut;
        // The same vector is used for each read, so these counts also require the reader to drop
        // what an earlier read left in it.
        EXPECT_EQ(records.size(), cut < 32 ? 0u : cut < bytes.size() ? 1u : 2u) << cut;
    }
    // A count far beyond the file's end allocates nothing and fails.
    std::string huge = bytes.substr(0, 32) + std::string("\x00\x01\x00\x01\x7f\xff\xff\xff", 8);
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << huge;
    // 0x7fffffff points of 12 bytes would be about 25.8 GB. The 32 bytes before that header are
    // the whole first line, which stays in the result.
    EXPECT_FALSE(PolylineFile_Read(Path(), &records));
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(PolylineFileTest, FileThatCannotBeMadeFails) {
    Line({{0, 0, 0}, {1, 0, 0}});
    const std::string path = Temp().path().string() + "/no/such/curves.edm";
    EXPECT_FALSE(FILE_SaveDocumentAs(path, FILE_TYPE_POLYLINES, 2));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_STREQ(Alerts_Shown(), "Kind3994");
}
