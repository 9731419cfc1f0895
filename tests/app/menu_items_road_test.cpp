// Menu items whose commands are built, run in the program on the headless host as the user
// reaches them: Layer > Del Constructions, the Arrange submenu, Layer > Isolate Layer by its
// key (Alt+7) through the Change Layer dialog, Edit > Resolve Links with a point too far out,
// a document whose settings ask for a spin, opened and spun until a press, and the road of
// the real program (tests/app/real_menu_items_road.sh): View > Show Axis and Isolate Layer on
// two drawn lines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "math/point_geometry.h"
#include "prefs/prefs_store.h"
#include "solids/solid_class.h"
#include "document/doc_extents.h"
#include "document/layer_class.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "base/file_spec.h"
#include "files/doc_save.h"
#include "files/doc_writer.h"
#include "files/open_dispatcher.h"
#include "toolkit/dialog_class.h"
#include "menus/menu_bar.h"
#include "menus/shortcut_sets.h"
#include "menus/shortcut_table.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class MenuItemsRoadTest : public ProgramRoadTest {
protected:
    MenuItemsRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static Pt3D Model(int x, int y) {
        Pt3D p;
        gCurrentView->PixelToModel(static_cast<int16_t>(x), static_cast<int16_t>(y), &p.x, &p.y,
                                   &p.z);
        return p;
    }
    static LineClass* Line(int y) {
        auto* line = new LineClass(Model(60, y), Model(200, y));
        DocEntities()->Add(line);
        line->Changed();
        return line;
    }
    void Begin(const std::function<void()>& steps) {
        driver().OnIdle([this, steps] {
            ASSERT_GE(gAppContext->activeWindow, 0);
            window_ = Win_GetAppWindow(gAppContext->activeWindow);
            ASSERT_NE(window_, nullptr);
            SelectDrawWindow(gAppContext->activeWindow, 0);
            ASSERT_NE(gCurrentView, nullptr);
            steps();
        });
    }
    static std::vector<EntData*> Order() {
        std::vector<EntData*> out;
        for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext())
            if (n->GetEnt() && n->GetEnt()->IsType(QEN_LINE))
                out.push_back(n->GetEnt());
        return out;
    }
};

TEST_F(MenuItemsRoadTest, LayerArrangeAndResolveLinksItemsRunTheirCommands) {
    InstallLanguage();
    LineClass *a = nullptr, *b = nullptr, *c = nullptr, *construction = nullptr;
    uint16_t before = 0, target = 0;
    Begin([&] {
        a = Line(60);
        b = Line(100);
        c = Line(140);
        construction = Line(180);
        construction->MakeConstructionLine();
        // Layer > Del Constructions deletes the construction line alone, as one undo step.
        driver().Menu(Cmd(131, 11));
        driver().OnIdle([&] {
            EXPECT_TRUE(construction->IsDeleted(255));
            for (LineClass* l : {a, b, c})
                EXPECT_FALSE(l->IsDeleted(255));
        });
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] { EXPECT_FALSE(construction->IsDeleted(255)); });

        // Arrange > Move To Front puts the selected line last in the drawing order; Move To Back
        // puts it first.
        driver().OnIdle([&] {
            ASSERT_EQ(Order(), (std::vector<EntData*>{a, b, c, construction}));
            gSelect->SelectEntity(b);
        });
        driver().Menu(Cmd(183, 2));
        driver().OnIdle([&] {
            EXPECT_EQ(Order(), (std::vector<EntData*>{a, c, construction, b}));
            gSelect->DeselectAll(1);
            gSelect->SelectEntity(c);
        });
        driver().Menu(Cmd(183, 4));
        driver().OnIdle([&] {
            EXPECT_EQ(Order().front(), c);
            gSelect->DeselectAll(1);
        });

        // Edit > Resolve Links (the command reached by its shortcut, as the Edit menu shows no
        // entry for it): what changed is rebuilt, and a point beyond 1e12 comes back to 0.
        driver().OnIdle([&] {
            a->Pts[0].x = 3e12;
            a->SetDirty(0);
            LinkMgr::PropagateChange(1, a);
            int16_t row = -1;
            ASSERT_TRUE(Shortcut_FindByDisplayName("Resolve Links", &row));
            Shortcut_Execute(row);
            EXPECT_FALSE(a->IsDirty(255));
        });
        driver().OnIdle([&] { EXPECT_EQ(a->Pts[0].x, 0.0); });

        // Layer > Isolate Layer (Alt+7): the Change Layer dialog opens on its first entry (the
        // document keeps no layer for new dimensions), Construction; Down three times passes
        // Dimension and the current layer, and Enter takes the next, which becomes current and
        // is shown alone.
        driver().OnIdle([&] {
            DocLayers()->AddLayer("Alone", 0);
            before = DocLayers()->GetCurrentLayer();
            target = DocLayers()->GetNextLayer(before, LAYER_KIND_DRAWING, 1, -1);
            ASSERT_NE(target, LAYER_NONE);
        });
        driver().Key('7', ui::kAlt);
        driver().OnIdle([&] { EXPECT_EQ(Dlg_ModalDepth(), 1) << "the Change Layer dialog"; });
        driver().Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Dlg_ModalDepth(), 0);
            EXPECT_EQ(DocLayers()->GetCurrentLayer(), target);
            EXPECT_TRUE(DocLayers()->IsVisible(target));
            EXPECT_FALSE(DocLayers()->IsVisible(before));
        });
        // A cancelled dialog changes nothing.
        driver().Key('7', ui::kAlt);
        driver().Key(VK_ESCAPE);
        driver().OnIdle([&] { EXPECT_EQ(DocLayers()->GetCurrentLayer(), target); });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

// A document whose start-up settings ask for the spin turns the view about the model's Z axis
// once it is open, until a button is pressed; the same document without the request opens
// still.
TEST_F(MenuItemsRoadTest, ADocumentAskingForTheSpinSpinsWhenOpened) {
    InstallLanguage();
    const std::string still = dir.file("still.zd"), spinning = dir.file("spinning.zd");
    Pt3D eye;
    Begin([&] {
        Line(60);
        ASSERT_TRUE(FILE_SaveDocumentAs(still, 1, 2));
        SetDocumentModified(false);
        // The preamble as written: background (4 bytes), zoom (1), window size (4), spin (2),
        // kernel data form (2), tutorial (2), the section level and the future words; the spin
        // word is set in a copy.
        std::string bytes = ReadFileBytes(still);
        std::string preamble(15, '\0');
        const int16_t level = FILE_SectionLevelFor(9);
        preamble += static_cast<char>((level >> 8) & 0xFF);
        preamble += static_cast<char>(level & 0xFF);
        preamble += std::string(4, '\0');
        const size_t at = bytes.find(preamble);
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(bytes.find(preamble, at + 1), std::string::npos);
        bytes[at + 10] = 1;
        ASSERT_TRUE(WriteFileBytes(spinning, bytes));
        eye = gCurrentView->eyePt;
        FileSpec spec(still.c_str());
        ASSERT_EQ(FILE_OpenOrImport(&spec, 1, 101), 1);
        EXPECT_LT(Pt3DDistance(gCurrentView->eyePt, eye), 1e-9) << "the still document does not turn";
        // The spin runs inside the open; three ticks of the timer, then a press ends it.
        driver().OnIdle([&] {
            eye = gCurrentView->eyePt;
            FileSpec spun(spinning.c_str());
            EXPECT_EQ(FILE_OpenOrImport(&spun, 1, 101), 1);
        });
        driver().Advance(17).Advance(17).Advance(17);
        driver().OnIdle([&] {
            HWND view = Win_GetAppWindow(gAppContext->activeWindow);
            driver().Press(view, 50, 50).Release(view, 50, 50);
        });
        driver().OnIdle([&] {
            EXPECT_GT(Pt3DDistance(gCurrentView->eyePt, eye), 1e-6) << "the view turned";
            EXPECT_NEAR(gCurrentView->eyePt.z, eye.z, 1e-9) << "about the model's Z axis";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

// The road of the real program (tests/app/real_menu_items_road.sh): two lines drawn with the
// Lines cell (the model axis shown from the start), View > Show Axis (the axis goes and the
// item loses its mark),
// Layer > Isolate Layer by its key (Alt+7) with the Change Layer dialog taken as it opens (the
// current layer, shown alone: the lines stay). ZD_MENU_ITEMS_REAL_PICTURE=file (the real
// program's window grab) is compared with the headless frame over the drawing area. Show Axis
// chosen again brings the axis back.
class MenuItemsRealRoad : public RealRoad {
protected:
    // Pixels of the X axis's red in the frame's drawing area.
    static int RedPixels() {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        int n = 0;
        for (int y = 120; y < 900; ++y)
            for (int x = 100; x < 1200; ++x)
                n += road::Near(frame.Pixel(x, y), 0xFFFF0000u, 40) ? 1 : 0;
        return n;
    }
};

TEST_F(MenuItemsRealRoad, ShowAxisAndIsolateLayerOnTwoLines) {
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    int redBefore = 0, redHidden = 0;
    uint16_t layer = 0;
    WhenStarted([&] {
        ClickAt(tools_, 15, 109);
        ClickAt(window_, 400, 300);
        MoveAt(window_, 500, 300);
        ClickAt(window_, 600, 300);
        ClickAt(window_, 400, 400);
        MoveAt(window_, 500, 400);
        ClickAt(window_, 600, 400);
        driver().OnIdle([&] {
            ASSERT_EQ(Live<LineClass>().size(), 2u);
            ASSERT_NE(gPrefsStore, nullptr);
            // A new user sees the axis from the start, the item marked.
            EXPECT_TRUE(gPrefsStore->GeneralGroup()->AxisShown());
            EXPECT_TRUE(qenMenuBar::IsItemChecked(132, 32));
            redBefore = RedPixels();
            layer = DocLayers()->GetCurrentLayer();
        });
        driver().Menu(Cmd(132, 32));
        driver().OnIdle([&] {
            EXPECT_FALSE(gPrefsStore->GeneralGroup()->AxisShown());
            EXPECT_FALSE(qenMenuBar::IsItemChecked(132, 32));
            redHidden = RedPixels();
            EXPECT_LT(redHidden + 20, redBefore) << "the X axis is gone";
        });
        driver().Key('7', ui::kAlt);
        driver().OnIdle([&] { EXPECT_EQ(Dlg_ModalDepth(), 1) << "the Change Layer dialog"; });
        // The dialog opens on its first entry; the current layer is the third.
        driver().Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        MoveAt(window_, 900, 800);
        driver().OnIdle([&] {
            EXPECT_EQ(Dlg_ModalDepth(), 0);
            EXPECT_EQ(DocLayers()->GetCurrentLayer(), layer);
            EXPECT_TRUE(DocLayers()->IsVisible(layer));
            CompareWithGrab("ZD_MENU_ITEMS_REAL_PICTURE", "menu_items_road.png");
            redHidden = RedPixels();
        });
        driver().Menu(Cmd(132, 32));
        driver().OnIdle([&] {
            EXPECT_TRUE(gPrefsStore->GeneralGroup()->AxisShown());
            EXPECT_TRUE(qenMenuBar::IsItemChecked(132, 32));
            EXPECT_GT(RedPixels(), redHidden + 20) << "the axis is back";
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
