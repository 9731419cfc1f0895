// The Ordinates tool driven with scripted clicks in a top view: the base ordinate and the
// ordinates linked to it, a new base after the kind is switched, the remembered kind, and the
// bounded text field.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "curves/tool_opts.h"
#include "dim_tool_fixture.h"
#include "dimcmds/dim_tool_dispatch.h"
#include "dimcmds/dim_tool_popup.h"
#include "dimcmds/dim_tools_ordinate.h"
#include "menus/popup_class.h"
#include "platform/w32/user.h"

namespace zdtest {
namespace {

using namespace w32;

// Link kind between an ordinate and its base, with the base at the parent end.
constexpr uint8_t kLinkOrdinateBase = 46;

// Asks for the first parent over the base link. The result starts as null, which is what a base
// itself is expected to give.
EntData* BaseOf(DimenClass* d) {
    EntData* parent = nullptr;
    LinkMgr::FindNextMatching(d, nullptr, LINK_DIR_TO_PARENT, kLinkOrdinateBase, &parent);
    return parent;
}

class OrdinateToolTest : public DimToolTest {
protected:
    void SetUp() override {
        DimToolTest::SetUp();
        // The window spans 60 units about the origin, so every scripted click lands inside it. The
        // option is a global that outlives a test; zero makes the tool start with X ordinates.
        gCurrentView->SetViewWindow(-30, -30, -30, 30, 30, 30);
        gLastOrdOption = 0;
    }
    void TearDown() override {
        gLastOrdOption = 0;
        DimToolTest::TearDown();
    }
    // Reads the field's rectangle at the moment of the call and clicks its centre, so the message
    // line must already exist and show that field.
    void ClickField(int index) {
        const MessageLine::Rect16 f = gMsgLine->fields[index];
        driver().Click(HWND(Win_GetAppWindow(gMsgLineWindow)), (f.left + f.right) / 2,
                       (f.top + f.bottom) / 2);
    }
};

TEST_F(OrdinateToolTest, TheFirstClickMakesTheBaseAndEveryLaterClickAnOrdinateLinkedToIt) {
    const int32_t undo = UndoCount();
    // Five clicks: the point input returns after two and starts again, keeping the base.
    for (const Pt3D& p : {Pt3D(0, 0, 0), Pt3D(2, 1, 0), Pt3D(-4, 3, 0), Pt3D(6, -2, 0),
                          Pt3D(8, 5, 0)})
        ClickAt(p);
    if (!DimensionTool_Popup())
        DimensionToolPopup();
    // Item 4 leads the dispatcher to the ordinate tool, and the zeroed option then gives the X
    // kind.
    DimensionTool_Popup()->SetCurrentItem(4);
    RunTool(DimensionToolDispatch);
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 5u);
    DimenClass* base = dims[0];
    EXPECT_EQ(base->Kind(), kDimOrdinateX);
    // Bit 0x10 marks a base. It is set here and must be clear on each linked ordinate below.
    EXPECT_NE(base->GetDimFlags() & 0x10, 0);
    Pt3D p0, p1;
    base->GetPts(&p0, 0);
    base->GetPts(&p1, 1);
    // Both points of the base coincide, so it measures zero from itself.
    EXPECT_EQ(p0.x, p1.x);
    EXPECT_EQ(p0.y, p1.y);
    EXPECT_DOUBLE_EQ(base->MeasureValue(), 0.0);
    EXPECT_EQ(BaseOf(base), nullptr);
    // Distances along X from the base at 0, without sign: the click at x = -4 gives 4.
    const double values[4] = {2, 4, 6, 8};
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dims[i]->Kind(), kDimOrdinateX);
        EXPECT_EQ(dims[i]->GetDimFlags() & 0x10, 0);
        EXPECT_EQ(BaseOf(dims[i]), base);
        EXPECT_NEAR(dims[i]->MeasureValue(), values[i - 1], 1e-9);
        // The leader's end stands the first offset up from the measured point.
        Pt3D q1, q2;
        dims[i]->GetPts(&q1, 1);
        dims[i]->GetPts(&q2, 2);
        EXPECT_NEAR(q2.y - q1.y, dims[i]->GetFirstOffset(true), 1e-9);
        EXPECT_EQ(dims[i]->NumDPts, 4);
    }
    EXPECT_EQ(UndoCount(), undo + 5);
    EXPECT_EQ(UndoName(), Text(3259));
    // The base follows a move of its point: the ordinates measure from its new place.
    Matrix3D move;
    // The base goes from x = 0 to x = 1, so the ordinate at x = 2 must measure 2 - 1 = 1 once it
    // is rebuilt.
    move.Translate(1, 0, 0);
    base->Transform(XFORM_ALL_POINTS, &move);
    dims[1]->Changed();
    EXPECT_NEAR(dims[1]->MeasureValue(), 1.0, 1e-9);
    // One step back takes away one dimension, not the whole run of five clicks.
    DocUndo()->PerformUndo(1);
    EXPECT_EQ(Dimensions().size(), 4u);
}

TEST_F(OrdinateToolTest, SwitchingTheKindStartsANewRunWithANewBaseAndIsRemembered) {
    // The message line can be checked only while the tool is waiting for input, so the whole
    // script runs from the idle callback. The closing Escape ends the tool and lets the session
    // return.
    driver().OnIdle([&] {
        ASSERT_NE(gMsgLine, nullptr);
        EXPECT_EQ(gMsgLine->fieldCount, 2);
        EXPECT_EQ(gMsgLine->values[0], 1127);
        EXPECT_EQ(gMsgLine->values[1], 1132);
        ClickAt(Pt3D(0, 0, 0));
        ClickAt(Pt3D(3, 2, 0));
        // Switches from X to Y in the middle of a run. The next click must therefore make a base
        // at (1, 1) and not an ordinate linked to (0, 0).
        ClickField(1);
        ClickAt(Pt3D(1, 1, 0));
        ClickAt(Pt3D(4, 6, 0));
        driver().Key(VK_ESCAPE);
    });
    gBreakFlag = 0;
    EVT_TestInputFlag(-1);
    ASSERT_TRUE(session.Run([] { OrdinateTool(); }));
    gBreakFlag = 0;
    const std::vector<DimenClass*> dims = Dimensions();
    ASSERT_EQ(dims.size(), 4u);
    const uint8_t kinds[4] = {kDimOrdinateX, kDimOrdinateX, kDimOrdinateY, kDimOrdinateY};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dims[i]->Kind(), kinds[i]) << i;
    EXPECT_NE(dims[2]->GetDimFlags() & 0x10, 0);
    EXPECT_EQ(BaseOf(dims[1]), dims[0]);
    EXPECT_EQ(BaseOf(dims[3]), dims[2]);
    // Each value is taken along its own axis from its own base: 3 - 0 in X, then 6 - 1 = 5 in Y.
    EXPECT_NEAR(dims[1]->MeasureValue(), 3.0, 1e-9);
    EXPECT_NEAR(dims[3]->MeasureValue(), 5.0, 1e-9);
    EXPECT_EQ(UndoName(), Text(3260));
    EXPECT_EQ(gLastOrdOption, 1);

    const std::string path = ::testing::TempDir() + "ordtool_opts.ini";
    // A second option goes through the same file. Resetting to defaults between save and load
    // proves that the values come from the file and not from memory.
    gLastBalloonOption = 6;
    ToolOpts_SaveTo(path);
    ToolOpts_SetDefaults();
    EXPECT_EQ(gLastOrdOption, 0);
    ToolOpts_LoadFrom(path);
    EXPECT_EQ(gLastOrdOption, 1);
    EXPECT_EQ(gLastBalloonOption, 6);
    // Put back by hand, because TearDown resets only the ordinate option.
    gLastBalloonOption = 0;
    std::remove(path.c_str());
}

TEST_F(OrdinateToolTest, TheTextFieldIsBoundedAndOnEnterRetextsTheCurrentOrdinate) {
    DimenClass* d = OrdinateTool_Create(kDimOrdinateX, Pt3D(0, 0, 0), Pt3D(2, 1, 0), nullptr);
    ASSERT_NE(d, nullptr);
    const int32_t undo = UndoCount();
    char texts[kEntryBarTextSize * kEntryBarFields] = {};
    // The array is zeroed first, so the 254 characters stay terminated. The stored default must be
    // cut to its size less one, leaving room for the terminator.
    std::memset(texts, 'x', 254);
    OrdinateTool_OnTextField(texts, nullptr, 0, 1);
    EXPECT_EQ(std::strlen(DimDefaultsValues().ordinateText), kDimOrdinateTextSize - 1);
    EXPECT_EQ(UndoCount(), undo);  // live: the default only
    std::memset(texts, 0, sizeof texts);
    std::snprintf(texts, kEntryBarTextSize, "X=#");
    // A last argument of 0 stands for Enter: besides the default, the ordinate created above gets
    // the text, in one undo step.
    OrdinateTool_OnTextField(texts, nullptr, 0, 0);
    EXPECT_STREQ(DimDefaultsValues().ordinateText, "X=#");
    EXPECT_EQ(d->GetTextString(), "X=#");
    EXPECT_EQ(UndoCount(), undo + 1);
    EXPECT_EQ(UndoName(), Text(3261));
    DocUndo()->PerformUndo(1);
    EXPECT_EQ(d->GetTextString(), "#");
}

}  // namespace
}  // namespace zdtest
