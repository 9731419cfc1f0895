// The import of older Dorrin 3D files: the common part of the records and the attributes it
// gives, the curve records, styles and texts, the leading data, the record loop and its
// resynchronisation, File > Open and the import filter, on hand-made files.
#include "files/drm/drm_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "base/qen_list.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/acurve_class.h"
#include "curves/circles/circle_class.h"
#include "curves/ellipse_class.h"
#include "curves/splines/nurb_data_class.h"
#include "document/ent_list.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "drafting/aux_view_class.h"
#include "drafting/aux_view_views.h"
#include "drafting/line_pattern_table.h"
#include "entities/text_class.h"
#include "files/drm/drm_curves.h"
#include "files/drm/drm_records.h"
#include "files/drm/drm_sections.h"
#include "files/drm/drm_text.h"
#include "files/filters/drm_filter.h"
#include "files/file_progress.h"
#include "files/filters/import_frame.h"
#include "files/import_helpers.h"
#include "files/open_dispatcher.h"
#include "filter_fakes.h"
#include "files/drm_fixture.h"
#include "model/model_test_support.h"
#include "views/view_class.h"

namespace {

using zdtest::DrmCommon;
using zdtest::DrmFixtureWriter;
using zdtest::DrmFixtureSheetView;

// Stands in for the open-file question while an instance is in scope. The constructor installs the
// object and keeps the question it displaced, and the destructor puts that one back, so nested
// instances must end in the reverse order of their making.
class ScriptedQuestion : public FilterFileQuestion {
public:
    ScriptedQuestion() { before_ = FILTER_InstallFileQuestion(this); }
    ~ScriptedQuestion() override { FILTER_InstallFileQuestion(before_); }
    // Notes the kind before looking at the answer, so a test can check what was asked for even
    // when the question is cancelled. An empty answer plays Cancel and leaves the spec untouched.
    bool AskOpenFile(FileSpec* spec, int16_t kind) override {
        asked = kind;
        if (answer.empty())
            return false;
        *spec = FileSpec(answer.c_str());
        return true;
    }
    std::string answer;
    int16_t asked = 0;

private:
    // Set in the constructor body, after this initialiser has run. The displaced question is
    // borrowed and never deleted here.
    FilterFileQuestion* before_ = nullptr;
};

// Common ground of the import tests: a temporary directory, a view of known extent and helpers
// that write a file, import it and look at what the document then holds.
class DrmImportTest : public GeiTest {
protected:
    // The view runs from -10 to 10 on each axis, which gives the construction line test a known
    // edge to compare with. The global points at a member of this object, so the earlier pointer
    // is saved for TearDown.
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        view_.viewMin = Pt3D(-10, -10, -10);
        view_.viewMax = Pt3D(10, 10, 10);
        savedView_ = gCurrentView;
        gCurrentView = &view_;
    }
    // The global view is restored before the base class tears down, and before view_ is destroyed
    // with the fixture, so nothing is left pointing into a dead test object.
    void TearDown() override {
        gCurrentView = savedView_;
        GeiTest::TearDown();
    }

    std::string Path(const char* name) const { return dir_.file(name); }

    // Writes a file of one model whose records the body writes (count of them).
    std::string Make(const char* name, int32_t count, const std::function<void(DrmFixtureWriter&)>& body,
                     uint16_t contentVersion = 12, uint16_t gobjectVersion = 3,
                     const std::function<void(DrmFixtureWriter&)>& versions = nullptr) {
        const std::string path = Path(name);
        // The body runs after the leading data and the model header are written. The count goes
        // into the header as given and is not compared with what the body writes, which lets a
        // test declare five records and write two.
        DrmFixtureWriter w(path, contentVersion, gobjectVersion);
        // Class versions are changed before Leading, so that the new numbers are in place when the
        // leading data is written.
        if (versions)
            versions(w);
        w.Leading();
        w.Model(count);
        body(w);
        // A failed Close marks the test as failed but does not stop it, and the path is returned
        // all the same.
        EXPECT_TRUE(w.Close());
        return path;
    }

    // Gives 1 when the file was read, which the tests assert before they count entities, and a
    // false value when it was refused. Null options are handed on as null.
    int16_t Import(const std::string& path, const DrmImportOptions* options = nullptr) {
        return DrmFile_Import(FileSpec(path.c_str()), options);
    }

    // Lists the entities not marked as deleted in document order, with type 0 meaning all types.
    // Tests pick results by index, so they rely on the import adding entities in the order of
    // their records.
    static std::vector<EntData*> Entities(int32_t type = 0) {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255) && (type == 0 || e->entity->IsType(type)))
                out.push_back(e->entity);
        return out;
    }

    static std::string LayerOf(EntData* e) {
        // Zeroed beforehand, so a lookup that writes nothing yields an empty name and not stray
        // bytes.
        char name[256] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, e, name, sizeof name);
        return name;
    }

    static Pt3D PointOf(EntData* e, int32_t i = 0) {
        Pt3D p;
        e->GetPts(&p, i);
        return p;
    }

    zdtest::TempDir dir_;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
};

// Compares each coordinate by itself, not the distance between the points. A mismatch is reported
// without ending the test, so up to three failures can come from one call.
void ExpectNear(const Pt3D& a, const Pt3D& b, double tolerance = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// ---- the common part ----

TEST_F(DrmImportTest, ColoursPatternsWeightsAndFlagsComeFromTheCommonPart) {
    // The pattern has to be in the table before the import code looks it up by name. Its index is
    // asked for and not assumed, because the table may already hold other patterns.
    LinePattern_Add("DASHED", "_ _", 2, std::vector<double>{0.1, -0.05}.data());
    const int32_t dashed = LinePattern_FindByName("DASHED");
    ASSERT_GT(dashed, 0);
    // The first four members go into the record, and the rest are what the line must show
    // afterwards.
    struct Case {
        uint8_t colour;
        int32_t pattern, weight;
        uint16_t attributes;
        RGB8 pen;
        int32_t patternIndex;
        float width;
        uint8_t locked, shownPoints;
    };
    // Widths are expected as negative numbers: weights 0, 1, 2, 5 and 7 give -0.002, -0.005,
    // -0.01, -0.032 and -0.05. Pattern code 5 finds DASHED, codes 0, 2 and 3 give index 0, and
    // code 20 leaves the line's own pattern alone.
    const Case cases[] = {
        {6, 5, 2, 0, RGB8(255, 0, 155), dashed, -0.01f, 0, 0},   // 0.61 x 255 truncated
        {200, 0, 0, 0, RGB8(0, 0, 0), 0, -0.002f, 0, 0},          // beyond the table: black
        {1, 2, 7, kDrmAttrFlag5, RGB8(255, 0, 0), 0, -0.05f, 1, 0},  // pattern 2 has no name
        {10, 3, 5, kDrmAttrOption, RGB8(206, 10, 0), 0, -0.032f, 0, 1},
        {3, 20, 1, 0, RGB8(0, 255, 0), 7, -0.005f, 0, 0},         // code 13 and on: unchanged
    };
    DrmImportContext& ctx = DrmImport();
    qenList list;
    // The context is shared by the whole import, so it is pointed at a local list here. That list
    // must end up with one entry for each of the five cases.
    ctx.importList = &list;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.colour));
        DrmGeomRecord r;
        DrmGeomRecord_Init(kDrmClassLine, &r);
        r.colour = c.colour;
        r.SetPatternWeight(c.pattern, c.weight);
        r.attributes = c.attributes;
        EntData* line = nullptr;
        ImpResult res = 0;
        ImpCreateLine(&res, Pt3D(0, 0, 0), Pt3D(1, 0, 0), &line);
        // Pattern 7 is set first so that an untouched pattern can be told from one set to 0. The
        // last case expects the 7 to survive, and the others expect it to be replaced.
        line->Header.lineStyle.SetPattern(7);
        DrmApplyAttributes(ctx, line, r);
        const RGB8 pen = line->Header.lineStyle.color;
        EXPECT_EQ(pen.red, c.pen.red);
        EXPECT_EQ(pen.green, c.pen.green);
        EXPECT_EQ(pen.blue, c.pen.blue);
        EXPECT_EQ(line->Header.lineStyle.GetPattern(), c.patternIndex);
        EXPECT_FLOAT_EQ(line->Header.lineStyle.GetWeight(), c.width);
        EXPECT_EQ(line->Header.locked, c.locked);
        EXPECT_EQ(line->Header.displayFlags & 1, c.shownPoints);
    }
    EXPECT_EQ(list.GetCount(), 5);
    // These lines were not put into the document, so the test owns them and deletes them itself.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetItem(i));
    // The list is a local variable, and a later import through the same context must not find a
    // pointer to it.
    ctx.importList = nullptr;
}

// Room is rounded up: three pairs become four and five text bytes become eight. A request that
// would take the block to 0x8000 bytes or more is refused and the old block stays as it was.
TEST_F(DrmImportTest, AttributeBlocksGrowByEvenPairsAndEightBytesAndStopBelow0x8000) {
    std::unique_ptr<DrmAttrBlock> block;
    int16_t error = 0;
    DrmAttrBlock_Grow(&block, 3, 5, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(block->pairCapacity, 4);
    EXPECT_EQ(block->textCapacity, 8);
    ASSERT_TRUE(DrmAttrBlock_Add(&block, "colour", "red"));
    // The pointer is taken after the Add, not before it. The two strings need 6 + 3 = 9 text bytes
    // and the block had room for 8, so Add may have put a new block in its place.
    const DrmAttrBlock* before = block.get();
    DrmAttrBlock_Grow(&block, 1, 2, &error);
    EXPECT_EQ(block.get(), before) << "a block large enough is kept";
    // The refusal is reported through the error value alone. The owner still holds the same block
    // with its one pair, so a caller can carry on with what it had.
    DrmAttrBlock_Grow(&block, 2, 0x7FF0, &error);
    EXPECT_EQ(error, -1);
    EXPECT_EQ(block.get(), before);
    EXPECT_EQ(block->pairCount, 1);
    // The error value is still -1 from the refused call, so finding 0 here also shows that a
    // successful Grow clears it.
    DrmAttrBlock_Grow(&block, 4, 40, &error);
    ASSERT_EQ(error, 0);
    EXPECT_EQ(block->pairCount, 1) << "the pairs are copied into the new block";
    // Names and values lie end to end without a separator, which is why exactly nine characters
    // are compared.
    EXPECT_EQ(std::string(block->text.data(), 9), "colourred");
}

TEST_F(DrmImportTest, AttributeListsAreKeptDroppedWhenTooLargeOrEndTheRecord) {
    // Three records: a small list, a list too large for a block, an unknown list form; a point
    // record follows each.
    const std::string path = Make("lists.drm", 4, [](DrmFixtureWriter& w) {
        // Writes a line record by hand, since the list must sit between the common part and the
        // end points. DrmRecord takes addresses when writing too, so each value needs a variable
        // of its own.
        auto withList = [&w](int16_t pairs, const std::string& value, int32_t first) {
            w.Begin(27);
            int16_t pattern = 0, weight = 2;
            uint8_t colour = 1, flags = 0, layer = 0;
            int32_t tag1 = 0, tag2 = 0;
            DrmRecord(w.f, "ssbbLil", &pattern, &weight, &colour, &flags, &layer, &tag1, &tag2);
            int32_t second = 0;
            // Each pair counts four bytes for "name" plus the value, without terminators. Two
            // pairs of "value" give 2 x (4 + 5) = 18, and two values of 16376 characters give 2 x
            // 16380 = 32760, which still fits the signed 16-bit field.
            auto text = static_cast<int16_t>(pairs * (4 + value.size()));
            DrmRecord(w.f, "iiss", &first, &second, &pairs, &text);
            for (int16_t i = 0; i < pairs; ++i) {
                char name[] = "name";
                uint16_t nameLength = 4;
                std::vector<char> v(value.begin(), value.end());
                // The terminator keeps the buffer from being empty for an empty value. It is not
                // part of valueLength.
                v.push_back(0);
                auto valueLength = static_cast<uint16_t>(value.size());
                DrmRecord(w.f, "CC", &nameLength, name, &valueLength, v.data());
            }
            // The ends are three units apart, so each record that is read through becomes a line
            // and cannot be mistaken for the closing point record.
            Pt3D a(0, 0, 0), b(3, 0, 0);
            Pt3D* ends[2] = {&a, &b};
            DrmRecord(w.f, "VV", ends, ends + 1);
            int32_t zero = 0;
            DrmRecord(w.f, "ii", &zero, &zero);
            double dropped[3] = {0, 0, 1};
            DrmRecord(w.f, "3d", dropped);
            w.End();
        };
        // The first two records give a line each, with or without their list being kept. The third
        // names list form 7 and is given up, and the fourth has equal ends and becomes the point,
        // which shows that reading found its place again.
        withList(2, "value", 0);
        withList(2, std::string(16376, 'v'), 0);   // 32760 text bytes: a block of 0x8000 or more
        withList(0, "", 7);
        w.Line(DrmCommon{}, Pt3D(5, 5, 0), Pt3D(5, 5, 0));
    });
    ASSERT_EQ(Import(path), 1);
    // The unknown list ends its record, which makes nothing; the others are read on.
    EXPECT_EQ(Entities(QEN_LINE).size(), 2u);
    EXPECT_EQ(Entities(QEN_POINT).size(), 1u);

    // The kept list and the dropped one, read by the header itself.
    DrmFile* f = nullptr;
    ASSERT_EQ(DrmFile_Open(&f, path.c_str(), static_cast<int32_t>(path.size()), kDrmModeImport), 1);
    std::string name;
    // The stream is read forward with no index to the records, so the name, the four numbers, the
    // blobs, the counts and the model header must be taken in just this order to arrive at the
    // first record.
    DrmRecordName(&name, f);
    int32_t four[4];
    DrmRecord(f, "llll", four, four + 1, four + 2, four + 3);
    DrmSkipBlobs(f);
    int32_t views = 0, models = 0, flag = 0, wp[2] = {}, records = 0;
    DrmRecord(f, "i", &views);
    DrmRecord(f, "i", &models);
    DrmRecordName(&name, f);
    DrmRecord(f, "iiil", &flag, wp, wp + 1, &records);
    // Two records are enough here: the third carries the unknown list form, which ends the record.
    for (int i = 0; i < 2; ++i) {
        int32_t pos = 0, length = 0;
        ASSERT_EQ(DrmReadRecord(f, &pos, &length), 1);
        // Taken once the record's position and length have been read, so that start + length is
        // where the next record begins.
        const long start = std::ftell(f->stream);
        DrmGeomRecord r;
        DrmGeomRecord_Init(kDrmClassLine, &r);
        ASSERT_GE(DrmGeomHeader(&r, f), 0);
        if (i == 0) {
            ASSERT_TRUE(r.attributeList);
            EXPECT_EQ(r.attributeList->pairCount, 2);
            EXPECT_EQ(std::string(r.attributeList->text.data(), 9), "namevalue");
        } else {
            EXPECT_FALSE(r.attributeList) << "too large for a block";
        }
        // The header reader stops after the common part and the list, with the line's end points
        // still unread. Seeking by the record's length passes over them, whatever the header took.
        std::fseek(f->stream, start + length, SEEK_SET);
    }
    DrmFile_Close(f);
}

// The file is written with object version 0, whose common part carries no colour and no layer. The
// values given to the writer must therefore have no effect on the line.
TEST_F(DrmImportTest, WithoutColourAndLayerInTheCommonPartEntitiesAreBlackOnTheFirstLayer) {
    ImpResult r = 0;
    ImpGetLayer(&r, "Alpha", 1, 0);
    ImpGetLayer(&r, "Beta", 1, 0);
    // The name of the first drawing layer is noted while the file's layer table and the document
    // still agree, and is compared after the import.
    char first[256] = {};
    DocLayers()->GetLayerName(DocLayers()->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1), first,
                              sizeof first);
    const std::string path = Make("v0.drm", 1, [](DrmFixtureWriter& w) {
        DrmCommon c;
        // Colour 1 gives red elsewhere and layer 2 is not the first, so a reader that took either
        // value would be caught by the checks below.
        c.colour = 1;
        c.layer = 2;
        w.Line(c, Pt3D(0, 0, 0), Pt3D(1, 1, 0));
    }, 12, 0);
    DocLayers()->RemoveLayer(static_cast<uint16_t>(DocLayers()->FindLayer("Beta")), 0, 0);
    ASSERT_EQ(Import(path), 1);
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 1u);
    const RGB8 pen = lines[0]->Header.lineStyle.color;
    // The three components are added as integers, so the sum is zero only when each of them is
    // zero.
    EXPECT_EQ(pen.red + pen.green + pen.blue, 0);
    EXPECT_EQ(LayerOf(lines[0]), first) << "the file's first layer";
}

// ---- curves ----

TEST_F(DrmImportTest, LinesBecomePointsConstructionLinesOrLinesWithArrows) {
    const std::string path = Make("lines.drm", 4, [](DrmFixtureWriter& w) {
        DrmCommon c;
        // The ends are 1e-7 apart, which counts as no length. The point is expected at the first
        // end within 1e-9.
        w.Line(c, Pt3D(1, 1, 0), Pt3D(1, 1 + 1e-7, 0));       // no length: a point
        c.colour = 6;
        w.Line(c, Pt3D(0, 0, 0), Pt3D(1, 0, 0));              // colour 6, first layer
        c.layer = 1;
        w.Line(c, Pt3D(0, 2, 0), Pt3D(1, 2, 0));              // colour 6, another layer
        c.colour = 2;
        // In the flags 0xC000, bit 0x8000 puts an arrow at the end and 0x4000 one at the start.
        // Kind 6 becomes style 7, and the size is divided by 2.25 for both measures: 0.45 / 2.25 =
        // 0.2.
        w.Line(c, Pt3D(0, 3, 0), Pt3D(1, 3, 0), 0xC000, 6, 0.45f);
    });
    ASSERT_EQ(Import(path), 1);
    ASSERT_EQ(Entities(QEN_POINT).size(), 1u);
    ExpectNear(PointOf(Entities(QEN_POINT)[0]), Pt3D(1, 1, 0));
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 3u);
    // Called with 255, IsSubType gives the subtype itself, so it is compared with a number and not
    // tested for truth.
    EXPECT_EQ(lines[0]->IsSubType(255), 3) << "a construction line";
    // The record starts at x = 0, so an x below -10 shows that the line was stretched past the
    // left edge of the view from SetUp.
    EXPECT_LT(PointOf(lines[0], 0).x, -10.0) << "reaching across the view";
    EXPECT_NE(lines[1]->IsSubType(255), 3);
    const dsLineFont& pen = lines[2]->Header.lineStyle;
    EXPECT_EQ(pen.GetArrowStartFlag(), 1);
    EXPECT_EQ(pen.GetArrowEndFlag(), 1);
    EXPECT_EQ(pen.GetArrowStart(), 7);
    EXPECT_NEAR(pen.GetArrowWidth(), 0.2, 1e-6);
    EXPECT_NEAR(pen.GetArrowLength(), 0.2, 1e-6);
}

TEST_F(DrmImportTest, ArcsByTurnsGetTheirEndsTangentAndTheSideOfTheirSweep) {
    DrmImportContext& ctx = DrmImport();
    // Class 28 is written in version 0, where an arc is a centre, a radius, a start and a sweep in
    // turns. Radius 2 from turn 0 through -0.25 runs a quarter clockwise from (2, 0, 0) to (0, -2,
    // 0), setting out in the direction (0, -1, 0). The second arc has a radius of 1e-7.
    const std::string path = Make("arc0.drm", 2, [](DrmFixtureWriter& w) {
        w.ArcByTurns(DrmCommon{}, Pt3D(0, 0, 0), 2.0, 0.0, -0.25);
        w.ArcByTurns(DrmCommon{}, Pt3D(4, 4, 0), 1e-7, 0.0, 0.5);
    }, 12, 3, [](DrmFixtureWriter& w) { w.SetVersion(28, 0); });
    // The layout on its own.
    DrmFile* f = nullptr;
    ASSERT_EQ(DrmFile_Open(&f, path.c_str(), static_cast<int32_t>(path.size()), kDrmModeImport), 1);
    std::string name;
    DrmRecordName(&name, f);
    int32_t skip[4];
    DrmRecord(f, "llll", skip, skip + 1, skip + 2, skip + 3);
    DrmSkipBlobs(f);
    int32_t n[6];
    DrmRecord(f, "ii", n, n + 1);
    DrmRecordName(&name, f);
    DrmRecord(f, "iiil", n + 2, n + 3, n + 4, n + 5);
    int32_t pos = 0, length = 0;
    ASSERT_EQ(DrmReadRecord(f, &pos, &length), 1);
    DrmArcRecord arc;
    DrmArc_Init(kDrmClassArc, &arc);
    // Reading the layout alone shows the values worked out from the turns before an entity is made
    // of them. It needs the same leading reads as the import to reach the record.
    ASSERT_GE(DrmArcLayout(ctx, &arc, f), 0);
    DrmFile_Close(f);
    ExpectNear(arc.p1, Pt3D(2, 0, 0));
    ExpectNear(arc.p2, Pt3D(0, -2, 0), 1e-12);
    ExpectNear(arc.tangent, Pt3D(0, -1, 0));
    // The sweep is kept as a positive amount. Its direction survives in the tangent, and later in
    // the circle's normal.
    EXPECT_DOUBLE_EQ(arc.sweep, 0.25);

    ASSERT_EQ(Import(path), 1);
    const auto circles = Entities(QEN_CIRCLE);
    ASSERT_EQ(circles.size(), 1u);
    Pt3D normal;
    static_cast<CircleClass*>(circles[0])->GetNormal(&normal);
    // Seen from above the arc runs clockwise, and seen from below counter-clockwise, so the circle
    // keeps a positive sweep by having its normal point to -z.
    EXPECT_LT(normal.z, -0.999) << "a clockwise sweep turns the normal down";
    EXPECT_NEAR(static_cast<CircleClass*>(circles[0])->GetRadius(), 2.0, 1e-9);
    ASSERT_EQ(Entities(QEN_POINT).size(), 1u) << "an arc without radius is a point";
    ExpectNear(PointOf(Entities(QEN_POINT)[0]), Pt3D(4, 4, 0));
}

// The quarter arc has the flag 0x8000 alone, so there is an arrow at its end and none at its
// start. Its size of 0.45 comes out as 0.2, just as for a line, since both use one table.
TEST_F(DrmImportTest, ArcsWithArrowsTakeTheArrowTable) {
    const std::string path = Make("arc4.drm", 1, [](DrmFixtureWriter& w) {
        w.Arc(DrmCommon{}, Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0), Pt3D(0, 1, 0), 0x8000, 6,
              0.45f);
    });
    ASSERT_EQ(Import(path), 1);
    const auto circles = Entities(QEN_CIRCLE);
    ASSERT_EQ(circles.size(), 1u);
    const dsLineFont& pen = circles[0]->Header.lineStyle;
    EXPECT_EQ(pen.GetArrowStartFlag(), 0);
    EXPECT_EQ(pen.GetArrowEndFlag(), 1);
    EXPECT_NEAR(pen.GetArrowWidth(), 0.2, 1e-6);
    EXPECT_NEAR(pen.GetArrowLength(), 0.2, 1e-6);
    struct Row {
        uint8_t kind;
        uint8_t style;
        float width, length;
    };
    // With size 1 the table's factors can be read directly. Kinds 0 and 9 share the same fallback,
    // style 1 at 0.5 by 1.25, and for kinds 1, 2 and 7 the style is the kind plus one.
    for (const Row& r : {Row{1, 2, 0.5f, 1.0f}, Row{2, 3, 0.5f, 1.25f}, Row{7, 8, 1 / 2.25f, 1 / 2.25f},
                         Row{0, 1, 0.5f, 1.25f}, Row{9, 1, 0.5f, 1.25f}}) {
        const DrmArrow a = DrmArrowTable(r.kind, 1.0f);
        EXPECT_EQ(a.style, r.style) << int(r.kind);
        EXPECT_FLOAT_EQ(a.width, r.width) << int(r.kind);
        EXPECT_FLOAT_EQ(a.length, r.length) << int(r.kind);
    }
}

TEST_F(DrmImportTest, EllipsesWithSquareAxesAreMadeByTheirCornersOrCentreAndSkewedOnesByThree) {
    // A tenth of a degree away from square is already enough for the ellipse to be treated as
    // skewed.
    const double skew = 89.9 * M_PI / 180.0;
    const std::string path = Make("ellipses.drm", 3, [&](DrmFixtureWriter& w) {
        // The full ellipse with square axes is stored by two opposite corners: the centre (10, 0)
        // less and plus the half axes 3 and 1 gives (7, -1) and (13, 1). The second differs in its
        // last argument and spans half a turn, and it is stored by its centre.
        w.Ellipse(DrmCommon{}, Pt3D(3, 0, 0), Pt3D(0, 1, 0), Pt3D(10, 0, 0), 0.0, 2 * M_PI, 0);
        w.Ellipse(DrmCommon{}, Pt3D(3, 0, 0), Pt3D(0, 1, 0), Pt3D(20, 0, 0), 0.0, M_PI, 1);
        w.Ellipse(DrmCommon{}, Pt3D(3, 0, 0), Pt3D(std::cos(skew), std::sin(skew), 0),
                  Pt3D(30, 0, 0), 0.0, 2 * M_PI, 0);
    });
    ASSERT_EQ(Import(path), 1);
    const auto ellipses = Entities(QEN_ELLIPSE);
    ASSERT_EQ(ellipses.size(), 3u);
    auto* byCorners = static_cast<EllipseClass*>(ellipses[0]);
    EXPECT_EQ(byCorners->IsSubType(255), 1);
    ExpectNear(PointOf(byCorners, 0), Pt3D(7, -1, 0));
    ExpectNear(PointOf(byCorners, 1), Pt3D(13, 1, 0));
    auto* byCentre = static_cast<EllipseClass*>(ellipses[1]);
    EXPECT_EQ(byCentre->IsSubType(255), 6);
    ExpectNear(PointOf(byCentre, 0), Pt3D(20, 0, 0));
    // The record holds angles in radians and the entity in degrees, so pi arrives as 180.
    EXPECT_NEAR(byCentre->Geometry.EndAngle, 180.0, 1e-9);
    auto* skewed = static_cast<EllipseClass*>(ellipses[2]);
    EXPECT_EQ(skewed->IsSubType(255), 4);
    ASSERT_EQ(skewed->GetNumPts(), 3);
    // The three points are corners of the slanted box about the centre. The cosine of 89.9 degrees
    // is about 0.0017, so the first corner lies near (26.998, -1) and the third near (33.002, 1).
    const Pt3D b(std::cos(skew), std::sin(skew), 0), a(3, 0, 0), c(30, 0, 0);
    ExpectNear(PointOf(skewed, 0), c - a - b);
    ExpectNear(PointOf(skewed, 1), c + a - b);
    ExpectNear(PointOf(skewed, 2), c + a + b);
}

// With 202 records the figures come due twice, since 202 = 2 x 101. A count of one record fewer
// would give a single update.
TEST_F(DrmImportTest, EveryHundredAndFirstRecordBringsTheMemoryFiguresUpToDate) {
    const std::string path = Make("many.drm", 202, [](DrmFixtureWriter& w) {
        for (int i = 0; i < 202; ++i)
            w.Line(DrmCommon{}, Pt3D(i, 0, 0), Pt3D(i, 1, 0));
    });
    // The alert counter may have moved before this test, so the difference is checked and not the
    // total.
    const int before = TestAlerts().memoryFigures;
    ASSERT_EQ(Import(path), 1);
    EXPECT_EQ(Entities(QEN_LINE).size(), 202u);
    EXPECT_EQ(TestAlerts().memoryFigures - before, 2);
}

// Five points make four lines, the last from (0, 1) to (0, 2). The second chain claims 1 << 28
// points but holds two, and it must give no line at all, not even the one its real points would
// allow.
TEST_F(DrmImportTest, ChainsBecomeLinesAndCountsBeyondTheRecordMakeNothing) {
    const std::string path = Make("chains.drm", 3, [](DrmFixtureWriter& w) {
        w.Chain(DrmCommon{}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 2, 0}});
        w.Chain(DrmCommon{}, {{5, 5, 0}, {6, 6, 0}}, 1 << 28);   // more points than bytes
        w.Line(DrmCommon{}, Pt3D(9, 9, 9), Pt3D(9, 9, 9));
    });
    ASSERT_EQ(Import(path), 1);
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 4u);
    ExpectNear(PointOf(lines[3], 0), Pt3D(0, 1, 0));
    ExpectNear(PointOf(lines[3], 1), Pt3D(0, 2, 0));
    EXPECT_EQ(Entities(QEN_POINT).size(), 1u) << "the record after the damaged one is read";
}

TEST_F(DrmImportTest, SplinesBecomeLinesBSplinesOrKernelCurvesByOrderAndForm) {
    using S = DrmFixtureWriter::Spline;
    // Each knot list has as many entries as points and order together: 2 + 2 = 4 here, and 8, 7, 6
    // and 4 for the splines that follow. Order 2 with two points is a straight line.
    S line;
    line.order = 2;
    line.points = {{0, 0, 0}, {2, 0, 0}};
    line.knots = {0, 0, 1, 1};
    S through;
    through.order = 4;
    through.points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    // The knots are all zero, and with flags 0 and order 4 the record becomes a B-spline entity
    // and not a kernel curve.
    through.knots = std::vector<double>(8, 0.0);
    // Flags 3 with weights and real knots lead to a kernel curve, whose degree is one less than
    // the order.
    S rational;
    rational.order = 3;
    rational.flags = 3;
    rational.points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    rational.weights = {1, 1, 1, 1};
    rational.knots = {0, 0, 0, 0.5, 1, 1, 1};
    // A form that makes nothing, its chained spline converted in its place.
    S nothing;
    nothing.order = 4;
    nothing.flags = 1;
    nothing.points = {{0, 5, 0}, {1, 5, 0}};
    nothing.weights = {1, 1};
    nothing.knots = std::vector<double>(6, 0.0);
    S chained;
    chained.order = 2;
    chained.common.colour = 4;   // the first record's common part applies
    chained.points = {{0, 6, 0}, {1, 6, 0}};
    chained.knots = {0, 0, 1, 1};
    // A copy of the good line with its count raised to 100001. Nothing else is wrong with it, so
    // the count alone is why it makes nothing.
    S tooMany = line;
    tooMany.count = 100001;
    const std::string path = Make("splines.drm", 5, [&](DrmFixtureWriter& w) {
        w.Splines({line});
        w.Splines({through});
        w.Splines({rational});
        // Both splines go into one record. The first yields no entity, yet the reader goes on to
        // the chained one and gives it the common part of the first.
        w.Splines({nothing, chained});
        w.Splines({tooMany});
    });
    ASSERT_EQ(Import(path), 1);
    const auto lines = Entities(QEN_LINE);
    // One line comes from the first record and one from the chained spline. The spline with the
    // excessive count would have been a third.
    ASSERT_EQ(lines.size(), 2u);
    ExpectNear(PointOf(lines[0], 1), Pt3D(2, 0, 0));
    ExpectNear(PointOf(lines[1], 0), Pt3D(0, 6, 0));
    EXPECT_EQ(lines[1]->Header.lineStyle.color.red, 0) << "colour 0, the first record's";
    EXPECT_EQ(Entities(QEN_BSPLINE).size(), 1u);
    const auto curves = Entities(QEN_ACURVE);
    ASSERT_EQ(curves.size(), 1u);
    const NurbDataClass* nurbs = static_cast<ACurveClass*>(curves[0])->Nurbs;
    ASSERT_NE(nurbs, nullptr);
    EXPECT_EQ(nurbs->degree, 2);
    EXPECT_EQ(nurbs->numCtrlPts, 4);
    // The kernel form leaves out two of the knots, 7 - 2 = 5, which is also the control points
    // plus the degree less one: 4 + 2 - 1.
    EXPECT_EQ(nurbs->numKnots, 5) << "the short form of the seven knots given";
}

// ---- styles and texts ----

const double kIdentity[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0, 0, 0, 0, 1};

// The matrix is stored by rows with the shift in the fourth column, so kIdentity does not turn the
// text but moves its origin to (5, 6). The base point (1, 1) is kept well away from there, so the
// two ways of placing a text can be told apart.
TEST_F(DrmImportTest, ParagraphsStandOneBelowTheOtherAndAlignInTheirBox) {
    using P = DrmFixtureWriter::Paragraph;
    // These helpers return writer callbacks, because a style's position in the table depends on
    // when it is written. Whichever callback runs first in the file gets number 1.
    auto style = [](float size) { return [size](DrmFixtureWriter& w) { w.TextStyle(size, 1); }; };
    auto ref = [](int32_t n) { return [n](DrmFixtureWriter& w) { w.StyleRef(n); }; };
    auto left = [](DrmFixtureWriter& w) { w.ParagraphStyle(0); };
    auto right = [](DrmFixtureWriter& w) { w.ParagraphStyle(1); };
    const std::string path = Make("texts.drm", 2, [&](DrmFixtureWriter& w) {
        // Styles by reading order: 1 the left paragraph style, 2 the text style, 3 the right
        // paragraph style.
        w.Text(DrmCommon{}, kIdentity, 4.0, Pt3D(1, 1, 0),
               {P{left, style(0.25f), "one"}, P{ref(1), ref(2), "two"}, P{ref(1), ref(2), "three"}});
        // References here reach back to styles defined in the record before, so the table lasts
        // for the whole file and not for one text. Number 9 lies beyond the three styles and finds
        // none.
        w.Text(DrmCommon{}, kIdentity, 4.0, Pt3D(1, 1, 0),
               {P{right, ref(2), "right"}, P{nullptr, ref(2), "no paragraph style"},
                P{ref(1), ref(9), "no style"}});
    });
    ASSERT_EQ(Import(path), 1);
    const auto texts = Entities(QEN_TEXT);
    ASSERT_EQ(texts.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Each paragraph sits one text height below the one before, and the first already one
        // height below the origin: y is 5.75, 5.5 and 5.25.
        ExpectNear(PointOf(texts[static_cast<size_t>(i)]), Pt3D(5, 6 - 0.25 * (i + 1), 0), 1e-6);
        float height = 0;
        EXPECT_NEAR(static_cast<TextClass*>(texts[static_cast<size_t>(i)])->GetHeight(&height, true),
                    0.25, 1e-6);
        EXPECT_EQ(static_cast<TextClass*>(texts[static_cast<size_t>(i)])->GetStyleFlags(), 1);
    }
    auto* rightText = static_cast<TextClass*>(texts[3]);
    // The box is 4 wide and starts at x = 5, so a right-aligned text ends at 9 and starts at 9
    // less its own width. The width is asked of the text, as it depends on the font.
    ExpectNear(PointOf(rightText), Pt3D(5 + 4.0 - rightText->GetWidth(), 6 - 0.25, 0), 1e-6);
    // No paragraph style, or no run style: the base point.
    ExpectNear(PointOf(texts[4]), Pt3D(1, 1, 0));
    ExpectNear(PointOf(texts[5]), Pt3D(1, 1, 0));
    // A text without a style must keep the height a new text has. It is compared with a fresh
    // object, so the test does not depend on what that default is.
    const TextClass fresh(Pt3D(0, 0, 0));
    float height = 0, freshHeight = 0;
    EXPECT_FLOAT_EQ(static_cast<float>(static_cast<TextClass*>(texts[5])->GetHeight(&height, true)),
                    static_cast<float>(fresh.GetHeight(&freshHeight, true)));
}

// The file holds three style entries and no leading data, so DrmStyleRef can read from the very
// start. The first defines a style and gives it position 1, the second refers to 1 and must return
// the same entry, and the third asks for 7 and gets nothing.
TEST_F(DrmImportTest, StyleReferencesNameTheTableByPosition) {
    DrmImportContext& ctx = DrmImport();
    const std::string path = Path("styles.drm");
    {
        DrmFixtureWriter w(path);
        w.TextStyle(0.5f, 2, "Arial");
        w.StyleRef(1);
        w.StyleRef(7);
        w.Close();
    }
    // Positions count from an empty table. Styles left by an earlier import in the shared context
    // would shift them.
    ctx.Reset();
    DrmFile* f = nullptr;
    ASSERT_EQ(DrmFile_Open(&f, path.c_str(), static_cast<int32_t>(path.size()), kDrmModeImport), 1);
    const auto first = DrmStyleRef(ctx, f);
    const auto second = DrmStyleRef(ctx, f);
    const auto beyond = DrmStyleRef(ctx, f);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_FLOAT_EQ(first->size, 0.5f);
    EXPECT_EQ(first->code, 2);
    EXPECT_EQ(first->fontName, "Arial");
    EXPECT_FALSE(beyond);
    DrmFile_Close(f);
}

TEST_F(DrmImportTest, TurnedTextsGetTheirAngleAndLongTextsAreCutToTheField) {
    using P = DrmFixtureWriter::Paragraph;
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    // The rows (c, -s) and (s, c) turn by 30 degrees counter-clockwise without a shift. The angle
    // is read back in degrees.
    const double turned[16] = {c, -s, 0, 0, s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const std::string longText(300, 'x');
    const std::string path = Make("turned.drm", 2, [&](DrmFixtureWriter& w) {
        // With neither a paragraph style nor a text style, the difference in subtype comes from
        // the matrix alone: 2 for the turned text and 1 for the one that is not.
        w.Text(DrmCommon{}, turned, 1.0, Pt3D(), {P{nullptr, nullptr, "turned"}});
        w.Text(DrmCommon{}, kIdentity, 1.0, Pt3D(), {P{nullptr, nullptr, longText}});
    });
    ASSERT_EQ(Import(path), 1);
    const auto texts = Entities(QEN_TEXT);
    ASSERT_EQ(texts.size(), 2u);
    auto* t = static_cast<TextClass*>(texts[0]);
    EXPECT_NEAR(t->GetAngle(), 30.0, 1e-4);
    EXPECT_EQ(t->IsSubType(255), 2);
    auto* plain = static_cast<TextClass*>(texts[1]);
    EXPECT_EQ(plain->IsSubType(255), 1);
    // Of the 300 characters the first 255 are kept and the rest are dropped without failing the
    // import.
    EXPECT_EQ(std::string(plain->GetText()), std::string(255, 'x'));
}

// ---- the import ----

TEST_F(DrmImportTest, ContentVersion8ReadsItsSavedViewsAndUnknownClassesAreSkipped) {
    const std::string path = Path("v8.drm");
    {
        DrmFixtureWriter w(path, 8);
        // Two saved views are written in the leading data. One has the name of a standard view, so
        // just the other may become an entity.
        w.Leading({{"Detail", Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0)},
                   {"Top", Pt3D(0, 0, 10), Pt3D(0, 0, 0), Pt3D(0, 1, 0)}});
        w.Model(4);
        w.Opaque(70, 12);   // surface
        w.Opaque(52, 5);    // group
        // The file names class 32 "point", a name that stands for no class of this reader.
        w.Point(DrmCommon{}, Pt3D(7, 7, 7));
        // This line has no length and becomes the one expected point. It comes after three skipped
        // records of different sizes, so it can appear at (1, 2, 3) only if each skip ended where
        // the next record starts.
        w.Line(DrmCommon{}, Pt3D(1, 2, 3), Pt3D(1, 2, 3));
        w.Close();
    }
    ASSERT_EQ(Import(path), 1);
    ASSERT_EQ(Entities(QEN_POINT).size(), 1u);
    ExpectNear(PointOf(Entities(QEN_POINT)[0]), Pt3D(1, 2, 3));
    int views = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        views += e->entity->IsType(QEN_VIEW) ? 1 : 0;
    EXPECT_EQ(views, 1) << "the saved view \"Detail\" of the leading data; \"Top\" is standard";
}

// ---- sheets and their views ----

TEST_F(DrmImportTest, SheetViewsBecomeDrawingViewsShowingCopiesOfTheirModelsEntities) {
    const std::string path = Path("sheets.drm");
    {
        DrmFixtureWriter w(path);
        w.Leading();
        w.Model(2);
        DrmCommon everyView, viewTwo;
        // The second line belongs to view 2 alone, while the first names no view and shows in
        // both. "Front" has id 2 and gets two copies, and the other view has id 3 and gets one.
        viewTwo.tag1 = 2;
        w.Line(everyView, Pt3D(0, 0, 0), Pt3D(2, 0, 0));
        w.Line(viewTwo, Pt3D(0, 1, 0), Pt3D(2, 1, 0));
        // The frame is given as left, top, right, bottom. An eye 10 units along -y with z as up
        // makes this a front view, whose direction must come out as (0, -1, 0).
        DrmFixtureSheetView front{"Front", {1, 4, 5, 1}, 0, 2};
        front.eyeOffset = Pt3D(0, -10, 0);
        front.up = Pt3D(0, 0, 1);
        // The pair at the end is where the model's origin falls on the sheet, and the window is
        // measured from it. The frame from 6 to 9 and from 1 to 4 becomes -1.5 to 1.5 both ways.
        DrmFixtureSheetView top{"", {6, 1, 9, 4}, 0, 3, 2.0, {7.5, 2.5}};
        w.Sheets({{front, top}});
        w.Close();
    }
    ASSERT_EQ(Import(path), 1);
    std::vector<AuxViewClass*> views;
    for (EntData* e : Entities(QEN_DRAWINGVIEW))
        views.push_back(static_cast<AuxViewClass*>(e));
    ASSERT_EQ(views.size(), 2u);
    const struct {
        std::string name;
        size_t copies;
        double scale, minX, maxX, minY, maxY;
        Pt3D direction;
    } cases[] = {
        {"Front", 2, 1.0, 1, 5, 1, 4, Pt3D(0, -1, 0)},
        {"", 1, 2.0, 6 - 7.5, 9 - 7.5, 1 - 2.5, 4 - 2.5, Pt3D(0, 0, 1)},
    };
    for (size_t i = 0; i < views.size(); ++i) {
        AuxViewClass* v = views[i];
        const auto& c = cases[i];
        SCOPED_TRACE(i);
        EXPECT_TRUE(v->IsSubType(AUXVIEW_DRAWING));
        char name[64] = {};
        v->GetName(name, sizeof name);
        // The second view was written without a name, and whatever it is called then is left
        // unchecked.
        if (!c.name.empty()) {
            EXPECT_EQ(std::string(name), c.name);
        }
        EXPECT_EQ(LayerOf(v), "Model 1");
        EXPECT_DOUBLE_EQ(v->GetScale(), c.scale);
        EXPECT_DOUBLE_EQ(v->settings.windowMinX, c.minX);
        EXPECT_DOUBLE_EQ(v->settings.windowMaxX, c.maxX);
        EXPECT_DOUBLE_EQ(v->settings.windowMinY, c.minY);
        EXPECT_DOUBLE_EQ(v->settings.windowMaxY, c.maxY);
        ExpectNear(DrawingView_Views().Direction(v->OwnedView()), c.direction);
        // The frame from the upper left corner to the lower right one.
        ExpectNear(v->RefPts(0), Pt3D(c.minX + (i ? 7.5 : 0), c.maxY + (i ? 2.5 : 0), 0));
        size_t copies = 0;
        // Copies are told apart by the id of the drawing view they carry. Lines of the model have
        // 0, so the document holds five lines here: two originals and three copies.
        for (EntData* line : Entities(QEN_LINE))
            copies += line->Header.drawingViewId == v->GetId();
        EXPECT_EQ(copies, c.copies) << "the entities of its view id and of none";
    }
    size_t modelLines = 0;
    for (EntData* line : Entities(QEN_LINE))
        modelLines += line->Header.drawingViewId == 0;
    EXPECT_EQ(modelLines, 2u) << "the model keeps its own lines";
}

TEST_F(DrmImportTest, TheLastSheetReadsOneViewFewerThanItsCount) {
    // Two views written; counts that say less leave the rest of the sheet to be read from the
    // views' bytes, which must not take the model with it.
    const struct {
        // The count written for the last sheet, against the drawing views it must give: one fewer,
        // and none for both 1 and 0.
        int32_t lastCount;
        size_t drawingViews;
    } cases[] = {{3, 2}, {2, 1}, {1, 0}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastCount);
        // All four cases import into the same document, so it is emptied first and each count
        // starts from nothing.
        DocEntities()->Clear(true);
        const std::string path = Path("last.drm");
        {
            DrmFixtureWriter w(path);
            w.Leading();
            w.Model(1);
            w.Line(DrmCommon{}, Pt3D(0, 0, 0), Pt3D(1, 0, 0));
            const DrmFixtureSheetView v{"V", {0, 2, 2, 0}};
            w.Sheets({{v, v}}, c.lastCount);
            w.Close();
        }
        ASSERT_EQ(Import(path), 1);
        EXPECT_EQ(Entities(QEN_DRAWINGVIEW).size(), c.drawingViews);
        size_t modelLines = 0;
        for (EntData* line : Entities(QEN_LINE))
            modelLines += line->Header.drawingViewId == 0;
        // Whatever the count says, the model's line was read before the sheets and must still be
        // there once.
        EXPECT_EQ(modelLines, 1u);
    }
}

TEST_F(DrmImportTest, TheShippedSheetFixtureIsThisFile) {
    // The drawing-view roads open tests/fixtures/drm/sheet_view.drm: a model of a 2 x 1
    // rectangle with a diagonal about the origin, and one sheet with its top view in the frame
    // from (1, 1) to (5, 4), the model's origin at the frame's centre. ZD_WRITE_DRM_FIXTURE
    // writes it anew.
    const std::string path = Path("sheet_view.drm");
    {
        DrmFixtureWriter w(path);
        w.Leading();
        w.Model(5);
        const Pt3D a(-1, -0.5, 0), b(1, -0.5, 0), c(1, 0.5, 0), d(-1, 0.5, 0);
        // The four sides and one diagonal are five lines, the same number as the model header
        // declares and as the copies counted at the end.
        for (const auto& [p, q] : {std::pair{a, b}, {b, c}, {c, d}, {d, a}, {a, c}})
            w.Line(DrmCommon{}, p, q);
        // The origin is put at the middle of the frame: (1 + 5) / 2 = 3 across and (4 + 1) / 2 =
        // 2.5 up.
        w.Sheets({{DrmFixtureSheetView{"Top", {1, 4, 5, 1}, 0, 0, 1.0, {3, 2.5}}}});
        w.Close();
    }
    const std::string shipped = zdtest::FixturePath("drm/sheet_view.drm");
    // With the variable set, the shipped file is overwritten first, so the comparison below then
    // checks little more than the writing. In a normal run it fails as soon as the writer gives
    // one different byte.
    if (std::getenv("ZD_WRITE_DRM_FIXTURE"))
        zdtest::WriteAll(shipped, zdtest::ReadAll(path));
    EXPECT_EQ(zdtest::ReadAll(shipped), zdtest::ReadAll(path));
    // Imports the shipped copy and not the temporary one, as that is the file the other tests
    // open.
    ASSERT_EQ(Import(shipped), 1);
    ASSERT_EQ(Entities(QEN_DRAWINGVIEW).size(), 1u);
    size_t copies = 0;
    for (EntData* line : Entities(QEN_LINE))
        copies += line->Header.drawingViewId != 0;
    EXPECT_EQ(copies, 5u);
}

// Collects what is linked to the group as a member. The callback has no captures and can be passed
// as a plain function, so the vector travels through the data pointer and has to outlive the walk.
std::vector<EntData*> MembersOf(EntData* group) {
    std::vector<EntData*> members;
    LinkMgr::ForEachParent(group, LINK_GROUP, [](EntData* e, void* data) -> int16_t {
        static_cast<std::vector<EntData*>*>(data)->push_back(e);
        return 1;
    }, &members);
    return members;
}

TEST_F(DrmImportTest, GroupLettersMakeGroupsOfTheirRecordsInsideTheGroupBeingRead) {
    DrmImportContext& ctx = DrmImport();
    const std::string path = Path("groups.drm");
    {
        DrmFixtureWriter w(path);
        // One group of two point records.
        int32_t two = 2;
        // The group's record count comes first, followed by its records. The file has no leading
        // data, so the letter G can be read from the first byte on.
        DrmRecord(w.f, "i", &two);
        w.Line(DrmCommon{}, Pt3D(1, 0, 0), Pt3D(1, 0, 0));
        w.Line(DrmCommon{}, Pt3D(2, 0, 0), Pt3D(2, 0, 0));
        w.Close();
    }
    ctx.Reset();
    DrmFile* f = nullptr;
    ASSERT_EQ(DrmFile_Open(&f, path.c_str(), static_cast<int32_t>(path.size()), kDrmModeImport), 1);
    qenList list;
    ctx.importList = &list;
    // DrmRecord hands the letter G to this function, so it has to be set before the format is
    // used. The Reset above would have cleared an earlier setting.
    ctx.groupLetter = DrmReadGroups;
    // Read while another group is being read: the new group is a member of it.
    EntData* outer = nullptr;
    ImpResult res = 0;
    ImpCreateGroup(&res, "outer", &outer);
    // The current group and the depth are set together, as they would stand in the middle of
    // reading the outer group. Reading the inner one must leave the outer group current.
    ctx.currentGroup = outer;
    ctx.groupDepth = 1;
    EntData* inner = nullptr;
    ASSERT_GE(DrmRecord(f, "G", &inner), 0);
    DrmFile_Close(f);
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->IsType(QEN_GROUP));
    EXPECT_EQ(ctx.currentGroup, outer) << "the group read before is current again";
    EXPECT_EQ(MembersOf(inner).size(), 2u);
    const auto outerMembers = MembersOf(outer);
    ASSERT_EQ(outerMembers.size(), 1u);
    EXPECT_EQ(outerMembers[0], inner);
    EXPECT_EQ(list.GetCount(), 3) << "the two points and the group";
    // The outer group is not in the list, which the count of three has just shown. It is added so
    // that the loops below unlink and delete it with the rest.
    list.Append(outer);
    // All links are taken away before the first entity is deleted, so no deletion meets a link to
    // a group or member that is already gone.
    for (int32_t i = 0; i < list.GetCount(); ++i)
        LinkMgr::UnlinkEntity(static_cast<EntData*>(list.GetItem(i)), 0, 0);
    for (int32_t i = 0; i < list.GetCount(); ++i)
        delete static_cast<EntData*>(list.GetItem(i));
    // The context outlives this test, while the list and groups it was given do not.
    ctx.Reset();
}

// The fixture of the File > Open and filter cases: a line and an arc on "Alpha", a point, an
// ellipse, a chain, a spline and a two-paragraph text on "Beta", and the empty layer "Gamma",
// which the document does not have when the file is read.
class DrmFixtureFileTest : public DrmImportTest {
protected:
    void SetUp() override {
        DrmImportTest::SetUp();
        ImpResult r = 0;
        // The layers exist while the file is being written, because its layer table is taken from
        // the document. They are removed at the end of SetUp, so that the import has to make them
        // itself.
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            ImpGetLayer(&r, name, 1, 0);
        // Hidden before the file is written, so that the open test can check that the layer comes
        // back hidden.
        ImpSetLayerVisible(&r, "Gamma", 0);
        using P = DrmFixtureWriter::Paragraph;
        // The positions must be looked up while the layers are still there. Asked for later,
        // FileLayerIndex would report a failure.
        const uint8_t alphaAt = FileLayerIndex("Alpha"), betaAt = FileLayerIndex("Beta");
        path_ = Make("fixture.drm", 7, [&](DrmFixtureWriter& w) {
            DrmCommon alpha, beta;
            alpha.layer = alphaAt;
            alpha.colour = 1;
            beta.layer = betaAt;
            beta.colour = 5;
            w.Line(alpha, Pt3D(0, 0, 0), Pt3D(4, 0, 0));
            w.Arc(alpha, Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 1, 0));
            // Equal ends, so this line record is the fixture's point.
            w.Line(beta, Pt3D(1, 1, 0), Pt3D(1, 1, 0));
            w.Ellipse(beta, Pt3D(2, 0, 0), Pt3D(0, 1, 0), Pt3D(0, -3, 0), 0.0, 2 * M_PI, 1);
            w.Chain(beta, {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}});
            DrmFixtureWriter::Spline spline;
            spline.common = beta;
            spline.order = 4;
            spline.points = {{0, 4, 0}, {1, 5, 0}, {2, 4, 0}, {3, 5, 0}};
            spline.knots = std::vector<double>(8, 0.0);
            w.Splines({spline});
            // The first paragraph defines styles 1 and 2, and the second refers to them by number.
            // The base point (0, 6) is not used, since both paragraphs have their styles and are
            // placed from the matrix.
            w.Text(beta, kIdentity, 4.0, Pt3D(0, 6, 0),
                   {P{[](DrmFixtureWriter& x) { x.ParagraphStyle(0); },
                      [](DrmFixtureWriter& x) { x.TextStyle(0.25f); }, "first"},
                    P{[](DrmFixtureWriter& x) { x.StyleRef(1); },
                      [](DrmFixtureWriter& x) { x.StyleRef(2); }, "second"}});
        });
        // The document the file is read into has only its own layer.
        for (const char* name : {"Alpha", "Beta", "Gamma"})
            DocLayers()->RemoveLayer(static_cast<uint16_t>(DocLayers()->FindLayer(name)), 0, 0);
    }
    // The position of a layer in the layer table a written file holds: the document's drawing
    // layers in order.
    static uint8_t FileLayerIndex(const char* name) {
        LayerClass* layers = DocLayers();
        uint8_t at = 0;
        // The position is counted from 0 along with the walk over drawing layers and is not the
        // layer number itself, which may have gaps.
        for (uint16_t n = layers->GetFirstLayer(LAYER_KIND_DRAWING, 1, -1); n != LAYER_NONE;
             n = layers->GetNextLayer(n, LAYER_KIND_DRAWING, 1, -1), ++at) {
            char text[256] = {};
            layers->GetLayerName(n, text, sizeof text);
            if (std::string(text) == name)
                return at;
        }
        // An unknown name marks the test as failed without stopping it, and the first position is
        // returned so that SetUp can finish.
        ADD_FAILURE() << name;
        return 0;
    }
    // The file written by SetUp, inside the temporary directory of this test.
    std::string path_;
};

TEST_F(DrmFixtureFileTest, TheShippedFixtureIsThisFile) {
    // The program roads open tests/fixtures/drm/two_layers.drm; ZD_WRITE_DRM_FIXTURE writes it
    // anew from the records above.
    const std::string shipped = zdtest::FixturePath("drm/two_layers.drm");
    if (std::getenv("ZD_WRITE_DRM_FIXTURE"))
        zdtest::WriteAll(shipped, zdtest::ReadAll(path_));
    // A byte comparison, so the fixture has to be written anew after a change to the records in
    // SetUp or to the writer. Until then the tests that open the shipped file would be using other
    // data.
    EXPECT_EQ(zdtest::ReadAll(shipped), zdtest::ReadAll(path_));
}

TEST_F(DrmFixtureFileTest, FileOpenPutsEveryKindOnTheFileLayersAndKeepsEmptyOnes) {
    FileSpec spec(path_.c_str());
    EXPECT_EQ(DrmFile_Check(spec, nullptr), 1);
    SetDocumentModified(false);   // no question about the document the open replaces
    ASSERT_EQ(FILE_OpenOrImport(&spec, 16, kOpenModeOpen), 1) << MessageBox_LastText();
    // Opening must go through without a word. The text of a message, if there was one, is printed
    // with the failure.
    EXPECT_EQ(MessageBox_Count(), 0) << MessageBox_LastText();
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 3u);   // the line and the chain's two
    EXPECT_EQ(LayerOf(lines[0]), "Alpha");
    EXPECT_EQ(lines[0]->Header.lineStyle.color.red, 255);
    ASSERT_EQ(Entities(QEN_CIRCLE).size(), 1u);
    EXPECT_EQ(LayerOf(Entities(QEN_CIRCLE)[0]), "Alpha");
    // One entity of each of these kinds was written, all with colour 5 on Beta, so a single loop
    // can check the layer and the blue pen.
    for (int32_t type : {QEN_POINT, QEN_ELLIPSE, QEN_BSPLINE}) {
        SCOPED_TRACE(type);
        const auto made = Entities(type);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(LayerOf(made[0]), "Beta");
        EXPECT_EQ(made[0]->Header.lineStyle.color.blue, 255);
    }
    const auto texts = Entities(QEN_TEXT);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_STREQ(static_cast<TextClass*>(texts[1])->GetText(), "second");
    // The second line of text lies two heights of 0.25 below the matrix origin (5, 6).
    ExpectNear(PointOf(texts[1]), Pt3D(5, 6 - 0.5, 0), 1e-6);
    EXPECT_GE(DocLayers()->FindLayer("Gamma"), 0) << "empty layers are kept";
    EXPECT_FALSE(DocLayers()->IsVisible(static_cast<uint16_t>(DocLayers()->FindLayer("Gamma"))));
}

TEST_F(DrmFixtureFileTest, TheFilterWithoutCreateLayersMakesTheLayersButLeavesEntitiesOffThem) {
    qenDRMFilterC filter(nullptr, nullptr, "*.DRM, *.DR6");
    DrmImportOptions options;
    // With this off, the other two layer options must have no effect, which is why both are turned
    // on here.
    options.createLayers = 0;
    options.keepEmptyLayers = 1;     // forced off with create layers off
    options.displayAllLayers = 1;    // likewise
    filter.SetOptions(options);
    filter.mergeOrSelection = 1;
    // Taken before the import, so that the test can demand exactly one more undo step however much
    // was done.
    const int32_t undoBefore = DocUndo()->CountUndo();
    const FileSpec spec(path_.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    // The layer table made the file's layers; left empty, the finish removed them again.
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        EXPECT_LT(DocLayers()->FindLayer(name), 0) << name;
    const auto all = Entities();
    // Three lines, a circle, a point, an ellipse, a B-spline and two texts.
    ASSERT_EQ(all.size(), 9u);
    for (EntData* e : all)
        EXPECT_EQ(LayerOf(e), "Model");
    EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1);
    EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name), FILTER_MergeUndoTitle("fixture.drm"));
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Entities().empty()) << "one Undo takes the whole import back";
}

// The header declares five records, two are written, and the end marker is cut off with the
// sections. The import must still succeed with the two points it found, so the declared count is
// not what it waits for.
TEST_F(DrmImportTest, ARecordStreamWithoutItsEndMarkerEndsWithTheFile) {
    const std::string path = Make("cut.drm", 5, [](DrmFixtureWriter& w) {
        w.Line(DrmCommon{}, Pt3D(1, 0, 0), Pt3D(1, 0, 0));
        w.Line(DrmCommon{}, Pt3D(2, 0, 0), Pt3D(2, 0, 0));
    });
    zdtest::StripEndMarkerAndSections(path);
    ASSERT_EQ(Import(path), 1);
    const auto points = Entities(QEN_POINT);
    ASSERT_EQ(points.size(), 2u);
    // Without a layer table the entities stay on the current layer.
    EXPECT_EQ(LayerOf(points[0]), "Model");
}

TEST_F(DrmImportTest, MillimetreFilesAreScaledToInches) {
    const std::string path = Make("mm.drm", 1, [](DrmFixtureWriter& w) {
        w.Line(DrmCommon{}, Pt3D(0, 0, 0), Pt3D(25.4, 0, 0));
    });
    // The unit is changed in the finished file. The record keeps 25.4, and the import must turn it
    // into 1.
    zdtest::MarkMillimetres(path);
    ASSERT_EQ(Import(path), 1);
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 1u);
    ExpectNear(PointOf(lines[0], 1), Pt3D(1, 0, 0), 1e-9);
}

TEST_F(DrmImportTest, RecordsEndingBeforeTheirStartStopTheLoopAndShortOnesMakeNothing) {
    struct Case {
        const char* name;
        int32_t length;   // the first point record's length as written
        size_t points;    // what the import makes
    };
    // A record shorter than its layout: its reader reads nothing beyond the record's two bytes
    // and makes nothing (what follows them is read as records from there).
    for (const Case& c : {Case{"negative.drm", -6, 0}, Case{"short.drm", 2, 0}}) {
        SCOPED_TRACE(c.name);
        const std::string path = Make(c.name, 3, [&](DrmFixtureWriter& w) {
            // The position and length are written by hand, so the length can disagree with the
            // bytes that follow. With -6 the record would end before it starts, and the two good
            // records behind it are not reached.
            int32_t pos = w.Pos(27), length = c.length;
            DrmRecord(w.f, "il", &pos, &length);
            DrmCommon common;
            int16_t pattern = 0, weight = 2;
            uint8_t colour = 0, flags = 0, layer = 0;
            int32_t zero = 0;
            int16_t none = 0;
            DrmRecord(w.f, "ssbbLil", &pattern, &weight, &colour, &flags, &layer, &zero, &zero);
            DrmRecord(w.f, "iiss", &zero, &zero, &none, &none);
            Pt3D p(1, 0, 0), q(1, 0, 0);
            Pt3D* ends[2] = {&p, &q};
            DrmRecord(w.f, "VV", ends, ends + 1);
            DrmRecord(w.f, "ii", &zero, &zero);
            double dropped[3] = {0, 0, 1};
            DrmRecord(w.f, "3d", dropped);
            w.Line(common, Pt3D(2, 0, 0), Pt3D(2, 0, 0));
            w.Line(common, Pt3D(3, 0, 0), Pt3D(3, 0, 0));
        });
        // The document is not emptied between the cases, so what counts is the number of points
        // added by this import.
        const size_t before = Entities(QEN_POINT).size();
        ASSERT_EQ(Import(path), 1);
        const auto points = Entities(QEN_POINT);
        ASSERT_EQ(points.size() - before, c.points);
        if (c.points)
            ExpectNear(PointOf(points.back()), Pt3D(1, 0, 0));
    }
}

TEST_F(DrmImportTest, FilesThatCannotBeReadAddNothingAndSayWhyOnce) {
    const std::string notOurs = Path("other.drm");
    zdtest::WriteAll(notOurs, std::string(100, 'x'));
    std::string newer = Make("newer.drm", 0, [](DrmFixtureWriter&) {});
    std::string bytes = zdtest::ReadAll(newer);
    // The same bytes are used twice, with 7 and then with 9 in the field at offset 4. Both are
    // refused with the message for newer files.
    zdtest::PutBigEndianAt(bytes, 4, 7);
    zdtest::WriteAll(newer, bytes);
    std::string tooNew = Path("toonew.drm");
    zdtest::PutBigEndianAt(bytes, 4, 9);
    zdtest::WriteAll(tooNew, bytes);
    EntData* kept = nullptr;
    ImpResult r = 0;
    // One entity stands in the document beforehand. It must be the only one afterwards, which
    // shows both that nothing was added and that nothing was lost.
    ImpCreatePoint(&r, Pt3D(7, 7, 7), &kept);
    DocEntities()->Add(kept);
    struct Case {
        std::string path;
        const char* says;
    };
    // Held in a variable because the cases keep a plain character pointer into it, which must stay
    // valid through the loop.
    const std::string newerText = FILE_MessageText(5003);
    for (const Case& c : {Case{Path("missing.drm"), "cannot be opened"},
                          Case{notOurs, "not a Dorrin 3D"}, Case{newer, newerText.c_str()},
                          Case{tooNew, newerText.c_str()}}) {
        SCOPED_TRACE(c.path);
        MSGBOX_Reset();
        FileSpec spec(c.path.c_str());
        // The file is merged and not opened, since an open is meant to replace what the document
        // holds.
        EXPECT_EQ(FILE_OpenOrImport(&spec, 16, kOpenModeMerge), 0);
        EXPECT_EQ(MessageBox_Count(), 1);
        EXPECT_NE(MessageBox_LastText().find(c.says), std::string::npos) << MessageBox_LastText();
        ASSERT_EQ(Entities().size(), 1u);
        EXPECT_EQ(Entities()[0], kept);
    }
}

// ---- the filter ----

TEST_F(DrmImportTest, TheFilterOffersItsBoxesWithTheirDefaultsAndKeepsThemInItsSection) {
    zdtest::RecordingOwner owner;
    // The page records each control as it is made and keeps doing so for the second filter, so
    // controls 0 to 5 belong to the first and 6 to 11 to the second.
    zdtest::RecordingPage page(Path("dialogs.ini"));
    qenDRMFilterC filter(&owner, &page, "*.DRM, *.DR6");
    EXPECT_EQ(filter.GetTypeId(), 57);
    EXPECT_EQ(filter.CanImport(), 1);
    EXPECT_EQ(filter.CanExport(), 1);
    EXPECT_EQ(filter.BuildOptionControls(0), 0) << "no export options";
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    ASSERT_EQ(page.made.size(), 6u);
    EXPECT_EQ(page.made[0].kind, "group");
    EXPECT_EQ(page.made[0].rect.top, 21);
    // The controls follow the group box in this order, so the box with id 1602 is made[1]. The
    // last one, 1606, is made but neither shown nor enabled.
    const int32_t ids[5] = {1602, 1603, 1604, 1605, 1606};
    const bool checked[5] = {true, false, true, true, false};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(ids[i]);
        const auto& m = page.made[static_cast<size_t>(i + 1)];
        EXPECT_EQ(m.id, ids[i]);
        EXPECT_EQ(m.checked, checked[i]);
        EXPECT_EQ(m.shown, ids[i] != 1606);
        EXPECT_FALSE(m.label.empty());
    }
    EXPECT_FALSE(page.made[5].enabled);

    // Unchecking the layer box disables the two beneath it; OK reads every box back.
    page.SetChecked(2, false);
    // The check has to be changed before the event is sent, as the filter works out which boxes to
    // enable from the state it finds on the page.
    filter.OnOptionEvent(1602, qenDRMFilterC::kCheckReason);
    EXPECT_FALSE(page.made[2].enabled);
    EXPECT_FALSE(page.made[3].enabled);
    EXPECT_TRUE(page.made[4].enabled);
    page.SetChecked(5, false);
    filter.OnOptionEvent(qenFileFilterC::kOkItem, qenFileFilterC::kPushReason);
    EXPECT_EQ(filter.Options().createLayers, 0);
    EXPECT_EQ(filter.Options().autoHeal, 0);
    // Saved before the second filter is built, which can learn the changed choices from the stored
    // section and has no other link to the first.
    filter.SaveSettings();
    filter.HideOptionControls();
    for (const auto& m : page.made)
        EXPECT_FALSE(m.shown);

    qenDRMFilterC again(&owner, &page, "*.DRM, *.DR6");
    ASSERT_EQ(again.BuildOptionControls(1), 1);
    EXPECT_EQ(again.Options().createLayers, 0);
    EXPECT_EQ(again.Options().autoHeal, 0);
    // The box for this option was disabled but still checked when OK was pressed, and its value is
    // kept although it has no effect while layers are not created.
    EXPECT_EQ(again.Options().displayAllLayers, 1);
    // Index 8 is 6 + 2, the second filter's box 1603, and 11 is its hidden box 1606.
    EXPECT_FALSE(page.made[8].enabled) << "keep empty layers, with create layers off";
    EXPECT_FALSE(page.made[11].shown);

    // The question is asked for the format's file kind; Cancel imports nothing.
    ScriptedQuestion question;
    // Without a file the filter asks for one. The scripted answer is empty, so the question is
    // cancelled and the result is 0, yet the kind it was asked with has been noted.
    EXPECT_EQ(again.Import(nullptr), 0);
    EXPECT_EQ(question.asked, 16);
}

TEST_F(DrmImportTest, EveryDamagedOrCutCopyOfAFileImportsOrIsRefusedCleanly) {
    // Records of every layout with counts, texts and nested styles; the curves the kernel fits
    // (ellipses, B-splines) would only make each copy slower.
    using P = DrmFixtureWriter::Paragraph;
    const std::string path = Make("small.drm", 6, [](DrmFixtureWriter& w) {
        DrmCommon c;
        c.colour = 3;
        w.Line(c, Pt3D(0, 0, 0), Pt3D(4, 0, 0), 0x4000, 2, 0.2f);
        w.Arc(c, Pt3D(0, 0, 0), Pt3D(2, 0, 0), Pt3D(0, 2, 0), Pt3D(0, 1, 0));
        w.Chain(c, {{5, 0, 0}, {6, 0, 0}, {6, 1, 0}});
        DrmFixtureWriter::Spline spline;
        spline.order = 2;
        spline.points = {{0, 0, 0}, {2, 0, 0}};
        spline.knots = {0, 0, 1, 1};
        w.Splines({spline});
        w.Text(c, kIdentity, 4.0, Pt3D(0, 6, 0),
               {P{[](DrmFixtureWriter& x) { x.ParagraphStyle(2); },
                  [](DrmFixtureWriter& x) { x.TextStyle(0.25f); }, "first"},
                P{[](DrmFixtureWriter& x) { x.StyleRef(1); },
                  [](DrmFixtureWriter& x) { x.StyleRef(2); }, "second"}});
        // A record of a class that is skipped, so damage also reaches the path that passes over
        // records by their length.
        w.Opaque(45, 3);
        w.Sheets({{DrmFixtureSheetView{"V", {0, 2, 2, 0}}}});
    });
    DrmImportOptions options;
    const std::string bytes = zdtest::ReadAll(path);
    const std::string copy = Path("damaged.drm");
    // The record stream, from the data start to the end marker before the first section (the
    // sections' own damage is the file layer's).
    const size_t from = zdtest::BigEndianAt(bytes, 8);
    size_t to = bytes.size();
    for (size_t id = 1; id <= 6; ++id) {
        const size_t section = zdtest::BigEndianAt(bytes, 8 + 4 * id);
        if (section != 0 && section < to)
            to = section;
    }
    ASSERT_LT(from, to);
    // Each byte in turn set to 0xFF, 0x00 and its bits turned over, and the file cut there.
    for (size_t at = from; at < to; ++at) {
        // Every offset is imported four times, so the running time grows with the size of the
        // file. That is why it is kept small.
        for (int kind = 0; kind < 4; ++kind) {
            // Each copy starts from the undamaged bytes, so there is one fault at a time and a
            // failure names it by its offset and kind.
            std::string damaged = bytes;
            if (kind == 0) damaged[at] = '\xFF';
            else if (kind == 1) damaged[at] = '\0';
            else if (kind == 2) damaged[at] = static_cast<char>(~damaged[at]);
            else damaged.resize(at);
            zdtest::WriteAll(copy, damaged);
            DocEntities()->Clear(true);
            MSGBOX_Reset();
            // The cut copies are read without options and the changed ones with the defaults, so
            // both ways of calling the import are covered.
            const int16_t read = Import(copy, kind == 3 ? nullptr : &options);
            // A refusal must leave the document empty and may give one message at most. A copy
            // that is read may hold anything, as a changed coordinate is still a valid one.
            if (!read) {
                ASSERT_TRUE(Entities().empty()) << at << " " << kind;
                ASSERT_LE(MessageBox_Count(), 1) << at << " " << kind;
            }
            // Checked after refusals as well: a group depth left behind in the shared context
            // would make the next import start as if inside a group.
            ASSERT_EQ(DrmImport().groupDepth, 0);
        }
    }
}
}  // namespace
