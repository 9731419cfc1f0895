// File > Import and File > Export of a plain text file in the running program on the headless
// host: a two-line list; File > Import, "*.TXT", the open dialog: its fields come in as texts
// drawn in the window; File > Export, "*.TXT" writes them back one per line; Edit > Undo takes
// the import away in one step.
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "entities/text_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) {
    return static_cast<UINT>(menu * 256 + item);
}

// Big texts, so that the fitted view shows their strokes plainly.
const char *const kList = "TextHeight,1\nWIDE,WORD\nMORE\n";

class TextFileRoad : public ProgramRoadTest {
protected:
    TextFileRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    static qenImportExportDlgC *Modal() {
        qenDialog *dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC *>(dialog);
    }
    // Pixels of the square around the model point that differ from the picture's corner.
    static int InkAround(const plat::Image &image, const Pt3D &p, int half) {
        const POINT at = PixelOf(p);
        const uint32_t paper = image.Pixel(2, 2);
        int ink = 0;
        for (int y = at.y - half; y <= at.y + half; ++y)
            for (int x = at.x - half; x <= at.x + half; ++x)
                if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height() &&
                    image.Pixel(x, y) != paper)
                    ++ink;
        return ink;
    }
};

// The file of the real run (tests/app/real_text_file_road.sh), written where ZD_TXT_FILE_OUT
// says.
TEST(TextFileRealRun, REAL_WritesTheFileOfTheRealRun) {
    const char *out = std::getenv("ZD_TXT_FILE_OUT");
    if (!out)
        GTEST_SKIP() << "ZD_TXT_FILE_OUT is not set";
    std::ofstream(out, std::ios::binary) << kList;
}

TEST_F(TextFileRoad, ImportAListAsTextsAndExportThemBack) {
    InstallLanguage();
    const std::string path = dir.file("list.txt");
    const std::string back = dir.file("back.txt");
    std::ofstream(path, std::ios::binary) << kList;
    std::function<void()> check;
    WhenStarted([&] {
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(path);
        });
        // "*.TV", "*.DS", "*.DRM, *.DR6", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP", "*.SAT",
        // "*.X_T, *.X_B", "*.FAC", "*.COB", the picture import, "*.3DM", "*.STL", "*.AI", "*.3DS",
        // "*.EXP, *.DLV...", "*.SPL", then "*.TXT".
        driver().Key(VK_TAB);
        for (int i = 0; i < 18; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([] { EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.TXT"); });
        driver().Key(VK_RETURN);
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            ASSERT_EQ(Live<TextClass>().size(), 3u) << "one text per field";
            driver().Move(DocWindow(), 5, 5);
            driver().OnIdle(check);
        });
    });
    check = [&] {
        const plat::Image frame = ui::SnapshotClient(DocWindow());
        SavePicture(frame, "text_file_import.png");
        // The real program's window after the same steps (tests/app/real_text_file_road.sh).
        CompareWithGrab("ZD_TXT_REAL_GRAB", "text_file_frame.png");
        // Four lines counted (the final line end counts one more), rows 1.1 apart at height 1:
        // the first fields at y = 2.2, the next at 1.1; the columns as wide as the longest
        // field, "TextHeight", at the height the file started with (0.25 * 0.75 * 10). Each
        // text shows strokes just right of and above its corner.
        for (const Pt3D &corner : {Pt3D(1.875, 2.2, 0), Pt3D(3.75, 2.2, 0), Pt3D(1.875, 1.1, 0)})
            EXPECT_GT(InkAround(frame, Pt3D(corner.x + 0.5, corner.y + 0.5, 0), 12), 20)
                << corner.x << " " << corner.y;
        EXPECT_EQ(InkAround(frame, Pt3D(1, -1.5, 0), 6), 0) << "nothing below the last row";

        // File > Export, "*.TXT": "*.TV", "*.DS", "*.DWG", "*.DXF", "*.IGS, *.IGES", "*.STP, *.STEP",
        // "*.SAT", "*.X_T, *.X_B", "*.EPS", "*.CGM", "*.PDF", "*.FAC", "*.WRL", "*.RAW", "*.JPG, *.BMP...", "*.STL", "*.AI",
        // "*.EXP, *.DLV...", then "*.TXT".
        driver().Menu(Cmd(129, 10));
        driver().Key(VK_TAB);
        for (int i = 0; i < 19; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.TXT");
            session.dialogs().ScriptSave(back);
        });
        driver().Key(VK_RETURN);
        driver().OnIdle([&] {
            EXPECT_EQ(Modal(), nullptr);
            std::ifstream in(back, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            EXPECT_EQ(s.str(), "WIDE\nWORD\nMORE\n");
            driver().Menu(Cmd(130, 1));
            driver().OnIdle(
                [] { EXPECT_TRUE(Live<TextClass>().empty()) << "Edit > Undo removes them all"; });
            QuitWithoutSaving();
        });
    };
    EXPECT_EQ(Run(), 0);
}

// File > Open of a text file through the system file dialog: its fields arrive as texts.
TEST_F(TextFileRoad, FileOpenOfATextFileReadsItsFields) {
    InstallLanguage();
    const std::string path = dir.file("list.txt");
    std::ofstream(path, std::ios::binary) << kList;
    WhenStarted([&] {
        session.dialogs().ScriptOpen(path);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            std::vector<std::string> texts;
            for (TextClass *t : Live<TextClass>())
                texts.push_back(t->GetText());
            EXPECT_EQ(texts, (std::vector<std::string>{"WIDE", "WORD", "MORE"}));
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

} // namespace
} // namespace zdtest
