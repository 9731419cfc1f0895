// The Length tool driven with scripted clicks in a top view: two points on a line make a
// curve-length dimension linked to it, in the curve's order whatever the pick order; picks off
// the curve make nothing.
#include <vector>

#include "curves/line_class.h"
#include "dim_tool_fixture.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/dim_tools_length.h"
#include "menus/popup_class.h"

namespace zdtest {
namespace {

class LengthToolTest : public DimToolTest {
protected:
    void SetUp() override {
        DimToolTest::SetUp();
        gCurrentView->SetViewWindow(-30, -30, -30, 30, 30, 30);
    }
};

TEST_F(LengthToolTest, TwoPicksOnALineMakeOneLinkedDimensionInTheCurvesOrder) {
    LineClass* line = Add(new LineClass(Pt3D(-10, 0, 0), Pt3D(10, 0, 0)));
    line->Draw(1);
    const int32_t undo = UndoCount();
    // Backwards along the line, then forwards.
    for (const Pt3D& p : {Pt3D(6, 0, 0), Pt3D(-4, 0, 0), Pt3D(-2, 0, 0), Pt3D(8, 0, 0)})
        ClickAt(p);
    if (!DimensionTool_Popup())
        DimensionToolPopup();
    DimensionTool_Popup()->SetCurrentItem(12);
    RunTool(DimensionToolDispatch);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        DimenClass* d = dims[i];
        EXPECT_EQ(d->Kind(), kDimLength);
        // The clicks snap onto the line within a pixel of the points.
        EXPECT_NEAR(d->MeasureValue(), 10.0, 0.2);
        EXPECT_NEAR(d->MeasureValue(), 20.0 * (d->AttachParam[1] - d->AttachParam[0]), 1e-9);
        EXPECT_NEAR(d->AttachParam[0], 0.3 + 0.1 * i, 0.01);
        EXPECT_NEAR(d->AttachParam[1], 0.8 + 0.1 * i, 0.01);
        EntData* parent = nullptr;
        LinkMgr::FindNextMatching(d, nullptr, LINK_DIR_TO_PARENT, 78, &parent);
        EXPECT_EQ(parent, line);
    }
    EXPECT_EQ(UndoCount(), undo + 2);
    EXPECT_EQ(UndoName(), Text(463));
    EXPECT_EQ(DimTool_LastCreated(), dims[1]);
}

TEST_F(LengthToolTest, PicksOffTheCurveMakeNothingAndLeaveNoUndoStep) {
    LineClass* line = Add(new LineClass(Pt3D(-10, 0, 0), Pt3D(10, 0, 0)));
    const int32_t undo = UndoCount();
    EXPECT_EQ(LengthTool_Create(line, Pt3D(0, 0.001, 0), Pt3D(5, 0, 0)), nullptr);
    EXPECT_EQ(LengthTool_Create(line, Pt3D(0, 0, 0), Pt3D(5, 0.5, 0)), nullptr);
    EXPECT_EQ(LengthTool_Create(nullptr, Pt3D(0, 0, 0), Pt3D(5, 0, 0)), nullptr);
    EXPECT_NE(LengthTool_Create(line, Pt3D(0, 0.0009, 0), Pt3D(5, 0, 0)), nullptr);
    EXPECT_EQ(Dimensions().size(), 1u);
    EXPECT_EQ(UndoCount(), undo + 1);
    // Clicks on empty space end the pass without a dimension.
    ClickAt(Pt3D(3, 8, 0));
    ClickAt(Pt3D(7, 9, 0));
    RunTool(LengthDimensionTool);
    EXPECT_EQ(Dimensions().size(), 1u);
    // The vertex an end sits on, 0 when none.
    EXPECT_EQ(CurveVertexIndexAt(line, Pt3D(10, 0, 0)), 1);
    EXPECT_EQ(CurveVertexIndexAt(line, Pt3D(-10, 0, 0)), 0);
    EXPECT_EQ(CurveVertexIndexAt(line, Pt3D(3, 0, 0)), 0);
}

}  // namespace
}  // namespace zdtest
