// The road of the Extrude command in the running program on the headless host: a circle in the
// iso view, Shaded, Window > Solids, the palette's Profiles cell on Extrude and a click on the
// circle give a shaded cylinder; Edit > Undo takes it away again and leaves the circle.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/main_loop.h"
#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "app/win_layer.h"
#include "app/win_table.h"
#include "common/scripted_alerts.h"
#include "curves/circle_class.h"
#include "curves/tool_opts.h"
#include "display/view_palette.h"
#include "display/window_table.h"
#include "document/document.h"
#include "document/document_stream.h"
#include "document/ent_list.h"
#include "files/doc_writer.h"
#include "menus/popup_class.h"
#include "kernel/body_queries.h"
#include "model/gei_queries.h"
#include "platform/w32/user.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr double kPi = 3.14159265358979323846;

class ExtrudeRoadTest : public ShellTest {
protected:
    int Run() {
        int rc = -1;
        EXPECT_TRUE(session.Run([&] { rc = RunApplication(0, nullptr); }));
        return rc;
    }
    void CloseFrame() {
        driver().OnIdle([] {
            plat::HostEvent e;
            e.kind = plat::HostEvent::Close;
            e.window = Win_FrameWindow();
            InjectHostEvent(e);
        });
    }
    static HWND DocWindow() {
        return gAppContext && gAppContext->activeWindow >= 0
                   ? Win_GetAppWindow(gAppContext->activeWindow)
                   : nullptr;
    }
    static POINT PixelOf(const Pt3D& p) {
        int16_t x = 0, y = 0;
        gCurrentView->WorldToScreen(p.x, p.y, p.z, &x, &y);
        return {x, y};
    }
    static std::vector<SolidClass*> Solids() {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()); s && s->IsDeleted(255) == 0)
                out.push_back(s);
        return out;
    }
    static double Volume(SolidClass* solid) {
        double record[kMassRecordSize] = {};
        GEI_MassProperties(solid, record);
        return record[0];
    }
    static int ChangedAround(const plat::Image& a, const plat::Image& b, POINT at, int half) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
    HWND window_ = nullptr;
};

TEST_F(ExtrudeRoadTest, ACircleExtrudedFromTheProfilesCellAndUndone) {
    InstallLanguage();
    plat::Image empty, shaded, undone;
    POINT top{0, 0};
    CircleClass* circle = nullptr;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        circle = new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1));
        DocEntities()->Add(circle);
        // The document of the road, for driving the real program with it.
        if (const char* d = std::getenv("ZD_ROAD_PICTURES")) {
            const std::string file = std::string(d) + "/circle.zd";
            if (DocumentStream* s = STRM_OpenFile(STRM_BINARY_DOCUMENT, STRM_MODE_WRITE,
                                                  file.c_str(), nullptr, 1))
                FILE_WriteDocument(nullptr, 0, s, STRM_BINARY_DOCUMENT);
        }
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            PopUpClass* profiles = SolidMenus_PopUp(1);
            ASSERT_NE(profiles, nullptr);
            ASSERT_EQ(profiles->GetNumItems(), kSolidProfileCount);
            // The pop-out's Extrude item chosen, along the profile's normal 3 long.
            profiles->SetCurrentItem(1);
            gLastExtrudeSelect = 1;
            SolidCrv_Values().length = 3.0;
            HWND cells = Win_GetAppWindow(palette->WindowId);
            int16_t cx = 0, cy = 0;
            palette->GetItemPos(1, &cx, &cy);
            empty = ui::SnapshotClient(window_);
            driver().Click(cells, cx + 15, cy + 12);
            const POINT on = PixelOf(Pt3D(2, 0, 0));
            driver().Move(window_, on.x, on.y).Click(window_, on.x, on.y);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                EXPECT_EQ(Solids()[0]->GetKind(), SOLID_KIND_EXTRUDE);
                EXPECT_NEAR(Volume(Solids()[0]), kPi * 4.0 * 3.0, 1e-6);
                top = PixelOf(Pt3D(0, 0, 3));
                shaded = ui::SnapshotClient(window_);
                if (const char* d = std::getenv("ZD_ROAD_PICTURES")) {
                    empty.SavePng(std::string(d) + "/extrude_empty.png");
                    shaded.SavePng(std::string(d) + "/extrude_shaded.png");
                }
                EXPECT_GT(ChangedAround(empty, shaded, top, 3), 40) << "the cylinder is drawn";
            });
            driver().Key(VK_ESCAPE);
            driver().Menu(Cmd(130, 1));
            driver().OnIdle([&] {
                EXPECT_TRUE(Solids().empty());
                EXPECT_EQ(circle->IsDeleted(255), 0) << "the circle stays";
                undone = ui::SnapshotClient(window_);
                EXPECT_EQ(ChangedAround(empty, undone, top, 3), 0) << "Undo clears it";
                // The circle was put in without a command: closing does not ask about it.
                SetDocumentModified(false);
            });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
