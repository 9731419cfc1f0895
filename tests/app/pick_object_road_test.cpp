// The Pick Object list and View > Perspective Distance in the running program on the headless
// host (a 1280 x 1024 screen, as the real checks use).
//
// Two crossing lines, opened from the command line: a click at their crossing (the Select tool,
// "AmbPopup" on) opens the list beside the cursor; moving over its second row shows that line
// highlighted in the view, and a click on the row selects it. tests/app/real_pick_object_road.sh
// drives the real program through the same steps (the screen points this road prints) and
// grabs the screen while the second row is hovered; with ZD_PICK_REAL_GRAB this road compares
// its own picture of that moment with the grab (the model window and the list).
//
// A block shown isometric in perspective (the view palette's perspective cell): View >
// Perspective Distance, 0.3 typed, changes the view's picture at once; Cancel keeps it.
// tests/app/real_perspective_distance_road.sh takes the same steps in the real program and
// grabs the screen after the typing (ZD_PERSPECTIVE_REAL_GRAB).
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "display/views/perspective_dist_dlg.h"
#include "display/views/view_palette.h"
#include "files/doc_save.h"
#include "kernel/kernel_startup.h"
#include "select/pick_object.h"
#include "select/select_pick.h"
#include "shell/app_context.h"
#include "toolkit/dialog_class.h"
#include "toolkit/list_controls.h"

namespace zdtest {
namespace {

using namespace w32;

qenDialog* ModalDialog() {
    qenDialog* dialog = nullptr;
    if (HWND top = Dlg_ModalTop())
        Win_GetWindowObject(top, &dialog);
    return dialog;
}

class PickObjectRoad : public OpenedDocumentRoad {
protected:
    // Two lines crossing at the origin, one red, one blue, in a fresh document.
    static void WriteCrossingLines(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* a = new LineClass(Pt3D(-2, -1, 0), Pt3D(2, 1, 0));
        a->Header.lineStyle.color = RGB8(200, 0, 0);
        DocEntities()->Add(a);
        auto* b = new LineClass(Pt3D(-2, 1, 0), Pt3D(2, -1, 0));
        b->Header.lineStyle.color = RGB8(0, 0, 200);
        DocEntities()->Add(b);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    POINT ScreenAt(const Pt3D& p) const {
        const POINT px = PixelOf(p);
        return Screen(ModelWindow(), px.x, px.y);
    }
};

TEST_F(PickObjectRoad, TheListAtTheCrossingHighlightsTheHoveredLineAndPicksIt) {
    std::string document;
    if (const char* real = std::getenv("ZD_PICK_REAL_DOC")) {
        document = real;
    } else {
        document = dir.file("lines.zd");
        WriteCrossingLines(document);
        if (const char* out = std::getenv("ZD_PICK_DOC_OUT"))
            WriteCrossingLines(out);
    }
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        ASSERT_EQ(DocEntities()->Count(), 2) << "the document opened";
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&] {
            const POINT crossing = ScreenAt(Pt3D(0, 0, 0));
            Note("crossing", crossing);
            MoveAt(ModelWindow(), crossing.x - 20, crossing.y - 20);
            const plat::Image plain = ui::SnapshotClient(ModelWindow());
            ClickAt(ModelWindow(), crossing.x, crossing.y);
            driver().OnIdle([&, crossing, plain] {
                auto* list = dynamic_cast<qenPickObjDlgC*>(ModalDialog());
                ASSERT_NE(list, nullptr) << "the Pick Object list is up";
                ASSERT_EQ(list->Texts().size(), 2u);
                auto* rows = static_cast<qenListControl*>(list->FindControl(qenPickObjDlgC::kListId));
                Rect16 at{};
                rows->GetRect(&at, 0);
                EXPECT_EQ(at.left, crossing.x + 2 * Select_PickBoxSize() + 5) << "beside the cursor";
                EXPECT_EQ(at.top, crossing.y);
                SavePicture(ui::Snapshot(list->GetSysObj()), "pick_object_list.png");
                Rect16 row{};
                rows->GetItemRect(1, &row);
                POINT second{(row.left + row.right) / 2, (row.top + row.bottom) / 2};
                ClientToScreen(rows->GetSysObj(), &second);
                Note("row 2", second);
                MoveAt(rows->GetSysObj(), second.x, second.y);
                driver().OnIdle([&, second, plain] {
                    auto* open = dynamic_cast<qenPickObjDlgC*>(ModalDialog());
                    ASSERT_NE(open, nullptr);
                    // Row 2 is the first line (the hits run from the newest entity back).
                    std::vector<EntData*> lines = Live(QEN_LINE);
                    ASSERT_EQ(lines.size(), 2u);
                    EXPECT_EQ(lines[0]->IsHighlighted(255), 1);
                    EXPECT_EQ(lines[1]->IsHighlighted(255), 0);
                    // The hovered line is drawn highlighted away from the crossing, the other
                    // as before.
                    const plat::Image hovered = ui::SnapshotClient(ModelWindow());
                    EXPECT_GT(ChangedAround(plain, hovered, PixelOf(Pt3D(1.5, 0.75, 0)), 2), 0);
                    EXPECT_EQ(ChangedAround(plain, hovered, PixelOf(Pt3D(1.5, -0.75, 0)), 2), 0);
                    const plat::Image frame = FramePicture("pick_object_road.png");
                    if (const char* grab = std::getenv("ZD_PICK_REAL_GRAB")) {
                        RECT listRect{};
                        GetWindowRect(open->GetSysObj(), &listRect);
                        // The view, less the list (a window of its own here).
                        CompareWithRealGrab(frame, grab,
                                            {RECT{listRect.left - 2, listRect.top - 2,
                                                  listRect.right + 2, listRect.bottom + 2}});
                        // The list's own picture against the grab over its rectangle.
                        const plat::Image own = ui::Snapshot(open->GetSysObj());
                        const plat::Image real = Crop(plat::Image::Load(grab), listRect.left,
                                                      listRect.top, own.Width(), own.Height());
                        EXPECT_EQ(ui::CompareImagesWithin(own, real, 48, own.Width() * own.Height() / 10), "")
                            << "the list against the grab";
                    }
                    const POINT inList = Local(open->FindControl(qenPickObjDlgC::kListId)->GetSysObj(),
                                               second.x, second.y);
                    driver().Click(open->FindControl(qenPickObjDlgC::kListId)->GetSysObj(),
                                   inList.x, inList.y);
                    driver().Move(ModelWindow(), 5, 5);
                    driver().OnIdle([&] {
                        EXPECT_EQ(ModalDialog(), nullptr) << "the click closed the list";
                        ASSERT_EQ(gSelect->GetCount(), 1);
                        EXPECT_EQ(gSelect->ItemEntity(0), Live(QEN_LINE)[0]) << "the row's line";
                        SetDocumentModified(false);
                        driver().Key(VK_ESCAPE).Quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

TEST_F(PickObjectRoad, PerspectiveDistanceTypedChangesThePerspectiveViewAndCancelKeepsIt) {
    const std::string document = RoadDocument("ZD_PERSPECTIVE_REAL_DOC");
    driver().OnIdle([&] {
        ASSERT_NE(ModelWindow(), nullptr);
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        ASSERT_NE(gViewPalette, nullptr);
        int16_t sx = 0, sy = 0;
        gViewPalette->GetItemPos(kViewItemPerspective, &sx, &sy);
        POINT cell{sx + 8, sy + 8};
        ClientToScreen(Win_GetAppWindow(gViewPalette->WindowId), &cell);
        Note("perspective cell", cell);
        ClickAt(Win_GetAppWindow(gViewPalette->WindowId), cell.x, cell.y);
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&] {
            ASSERT_TRUE(gCurrentView->IsPerspective()) << "the palette's cell turned it on";
            const plat::Image before = ui::SnapshotClient(ModelWindow());
            FramePicture("perspective_before.png");
            driver().Menu(Cmd(132, 36));  // View > Perspective Distance...
            driver().OnIdle([&, before] {
                qenDialog* dlg = ModalDialog();
                ASSERT_NE(dlg, nullptr) << "the dialog is up";
                EXPECT_EQ(std::string(dlg->GetIniName()), "Perspective Distance");
                driver().Type("0.3");  // the field has the focus with its text selected
                driver().OnIdle([&, before] {
                    EXPECT_DOUBLE_EQ(gAppContext->perspectiveDistance, 0.3);
                    const plat::Image after = ui::SnapshotClient(ModelWindow());
                    EXPECT_GT(ui::CountDifferences(before, after), 200) << "shown at once";
                    const plat::Image frame = FramePicture("perspective_road.png");
                    if (const char* grab = std::getenv("ZD_PERSPECTIVE_REAL_GRAB")) {
                        RECT box{};
                        GetWindowRect(ModalDialog()->GetSysObj(), &box);
                        CompareWithRealGrab(frame, grab,
                                            {RECT{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2}});
                    }
                    driver().Key(VK_ESCAPE);
                    driver().OnIdle([this] {
                        EXPECT_EQ(ModalDialog(), nullptr);
                        EXPECT_DOUBLE_EQ(gAppContext->perspectiveDistance, 0.3) << "Cancel keeps it";
                        EXPECT_DOUBLE_EQ(gCurrentView->GetPerspectiveDistance(),
                                         PerspectiveDist_ViewDistance(0.3));
                        SetDocumentModified(false);
                        driver().Key(VK_ESCAPE).Quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
