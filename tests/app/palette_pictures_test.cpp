// Every cell of every palette of pictures shows one: the program started, every palette of the
// Window menu opened, each registered palette and pop-up is walked and each item's bitmap must
// be a shipped file that holds more than its ground colour.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zdtest
