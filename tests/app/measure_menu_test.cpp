// The Verify menu in the program's menu bar: its enabled and checked items by the kinds of the
// selection, and the dispatch of every item of menu 137 (separators and the submenu's item
// too), each of which gives the message line's prompt and the drafting assistant's tracking
// back as it found them.
#include <functional>
#include <string>
#include <vector>

#include "app/menu_dispatch.h"
#include "curves/line_class.h"
#include "curves/point_class.h"
#include "display/view_tools_fixture.h"
#include "document/selection/select_set.h"
#include "entities/surf_class.h"
#include "model/mesh_class.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "kernel/kernel_body.h"
#include "menus/menu_bar.h"
#include "menus/menu_states.h"
#include "model/gei_entity.h"
#include "platform/w32/user.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

class MeasureMenu : public ViewToolsTest {
protected:
    void SetUp() override {
        ViewToolsTest::SetUp();
        ASSERT_TRUE(Win_RegisterDialogClasses());
        if (!gSelect)
            gSelect = new SelectSet();
        ASSERT_NE(gMainMenuBar, nullptr);
    }
    void TearDown() override {
        delete gSelect;
        gSelect = nullptr;
        ViewToolsTest::TearDown();
    }
    static bool On(int menu, int item) { return qenMenuBar::IsItemEnabled(menu, item); }
    static SolidClass* Block() {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(1, 1, 1), &body).ok());
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        DocEntities()->Add(s);
        return s;
    }
    template <class T>
    static T* Add(T* e) {
        DocEntities()->Add(e);
        return e;
    }
};

TEST_F(MeasureMenu, TheItemsFollowTheKindsOfTheSelection) {
    SolidClass* block = Block();
    const Pt3D p(3, 3, 0);
    PointClass* point = Add(PointClass::PointClassAt(&p));
    auto* plane = Add(new SurfClass());
    plane->AssignPts(&p, 1);
    LineClass* line = Add(new LineClass(Pt3D(0, 5, 0), Pt3D(2, 5, 0)));
    LineClass* other = Add(new LineClass(Pt3D(0, 6, 0), Pt3D(2, 6, 0)));
    auto* mesh = Add(new MeshClass());
    const Pt3D corners[3] = {{5, 1, 0}, {6, 1, 0}, {5, 2, 0}};
    mesh->SetVertices(corners, 3);
    struct Case {
        const char* what;
        std::function<void()> select;
        bool coordinates, distance, volume, check, analysis;
    };
    const Case cases[] = {
        {"nothing", [] {}, false, false, false, false, false},
        {"a solid", [&] { gSelect->SelectEntity(block); }, false, false, true, true, true},
        {"a point", [&] { gSelect->SelectEntity(point); }, true, false, false, true, false},
        {"a plane", [&] { gSelect->SelectEntity(plane); }, true, false, false, true, true},
        {"a line's vertex",
         [&] {
             SelHit hit;
             hit.entity = line;
             hit.kind = 1;
             hit.indices[0] = 1;
             hit.indexCount = 1;
             gSelect->AddItem(&hit, 1, 0);
         },
         true, false, false, true, false},
        {"two lines",
         [&] {
             gSelect->SelectEntity(line);
             gSelect->SelectEntity(other);
         },
         false, true, false, true, false},
        {"a mesh", [&] { gSelect->SelectEntity(mesh); }, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSelect->DeselectAll(1);
        c.select();
        UpdateEditMenus(1);
        EXPECT_EQ(On(137, 1), c.coordinates);
        EXPECT_EQ(On(137, 4), c.distance);
        EXPECT_EQ(On(137, 8), c.volume);
        EXPECT_EQ(On(137, 17), c.check);
        EXPECT_TRUE(On(137, 19));
        // Entries 4 and 5 of the analysis submenu are its items 5 and 1.
        EXPECT_EQ(On(204, 5), c.analysis);
        EXPECT_EQ(On(204, 1), c.analysis);
        EXPECT_TRUE(On(204, 8));
    }
    // The check marks of the switches follow the first selected entity in document order.
    line->Header.displayFlags = 0x4;
    other->Header.displayFlags = 0x2;
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(other);
    gSelect->SelectEntity(line);
    UpdateEditMenus(1);
    EXPECT_TRUE(qenMenuBar::IsItemChecked(137, 12));
    EXPECT_FALSE(qenMenuBar::IsItemChecked(137, 13));
    gSelect->DeselectAll(1);
    gSelect->SelectEntity(other);
    UpdateEditMenus(1);
    EXPECT_FALSE(qenMenuBar::IsItemChecked(137, 12));
    EXPECT_TRUE(qenMenuBar::IsItemChecked(137, 13));
}

TEST_F(MeasureMenu, EveryItemGivesThePromptAndTheTrackingBack) {
    gSelect->DeselectAll(1);
    // The items that open a dialog, and Area, which reads points without a selection.
    auto closeDialog = [this] {
        driver().OnIdle([] {
            qenDialog* dlg = nullptr;
            ASSERT_TRUE(Win_GetWindowObject(Dlg_ModalTop(), &dlg));
            qenEventPushBtn e(kEvPushed, dlg->FindControl(kIdOk));
            qenDialog::DispatchEvent(dlg, kIdOk, &e);
            w32::PostMessageA(dlg->GetSysObj(), w32::WM_NULL, 0, 0);
        });
    };
    for (int16_t item = 0; item <= 21; ++item) {
        SCOPED_TRACE(item);
        MsgLine_Show(1, 0, "Before the menu");
        DraftAsst::SetFlag(0, 0);
        if (item == 2 || item == 3 || item == 14 || item == 16)
            closeDialog();
        if (item == 7)
            driver().Key(w32::VK_ESCAPE);
        ASSERT_TRUE(session.Run([item] { DoMenuCommand(137, item); }));
        gBreakFlag = 0;
        if (item != 7) {
            EXPECT_EQ(driver().Pending(), 0u) << "the dialog came";
        }
        driver().Clear();  // Escape's release
        EXPECT_EQ(std::string(MsgLine_GetPrompt()), "Before the menu");
        EXPECT_EQ(DraftAsst::GetFlag(0), 0);
    }
}

}  // namespace
}  // namespace zdtest
