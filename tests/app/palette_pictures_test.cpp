// Every cell of every palette of pictures shows one: the program started, every palette of the
// Window menu opened, each registered palette and pop-up is walked and each item's bitmap must
// be a shipped file that holds more than its ground colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "input/message_line.h"
#include "platform/w32/user.h"
#include "shell/tooltip_window.h"
#include "shell/window_table.h"
#include "platform/plat/image.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// Why the picture of a bitmap number is blank ("" when it is not).
std::string BlankBecause(int icon) {
    const std::string path = SourceDir() + "/data/bitmaps/" + std::to_string(icon) + ".bmp";
    if (!std::filesystem::exists(path))
        return "no file " + path;
    const plat::Image image = plat::Image::Load(path);
    if (image.IsNull() || image.Width() < 8 || image.Height() < 8)
        return "not a picture";
    // The ground is the corner's colour; a picture draws something else on it.
    const uint32_t ground = image.Pixel(0, 0);
    int drawn = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            drawn += image.Pixel(x, y) != ground ? 1 : 0;
    return drawn >= 8 ? "" : "only its ground";
}

class PalettePictures : public ProgramRoadTest {
protected:
    PalettePictures() : ProgramRoadTest(Options{}) {}
};

TEST_F(PalettePictures, NoCellOfAnyPaletteIsBlank) {
    InstallLanguage();
    WhenStarted([&] {
        // Window > Curves, Meshes, Surfaces, Solids, Assembly and the rest of its palettes.
        for (int item : {1, 2, 3, 4, 5, 6, 7, 8})
            driver().Menu(Cmd(138, item));
        driver().OnIdle([this] {
            int palettes = 0, cells = 0;
            std::set<std::string> surfaces;
            for (int slot = 0; slot < kPopUpTableSlots; ++slot) {
                PopUpClass* p = PopUpTable_At(slot);
                if (!p)
                    continue;
                ++palettes;
                // Text lists and palettes that draw their own cells (colours, patterns) have no
                // pictures to show.
                if (p->kind == POPUP_STRS || p->kind == POPUP_CUSTOM || p->kind == POPUP_BLANK)
                    continue;
                for (int16_t i = 0; i < p->GetNumItems(); ++i) {
                    ++cells;
                    const int icon = p->GetItemIcon(i);
                    EXPECT_GT(icon, 0) << p->Name << " cell " << i;
                    if (icon <= 0)
                        continue;
                    const std::string why = BlankBecause(icon);
                    EXPECT_EQ(why, "") << p->Name << " cell " << i << " (" << p->GetItemCmdName(i)
                                       << "), bitmap " << icon;
                }
            }
            EXPECT_GE(palettes, 20) << "the palettes and their pop-ups were walked";
            EXPECT_GT(cells, 150);
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Pixels that differ between two pictures of the same size (all of them when sizes differ).
int Differing(const plat::Image& a, const plat::Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return a.Width() * a.Height();
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return n;
}

// Every palette's and every pop-out's items can be told apart by their pictures: no two of a
// pop-out are the same or differ by a few marks only (a picture with one to ten dots in its
// corner is no picture of its own), no two cells of a standing palette are near copies, and
// each item has a name for its tip and the message line.
TEST_F(PalettePictures, EveryPopOutsItemsHavePicturesOfTheirOwnAndNames) {
    InstallLanguage();
    WhenStarted([&] {
        for (int item : {1, 2, 3, 4, 5, 6, 7, 8})
            driver().Menu(Cmd(138, item));
        driver().OnIdle([this] {
            // A mark of the old stand-ins was four pixels, and ten marks forty. The display
            // modes of the view palette differ in their hidden edges alone (26 pixels or more).
            constexpr int kPopOutApart = 48, kPaletteApart = 24;
            int popOuts = 0;
            for (int slot = 0; slot < kPopUpTableSlots; ++slot) {
                PopUpClass* p = PopUpTable_At(slot);
                if (!p || p->kind == POPUP_STRS || p->kind == POPUP_CUSTOM ||
                    p->kind == POPUP_BLANK || p->GetNumItems() < 2)
                    continue;
                popOuts += p->ParentId != -1 ? 1 : 0;
                const int apartAtLeast = p->ParentId != -1 ? kPopOutApart : kPaletteApart;
                std::vector<plat::Image> pictures;
                for (int16_t i = 0; i < p->GetNumItems(); ++i) {
                    const int icon = p->GetItemIcon(i);
                    pictures.push_back(plat::Image::Load(SourceDir() + "/data/bitmaps/" +
                                                         std::to_string(icon) + ".bmp"));
                    EXPECT_FALSE(p->Tips[static_cast<size_t>(i)].empty())
                        << p->Name << " item " << i << " (" << p->GetItemCmdName(i) << ") has no name";
                }
                for (int16_t i = 0; i < p->GetNumItems(); ++i)
                    for (int16_t j = static_cast<int16_t>(i + 1); j < p->GetNumItems(); ++j) {
                        const int apart = Differing(pictures[static_cast<size_t>(i)], pictures[static_cast<size_t>(j)]);
                        EXPECT_GE(apart, apartAtLeast)
                            << p->Name << ": " << p->Tips[static_cast<size_t>(i)] << " (bitmap "
                            << p->GetItemIcon(i) << ") and " << p->Tips[static_cast<size_t>(j)]
                            << " (bitmap " << p->GetItemIcon(j) << ") differ in " << apart << " pixels";
                    }
            }
            EXPECT_GE(popOuts, 15) << "the pop-outs were walked";
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// A cell's middle in its palette window's client coordinates.
POINT CellMiddle(const PopUpClass* p, int16_t item) {
    int16_t x = 0, y = 0;
    p->GetItemPos(item, &x, &y);
    return POINT{x + p->bw / 2 + (p->WindowKind == 2 ? 1 : 0), y + p->bh / 2 + (p->WindowKind == 3 ? 1 : 0)};
}

// Every pop-out of every palette, held open from its cell as a user does: the pointer over each
// of its items names the item in a tip beside the pop-out and on the message line; letting go
// hides the tip and gives the message line its prompt back.
TEST_F(PalettePictures, HoveringEveryPopOutsItemsShowsTheirNames) {
    InstallLanguage();
    struct Hold {
        PopUpClass* palette;
        int16_t cell;
        PopUpClass* popOut;
    };
    std::vector<Hold> holds;
    int named = 0;
    std::function<void(size_t)> next;
    next = [&](size_t h) {
        if (h >= holds.size()) {
            EXPECT_GE(holds.size(), 20u) << "the pop-outs were walked";
            EXPECT_GT(named, 100);
            CloseFrame();
            return;
        }
        const Hold hold = holds[h];
        HWND w = Win_GetAppWindow(hold.palette->WindowId);
        const POINT cell = CellMiddle(hold.palette, hold.cell);
        // The palette in front of the others (the palettes the Window menu opened may lie over
        // one another), its cell held until the pop-out opens, then a slide into the pop-out.
        driver().OnIdle([w] { SetWindowPos(w, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); });
        driver().Press(w, cell.x, cell.y).Advance(300).Move(w, cell.x + 2, cell.y);
        driver().OnIdle([&, hold, h, w, cell] {
            const std::string where = hold.palette->Name + " cell " + std::to_string(hold.cell) + " (" + hold.popOut->Name + ")";
            HWND popOut = Win_GetAppWindow(PopUp_PopOutWindow());
            if (!popOut || !IsWindowVisible(popOut)) {
                ADD_FAILURE() << where << ": no pop-out while the cell is held; shown " << MsgLine_GetShown();
                driver().Release(w, cell.x, cell.y).OnIdle([&next, h] { next(h + 1); });
                return;
            }
            for (int16_t i = 0; i < hold.popOut->GetNumItems(); ++i) {
                const POINT at = CellMiddle(hold.popOut, i);
                driver().Move(popOut, at.x, at.y).OnIdle([&, hold, i, where] {
                    const std::string name = hold.popOut->ItemTip(i);
                    EXPECT_FALSE(name.empty()) << where << " item " << i;
                    HWND tip = Win_ToolTipWindow();
                    EXPECT_TRUE(tip && IsWindowVisible(tip)) << where << " item " << i << ": no tip";
                    EXPECT_EQ(Win_ToolTipText(), name) << where << " item " << i;
                    EXPECT_EQ(std::string(MsgLine_GetShown()), name) << where << " item " << i;
                    ++named;
                });
            }
            driver().Release(w, cell.x, cell.y).OnIdle([&, h, where] {
                HWND tip = Win_ToolTipWindow();
                EXPECT_FALSE(tip && IsWindowVisible(tip)) << where << ": the tip stays after the release";
                EXPECT_EQ(std::string(MsgLine_GetShown()), std::string(MsgLine_GetPrompt())) << where;
                next(h + 1);
            });
        });
    };
    WhenStarted([&] {
        // Window > Mesh, Surfaces, Solids, Lights, Symbols and Assembly (its first item would
        // hide the Tools palette).
        for (int item : {2, 3, 4, 6, 7, 8})
            driver().Menu(Cmd(138, item));
        driver().OnIdle([&] {
            std::vector<PopUpClass*> palettes{PopUp_MainToolPalette()};
            for (int slot = 0; slot < kPopUpTableSlots; ++slot)
                if (PopUpClass* p = PopUpTable_At(slot); p && p != palettes.front())
                    palettes.push_back(p);
            for (PopUpClass* p : palettes) {
                if (!p || p->ParentId != -1 || !p->IsShown())
                    continue;
                for (int16_t i = 0; i < p->GetNumItems(); ++i) {
                    PopUpClass* child = nullptr;
                    const int16_t link = p->GetItemLink(i);
                    if (link != -1 && PopUp_FindByMenuId(link, &child) && child && child != p &&
                        child->GetNumItems() > 1)
                        holds.push_back({p, i, child});
                }
            }
            next(0);
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The headless half of tests/app/real_surface_pictures_road.sh: in the real program's grab of
// each of the Surfaces palette's Features, Utils and Local pop-outs (held at screen y 463, 487
// and 511, its cells 30 pixels wide from x 31), every cell holds the ink or the accent of a
// picture. The cell counts are the program's own.
TEST_F(PalettePictures, REAL_SurfacesPopOutsShowPictures) {
    const char* grabs = std::getenv("ZD_SURFACE_PICTURES_GRABS");
    ASSERT_NE(grabs, nullptr) << "the real road's grabs";
    InstallLanguage();
    WhenStarted([&] {
        driver().Menu(Cmd(138, 3));  // Window > Surfaces
        driver().OnIdle([this, grabs] {
            struct PopOut {
                const char* name;
                const char* grab;
                int y;
            };
            const PopOut popOuts[] = {{"SurfFeature:", "features", 463},
                                      {"SurfUtls:", "utils", 487},
                                      {"SurfLocal:", "local", 511}};
            for (const PopOut& o : popOuts) {
                SCOPED_TRACE(o.grab);
                PopUpClass* palette = nullptr;
                for (int slot = 0; slot < kPopUpTableSlots && !palette; ++slot)
                    if (PopUpClass* p = PopUpTable_At(slot); p && p->Name == o.name)
                        palette = p;
                ASSERT_NE(palette, nullptr) << o.name;
                const std::string path =
                    std::string(grabs) + "/surface_popout_" + o.grab + "_real.png";
                const plat::Image grab = plat::Image::Load(path);
                ASSERT_FALSE(grab.IsNull()) << path;
                for (int16_t cell = 0; cell < palette->GetNumItems(); ++cell) {
                    int drawn = 0;
                    for (int y = o.y - 11; y <= o.y + 11; ++y)
                        for (int x = 31 + cell * 30 + 2; x < 31 + cell * 30 + 28; ++x) {
                            const uint32_t px = grab.Pixel(x, y);
                            drawn += road::Near(px, 0xFF141428u, 60) || road::Near(px, 0xFFAA1E1Eu, 60)
                                         ? 1
                                         : 0;
                        }
                    EXPECT_GE(drawn, 8) << "cell " << cell << " (" << palette->GetItemCmdName(cell)
                                        << ")";
                }
            }
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
