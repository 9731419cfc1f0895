// The older Dorrin 3D export: the fixed leading data, model and sheet of an empty document, the
// records each kind writes, the spline's Bezier form, and round trips through the import; a
// write that fails keeps the old file.
#include "files/drm/drm_export.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <string>
#include <vector>

#include "base/file_spec.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/curve_kernel.h"
#include "dimensions/dim_defaults.h"
#include "dimensions/dimen_class.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "entities/group_class.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "entities/text_class.h"
#include "files/drm/drm_codec.h"
#include "files/drm/drm_curves.h"
#include "files/drm/drm_import.h"
#include "files/drm/drm_objects.h"
#include "files/drm/drm_sections.h"
#include "files/drm/drm_sheets.h"
#include "files/drm_fixture.h"
#include "files/filters/draft_filter.h"
#include "files/file_progress.h"
#include "files/import_extras.h"
#include "files/import_helpers.h"
#include "drafting/line_pattern_table.h"
#include "common/test_prefs.h"
#include "base/document_units.h"
#include <sys/stat.h>
#include "kernel/kernel_body.h"
#include "kernel/exchange/exchange_step.h"
#include "kernel/ops/body_blend.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "kernel/kernel_ids.h"
#include "surfaces/asurf_class.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "curves/line_class.h"
#include "model/mesh_class.h"
#include "views/view_class.h"

namespace {

// Each test starts from the same state: an empty alert log, a current view spanning -10 to 10 on
// each axis and a view counter set back. Tests build entities, export them to a path in dir_,
// empty the document, import the file and compare what returns with what was put in. The pen tests
// further down derive from this fixture.
class DrmExportTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MSGBOX_Reset();
        view_.viewMin = Pt3D(-10, -10, -10);
        view_.viewMax = Pt3D(10, 10, 10);
        // The global view pointer is saved before it is aimed at a member of the fixture. TearDown
        // must put it back, since view_ dies with the fixture and the global would otherwise point
        // at freed memory in the next test.
        savedView_ = gCurrentView;
        gCurrentView = &view_;
        // The counter outlives a single export and numbers the fixed sheet view. Without this
        // reset the expected name "View 1" would depend on how many exports had already run in the
        // process.
        DrmExport_ResetViewCounter();
    }
    void TearDown() override {
        gCurrentView = savedView_;
        GeiTest::TearDown();
    }

    // Null is let through, so a test can add the results of several creators first and assert on
    // them together afterwards. Entities added here are listed in the document; those never added
    // have to be deleted by the test itself.
    static EntData* Add(EntData* e) {
        if (e)
            DocEntities()->Add(e);
        return e;
    }
    // Type 0 means any type. The result is a copy of the pointers, so a caller can change the
    // entities' state while looping without disturbing a walk of the live list.
    static std::vector<EntData*> Entities(int32_t type = 0) {
        std::vector<EntData*> out;
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (!e->entity->IsDeleted(255) && (type == 0 || e->entity->IsType(type)))
                out.push_back(e->entity);
        return out;
    }
    // Entities are marked deleted, not taken out of the list by this code. Entities() filters on
    // that mark, so after this call it reports just what a following import brings in.
    static void ClearDocument() {
        for (EntData* e : Entities())
            e->SetDeleted(1);
    }
    // A new context is made for each call, so nothing a context gathers while counting one entity
    // can change the count of the next.
    int32_t Count(EntData* e) {
        DrmExportContext ctx;
        return DrmExport_CountRecords(e, ctx);
    }

    zdtest::TempDir dir_;
    ViewClass view_;
    ViewClass* savedView_ = nullptr;
};

// The file's leading data, model head and sheet, read back item by item.
struct ReadBack {
    // Fields are filled in file order, so after a failure the early ones may hold data while the
    // later ones keep their defaults. Look at ok before trusting the rest.
    std::string name;
    int16_t content = 0;
    int16_t four[4] = {};
    DrmModelEntry model;
    DrmSheetRecord sheet;
    bool ok = false;
};

// Walks the file from front to back with the import's own low-level readers. Nothing is searched
// for: each read begins where the last one ended, so the sequence of calls below is the layout
// being checked, and a wrong size anywhere upsets all that follows.
ReadBack ReadFile(const std::string& path) {
    ReadBack r;
    // The import state is shared with DrmFile_Import, which tests call on the same files. It is
    // reset before and after the walk so that neither leaves settings behind for the other.
    DrmImport().Reset();
    DrmFile* f = nullptr;
    // A file that can't be opened gives ok == false and an empty name. No handle needs closing on
    // this path.
    if (!DrmFile_Open(&f, path.c_str(), static_cast<int32_t>(path.size()), kDrmModeRead) || !f)
        return r;
    r.content = static_cast<int16_t>(DrmFile_ClassVersion(f, kDrmClassFile, 0));
    // The version found in the file is put into the shared state before the first record is read,
    // and is also passed to the model and sheet readers below.
    DrmImport().fileClassVersion = r.content;
    int32_t pos = 0, length = 0;
    // From here ok gates each step: after one failure no further read is tried, because the
    // position in the file no longer means anything. Closing the file and resetting the state
    // still happen.
    bool ok = DrmRecordName(&r.name, f) >= 0;
    // Two records of stated length come before the fixed values. Their bytes are drawn one at a
    // time to move the reader past them; the content isn't compared.
    for (int i = 0; ok && i < 2; ++i) {
        ok = DrmReadRecord(f, &pos, &length) != 0;
        if (ok)
            for (int32_t b = 0; b < length; ++b)
                DrmGetByte(f);
    }
    // The starting values can't satisfy the checks: blob and planes begin at -1 but must be 0, and
    // models begins at 0 but must be 1. A read that reported success without storing anything
    // would therefore still fail.
    int32_t blob = -1, planes = -1, flags = -1, models = 0;
    ok = ok && DrmRecord(f, "ssss", r.four, r.four + 1, r.four + 2, r.four + 3) >= 0 &&
         DrmRecord(f, "iil", &blob, &planes, &flags) >= 0 && blob == 0 && planes == 0 &&
         DrmRecord(f, "i", &models) >= 0 && models == 1 &&
         DrmModelEntryTransfer(f, r.content, &r.model) >= 0;
    // The records of the model are skipped.
    for (int32_t i = 0; ok && i < r.model.recordCount; ++i)
        ok = DrmSkipFramed(f);
    // This count is found only if the skipping loop stopped exactly behind the last model record.
    // A recordCount that disagreed with the records really written would make this read land on
    // other data, so the sheet checks guard the model's count as well.
    int32_t sheets = 0;
    ok = ok && DrmRecord(f, "i", &sheets) >= 0 && sheets == 1 &&
         DrmSheetRead(f, r.content, false, &r.sheet) >= 0;
    DrmFile_Close(f);
    DrmImport().Reset();
    r.ok = ok;
    return r;
}

// Two exports are made in a row without resetting the counter between them, so the fixed view must
// be called "View 1" in the first file and "View 2" in the second.
TEST_F(DrmExportTest, EmptyDocumentWritesTheModelHeadAndTheFixedSheetWithNumberedViews) {
    const std::string a = dir_.file("empty1.dr6"), b = dir_.file("empty2.dr6");
    ASSERT_EQ(DrmFile_ExportPath(a.c_str(), 2, 0), 1);
    ASSERT_EQ(DrmFile_ExportPath(b.c_str(), 2, 0), 1);
    const ReadBack r = ReadFile(a);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.content, 14);
    // The stored name is the path the caller asked for, not the name of the temporary file the
    // bytes first go to.
    EXPECT_EQ(r.name, a);
    EXPECT_EQ(r.four[0], 5);
    EXPECT_EQ(r.four[3], 480);
    EXPECT_EQ(r.model.name, "Model 1");
    EXPECT_EQ(r.model.recordCount, 0);
    EXPECT_EQ(r.sheet.name, "Sheet 1");
    ASSERT_EQ(r.sheet.views.size(), 1u);
    EXPECT_EQ(r.sheet.views[0].name, "View 1");
    EXPECT_DOUBLE_EQ(r.sheet.origin[0], -6.671875);
    EXPECT_DOUBLE_EQ(r.sheet.origin[1], 4.7447916666667);
    // Multiplying by 72 on both sides asks for a scale of exactly 1.
    EXPECT_DOUBLE_EQ(r.sheet.scale * 72.0, 72.0);
    const ReadBack second = ReadFile(b);
    ASSERT_TRUE(second.ok);
    ASSERT_EQ(second.sheet.views.size(), 1u);
    EXPECT_EQ(second.sheet.views[0].name, "View 2");
    // Read by the import, the file gives nothing and no drawing view.
    ASSERT_EQ(DrmFile_Import(FileSpec(a.c_str()), nullptr), 1);
    EXPECT_TRUE(Entities().empty());
}

// Counts are taken on entities that stand outside the document, so the count depends on the entity
// handed in and not on its being listed.
TEST_F(DrmExportTest, RecordsPerKind) {
    ImpResult res = 0;
    EntData* polyline = nullptr;
    const Pt3D three[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    ImpCreateLineWithPts(&res, three, 3, &polyline);
    ASSERT_TRUE(polyline);
    EXPECT_EQ(Count(polyline), 1);   // one clump
    EntData* poly = nullptr;
    const Pt3D four[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    ImpCreatePoly(&res, four, 4, &poly);
    ASSERT_TRUE(poly);
    EXPECT_EQ(Count(poly), 3);
    EntData* point = nullptr;
    ImpCreatePoint(&res, Pt3D(1, 2, 3), &point);
    EXPECT_EQ(Count(point), 1);
    EntData* shortLine = nullptr;
    const Pt3D one[1] = {{0, 0, 0}};
    ImpCreateLineWithPts(&res, one, 1, &shortLine);
    // The creator may refuse a polyline of one point or may build it. Both are accepted, but if it
    // exists it must write no record, as one point makes no segment.
    if (shortLine)
        EXPECT_EQ(Count(shortLine), 0);
    // None of these were added to the document, so the test owns them. Deleting a null shortLine
    // does nothing.
    for (EntData* e : {polyline, poly, point, shortLine})
        delete e;
}

// The smallest cubic: order 4 with 4 points needs 4 + 4 = 8 knots, and with four zeros and four
// ones there is a single span. It is thus a Bezier curve already and the conversion has no knot to
// insert.
TEST_F(DrmExportTest, CubicBezierHasOneSegmentChainedToTheBSpline) {
    auto bs = std::make_unique<DrmSplineRecord>();
    DrmSpline_Init(kDrmClassSpline, bs.get());
    bs->order = 4;
    bs->count = 4;
    bs->flags = 4;
    bs->x = {0, 1, 2, 3};
    bs->y = {0, 1, 1, 0};
    bs->z = {0, 0, 0, 0};
    bs->w = {1, 1, 1, 1};
    bs->knots = {0, 0, 0, 0, 1, 1, 1, 1};
    // The end knots already have multiplicity 4, equal to the order, so clamping must leave the 4
    // points as they are.
    DrmSpline_Clamp(bs.get());
    EXPECT_EQ(bs->count, 4);
    // The record is moved into the conversion, and bs is null from here on. The original B-spline
    // is reachable only through the chained member of the result.
    auto bez = DrmSpline_ToBezier(std::move(bs));
    // segmentIndex holds the number of segments: 4 points of degree 3 give (4 - 1) / 3 = 1.
    EXPECT_EQ(bez->segmentIndex, 1);
    // The input had flags 4, so bit 2 is set by the conversion itself.
    EXPECT_TRUE(bez->flags & 2);
    ASSERT_TRUE(bez->chained);
    EXPECT_EQ(bez->chained->count, 4);
    EXPECT_EQ(bez->count, 4);
}

TEST_F(DrmExportTest, InteriorKnotsGoToFullMultiplicityAndRationalWeightsStay) {
    // A rational quadratic with one interior knot: two Bezier segments of three points.
    auto bs = std::make_unique<DrmSplineRecord>();
    DrmSpline_Init(kDrmClassSpline, bs.get());
    bs->order = 3;
    bs->count = 4;
    bs->flags = 5;
    bs->x = {0, 1, 2, 3};
    bs->y = {0, 1, 1, 0};
    bs->z = {0, 0, 0, 0};
    bs->w = {1, 2, 2, 1};
    // Order 3 with 4 points takes 7 knots. The interior knot 0.5 occurs once, while degree 2 needs
    // it twice for a full break, so one insertion is due and the points grow from 4 to 5: two
    // segments of three points sharing the middle one.
    bs->knots = {0, 0, 0, 0.5, 1, 1, 1};
    auto bez = DrmSpline_ToBezier(std::move(bs));
    EXPECT_EQ(bez->count, 5);
    EXPECT_EQ(bez->segmentIndex, 2);
    // The Bezier form keeps each break once, without multiplicity: 0, 0.5 and 1 for two segments.
    ASSERT_EQ(bez->knots.size(), 3u);
    EXPECT_DOUBLE_EQ(bez->knots[1], 0.5);
    EXPECT_DOUBLE_EQ(bez->knots[2], 1.0);
    ASSERT_EQ(bez->w.size(), 5u);
    // The new middle point's weight is the average of its neighbours' (knot at the middle).
    EXPECT_DOUBLE_EQ(bez->w[0], 1.0);
    EXPECT_DOUBLE_EQ(bez->w[2], 2.0);
    EXPECT_DOUBLE_EQ(bez->w[4], 1.0);
    // The curve point at the knot, the average of points 1 and 2 weighted: (1.5, 1) with weight
    // 2, kept multiplied by its weight as the Bezier form stores it.
    EXPECT_NEAR(bez->x[2], 3.0, 1e-12);
    EXPECT_NEAR(bez->y[2], 2.0, 1e-12);
    EXPECT_NEAR(bez->x[0], 0.0, 1e-12);
    EXPECT_NEAR(bez->x[1], 2.0, 1e-12);   // point 1 (1, 1) times its weight 2
    // The B-spline behind it keeps its own points.
    ASSERT_TRUE(bez->chained);
    // The chained x[1] is still 1, whereas the Bezier x[1] is 2. Points are multiplied by their
    // weights only in the Bezier record, so code that reads both must not mix the two conventions.
    EXPECT_DOUBLE_EQ(bez->chained->x[1], 1.0);
}

// One entity of each common curve kind plus a text goes out and comes back. The polyline lies at z
// = 1 and the spline at z = 2, so their pieces can't be mistaken for the line, arc and circle at z
// = 0.
TEST_F(DrmExportTest, RoundTripGivesTheModelsCurves) {
    ImpResult res = 0;
    EntData* line = nullptr;
    ImpCreateLine(&res, Pt3D(0, 0, 0), Pt3D(3, 4, 0), &line);
    Add(line);
    EntData* arc = nullptr;
    ImpCreateArc(&res, Pt3D(1, 1, 0), 2.0, 0.0, M_PI / 2, &arc);
    Add(arc);
    EntData* circle = nullptr;
    ImpCreateCircle(&res, Pt3D(5, 5, 0), 1.5, &circle);
    Add(circle);
    EntData* polyline = nullptr;
    const Pt3D three[3] = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}};
    ImpCreateLineWithPts(&res, three, 3, &polyline);
    Add(polyline);
    EntData* spline = nullptr;
    const Pt3D ctrl[4] = {{0, 0, 2}, {1, 2, 2}, {2, 2, 2}, {3, 0, 2}};
    ImpCreateBSplineFromPoints(&res, 3, ctrl, 4, &spline);
    Add(spline);
    EntData* text = nullptr;
    ImpCreateText(&res, Pt3D(2, 3, 0), &text);
    ASSERT_TRUE(text);
    static_cast<TextClass*>(text)->SetText("Hello");
    ImpSetTextHeightF(&res, 0.5f, text);
    text->Changed();
    Add(text);
    ASSERT_TRUE(line && arc && circle && polyline && spline);
    const std::string path = dir_.file("curves.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    const ReadBack head = ReadFile(path);
    ASSERT_TRUE(head.ok);
    // One record for each of the six entities. The polyline counts once although it has two
    // segments, because they travel together in one clump.
    EXPECT_EQ(head.model.recordCount, 6);

    ClearDocument();
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    // The file does hold the fixed sheet view, but an import must not turn it into a drawing view
    // in the document.
    EXPECT_EQ(Entities(QEN_DRAWINGVIEW).size(), 0u);
    // The line, and the polyline's two segments in a group.
    std::vector<EntData*> lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 3u);
    // The order in which lines return isn't assumed, so the original is searched for by its ends.
    // The start is compared with the start and the end with the end, so a line that came back
    // reversed would not be found.
    bool found = false;
    for (EntData* l : lines) {
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        if ((a - Pt3D(0, 0, 0)).Length() < 1e-9 && (b - Pt3D(3, 4, 0)).Length() < 1e-9)
            found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(Entities(QEN_GROUP).size(), 1u);
    std::vector<EntData*> circles = Entities(QEN_CIRCLE);
    ASSERT_EQ(circles.size(), 2u);
    // Arc and circle return as the same entity type and are told apart by centre. The arc about
    // (1, 1) with radius 2 from 0 to 90 degrees must start at (3, 1) and end at (1, 3). Counting
    // the full circle ensures that both results don't land in the arc branch.
    int full = 0;
    for (EntData* e : circles) {
        auto* c = static_cast<CircleClass*>(e);
        Pt3D centre;
        c->GetCenter(&centre);
        if ((centre - Pt3D(5, 5, 0)).Length() < 1e-9) {
            EXPECT_NEAR(c->GetRadius(), 1.5, 1e-9);
            ++full;
        } else {
            EXPECT_NEAR((centre - Pt3D(1, 1, 0)).Length(), 0.0, 1e-9);
            EXPECT_NEAR(c->GetRadius(), 2.0, 1e-9);
            EXPECT_NEAR((c->GetStartPoint() - Pt3D(3, 1, 0)).Length(), 0.0, 1e-9);
            EXPECT_NEAR((c->GetEndPoint() - Pt3D(1, 3, 0)).Length(), 0.0, 1e-9);
        }
    }
    EXPECT_EQ(full, 1);
    std::vector<EntData*> texts = Entities(QEN_TEXT);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_STREQ(static_cast<TextClass*>(texts[0])->GetText(), "Hello");
    Pt3D at;
    texts[0]->GetPts(&at, 0);
    EXPECT_NEAR((at - Pt3D(2, 3, 0)).Length(), 0.0, 1e-9);
    float h = 0.0f;
    EXPECT_NEAR(static_cast<TextClass*>(texts[0])->GetHeight(&h, false), 0.5, 1e-6);
    // A spline may come back under either of two entity types. Both are accepted, since the
    // comparison below is of control points and not of type.
    std::vector<EntData*> splines = Entities(QEN_BSPLINE);
    if (splines.empty())
        splines = Entities(QEN_SPLINE);
    ASSERT_EQ(splines.size(), 1u);
    int16_t degree = 0, rational = 0;
    // The list is created with the size of one Pt3D as its item size, which must match the cast in
    // the loop. The count is asserted first so that the loop never asks for an item beyond the
    // end.
    qenList pts(sizeof(Pt3D), 0);
    ASSERT_TRUE(GEI_GetCurveSplineLists(splines[0], &degree, &rational, &pts, nullptr, nullptr));
    ASSERT_EQ(pts.GetCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR((*static_cast<Pt3D*>(pts.GetItem(i)) - ctrl[i]).Length(), 0.0, 1e-9) << i;
}

TEST_F(DrmExportTest, BlockSolidComesBackAsASolidOfItsVolume) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
    auto* solid = new SolidClass();
    // The solid holds the body from here on, which is why the test never deletes the body on its
    // own.
    GEI_SetEntity(solid, body, 1);
    Add(solid);
    DrmExportContext ctx;
    EXPECT_EQ(DrmExport_CountRecords(solid, ctx), 1);
    const std::string path = dir_.file("block.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    ClearDocument();
    DrmImportOptions options;
    options.autoHeal = 1;
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), &options), 1);
    const auto solids = Entities(QEN_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    double volume = 0.0;
    // The result 1 means the shape is closed, so this rejects a set of faces that came back
    // without being joined up. The volume is then 2 * 3 * 4 = 24.
    ASSERT_EQ(GEI_IsClosedEntity(solids[0], &volume), 1);
    EXPECT_NEAR(volume, 24.0, 24.0 * 1e-9);
}

// Solids with trimmed faces: planar faces with holes and arcs in their outlines, the discs of a
// cylinder, the faces next to a round. Each comes back as one solid of the same volume.
TEST_F(DrmExportTest, SolidsWithTrimmedFacesComeBackAsSolidsOfTheirVolume) {
    // Lambdas without captures convert to plain function pointers, so each case can build its body
    // when its turn comes. The caller receives the body and gives it to a solid; null means the
    // kernel could not build it.
    struct Case {
        const char* name;
        BodyData* (*make)();
    };
    const Case cases[] = {
        {"box with a hole",
         [] {
             BodyData *box = nullptr, *pin = nullptr, *out = nullptr;
             KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &box);
             // The pin runs from z = -1 to z = 3 while the box spans 0 to 2. It sticks out at both
             // ends, so the subtraction cuts right through and never has to deal with end discs
             // lying in the box's faces.
             KernelMakeCylinderCone(Pt3D(2, 1.5, -1), Pt3D(2, 1.5, 3), 0.75, 0.75, &pin);
             if (box && pin)
                 KernelBoolean(KernelBooleanOp::Subtract, box, pin, &out);
             GEI_DeleteAcisEntity(box);
             GEI_DeleteAcisEntity(pin);
             return out;
         }},
        {"cylinder",
         [] {
             BodyData* out = nullptr;
             KernelMakeCylinderCone(Pt3D(1, 2, 0), Pt3D(1, 2, 5), 1.5, 1.5, &out);
             return out;
         }},
        {"cylinder along x",
         [] {
             BodyData* out = nullptr;
             KernelMakeCylinderCone(Pt3D(0, 2, 0), Pt3D(5, 2, 0), 1.5, 1.5, &out);
             return out;
         }},
        {"cylinder down",
         [] {
             BodyData* out = nullptr;
             // The start point lies above the end point, so the axis runs along -z. With the two
             // cases before it, this covers cylinders whose axis points up, sideways and down.
             KernelMakeCylinderCone(Pt3D(1, 2, 5), Pt3D(1, 2, 0), 0.3, 0.3, &out);
             return out;
         }},
        {"filleted box",
         [] {
             BodyData *box = nullptr, *out = nullptr;
             KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 6, 4), &box);
             if (box)
                 KernelBlendEdges(box, KernelBlendForm::Round,
                                  {KernelBlendEdge{KernelRef{box, KernelKind::Edge, 1}, {}, 1.0}}, &out);
             GEI_DeleteAcisEntity(box);
             return out;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDocument();
        BodyData* body = c.make();
        ASSERT_TRUE(body);
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        Add(solid);
        // The expected volume is measured on the original before export. Both volumes therefore
        // come from the same routine, and their difference shows what the round trip changed.
        double expected = 0.0;
        ASSERT_EQ(GEI_IsClosedEntity(solid, &expected), 1);
        // The cases share one path, so from the second case on the export replaces an existing
        // file, and a stale result would show up as the wrong volume.
        const std::string path = dir_.file("trimmed.dr6");
        ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
        ClearDocument();
        DrmImportOptions options;
        options.autoHeal = 1;
        ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), &options), 1);
        const auto solids = Entities(QEN_SOLID);
        ASSERT_EQ(solids.size(), 1u);
        double volume = 0.0;
        ASSERT_EQ(GEI_IsClosedEntity(solids[0], &volume), 1);
        EXPECT_NEAR(volume, expected, expected * 1e-6);
    }
}

// The solids of models another program wrote (KiCad's STEP models, read by Open CASCADE, in
// inches): each comes back from the older 3D file as a solid of its volume. The resistor's pins
// are a quarter of a millimetre across: their round trim curves stay in few pieces, which the
// readers' point tolerance allows, and the volume comes back within 1e-4.
TEST_F(DrmExportTest, SolidsOfAnotherProgramsModelsComeBackOfTheirVolume) {
    const struct {
        const char* file;
        double tolerance;
    } cases[] = {{"R_LDR_5.2x5.2mm_P3.5mm_Horizontal.step", 1e-4},
                 {"Transformer_CHK_EI42-5VA_1xSec.step", 1e-6}};
    for (const auto& c : cases) {
        const char* file = c.file;
        SCOPED_TRACE(file);
        ClearDocument();
        std::vector<ExchangeItem> items;
        ASSERT_TRUE(StepReadFile(zdtest::FixturePath(std::string("step/kicad/") + file), std::string(),
                                 &items, nullptr)
                        .ok());
        double expected = 0.0;
        size_t count = 0;
        for (ExchangeItem& item : items) {
            // Items without a body give nothing to export and are passed over.
            if (!item.body)
                continue;
            auto* solid = new SolidClass();
            GEI_SetEntity(solid, item.body, 1);
            // The item's pointer is cleared because the solid has taken the body over. From here
            // deleting the solid is what disposes of it, as happens just below for shapes that
            // aren't closed.
            item.body = nullptr;
            double v = 0.0;
            // Shapes that aren't closed have no volume to compare, so they are left out of both
            // count and expected before anything is written.
            if (GEI_IsClosedEntity(solid, &v) != 1) {
                delete solid;
                continue;
            }
            Add(solid);
            expected += v;
            ++count;
        }
        // If no closed solid had been read, the later comparisons would be 0 against 0 and would
        // pass without testing anything.
        ASSERT_GT(count, 0u);
        const std::string path = dir_.file("kicad.dr6");
        ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
        ClearDocument();
        DrmImportOptions options;
        options.autoHeal = 1;
        ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), &options), 1);
        const auto solids = Entities(QEN_SOLID);
        double volume = 0.0;
        for (EntData* s : solids) {
            double v = 0.0;
            EXPECT_EQ(GEI_IsClosedEntity(s, &v), 1);
            // Volumes are compared as a sum, so the order of the solids doesn't matter. The count
            // is checked separately, because two solids merged into one could still give the right
            // total.
            volume += v;
        }
        EXPECT_EQ(solids.size(), count);
        EXPECT_NEAR(volume, expected, expected * c.tolerance);
    }
}

// A kernel surface with a trimmed face: a planar sheet with a round hole comes back as a surface
// of its area.
TEST_F(DrmExportTest, TrimmedKernelSurfaceComesBackOfItsArea) {
    BodyData *box = nullptr, *pin = nullptr, *holed = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 3, 2), &box).ok());
    ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(2, 1.5, -1), Pt3D(2, 1.5, 3), 0.75, 0.75, &pin).ok());
    ASSERT_TRUE(KernelBoolean(KernelBooleanOp::Subtract, box, pin, &holed).ok());
    GEI_DeleteAcisEntity(box);
    GEI_DeleteAcisEntity(pin);
    // The 4 by 3 rectangle less a disc of radius 0.75: 12 - 3.14159 * 0.5625 is about 10.233.
    const double expected = 12.0 - M_PI * 0.5625;
    ASurfClass* surface = nullptr;
    // Kernel faces are numbered from 1. The order of faces after the subtraction isn't relied on:
    // each is tried as a sheet until its area fits. The plain sides have areas 8 and 6 and the
    // hole's wall about 9.42, so only the holed top or bottom can match, and the loop stops at the
    // first.
    for (int32_t i = 1; i <= KernelCount(holed, KernelKind::Face) && !surface; ++i) {
        BodyData* sheet = nullptr;
        ASSERT_TRUE(KernelSheetFromFace(holed, i, &sheet).ok());
        auto* s = new ASurfClass();
        GEI_SetEntity(s, sheet, 1);
        double area = 0.0;
        if (GEI_GetArea(s, &area) == 1 && std::fabs(area - expected) < 1e-9)
            surface = s;
        else
            delete s;
    }
    // The chosen sheet is used after this point, so it does not depend on the holed body it was
    // taken from.
    GEI_DeleteAcisEntity(holed);
    ASSERT_TRUE(surface);
    Add(surface);
    EXPECT_EQ(Count(surface), 1);
    const std::string path = dir_.file("sheet.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    ClearDocument();
    DrmImportOptions options;
    options.autoHeal = 1;
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), &options), 1);
    const auto surfaces = Entities(QEN_ASURFACE);
    ASSERT_EQ(surfaces.size(), 1u);
    double area = 0.0;
    ASSERT_EQ(GEI_GetArea(surfaces[0], &area), 1);
    EXPECT_NEAR(area, expected, expected * 1e-6);
}

TEST_F(DrmExportTest, HorizontalDimensionComesBackMeasuringTheSame) {
    auto* dim = new HVPDim(&DimDefaults());
    // The first two points differ by (2, 1), so a horizontal dimension measures 2 while the
    // straight distance would be about 2.236. A dimension that came back as another kind would
    // thus show in its value too.
    const Pt3D p[3] = {{0, 0, 0}, {2, 1, 0}, {1, 3, 0}};
    dim->AssignPts(p, 3);
    dim->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    dim->SetSubType(kDimHorizontal);
    dim->SetTextPart(kDimPartPrefix, "ab");
    HVPDim::UpdateExtensions(*dim);
    dim->Changed();
    Add(dim);
    const std::string path = dir_.file("dimension.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    ClearDocument();
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    const auto dims = Entities(QEN_DIMENSION);
    ASSERT_EQ(dims.size(), 1u);
    // With 255 as its argument IsSubType returns the subtype itself instead of comparing with one.
    EXPECT_EQ(dims[0]->IsSubType(255), kDimHorizontal);
    auto* back = static_cast<DimenClass*>(dims[0]);
    EXPECT_NEAR(back->MeasureValue(), 2.0, 1e-9);
    for (int i = 0; i < 3; ++i) {
        Pt3D q;
        back->GetPts(&q, i);
        EXPECT_NEAR((q - p[i]).Length(), 0.0, 1e-9) << i;
    }
}

// The four radius and diameter kinds come back as radial dimensions of their kind, points and
// plane, one of them standing in the XZ plane.
TEST_F(DrmExportTest, RadialDimensionsComeBackOfTheirKindInTheirPlane) {
    struct Case {
        uint8_t subtype;
        Pt3D x, y;
        double measure;
    };
    const Case cases[] = {
        {kDimRadius, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 2.0},
        {kDimRadius + 1, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 2.0},
        {kDimDiameter, Pt3D(1, 0, 0), Pt3D(0, 1, 0), 4.0},
        {kDimDiameter + 1, Pt3D(1, 0, 0), Pt3D(0, 0, 1), 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.subtype));
        ClearDocument();
        auto* dim = new RadialDimen(&DimDefaults());
        // Centre at (1, 1, 0), a point on the circle two units along the plane's x axis, then a
        // third point at three units along x and one along y. For the last case that third point
        // is (4, 1, 1), out of the XY plane, so a plane lost on the way would move it or show in
        // the axes.
        const Pt3D p[3] = {Pt3D(1, 1, 0), Pt3D(1, 1, 0) + c.x * 2.0, Pt3D(1, 1, 0) + c.x * 3.0 + c.y};
        dim->AssignPts(p, 3);
        dim->SetPlane(c.x, c.y);
        dim->SetSubType(c.subtype);
        dim->Changed();
        Add(dim);
        EXPECT_EQ(Count(dim), 1);
        const std::string path = dir_.file("radial.dr6");
        ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
        ClearDocument();
        ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
        const auto dims = Entities(QEN_DIMENSION);
        ASSERT_EQ(dims.size(), 1u);
        auto* back = static_cast<DimenClass*>(dims[0]);
        EXPECT_EQ(back->IsSubType(255), c.subtype);
        // All four cases have the same radius 2, so the expected 2 or 4 depends on whether the
        // kind is a radius or a diameter.
        EXPECT_NEAR(back->MeasureValue(), c.measure, 1e-9);
        for (int i = 0; i < 3; ++i) {
            Pt3D q;
            back->GetPts(&q, i);
            EXPECT_NEAR((q - p[i]).Length(), 0.0, 1e-9) << i;
        }
        EXPECT_NEAR((back->GetSettings().PlaneX - c.x).Length(), 0.0, 1e-12);
        EXPECT_NEAR((back->GetSettings().PlaneY - c.y).Length(), 0.0, 1e-12);
    }
}

// A hatch is written as a clump of the lines it is drawn with and comes back as a group of them.
TEST_F(DrmExportTest, HatchComesBackAsAGroupOfItsLines) {
    auto* hatch = new HatchClass();
    // The points are read in pairs, each pair being one hatch line: three lines of length 4 at y =
    // 0, 1 and 2.
    const Pt3D segments[6] = {{0, 0, 0}, {4, 0, 0}, {0, 1, 0}, {4, 1, 0}, {0, 2, 0}, {4, 2, 0}};
    hatch->AssignPts(segments, 6);
    hatch->SetSubType(HatchClass::kDetached);
    hatch->Changed();
    Add(hatch);
    EXPECT_EQ(Count(hatch), 1);
    const std::string path = dir_.file("hatch.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    ClearDocument();
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    const auto groups = Entities(QEN_GROUP);
    ASSERT_EQ(groups.size(), 1u);
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        Pt3D a, b;
        lines[i]->GetPts(&a, 0);
        lines[i]->GetPts(&b, 1);
        // The difference is signed, so each line must keep its direction as well as its length.
        // Which of the three it is isn't checked, as the order on import isn't assumed.
        EXPECT_NEAR(b.x - a.x, 4.0, 1e-9) << i;
        EXPECT_NEAR(a.y, b.y, 1e-12) << i;
    }
    // A hatch with no lines writes nothing.
    auto* empty = new HatchClass();
    empty->SetSubType(HatchClass::kDetached);
    EXPECT_EQ(Count(empty), 0);
    delete empty;
}

// A drawing view of the document is written as a view of the sheet before the fixed one and
// comes back as a drawing view of its name, frame, scale and direction showing the model.
TEST_F(DrmExportTest, DrawingViewGoesIntoTheModelAsItsCurves) {
    auto* line = new LineClass(Pt3D(0, 0, 0), Pt3D(2, 0, 0));
    line->Changed();
    Add(line);
    // A drawing view of scale 2 whose frame is centred on (12, 3.5), showing one line.
    auto* drawing = new AuxViewClass();
    drawing->SetSubType(AUXVIEW_DRAWING);
    auto own = std::make_unique<ViewClass>();
    own->name = "Top";
    drawing->SetOwnedView(std::move(own));
    // The window is 4 wide and 3 high around the origin, the same size as the frame from (10, 5)
    // to (14, 2). The view's origin therefore falls on the frame's centre (12, 3.5).
    drawing->settings.windowMinX = -2;
    drawing->settings.windowMaxX = 2;
    drawing->settings.windowMinY = -1.5;
    drawing->settings.windowMaxY = 1.5;
    drawing->SetScale(2);
    drawing->SetName("Front");
    const Pt3D frame[2] = {Pt3D(10, 5, 0), Pt3D(14, 2, 0)};
    drawing->AssignPts(frame, 2);
    Add(drawing);
    // At scale 2 the half-unit line becomes one unit long on the sheet, from (12, 3.5) to (13,
    // 3.5). Those are the ends expected after the import.
    auto* shown = new LineClass(Pt3D(0, 0, 0), Pt3D(0.5, 0, 0));
    shown->Header.drawingViewId = drawing->GetId();
    Add(shown);
    // The line is tied to the view twice, by the id in its header and by this link. It must be
    // written through the view and not again on its own, so the model holds two records and not
    // three.
    LinkMgr::AddLink(drawing, shown, LINK_AUXVIEW_CHILD, 0, 1);
    EXPECT_EQ(Count(drawing), 1);
    const std::string path = dir_.file("views.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    const ReadBack head = ReadFile(path);
    ASSERT_TRUE(head.ok);
    EXPECT_EQ(head.model.recordCount, 2);
    EXPECT_EQ(head.sheet.views.size(), 1u) << "the fixed view only";
    // A selection export leaves an unmarked drawing view out.
    const std::string selection = dir_.file("unmarked.dr6");
    // Mode 3 writes the marked entities. With just the model's line marked, the view and the line
    // it shows drop out and one record remains.
    line->SetHighlighted(1);
    ASSERT_EQ(DrmFile_ExportPath(selection.c_str(), 3, 0), 1);
    line->SetHighlighted(0);
    const ReadBack unmarked = ReadFile(selection);
    ASSERT_TRUE(unmarked.ok);
    EXPECT_EQ(unmarked.model.recordCount, 1);
    // The flat form writes the same curves.
    const std::string flat = dir_.file("flat.dr6");
    ASSERT_EQ(DrmFile_ExportPath(flat.c_str(), 2, 1), 1);
    const ReadBack flatHead = ReadFile(flat);
    ASSERT_TRUE(flatHead.ok);
    EXPECT_EQ(flatHead.model.recordCount, 2);
    ClearDocument();
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    EXPECT_TRUE(Entities(QEN_DRAWINGVIEW).empty());
    // The model's line, and the view's line where the sheet shows it, now a line of the model.
    const auto lines = Entities(QEN_LINE);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<std::pair<Pt3D, Pt3D>> ends;
    for (EntData* l : lines) {
        // An id of 0 means the line belongs to no drawing view, so the view's line has become
        // ordinary model geometry.
        EXPECT_EQ(l->Header.drawingViewId, 0u);
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        ends.emplace_back(a, b);
    }
    // Sorting by the start's x puts the model's line, which starts at 0, before the view's line,
    // which starts at 12, whatever order the import produced.
    std::sort(ends.begin(), ends.end(), [](const auto& p, const auto& q) { return p.first.x < q.first.x; });
    // Two lengths can't cancel each other, so a sum near zero forces both ends to be right.
    EXPECT_NEAR((ends[0].first - Pt3D(0, 0, 0)).Length() + (ends[0].second - Pt3D(2, 0, 0)).Length(), 0.0, 1e-9);
    EXPECT_NEAR((ends[1].first - Pt3D(12, 3.5, 0)).Length() + (ends[1].second - Pt3D(13, 3.5, 0)).Length(), 0.0, 1e-9);
}

TEST_F(DrmExportTest, MeshEdgesAndExplodedAngularDimensionLeaveTheDocumentAsItWas) {
    // Two triangles sharing an edge: three line records each.
    ImpResult res = 0;
    EntData* mesh = nullptr;
    const Pt3D grid[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    ImpCreateGridMesh(&res, grid, 4, 2, 2, 0, 0, &mesh);
    ASSERT_TRUE(mesh);
    auto* m = static_cast<MeshClass*>(mesh);
    // A fourth index of -1 marks a triangle. The two faces replace the grid's own and share the
    // edge between points 1 and 2. That edge is written once for each face, which gives 2 * 3 = 6
    // records and not 5.
    const MeshFace two[2] = {{{0, 1, 2, -1}}, {{1, 3, 2, -1}}};
    ASSERT_TRUE(m->AssignFaces(two, 2));
    EXPECT_EQ(Count(mesh), 6);
    delete mesh;

    auto* a = new LineClass(Pt3D(0, 0, 0), Pt3D(3, 0, 0));
    auto* b = new LineClass(Pt3D(0, 0, 0), Pt3D(0, 3, 0));
    a->Changed();
    b->Changed();
    Add(a);
    Add(b);
    auto* angle = new AngularDimen(&DimDefaults());
    angle->SetPlane(Pt3D(1, 0, 0), Pt3D(0, 1, 0));
    // The first four points are the ends of the two lines being measured; the last two coincide at
    // (2, 2).
    const Pt3D six[6] = {a->Pts[0], a->Pts[1], b->Pts[0], b->Pts[1], {2, 2, 0}, {2, 2, 0}};
    angle->AssignPts(six, 6);
    angle->SetSubType(kDimAngular);
    angle->Changed();
    Add(angle);
    // The raw list is counted here, not Entities(), so a piece left behind would be noticed even
    // if it were marked deleted. The figure is taken before both the count and the export, as each
    // of them has to break the dimension up and clear away afterwards.
    int32_t before = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        ++before;
    DrmExportContext ctx;
    // The number of pieces isn't fixed by the test. It only has to be positive and to agree with
    // the file, where the two lines and these pieces make up the model's records.
    const int32_t pieces = DrmExport_CountRecords(angle, ctx);
    EXPECT_GT(pieces, 0) << "the dimension is written as its pieces";
    const std::string path = dir_.file("angular.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    int32_t after = 0;
    for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
        ++after;
    EXPECT_EQ(after, before) << "no piece is left in the document";
    const ReadBack head = ReadFile(path);
    ASSERT_TRUE(head.ok);
    EXPECT_EQ(head.model.recordCount, 2 + pieces);
}

TEST_F(DrmExportTest, DraftFilterWritesTheViewsFlatCurvesAndNoVolume) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
    auto* solid = new SolidClass();
    GEI_SetEntity(solid, body, 1);
    Add(solid);
    ImpResult res = 0;
    EntData* line = nullptr;
    // The line climbs from z = 1 to z = 5, so flattening visibly changes it: seen from the top it
    // must become (0, 0, 0) to (1, 1, 0).
    ImpCreateLine(&res, Pt3D(0, 0, 1), Pt3D(1, 1, 5), &line);
    Add(line);
    EntData* arc = nullptr;
    ImpCreateArc(&res, Pt3D(0, 0, 2), 1.0, 0.0, M_PI, &arc);
    Add(arc);
    const std::string path = dir_.file("draft.drm");
    qenDraftFilterC draft(nullptr, nullptr);
    EXPECT_EQ(draft.GetTypeId(), 16);
    EXPECT_EQ(draft.CanExport(), 1);
    EXPECT_EQ(draft.CanImport(), 0);
    ASSERT_EQ(draft.Export(FileSpec(path.c_str())), 1);
    const ReadBack head = ReadFile(path);
    ASSERT_TRUE(head.ok);
    EXPECT_GT(head.model.recordCount, 2) << "the line, the arc and the solid's curves";
    ClearDocument();
    DrmImportOptions options;
    options.autoHeal = 1;
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), &options), 1);
    // Healing is switched on for this import, so surfaces in the file would have their chance to
    // become a solid. Finding neither solids nor surfaces shows that only curves were written.
    EXPECT_TRUE(Entities(QEN_SOLID).empty());
    EXPECT_TRUE(Entities(QEN_ASURFACE).empty());
    // Every line flat, the model's line among them where the top view shows it.
    bool found = false;
    for (EntData* l : Entities(QEN_LINE)) {
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        // The height is compared with exact zero to within rounding of a double, not with a loose
        // tolerance, because a flat curve is meant to have no height at all.
        EXPECT_DOUBLE_EQ(a.z, 0.0);
        EXPECT_DOUBLE_EQ(b.z, 0.0);
        found = found || ((a - Pt3D(0, 0, 0)).Length() < 1e-12 && (b - Pt3D(1, 1, 0)).Length() < 1e-12);
    }
    EXPECT_TRUE(found);
}

TEST_F(DrmExportTest, SelectionExportWritesTheMarkedEntitiesAndWholeGroups) {
    ImpResult res = 0;
    EntData *a = nullptr, *b = nullptr, *c = nullptr, *group = nullptr;
    ImpCreateLine(&res, Pt3D(0, 0, 0), Pt3D(1, 0, 0), &a);
    ImpCreateLine(&res, Pt3D(0, 1, 0), Pt3D(1, 1, 0), &b);
    ImpCreateLine(&res, Pt3D(0, 2, 0), Pt3D(1, 2, 0), &c);
    ImpCreateGroup(&res, "G", &group);
    ASSERT_TRUE(a && b && c && group);
    Add(a);
    Add(b);
    Add(c);
    Add(group);
    ImpAddToGroup(&res, b, group);
    ImpAddToGroup(&res, c, group);
    // This context keeps its default mode and is used for three counts in a row, so the group's
    // count must not depend on its members having been asked about first.
    DrmExportContext all;
    // Mode 2: the members are written through their group only.
    EXPECT_EQ(DrmExport_CountRecords(a, all), 1);
    EXPECT_EQ(DrmExport_CountRecords(b, all), 0);
    EXPECT_EQ(DrmExport_CountRecords(group, all), 1);
    a->SetHighlighted(1);
    // Only the group is marked, not its members b and c. They must still go out inside the group's
    // record, so the file holds two records yet gives back three lines.
    group->SetHighlighted(1);
    const std::string path = dir_.file("selection.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 3, 0), 1);
    const ReadBack head = ReadFile(path);
    ASSERT_TRUE(head.ok);
    EXPECT_EQ(head.model.recordCount, 2);
    a->SetHighlighted(0);
    group->SetHighlighted(0);
    ClearDocument();
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
    EXPECT_EQ(Entities(QEN_LINE).size(), 3u);
    EXPECT_EQ(Entities(QEN_GROUP).size(), 1u);
}

TEST_F(DrmExportTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile) {
    ImpResult res = 0;
    // Two hundred lines make the file outgrow the 2000-byte limit set below: each would have to
    // fit in fewer than ten bytes for the write to succeed.
    for (int i = 0; i < 200; ++i) {
        EntData* l = nullptr;
        ImpCreateLine(&res, Pt3D(i, 0, 0), Pt3D(i, 1, 0), &l);
        Add(l);
    }
    const std::string path = dir_.file("old.dr6");
    const std::string old = "the old file's bytes";
    zdtest::WriteAll(path, old);
    // Writes beyond 2000 bytes fail (the file-size limit), as on a full disk.
    struct rlimit saved {};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write return an error the export can handle, so this has to come before the limit is
    // lowered.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards without special rights.
    small.rlim_cur = 2000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    MSGBOX_Reset();
    const int16_t written = DrmFile_Export(FileSpec(path.c_str()), 2, nullptr, 0);
    // The limit and the signal handler are put back before the first expectation, since the limit
    // applies to the whole process and would also cut short any other file written later.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(written, 0);
    // Exactly one alert: a failure noticed at several levels must not be reported more than once.
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_EQ(MessageBox_LastText(), FILE_MessageText(kDrmExportFailedText));
    EXPECT_EQ(zdtest::ReadAll(path), old);
    int files = 0;
    // Every entry in the folder is counted whatever its name, so a leftover temporary file would
    // raise the count above the one old file.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        (void)entry, ++files;
    EXPECT_EQ(files, 1);
    // A folder that does not exist fails the same way.
    MSGBOX_Reset();
    EXPECT_EQ(DrmFile_Export(FileSpec(dir_.file("none/x.dr6").c_str()), 2, nullptr, 0), 0);
    EXPECT_EQ(MessageBox_Count(), 1);
}

}  // namespace

namespace {

// Adds a known line pattern table to the export fixture. The table is shared by the whole process,
// so it is reset both before it is filled and after the test.
class DrmPenTest : public DrmExportTest {
protected:
    void SetUp() override {
        DrmExportTest::SetUp();
        LinePattern_Reset();
        const double dash[2] = {0.5, -0.25}, hidden[2] = {0.25, -0.125};
        const double center[4] = {1.25, -0.25, 0.25, -0.25}, dot[2] = {0.0, -0.25};
        LinePattern_Add("Dashed", "__ __", 2, dash);
        LinePattern_Add("Hidden", "_ _ _", 2, hidden);
        LinePattern_Add("Center", "___ _", 4, center);
        // "Dash Dot" has the same lengths as "Center", and "Wiggle" the same as "Dashed", yet
        // their expected codes differ: 8 against 4, and 0 against 5. The code can therefore come
        // only from the name, never from the lengths.
        LinePattern_Add("Dash Dot", "__ .", 4, center);
        LinePattern_Add("Dotted X2", ". . .", 2, dot);
        LinePattern_Add("Wiggle", "~~~", 2, dash);
    }
    void TearDown() override {
        LinePattern_Reset();
        DrmExportTest::TearDown();
    }
};

// A line's pattern and weight go out as the format's codes and come back: by pattern name
// (letter case and blanks aside, a longer name taking the code it begins with), by weight in
// inches or, in a millimetre document, in the millimetre column. A pattern the format has no
// name for, and a weight of no column, go out as the solid line and the thinnest weight.
TEST_F(DrmPenTest, PatternsAndWeightsRoundTripInInchesAndMillimetres) {
    // Each row gives the pen put on the line, the codes it must be written with and the pen
    // expected back. A null back stands for the solid line, which is pattern 0.
    const struct {
        const char* pattern;
        int32_t code;          // the pattern code written
        const char* back;      // the pattern read back
        int16_t unit;
        float weight;
        int32_t weightCode;
        // Both units share the weight codes but not the widths: code 2 is 0.01 inch in an inch
        // document and 0.35 mm, about 0.0138 inch, in a millimetre one. An unmatched weight takes
        // code 0 and so returns as 0.002 inch or 0.18 mm.
        float weightBack;
    } cases[] = {
        {"Dashed", 5, "Dashed", kUnitInches, -0.02f, 4, -0.02f},
        {"Hidden", 6, "Hidden", kUnitInches, -0.05f, 7, -0.05f},
        {"Center", 4, "Center", kUnitInches, -0.002f, 0, -0.002f},
        {"Dash Dot", 8, "Dash Dot", kUnitInches, 1.0f, 0, -0.002f},
        {"Dotted X2", 1, "Dotted X2", kUnitInches, -0.01f, 2, -0.01f},
        {"Wiggle", 0, nullptr, kUnitInches, -0.016f, 3, -0.016f},
        {"Dashed", 5, "Dashed", kUnitMillimeters, static_cast<float>(-0.35 / 25.4), 2,
         static_cast<float>(-0.35 / 25.4)},
        {"Hidden", 6, "Hidden", kUnitMillimeters, static_cast<float>(-2.0 / 25.4), 7,
         static_cast<float>(-2.0 / 25.4)},
        // In a millimetre document an inch-column width matches nothing.
        {"Center", 4, "Center", kUnitMillimeters, -0.02f, 0, static_cast<float>(-0.18 / 25.4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " unit " + std::to_string(c.unit));
        // The unit preference is changed for one pass of the loop and given back at its end. It
        // has to stay set through export and import, as both directions choose the column by it.
        zdtest::ScopedBasePrefs prefs;
        prefs.unitType = c.unit;
        ClearDocument();
        ImpResult res = 0;
        EntData* line = nullptr;
        ImpCreateLine(&res, Pt3D(0, 0, 0), Pt3D(3, 4, 0), &line);
        ASSERT_TRUE(line);
        // The index is looked up by name, so the test doesn't depend on the order in which the
        // patterns were added. It must be above 0, because 0 is the solid line.
        const int32_t index = LinePattern_FindByName(c.pattern);
        ASSERT_GT(index, 0);
        line->Header.lineStyle.SetPattern(static_cast<uint8_t>(index));
        line->Header.lineStyle.SetWeight(c.weight);
        Add(line);
        // The codes are checked on their own before the round trip, so that a wrong pen at the end
        // can be traced to writing or to reading.
        EXPECT_EQ(DrmPatternCode(index), c.code);
        EXPECT_EQ(DrmWeightCode(c.weight, c.unit), c.weightCode);
        const std::string path = dir_.file("pens.dr6");
        ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
        ClearDocument();
        ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), nullptr), 1);
        const std::vector<EntData*> lines = Entities(QEN_LINE);
        ASSERT_EQ(lines.size(), 1u);
        const dsLineFont& pen = lines[0]->Header.lineStyle;
        EXPECT_EQ(pen.GetPattern(), c.back ? LinePattern_FindByName(c.back) : 0);
        EXPECT_NEAR(pen.GetWeight(), c.weightBack, 1e-7);
    }
    EXPECT_EQ(DrmPatternIndex(11), -1) << "CUTTING: no such pattern here";
    // Code 0 needs no entry in the table: it maps straight to the solid line, while a code whose
    // pattern isn't in the table gives -1.
    EXPECT_EQ(DrmPatternIndex(0), 0);
}

// A solid goes out as one volume of its edge curves and its faces: a block comes back as the
// solid of its volume with its twelve edges as lines (the reader files a volume's edges).
TEST_F(DrmExportTest, VolumesCarryTheirEdgeCurves) {
    BodyData* body = nullptr;
    ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), &body).ok());
    auto* solid = new SolidClass();
    GEI_SetEntity(solid, body, 1);
    Add(solid);
    const std::string path = dir_.file("edges.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    EXPECT_EQ(Count(solid), 1) << "one volume record";
    ClearDocument();
    DrmImportOptions options;
    options.autoHeal = 1;
    ASSERT_EQ(DrmFile_Import(FileSpec(path.c_str()), &options), 1);
    ASSERT_EQ(Entities(QEN_SOLID).size(), 1u);
    // Each of a block's twelve edges borders two faces, so twelve lines means every edge is
    // written once for the volume and not once for each face.
    EXPECT_EQ(Entities(QEN_LINE).size(), 12u);
    double length = 0.0;
    for (EntData* l : Entities(QEN_LINE)) {
        Pt3D a, b;
        l->GetPts(&a, 0);
        l->GetPts(&b, 1);
        length += (b - a).Length();
    }
    // A block has four edges in each direction, so the total is 4 * 9 = 36. Together with the
    // count, this catches an edge that was doubled in place of another of a different length.
    EXPECT_NEAR(length, 4 * (2.0 + 3.0 + 4.0), 1e-6);
}

// What the export writes gets the user's umask (mkstemp's 0600 does not stay), also through
// the filter's export path; a file it replaces keeps its own mode.
TEST_F(DrmExportTest, ExportedFilesTakeTheUmaskOrTheReplacedFilesMode) {
    // The umask belongs to the whole process, so the old value is kept and set again at the end.
    // The two masks used here make the expected modes independent of the user's own setting.
    const mode_t before = ::umask(022);
    const std::string path = dir_.file("mode.dr6");
    ASSERT_EQ(DrmFile_ExportPath(path.c_str(), 2, 0), 1);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // A new file gets 0666 with the mask's bits removed: without 022 that is 0644.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // 0640 is chosen because the current mask would give 0644. If the replaced file's mode were
    // not carried over, the check after the second export would see the difference.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(DrmFile_Export(FileSpec(path.c_str()), 2, nullptr, 0), 1);
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ::umask(027);
    // A new path under mask 027 must give 0666 without 027, which is 0640. No file is replaced
    // here, so the mode can come only from the mask.
    const std::string other = dir_.file("other.drm");
    ASSERT_EQ(DrmFile_ExportPath(other.c_str(), 2, 0), 1);
    ASSERT_EQ(::stat(other.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ::umask(before);
}

}  // namespace
