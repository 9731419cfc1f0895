// The Pick Object list on hits built here: its rows (names, faces and edges by id, the faces of
// one feature as one row, at most ten), hovering that highlights only the row's object, a click
// that picks it, the ways that pick nothing and give every highlight back, and its place beside
// the cursor within the work area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "base/istring.h"
#include "document/doc_extents.h"
#include "document/ent_list.h"
#include "document/entity_names.h"
#include "document/selection/select_set.h"
#include "input/message_line.h"
#include "platform/plat/work_area.h"
#include "platform/w32/user.h"
#include "prefs/prefs_store.h"
#include "select/pick_object.h"
#include "select/select_pick.h"
#include "shell/program_flags.h"
#include "shell/ui_text.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Runs the modal list on an array of hits filled by hand, so no click in a view has to find them.
// A test fills hits_ through Hit and prepares the answer: either steps on the driver, which act
// once the list is idle, or a script set with PickObject_SetScript. It then calls RunList, which
// blocks in DoModal until the list closes. The answer must therefore be in place before RunList is
// called. Results are read from its return value, the entities' highlight and what the callbacks
// stored in the test's locals.
class PickObjectList : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallLanguage();
        ASSERT_TRUE(IString_LoadTable());
        MakeFrame();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        gStartupDone = 1;
        MessageLine_CreateWindow();
        gAppContext->activeWindow = OpenModelWindow(1);
        MessageLine_Create();
        PumpAllPending();
        window_ = Win_GetAppWindow(gAppContext->activeWindow);
        ASSERT_NE(window_, nullptr);
        Select_Create();
        if (!gPrefsStore)
            PREFS_CreateStore();
        // One slot more than the ten rows the list offers, so that the limit can be exceeded. Hit
        // does not check its index, which must stay below 11.
        hits_ = std::vector<SelHit>(11);
    }
    void TearDown() override {
        // Scripts here capture a test's locals by reference, so none may stay installed after the
        // test has returned.
        PickObject_SetScript(nullptr);
        MessageLine_Delete();
        gStartupDone = 0;
        ShellTest::TearDown();
    }
    // An entity of the type added to the document (a short line for curves).
    EntData* Entity(int32_t type, uint8_t subtype = 1) {
        // The document's list takes the pointer and the tests never delete it. All entities share
        // the same two points, which does no harm because a hit names its entity by pointer, not
        // by position.
        auto* e = new EntData();
        e->SetType(type);
        e->SetSubType(subtype);
        const Pt3D pts[2] = {Pt3D(0, 0, 0), Pt3D(1, 0, 0)};
        e->AssignPts(pts, 2);
        e->AssignDPts(pts, 1, 2);
        DocEntities()->Add(e);
        UpdateAllExtents(1);
        return e;
    }
    // The reset comes first because tests fill the same slot again: without it an index from an
    // earlier step would remain. An id of 0 counts as an index; only a negative one leaves the hit
    // without any.
    void Hit(int i, EntData* e, uint8_t kind = 3, int32_t id = -1) {
        SelHit_Reset(&hits_[i]);
        hits_[i].entity = e;
        hits_[i].kind = kind;
        if (id >= 0) {
            hits_[i].indices[0] = id;
            hits_[i].indexCount = 1;
        }
    }
    // Gives null when no modal dialog is up or the top one is of another type. Callbacks ask again
    // each time instead of keeping the pointer, since the dialog lives only as long as the call in
    // RunList.
    static qenPickObjDlgC* Open() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenPickObjDlgC*>(dialog);
    }
    static HWND ListWindow(qenPickObjDlgC* dlg) {
        qenControl* list = dlg ? dlg->FindControl(qenPickObjDlgC::kListId) : nullptr;
        return list ? list->GetSysObj() : nullptr;
    }
    // The middle of a row, in the list's client coordinates.
    static POINT RowPoint(qenPickObjDlgC* dlg, int row) {
        // Unlike ListWindow, this does not accept a null dialog, so callers assert on Open first.
        auto* list = static_cast<qenListControl*>(dlg->FindControl(qenPickObjDlgC::kListId));
        Rect16 r{};
        list->GetItemRect(static_cast<int16_t>(row), &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The dialog is given the address of count_, which is set afresh for each run. The result
    // starts at -1, which differs from both the 1 expected after a click and the 0 expected when
    // nothing is picked.
    int16_t RunList(int16_t count, const SelFilter& filter) {
        count_ = count;
        int16_t result = -1;
        EXPECT_TRUE(session.Run([&] {
            qenPickObjDlgC dlg(hits_.data(), &count_, &filter, 0xc000001u, 0);
            result = dlg.DoModal();
        }));
        return result;
    }
    // The texts the list shows once open.
    std::vector<std::string> Rows(int16_t count, const SelFilter& filter) {
        std::vector<std::string> rows;
        // Copies the texts out while the list exists, then answers -1, which closes it without a
        // pick. The rows stay empty if the script is never called.
        PickObject_SetScript([&](const std::vector<std::string>& texts) {
            rows = texts;
            return -1;
        });
        RunList(count, filter);
        PickObject_SetScript(nullptr);
        return rows;
    }

    HWND window_ = nullptr;
    std::vector<SelHit> hits_;
    int16_t count_ = 0;
};

TEST_F(PickObjectList, HoveringARowHighlightsOnlyItsCurveAndAClickPicksIt) {
    EntData* curves[3] = {Entity(QEN_LINE), Entity(QEN_LINE), Entity(QEN_LINE)};
    curves[0]->SetHighlighted(1);  // selected before the click
    for (int i = 0; i < 3; ++i)
        Hit(i, curves[i]);
    SelFilter filter;
    driver().OnIdle([&] {
        qenPickObjDlgC* dlg = Open();
        ASSERT_NE(dlg, nullptr) << "the list is up";
        ASSERT_EQ(dlg->Texts().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            char name[128] = {};
            EXPECT_EQ(dlg->Texts()[i], curves[i]->GetName(name, sizeof name));
            EXPECT_EQ(curves[i]->IsHighlighted(255), 0) << "shown plain while the list is open";
        }
        EXPECT_EQ(curves[0]->Header.workMark, 1) << "its highlight of before is kept";
        const POINT row = RowPoint(dlg, 1);
        // The move is handled only after this callback returns, so its effect is checked in a
        // second idle step. The row point is copied because the outer callback's locals are gone
        // by then.
        driver().Move(ListWindow(dlg), row.x, row.y).OnIdle([&, row] {
            qenPickObjDlgC* open = Open();
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->CurrentRow(), 1);
            EXPECT_EQ(curves[0]->IsHighlighted(255), 0);
            EXPECT_EQ(curves[1]->IsHighlighted(255), 1);
            EXPECT_EQ(curves[2]->IsHighlighted(255), 0);
            driver().Click(ListWindow(open), row.x, row.y);
        });
    });
    EXPECT_EQ(RunList(3, filter), 1);
    // A pick does not give the earlier highlight back: curve 0 came in highlighted and leaves
    // plain, and its saved mark is cleared too. Only the picked curve stays highlighted.
    EXPECT_EQ(curves[0]->IsHighlighted(255), 0);
    EXPECT_EQ(curves[1]->IsHighlighted(255), 1);
    EXPECT_EQ(curves[2]->IsHighlighted(255), 0);
    EXPECT_EQ(curves[0]->Header.workMark, 0);
}

TEST_F(PickObjectList, EveryWayOfPickingNothingGivesEachHighlightBack) {
    EntData* a = Entity(QEN_LINE);
    EntData* b = Entity(QEN_LINE);
    Hit(0, a);
    Hit(1, b);
    SelFilter filter;
    enum Way { kOutside, kCloseBox, kEscape, kDestroyed };
    for (Way way : {kOutside, kCloseBox, kEscape, kDestroyed}) {
        // Set again in each pass, and chosen as the reverse of what hovering the second row shows.
        // A list that closed without restoring would leave b highlighted and fail both checks
        // after the run.
        a->SetHighlighted(1);
        b->SetHighlighted(0);
        // The beep count keeps growing over the passes, so each one compares with its own starting
        // value.
        const int beeps = MessageBeepCount();
        driver().OnIdle([&, way] {
            qenPickObjDlgC* dlg = Open();
            ASSERT_NE(dlg, nullptr);
            const POINT row = RowPoint(dlg, 1);
            // Hovering the second row first, and a right press that only beeps.
            driver().Move(ListWindow(dlg), row.x, row.y);
            driver().Press(ListWindow(dlg), row.x, row.y, plat::MouseButton::Right)
                .Release(ListWindow(dlg), row.x, row.y, plat::MouseButton::Right);
            driver().OnIdle([&, way] {
                qenPickObjDlgC* open = Open();
                ASSERT_NE(open, nullptr) << "a right press picks nothing";
                EXPECT_EQ(b->IsHighlighted(255), 1);
                EXPECT_GT(MessageBeepCount(), beeps);
                if (way == kOutside)
                    driver().Click(window_, 5, 5);
                else if (way == kCloseBox)
                    PostMessageA(open->GetSysObj(), WM_CLOSE, 0, 0);
                else if (way == kEscape)
                    driver().Key(VK_ESCAPE);
                else {
                    // The window destroyed under the list (as the program's end does); a
                    // message wakes its loop.
                    DestroyWindow(open->GetSysObj());
                    PostMessageA(window_, WM_NULL, 0, 0);
                }
            });
        });
        EXPECT_EQ(RunList(2, filter), 0) << way;
        EXPECT_EQ(a->IsHighlighted(255), 1) << way;
        EXPECT_EQ(b->IsHighlighted(255), 0) << way;
        // A break raised while closing the list must not carry over into the next pass.
        gBreakFlag = 0;
    }
}

TEST_F(PickObjectList, FacesEdgesAndFeaturesGiveTheirRowsAndTenHitsAtMost) {
    EntData* solid = Entity(QEN_SOLID, 40);
    char display[128] = {};
    GetEntityDisplayName(solid, display, sizeof display);
    const std::string name = display;
    EntData* surface = Entity(QEN_ASURFACE);
    char surfaceName[128] = {};
    surface->GetName(surfaceName, sizeof surfaceName);
    SelFilter filter;
    // The flags decide which hits show their index. With 0x04 the solid's row ends in 12 while the
    // surface shows its bare name; with 0x02 the same surface hit ends in 3.
    filter.pickFlags = 0x04;
    Hit(0, solid, 6, 12);
    Hit(1, surface, 5, 3);
    EXPECT_EQ(Rows(2, filter), (std::vector<std::string>{name + ": " + Menu_Text(2270) + " 12",
                                                          surfaceName}));
    filter.pickFlags = 0x02;
    EXPECT_EQ(Rows(2, filter)[1], std::string(surfaceName) + ": " + Menu_Text(2487) + " 3");
    // Two faces made by one feature are one row.
    filter.pickFlags = 0x10;
    // Replaces the surface in slot 1, so both hits now name the same solid, with indices 12 and
    // 13.
    Hit(1, solid, 6, 13);
    const std::vector<std::string> feature = Rows(2, filter);
    ASSERT_EQ(feature.size(), 1u);
    char featureName[128] = {};
    solid->GetDefaultName(featureName, sizeof featureName, 1);
    // The merged row carries the feature's name and no index, as it stands for both 12 and 13. No
    // space follows the colon here, unlike in the rows with an index.
    EXPECT_EQ(feature[0], name + ":" + featureName);
    // Eleven hits: the first ten are offered.
    std::vector<EntData*> curves;
    for (int i = 0; i < 11; ++i) {
        curves.push_back(Entity(QEN_LINE));
        Hit(i, curves.back());
    }
    EXPECT_EQ(Rows(11, SelFilter()).size(), 10u);
}

TEST_F(PickObjectList, TheListOpensBesideTheCursorInsideTheWorkArea) {
    Hit(0, Entity(QEN_LINE));
    Hit(1, Entity(QEN_LINE));
    int32_t wl = 0, wt = 0, wr = 0, wb = 0;
    int16_t flag = 0;
    Win_GetWorkArea(&wl, &wt, &wr, &wb, &flag, 1, 0);
    // The horizontal distance expected between cursor and list. With a pick box of 10 it is 25, so
    // a cursor at 300 puts the list's left edge at 325.
    const int gap = 2 * Select_PickBoxSize() + 5;
    struct Case {
        POINT cursor;
        bool leftOfCursor, movedUp;
    };
    // The first case has room to the right and below. In the second, with a gap of 25, a list on
    // the right would start at wr + 15, outside the area, so it goes to the left. In the third
    // only 5 pixels remain below the cursor, so the list moves up.
    const Case cases[] = {{{300, 300}, false, false},
                          {{wr - 10, 300}, true, false},
                          {{300, wb - 5}, false, true}};
    for (const Case& c : cases) {
        SetCursorPos(c.cursor.x, c.cursor.y);
        Rect16 list{};
        // The script receives only the texts, so the dialog is looked up among the open ones. The
        // rectangle has to be read here, as the dialog no longer exists once RunList returns. If
        // none is found the rectangle stays zero and the position checks fail.
        PickObject_SetScript([&](const std::vector<std::string>&) {
            qenPickObjDlgC* dlg = nullptr;
            for (qenDialog* d : qenDialog_OpenList())
                if (auto* p = dynamic_cast<qenPickObjDlgC*>(d))
                    dlg = p;
            if (dlg)
                dlg->FindControl(qenPickObjDlgC::kListId)->GetRect(&list, 0);
            return -1;
        });
        RunList(2, SelFilter());
        PickObject_SetScript(nullptr);
        if (c.leftOfCursor)
            EXPECT_NEAR(list.right, c.cursor.x - gap, 1) << "to the left of the cursor";
        else
            EXPECT_EQ(list.left, c.cursor.x + gap);
        if (c.movedUp)
            EXPECT_LT(list.top, c.cursor.y);
        else
            EXPECT_EQ(list.top, c.cursor.y);
        // Holds for every case, including the moved ones: shifting away from one edge may not push
        // the list over the right or bottom limit.
        EXPECT_LE(list.bottom, wb);
        EXPECT_LE(list.right, wr);
    }
}

}  // namespace
}  // namespace zdtest
