// The roads of the Surfaces palette's utilities in the running program on the headless host: a
// Ruled surface trimmed by two lines across it into pieces that the Select tool then picks one
// at a time, a block cut by a plane showing its section curves, and Edit > Undo twice bringing
// back the first picture; and two sheets joined into one. The second road is the one
// tests/app/real_join_road.sh drives in the real program under Xvfb through the same screen
// points; with ZD_JOIN_REAL_PICTURE=file (the real program's grab) the pictures are compared
// over the drawing area, and ZD_ROAD_PICTURES=folder writes the frame's picture.
#include <memory>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "document/undo/undo_list.h"
#include "solids/solid_class.h"
#include "entities/surf_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "surfaces/asurf_class.h"
#include "surfcmds/surf_cmd_combine.h"
#include "surfcmds/surf_cmd_cut.h"
#include "surfcmds/surf_cmd_plane.h"
#include "surfcmds/surf_palette.h"

namespace zdtest {
namespace {

using namespace w32;

// Drives the Surfaces palette by holding a cell, dragging to an item on its pop-out and releasing,
// then picks geometry at model points turned into screen points. Positions of palettes and
// pop-outs can be read only once they are up, so each stage queues the next from a callback, and
// the tests nest as deep as the road is long. Those callbacks run after the function that queued
// them has returned, which is why they capture by value. The fixture draws lines and rules
// surfaces between them; the tests then trim, cut or join and check entities, undo and pictures.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
// These are the positions given to GetItemPos, the cell on the palette and the items on its
// pop-out. The item's number is also what the pop-out must report as its current item after the
// release.
constexpr int16_t kUtilsCell = 3;
constexpr int16_t kTrimItem = 6;
constexpr int16_t kCutItem = 0;
constexpr int16_t kJoinItem = 5;

class SurfaceUtilsRoad : public InchPerPixelRoad {
protected:
    // This only queues keys, so the palette is not up when it returns; callers put their next step
    // in an OnIdle. The two Down keys count entries of the Window menu and depend on their order.
    void ShowSurfacesPalette() {
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);
    }
    // The palette must be showing already, since its position is read at once. Everything after
    // the press is queued from callbacks, and then() runs last, once the item has been chosen, so
    // a caller must put whatever depends on the tool in there and not after the call.
    void ChooseFromSurfacesCell(int16_t cell, int16_t menuId, int16_t item, const char* itemName,
                                std::function<void()> then) {
        PopUpClass* palette = SurfMenus_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        ASSERT_TRUE(IsWindowVisible(cells));
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(cell, &cx, &cy);
        Note("Surfaces cell", Screen(cells, cx + 15, cy + 12));
        // The button stays down here; the release comes only after the pop-out has been found and
        // the pointer moved to the item.
        driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
        driver().OnIdle([=, this] {
            // Looked up by its id inside the callback, because the pop-out is expected only after
            // the cell has been held.
            PopUpClass* pop = SurfMenus_PopUp(menuId);
            ASSERT_NE(pop, nullptr);
            int16_t px = 0, py = 0;
            pop->GetItemPos(item, &px, &py);
            const POINT at = Screen(Win_GetAppWindow(pop->WindowId), px + 15, py + 12);
            Note(itemName, at);
            // The drag is sent to the palette's window, where the press began, so the item's point
            // goes from the pop-out to the screen and then to the palette. With the pop-out at
            // 200, 100, the palette at 150, 90 and the item at 0, 24, the screen point is 215, 136
            // and the palette's own is 65, 46.
            const POINT over = Local(cells, at.x, at.y);
            driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
            driver().Release(cells, over.x, over.y);
            driver().OnIdle([=] {
                EXPECT_EQ(SurfMenus_PopUp(menuId)->GetCurrentItem(), item);
                then();
            });
        });
    }
    // The screen points are worked out when this is called, not when the clicks play, so the view
    // must not change in between. Each click is preceded by a move to a point 4 pixels up and left
    // of it, and the closing Escape leaves the tool before the next step.
    void DrawLine(const Pt3D& a, const Pt3D& b, const char* what) {
        ChooseLineTool(0);
        const POINT sa = ScreenOf(a), sb = ScreenOf(b);
        Note(what, sa);
        Note(what, sb);
        MoveAt(window_, sa.x - 4, sa.y - 4);
        ClickAt(sa);
        MoveAt(window_, sb.x - 4, sb.y - 4);
        ClickAt(sb);
        driver().Key(VK_ESCAPE);
    }
    // Ruled between the lines through the two points (the Surf cell's pop-out, Ruled).
    void Ruled(const Pt3D& first, const Pt3D& second, std::function<void()> then) {
        // The two picks are queued only after the Ruled item is chosen, as they would otherwise
        // reach whichever tool was active before.
        ChooseFromSurfacesCell(1, kSurfMenu, kSurfItemRuled, "Ruled item", [=, this] {
            ClickOn(first, "first rule");
            ClickOn(second, "second rule");
            driver().Key(VK_ESCAPE);
            // The pointer is parked away from the picks before the caller's next step runs.
            MoveAt(window_, 900, 800);
            driver().OnIdle(then);
        });
    }
    // Hidden surfaces are included, so callers that want only the shown ones also test
    // Header.consumed. IsSubType(255) is compared with the kind, not read as a yes or no.
    static std::vector<ASurfClass*> SurfacesOf(int kind) {
        std::vector<ASurfClass*> out;
        for (ASurfClass* s : Live<ASurfClass>())
            if (s->IsSubType(255) == kind)
                out.push_back(s);
        return out;
    }
};

TEST_F(SurfaceUtilsRoad, TrimmedPiecesPickAloneACutBlockShowsItsSectionsAndUndoBringsBackTheStart) {
    InstallLanguage();
    // The pictures are taken in one callback and read in later ones. Copies of the pointer share
    // one image, while an image captured by value would stay as empty as it is here.
    auto first = std::make_shared<plat::Image>();
    auto trimmed = std::make_shared<plat::Image>();
    WhenStarted([&] {
        DrawLine(Pt3D(-40, -40, 0), Pt3D(40, -40, 0), "first rule");
        DrawLine(Pt3D(-40, 40, 0), Pt3D(40, 40, 0), "second rule");
        ClickShaded();
        ShowSurfacesPalette();
        driver().OnIdle([=, this] {
            Ruled(Pt3D(0, -40, 0), Pt3D(0, 40, 0), [=, this] {
                ASSERT_EQ(Live<ASurfClass>().size(), 1u);
                // Both lines run from y = -60 to 60, past the surface's edges at -40 and 40, so
                // they cross it fully. They leave strips from x = -40 to -13, -13 to 13 and 13 to
                // 40.
                DrawLine(Pt3D(-13, -60, 0), Pt3D(-13, 60, 0), "first line across");
                DrawLine(Pt3D(13, -60, 0), Pt3D(13, 60, 0), "second line across");
                driver().OnIdle([=, this] {
                    // The block and the plane that cut it later.
                    BodyData* body = nullptr;
                    // The block starts at x = 100, well clear of the surface, which ends at x =
                    // 40.
                    ASSERT_TRUE(KernelMakeBlock(Pt3D(100, -20, 0), Pt3D(140, 20, 20), &body).ok());
                    auto* block = new SolidClass();
                    block->SetKind(SOLID_KIND_BODY);
                    DocEntities()->Add(block);
                    GEI_SetEntity(block, body, 1);
                    // The face lists are synchronised last, after the body has been attached to
                    // the solid.
                    block->SyncFaceLists(false);
                    // The plane passes through the block's centre and slants along x: where x + z
                    // = 130. It meets the top, z = 20, at x = 110 and the bottom, z = 0, at x =
                    // 130.
                    ASSERT_NE(PlaneCmd_Build(Pt3D(120, 0, 10), Pt3D(1, 0, 1), 1537), nullptr);
                    // Undo must not reach back into the set-up: from here on the list holds just
                    // what the trim and the cut add, which the two Undos at the end rely on.
                    DocUndo()->ClearAll();
                    // The block and the plane were added without a tool, so the repaint is asked
                    // for here.
                    InvalidateRect(window_, nullptr, 0);
                    MoveAt(window_, 900, 801);
                    driver().OnIdle([=, this] {
                        ChooseFromSurfacesCell(kUtilsCell, kSurfUtilsMenu, kTrimItem, "Trim item", [=, this] {
                            // The first picture: the Trim tool waits, nothing is selected.
                            MoveAt(window_, 900, 800);
                            driver().OnIdle([=, this] {
                                *first = ui::SnapshotClient(window_);
                                SavePicture(*first, "surface_utils_first.png");
                            });
                            // This point lies on the edge x = -40, away from the rules at y = -40
                            // and 40 and from the lines across.
                            ClickOn(Pt3D(-40, -20, 0), "the surface's side");
                            // At y = 52 the lines are beyond the surface, which ends at y = 40,
                            // but still short of their own ends at 60, so a click there meets the
                            // line alone.
                            const POINT a = ScreenOf(Pt3D(-13, 52, 0)), b = ScreenOf(Pt3D(13, 52, 0));
                            Note("first line across, with Shift", a);
                            Note("second line across, with Shift", b);
                            MoveAt(window_, a.x - 4, a.y - 4);
                            // Shift stays down over both clicks and is let go only after the
                            // second, so that both lines go into the same trim.
                            driver().KeyDown(VK_SHIFT);
                            ClickAt(a);
                            MoveAt(window_, b.x - 4, b.y - 4);
                            ClickAt(b);
                            driver().KeyUp(VK_SHIFT).Advance(300);
                            MoveAt(window_, 900, 800);
                            driver().OnIdle([=, this] {
                                int shown = 0;
                                // Only pieces that are not consumed count as shown; two lines
                                // across the surface make three.
                                for (ASurfClass* s : SurfacesOf(kSurfKindTrimPiece))
                                    shown += s->Header.consumed == 0 ? 1 : 0;
                                EXPECT_EQ(shown, 3) << "three pieces";
                                int hidden = 0;
                                for (ASurfClass* s : Live<ASurfClass>())
                                    hidden += s->Header.consumed != 0 ? 1 : 0;
                                EXPECT_GE(hidden, 1) << "the trimmed surface hidden";
                            });
                            driver().Key(VK_ESCAPE);
                            MoveAt(window_, 900, 801);
                            // Taken after Escape and before the pick, so that the pick's highlight
                            // is the difference looked for in the next comparison.
                            driver().OnIdle([=, this] { *trimmed = ui::SnapshotClient(window_); });
                            // The Select tool: a click inside the middle piece.
                            ClickOn(Pt3D(0, 0, 0), "the middle piece");
                            MoveAt(window_, 900, 800);
                            driver().OnIdle([=, this] {
                                // The count is asserted first, since the next line takes item 0.
                                ASSERT_EQ(gSelect->GetCount(), 1);
                                EntData* picked = gSelect->ItemEntity(0);
                                ASSERT_NE(picked, nullptr);
                                EXPECT_EQ(picked->IsSubType(255), kSurfKindTrimPiece);
                                const plat::Image now = ui::SnapshotClient(window_);
                                SavePicture(now, "surface_utils_piece.png");
                                // Its outline turns the select colour, the other pieces' not.
                                for (const Pt3D& edge : {Pt3D(0, -40, 0), Pt3D(0, 40, 0)})
                                    EXPECT_GT(ChangedAround(*trimmed, now, PixelOf(edge), 2), 0)
                                        << "the picked piece at y = " << edge.y;
                                // These points lie on the outer pieces' edges alone: -27, -40 is
                                // on the left piece's low edge, 14 units from where the middle
                                // piece begins at x = -13. No pixel may change there, which shows
                                // that the pieces are picked separately.
                                for (const Pt3D& edge : {Pt3D(-27, -40, 0), Pt3D(27, 40, 0),
                                                         Pt3D(-40, 0, 0), Pt3D(40, 0, 0)})
                                    EXPECT_EQ(ChangedAround(*trimmed, now, PixelOf(edge), 2), 0)
                                        << "the other pieces at x = " << edge.x;
                            });
                            driver().Key(VK_ESCAPE);
                            ChooseFromSurfacesCell(kUtilsCell, kSurfUtilsMenu, kCutItem, "Cut item", [=, this] {
                                // The plane is picked first and then the block, on its top face at
                                // x = 134, clear of the section line at x = 110.
                                ClickOn(Pt3D(120, 0, 10), "the plane");
                                ClickOn(Pt3D(134, 12, 20), "the block");
                                MoveAt(window_, 900, 800);
                                driver().OnIdle([=, this] {
                                    const std::vector<ASurfClass*> nodes = SurfacesOf(kSurfKindPlaneSection);
                                    ASSERT_EQ(nodes.size(), 1u);
                                    // Section curves may be lines or general curves, so both types
                                    // are counted together. The four drawn lines are among them,
                                    // and the plane crosses the block's top, bottom and two sides,
                                    // which adds at least four: 8 in all.
                                    EXPECT_GE(static_cast<int>(Live(QEN_LINE).size() + Live(QEN_ACURVE).size()), 4 + 4)
                                        << "the four lines and at least four section curves";
                                    const plat::Image now = ui::SnapshotClient(window_);
                                    SavePicture(now, "surface_utils_cut.png");
                                    // The point 110, 0, 20 is on the block's top where the plane
                                    // crosses it, as 110 + 20 = 130.
                                    EXPECT_GT(ChangedAround(*trimmed, now, PixelOf(Pt3D(110, 0, 20)), 3), 0)
                                        << "the section across the top";
                                });
                                driver().Key(VK_ESCAPE);
                                // One Undo is for the cut and one for the trim, so each tool must
                                // have recorded exactly one step.
                                driver().Menu(Cmd(130, 1)).Menu(Cmd(130, 1));
                                MoveAt(window_, 900, 801);
                                driver().OnIdle([=, this] {
                                    EXPECT_EQ(Live<ASurfClass>().size(), 1u) << "the Ruled surface alone";
                                    EXPECT_TRUE(SurfacesOf(kSurfKindPlaneSection).empty());
                                    const plat::Image now = ui::SnapshotClient(window_);
                                    SavePicture(now, "surface_utils_undone.png");
                                    EXPECT_EQ(ui::CompareImagesWithin(*first, now, 8, 40), "")
                                        << "Undo twice brings back the first picture";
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

TEST_F(SurfaceUtilsRoad, ATrimWhoseToolPickIsEndedMakesNothingAndLeavesTheSurfaceShown) {
    InstallLanguage();
    WhenStarted([&] {
        DrawLine(Pt3D(-40, -40, 0), Pt3D(40, -40, 0), "first rule");
        DrawLine(Pt3D(-40, 40, 0), Pt3D(40, 40, 0), "second rule");
        ClickShaded();
        ShowSurfacesPalette();
        driver().OnIdle([=, this] {
            Ruled(Pt3D(0, -40, 0), Pt3D(0, 40, 0), [=, this] {
                ASSERT_EQ(Live<ASurfClass>().size(), 1u);
                // Read after the Ruled surface is made and before the Trim tool is chosen, so any
                // step added by the ended trim would show as a difference.
                const int32_t depth = DocUndo()->CountUndo();
                ChooseFromSurfacesCell(kUtilsCell, kSurfUtilsMenu, kTrimItem, "Trim item", [=, this] {
                    ClickOn(Pt3D(-40, -20, 0), "the surface's side");
                    // Escape comes when the surface has been picked but no cutting line has.
                    driver().Key(VK_ESCAPE);
                    MoveAt(window_, 900, 800);
                    driver().OnIdle([=, this] {
                        const std::vector<ASurfClass*> surfaces = Live<ASurfClass>();
                        ASSERT_EQ(surfaces.size(), 1u) << "no pieces, no node";
                        EXPECT_EQ(surfaces[0]->Header.consumed, 0) << "the surface shown";
                        // An ended trim must not leave an empty step, which would use up an Undo
                        // without changing anything.
                        EXPECT_EQ(DocUndo()->CountUndo(), depth);
                    });
                    QuitWithoutSaving();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

TEST_F(SurfaceUtilsRoad, TwoSheetsJoinedAsTheRealProgramDrawsThem) {
    InstallLanguage();
    WhenStarted([&] {
        // Two squares side by side, each ruled between two lines of its own; they share the
        // rule along x = 0.
        DrawLine(Pt3D(-40, -40, 0), Pt3D(0, -40, 0), "left low rule");
        DrawLine(Pt3D(-40, 40, 0), Pt3D(0, 40, 0), "left high rule");
        DrawLine(Pt3D(0, -40, 0), Pt3D(40, -40, 0), "right low rule");
        DrawLine(Pt3D(0, 40, 0), Pt3D(40, 40, 0), "right high rule");
        ClickShaded();
        ShowSurfacesPalette();
        driver().OnIdle([=, this] {
            // The rules are picked at their middles, x = -20, because at x = 0 the left and right
            // lines share an end and a click there could meet either.
            Ruled(Pt3D(-20, -40, 0), Pt3D(-20, 40, 0), [=, this] {
                // The second surface is started from the first one's callback, since both use the
                // same palette cell and pop-out and must not overlap.
                Ruled(Pt3D(20, -40, 0), Pt3D(20, 40, 0), [=, this] {
                    ASSERT_EQ(Live<ASurfClass>().size(), 2u);
                    ChooseFromSurfacesCell(kUtilsCell, kSurfUtilsMenu, kJoinItem, "Join item", [=, this] {
                        // Both picks are on outer sides, x = -40 and 40; along x = 0 the sheets
                        // coincide and a pick would not tell them apart.
                        ClickOn(Pt3D(-40, -20, 0), "the first sheet's side");
                        ClickOn(Pt3D(40, 20, 0), "the second sheet's side");
                        MoveAt(window_, 900, 801);
                        driver().OnIdle([=, this] {
                            const std::vector<ASurfClass*> joined = SurfacesOf(kSurfKindJoin);
                            ASSERT_EQ(joined.size(), 1u);
                            double area = 0;
                            EXPECT_TRUE(GEI_GetArea(joined[0], &area));
                            // Two sheets of 40 by 80 give 6400. The margin of 400 is far less than
                            // one sheet's 3200, so a join that lost a sheet fails.
                            EXPECT_NEAR(area, 6400, 400);
                            // The inputs may stay in the document, but only the joined surface may
                            // be shown.
                            for (ASurfClass* s : Live<ASurfClass>())
                                EXPECT_TRUE(s == joined[0] || s->Header.consumed != 0)
                                    << "the inputs hidden";
                        });
                        // The tool is ended and the pointer parked before the picture is compared.
                        driver().Key(VK_ESCAPE);
                        MoveAt(window_, 900, 800);
                        driver().OnIdle([=, this] {
                            CompareWithGrab("ZD_JOIN_REAL_PICTURE", "join_road.png", 500, 120,
                                            900, 700);
                        });
                        QuitWithoutSaving();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
