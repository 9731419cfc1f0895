// Tests of the Plane command: planes along an axis through clicked or typed points, through
// points, in a row along a curve, and the refusal of planes without a normal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "curves/tool_opts.h"
#include "input/message_line.h"
#include "entities/surf_class.h"
#include "platform/w32/user.h"
#include "surfcmds/surf_cmd_plane.h"
#include "surfcmds/surfcmds_fixture.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_dialog.h"

namespace zdtest {
namespace {

class SurfPlaneCmdTest : public SurfCmdTest {
protected:
    void SetUp() override {
        SurfCmdTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());  // the count of planes is asked in a dialog
        PlaneCmd_Reset();
        EntryBar_SetEntity(nullptr);
        // From the top over -6..6, so that clicks land in the plane z = 0.
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        PumpAllPending();
        beeps_ = w32::MessageBeepCount();
    }
    void TearDown() override {
        gPlaneOption = 1;
        SurfCmdTest::TearDown();
    }
    static std::vector<SurfClass*> Planes() {
        std::vector<SurfClass*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (EntData* e = n->GetEnt(); e && !e->IsDeleted(255) && e->IsType(QEN_SURFACE))
                out.push_back(static_cast<SurfClass*>(e));
        return out;
    }
    void Click(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        driver().Move(window_, x, y).Click(window_, x, y);
    }
    // Runs the command in a way with the clicks (and Enter after them when asked), then Escape.
    void RunWay(int16_t way, const std::vector<Pt3D>& clicks, bool enter = false) {
        gPlaneOption = way;
        for (const Pt3D& p : clicks)
            Click(p);
        if (enter)
            driver().Key(w32::VK_RETURN);
        driver().Key(w32::VK_ESCAPE);
        ASSERT_TRUE(session.Run([] { SurfCmd_Plane(); }));
        gBreakFlag = 0;
    }
    static void Type(double x, double y, double z) {
        char texts[kEntryBarTextSize * kEntryBarFields] = {};
        const double v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i)
            std::snprintf(texts + i * kEntryBarTextSize, kEntryBarTextSize, "%g", v[i]);
        PlaneCmd_EntryBarChanged(texts, nullptr, 0, 0);
    }
    static void ExpectPt(const Pt3D& a, const Pt3D& b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 1e-6) << what;
        EXPECT_NEAR(a.y, b.y, 1e-6) << what;
        EXPECT_NEAR(a.z, b.z, 1e-6) << what;
    }
    int Beeps() const { return w32::MessageBeepCount() - beeps_; }
    int beeps_ = 0;
};

TEST_F(SurfPlaneCmdTest, AClickOfTheZWayMakesOnePlaneInOneUndoStep) {
    const int32_t depth = UndoDepth();
    RunWay(3, {Pt3D(1, 1, 0)});
    const std::vector<SurfClass*> planes = Planes();
    ASSERT_EQ(planes.size(), 1u);
    SurfClass* plane = planes[0];
    EXPECT_EQ(plane->IsSubType(255), kSurfPlaneSubtype);
    ExpectPt(plane->PlaneNormal, Pt3D(0, 0, 1), "normal");
    ExpectPt(plane->baseNormal, Pt3D(0, 0, 1), "reference normal");
    EXPECT_EQ(plane->NumDefPts, 9);
    EXPECT_NEAR(plane->RefPts(0).x, 1.0, 0.05);
    EXPECT_NEAR(plane->RefPts(0).y, 1.0, 0.05);
    EXPECT_EQ(plane->sizeMode, 0);
    EXPECT_EQ(UndoDepth(), depth + 1);
    EXPECT_EQ(UndoName(), Text(5716));
    EXPECT_EQ(gPlaneOption, 3);
    Undo_DoUndo(0);
    EXPECT_TRUE(Planes().empty());
}

TEST_F(SurfPlaneCmdTest, TypedValuesMoveTheCurrentPlaneOrMakeOne) {
    // No axis way has run: a typed point has no normal to make a plane with.
    const int32_t depth = UndoDepth();
    Type(1, 2, 3);
    EXPECT_TRUE(Planes().empty());
    EXPECT_EQ(UndoDepth(), depth);
    EXPECT_EQ(Beeps(), 1);
    gPlaneOption = 1;
    Click(Pt3D(0, 0, 0));
    driver().OnIdle([&] {
        ASSERT_EQ(Planes().size(), 1u);
        SurfClass* plane = Planes()[0];
        ExpectPt(plane->PlaneNormal, Pt3D(1, 0, 0), "x way");
        const Pt3D corner = plane->RefPts(1) - plane->RefPts(0);
        Type(2, 3, 4);
        EXPECT_EQ(Planes().size(), 1u);
        ExpectPt(plane->RefPts(0), Pt3D(2, 3, 4), "moved");
        ExpectPt(plane->RefPts(1) - plane->RefPts(0), corner, "the outline moved with it");
        EXPECT_EQ(UndoName(), Text(1435));
        Undo_DoUndo(0);
        EXPECT_NEAR(plane->RefPts(0).y, 0.0, 0.05);
        // Without a current plane the typed point makes one with the last axis.
        EntryBar_SetEntity(nullptr);
        Type(5, 0, 0);
        ASSERT_EQ(Planes().size(), 2u);
        ExpectPt(Planes()[1]->RefPts(0), Pt3D(5, 0, 0), "made");
        ExpectPt(Planes()[1]->PlaneNormal, Pt3D(1, 0, 0), "last axis");
        EXPECT_EQ(UndoName(), Text(1436));
    });
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Plane(); }));
    gBreakFlag = 0;
    EXPECT_EQ(Planes().size(), 2u);
}

TEST_F(SurfPlaneCmdTest, PointWaysTakeTheirNormalAndOrigin) {
    RunWay(5, {Pt3D(0, 0, 0), Pt3D(1, 0, 0), Pt3D(0, 1, 0)});
    ASSERT_EQ(Planes().size(), 1u);
    // (P1 - P2) x (P3 - P2) at P1.
    ExpectPt(Planes()[0]->PlaneNormal, Pt3D(0, 0, -1), "three points");
    EXPECT_NEAR((Planes()[0]->RefPts(0) - Pt3D(0, 0, 0)).Length(), 0.0, 0.05);  // at P1
    // Enter after two points in the first input of a run: the origin stays at (0, 0, 0).
    RunWay(4, {Pt3D(3, 1, 0), Pt3D(1, 1, 0)}, true);
    ASSERT_EQ(Planes().size(), 2u);
    ExpectPt(Planes()[1]->PlaneNormal, Pt3D(1, 0, 0), "normal from two points");
    EXPECT_EQ(Planes()[1]->NumDefPts, 9);
    ExpectPt(Planes()[1]->RefPts(0), Pt3D(0, 0, 0), "origin not given");
    // Enter before any point: two equal points give no normal, refused with a beep.
    PlaneCmd_Reset();
    RunWay(4, {}, true);
    EXPECT_EQ(Planes().size(), 2u);
    EXPECT_EQ(Beeps(), 1);
}

// A new way chosen on the message line breaks off the input of the way before and runs the new
// one in the same command; way 4 ended early takes its origin from the points the command
// kept, the third point of an earlier three-point input.
TEST_F(SurfPlaneCmdTest, AWayChangedDuringInputStartsTheNewWayInTheSameCommand) {
    // What a choice in the way field does: its value, and the break of the input.
    const auto chooseWay = [this](int16_t way) {
        driver().OnIdle([way] {
            ASSERT_NE(gMsgLine, nullptr);
            gMsgLine->SetFieldValue(0, way);
            gBreakFlag = 2;
        });
    };
    gPlaneOption = 5;
    Click(Pt3D(4, 4, 0));  // one point of three, then way 4
    chooseWay(4);
    Click(Pt3D(3, 1, 0));
    Click(Pt3D(1, 1, 0));
    driver().Key(w32::VK_RETURN);
    driver().OnIdle([&] {
        ASSERT_EQ(Planes().size(), 1u) << "nothing from the input broken off";
        ExpectPt(Planes()[0]->PlaneNormal, Pt3D(1, 0, 0), "way 4's normal");
        ExpectPt(Planes()[0]->RefPts(0), Pt3D(0, 0, 0), "no point kept yet");
    });
    chooseWay(5);
    Click(Pt3D(1, 0, 0));
    Click(Pt3D(2, 0, 0));
    Click(Pt3D(1, 2, 0));
    chooseWay(4);
    Click(Pt3D(-2, -1, 0));
    Click(Pt3D(-2, -3, 0));
    driver().Key(w32::VK_RETURN);
    driver().Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([] { SurfCmd_Plane(); }));
    gBreakFlag = 0;
    const std::vector<SurfClass*> planes = Planes();
    ASSERT_EQ(planes.size(), 3u);
    EXPECT_NEAR(std::fabs(planes[1]->PlaneNormal.z), 1.0, 1e-9) << "way 5";
    ExpectPt(planes[2]->PlaneNormal, Pt3D(0, 1, 0), "way 4 again");
    EXPECT_NEAR((planes[2]->RefPts(0) - Pt3D(1, 2, 0)).Length(), 0.0, 0.05)
        << "the third point of the three-point input";
    EXPECT_EQ(gPlaneOption, 4);
}

TEST_F(SurfPlaneCmdTest, PlanesAlongALineAreEquallySpacedInOneUndoStep) {
    EntData* line = Line(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
    const struct {
        int32_t n;
        size_t planes;
        double spacing;
    } cases[] = {{5, 5, 1.0}, {1, 1, 0.0}, {0, 0, 0.0}, {-3, 0, 0.0}};
    for (const auto& c : cases) {
        const size_t before = Planes().size();
        const int32_t depth = UndoDepth();
        EXPECT_EQ(PlaneCmd_AlongCurve(line, c.n), static_cast<int32_t>(c.planes)) << c.n;
        const std::vector<SurfClass*> planes = Planes();
        ASSERT_EQ(planes.size() - before, c.planes) << c.n;
        EXPECT_EQ(UndoDepth(), depth + (c.planes > 0 ? 1 : 0)) << c.n;
        for (size_t i = 0; i < c.planes; ++i) {
            SurfClass* p = planes[before + i];
            ExpectPt(p->RefPts(0), Pt3D(0, c.spacing * static_cast<double>(i), 0), "position");
            ExpectPt(p->PlaneNormal, Pt3D(0, 1, 0), "along the line");
            EXPECT_EQ(p->NumDefPts, 9);
        }
    }
    Undo_DoUndo(0);
    EXPECT_EQ(Planes().size(), 5u) << "the single plane went back alone";
    Undo_DoUndo(0);
    EXPECT_TRUE(Planes().empty()) << "the row of five went back in one step";
}

TEST_F(SurfPlaneCmdTest, TheCurveWayPicksALineByAClickAndAsksHowManyPlanes) {
    Line(Pt3D(0, 0, 0), Pt3D(0, 4, 0));
    PumpAllPending();  // the line drawn before it is clicked
    const int32_t depth = UndoDepth();
    const auto pixel = [](const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return w32::POINT{x, y};
    };
    const w32::POINT on = pixel(Pt3D(0, 2.5, 0));
    driver().Move(window_, on.x - 3, on.y - 3).Move(window_, on.x, on.y);
    driver().Click(window_, on.x, on.y);
    bool asked = false;
    int waits = 0;
    std::function<void()> answer = [&] {
        qenDialog* dlg = nullptr;
        if (w32::HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dlg);
        if (!dlg && ++waits < 20) {
            driver().Advance(50).OnIdle(answer);
            return;
        }
        if (!dlg)
            driver().Key(w32::VK_ESCAPE);
        ASSERT_NE(dlg, nullptr) << "the count of planes is asked after the line is picked; "
                                << (gSelect ? gSelect->GetCount() : -1) << " picked";
        asked = true;
        char shown[64] = {};
        dlg->GetItemText(102, shown, sizeof shown);
        EXPECT_EQ(std::atof(shown), 5.0) << "five planes offered: " << shown;
        dlg->SetItemText(102, "2 + 3");
        driver().Key(w32::VK_RETURN);  // OK
        driver().Key(w32::VK_ESCAPE);
    };
    driver().OnIdle(answer);
    gPlaneOption = 6;
    ASSERT_TRUE(session.Run([] { SurfCmd_Plane(); }));
    gBreakFlag = 0;
    EXPECT_TRUE(asked);
    const std::vector<SurfClass*> planes = Planes();
    ASSERT_EQ(planes.size(), 5u);
    for (size_t i = 0; i < planes.size(); ++i) {
        ExpectPt(planes[i]->RefPts(0), Pt3D(0, static_cast<double>(i), 0), "a plane every 1");
        ExpectPt(planes[i]->PlaneNormal, Pt3D(0, 1, 0), "along the line");
    }
    EXPECT_EQ(UndoDepth(), depth + 1) << "the row in one undo step";
}

}  // namespace
}  // namespace zdtest
