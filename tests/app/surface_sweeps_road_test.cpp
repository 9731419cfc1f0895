// Roads of the swept, offset and projected surfaces in the running program on the headless host:
// Window > Surfaces, the Surf cell's Tube on a line with a typed diameter of 0.5, the
// SurfUtls cell's Project of a circle onto a block along two clicked points (side view), the
// SurfFeature cell's Offset of the block's top face (top view), and Edit > Undo three times
// back to the first picture. The second road is Swept1 of a circle selected before the tool
// by two clicks, the one tests/app/real_surface_sweeps_road.sh drives in the real program
// under Xvfb (ZD_SWEEPS_REAL_PICTURE=file compares the two pictures).
#include <cmath>
#include <functional>
#include <memory>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "document/links/link_mgr.h"
#include "select/palette_tools.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_cmd_intersect.h"
#include "surfcmds/surf_cmd_offsets.h"
#include "surfcmds/surf_cmd_sweeps.h"
#include "surfcmds/surf_palette.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

// Builds surfaces with the palette's tools through queued mouse and keyboard input, then checks
// the entities, their links and the picture. The roads are nested: a step queues its input and
// then an idle step that checks the outcome, and the next tool is chosen from inside such a step,
// when the view and palettes are in their new state. ChooseFromSurfacesCell carries this on by
// taking the rest of the road as a callback. Values needed later are captured by value or held in
// a shared pointer, as the step that made them has returned by then.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class SurfaceSweepsRoad : public ProgramRoadTest {
protected:
    SurfaceSweepsRoad() : ProgramRoadTest(Options{.drawInModelWindow = true}) {}

    void ShowSurfacesPalette() {
        // Alt+W opens the menu on its first item, so two Downs reach the third; an item inserted
        // above it would shift the choice.
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
    }
    // The Surfaces palette's cell held, the pop-out's item chosen, then the step.
    void ChooseFromSurfacesCell(int16_t cell, int16_t menuId, int16_t item, const char* itemName,
                                std::function<void()> then) {
        PopUpClass* palette = SurfMenus_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(cell, &cx, &cy);
        Note("Surfaces cell", Screen(cells, cx + 15, cy + 12));
        // The button stays down while the clock moves on, which brings up the pop-out; the earlier
        // 1000 keeps this press apart from the click before it.
        driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
        // The pop-out's place is read in a step of its own, after the hold has been played.
        driver().OnIdle([=, this] {
            PopUpClass* pop = SurfMenus_PopUp(menuId);
            ASSERT_NE(pop, nullptr);
            int16_t px = 0, py = 0;
            pop->GetItemPos(item, &px, &py);
            const POINT at = Screen(Win_GetAppWindow(pop->WindowId), px + 15, py + 12);
            Note(itemName, at);
            // The button went down in the palette's window, so the moves and the release are sent
            // there too; the item's point goes from pop-out to screen to palette coordinates.
            const POINT over = Local(cells, at.x, at.y);
            driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
            driver().Release(cells, over.x, over.y);
            driver().OnIdle([=] {
                // Only an expectation, so the rest of the road still runs after a wrong choice and
                // the frame still gets closed.
                EXPECT_EQ(SurfMenus_PopUp(menuId)->GetCurrentItem(), item);
                then();
            });
        });
    }
    // A view of the model box -6 .. 6 from the orientation, drawn again.
    static void View(int16_t orientation) {
        gCurrentView->SetStandardOrientation(orientation, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        InvalidateRect(DocWindow(), nullptr, 0);
    }
    static SolidClass* AddBlock(const Pt3D& lo, const Pt3D& hi) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(lo, hi, &body).ok());
        auto* s = new SolidClass();
        s->SetKind(SOLID_KIND_BODY);
        GEI_SetEntity(s, body, 1);
        DocEntities()->Add(s);
        // Comes after the body is attached, since the face lists are made from its faces.
        s->SyncFaceLists(false);
        return s;
    }
    template <class T>
    static T* Put(T* e) {
        // The entity joins the document before it is told that it changed; the same pointer comes
        // back, so a caller can build and add in one expression.
        DocEntities()->Add(e);
        e->Changed();
        return e;
    }
    static std::vector<ASurfClass*> SurfacesOf(int kind) {
        std::vector<ASurfClass*> out;
        for (ASurfClass* s : Live<ASurfClass>())
            if (s->IsSubType(255) == kind)
                out.push_back(s);
        return out;
    }
    static int Differing(const plat::Image& a, const plat::Image& b) {
        int n = 0;
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return -1;
        // A pixel counts once however small its colour difference, so callers allow for a few
        // strays with their own limit.
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
        return n;
    }
};

TEST_F(SurfaceSweepsRoad, ATubeAProjectionAndAnOffsetThenThreeUndosBackToTheFirstPicture) {
    InstallLanguage();
    WhenStarted([&] {
        Put(new LineClass(Pt3D(-5, 3, 0), Pt3D(-1, 3, 0)));
        // Hangs over the block: it spans x 2 to 3 and y -3 to -2, inside the top face's 1 to 4 and
        // -4 to -1, so its projection along z lands wholly on that face.
        Put(new CircleClass(Pt3D(2.5, -2.5, 3), 0.5, Pt3D(0, 0, 1), Pt3D(1, 0, 0), 0, 360));
        SolidClass* block = AddBlock(Pt3D(1, -4, 0), Pt3D(4, -1, 1));
        View(3);
        ClickShaded();
        ShowSurfacesPalette();
        MoveAt(window_, 900, 800);
        driver().OnIdle([=, this] {
            // Taken with the line, the circle and the block already there, as these are added
            // directly and the three undos at the end must leave them alone.
            auto first = std::make_shared<plat::Image>(ui::SnapshotClient(window_));
            // Lies 0.15 off the line, inside the tube's radius of 0.25, so it changes only if the
            // tube itself is shaded and not just its line.
            const POINT beside = PixelOf(Pt3D(-3, 3.15, 0));
            ChooseFromSurfacesCell(1, kSurfMenu, kSurfItemTube, "Tube item", [=, this] {
                EXPECT_STREQ(PaletteTools_Running(), "SurfTool_Run");
                driver().Key('0').Key(VK_DECIMAL, ui::kNoMods, ".").Key('5').Key(VK_RETURN);
                ClickOn(Pt3D(-3, 3, 0), "the line");
                MoveAt(window_, 900, 801);
                driver().OnIdle([=, this] {
                    const std::vector<ASurfClass*> tubes = SurfacesOf(kSurfKindTube);
                    ASSERT_EQ(tubes.size(), 1u);
                    // The typed 0.5 is a diameter while the surface keeps the radius, hence half
                    // of it.
                    EXPECT_DOUBLE_EQ(tubes[0]->Dimension[0], 0.25);
                    EXPECT_GT(ChangedAround(*first, ui::SnapshotClient(window_), beside, 2), 5)
                        << "the shaded tube beside its line";
                });
                driver().Key(VK_ESCAPE);
                // Project in the side view (along x): the circle, the block, then down along z.
                driver().OnIdle([] { View(1); });
                MoveAt(window_, 900, 804);
                driver().OnIdle([=, this] {
                    ChooseFromSurfacesCell(3, kSurfUtilsMenu, 1, "Project item", [=, this] {
                        // The view looks along x, so only y and z decide where these clicks land
                        // and x can stay 0. The circle is seen edge on at z = 3.
                        ClickOn(Pt3D(0, -2.5, 3), "the circle");
                        ClickOn(Pt3D(0, -3.5, 0.5), "the block");
                        // The two points give the direction (0, 0, -3), straight down. At y = -5.5
                        // they are clear of the block, which ends at -4, and of the circle.
                        ClickOn(Pt3D(0, -5.5, 5), "first direction point");
                        ClickOn(Pt3D(0, -5.5, 2), "second direction point");
                        MoveAt(window_, 900, 802);
                        driver().OnIdle([=, this] {
                            const std::vector<ASurfClass*> nodes =
                                SurfacesOf(kSurfKindProjection);
                            ASSERT_EQ(nodes.size(), 1u);
                            ASSERT_EQ(nodes[0]->GetNumPts(), 2);
                            int32_t onTop = 0;
                            EntData* child = nullptr;
                            // Children are numbered from 1, and the loop ends at the first number
                            // without one. Those at z = 1, the block's top, are counted; at least
                            // one is enough, as a projection may also meet other faces.
                            for (int32_t n = 1; LinkMgr::GetChild(nodes[0]->Links,
                                                                  LINK_ISECT_CRVSURFPROJ, n,
                                                                  &child) && child;
                                 ++n)
                                onTop += std::fabs(child->RefPts(0).z - 1.0) < 1e-6 ? 1 : 0;
                            EXPECT_GE(onTop, 1) << "the projected circle lies on the top face";
                        });
                        driver().Key(VK_ESCAPE);
                        // Offset of the top face in the top view.
                        driver().OnIdle([] { View(3); });
                        MoveAt(window_, 900, 805);
                        driver().OnIdle([=, this] {
                            ChooseFromSurfacesCell(2, kSurfFeatureMenu, 0, "Offset item",
                                                   [=, this] {
                                // Near the face's corner, about 1.41 from the circle's centre in
                                // plan against its radius of 0.5, so the click meets the face and
                                // not a curve.
                                ClickOn(Pt3D(1.5, -3.5, 1), "the block's top face");
                                MoveAt(window_, 900, 803);
                                driver().OnIdle([=, this] {
                                    const std::vector<ASurfClass*> sheets =
                                        SurfacesOf(kSurfKindOffset);
                                    ASSERT_EQ(sheets.size(), 1u);
                                    EntData* source = nullptr;
                                    EXPECT_TRUE(LINK_GetPLink(sheets[0]->Links,
                                                              LINK_SURFACE_OFFSET, 1, &source));
                                    // The link must lead to the very block that was clicked, not
                                    // to a copy of it.
                                    EXPECT_EQ(source, block);
                                });
                                driver().Key(VK_ESCAPE);
                                // One undo for each tool used: the offset, the projection and the
                                // tube, newest first.
                                driver().Menu(Cmd(130, 1)).Menu(Cmd(130, 1)).Menu(Cmd(130, 1));
                                // The pointer returns to where it stood for the first picture, so
                                // its position adds no difference.
                                MoveAt(window_, 900, 800);
                                driver().OnIdle([=, this] {
                                    EXPECT_TRUE(SurfacesOf(kSurfKindTube).empty());
                                    EXPECT_TRUE(SurfacesOf(kSurfKindProjection).empty());
                                    EXPECT_TRUE(SurfacesOf(kSurfKindOffset).empty());
                                    EXPECT_LE(Differing(*first, ui::SnapshotClient(window_)), 20)
                                        << "the first picture again";
                                });
                                QuitWithoutSaving();
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceSweepsRoad, Swept1OfACircleSelectedBeforeByTwoClicksAsTheRealProgramDrawsIt) {
    InstallLanguage();
    WhenStarted([&] {
        // The Circles cell: a centre-point circle in the top view, then the Select tool's click
        // on its rim.
        ClickAt(tools_, 15, 157);
        // Centre at 500 and rim at 620 give a radius of 120 pixels; after the Escape the same rim
        // point is clicked again to pick the finished circle.
        ClickAt(window_, 500, 400);
        MoveAt(window_, 550, 400);
        MoveAt(window_, 600, 400);
        ClickAt(window_, 620, 400);
        driver().Key(VK_ESCAPE);
        ClickAt(window_, 620, 400);
        // The Front View key and Zoom All: the circle seen edge on.
        driver().Key('S').Key('E');
        driver().OnIdle([&] {
            ASSERT_EQ(Live<CircleClass>().size(), 1u);
            // Checked before the tool is chosen, because the sweep takes its curve from this
            // selection and no later click names it.
            EXPECT_EQ(Live<CircleClass>()[0]->Header.highlight, 1) << "the circle is selected";
            ClickShaded();
            ShowSurfacesPalette();
            driver().OnIdle([&] {
                ChooseFromSurfacesCell(1, kSurfMenu, kSurfItemSwept1, "Swept1 item", [&] {
                    // Two clicks straight up above the circle: no pick is asked for.
                    Pt3D centre;
                    Live<CircleClass>()[0]->GetPts(&centre, 0);
                    const double r = Live<CircleClass>()[0]->GetRadius();
                    // Both points share x and differ only in z, from 0.1 r to 0.5 r, so the sweep
                    // runs straight up for about 0.4 r.
                    const POINT from = PixelOf(centre + Pt3D(0.5 * r, 0, 0.1 * r));
                    const POINT to = PixelOf(centre + Pt3D(0.5 * r, 0, 0.5 * r));
                    Note("sweep start", Screen(window_, from.x, from.y));
                    Note("sweep end", Screen(window_, to.x, to.y));
                    MoveAt(window_, from.x - 4, from.y - 4);
                    ClickAt(window_, from.x, from.y);
                    MoveAt(window_, to.x - 4, to.y - 4);
                    ClickAt(window_, to.x, to.y);
                    driver().Key(VK_ESCAPE);
                    MoveAt(window_, 900, 800);
                    driver().OnIdle([=, this] {
                        // Once the command is left the sweep stays as a plain surface.
                        const std::vector<ASurfClass*> made = Live<ASurfClass>();
                        ASSERT_EQ(made.size(), 1u);
                        // Dividing by the length leaves the direction alone; a sweep straight down
                        // would give -1, and the tolerance covers clicks rounded to pixels.
                        EXPECT_NEAR(made[0]->XAxis.z / made[0]->XAxis.Length(), 1.0, 1e-3)
                            << "swept straight up";
                        double area = 0;
                        EXPECT_TRUE(GEI_GetArea(made[0], &area));
                        // Circumference times swept length. The length is read from the surface
                        // rather than taken as 0.4 r, since rounding to pixels shifts it slightly;
                        // the tolerance scales with the area because r depends on the view.
                        EXPECT_NEAR(area, 2 * 3.14159265358979 * r * made[0]->Dimension[0],
                                    1e-3 * area);
                        CompareWithGrab("ZD_SWEEPS_REAL_PICTURE", "surface_sweeps_road.png");
                    });
                    // Queued after the check, so the surface and the picture are examined while
                    // the document is still open.
                    QuitWithoutSaving();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
