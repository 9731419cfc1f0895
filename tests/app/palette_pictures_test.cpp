// Every cell of every palette of pictures shows one: the program started, every palette of the
// Window menu opened, each registered palette and pop-up is walked and each item's bitmap must
// be a shipped file that holds more than its ground colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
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
