// File > Import of a 3D Studio file in the running program on the headless host: a red and a
// blue square of two materials; File > Import, "*.3DS", the open dialog: two meshes come in,
// shaded they show in their materials' colours, and Edit > Undo takes them away in one step.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/three_ds_fixture.h"
#include "model/mesh_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;
using namespace threeds_fixture;

constexpr UINT Cmd(int menu, int item) {
    return static_cast<UINT>(menu * 256 + item);
}

class ThreeDsRoad : public ProgramRoadTest {
protected:
    ThreeDsRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    static qenImportExportDlgC *Modal() {
        qenDialog *dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC *>(dialog);
    }
    // The colour of a model point's pixel in the model window's picture.
    static uint32_t ColourAt(const plat::Image &image, const Pt3D &p) {
        const POINT local = PixelOf(p);
        return image.Pixel(local.x, local.y);
    }
    static int Red(uint32_t argb) { return int((argb >> 16) & 0xFF); }
    static int Green(uint32_t argb) { return int((argb >> 8) & 0xFF); }
    static int Blue(uint32_t argb) { return int(argb & 0xFF); }
};

// Two squares in the file's x-z plane, the program's x-y plane below its x axis (file z is
// program -y), red and blue.
std::string TwoSquares() {
    const std::vector<Pt3D> pts = {{0, 0, 0}, {4, 0, 0},  {4, 0, 4},  {0, 0, 4},
                                   {6, 0, 0}, {10, 0, 0}, {10, 0, 4}, {6, 0, 4}};
    return File(Material("red", 255, 0, 0) + Material("blue", 0, 0, 255) +
                Object(pts, {{0, 2, 1}, {0, 3, 2}, {4, 6, 5}, {4, 7, 6}},
                       {{"red", {0, 1}}, {"blue", {2, 3}}}));
}

// The file of the real run (tests/app/real_three_ds_road.sh), written where ZD_3DS_FILE_OUT says.
TEST(ThreeDsRealRun, REAL_WritesTheFileOfTheRealRun) {
    const char *out = std::getenv("ZD_3DS_FILE_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_3DS_FILE_OUT is not set";
    std::ofstream(out, std::ios::binary) << TwoSquares();
}

TEST_F(ThreeDsRoad, ImportTwoMaterialsAsColouredMeshesInOneUndoStep) {
    InstallLanguage();
    const std::string path = dir.file("squares.3ds");
    {
        std::ofstream out(path, std::ios::binary);
        out << TwoSquares();
    }
    std::function<void()> check;
    WhenStarted([&] {
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(path);
        });
        // "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT",
        // "*.X_T, *.X_B", "*.FAC", "*.COB", the picture import, "*.3DM", "*.STL", "*.AI", then
        // "*.3DS".
        driver().Key(VK_TAB);
        for (int i = 0; i < 15; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([] { EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.3DS"); });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            ASSERT_EQ(Live<MeshClass>().size(), 2u) << "one mesh per material";
            // Shaded, the faces show their pens' colours.
            ClickShaded();
            driver().Move(DocWindow(), 5, 5);
            driver().OnIdle(check);
        });
    });
    check = [&] {
        const plat::Image frame = ui::SnapshotClient(DocWindow());
        SavePicture(frame, "three_ds_import.png");
        // The real program's window after the same steps (tests/app/real_three_ds_road.sh).
        CompareWithGrab("ZD_3DS_REAL_GRAB", "three_ds_frame.png");
        // The middles of the squares in their colours, the gap between them neither.
        const uint32_t red = ColourAt(frame, Pt3D(2, -2, 0));
        const uint32_t blue = ColourAt(frame, Pt3D(8, -2, 0));
        const uint32_t gap = ColourAt(frame, Pt3D(5, -2, 0));
        EXPECT_GT(Red(red), Blue(red) + 60) << std::hex << red;
        EXPECT_GT(Red(red), Green(red) + 60) << std::hex << red;
        EXPECT_GT(Blue(blue), Red(blue) + 60) << std::hex << blue;
        EXPECT_GT(Blue(blue), Green(blue) + 60) << std::hex << blue;
        EXPECT_NE(gap, red);
        EXPECT_NE(gap, blue);
        driver().Menu(Cmd(130, 1));
        driver().OnIdle(
            [] { EXPECT_TRUE(Live<MeshClass>().empty()) << "Edit > Undo removes both"; });
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

} // namespace
} // namespace zdtest
