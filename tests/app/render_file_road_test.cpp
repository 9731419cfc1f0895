// Render > Render to File in the running program on the headless host: a bitmap at the
// window's size equals the render into the window, a TIFF of 320 x 200 is what `file` reads,
// the result is opened when asked, a folder that does not exist is told to the user and the
// LightWorks format is not offered; Render > Sun Light Settings places the sun so that a block's shadow falls
// north at noon in June and longer in December.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "dialogs/general/message_box_dlg.h"
#include "dialogs/render/render_file_dlg.h"
#include "dialogs/render/sun_light_dlg.h"
#include "menus/menu_bar.h"
#include "platform/plat/services.h"
#include "render/render_command.h"
#include "renderdata/render_world.h"
#include "renderdata/sun_settings.h"
#include "solids/primitives/prim_classes.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_dialog.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }
constexpr UINT kRenderToFile = Cmd(139, 10);
constexpr UINT kSunSettings = Cmd(139, 18);
constexpr UINT kRaytrace = Cmd(139, 6);  // render mode 3, the dialog's first style

std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

// What `file` says of a file ("" when it cannot run).
std::string FileSays(const std::string& path) {
    const std::string command = "file -b '" + path + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return std::string();
    std::string out;
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get()))
        out += buffer.data();
    return out;
}

qenDialog* TopDialog(const char* iniName) {
    const HWND top = Dlg_ModalTop();
    qenDialog* dialog = nullptr;
    if (!top || !Win_GetWindowObject(top, &dialog) || !dialog || !dialog->GetIniName() ||
        std::string(dialog->GetIniName()) != iniName)
        return nullptr;
    return dialog;
}

// The user's steps in a dialog: typing into a field, a click, a choice in a list.
void Type(qenDialog* d, int32_t id, const char* text) {
    qenControl* c = d->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    SetWindowTextA(c->GetSysObj(), text);
    c->ClearChanged();
    SendMessageA(d->GetSysObj(), WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id), EN_CHANGE),
                 reinterpret_cast<LPARAM>(c->GetSysObj()));
}
void Press(qenDialog* d, int32_t id) {
    qenControl* c = d->FindControl(id);
    ASSERT_NE(c, nullptr) << id;
    SendMessageA(c->GetSysObj(), BM_CLICK, 0, 0);
}
void Pick(qenDialog* d, int32_t id, int16_t index) {
    auto* c = dynamic_cast<qenBaseListControl*>(d->FindControl(id));
    ASSERT_NE(c, nullptr) << id;
    c->SetSelection(index);
    SendMessageA(d->GetSysObj(), WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(c->GetSysObj()));
}

std::string Text(qenDialog* d, int32_t id) {
    char text[512] = "";
    d->GetItemText(id, text, sizeof text);
    return text;
}

// Answers the modal dialog of that name with `edit`, then OK (or the button given).
std::function<void()> Answer(const char* iniName, std::function<void(qenDialog*)> edit, bool* seen,
                             int32_t button = kIdOk) {
    return [=] {
        qenDialog* d = TopDialog(iniName);
        ASSERT_NE(d, nullptr) << "no " << iniName << " dialog is open";
        *seen = true;
        if (edit)
            edit(d);
        Press(d, button);
        PostMessageA(d->GetSysObj(), WM_NULL, 0, 0);
    };
}

class RenderFileRoad : public ProgramRoadTest {
public:
    void Chain(std::vector<std::function<void()>> stages, size_t at = 0) {
        if (at >= stages.size())
            return;
        driver().OnIdle([this, stages, at] {
            stages[at]();
            Chain(stages, at + 1);
        });
    }

protected:
protected:
    RenderFileRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
        plat::ResetServices();
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        ProgramRoadTest::TearDown();
    }
    void Scene() {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        auto* block = new BlockClass(Pt3D(-4, -2, 0), 3, 3, 3);
        auto* sphere = new SphereClass(Pt3D(2, 1, 1.5), 1.5);
        block->Header.lineStyle.SetColor(RGB8(200, 60, 60));
        sphere->Header.lineStyle.SetColor(RGB8(60, 160, 220));
        for (EntData* e : {static_cast<EntData*>(block), static_cast<EntData*>(sphere)}) {
            DocEntities()->Add(e);
            e->UpdateExtents(17);
        }
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
};

TEST_F(RenderFileRoad, PicturesOfTheChosenFormatAndSizeAreWritten) {
    InstallLanguage();
    const std::string bmp = dir.file("scene.bmp"), tif = dir.file("scene.tif");
    const std::string missing = dir.file("no such folder/scene.bmp");
    plat::Image window;
    bool first = false, second = false, third = false, box1 = false;
    bool epsSeen = false, jpgSeen = false;
    const std::string eps = dir.file("scene.eps"), jpg = dir.file("scene.jpeg");
    std::vector<std::string> told;
    int32_t windowWidth = 0, windowHeight = 0;
    // Each stage runs when the program waits, the next one queued only once it returned: a
    // render pumps messages, and a step queued meanwhile would run inside it.
    auto renderToFile = [&](std::function<void()> script, std::function<void()> answer) {
        script();
        driver().OnIdle(answer);
        gMainMenuBar->RunItemCommand(kRenderToFile);
    };
    WhenStarted([&] {
        Scene();
        Chain({[&] {
                   gMainMenuBar->RunItemCommand(kRaytrace);
                   window = ui::SnapshotClient(window_);
                   windowWidth = window.Width();
                   windowHeight = window.Height();
                   road::SavePicture(window, "ZD_RENDER_PICTURES_OUT", "render_file_window.png");
               },
               [&] {
                   // A bitmap at the window's size (the ratio is locked: the height follows),
                   // opened after.
                   renderToFile([&] { session.dialogs().ScriptSave(bmp); },
                                Answer("Render to File", [&](qenDialog* d) {
                                    auto* dialog = dynamic_cast<qenRenFileDlgC*>(d);
                                    ASSERT_NE(dialog, nullptr);
                                    EXPECT_EQ(dialog->FileKind, 19);
                                    EXPECT_EQ(dialog->RenderStyle, 3);
                                    EXPECT_NEAR(dialog->AspectRatio,
                                                static_cast<double>(windowWidth) / windowHeight, 1e-12);
                                    Pick(d, qenRenFileDlgC::kStyle, 2);  // "Ray Trace", the window's style
                                    Type(d, qenRenFileDlgC::kWidth, std::to_string(windowWidth).c_str());
                                    EXPECT_EQ(dialog->ImageHeight, windowHeight);
                                    Press(d, qenRenFileDlgC::kOpenResult);
                                }, &first));
               },
               [&] {
                   // A TIFF of 320 x 200 with the ratio unlocked, not opened.
                   renderToFile([&] { session.dialogs().ScriptSave(tif); },
                                Answer("Render to File", [&](qenDialog* d) {
                                    auto* dialog = dynamic_cast<qenRenFileDlgC*>(d);
                                    EXPECT_EQ(dialog->ImageWidth, windowWidth) << "the last size is offered again";
                                    EXPECT_EQ(dialog->OpenResult, 1) << "the open choice is kept";
                                    Pick(d, qenRenFileDlgC::kFormat, 2);
                                    Press(d, qenRenFileDlgC::kLock);
                                    Type(d, qenRenFileDlgC::kWidth, "320");
                                    Type(d, qenRenFileDlgC::kHeight, "200");
                                    Press(d, qenRenFileDlgC::kOpenResult);
                                }, &second));
               },
               [&] {
                   // Encapsulated PostScript and JPEG at sizes of their own.
                   renderToFile([&] { session.dialogs().ScriptSave(eps); },
                                Answer("Render to File", [&](qenDialog* d) {
                                    std::string item;
                                    auto* formats = dynamic_cast<qenDropDownControl*>(d->FindControl(qenRenFileDlgC::kFormat));
                                    ASSERT_NE(formats, nullptr);
                                    formats->GetItemText(4, &item);
                                    EXPECT_EQ(item, "eps (Encapsulated Postscript)") << "no LightWorks row before it";
                                    Pick(d, qenRenFileDlgC::kFormat, 4);
                                    Press(d, qenRenFileDlgC::kLock);
                                    Type(d, qenRenFileDlgC::kWidth, "160");
                                    Type(d, qenRenFileDlgC::kHeight, "100");
                                }, &epsSeen));
               },
               [&] {
                   renderToFile([&] { session.dialogs().ScriptSave(jpg); },
                                Answer("Render to File", [&](qenDialog* d) {
                                    Pick(d, qenRenFileDlgC::kFormat, 3);
                                    Press(d, qenRenFileDlgC::kLock);
                                    Type(d, qenRenFileDlgC::kWidth, "200");
                                    Type(d, qenRenFileDlgC::kHeight, "120");
                                }, &jpgSeen));
               },
               [&] {
                   // A folder that does not exist: the user is told, nothing is written.
                   renderToFile(
                       [&] {
                           session.dialogs().ScriptSave(missing);
                           driver().OnIdle(Answer("Render to File",
                                                  [&](qenDialog* d) { Pick(d, qenRenFileDlgC::kFormat, 0); }, &third));
                       },
                       Answer("MessageBox", [&](qenDialog* d) { told.push_back(Text(d, kMsgBoxMessageId)); }, &box1));
               },
               [&] {
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(third);

    // The bitmap equals the render into the window.
    const plat::Image picture = plat::Image::Load(bmp);
    ASSERT_FALSE(picture.IsNull()) << bmp;
    road::SavePicture(picture, "ZD_RENDER_PICTURES_OUT", "render_file_bmp.png");
    EXPECT_EQ(picture.Width(), windowWidth);
    EXPECT_EQ(picture.Height(), windowHeight);
    EXPECT_EQ(ui::CompareImagesWithin(picture, window, 8, picture.Width() * picture.Height() / 200), "");
    EXPECT_EQ(plat::OpenRequests(), std::vector<std::string>{bmp}) << "only the bitmap was to be opened";

    // The TIFF, as `file` reads it, and not blank.
    ASSERT_TRUE(std::filesystem::exists(tif));
    const std::string says = FileSays(tif);
    if (!says.empty()) {
        EXPECT_NE(says.find("TIFF image data"), std::string::npos) << says;
        EXPECT_NE(says.find("width=320"), std::string::npos) << says;
        EXPECT_NE(says.find("height=200"), std::string::npos) << says;
    }
    std::ifstream in(tif, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(bytes.size(), 320u * 200u * 3u);
    EXPECT_GT(std::set<char>(bytes.begin(), bytes.end()).size(), 32u) << "a picture, not one colour";

    // The PostScript as Ghostscript draws it; the JPEG as Qt's reader reads it.
    EXPECT_TRUE(epsSeen && jpgSeen);
    ASSERT_TRUE(std::filesystem::exists(eps));
    const std::string drawn = dir.file("eps.png");
    const std::string gs = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -o '" + drawn + "' '" + eps +
                           "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(gs.c_str()), 0) << "Ghostscript refused " << eps;
    EXPECT_FALSE(plat::Image::Load(drawn).IsNull());
    const plat::Image jpeg = plat::Image::Load(jpg);
    ASSERT_FALSE(jpeg.IsNull()) << jpg;
    EXPECT_EQ(jpeg.Width(), 200);
    EXPECT_EQ(jpeg.Height(), 120);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(box1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("could not be written"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("no such folder"), std::string::npos) << told[0];
}

}  // namespace
}  // namespace zdtest

namespace zdtest {
namespace {

// Brightness of a pixel (the sum of its channels).
int Brightness(uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

// A block standing on a ground slab, the sun switched on and placed through Render > Sun Light
// Settings at Greenwich at noon: in June the short shadow lies north of the block, the south
// is lit; in December the shadow reaches much further north.
TEST_F(RenderFileRoad, TheSunLightSettingsPlaceTheSunAndItsShadow) {
    InstallLanguage();
    plat::Image june, december;
    bool opened = false, again = false;
    const Pt3D north(0, 1.5, 0.01), south(0, -1.5, 0.01), farNorth(0, 3.5, 0.01);
    int june_north = 0, june_south = 0, june_far = 0, dec_south = 0, dec_far = 0;
    const auto at = [](const plat::Image& image, const Pt3D& p) {
        const POINT q = PixelOf(p);
        return Brightness(image.Pixel(q.x, q.y));
    };
    auto place = [&](int16_t monthItem, bool* seen) {
        return Answer("SunLightSet", [=](qenDialog* d) {
            auto* sun = dynamic_cast<qenSunLightSettingsDlgC*>(d);
            ASSERT_NE(sun, nullptr);
            Type(d, qenSunLightSettingsDlgC::kLatitude, "51.48");
            Type(d, qenSunLightSettingsDlgC::kLongitude, "0");
            Type(d, qenSunLightSettingsDlgC::kZone, "0");
            Type(d, qenSunLightSettingsDlgC::kYear, "2024");
            Pick(d, qenSunLightSettingsDlgC::kMonth, monthItem);
            Type(d, qenSunLightSettingsDlgC::kDay, "21");
            Type(d, qenSunLightSettingsDlgC::kHour, "12");
            Type(d, qenSunLightSettingsDlgC::kMinute, "0");
            Type(d, qenSunLightSettingsDlgC::kSecond, "0");
            if (sun->work.use_scene_lights)
                Press(d, qenSunLightSettingsDlgC::kSceneLights);  // the sun alone
        }, seen);
    };
    WhenStarted([&] {
        gCurrentView->SetStandardOrientation(3, 0);  // from the top: north is up the window
        gCurrentView->SetViewWindow(-6, -6, -6, 6, 6, 6);
        // Blocks stand on the centre of their base.
        auto* ground = new BlockClass(Pt3D(0, 0, -0.2), 10, 10, 0.2);
        auto* block = new BlockClass(Pt3D(0, 0, 0), 2, 2, 2);
        for (EntData* e : {static_cast<EntData*>(ground), static_cast<EntData*>(block)}) {
            DocEntities()->Add(e);
            e->UpdateExtents(17);
        }
        Chain({[&] {
                   gMainMenuBar->RunItemCommand(Cmd(139, 13));  // the sun on
                   driver().OnIdle(place(5, &opened));
                   gMainMenuBar->RunItemCommand(kSunSettings);
               },
               [&] {
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));  // ray traced with shadows
                   june = ui::SnapshotClient(window_);
                   road::SavePicture(june, "ZD_RENDER_PICTURES_OUT", "sun_june.png");
                   driver().OnIdle(place(11, &again));
                   gMainMenuBar->RunItemCommand(kSunSettings);
               },
               [&] {
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));
                   december = ui::SnapshotClient(window_);
                   road::SavePicture(december, "ZD_RENDER_PICTURES_OUT", "sun_december.png");
                   const SunSettings* sun = RENU_GetModelSunSettings(0);
                   ASSERT_NE(sun, nullptr);
                   EXPECT_DOUBLE_EQ(sun->latitude, 51.48);
                   EXPECT_EQ(sun->month, 12);
                   EXPECT_EQ(sun->use_scene_lights, 0);
                   EXPECT_EQ(sun->is_on, 1);
                   june_north = at(june, north), june_south = at(june, south), june_far = at(june, farNorth);
                   dec_south = at(december, south), dec_far = at(december, farNorth);
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_TRUE(opened && again);
    ASSERT_FALSE(june.IsNull() || december.IsNull());
    // June: shadow just north of the block, sun on the south side and further north.
    EXPECT_GT(june_south, june_north + 60) << "the June shadow points north";
    EXPECT_GT(june_far, june_north + 60) << "the June shadow is short";
    // December: the low sun throws the shadow far north.
    EXPECT_GT(dec_south, dec_far + 60) << "the December shadow is long";
}

}  // namespace
}  // namespace zdtest
