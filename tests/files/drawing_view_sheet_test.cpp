// Drawing views in native documents: a read dissolves them into plain entities on the sheet
// (the shipped fixture tests/fixtures/drafting/drawing_view.zd, which the program's road opens;
// ZD_WRITE_DRAWING_VIEW_FIXTURE writes it anew from the document built here), and the sheet
// copies' placement, pens and label.
#include "files/drawing_view_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/test_support.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "dimensions/dimen_class.h"
#include "entities/group_class.h"
#include "doc_test_support.h"
#include "document/links/link_mgr.h"
#include "drafting/aux_view_class.h"
#include "drafting/hatch_class.h"
#include "entities/text_class.h"
#include "views/view_class.h"

namespace {

class DrawingViewSheet : public zdtest::DocFile {
protected:
    // A format-7 drawing view: a frame of 4 x 3 from (10, 5, 0), scale 2, a top view of its own
    // whose window 4 x 3 is centred on the model origin, two lines and the label "A".
    AuxViewClass* BuildView() {
        auto* view = new AuxViewClass();
        view->SetSubType(AUXVIEW_DRAWING);
        auto own = std::make_unique<ViewClass>();
        own->name = "Top";
        view->SetOwnedView(std::move(own));
        view->settings.windowMinX = -2;
        view->settings.windowMaxX = 2;
        view->settings.windowMinY = -1.5;
        view->settings.windowMaxY = 1.5;
        view->SetScale(2);
        view->settings.showLabel = 1;
        view->settings.showBorder = 1;
        view->SetName("A");
        const Pt3D frame[2] = {Pt3D(10, 5, 0), Pt3D(14, 2, 0)};
        view->AssignPts(frame, 2);
        DocEntities()->Add(view);
        const Pt3D ends[2][2] = {{Pt3D(0, 0, 0), Pt3D(0.5, 0, 0)}, {Pt3D(-0.5, -0.25, 0), Pt3D(0.5, 0.25, 0)}};
        for (const auto& e : ends) {
            auto* line = new LineClass(e[0], e[1]);
            line->Header.lineStyle.SetArrowLength(0.25f);
            line->Header.lineStyle.SetArrowWidth(0.1f);
            line->Header.lineStyle.SetScale(0.5f);
            line->Header.lineStyle.SetWeight(3.0f);
            line->Header.drawingViewId = view->GetId();
            DocEntities()->Add(line);
            LinkMgr::AddLink(view, line, LINK_AUXVIEW_CHILD, 0, 1);
        }
        return view;
    }

    std::vector<EntData*> Live(int32_t type) {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && e->IsType(type) && e->IsDeleted(255) == 0 &&
                                          e->Header.drawingViewId == 0)
                out.push_back(e);
        return out;
    }

    // The dissolved view: two lines twice their model size where the frame shows them, with
    // doubled arrows and patterns and their weights, and the label; no live drawing view.
    void ExpectDissolved() {
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (e->IsType(QEN_DRAWINGVIEW)) {
                EXPECT_NE(e->IsDeleted(255), 0);
                EXPECT_EQ(e->Links, nullptr);
            }
        }
        const auto lines = Live(QEN_LINE);
        ASSERT_EQ(lines.size(), 2u);
        // The view-plane origin shows at the frame's centre (12, 3.5).
        const Pt3D expected[2][2] = {{Pt3D(12, 3.5, 0), Pt3D(13, 3.5, 0)}, {Pt3D(11, 3, 0), Pt3D(13, 4, 0)}};
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            ASSERT_GE(lines[i]->NumDefPts, 2);
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(lines[i]->Pts[k].x, expected[i][k].x, 1e-9);
                EXPECT_NEAR(lines[i]->Pts[k].y, expected[i][k].y, 1e-9);
                EXPECT_NEAR(lines[i]->Pts[k].z, expected[i][k].z, 1e-9);
            }
            const dsLineFont& pen = lines[i]->Header.lineStyle;
            EXPECT_FLOAT_EQ(pen.GetArrowLength(), 0.5f);
            EXPECT_FLOAT_EQ(pen.GetArrowWidth(), 0.2f);
            EXPECT_FLOAT_EQ(pen.GetScale(), 1.0f);
            EXPECT_FLOAT_EQ(pen.GetWeight(), 3.0f);
            EXPECT_EQ(lines[i]->Links, nullptr);
        }
        const auto texts = Live(QEN_TEXT);
        ASSERT_EQ(texts.size(), 1u);
        auto* label = static_cast<TextClass*>(texts[0]);
        EXPECT_STREQ(label->GetText(), "A");
        // Under the frame's middle, above its bottom edge.
        EXPECT_NEAR(label->Pts[0].x, 12.0, 0.5);
        EXPECT_GT(label->Pts[0].y, 2.0);
        EXPECT_LT(label->Pts[0].y, 2.5);
    }
};

TEST_F(DrawingViewSheet, TheShippedFixtureIsThisDocument) {
    BuildView();
    const std::string bytes = WriteDoc(doc_, 9);
    const std::string shipped = zdtest::FixturePath("drafting/drawing_view.zd");
    if (std::getenv("ZD_WRITE_DRAWING_VIEW_FIXTURE"))
        zdtest::WriteFileBytes(shipped, bytes);
    EXPECT_EQ(zdtest::ReadFileBytes(shipped), bytes);
}

TEST_F(DrawingViewSheet, AReadDissolvesTheViewAndASaveKeepsWhatItLeft) {
    const std::string shipped = zdtest::FixturePath("drafting/drawing_view.zd");
    for (const uint8_t type : {STRM_BINARY_DOCUMENT}) {
        ClearDoc();
        ASSERT_TRUE(ReadDoc(shipped, type));
        ExpectDissolved();
        // Saved and read again: the same plain entities, still no drawing view.
        WriteDoc(doc_, 9);
        ClearDoc();
        ASSERT_TRUE(ReadDoc(doc_));
        ExpectDissolved();
    }
}

TEST_F(DrawingViewSheet, ANewerDrawingViewRecordIsKeptAsStoredAndTheRestReadsOn) {
    BuildView();
    DocEntities()->Add(new LineClass(Pt3D(7, 7, 0), Pt3D(8, 7, 0)));
    std::string bytes = WriteDoc(doc_, 9);
    // The record's format short stands right before its window (-2, 2, -1.5, 1.5).
    const std::string window("\xC0\0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0", 16);
    const size_t at = bytes.find(window);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes[at - 1], 7);
    bytes[at - 1] = 8;
    ASSERT_TRUE(zdtest::WriteFileBytes(doc_, bytes));
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_));
    EXPECT_TRUE(Live(QEN_DRAWINGVIEW).empty());
    const auto lines = Live(QEN_LINE);
    ASSERT_EQ(lines.size(), 1u) << "the line after the view is read; the view's own stay its";
    EXPECT_EQ(lines[0]->Pts[0].x, 7.0);
}

TEST_F(DrawingViewSheet, TheSameDocumentInTextFormDissolvesAlike) {
    BuildView();
    WriteDoc(doc_, 9, STRM_ASCII_DOCUMENT);
    ClearDoc();
    ASSERT_TRUE(ReadDoc(doc_, STRM_ASCII_DOCUMENT));
    ExpectDissolved();
}

TEST_F(DrawingViewSheet, PlacementFollowsTheFrameAndTheWindow) {
    AuxViewClass* view = BuildView();
    struct Case {
        Pt3D p0, p1;
        double minX, maxX;
        double x, y;
    };
    const Case cases[] = {
        {Pt3D(10, 5, 0), Pt3D(14, 2, 0), -2, 2, 12, 3.5},
        {Pt3D(14, 2, 0), Pt3D(10, 5, 0), -2, 2, 12, 3.5},  // drawn the other way: from point 1
        {Pt3D(10, 5, 0), Pt3D(14, 2, 0), 3, 3, 10, 3.5},   // no width: at the left edge
    };
    for (const Case& c : cases) {
        const Pt3D frame[2] = {c.p0, c.p1};
        view->AssignPts(frame, 2);
        view->settings.windowMinX = c.minX;
        view->settings.windowMaxX = c.maxX;
        const DrawingViewPlacement p = DrawingView_Placement(view);
        EXPECT_NEAR(p.originX, c.x, 1e-12);
        EXPECT_NEAR(p.originY, c.y, 1e-12);
        EXPECT_TRUE(std::isfinite(p.originX));
    }
}

TEST_F(DrawingViewSheet, AViewWhoseLinksAreCutStillExplodesItsMembers) {
    // Between commands the links are cut; the members keep their owner id and give the sheet
    // what the linked ones give.
    size_t linkedLines = 0;
    for (bool linked : {true, false}) {
        SCOPED_TRACE(linked);
        DocEntities()->Clear(true);
        AuxViewClass* view = BuildView();
        if (!linked)
            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
                if (n->GetEnt() != view)
                    LinkMgr::UnlinkEntity(n->GetEnt(), 0, 0);
        std::vector<EntData*> members;
        view->ForEachMember(&members);
        EXPECT_EQ(members.size(), 2u) << "each once";
        std::vector<EntData*> sheet;
        DrawingView_MakeSheetEntities(view, &sheet, 1);
        size_t lines = 0;
        for (EntData* e : sheet) {
            lines += e->IsType(QEN_LINE);
            delete e;
        }
        if (linked)
            linkedLines = lines;
        EXPECT_GT(lines, 0u);
        EXPECT_EQ(lines, linkedLines);
    }
}

TEST_F(DrawingViewSheet, PensScaleOnlyForARealFactorAndNoLabelWithoutShowLabel) {
    LineClass line(Pt3D(0, 0, 0), Pt3D(1, 0, 0));
    line.Header.lineStyle.SetArrowLength(0.3f);
    for (double factor : {1.0, 0.0}) {
        ScaleSheetPens({&line}, factor);
        EXPECT_FLOAT_EQ(line.Header.lineStyle.GetArrowLength(), 0.3f) << factor;
    }
    ScaleSheetPens({&line}, 0.5);
    EXPECT_FLOAT_EQ(line.Header.lineStyle.GetArrowLength(), 0.15f);

    AuxViewClass* view = BuildView();
    view->settings.showLabel = 0;
    std::vector<EntData*> made;
    DrawingView_MakeSheetEntities(view, &made, 1);
    EXPECT_EQ(made.size(), 2u);  // the two lines, no text
    for (EntData* e : made) {
        EXPECT_EQ(e->Header.drawingViewId, 0);
        delete e;
    }
}

TEST_F(DrawingViewSheet, PointsTextsGroupsAndTheDetailCircleGoOntoTheSheet) {
    AuxViewClass* view = BuildView();
    view->SetSubType(AUXVIEW_DETAIL);
    view->settings.showLabel = 0;
    view->settings.renderMode = 0;  // a line view: every kind is copied
    const Pt3D four[4] = {Pt3D(10, 5, 0), Pt3D(14, 2, 0), Pt3D(0.5, 0.5, 0), Pt3D(0.75, 0.5, 0)};
    view->AssignPts(four, 4);
    const Pt3D dotAt(0.25, 0.25, 0);
    auto* dot = PointClass::PointClassAt(&dotAt);
    auto* note = new TextClass(Pt3D(-0.5, 0.5, 0), "note");
    auto* group = new GroupClass();
    auto* a = new LineClass(Pt3D(0, -0.5, 0), Pt3D(0.5, -0.5, 0));
    auto* b = new LineClass(Pt3D(0.5, -0.5, 0), Pt3D(0.5, -0.25, 0));
    for (EntData* e : std::initializer_list<EntData*>{dot, note, group, a, b})
        DocEntities()->Add(e);
    LinkMgr::AddLink(a, group, LINK_GROUP, 0, 1);
    LinkMgr::AddLink(b, group, LINK_GROUP, 0, 1);
    for (EntData* e : std::initializer_list<EntData*>{dot, note, group})
        LinkMgr::AddLink(view, e, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    std::vector<EntData*> made;
    DrawingView_MakeSheetEntities(view, &made, 1);
    std::string kinds;
    for (EntData* e : made)
        kinds += std::to_string(e->Header.typeCode) + " ";
    // The circle, the two lines, then the point, the text, the group's lines and the group.
    EXPECT_EQ(kinds, "10 9 9 8 5 9 9 22 ");
    ASSERT_EQ(made.size(), 8u);
    auto* circle = dynamic_cast<CircleClass*>(made[0]);
    ASSERT_NE(circle, nullptr);
    Pt3D centre;
    circle->GetCenter(&centre);
    EXPECT_NEAR(centre.x, 13.0, 1e-9);  // (0.5, 0.5) twice from the origin at (12, 3.5)
    EXPECT_NEAR(centre.y, 4.5, 1e-9);
    EXPECT_NEAR(circle->GetRadius(), 0.5, 1e-9);
    EXPECT_NEAR(made[3]->Pts[0].x, 12.5, 1e-9);
    EXPECT_NEAR(made[3]->Pts[0].y, 4.0, 1e-9);
    EXPECT_NEAR(made[4]->Pts[0].x, 11.0, 1e-9);
    EXPECT_NEAR(made[5]->Pts[0].y, 2.5, 1e-9);
    auto* sheetGroup = dynamic_cast<GroupClass*>(made[7]);
    ASSERT_NE(sheetGroup, nullptr);
    EXPECT_EQ(sheetGroup->Members(), (std::vector<EntData*>{made[5], made[6]}));

    // A shaded view copies its curves only.
    view->settings.renderMode = 17;
    std::vector<EntData*> shaded;
    DrawingView_MakeSheetEntities(view, &shaded, 1);
    EXPECT_EQ(shaded.size(), 3u);
    for (EntData* e : shaded)
        delete e;
    for (EntData* e : made)
        LinkMgr::UnlinkEntity(e, 0, 0);
    for (EntData* e : made)
        delete e;
}

// A hatch of the view goes onto the sheet as its lines and a group of them, placed and scaled
// as the curves are; a dimension goes at the drawing scale of the view, its pen scaled with
// the others, and a shaded view without lines gives its dimensions only.
TEST_F(DrawingViewSheet, HatchesBecomeLinesAndAGroupAndDimensionsKeepTheDrawingScale) {
    AuxViewClass* view = BuildView();
    view->settings.showLabel = 0;
    view->settings.renderMode = 0;
    auto* hatch = new HatchClass();
    const Pt3D segments[4] = {Pt3D(0, 0, 0), Pt3D(0.5, 0, 0), Pt3D(0, 0.25, 0),
                              Pt3D(0.5, 0.25, 0)};
    hatch->AssignPts(segments, 4);
    hatch->SetSubType(HatchClass::kDetached);
    hatch->Header.lineStyle.SetColor(RGB8{10, 20, 30});
    DocEntities()->Add(hatch);
    LinkMgr::AddLink(view, hatch, LINK_AUXVIEW_VIEWDEPEND, 0, 1);
    auto* dim = new DimenClass();
    const Pt3D dimPts[3] = {Pt3D(0, 0, 0), Pt3D(0.5, 0, 0), Pt3D(0.25, 0.5, 0)};
    dim->AssignPts(dimPts, 3);
    dim->Header.lineStyle.SetArrowLength(0.125f);
    dim->Header.lineStyle.SetWeight(2.0f);
    dim->Header.drawingViewId = view->GetId();
    DocEntities()->Add(dim);
    LinkMgr::AddLink(view, dim, LINK_AUXVIEW_VIEWDEPEND, 0, 1);

    std::vector<EntData*> made;
    DrawingView_MakeSheetEntities(view, &made, 1);
    std::string kinds;
    for (EntData* e : made)
        kinds += std::to_string(e->Header.typeCode) + " ";
    // The view's two lines, the hatch's two lines and their group, the dimension.
    EXPECT_EQ(kinds, "9 9 9 9 22 33 ");
    ASSERT_EQ(made.size(), 6u);
    for (int i : {2, 3}) {
        EXPECT_NEAR((made[i]->Pts[1] - made[i]->Pts[0]).Length(), 1.0, 1e-9) << "twice the size";
        EXPECT_TRUE(made[i]->Header.lineStyle.GetColor().Equals(RGB8{10, 20, 30})) << "the hatch pen";
    }
    EXPECT_NEAR(made[2]->Pts[0].x, 12.0, 1e-9);
    EXPECT_NEAR(made[3]->Pts[0].y, 4.0, 1e-9);
    auto* group = dynamic_cast<GroupClass*>(made[4]);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Members(), (std::vector<EntData*>{made[2], made[3]}));
    auto* sheetDim = dynamic_cast<DimenClass*>(made[5]);
    ASSERT_NE(sheetDim, nullptr);
    EXPECT_NE(sheetDim->GetId(), dim->GetId());
    EXPECT_DOUBLE_EQ(sheetDim->GetScale(), 0.5) << "the drawing scale of a view at scale 2";
    EXPECT_FLOAT_EQ(sheetDim->Header.lineStyle.GetArrowLength(), 0.25f);
    EXPECT_FLOAT_EQ(sheetDim->Header.lineStyle.GetWeight(), 2.0f) << "weights stay";
    EXPECT_NEAR(sheetDim->Pts[1].x - sheetDim->Pts[0].x, 1.0, 1e-9);
    for (EntData* e : made)
        EXPECT_EQ(e->Header.drawingViewId, 0);
    for (EntData* e : made)
        LinkMgr::UnlinkEntity(e, 0, 0);
    for (EntData* e : made)
        delete e;

    // Shaded without lines and without a picture: the dimension alone.
    view->settings.renderMode = 17;
    view->settings.lineMode = 0;
    std::vector<EntData*> shaded;
    DrawingView_MakeSheetEntities(view, &shaded, 1);
    ASSERT_EQ(shaded.size(), 1u);
    EXPECT_TRUE(shaded[0]->IsType(QEN_DIMENSION));
    delete shaded[0];
}

}  // namespace
