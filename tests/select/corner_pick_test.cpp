// The pick of a corner's curves in a model window: two curves clicked in turn (a second click on
// the first is passed over), the Shift window pick of the fillet, chamfer and corner-trim
// pop-ups (and none for the others), the refusals of curves out of a plane or in a group, the
// break, and the third curve of the three-curve pick.
#include "select/corner_pick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/shell_fixture.h"
#include "base/istring.h"
#include "common/scripted_alerts.h"
#include "curves/splines/bspline_class.h"
#include "curves/line_class.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "model/kernel_report.h"
#include "platform/plat/snapshot.h"
#include "shell/program_flags.h"
#include "shell/window_table.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

std::string Str(uint32_t id) {
    const char* t = gIString ? gIString->GetString(id) : nullptr;
    std::string s = t ? t : "";
    if (gIString)
        gIString->ReleaseString(id);
    return s;
}

class CornerPickTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        EVT_ResetPointInput();
        DraftAsst::ResetSettings();
        gBreakFlag = 0;
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(gCurrentView, nullptr);
        Select_Create();
        ASSERT_EQ(GEI_StartKernel(), 1);
        Corner_ResetPicks();
        MSGBOX_Reset();
        popup_ = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
        for (int16_t icon : {1300, 1301, 1302, 1303, 1304})
            popup_->AddItem({icon, "", "", ""});
        Popup(9, 0);
    }
    void TearDown() override {
        delete popup_;
        Corner_ResetPicks();
        Select_Destroy();
        MessageLine_Delete();
        EVT_SetToolCursor(38);
        gAppContext->SetCallback1(nullptr);
        gBreakFlag = 0;
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    void Popup(int16_t id, int16_t item) {
        popup_->SetMenuId(id);
        popup_->SetCurrentItem(item);
    }
    static LineClass* Line(const Pt3D& a, const Pt3D& b) {
        auto* line = new LineClass(a, b);
        DocEntities()->Add(line);
        line->Changed();
        line->UpdateExtents(28);
        return line;
    }
    POINT Pixel(const Pt3D& p) const {
        double fx = 0, fy = 0;
        gCurrentView->WorldToPixelF(p.x, p.y, p.z, &fx, &fy);
        return POINT{static_cast<int>(std::lround(fx)), static_cast<int>(std::lround(fy))};
    }
    // A click on a model point, the pointer coming to it first as a hand does.
    void ClickOn(const Pt3D& p) {
        const POINT s = Pixel(p);
        driver().Advance(600).Move(window_, s.x - 2, s.y).Move(window_, s.x, s.y);
        driver().Click(window_, s.x, s.y);
    }
    // Two model points a few pixels in from the middle of the window, for lines in view.
    Pt3D Model(int px, int py) const {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(px), static_cast<int16_t>(py), &p.x, &p.y,
                                   &p.z);
        p.z = 0;
        return p;
    }
    bool Pick(int16_t kind, CornerPick* out, const char* trim = nullptr,
              const char* noTrim = nullptr) {
        bool answer = false;
        EXPECT_TRUE(session.Run(
            [&] { answer = Corner_PickTwoCurves(kind, out, trim, noTrim, popup_); }));
        return answer;
    }
    // The steps left in the script (a release, a key going up) taken by an idle read loop.
    void Drain() {
        EXPECT_TRUE(session.Run([&] {
            while (gBreakFlag == 0 && driver().Pending() > 0)
                EVT_ReadInput(nullptr, nullptr, nullptr, nullptr, 0, nullptr);
        }));
    }
    static void ExpectNear(const Pt3D& a, const Pt3D& b, double tol = 1e-6) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    // The distance of a point from a line entity.
    static double OffLine(const Pt3D& p, const LineClass* line) {
        Pt3D a, b;
        line->GetPts(&a, 0);
        line->GetPts(&b, 1);
        const Pt3D d = b - a;
        const Pt3D n = (p - a) - d * ((p - a).Dot(d) / d.Dot(d));
        return n.Length();
    }

    HWND window_ = nullptr;
    PopUpClass* popup_ = nullptr;
};

TEST_F(CornerPickTest, TwoClickedCurvesGiveTheirPointsAndTheMiddleAndLeaveNothingDrawn) {
    LineClass* a = Line(Model(100, 300), Model(500, 300));
    LineClass* b = Line(Model(100, 100), Model(100, 280));
    PumpAllPending();
    driver().Move(window_, 600, 40).Move(window_, 610, 40);
    Drain();
    PumpAllPending();
    const plat::Image before = plat::SnapshotWindow(window_);
    const Pt3D onA = Model(300, 300), onB = Model(100, 180);
    ClickOn(onA);
    ClickOn(Model(350, 300));  // the first curve again: passed over
    std::string prompt;
    int16_t cursor = 0;
    driver().OnIdle([&] {
        prompt = MsgLine_GetShown();
        cursor = EVT_ToolCursor();
    });
    ClickOn(onB);
    CornerPick got;
    ASSERT_TRUE(Pick(kCornerPickChamfer, &got, "second, trimming", "second, no trim"));
    EXPECT_EQ(got.first, a);
    EXPECT_EQ(got.second, b);
    EXPECT_EQ(prompt, "second, trimming");
    EXPECT_EQ(cursor, 96);
    EXPECT_LT(OffLine(got.pick[0], a), 1e-6) << "the pick points lie on the curves";
    EXPECT_LT(OffLine(got.pick[1], b), 1e-6);
    EXPECT_LT((got.pick[0] - onA).Length(), (onB - onA).Length() / 20);
    EXPECT_LT((got.pick[1] - onB).Length(), (onB - onA).Length() / 20);
    ExpectNear(got.mid, (got.pick[0] + got.pick[1]) * 0.5, 1e-9);
    EXPECT_EQ(gAppContext->GetCallback1(), nullptr) << "the Chamfer's pick had no Shift hook";
    // The cursor away from the curves: the assistant's own marks go too.
    driver().Move(window_, 600, 40).Move(window_, 610, 40);
    Drain();
    PumpAllPending();
    EXPECT_EQ(ui::CompareImages(before, plat::SnapshotWindow(window_)), "")
        << "markers and rubber band are taken away";
    EXPECT_EQ(MessageBox_Count(), 0);

    // In no-trim mode the other prompt; a kind's own cursor.
    Corner_Shared().trimMode = kCornerNoTrim;
    ClickOn(onA);
    driver().OnIdle([&] {
        prompt = MsgLine_GetShown();
        cursor = EVT_ToolCursor();
    });
    ClickOn(onB);
    ASSERT_TRUE(Pick(kCornerPickFillet, &got, "second, trimming", "second, no trim"));
    EXPECT_EQ(prompt, "second, no trim");
    EXPECT_EQ(cursor, 93);
}

TEST_F(CornerPickTest, ShiftStartsAWindowPickOnlyForFilletChamferAndCornerTrim) {
    LineClass* a = Line(Model(100, 300), Model(500, 300));
    LineClass* b = Line(Model(100, 100), Model(100, 290));
    Line(Model(400, 50), Model(500, 50));  // far from the click: not one of the two nearest
    PumpAllPending();
    struct Case {
        int16_t popup, item;
        bool window;
        const char* prompt;
    } cases[] = {
        {9, 0, true, "Fillet: click near the corner of two curves."},
        {9, 2, true, "Chamfer: click near the corner of two curves."},
        {10, 4, true, "Corner Trim: click near the corner of two curves."},
        {9, 3, false, nullptr},
        {9, 1, false, nullptr},
        {10, 2, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pop-up " << c.popup << " item " << c.item);
        Popup(c.popup, c.item);
        Corner_ResetPicks();
        const Pt3D near = Model(110, 295);
        std::string shown;
        driver().KeyDown(VK_SHIFT).OnIdle([&] { shown = MsgLine_GetShown(); });
        ClickOn(near);
        driver().KeyUp(VK_SHIFT);
        if (!c.window) {
            // No window pick: the Shift click is an ordinary pick of the first curve.
            ClickOn(Model(100, 200));
        }
        CornerPick got;
        ASSERT_TRUE(Pick(kCornerPickTrim, &got));
        Drain();
        if (c.window) {
            EXPECT_EQ(shown, c.prompt);
            EXPECT_TRUE((got.first == a && got.second == b) || (got.first == b && got.second == a));
            // The hit points are the curves' nearest points to the click; they are remembered.
            EXPECT_LT(OffLine(got.pick[0], static_cast<LineClass*>(got.first)), 1e-6);
            EXPECT_LT(OffLine(got.pick[1], static_cast<LineClass*>(got.second)), 1e-6);
            ExpectNear(Corner_Shared().remembered[0], got.pick[0], 1e-12);
            ExpectNear(Corner_Shared().remembered[1], got.pick[1], 1e-12);
            ExpectNear(got.mid, (got.pick[0] + got.pick[1]) * 0.5, 1e-9);
        } else {
            EXPECT_EQ(got.first, a);
            EXPECT_EQ(got.second, b);
        }
        EXPECT_EQ(gAppContext->GetCallback1(), nullptr) << "the hook goes with the pick";
    }
}

TEST_F(CornerPickTest, AWindowPickOfOneCurveFailsWithoutAMessage) {
    Line(Model(100, 300), Model(500, 300));
    PumpAllPending();
    driver().KeyDown(VK_SHIFT);
    ClickOn(Model(300, 290));
    driver().KeyUp(VK_SHIFT);
    CornerPick got;
    EXPECT_FALSE(Pick(kCornerPickFillet, &got));
    Drain();
    EXPECT_EQ(MessageBox_Count(), 0);
    EXPECT_EQ(gAppContext->GetCallback1(), nullptr);
}

TEST_F(CornerPickTest, CurvesOutOfAPlaneOrInAGroupAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        int kind;  // 0 a curve in a group, 1 a curve out of the other's plane, 2 a 3D spline
        uint32_t text;
        int16_t item;
        uint32_t title;
    } cases[] = {
        {"a curve of a group", 0, 3430, 0, 609},
        {"not in one plane", 1, 5321, 2, 5323},
        {"a spline that is not planar", 2, 2094, 3, 5324},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MSGBOX_Reset();
        Popup(9, c.item);
        LineClass* a = Line(Model(100, 300), Model(500, 300));
        EntData* b = nullptr;
        const Pt3D from = Model(100, 100), to = Model(100, 290);
        if (c.kind == 0) {
            b = Line(from, to);
            b->Header.groupKind = 1;
        } else if (c.kind == 1) {
            // Seen from the top it touches the first line's plane only at one end.
            b = Line(Pt3D(from.x, from.y, 5), to);
        } else {
            // A Hermite curve: its two ends, then their slope points out of the plane.
            Pt3D pts[4] = {from, to, Pt3D(from.x + 2, from.y, 3), Pt3D(to.x, to.y, -3)};
            auto* s = new BSplClass();
            s->SetSubType(4);
            s->AssignPts(pts, 4);
            DocEntities()->Add(s);
            s->Changed();
            s->UpdateExtents(28);
            b = s;
        }
        PumpAllPending();
        ClickOn(Model(300, 300));
        ClickOn(Model(100, 200));
        CornerPick got;
        EXPECT_FALSE(Pick(kCornerPickFillet, &got));
        driver().Clear();
        ASSERT_EQ(MSGBOX_Questions().size(), 1u);
        EXPECT_EQ(MessageBox_LastText(), Str(c.text));
        EXPECT_EQ(MessageBox_LastTitle(), Str(c.title));
        a->SetDeleted(1);
        b->SetDeleted(1);
        (void)a;
    }
}

TEST_F(CornerPickTest, ABreakEndsThePickAndGivesTheSnapsAndHooksBack) {
    Line(Model(100, 300), Model(500, 300));
    PumpAllPending();
    const int16_t gridSnap = DraftAsst::IsSnapEnabled(1);
    ClickOn(Model(300, 300));
    driver().Key(VK_ESCAPE);
    CornerPick got;
    EXPECT_FALSE(Pick(kCornerPickFillet, &got));
    gBreakFlag = 0;
    EXPECT_EQ(gAppContext->GetCallback1(), nullptr);
    EXPECT_EQ(DraftAsst::IsSnapEnabled(1), gridSnap);
    EXPECT_EQ(MessageBox_Count(), 0);
}

TEST_F(CornerPickTest, TheThirdCurveIsTheOneClicked) {
    LineClass* a = Line(Model(100, 300), Model(500, 300));
    LineClass* b = Line(Model(100, 100), Model(500, 100));
    LineClass* c = Line(Model(450, 50), Model(450, 350));
    PumpAllPending();
    Popup(9, 1);
    ClickOn(Model(200, 300));
    ClickOn(Model(200, 100));
    ClickOn(Model(600, 200));  // nothing there: no third curve yet
    ClickOn(Model(450, 200));
    CurveClass* curves[3] = {};
    Pt3D picks[3];
    bool answer = false;
    ASSERT_TRUE(session.Run([&] { answer = Corner_PickThreeCurves(curves, picks, popup_); }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(curves[0], a);
    EXPECT_EQ(curves[1], b);
    EXPECT_EQ(curves[2], c);
    EXPECT_LT(OffLine(picks[2], c), 1e-6);
    EXPECT_EQ(gAppContext->GetCallback1(), nullptr) << "Fillet 3 installs no Shift hook";
}

}  // namespace
}  // namespace zdtest
