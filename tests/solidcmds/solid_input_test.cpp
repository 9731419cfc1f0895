// The base-and-height input: corners on the base plane, the height of the nearest point to the
// cursor's ray, the face frame under the first corner, Escape, and the rubber band that goes
// away when drawn twice.
#include "solidcmds/solidcmds_fixture.h"

#include <functional>

#include "solidcmds/solid_input.h"
#include "workplane/cp_class.h"

namespace zdtest {
namespace {

using namespace w32;

class SolidInputTest : public SolidCmdTest {
protected:
    void SetUp() override {
        SolidCmdTest::SetUp();
        UseView(7);
    }
    bool Pick() {
        bool answer = false;
        EXPECT_TRUE(session.Run([&] {
            answer = SolidInput_PickBaseAndHeight(1068, points_, &height_, frame_);
        }));
        return answer;
    }
    // The height of the pixel worked out apart from the input: the two lines' nearest points
    // from the 2 x 2 system of their normal equations.
    static double ExpectedHeight(const Pt3D& base, const Pt3D& n, w32::POINT px) {
        Pt3D p;
        gCurrentView->PixelToModelF(px.x, px.y, &p.x, &p.y, &p.z);
        Pt3D d = gCurrentView->ViewDirection();
        d.Normalize();
        // base + n t - (p + d s) orthogonal to n and d.
        const Pt3D w = base - p;
        const double a11 = n.Dot(n), a12 = -n.Dot(d), a21 = n.Dot(d), a22 = -d.Dot(d);
        const double b1 = -w.Dot(n), b2 = -w.Dot(d);
        return (b1 * a22 - a12 * b2) / (a11 * a22 - a12 * a21);
    }
    Pt3D points_[3] = {Pt3D(9, 9, 9), Pt3D(9, 9, 9), Pt3D(9, 9, 9)};
    double height_ = 1.5;
    Pt3D frame_[3] = {Pt3D(7, 0, 0), Pt3D(0, 7, 0), Pt3D(0, 0, 7)};
};

TEST_F(SolidInputTest, TheCornersLandOnTheWorkPlaneAndTheHeightOnTheNearestPoint) {
    plat::Image before, during;
    driver().OnIdle([&] { before = ui::SnapshotClient(window_); });
    ClickAt(Pt3D(0, 0, 0));
    MoveTo(Pt3D(1, 1, 0));
    driver().OnIdle([&] { during = ui::SnapshotClient(window_); });
    ClickAt(Pt3D(2, 3, 0));
    MoveTo(Pt3D(2, 3, 2));
    const w32::POINT top = PixelOf(Pt3D(2.2, 3.1, 4));
    driver().Move(window_, top.x, top.y).Click(window_, top.x, top.y);
    ASSERT_TRUE(Pick());
    const Pt3D a = OnGround(PixelOf(Pt3D(0, 0, 0))), b = OnGround(PixelOf(Pt3D(2, 3, 0)));
    EXPECT_NEAR(points_[0].z, 0.0, 1e-12);
    EXPECT_NEAR((points_[0] - a).Length(), 0.0, 1e-9);
    EXPECT_NEAR((points_[1] - b).Length(), 0.0, 1e-9);
    const double expected = ExpectedHeight(points_[1], Pt3D(0, 0, 1), top);
    EXPECT_NEAR(height_, expected, 1e-9);
    EXPECT_NEAR((points_[2] - (points_[1] + Pt3D(0, 0, expected))).Length(), 0.0, 1e-9);
    EXPECT_EQ(((frame_[0]) - Pt3D(1, 0, 0)).Length(), 0.0);
    EXPECT_EQ(((frame_[2]) - Pt3D(0, 0, 1)).Length(), 0.0);
    EXPECT_GT(ui::CountDifferences(before, during), 20) << "the rubber band was shown";
    EXPECT_EQ(ui::CompareImages(before, ui::SnapshotClient(window_)), "")
        << "drawn twice it restores the picture";
    EXPECT_EQ(std::string(MsgLine_GetPrompt()), Text(1068) + Text(1143));
}

// A pick is a press of the button. What reaches the view while the button is still down (the
// hand moving a little, a repaint) is no pick: neither the height nor the next input's first
// corner may be taken from the press before it. On the real host the release of a quick click
// is usually queued before the repaint; on the headless one it comes after it.
TEST_F(SolidInputTest, OnlyAPressPicksNotWhatComesWhileTheButtonIsStillDown) {
    struct Case {
        const char* name;
        std::function<void(ui::Driver&, HWND, w32::POINT)> whileDown;
    };
    const Case cases[] = {
        {"a move with the button held",
         [](ui::Driver& d, HWND w, w32::POINT p) { d.Move(w, p.x + 2, p.y + 1); }},
        {"a repaint of the view",
         [](ui::Driver& d, HWND w, w32::POINT) {
             d.OnIdle([w] { InvalidateRect(w, nullptr, FALSE); });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A press, the event in question, then the release.
        auto pressAt = [&](const Pt3D& at) {
            const w32::POINT px = PixelOf(at);
            driver().Move(window_, px.x, px.y).Press(window_, px.x, px.y);
            c.whileDown(driver(), window_, px);
            driver().Release(window_, px.x, px.y);
        };
        ClickAt(Pt3D(0, 0, 0));
        pressAt(Pt3D(2, 3, 0));
        const w32::POINT top = PixelOf(Pt3D(2.2, 3.1, 4));
        pressAt(Pt3D(2.2, 3.1, 4));
        ASSERT_TRUE(Pick());
        EXPECT_NEAR((points_[1] - OnGround(PixelOf(Pt3D(2, 3, 0)))).Length(), 0.0, 1e-9);
        EXPECT_NEAR(height_, ExpectedHeight(points_[1], Pt3D(0, 0, 1), top), 1e-9)
            << "the height of the third press";
        // The next input starts with the next press, not with the rest of the last one.
        ClickAt(Pt3D(-3, -2, 0));
        ClickAt(Pt3D(-1, 1, 0));
        ClickAt(Pt3D(-1, 1, 2));
        ASSERT_TRUE(Pick());
        EXPECT_NEAR((points_[0] - OnGround(PixelOf(Pt3D(-3, -2, 0)))).Length(), 0.0, 1e-9);
        EXPECT_NEAR((points_[1] - OnGround(PixelOf(Pt3D(-1, 1, 0)))).Length(), 0.0, 1e-9);
    }
}

TEST_F(SolidInputTest, LookingAlongTheNormalTheHeightIsTheOffsetAlongTheViewsUp) {
    const Pt3D base(1, 2, 0), n(0, 0, 1), up(0, 1, 0);
    EXPECT_NEAR(SolidInput_HeightAtRay(base, n, Pt3D(4, 5, 9), Pt3D(0, 0, -1), up), 3.0, 1e-12);
    EXPECT_NEAR(SolidInput_HeightAtRay(base, n, Pt3D(4, 5, 9), Pt3D(0.01, 0, -1), up), 3.0,
                1e-12)
        << "|cos| above 0.9998";
    // Across the normal: the ray along -X through (5, 2, 3) meets the line at height 3.
    EXPECT_NEAR(SolidInput_HeightAtRay(base, n, Pt3D(5, 2, 3), Pt3D(-1, 0, 0), up), 3.0, 1e-12);
    EXPECT_EQ(SolidInput_HeightAtRay(base, n, Pt3D(5, 2, 3), Pt3D(0, 0, 0), up), 0.0);
}

TEST_F(SolidInputTest, AFaceUnderTheFirstCornerGivesItsFrame) {
    // A block whose top face lies at z = 1, turned about Z so that its frame is not the work
    // plane's; the assistant on, so that it locks on the face under the cursor.
    auto* block = new BlockClass(Pt3D(0, 0, 0), 4, 4, 1);
    const Pt3D axes[2] = {Pt3D(0.6, 0.8, 0), Pt3D(-0.8, 0.6, 0)};
    block->SetWorkPlaneAxes(axes);
    ASSERT_TRUE(block->Regenerate());
    DocEntities()->Add(block);
    DraftAsst::SetFlag(0, 1);
    DraftAsst::SetFlag(1, 1);
    DraftAsst::SetSnapEnabled(SNAP_FACE, 1, 0);
    MoveTo(Pt3D(0.3, 0.2, 1));
    ClickAt(Pt3D(0.3, 0.2, 1));
    ClickAt(Pt3D(1, 0.5, 1));
    ClickAt(Pt3D(1, 0.5, 3));
    ASSERT_TRUE(Pick());
    EXPECT_NEAR(frame_[2].Dot(Pt3D(0, 0, 1)), 1.0, 1e-9) << "the face's normal";
    EXPECT_NEAR(points_[0].z, 1.0, 1e-6) << "the corners on the face's plane";
    EXPECT_NEAR(points_[1].z, 1.0, 1e-6);
}

TEST_F(SolidInputTest, EscapeAfterTheFirstCornerAnswersFalseAndKeepsTheOutputs) {
    ClickAt(Pt3D(0, 0, 0));
    MoveTo(Pt3D(1, 1, 0));
    driver().Key(VK_ESCAPE);
    EXPECT_FALSE(Pick());
    EXPECT_EQ(gBreakFlag, 1);
    EXPECT_EQ(((points_[0]) - Pt3D(9, 9, 9)).Length(), 0.0);
    EXPECT_EQ(height_, 1.5);
    EXPECT_EQ(((frame_[0]) - Pt3D(7, 0, 0)).Length(), 0.0);
}

}  // namespace
}  // namespace zdtest
