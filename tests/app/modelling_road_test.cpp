// The whole modelling road in the running program on the headless host, one script with a
// check after each step: a block by its corners and a sphere on its corner from the Solids
// palette, both selected with the Select tool (click, Shift-click) and subtracted by the
// features cell, a circle from the Tools palette extruded by the profiles cell; Undo back to the
// empty document and Redo to the end; Save As, Close and Open give the same model and picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/tool_opts.h"
#include "prefs/grid_prefs_group.h"
#include "solidcmds/prim_cmd_sphere.h"
#include "solidcmds/solid_crv.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr UINT kEditUndo = Cmd(130, 1);
constexpr UINT kEditRedo = Cmd(130, 2);
constexpr double kPi = 3.14159265358979323846;
int CellY(int cell) { return 1 + cell * 24 + 12; }

// What the model shows: each live, displayed solid's kind and volume, and the circles.
struct ModelState {
    std::vector<std::pair<int, double>> solids;
    int circles = 0;
    int hiddenSolids = 0;
};

class ModellingRoadTest : public ProgramRoadTest {
protected:
    ModellingRoadTest() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static std::vector<SolidClass*> Shown() {
        std::vector<SolidClass*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<SolidClass*>(n->GetEnt()); s && s->IsDisplayable())
                out.push_back(s);
        return out;
    }
    static ModelState State() {
        ModelState m;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
            EntData* e = n->GetEnt();
            if (!e || e->IsDeleted(255))
                continue;
            if (auto* s = dynamic_cast<SolidClass*>(e)) {
                if (s->IsDisplayable())
                    m.solids.emplace_back(s->GetKind(), Volume(s));
                else
                    ++m.hiddenSolids;
            } else if (e->IsType(QEN_CIRCLE) && e->IsDisplayable()) {
                ++m.circles;
            }
        }
        return m;
    }
    // The same solids and volumes within 1e-9; a feature's kind and 16 stand for one solid
    // before and after the main loop flattened it (primitives keep their kinds).
    static void ExpectSame(const ModelState& want, const ModelState& got, const char* where) {
        SCOPED_TRACE(where);
        ASSERT_EQ(got.solids.size(), want.solids.size());
        auto flat = [](int k) { return (k < 100 || k >= 200) ? 16 : k; };
        for (size_t i = 0; i < want.solids.size(); ++i) {
            EXPECT_EQ(flat(got.solids[i].first), flat(want.solids[i].first)) << i;
            EXPECT_NEAR(got.solids[i].second, want.solids[i].second, 1e-9) << i;
        }
        EXPECT_EQ(got.circles, want.circles);
    }
    // Holds a palette cell until its pop-out opens and slides to the item.
    void ChooseItem(HWND cells, int16_t cell, int item) {
        int16_t cx = 0, cy = 0;
        SolidMenus_Palette()->GetItemPos(cell, &cx, &cy);
        const int x = cx + 30 + 1 + item * 30 + 15, y = cy + 12;
        driver()
            .Press(cells, cx + 15, y)
            .Advance(300)
            .Move(cells, x, y)
            .Move(cells, x + 1, y)
            .Release(cells, x + 1, y);
    }
};

TEST_F(ModellingRoadTest, PrimitivesABooleanAnExtrusionUndoRedoAndAFileRoundTrip) {
    InstallLanguage();
    const std::string path = dir.file("road.zd");
    // Each step's model and picture, in order: the empty document, the block, the sphere, the
    // subtraction, the circle and the extrusion.
    constexpr int kLast = 5;
    std::vector<ModelState> states;
    std::vector<plat::Image> pictures;
    const Pt3D corner(2, 2, 2);  // the block's far top corner
    // The sphere's centre: the block's far bottom corner, where a click lands on the work plane.
    const Pt3D centre(2, 2, 0);
    double blockVolume = 0.0;
    POINT blockTop{0, 0}, sphereOut{0, 0};
    // The pictures are taken with nothing selected (as after a click on empty space), so that
    // the steps Undo and Redo bring back compare with them.
    auto record = [&](const char* where) {
        driver().OnIdle([&] {
            gSelect->DeselectAll(1);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().OnIdle([&, where] {
            SCOPED_TRACE(where);
            states.push_back(State());
            pictures.push_back(ui::SnapshotClient(window_));
            SavePicture(pictures.back(), "road_" + std::to_string(states.size() - 1) + ".png");
        });
    };
    std::function<void()> afterSelection = [&] {
        PopUpClass* palette = SolidMenus_Palette();
        HWND cells = Win_GetAppWindow(palette->WindowId);
        ChooseItem(cells, 2, 1);
        driver().Move(window_, 5, 5);
        driver().OnIdle([&] {
            const std::vector<SolidClass*> shown = Shown();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0]->GetKind(), SOLID_KIND_SUBTRACT);
            // An eighth of the sphere lies inside the block.
            EXPECT_NEAR(Volume(shown[0]), blockVolume - kPi / 6.0, 1e-6);
            EXPECT_EQ(gSelect->GetCount(), 0);
        });
        driver().Key(VK_ESCAPE);  // the tool's pass ends: no feedback left in the picture
        record("subtract");
        driver().OnIdle([&] {
            EXPECT_EQ(ChangedAround(pictures[1], pictures[3], sphereOut, 2), 0)
                << "the sphere is gone";
        });

        // 4. A circle by the Tools palette's circles cell, then extruded by the profiles cell.
        PopUpClass* tools = PopUp_MainToolPalette();
        HWND toolCells = Win_GetAppWindow(tools->WindowId);
        const Pt3D centre(-1, -3, 0);
        driver().Click(toolCells, 15, CellY(3));
        ClickAt(centre);
        driver().Move(window_, PixelOf(centre + Pt3D(0.5, 0, 0)).x,
                      PixelOf(centre + Pt3D(0.5, 0, 0)).y);
        ClickAt(centre + Pt3D(1, 0, 0));
        driver().OnIdle([&] {
            EXPECT_EQ(State().circles, 1);
            gLastExtrudeSelect = 1;
            SolidCrv_Values().length = 3.0;
        });
        driver().Key(VK_ESCAPE);  // the tool's pass ends: no feedback left in the picture
        record("circle");
        ChooseItem(cells, 1, 1);
        ClickAt(centre + Pt3D(1, 0, 0));
        driver().Move(window_, 5, 5);
        driver().OnIdle([&] {
            const std::vector<SolidClass*> shown = Shown();
            ASSERT_EQ(shown.size(), 2u);
            EXPECT_EQ(shown[1]->GetKind(), SOLID_KIND_EXTRUDE);
            double radius = 0.0;
            for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
                if (auto* c = dynamic_cast<CircleClass*>(n->GetEnt()); c && !c->IsDeleted(255))
                    radius = c->GetRadius();
            EXPECT_NEAR(radius, 1.0, 0.05);
            EXPECT_NEAR(Volume(shown[1]), kPi * radius * radius * 3.0, 1e-6);
        });
        driver().Key(VK_ESCAPE);  // the tool's pass ends: no feedback left in the picture
        record("extrusion");

        // 5. Undo back to the empty document, each step giving the state before; then Redo.
        for (int step = kLast; step >= 1; --step) {
            driver().Menu(kEditUndo);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&, step] {
                const std::string where = "undo to step " + std::to_string(step - 1);
                if (const char* d = std::getenv("ZD_ROAD_PICTURES"))
                    ui::SnapshotClient(window_).SavePng(std::string(d) + "/undo_" + std::to_string(step - 1) + ".png");
                ExpectSame(states[static_cast<size_t>(step - 1)], State(), where.c_str());
                EXPECT_EQ(ui::CompareImagesWithin(pictures[static_cast<size_t>(step - 1)],
                                                  ui::SnapshotClient(window_), 8, 400),
                          "")
                    << where;
            });
        }
        for (int step = 1; step <= kLast; ++step) {
            driver().Menu(kEditRedo);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&, step] {
                const std::string where = "redo to step " + std::to_string(step);
                ExpectSame(states[static_cast<size_t>(step)], State(), where.c_str());
            });
        }

        // 6. Save As, Close, Open: the same model. (The Boolean's used-up inputs, which the
        // flattened result no longer links, are not written, so the open has nothing to tell.)
        driver().OnIdle([&] {
            EXPECT_EQ(ui::CompareImagesWithin(pictures[kLast], ui::SnapshotClient(window_), 8, 400),
                      "");
            session.dialogs().ScriptSave(path);
        });
        driver().Menu(Cmd(129, 6));
        driver().Menu(Cmd(129, 4));
        driver().Menu(Cmd(129, 1));
        driver().OnIdle([&] {
            session.dialogs().ScriptOpen(path);
        });
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5);
        driver().Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            const ModelState reopened = State();
            ExpectSame(states[kLast], reopened, "reopened");
            gCurrentView->SetStandardOrientation(7, 0);
            gCurrentView->SetViewWindow(-5, -5, -5, 5, 5, 5);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().OnIdle([&] {
            const plat::Image reopened = ui::SnapshotClient(window_);
            SavePicture(reopened, "reopened.png");
            // The bodies read back are faceted afresh: outlines may fall a pixel apart.
            EXPECT_EQ(ui::CompareImagesWithin(pictures[kLast], reopened, 8, 1000), "");
        });
        CloseFrame();
    };
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        // Ambiguous clicks take the entity made last, without the chooser.
        PREFS_GetSelectGroup()->SetAmbPopup(0);
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-5, -5, -5, 5, 5, 5);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        int16_t sx = 0, sy = 0;
        ASSERT_NE(gViewPalette, nullptr);
        gViewPalette->GetItemPos(7, &sx, &sy);
        driver().Click(Win_GetAppWindow(gViewPalette->WindowId), sx + 15, sy + 12);
        driver().Menu(Cmd(138, kSolidsWindowSlot));
        record("empty");
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            PopUpClass* tools = PopUp_MainToolPalette();
            ASSERT_NE(tools, nullptr);
            HWND toolCells = Win_GetAppWindow(tools->WindowId);
            PopUpClass* primitives = SolidMenus_PopUp(0);
            ASSERT_NE(primitives, nullptr);
            blockTop = PixelOf(Pt3D(1, 0.5, 2));
            // Inside the sphere's outline, away from the block (ambiguous clicks take the
            // sphere anyway: it is the newer entity).
            const POINT c = PixelOf(centre), b = PixelOf(Pt3D(1, 1, 1));
            const double len = std::hypot(c.x - b.x, c.y - b.y);
            const POINT r = PixelOf(centre + Pt3D(0, 0, 1));
            const double radius = std::hypot(r.x - c.x, r.y - c.y);
            sphereOut = {static_cast<LONG>(std::lround(c.x + (c.x - b.x) / len * 0.6 * radius)),
                         static_cast<LONG>(std::lround(c.y + (c.y - b.y) / len * 0.6 * radius))};

            // 1. The Block by its corners.
            primitives->SetCurrentItem(2);
            driver().Click(cells, 15, 13);
            ClickAt(Pt3D(0, 0, 0));
            driver().Move(window_, PixelOf(Pt3D(1, 1, 0)).x, PixelOf(Pt3D(1, 1, 0)).y);
            ClickAt(Pt3D(2, 2, 0));
            driver().Move(window_, PixelOf(Pt3D(2, 2, 1)).x, PixelOf(Pt3D(2, 2, 1)).y);
            ClickAt(corner);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0]->GetKind(), 122);
                blockVolume = Volume(shown[0]);
                EXPECT_NEAR(blockVolume, 8.0, 0.5) << "corners picked to the pixel";
            });
            driver().Key(VK_ESCAPE);  // the tool's pass ends: no feedback left in the picture
            record("block");
            driver().OnIdle([&] {
                EXPECT_GT(ChangedAround(pictures[0], pictures[1], blockTop, 3), 40) << "shaded";
            });

            // 2. The Sphere on the block's bottom corner.
            driver().OnIdle([&] { PrimCmd_SetSphereDiameter(2.0); });
            // The pop-out of the primitives cell, held and slid to Sphere, as a user chooses.
            driver().Advance(1000);
            ChooseItem(cells, 0, 0);
            ClickAt(centre);
            driver().Move(window_, 5, 5);
            driver().OnIdle([&] {
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 2u);
                EXPECT_EQ(shown[1]->GetKind(), 100);
                EXPECT_NEAR(Volume(shown[1]), 4.0 / 3.0 * kPi, 1e-6);
            });
            driver().Key(VK_ESCAPE);  // the tool's pass ends: no feedback left in the picture
            record("sphere");
            driver().OnIdle([&] {
                EXPECT_GT(ChangedAround(pictures[1], pictures[2], sphereOut, 2), 10) << "shaded";
            });

            // 3. The Select tool: a click on the block's top face, a Shift-click on the
            // sphere; the features cell on Subtract takes them (block minus sphere).
            driver().Click(toolCells, 15, CellY(0));
            driver().Move(window_, blockTop.x, blockTop.y).Click(window_, blockTop.x, blockTop.y);
            driver().KeyDown(VK_SHIFT)
                .Move(window_, sphereOut.x, sphereOut.y)
                .Click(window_, sphereOut.x, sphereOut.y)
                .KeyUp(VK_SHIFT);
            driver().OnIdle([&] {
                ASSERT_EQ(gSelect->GetCount(), 2);
                // The steps after the selection are queued once everything before ran.
                afterSelection();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}


}  // namespace
}  // namespace zdtest
