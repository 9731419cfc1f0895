// Fixture of the roads that run the whole program on the headless host from its start-up, the
// same roads that the real-program scripts (tests/*/real_*.sh) drive under
// Xvfb: the run, its end, the program's windows once it waits in its main loop, model points on
// the screen, the live solids and entities, steps at screen points (the frame's own coordinates,
// the ones xdotool uses in the scripts), the palettes' cells and pop-outs, pixel probes, and the
// comparison of the headless pictures with the real program's grabs.
//
// Interface-layer test support (zdtest_ui): the suites of the interface folders use it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/run_application.h"
#include "app/shell_fixture.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "common/ui/session.h"
#include "display/views/view_palette.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "kernel/queries/body_queries.h"
#include "menus/main_tool_palette.h"
#include "menus/popup_class.h"
#include "model/gei_queries.h"
#include "platform/plat/image.h"
#include "platform/w32/controls.h"
#include "platform/w32/gdi.h"
#include "platform/w32/user.h"
#include "select/palette_tools.h"
#include "shell/program_flags.h"
#include "shell/win_layer.h"
#include "shell/window_table.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace zdtest {

// Pictures of a road, as the tests compare them.
namespace road {

// The rectangle of a picture (pixels outside it read as the picture gives them).
plat::Image Crop(const plat::Image& image, int left, int top, int width, int height);
// Writes the picture as `name` into the folder named by the environment variable, when set.
void SavePicture(const plat::Image& image, const char* folderVariable, const std::string& name);
// The frame's picture against the real program's grab (a PNG file) over the same rectangle of
// both, within ui::CompareImagesWithin's tolerance and count of pixels allowed off.
void ExpectLikeGrab(const plat::Image& frame, const std::string& grabFile, int left, int top,
                    int width, int height, int tolerance, int allowed,
                    const std::string& what = std::string());
// Whether two colours differ by at most `tolerance` in each of red, green and blue.
bool Near(uint32_t a, uint32_t b, int tolerance);
// The renderer's settings file (Render.ini) of a road: the plain x86 device ("isa=sse2") that the
// headless run and its real twin both render with, then `extra` lines. False when it cannot be
// written.
bool WriteRenderIni(const std::string& extra = std::string());

}  // namespace road

class ProgramRoadTest : public ShellTest {
protected:
    using HWND = w32::HWND;
    using POINT = w32::POINT;

    // What the road's fixture sets up besides the shell's tree.
    struct Options {
        // The palettes' pictures from the program's own files, as the real program draws them.
        bool shippedBitmaps = true;
        // Once started: the model window made the one drawn into (the current view).
        bool drawInModelWindow = false;
        // Once started: the keyboard focus given to the model window.
        bool focusModelWindow = false;
        // The user's settings ask for a first view of one inch per pixel (page scale 0), the
        // view the roads built before the full-size first view were laid out in; their
        // real-program scripts ask for it too (real_inch_per_pixel of tests/common/real_run.sh).
        bool inchPerPixel = false;
        // The user's settings turn the background gradient off: roads that count the ink on
        // a flat background (real_flat_background of tests/common/real_run.sh does the same).
        bool flatBackground = false;
        // The user's settings ask for the standard views of the older convention (front and
        // side not turned to the aerospace axes), the one the roads' pictures and screen points
        // were laid out in; the real-program scripts ask for it too (tests/common/real_run.sh).
        bool classicViews = true;
        // The program's own factory settings (data/Environ/zdFactoryPrefs.ini) where the
        // program looks for them, as the real program finds them in its tree: roads whose
        // pictures show what only that file sets (the grid's grey).
        bool shippedFactorySettings = false;
    };
    ProgramRoadTest() = default;
    explicit ProgramRoadTest(Options options) : options_(options) {}

    void SetUp() override;
    void TearDown() override;

    // The program's run, from RunApplication's start to its end; its exit code.
    int Run();
    // The frame's close box.
    void CloseFrame();
    // Escape, then the program is quit without saving.
    void QuitWithoutSaving();
    // Runs the action once the program's start-up is over and the Select tool waits in the main
    // loop (tools_ and window_ then name the Tools palette and the model window).
    void WhenStarted(std::function<void()> action, int tries = 20);

    // The active document window (none before the start-up has made one).
    static HWND DocWindow();
    // A model point's pixel in the current view's window, and its place on the screen.
    static POINT PixelOf(const Pt3D& p);
    POINT ScreenOf(const Pt3D& p) const;
    // Screen points to a window's own points and back.
    static POINT Local(HWND window, int x, int y);
    static POINT Screen(HWND window, int x, int y);
    // Steps at screen points of a window.
    void MoveAt(HWND window, int x, int y);
    void ClickAt(HWND window, int x, int y);
    void ClickAt(const POINT& screen) { ClickAt(window_, screen.x, screen.y); }
    // Steps at a model point's pixel in the model window.
    void MoveTo(const Pt3D& p);
    void ClickAt(const Pt3D& p);
    // A click at a model point, the pointer coming from a little above and left of it as a
    // hand does; the screen point is printed for the real-program script.
    void ClickOn(const Pt3D& p, const char* what);
    // Prints a screen point of the road for the real-program script ("road: what at x y").
    static void Note(const char* what, const POINT& p);

    // The live solids of the kind (255: of every kind), hidden ones too.
    static std::vector<SolidClass*> Solids(int kind = 255);
    // The live entities of a class.
    template <class T>
    static std::vector<T*> Live() {
        std::vector<T*> out;
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* e = dynamic_cast<T*>(n->GetEnt()); e && e->IsDeleted(255) == 0)
                out.push_back(e);
        return out;
    }
    // The live entities of the type, in document order.
    static std::vector<EntData*> Live(int32_t type);
    static double Volume(SolidClass* solid);
    // Pixels of the square of half-side `half` around the point that differ between the two.
    static int ChangedAround(const plat::Image& a, const plat::Image& b, POINT at, int half);

    // The stroke font's glyphs as the program ships them (data/Environ/plotter.txt) in the
    // program tree, for roads whose texts are in that font.
    void ShipStrokeFont();
    // The screen point of a palette's item (the middle of its picture).
    static POINT ItemOnScreen(PopUpClass* palette, int16_t item);
    // Holds the cell at the screen point until its pop-out opens, slides to the pop-out's item
    // and lets go there, as the scripts do.
    void ChooseAt(HWND cells, POINT cell, POINT item);
    // The Lines cell held and an item of its pop-out chosen (0 Single Line, 2 Connected Line).
    void ChooseLineTool(int item);
    // The view palette's Shaded cell.
    void ClickShaded();
    // Window > Solids through the keyboard.
    void ShowSolidsPalette();
    // An item of the Work Plane menu through the keyboard (no separator before item 10).
    void WorkPlaneItem(int item);
    // A cell of the Solids palette clicked.
    void ClickSolidsCell(int16_t cell, const char* name);
    // A Solids palette cell held, and an item of its pop-out chosen; then() runs after.
    void ChooseFromSolidsCell(int16_t cell, int16_t item, const char* cellName,
                              const char* itemName, std::function<void()> then);

    static plat::Image Crop(const plat::Image& image, int left, int top, int width, int height) {
        return road::Crop(image, left, top, width, height);
    }
    // Writes the picture into ZD_ROAD_PICTURES when that names a folder.
    static void SavePicture(const plat::Image& image, const std::string& name);
    // The frame's picture against a grab of the real program's window (file named by the
    // variable, when it is set), over the rectangle.
    static void CompareWithGrab(const plat::Image& frame, const char* variable, int left, int top,
                                int width, int height, int tolerance, int allowed);
    // Saves the frame's picture (ZD_ROAD_PICTURES=folder) and compares the drawing area with
    // the real program's grab named by the environment variable, when it is set.
    static void CompareWithGrab(const char* variable, const char* name, int left = 380,
                                int top = 120, int width = 600, int height = 500);

    HWND tools_ = nullptr;
    HWND window_ = nullptr;

private:
    Options options_;
};

// The roads whose steps draw into the model window from the start (the current view is the
// model window's as soon as the program waits).
class RealRoad : public ProgramRoadTest {
protected:
    RealRoad() : ProgramRoadTest(Options{.drawInModelWindow = true}) {}
};
// The same in the first view of one inch per pixel.
class InchPerPixelRoad : public ProgramRoadTest {
protected:
    InchPerPixelRoad()
        : ProgramRoadTest(Options{.drawInModelWindow = true, .inchPerPixel = true}) {}
};

// The running program for roads that a real check also takes under Xvfb with a document on the
// program's command line: a 1280 x 1024 screen as the real checks use, the shipped language
// file, the grey block document those checks open, and the comparison of the frame's picture
// with the real program's screen grab over the model window's drawing area.
class OpenedDocumentRoad : public ProgramRoadTest {
protected:
    static constexpr uint32_t kBlockArgb = 0xFFC8C8C8u;  // the block's pen, 200 200 200

    OpenedDocumentRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    void SetUp() override;
    static constexpr w32::UINT Cmd(int menu, int item) {
        return static_cast<w32::UINT>(menu * 256 + item);
    }
    // The program started as "zandor document".
    int Run(const std::string& document);
    // The document of the real checks: a grey block 4 x 2 x 1 about the origin, saved before
    // the program starts.
    static void WriteBlockDocument(const std::string& path);
    // The document the real check opened (named by the variable), else the block written here.
    std::string RoadDocument(const char* variable);
    static HWND ModelWindow() { return DocWindow(); }
    static bool Near(uint32_t a, uint32_t b, int tolerance) { return road::Near(a, b, tolerance); }
    // Pixels of a colour (within 12) in a picture.
    static int PixelsOf(const plat::Image& img, uint32_t argb);
    // Saves the frame's picture under ZD_ROAD_PICTURES when it is set.
    static plat::Image FramePicture(const char* name);
    // The frame's picture against the real grab (a screen picture) over the model window's
    // client area, less the rectangles of the shown palettes and panels (with their captions and
    // borders), which are windows of their own in the headless frame picture, and less the
    // screen rectangles given.
    static void CompareWithRealGrab(const plat::Image& frame, const char* grabPath,
                                    std::vector<w32::RECT> masked = {});
};

}  // namespace zdtest
