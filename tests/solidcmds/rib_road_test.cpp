// The road of the Rib command in the running program on the headless host: a block and a line
// above it in a front view on the front work plane, Window > Solids, the Utils cell on Rib,
// picks of the block, the line and two points downwards give a shaded rib; a Ctrl tap flips its
// wall to the other side of the line; after the next main-loop turn the Utils cell on Thicken
// thickens the rib's bottom face; Edit > Undo twice leaves the block and the line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_layer.h"
#include "app/win_table.h"
#include "common/scripted_alerts.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "display/view_palette.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/document_stream.h"
#include "document/ent_list.h"
#include "files/doc_writer.h"
#include "kernel/body_queries.h"
#include "kernel/kernel_body.h"
#include "menus/popup_class.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "platform/w32/user.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "solids/local_op_regen.h"
#include "solids/rib_lip_regen.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Packs a menu number and an item number into one command id, the menu in the high byte: Cmd(130,
// 1) gives 130 * 256 + 1 = 33281. An item of 256 or more would spill into the menu part.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class RibRoadTest : public ShellTest {
protected:
    int Run() {
        // Starts at -1 so that a session that never gets a return value from RunApplication cannot
        // pass for a clean exit with 0.
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    // The close event is injected from an idle step, so it takes its turn in the driver's queue
    // instead of arriving while the road is still being set up.
    void CloseFrame() {
        driver().OnIdle([] {
            plat::HostEvent e;
            e.kind = plat::HostEvent::Close;
            e.window = Win_FrameWindow();
            InjectHostEvent(e);
        });
    }
    // Gives null while there is no application context or when the active window index is
    // negative.
    static HWND DocWindow() {
        return gAppContext && gAppContext->activeWindow >= 0
                   ? Win_GetAppWindow(gAppContext->activeWindow)
                   : nullptr;
    }
    // The result depends on the view current at the moment of the call, so a pixel computed before
    // Show() does not fit the picture after it.
    static POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    // The pixel is fixed when the click is queued, not when it is delivered. Call this only after
    // the view it is meant for has been set, from a later idle step if necessary.
    void ClickAt(const Pt3D& p) {
        const POINT px = PixelOf(p);
        driver().Move(window_, px.x, px.y).Click(window_, px.x, px.y);
    }
    // Only deleted entities are left out; a solid consumed by another one is still listed, which
    // is why OfKind() has to tell them apart.
    static std::vector<SolidClass*> Solids() {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()); s && s->IsDeleted(255) == 0)
                out.push_back(s);
        return out;
    }
    // Returns the first match in document order, or null when no live solid has the kind.
    static SolidClass* OfKind(uint8_t kind) {
        for (SolidClass* s : Solids())
            if (s->GetKind() == kind)
                return s;
        return nullptr;
    }
    static double Volume(SolidClass* solid) {
        double record[kMassRecordSize] = {};
        GEI_MassProperties(solid, record);
        return record[0];
    }
    // Counts differing pixels in a square of side 2 * half + 1 centred on the point; a half of 2
    // examines 25 pixels.
    static int ChangedAround(const plat::Image& a, const plat::Image& b, POINT at, int half) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    // The window from -2 to 12 on each axis holds the 10 x 10 x 2 block and the line at z = 6 with
    // a margin. The window is only invalidated here, so a snapshot belongs in a later idle step.
    static void Show(int16_t orientation) {
        gCurrentView->SetStandardOrientation(orientation, 0);
        gCurrentView->SetViewWindow(-2, -2, -2, 12, 12, 12);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    // GetItemPos gives the cell's position in the palette; the offset of 15, 12 moves the click
    // off that corner into the cell.
    void Cell(PopUpClass* palette, int16_t item) {
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(item, &cx, &cy);
        driver().Click(Win_GetAppWindow(palette->WindowId), cx + 15, cy + 12);
    }
    static void Save(const plat::Image& picture, const char* name) {
        if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
            picture.SavePng(std::string(d) + "/" + name);
    }
    HWND window_ = nullptr;
};

TEST_F(RibRoadTest, ARibFromTheUtilsCellFlipsWithCtrlAndIsThickenedAndUndone) {
    InstallLanguage();
    plat::Image before, rib, flipped, undone;
    POINT probe{0, 0};
    SolidClass* block = nullptr;
    LineClass* line = nullptr;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(10, 10, 2), &body).ok());
        block = new SolidClass();
        block->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(block);
        GEI_SetEntity(block, body, 1);
        // The line runs along x from 2 to 8, over the middle of the block and 4 above its top at z
        // = 2. These numbers determine the volumes expected below.
        line = new LineClass(Pt3D(2, 5, 6), Pt3D(8, 5, 6));
        DocEntities()->Add(line);
        // The document of the road, for driving the real program with it.
        if (const char* d = std::getenv("ZD_ROAD_PICTURES")) {
            const std::string file = std::string(d) + "/rib.zd";
            if (DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE,
                                                  file.c_str(), nullptr, 1))
                FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT);
        }
        Show(2);
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        // The palette is looked up in a new idle step because the menu command queued just before
        // has to be handled first.
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            PopUpClass* utils = SolidMenus_PopUp(3);
            ASSERT_NE(utils, nullptr);
            ASSERT_EQ(utils->GetNumItems(), kSolidUtilsCount);
            // Making Rib the current item lets a plain click on the Utils cell start it, without
            // holding the cell for its pop-out.
            utils->SetCurrentItem(2);  // Rib
            // The remembered choices and the thickness are set before the cell is clicked, so the
            // outcome does not hang on values left from elsewhere.
            gLastRibSelect = 1;
            gLastExtendSelect = 0;
            SolidCrv_Values().thickness = 1.0;
            Cell(palette, 3);
            // The picks use y = 0 although the line lies at y = 5: in the front view, depth along
            // y does not shift the pixel.
            ClickAt(Pt3D(5, 0, 1));  // the block
            ClickAt(Pt3D(5, 0, 6));  // the line
            ClickAt(Pt3D(5, 0, 5));  // two points downwards
            ClickAt(Pt3D(5, 0, 3));
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                SolidClass* made = OfKind(SOLID_KIND_RIB);
                ASSERT_NE(made, nullptr);
                // The block gives 10 * 10 * 2 = 200 and the wall 6 long, 1 thick and 4 high (z
                // from 2 to 6) adds 24.
                EXPECT_NEAR(Volume(made), 224.0, 1e-6);
                EXPECT_EQ(made->S2, 0);
                EXPECT_EQ(block->Header.consumed, 1);
                // The wall seen from the iso corner: its end face at x = 8 on the far side.
                Show(7);
                // Taken after Show(7), since the pixel must belong to the iso view. The point is
                // halfway up the wall and half a thickness to one side of the line, so it is on
                // the wall for one side only.
                probe = PixelOf(Pt3D(8, 5.5, 4));
            });
            // A step of its own, so that the repaint asked for by Show(7) can happen before the
            // picture is taken.
            driver().OnIdle([&] {
                rib = ui::SnapshotClient(window_);
                Save(rib, "rib_made.png");
            });
            driver().KeyDown(VK_CONTROL).KeyUp(VK_CONTROL);
            driver().Move(window_, 6, 6);
            driver().OnIdle([&] {
                SolidClass* made = OfKind(SOLID_KIND_RIB);
                ASSERT_NE(made, nullptr);
                EXPECT_EQ(made->S2, 1) << "the Ctrl tap flips the side";
                // The flip mirrors the wall about the line without changing its size, so the
                // volume stays the same.
                EXPECT_NEAR(Volume(made), 224.0, 1e-6);
                flipped = ui::SnapshotClient(window_);
                Save(flipped, "rib_flipped.png");
                // More than 10 of the 25 pixels around the probe must differ, so a few stray edge
                // pixels are not enough.
                EXPECT_GT(ChangedAround(rib, flipped, probe, 2), 10) << "the wall moved";
                // The bottom face of the rib solid, seen from below.
                Show(6);
            });
            // The click on the bottom face is computed in this later step, once Show(6) has made
            // the view from below current.
            driver().OnIdle([&] {
                PopUpClass* utils2 = SolidMenus_PopUp(3);
                ASSERT_NE(utils2, nullptr);
                utils2->SetCurrentItem(0);  // Thicken
                driver().Key(VK_ESCAPE);
                Cell(SolidMenus_Palette(), 3);
                ClickAt(Pt3D(5, 5, 0));
                driver().Move(window_, 7, 7);
                driver().OnIdle([&] {
                    SolidClass* thick = OfKind(SOLID_KIND_THICKEN);
                    Save(ui::SnapshotClient(window_), "rib_thickened.png");
                    ASSERT_NE(thick, nullptr);
                    // Thickening the 10 x 10 bottom face by 1 adds 100 to the rib's 224.
                    EXPECT_NEAR(Volume(thick), 324.0, 1e-6);
                });
                driver().Key(VK_ESCAPE);
                // The first undo takes back the thickening, the second the rib.
                driver().Menu(Cmd(130, 1));
                driver().Menu(Cmd(130, 1));
                driver().OnIdle([&] {
                    const auto left = Solids();
                    ASSERT_EQ(left.size(), 1u);
                    EXPECT_EQ(left[0], block);
                    // Undoing the rib must also release the block it had consumed, not just remove
                    // the rib.
                    EXPECT_EQ(block->Header.consumed, 0);
                    EXPECT_EQ(line->IsDeleted(255), 0);
                    // Clears the modified mark so that closing the frame does not stop at a
                    // question about saving.
                    SetDocumentModified(false);
                });
                CloseFrame();
            });
        });
    });
    // Everything above is only queued until here. The steps hold the test's locals by reference,
    // which stay alive because Run() returns only after the program has ended.
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
