// The sheet copies of the four standard views of a drilled plate (hidden lines and a shaded
// pass, as Layer > Model to Sheet makes them) are the same whether each view's solid is faceted
// as it is dissolved or the views' solids are faceted together afterwards: kinds, counts, pens,
// points, display curves and facets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "curves/curve_class.h"
#include "document/document.h"
#include "document/flag_data.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/pen_style_table.h"
#include "facets/facet_cache.h"
#include "files/drawing_view_sheet.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "kernel/ops/body_boolean.h"
#include "model/gei_entity.h"
#include "model/model_test_support.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

// The plate's size follows from this count: a pitch of 10 per hole gives 4 x 4 = 16 holes in a
// plate of 40 x 40 x 3.
constexpr int kHoles = 4;  // a side

// Cuts all the holes in one subtraction and returns the body as a raw pointer, which SetUp hands
// on to the SolidClass. The drills are only tools and are deleted here.
BodyData* DrilledPlate() {
    BodyData* plate = nullptr;
    EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10.0 * kHoles, 10.0 * kHoles, 3), &plate).ok());
    std::vector<BodyData*> drills;
    std::vector<const BodyData*> cutters;
    for (int i = 0; i < kHoles * kHoles; ++i) {
        BodyData* c = nullptr;
        // The remainder picks the column and the integer division the row: i = 6 gives column 2
        // and row 1, so the hole's centre is (25, 15).
        const double x = 5 + 10.0 * (i % kHoles), y = 5 + 10.0 * (i / kHoles);
        // The drill runs from z = -1 to z = 4, past both faces of the plate at 0 and 3, so it cuts
        // right through and no cap lies in a face of the plate.
        EXPECT_TRUE(KernelMakeCylinderCone(Pt3D(x, y, -1), Pt3D(x, y, 4), 2, 2, &c).ok());
        // The same pointer goes into two lists because the subtraction takes const bodies while
        // the deletion needs mutable ones.
        drills.push_back(c);
        cutters.push_back(c);
    }
    EXPECT_TRUE(KernelSubtractAll(plate, cutters).ok());
    for (BodyData* d : drills)
        GEI_DeleteAcisEntity(d);
    return plate;
}

std::string Point(const char* tag, double x, double y, double z) {
    // Rounded to 1e-9: the two roads must agree to that.
    char buf[120];
    // Fixed decimals make the text itself the comparison; a difference in the tenth decimal is
    // normally rounded away.
    std::snprintf(buf, sizeof buf, " %s(%.9f %.9f %.9f)", tag, x, y, z);
    return buf;
}

// Everything a sheet entity shows: its kind, points, pen; a curve's display points; a solid's
// extents, display curves with their points, and its facets face by face.
std::string Describe(EntData* e) {
    // The texts are compared whole, so the order of points, curves, faces and facets counts as
    // much as their values.
    std::string s = std::to_string(e->IsType(0)) + "/" + std::to_string(e->Header.subtype) +
                    " layer " + std::to_string(e->Header.layer);
    for (int32_t i = 0; i < e->NumDefPts; ++i)
        s += Point("p", e->Pts[i].x, e->Pts[i].y, e->Pts[i].z);
    // The count alone is not trusted: an entity without a display point array adds nothing here.
    for (int32_t i = 0; e->DPts && i < e->NumDPts; ++i)
        s += Point("d", e->DPts[i].x, e->DPts[i].y, e->DPts[i].z);
    const dsLineFont& pen = e->Header.lineStyle;
    char buf[160];
    // The pen's lengths, scale and weight are printed with %a, which is exact, so they must agree
    // to the bit while points may differ below the ninth decimal.
    std::snprintf(buf, sizeof buf, " pen %d %d %a %a %d,%d,%d %a %a", pen.styleIndex, pen.pattern,
                  pen.arrowLength, pen.arrowWidth, pen.color.red, pen.color.green,
                  pen.color.blue, pen.scale, pen.weight);
    s += buf;
    // Only solids get the part from here on, so " faces " appears in no other entity's text; the
    // faceting check of the first test relies on that.
    if (auto* solid = dynamic_cast<SolidClass*>(e)) {
        Pt3D lo, hi;
        e->GetExtents(2, &lo, &hi);
        s += Point("lo", lo.x, lo.y, lo.z) + Point("hi", hi.x, hi.y, hi.z);
        // The flag is part of the text, so a solid left stale by one way and not by the other
        // fails the comparison even if its facets agree.
        s += " stale " + std::to_string(solid->FacetsStale);
        for (qenList* list : {&solid->EdgeCurves, &solid->IsoCurves, &solid->SilhouetteCurves}) {
            s += " curves " + std::to_string(list->GetCount());
            for (int32_t i = 0; i < list->GetCount(); ++i) {
                auto* c = static_cast<EntData*>(list->GetItem(i));
                // The number of points is written even when the array is null, so a curve that
                // lost its points still differs from one that never had a count.
                s += " [" + std::to_string(c->NumDPts);
                for (int32_t k = 0; c->DPts && k < c->NumDPts; ++k)
                    s += Point("", c->DPts[k].x, c->DPts[k].y, c->DPts[k].z);
                s += "]";
            }
        }
        // A solid without a face list reads " faces 0", the same as one with an empty list.
        const FaceListClass* faces = solid->FaceList;
        s += " faces " + std::to_string(faces ? faces->GetFaceCount() : 0);
        for (int32_t i = 0; faces && i < faces->GetFaceCount(); ++i) {
            s += " {" + std::to_string(faces->GetFaceId(i)) + " " +
                 std::to_string(faces->GetFacetCountAt(i)) + " " +
                 std::to_string(faces->GetVertexCountAt(i));
            const DPt3D* v = faces->GetVerticesAt(i);
            for (int32_t k = 0; v && k < faces->GetVertexCountAt(i); ++k)
                s += Point("", v[k].x, v[k].y, v[k].z);
            const FacetView f = faces->GetFacetsAt(i);
            // Each facet is written as its three vertex numbers, so the same triangles over
            // differently ordered vertices count as a difference.
            for (int32_t k = 0; f && k < faces->GetFacetCountAt(i); ++k)
                s += " " + std::to_string(f[k].vertex[0]) + "," + std::to_string(f[k].vertex[1]) +
                     "," + std::to_string(f[k].vertex[2]);
            s += "}";
        }
    }
    return s;
}

// Puts one drilled plate and four views linked to it into the document; both tests turn these same
// views into sheet entities twice and compare the results.
class SheetSolidsTogether : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        PenStyleTable_Create();
        auto* plate = new SolidClass();
        GEI_SetEntity(plate, DrilledPlate(), 1);
        plate->Header.lineStyle.SetColor(RGB8(20, 30, 40));
        DocEntities()->Add(plate);
        const Pt3D centre(5.0 * kHoles, 5.0 * kHoles, 1.5);
        // The directions point from the plate to the eye: from above, from -y, from +x, and from a
        // corner.
        const Pt3D directions[] = {Pt3D(0, 0, 1), Pt3D(0, -1, 0), Pt3D(1, 0, 0), Pt3D(1, -1, 1)};
        for (const Pt3D& d : directions) {
            auto* v = new AuxViewClass();
            v->SetSubType(AUXVIEW_DRAWING);
            auto owned = std::make_unique<ViewClass>();
            const double l = d.Length();
            // Dividing by the length puts each eye 200 from the centre: for (1, -1, 1) the factor
            // is 200 / 1.732 = 115.47. The up vector must not be parallel to the view direction,
            // so the view from above takes y; the corner view has |z| / l = 0.577 and keeps z.
            ASSERT_EQ(owned->SetCamera(centre + d * (200.0 / l), centre,
                                       std::abs(d.z) / l > 0.99 ? Pt3D(0, 1, 0) : Pt3D(0, 0, 1)),
                      1);
            owned->viewMin = Pt3D(-60, -60, -1000);
            owned->viewMax = Pt3D(60, 60, 1000);
            owned->perspDistance = -200;
            owned->preciseHiddenLine = 1;
            // The view is moved away here, so its window, distance and hidden line setting have to
            // be filled in before this line.
            v->SetOwnedView(std::move(owned));
            v->settings.lineMode = 7;
            v->settings.renderMode = 5;
            v->settings.displayMode = 7;
            v->settings.hiddenLineFlag = 1;
            for (uint8_t& pen : v->settings.edgePens)
                pen = 255;
            v->SetScale(0.5);
            // All four views share this frame of 60 x 40; each view's sheet entities are collected
            // in a list of their own, so the overlap does not mix them.
            const Pt3D frame[2] = {Pt3D(10, 50, 0), Pt3D(70, 10, 0)};
            v->AssignPts(frame, 2);
            v->Header.layer = 7;
            DocEntities()->Add(v);
            LinkMgr::AddLink(plate, v, LINK_AUXVIEW_PARENT, 0, 1);
            views_.push_back(v);
        }
    }
    // Plain pointers in the order of the directions; the views themselves were added to the
    // document's entities.
    std::vector<AuxViewClass*> views_;
};

}  // namespace

TEST_F(SheetSolidsTogether, FacetedTogetherAsEachAsItIsDissolved) {
    for (AuxViewClass* v : views_)
        ASSERT_EQ(v->RebuildPasses(), 1);
    // Indexed by way, then view, then entity in the order it was made.
    std::vector<std::vector<std::string>> byWay[2];
    for (int way = 0; way < 2; ++way) {
        std::vector<EntData*> later;
        std::vector<std::vector<EntData*>> sheets;
        for (AuxViewClass* v : views_) {
            std::vector<EntData*> sheet;
            DrawingView_MakeSheetEntities(
                v, &sheet, way == 0 ? kSheetSolidDisplayNow : kSheetSolidFacetsLater);
            // The list holds the same pointers as the sheet, so faceting these solids changes the
            // sheet's own entities.
            for (EntData* e : sheet)
                if (way == 1 && e->IsType(QEN_SOLID))
                    later.push_back(e);
            sheets.push_back(sheet);
        }
        if (way == 1) {
            ASSERT_EQ(later.size(), views_.size()) << "a shaded copy of the plate a view";
            DrawingView_FacetSheetSolids(later);
        }
        // Descriptions wait until every view is done, because in the second way the solids get
        // their facets only after the last view.
        for (const std::vector<EntData*>& sheet : sheets) {
            std::vector<std::string> d;
            for (EntData* e : sheet) {
                d.push_back(Describe(e));
                // The sheet entities belong to the test, which frees each once its text is taken.
                delete e;
            }
            byWay[way].push_back(d);
        }
    }
    if (const char* dump = std::getenv("ZD_SHEET_SOLIDS_DUMP")) {
        // What the sheet holds, for a comparison between builds.
        if (FILE* f = std::fopen(dump, "w")) {
            for (const auto& sheet : byWay[0])
                for (const std::string& e : sheet)
                    std::fprintf(f, "%s\n", e.c_str());
            std::fclose(f);
        }
    }
    ASSERT_EQ(byWay[1].size(), byWay[0].size());
    for (size_t i = 0; i < byWay[0].size(); ++i) {
        SCOPED_TRACE(i);
        // Two empty or nearly empty sheets would also be equal; this keeps the comparison from
        // passing on nothing.
        ASSERT_GT(byWay[0][i].size(), 10u);
        ASSERT_EQ(byWay[1][i].size(), byWay[0][i].size());
        for (size_t k = 0; k < byWay[0][i].size(); ++k)
            EXPECT_EQ(byWay[1][i][k], byWay[0][i][k]) << k;
    }
    // Each view's solid carries facets.
    for (const auto& sheet : byWay[1]) {
        // Counts have no leading zeros, so " faces 0" can only mean none: " faces 22" passes and "
        // faces 0" does not.
        bool faceted = false;
        for (const std::string& s : sheet)
            faceted = faceted || (s.find(" faces ") != std::string::npos &&
                                  s.find(" faces 0") == std::string::npos);
        EXPECT_TRUE(faceted);
    }
    // None at all: nothing happens.
    DrawingView_FacetSheetSolids({});
}

// The views' curves projected and fitted several at a time on the workers make the same sheet as
// each fitted as its copy is made: the same entities in the same order, with the same ids, kinds,
// points and display points to the bit.
TEST_F(SheetSolidsTogether, CurvesFittedOnWorkersAsEachInTurn) {
    for (AuxViewClass* v : views_)
        ASSERT_EQ(v->RebuildPasses(), 1);
    // Puts ids and %a coordinates in front of the rounded text of Describe, which still supplies
    // the pen, the curves and the faces.
    auto exact = [](EntData* e) {
        std::string s = "id " + std::to_string(e->Header.id) + " " +
                        std::to_string(e->IsType(0)) + "/" + std::to_string(e->Header.subtype);
        char buf[100];
        for (int32_t i = 0; e->Pts && i < e->NumDefPts; ++i) {
            std::snprintf(buf, sizeof buf, " p(%a %a %a)", e->Pts[i].x, e->Pts[i].y, e->Pts[i].z);
            s += buf;
        }
        for (int32_t i = 0; e->DPts && i < e->NumDPts; ++i) {
            std::snprintf(buf, sizeof buf, " d(%a %a %a)", e->DPts[i].x, e->DPts[i].y,
                          e->DPts[i].z);
            s += buf;
        }
        // The kernel ids of the copy's body, in the body's own order.
        if (BodyData* body = GEI_GetEntity(e)) {
            s += " own " + std::to_string(GEI_GetEntityId(KernelRef::Of(body)));
            for (int16_t kind : {1, 2}) {
                int32_t ids[4096];
                // The loop below stops at 4096 as well as at the returned count, so it stays
                // inside the array whatever the count is.
                const int32_t n = KernelCollectIds(body, kind, ids, 4096);
                for (int32_t k = 0; k < n && k < 4096; ++k)
                    s += " k" + std::to_string(kind) + ":" + std::to_string(ids[k]);
            }
        }
        return s + " |" + Describe(e);
    };
    // Both ways must start from the same two counters, otherwise equal entities would carry
    // different ids.
    const int32_t start = GetEntityIdCounter();
    const int32_t kernelStart = GEI_GetIdCounter();
    int32_t kernelEnd[2] = {0, 0};
    std::vector<std::string> byWay[2];
    int32_t endCounter[2] = {0, 0};
    int64_t ahead[2] = {0, 0};
    for (int way = 0; way < 2; ++way) {
        // The call returns the previous setting, which is put back at the end of each pass so that
        // other tests are not affected.
        const bool before = DrawingView_SetFitOnWorkers(way == 1);
        SetEntityIdCounter(start);
        // The kernel's counter is reset and then stepped forward: a start of 5 takes four calls.
        // This moves it past the ids handed out before, and equally far in both ways.
        GEI_ResetIdCounter();
        for (int32_t k = 1; k < kernelStart; ++k)
            GEI_NextId();
        // The count runs on across calls, so only the difference over this pass is kept.
        const int64_t taken = DrawingView_FitsTakenAhead();
        for (AuxViewClass* v : views_) {
            std::vector<EntData*> sheet;
            DrawingView_MakeSheetEntities(v, &sheet, kSheetSolidDisplayNone);
            for (EntData* e : sheet)
                byWay[way].push_back(exact(e));
            // A second loop, so that every copy of the sheet is described before the first one is
            // deleted.
            for (EntData* e : sheet)
                delete e;
        }
        ahead[way] = DrawingView_FitsTakenAhead() - taken;
        endCounter[way] = GetEntityIdCounter();
        kernelEnd[way] = GEI_GetIdCounter();
        DrawingView_SetFitOnWorkers(before);
    }
    RecordProperty("fitted_ahead", std::to_string(ahead[1]));
    // These two checks show that the switch works: with it off nothing is fitted ahead, and with
    // it on at least one curve is, so the comparison is not between two identical runs.
    EXPECT_EQ(ahead[0], 0);
    EXPECT_GT(ahead[1], 0) << "no curve was fitted on the workers";
    // Equal end values also catch ids that were drawn but that no entity of the sheet carries.
    EXPECT_EQ(endCounter[1], endCounter[0]);
    EXPECT_EQ(kernelEnd[1], kernelEnd[0]) << "the kernel's id counter";
    ASSERT_EQ(byWay[1].size(), byWay[0].size());
    for (size_t k = 0; k < byWay[0].size(); ++k)
        EXPECT_EQ(byWay[1][k], byWay[0][k]) << k;
    if (const char* dump = std::getenv("ZD_SHEET_FITS_DUMP"))
        if (FILE* f = std::fopen(dump, "w")) {
            for (const std::string& e : byWay[1])
                std::fprintf(f, "%s\n", e.c_str());
            std::fclose(f);
        }
}
