// The assembly roads in the running program, driven through the screen points and keys that
// tests/app/real_assembly_road.sh gives the real program under Xvfb: Window > Solids through
// the keyboard, the iso view zoomed in five times and shaded, two blocks by their corners from
// the primitives cell, Window > Assembly through the keyboard, then
//  - Mate: the Mate cell, a click on the top face of each block: the first block's copy stands
//    turned over on the second's top, the first block hidden; 5 typed in the entry bar lifts
//    the copy by 5; Ctrl+Z twice gives back the two blocks and their picture;
//  - Align: the Align cell, a click on the top face of each block: the copy's top lies in the
//    plane of the second block's top, its height kept; Ctrl+Z gives the blocks back.
// The frame's pictures after the mate and after the undo are compared with the real program's
// grabs named by ZD_ASSEMBLY_REAL_MATED and ZD_ASSEMBLY_REAL_UNDONE; ZD_ROAD_PICTURES=folder
// writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "asmcmds/asm_tools.h"
#include "base/document_units.h"
#include "common/ui/program_road.h"
#include "display/views/view_palette.h"
#include "input/message_line.h"
#include "model/gei_entity.h"
#include "model/gei_queries.h"
#include "solidcmds/solid_tools.h"

namespace zdtest {
namespace {

using namespace w32;

// The screen points of the script (a 1920 x 1080 screen, the frame at its top left corner).
constexpr POINT kSelectCell{15, 84}, kPrimitivesCell{55, 84}, kShadedCell{315, 403};
constexpr POINT kCylinderItem{175, 84};
constexpr POINT kAside{1500, 900};
constexpr int kZooms = 5;
// The iso view zoomed in five times: the first block from (0, 0, 0) to (2, 2, 2), the second
// from (3, -3, 0) to (5, -1, 1); (1, 1, 2) and (4, -2, 1) on their top faces.
const Pt3D kFirstLo(0, 0, 0), kFirstHi(2, 2, 2);
const Pt3D kSecondLo(3, -3, 0), kSecondHi(5, -1, 1);
const Pt3D kOnFirstTop(1, 1, 2), kOnSecondTop(4, -2, 1);
// What the grabs are compared over: the drawing area right of the palettes, above the bar.
constexpr int kLeft = 400, kTop = 250, kWidth = 1100, kHeightPx = 600;

struct Box {
    Pt3D lo, hi;
};

class AssemblyRealRoad : public ProgramRoadTest {
protected:
    AssemblyRealRoad() : ProgramRoadTest(Options{.inchPerPixel = true}) {}

    static Box Extents(EntData* s) {
        std::vector<Pt3D> pts(64);
        int32_t n = 0;
        Box b;
        EXPECT_EQ(GEI_GetVertexPositions(s, pts.data(), 64, &n), 1);
        if (n <= 0)
            return b;
        b.lo = b.hi = pts[0];
        for (int32_t i = 0; i < n; ++i) {
            const Pt3D& p = pts[i];
            b.lo = Pt3D(std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z));
            b.hi = Pt3D(std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z));
        }
        return b;
    }
    // The box of a solid's body (for round solids, whose vertices do not reach their extents).
    static Box BodyBox(EntData* s) {
        Box b;
        b.lo = Pt3D(1e30, 1e30, 1e30);
        b.hi = Pt3D(-1e30, -1e30, -1e30);
        EXPECT_NE(GEI_GetBoundingBox(s, 0, &b.lo, &b.hi), nullptr);
        return b;
    }
    static SolidClass* LastAssembly() {
        SolidClass* out = nullptr;
        for (SolidClass* s : Solids())
            if (s->GetKind() == SOLID_KIND_ASSEMBLY && s->IsDisplayable())
                out = s;
        return out;
    }
    static std::vector<SolidClass*> Shown() {
        std::vector<SolidClass*> out;
        for (SolidClass* s : Solids())
            if (s->IsDisplayable())
                out.push_back(s);
        return out;
    }
    void Key(int vk, unsigned mods = ui::kNoMods) { driver().Key(vk, mods); }
    // The end of a step: the tool's pass ended, the Select tool, the selection emptied.
    void EndStep() {
        Key(VK_ESCAPE);
        ClickAt(tools_, kSelectCell.x, kSelectCell.y);
        Key(VK_ESCAPE);
        MoveAt(window_, kAside.x, kAside.y);
    }
    // A block by two corners on the work plane and its height above the second.
    void Block(const Pt3D& lo, const Pt3D& hi, const char* name) {
        driver().Advance(1000);
        ClickAt(cells_, kPrimitivesCell.x, kPrimitivesCell.y);
        const std::string n(name);
        ClickOn(lo, (n + " corner 1").c_str());
        ClickOn(Pt3D(hi.x, hi.y, lo.z), (n + " corner 2").c_str());
        ClickOn(hi, (n + " height").c_str());
        EndStep();
    }
    // A cylinder by its axis on the work plane, chosen on the primitives cell's pop-out (radius
    // 1, the first run's size).
    void Cylinder(const Pt3D& a, const Pt3D& b, const char* name) {
        driver().Advance(1000);
        ChooseAt(cells_, kPrimitivesCell, kCylinderItem);
        const std::string n(name);
        ClickOn(a, (n + " axis start").c_str());
        ClickOn(b, (n + " axis end").c_str());
        EndStep();
    }
    // Window > Solids and the shaded iso view zoomed in.
    void SolidsInShadedIso() {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
        MoveAt(window_, 900, 500);
        driver().Key('F');
        for (int i = 0; i < kZooms; ++i)
            driver().Key(VK_OEM_6, ui::kNoMods, "]");
        ClickAt(Win_GetAppWindow(gViewPalette->WindowId), kShadedCell.x, kShadedCell.y);
    }
    // Window > Assembly: the row after Solids.
    void ShowAssemblyPalette() {
        driver().Key('W', ui::kAlt);
        for (int i = 0; i < 4; ++i)
            driver().Key(VK_DOWN);
        driver().Key(VK_RETURN);
    }
    // A cell of the Assembly palette (shown by now).
    void AssemblyCell(int16_t item, const char* name) {
        PopUpClass* palette = AssemblyMenu_Palette();
        ASSERT_NE(palette, nullptr);
        ASSERT_TRUE(IsWindowVisible(Win_GetAppWindow(palette->WindowId)));
        const POINT p = ItemOnScreen(palette, item);
        Note(name, p);
        driver().Advance(1000);
        ClickAt(Win_GetAppWindow(palette->WindowId), p.x, p.y);
    }
    static void CompareFrame(const char* file, const char* variable) {
        const plat::Image frame = ui::Snapshot(Win_FrameWindow());
        SavePicture(frame, file);
        CompareWithGrab(frame, variable, kLeft, kTop, kWidth, kHeightPx, 16, 60);
    }
    // Window > Solids, the shaded iso view, the two blocks; their boxes and picture kept.
    void TwoBlocks(std::function<void()> then) {
        SolidsInShadedIso();
        driver().OnIdle([this, then] {
            cells_ = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
            Block(kFirstLo, kFirstHi, "first block");
            Block(kSecondLo, kSecondHi, "second block");
            driver().OnIdle([this] {
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 2u);
                first_ = Extents(shown[0]);
                second_ = Extents(shown[1]);
                // The corners on the work plane's grid, the heights as clicked.
                EXPECT_NEAR(first_.lo.x, 0.0, 1e-9);
                EXPECT_NEAR(first_.hi.y, 2.0, 1e-9);
                EXPECT_NEAR(first_.hi.z, 2.0, 0.05);
                EXPECT_NEAR(second_.lo.x, 3.0, 1e-9);
                EXPECT_NEAR(second_.hi.z, 1.0, 0.05);
            });
            driver().OnIdle([this] { blocks_ = ui::SnapshotClient(window_); });
            ShowAssemblyPalette();
            driver().OnIdle(then);
        });
    }

    HWND cells_ = nullptr;
    Box first_, second_;
    plat::Image blocks_;
};

TEST_F(AssemblyRealRoad, MateStandsTheFirstBlockOnTheSecondTheOffsetLiftsItAndUndoTakesItBack) {
    InstallLanguage();
    WhenStarted([&] {
        TwoBlocks([&] {
            AssemblyCell(kAssemblyMate, "Mate cell");
            {
                ClickOn(kOnFirstTop, "first block's top");
                ClickOn(kOnSecondTop, "second block's top");
                MoveAt(window_, kAside.x, kAside.y);
            }
            driver().OnIdle([&] {
                SolidClass* assembly = LastAssembly();
                ASSERT_NE(assembly, nullptr);
                ASSERT_EQ(Shown().size(), 2u) << "the first block hidden, its copy shown";
                const Box b = Extents(assembly);
                // Turned over onto the second block's top, its size kept.
                EXPECT_NEAR(b.lo.z, second_.hi.z, 1e-9);
                EXPECT_NEAR(b.hi.z - b.lo.z, first_.hi.z - first_.lo.z, 1e-9);
                EXPECT_NEAR(b.hi.x - b.lo.x, 2.0, 1e-9);
                EXPECT_NEAR(b.hi.y - b.lo.y, 2.0, 1e-9);
                // The picked points meet: the first top's point lies on the second's top.
                EXPECT_NE(ui::CompareImagesWithin(blocks_, ui::SnapshotClient(window_), 8, 200),
                          "");
                CompareFrame("assembly_real_mated.png", "ZD_ASSEMBLY_REAL_MATED");
            });
            driver().Key('5').Key(VK_RETURN);
            driver().OnIdle([&] {
                SolidClass* assembly = LastAssembly();
                ASSERT_NE(assembly, nullptr);
                EXPECT_NEAR(Extents(assembly).lo.z,
                            second_.hi.z + UnitsToInches(5.0, GetCurrentUnit()), 1e-9);
            });
            EndStep();
            Key('Z', ui::kCtrl);
            Key('Z', ui::kCtrl);
            MoveAt(window_, kAside.x, kAside.y);
            driver().OnIdle([&] {
                EXPECT_EQ(LastAssembly(), nullptr);
                ASSERT_EQ(Shown().size(), 2u);
                Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
            });
            driver().OnIdle([&] {
                EXPECT_EQ(ui::CompareImagesWithin(blocks_, ui::SnapshotClient(window_), 8, 200), "");
                CompareFrame("assembly_real_undone.png", "ZD_ASSEMBLY_REAL_UNDONE");
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(AssemblyRealRoad, AlignLaysTheFirstBlocksTopInThePlaneOfTheSecondsAndUndoTakesItBack) {
    InstallLanguage();
    WhenStarted([&] {
        TwoBlocks([&] {
            AssemblyCell(kAssemblyAlign, "Align cell");
            {
                ClickOn(kOnFirstTop, "first block's top");
                ClickOn(kOnSecondTop, "second block's top");
                MoveAt(window_, kAside.x, kAside.y);
            }
            driver().OnIdle([&] {
                SolidClass* assembly = LastAssembly();
                ASSERT_NE(assembly, nullptr);
                EXPECT_EQ(assembly->S1, 2) << "planes align with mode 2";
                const Box b = Extents(assembly);
                // Not turned: its top in the second block's top plane, its height kept.
                EXPECT_NEAR(b.hi.z, second_.hi.z, 1e-9);
                EXPECT_NEAR(b.hi.z - b.lo.z, first_.hi.z - first_.lo.z, 1e-9);
            });
            EndStep();
            Key('Z', ui::kCtrl);
            MoveAt(window_, kAside.x, kAside.y);
            driver().OnIdle([&] {
                EXPECT_EQ(LastAssembly(), nullptr);
                ASSERT_EQ(Shown().size(), 2u);
                EXPECT_NEAR(Extents(Shown()[0]).hi.z, first_.hi.z, 1e-9);
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Mate with Control held while the second face is clicked: the first block itself (or its
// movable copy) is moved onto the second's top, no assembly is made, and one Ctrl+Z gives the
// blocks back.
TEST_F(AssemblyRealRoad, MateWithControlHeldMovesTheFirstBlockItself) {
    InstallLanguage();
    WhenStarted([&] {
        TwoBlocks([&] {
            AssemblyCell(kAssemblyMate, "Mate cell");
            ClickOn(kOnFirstTop, "first block's top");
            driver().KeyDown(VK_CONTROL).Advance(100);
            ClickOn(kOnSecondTop, "second block's top");
            driver().KeyUp(VK_CONTROL);
            MoveAt(window_, kAside.x, kAside.y);
            driver().OnIdle([&] {
                EXPECT_EQ(LastAssembly(), nullptr);
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 2u);
                int onTop = 0;
                for (SolidClass* s : shown) {
                    const Box b = Extents(s);
                    if (std::fabs(b.lo.z - second_.hi.z) < 1e-9 &&
                        std::fabs(b.hi.z - b.lo.z - (first_.hi.z - first_.lo.z)) < 1e-9)
                        ++onTop;
                }
                EXPECT_EQ(onTop, 1) << "the first block stands on the second's top";
            });
            EndStep();
            Key('Z', ui::kCtrl);
            MoveAt(window_, kAside.x, kAside.y);
            driver().OnIdle([&] {
                const std::vector<SolidClass*> shown = Shown();
                ASSERT_EQ(shown.size(), 2u);
                EXPECT_NEAR(Extents(shown[0]).lo.z, first_.lo.z, 1e-9);
                EXPECT_NEAR(Extents(shown[1]).lo.z, second_.lo.z, 1e-9);
                Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
            });
            driver().OnIdle([&] {
                EXPECT_EQ(ui::CompareImagesWithin(blocks_, ui::SnapshotClient(window_), 8, 200), "");
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Connection: the first block picked on its top, the point (0, 0, 0) clicked on the work plane
// (a corner on its bottom edges); the second block picked on its top, its corner (3, -3, 0)
// clicked. The copy of the first is moved by the difference of the points.
TEST_F(AssemblyRealRoad, ConnectionPutsACornerOfTheFirstBlockOnACornerOfTheSecond) {
    InstallLanguage();
    WhenStarted([&] {
        TwoBlocks([&] {
            AssemblyCell(kAssemblyConnection, "Connection cell");
            ClickOn(kOnFirstTop, "first block's top");
            ClickOn(kFirstLo, "first block's corner");
            ClickOn(kOnSecondTop, "second block's top");
            ClickOn(kSecondLo, "second block's corner");
            MoveAt(window_, kAside.x, kAside.y);
            driver().OnIdle([&] {
                SolidClass* assembly = LastAssembly();
                ASSERT_NE(assembly, nullptr);
                EXPECT_EQ(assembly->S1, 5) << "point to point";
                const Box b = Extents(assembly);
                EXPECT_NEAR(b.lo.x, second_.lo.x, 1e-9);
                EXPECT_NEAR(b.lo.y, second_.lo.y, 1e-9);
                EXPECT_NEAR(b.lo.z, second_.lo.z, 1e-9);
                EXPECT_NEAR(b.hi.z - b.lo.z, first_.hi.z - first_.lo.z, 1e-9);
            });
            EndStep();
            Key('Z', ui::kCtrl);
            MoveAt(window_, kAside.x, kAside.y);
            driver().OnIdle([&] {
                EXPECT_EQ(LastAssembly(), nullptr);
                EXPECT_EQ(Shown().size(), 2u);
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Insert: two cylinders lying along x, the first at y = 4 and the second at y = -4, both from
// x = 0 to 4; the first's side, the second's side, the first's end face at x = 4, the second's
// end face at x = 4. The copy of the first is made concentric with the second and its end mated
// against the second's end: it lies on the second's axis, end to end with it, from x = 4 to 8.
TEST_F(AssemblyRealRoad, InsertPutsTheFirstCylinderOnTheSecondsAxisEndToEnd) {
    InstallLanguage();
    WhenStarted([&] {
        SolidsInShadedIso();
        driver().OnIdle([&] {
            cells_ = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
            Cylinder(Pt3D(0, 4, 0), Pt3D(4, 4, 0), "first cylinder");
            Cylinder(Pt3D(0, -4, 0), Pt3D(4, -4, 0), "second cylinder");
            driver().OnIdle([&] {
                ASSERT_EQ(Shown().size(), 2u);
                first_ = BodyBox(Shown()[0]);
                second_ = BodyBox(Shown()[1]);
                EXPECT_NEAR(first_.hi.z - first_.lo.z, 2.0, 1e-6) << "radius 1";
            });
            ShowAssemblyPalette();
            driver().OnIdle([&] {
                AssemblyCell(kAssemblyInsert, "Insert cell");
                ClickOn(Pt3D(2, 4, 1), "first cylinder's side");
                ClickOn(Pt3D(2, -4, 1), "second cylinder's side");
                ClickOn(Pt3D(4, 4.3, 0.3), "first cylinder's end");
                ClickOn(Pt3D(4, -3.7, 0.3), "second cylinder's end");
                MoveAt(window_, kAside.x, kAside.y);
                driver().OnIdle([&] {
                    SolidClass* assembly = LastAssembly();
                    ASSERT_NE(assembly, nullptr);
                    EXPECT_EQ(assembly->S1, 6) << "insert";
                    const Box b = BodyBox(assembly);
                    // On the second's axis (y = -4, z = 0), end to end with it.
                    EXPECT_NEAR(b.lo.x, second_.hi.x, 1e-6);
                    EXPECT_NEAR(b.hi.x - b.lo.x, first_.hi.x - first_.lo.x, 1e-6);
                    EXPECT_NEAR((b.lo.y + b.hi.y) / 2, (second_.lo.y + second_.hi.y) / 2, 1e-6);
                    EXPECT_NEAR((b.lo.z + b.hi.z) / 2, (second_.lo.z + second_.hi.z) / 2, 1e-6);
                    EXPECT_EQ(Shown().size(), 2u) << "the first cylinder hidden, its copy shown";
                });
                EndStep();
                Key('Z', ui::kCtrl);
                MoveAt(window_, kAside.x, kAside.y);
                driver().OnIdle([&] {
                    EXPECT_EQ(LastAssembly(), nullptr);
                    EXPECT_EQ(Shown().size(), 2u);
                });
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
