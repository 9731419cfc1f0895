// The Edit Object palette in the running program on the headless host: two lines drawn with
// Single Line, Ctrl+A, Window > Edit Object; the palette shows the object data tab and "2 ...";
// the layer "Walls" and Red chosen and Apply pressed: both lines are red on Walls on the screen,
// Edit > Undo gives both back in one step and Redo again. tests/app/real_edit_object_road.sh
// drives the same road in the real program under Xvfb; ZD_EDIT_OBJECT_REAL_GRAB=its grab of the
// palette compares the two, and ZD_ROAD_PICTURES=folder writes the headless pictures.
#include <cstdlib>
#include <string>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_data_page.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "menus/menu_bar.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class EditObjectRoad : public InchPerPixelRoad {
protected:
    void Line(const Pt3D& from, const Pt3D& to, const char* what) {
        ClickOn(from, what);
        driver().Advance(600);
        ClickOn(to, what);
        driver().Advance(600);
    }
    static HWND Item(int32_t id) {
        qenEntEditDlgC* palette = EntEditDlg_Palette();
        qenControl* c = palette ? palette->FindControl(id) : nullptr;
        return c ? c->GetSysObj() : nullptr;
    }
    // The drop-down's entry whose text starts with the text, chosen as the list reports it.
    static void Choose(int32_t id, const std::string& text) {
        auto* list = dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        ASSERT_NE(list, nullptr) << id;
        int16_t count = 0;
        list->GetItemCount(&count);
        for (int16_t i = 0; i < count; ++i) {
            std::string item;
            list->GetItemText(i, &item);
            if (item.find(text) != std::string::npos) {
                SendMessageA(list->GetSysObj(), CB_SETCURSEL, static_cast<WPARAM>(i), 0);
                SendMessageA(EntEditDlg_Palette()->GetSysObj(), WM_COMMAND,
                             MAKEWPARAM(id, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(list->GetSysObj()));
                return;
            }
        }
        FAIL() << "no entry " << text << " in " << id;
    }
    static std::string Info() {
        char text[128] = {};
        EntEditDlg_Palette()->GetItemText(qenEntEditDlgC::kInfoLine, text, sizeof text);
        return text;
    }
    // Pixels near the line's middle within 60 of red.
    static int RedAround(const Pt3D& p) {
        const plat::Image picture = ui::SnapshotClient(DocWindow());
        const POINT at = PixelOf(p);
        int red = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                red += road::Near(picture.Pixel(at.x + dx, at.y + dy), 0xFFFF0000u, 60) ? 1 : 0;
        return red;
    }
    static void ExpectLines(int16_t layer, bool red) {
        const std::vector<LineClass*> lines = Live<LineClass>();
        ASSERT_EQ(lines.size(), 2u);
        for (LineClass* l : lines) {
            const RGB8& c = l->Header.lineStyle.GetColor();
            EXPECT_EQ(l->GetLayer(), layer);
            EXPECT_EQ(c.red == 255 && c.green == 0 && c.blue == 0, red);
        }
    }
    int16_t walls_ = -1;
    int16_t firstLayer_ = -1;
};

TEST_F(EditObjectRoad, TwoLinesTakeALayerAndAColourInOneUndoStep) {
    InstallLanguage();
    POINT dataTab{0, 0};  // the steps read it after the step that finds it
    WhenStarted([&] {
        LayerClass* layers = DocLayers();
        const int32_t parent = layers->GetParentLayer(layers->GetCurrentLayer());
        walls_ = static_cast<int16_t>(
            layers->AddLayer("Walls", static_cast<uint16_t>(parent < 0 ? 0 : parent)));
        ASSERT_GT(walls_, 0);
        ChooseLineTool(0);
        Line(Pt3D(-150, -60, 0), Pt3D(150, -60, 0), "the lower line");
        Line(Pt3D(-150, 60, 0), Pt3D(150, 60, 0), "the upper line");
        driver().Key(VK_ESCAPE).Advance(600).OnIdle([&] {
            ASSERT_EQ(Live(QEN_LINE).size(), 2u);
            firstLayer_ = Live<LineClass>()[0]->GetLayer();
        });
        driver().Key('A', ui::kCtrl).Advance(300);
        // Window > Edit Object (menu 138, item 18).
        driver().Menu(138 * 256 + 18).Advance(600).OnIdle([&] {
            qenEntEditDlgC* palette = EntEditDlg_Palette();
            ASSERT_NE(palette, nullptr);
            EXPECT_TRUE(palette->IsOpen());
            EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 18));
            ASSERT_EQ(palette->Tabs()->PageMgr()->PageCount(), 2) << "the line page and the data page";
            EXPECT_EQ(palette->Tabs()->PageMgr()->CurrentPage()->GetId(), 12);
            EXPECT_EQ(Info().rfind("2 ", 0), 0u) << Info();
            // Where the Object Data tab beside it lies on the screen.
            qenTabPgMgrControl* tabs = palette->Tabs();
            for (int16_t i = 0; i < tabs->PageMgr()->PageCount(); ++i) {
                RECT r{};
                if (tabs->PageMgr()->PageAt(i)->GetId() == 10 &&
                    SendMessageA(tabs->GetSysObj(), TCM_GETITEMRECT, static_cast<WPARAM>(i),
                                 reinterpret_cast<LPARAM>(&r))) {
                    dataTab = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                    ClientToScreen(tabs->GetSysObj(), &dataTab);
                }
            }
            ASSERT_GT(dataTab.x, 0) << "the Object Data tab";
        });
        // The tab clicked, as the real road clicks it: the palette becomes the active window
        // and the tab takes the focus.
        for (const auto kind : {plat::HostEvent::MouseDown, plat::HostEvent::MouseUp})
            driver().OnIdle([&dataTab, kind] {
                plat::HostEvent e;
                e.kind = kind;
                e.x = dataTab.x;
                e.y = dataTab.y;
                e.button = plat::MouseButton::Left;
                InjectHostEvent(e);
            });
        // The data page's controls are painted before the palette is pictured.
        driver().Advance(600).OnIdle([&] {
            qenEntEditDlgC* palette = EntEditDlg_Palette();
            ASSERT_NE(palette, nullptr);
            EXPECT_EQ(palette->Tabs()->PageMgr()->CurrentPage()->GetId(), 10);
            road::SavePicture(ui::Snapshot(palette->GetSysObj()), "ZD_ROAD_PICTURES",
                              "edit_object_palette.png");
            if (const char* grab = std::getenv("ZD_EDIT_OBJECT_REAL_GRAB"))
                road::ExpectLikeGrab(ui::Snapshot(palette->GetSysObj()), grab, 0, 0, 200, 280,
                                     32, 600, "the palette");
            Choose(qenEntDataEditPage::kLayer, "Walls");
            Choose(qenEntDataEditPage::kColour, "Red");
            HWND apply = Item(qenEntEditDlgC::kApply);
            ASSERT_NE(apply, nullptr);
            ASSERT_TRUE(IsWindowEnabled(apply));
            SendMessageA(apply, BM_CLICK, 0, 0);
        });
        driver().Advance(600).OnIdle([&] {
            ExpectLines(walls_, true);
            EXPECT_GT(RedAround(Pt3D(0, -60, 0)), 2);
            EXPECT_GT(RedAround(Pt3D(0, 60, 0)), 2);
            EXPECT_EQ(DocUndo()->UndoMenuText().find(IStringRef(2335).Text()) != std::string::npos,
                      true)
                << DocUndo()->UndoMenuText();
        });
        driver().Key('Z', ui::kCtrl).Advance(600).OnIdle([&] {
            ExpectLines(firstLayer_, false);
            EXPECT_EQ(RedAround(Pt3D(0, -60, 0)), 0);
        });
        driver().Key('Y', ui::kCtrl).Advance(600).OnIdle([&] {
            ExpectLines(walls_, true);
        });
        driver().Key(VK_ESCAPE);
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
