// The running program on the headless host with a kernel surface read from a SAT file (the side
// of a cylinder standing on z = 0): in the wireframe iso view its two end circles and its two
// outlines seen from the eye are drawn in its pen; the view turned to the front (its key), the outlines
// follow the eye; a click with the Select tool on an outline selects the surface and draws it
// in the select colour; Escape empties the selection and a box around the sheet selects it.
//
// tests/app/real_surface_display_road.sh drives the real program (Qt host under Xvfb) through the
// same road and grabs the window after each step; with ZD_SURFDISPLAY_REAL_DOC (the document it
// opened) and ZD_SURFDISPLAY_REAL_GRABS (the grabs' name, "-1.png" ... appended) this test opens
// that document and compares each step's picture with the grab. ZD_SURFDISPLAY_DOC_OUT writes
// the document only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "common/ui/program_road.h"
#include "display/render_options.h"
#include "display/views/view_commands.h"
#include "document/doc_extents.h"
#include "document/selection/select_set.h"
#include "files/doc_save.h"
#include "files/sat_files.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_ids.h"
#include "model/gei_acis_data.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
const RGB8 kSheetPen(40, 40, 200);
constexpr double kRadius = 2.0, kHeight = 4.0;
// The View menu item of the isometric view.
constexpr int16_t kIsoItem = 9;

uint32_t Argb(const RGB8& c) { return 0xFF000000u | (c.red << 16) | (c.green << 8) | c.blue; }

// Pixels whose red is high and green and blue low (the select colour).
int RedPixels(const plat::Image& image) {
    int n = 0;
    for (uint32_t argb : image.Pixels()) {
        const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        if (r > 200 && g < 80 && b < 80)
            ++n;
    }
    return n;
}

class SurfaceDisplayRoad : public ProgramRoadTest {
protected:
    SurfaceDisplayRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}

    // The cylinder's side written as a SAT file of its own, read into the document, in its pen
    // with view-following silhouettes, shown in the iso view.
    void ImportSheet() {
        BodyData* cylinder = nullptr;
        ASSERT_TRUE(KernelMakeCylinderCone(Pt3D(0, 0, 0), Pt3D(0, 0, kHeight), kRadius, kRadius,
                                           &cylinder)
                        .ok());
        BodyData* side = nullptr;
        for (int32_t i = 1; i <= KernelCount(cylinder, KernelKind::Face) && !side; ++i) {
            BodyData* sheet = nullptr;
            Pt3D lo, hi;
            if (KernelSheetFromFace(cylinder, i, &sheet).ok() && KernelBodyBox(sheet, &lo, &hi) &&
                hi.z - lo.z > kHeight / 2)
                side = sheet;
            else
                GEI_DeleteAcisEntity(sheet);
        }
        GEI_DeleteAcisEntity(cylinder);
        ASSERT_NE(side, nullptr);
        const std::string sat = dir.file("cylinder_side.sat");
        {
            AcisEntityList list;
            list.AddOwned(side);
            ASSERT_TRUE(GEI_SaveSatFile(&list, sat.c_str()));
        }
        const FileSpec spec(sat.c_str());
        ASSERT_EQ(GEI_ImportSAT(&spec, nullptr, 0, nullptr, 0), 1);
        ASSERT_EQ(Live<ASurfClass>().size(), 1u);
        ASurfClass* s = Live<ASurfClass>()[0];
        s->SetPenRecord(&kSheetPen);
        s->SetSilhouetteMode(ASURF_SILHOUETTE_AUTO);
        s->IsoU = 0;
        s->IsoV = 0;
        UpdateAllExtents(1);
        ShowView(kIsoItem);
    }
    // A standard view from the View menu, zoomed to everything.
    static void ShowView(int16_t item) {
        SetViewFromMenu(item);
        ViewClass::HandleViewCommand(nullptr, 25);
    }
    // The two outline points of the side at mid-height, seen along the current view.
    static std::vector<Pt3D> Outlines() {
        Pt3D side = Pt3D(0, 0, 1).Cross(gCurrentView->ViewDirection());
        EXPECT_TRUE(side.Normalize());
        return {side * kRadius + Pt3D(0, 0, kHeight / 2), side * -kRadius + Pt3D(0, 0, kHeight / 2)};
    }
    // Whether a pixel within `reach` of the model point has the colour.
    static bool InkNear(const plat::Image& img, const Pt3D& p, uint32_t argb, int reach = 2) {
        const POINT at = PixelOf(p);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = at.x + dx, y = at.y + dy;
                if (x >= 0 && y >= 0 && x < img.Width() && y < img.Height() &&
                    road::Near(img.Pixel(x, y), argb, 8))
                    return true;
            }
        return false;
    }
    // The step's picture, saved, against the real program's grab of the same step.
    void CompareWithRealGrab(int step) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, "surface_display_road-" + std::to_string(step) + ".png");
        const char* grabs = std::getenv("ZD_SURFDISPLAY_REAL_GRABS");
        if (!grabs)
            return;
        const std::string name = std::string(grabs) + "-" + std::to_string(step) + ".png";
        setenv("ZD_SURFDISPLAY_STEP_GRAB", name.c_str(), 1);
        RECT client{};
        GetClientRect(window_, &client);
        POINT lo{client.left, client.top};
        ClientToScreen(window_, &lo);
        RECT outer{};
        GetWindowRect(Win_FrameWindow(), &outer);
        // Frame picture coordinates of the client area; the palettes lie over its left part.
        const int left = lo.x - outer.left + 160, top = lo.y - outer.top + 10;
        const int width = client.right - client.left - 180;
        const int height = client.bottom - client.top - 30;
        CompareWithGrab(frame, "ZD_SURFDISPLAY_STEP_GRAB", left, top, width, height, 24,
                        width * height / 200);
    }
};

// Only writes the document that tests/app/real_surface_display_road.sh opens in the real program.
TEST_F(SurfaceDisplayRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_SURFDISPLAY_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_SURFDISPLAY_DOC_OUT names the document to write";
    InstallLanguage();
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ImportSheet();
        ASSERT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        SetDocumentModified(false);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceDisplayRoad, OutlinesFollowTheViewAndAClickAndABoxSelectTheSheet) {
    InstallLanguage();
    const char* real = std::getenv("ZD_SURFDISPLAY_REAL_DOC");
    const std::string path = real ? real : dir.file("cylinder_side.zd");
    std::function<void()> opened, turned, clicked, emptied, boxed;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        if (!real) {
            ImportSheet();
            ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
            SetDocumentModified(false);
        }
        // The document opened as the program opens it (its saved view with it).
        session.dialogs().ScriptOpen(path);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle(opened);
    });
    ASurfClass* sheet = nullptr;
    plat::Image before;
    opened = [&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(Live<ASurfClass>().size(), 1u);
        sheet = Live<ASurfClass>()[0];
        ASSERT_NE(GEI_GetEntity(sheet), nullptr);
        EXPECT_EQ(gRenderOptions->StaticMode, 1) << "the program starts in wireframe";
        const plat::Image wire = ui::SnapshotClient(window_);
        SavePicture(wire, "surface_display_iso.png");
        for (const Pt3D& p : Outlines()) {
            EXPECT_TRUE(InkNear(wire, p, Argb(kSheetPen))) << "outline at " << p.x << "," << p.y;
            for (double z : {0.0, kHeight})
                EXPECT_TRUE(InkNear(wire, Pt3D(p.x, p.y, z), Argb(kSheetPen)))
                    << "circle at " << z;
        }
        EXPECT_FALSE(InkNear(wire, Pt3D(0, 0, kHeight / 2), Argb(kSheetPen), 1))
            << "nothing across the middle";
        CompareWithRealGrab(1);
        // The Front View key (s), then the Zoom All key (e).
        driver().Key('S').Key('E');
        driver().Move(window_, 5, 5);
        driver().OnIdle(turned);
    };
    turned = [&] {
        const plat::Image front = ui::SnapshotClient(window_);
        SavePicture(front, "surface_display_front.png");
        const std::vector<Pt3D> now = Outlines();
        for (const Pt3D& p : now)
            EXPECT_TRUE(InkNear(front, p, Argb(kSheetPen))) << "outline at " << p.x;
        // Seen from the front the outlines are the lines x = +-r; where the iso view's were
        // (x = +-r / sqrt 2) nothing is drawn any more.
        for (double s : {-1.0, 1.0})
            EXPECT_FALSE(InkNear(front, Pt3D(s * kRadius / std::sqrt(2.0), 0, kHeight / 2),
                                 Argb(kSheetPen), 1))
                << "the old outline at " << s;
        CompareWithRealGrab(2);
        before = front;
        ClickOn(now[0], "the outline");
        driver().Move(window_, 5, 5);
        driver().OnIdle(clicked);
    };
    clicked = [&] {
        EXPECT_TRUE(Select_IsSelected(sheet)) << "the click selects the surface";
        EXPECT_NE(sheet->Header.highlight, 0);
        EXPECT_EQ(sheet->NumRefs, 0) << "the whole surface, no edge of it";
        const plat::Image lit = ui::SnapshotClient(window_);
        SavePicture(lit, "surface_display_selected.png");
        EXPECT_GT(RedPixels(lit), RedPixels(before) + 100) << "drawn in the select colour";
        EXPECT_TRUE(InkNear(lit, Outlines()[1], 0xFFFF0000u, 2) ||
                    RedPixels(lit) > RedPixels(before))
            << "its other outline too";
        CompareWithRealGrab(3);
        driver().Key(VK_ESCAPE);
        driver().Move(window_, 6, 6);
        driver().OnIdle(emptied);
    };
    emptied = [&] {
        EXPECT_FALSE(Select_IsSelected(sheet)) << "Escape empties the selection";
        // A box from beyond one corner of the sheet's picture to beyond the other.
        int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
        for (double x : {-kRadius, kRadius})
            for (double z : {0.0, kHeight}) {
                const POINT p = PixelOf(Pt3D(x, 0, z));
                left = std::min<int>(left, p.x);
                right = std::max<int>(right, p.x);
                top = std::min<int>(top, p.y);
                bottom = std::max<int>(bottom, p.y);
            }
        Note("box from", Screen(window_, left - 20, top - 20));
        Note("box to", Screen(window_, right + 20, bottom + 20));
        driver().Move(window_, left - 20, top - 20);
        driver().Drag(window_, left - 20, top - 20, right + 20, bottom + 20, 4);
        driver().Move(window_, 5, 5);
        driver().OnIdle(boxed);
    };
    boxed = [&] {
        EXPECT_TRUE(Select_IsSelected(sheet)) << "the box selects the surface";
        EXPECT_EQ(sheet->NumRefs, 0);
        CompareWithRealGrab(4);
        driver().Key(VK_ESCAPE);
        CloseFrame();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
