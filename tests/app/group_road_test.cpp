// Groups in the running program on the headless host, through the same screen points (a
// 1280 x 1024 screen) as tests/app/real_group_road.sh drives the real program: two lines with
// the Lines cell and a circle with the Circles cell, a box around them with the Select tool,
// Layer > Group > Group; a click on one line selects the group, a drag moves all three; Edit >
// Undo twice gives the ungrouped, unmoved picture back and Redo twice the moved group; Save As,
// Close and Open bring the group back; Ungroup leaves the three selected on their own.
// ZD_GROUP_REAL_PICKED and ZD_GROUP_REAL_GRAB name the real run's grabs after the click and
// after the drag, compared with the frames here;
// ZD_ROAD_PICTURES=folder writes the pictures.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// The screen points of the script.
constexpr POINT kSelectCell{15, 85}, kLinesCell{15, 109}, kCirclesCell{15, 157};
constexpr POINT kCentre{500, 560}, kRim{560, 560};
constexpr POINT kOnLine{500, 300}, kDragTo{560, 340};
constexpr POINT kAside{1100, 900};
// The drawing area the pictures are compared over.
constexpr int kLeft = 380, kTop = 250, kWidth = 620, kHeight = 520;

class GroupRoad : public ProgramRoadTest {
protected:
    GroupRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .inchPerPixel = true}) {}
    void MoveDoc(POINT p) { driver().Move(window_, p.x - origin_.x, p.y - origin_.y); }
    void ClickDoc(POINT p) {
        MoveDoc(POINT{p.x - 3, p.y - 3});
        MoveDoc(p);
        driver().Click(window_, p.x - origin_.x, p.y - origin_.y);
    }
    void ClickTools(POINT p) { driver().Click(tools_, p.x - toolsAt_.x, p.y - toolsAt_.y); }
    void DragDoc(POINT a, POINT b) {
        MoveDoc(a);
        driver().Advance(1000).Drag(window_, a.x - origin_.x, a.y - origin_.y, b.x - origin_.x,
                                    b.y - origin_.y, 3);
    }
    static std::vector<GroupClass*> Groups() { return Live<GroupClass>(); }
    // The first points of the shown lines and the circle's centre, in document order.
    static std::vector<Pt3D> Places() {
        std::vector<Pt3D> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (e && !e->IsDeleted(255) && (e->IsType(QEN_LINE) || e->IsType(QEN_CIRCLE))) {
                Pt3D p;
                e->GetPts(&p, 0);
                out.push_back(p);
            }
        }
        return out;
    }
    int DrawnAround(const plat::Image& img, POINT screen) const {
        return ChangedAround(empty_, img, screen, 2);
    }
    static plat::Image Area(const plat::Image& frame) {
        return Crop(frame, kLeft, kTop, kWidth, kHeight);
    }

    plat::Image empty_;
    POINT origin_{0, 0};
    POINT toolsAt_{0, 0};
};

TEST_F(GroupRoad, GroupPicksMovesUndoesSavesAndUngroupsAsOne) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    const std::string path = dir.file("grouped.zd");
    plat::Image first, moved;
    std::vector<Pt3D> before;
    Pt3D lo, hi;
    WhenStarted([&] {
        ClientToScreen(window_, &origin_);
        ClientToScreen(tools_, &toolsAt_);
        MoveDoc(kAside);
        driver().OnIdle([&] { empty_ = ui::Snapshot(Win_FrameWindow()); });
        // Two lines with the Lines cell's Single Line, a circle with the Circles cell.
        ClickTools(kLinesCell);
        ClickDoc(POINT{400, 300});
        MoveDoc(POINT{500, 300});
        ClickDoc(POINT{600, 300});
        ClickDoc(POINT{400, 400});
        MoveDoc(POINT{500, 400});
        ClickDoc(POINT{600, 400});
        ClickTools(kCirclesCell);
        ClickDoc(kCentre);
        MoveDoc(POINT{530, 560});
        ClickDoc(kRim);
        // The Select tool; the picture with nothing selected.
        ClickTools(kSelectCell);
        ClickDoc(kAside);
        MoveDoc(kAside);
        driver().OnIdle([&] {
            ASSERT_EQ(Live<LineClass>().size(), 2u);
            ASSERT_EQ(Live<CircleClass>().size(), 1u);
            before = Places();
            first = ui::Snapshot(Win_FrameWindow());
            SavePicture(first, "group_first.png");
        });
        // A box around all three, then Layer > Group > Group.
        DragDoc(POINT{370, 270}, POINT{630, 630});
        driver().OnIdle([&] { ASSERT_EQ(gSelect->GetCount(), 3); });
        driver().Menu(Cmd(141, 1));
        driver().OnIdle([&] {
            ASSERT_EQ(Groups().size(), 1u);
            EXPECT_EQ(Groups()[0]->Members().size(), 3u);
            EXPECT_STREQ(DocUndo()->TopUndoCmd()->name, "Group");
        });
        // Nothing selected, then a click on one line selects the group: one item.
        ClickDoc(kAside);
        ClickDoc(kOnLine);
        MoveDoc(kAside);
        driver().OnIdle([&] {
            ASSERT_EQ(gSelect->GetCount(), 1);
            EXPECT_EQ(gSelect->ItemEntity(0), Groups()[0]);
            const plat::Image picked = ui::Snapshot(Win_FrameWindow());
            SavePicture(picked, "group_picked.png");
            // All three in the select colour: the other line and the circle changed too.
            EXPECT_GT(ChangedAround(first, picked, POINT{450, 400}, 2), 0);
            EXPECT_GT(ChangedAround(first, picked, POINT{kRim.x, kRim.y}, 2), 0);
            if (const char* grab = std::getenv("ZD_GROUP_REAL_PICKED"))
                road::ExpectLikeGrab(picked, grab, kLeft, kTop, kWidth, kHeight, 16, 60,
                                     "the group picked");
        });
        // A drag from the line moves all three.
        DragDoc(kOnLine, kDragTo);
        MoveDoc(kAside);
        driver().OnIdle([&] {
            const std::vector<Pt3D> now = Places();
            ASSERT_EQ(now.size(), before.size());
            const Pt3D move = now[0] - before[0];
            EXPECT_GT(move.Length(), 0.1);
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_NEAR((now[i] - before[i] - move).Length(), 0, 1e-9) << i;
            moved = ui::Snapshot(Win_FrameWindow());
            SavePicture(moved, "group_moved.png");
            EXPECT_EQ(DrawnAround(moved, POINT{450, 300}), 0) << "the line left its place";
            EXPECT_GT(DrawnAround(moved, POINT{510, 340}), 0) << "and stands where it went";
            EXPECT_GT(DrawnAround(moved, POINT{kRim.x + 60, kRim.y + 40}), 0) << "the circle too";
            if (const char* grab = std::getenv("ZD_GROUP_REAL_GRAB"))
                road::ExpectLikeGrab(moved, grab, kLeft, kTop, kWidth, kHeight, 16, 60,
                                     "after the drag");
        });
        // Edit > Undo twice: ungrouped and unmoved.
        driver().Menu(Cmd(130, 1));
        driver().Menu(Cmd(130, 1));
        ClickDoc(kAside);
        MoveDoc(kAside);
        driver().OnIdle([&] {
            EXPECT_TRUE(Groups().empty());
            const std::vector<Pt3D> now = Places();
            ASSERT_EQ(now.size(), before.size());
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_NEAR((now[i] - before[i]).Length(), 0, 1e-9) << i;
            for (EntData* e : Live<LineClass>())
                EXPECT_EQ(e->Header.consumed, 0);
            const plat::Image back = ui::Snapshot(Win_FrameWindow());
            SavePicture(back, "group_undone.png");
            EXPECT_GT(DrawnAround(back, POINT{450, 300}), 0);
            EXPECT_EQ(DrawnAround(back, POINT{510, 340}), 0);
            EXPECT_EQ(ui::CompareImagesWithin(Area(back), Area(first), 8, 30), "")
                << "Undo twice gives the first picture";
        });
        // Redo twice: the moved group.
        driver().Menu(Cmd(130, 2));
        driver().Menu(Cmd(130, 2));
        MoveDoc(kAside);
        driver().OnIdle([&] {
            ASSERT_EQ(Groups().size(), 1u);
            const plat::Image again = ui::Snapshot(Win_FrameWindow());
            EXPECT_EQ(DrawnAround(again, POINT{450, 300}), 0);
            EXPECT_GT(DrawnAround(again, POINT{510, 340}), 0);
            Groups()[0]->UpdateExtents(17);
            lo = Groups()[0]->Extents->modelMin;
            hi = Groups()[0]->Extents->modelMax;
            session.dialogs().ScriptSave(path);
        });
        // Save As, Close, New, Open.
        driver().Menu(Cmd(129, 6));
        driver().Menu(Cmd(129, 4));
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            ASSERT_EQ(Groups().size(), 1u);
            GroupClass* g = Groups()[0];
            EXPECT_EQ(g->IsType(0), QEN_GROUP);
            EXPECT_EQ(g->IsSubType(255), 1);
            EXPECT_EQ(g->Members().size(), 3u);
            g->UpdateExtents(17);
            EXPECT_NEAR((g->Extents->modelMin - lo).Length(), 0, 1e-9);
            EXPECT_NEAR((g->Extents->modelMax - hi).Length(), 0, 1e-9);
        });
        // The Select tool again in the window opened; the group picked, then Layer > Group >
        // Ungroup. (Queued once the new window is known.)
        driver().OnIdle([&] {
            ClickTools(kSelectCell);
            ClickDoc(kAside);
            ClickDoc(kDragTo);
            driver().OnIdle([&] {
                ASSERT_EQ(gSelect->GetCount(), 1);
                EXPECT_EQ(gSelect->ItemEntity(0), Groups()[0]);
            });
            driver().Menu(Cmd(141, 2));
            driver().OnIdle([&] {
                EXPECT_TRUE(Groups().empty());
                EXPECT_EQ(gSelect->GetCount(), 3);
                for (EntData* e : Live<LineClass>()) {
                    EXPECT_EQ(e->Header.consumed, 0);
                    EXPECT_NE(e->IsHighlighted(255), 0);
                }
            });
            driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
