// File > Export of U3D in the running program on the headless host: a red block and a sphere;
// File > Export, "*.W3D", the quality slider taken to 0.5 with the keyboard and the report box
// ticked, OK, the save dialog: the tests' ECMA-363 reader finds the two models and the two
// default lights, and the report beside the file names both. The export dialog's picture is
// compared with the real program's grab of the same steps (real_u3d_road.sh).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "files/filters/u3d_filter.h"
#include "files/u3d_test_reader.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

std::vector<uint8_t> FileBytes(const std::string& path) {
    const std::string s = ReadFileBytes(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

class U3DRoad : public ProgramRoadTest {
protected:
    U3DRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    template <typename Make>
    static EntData* AddSolid(Make make, RGB8 pen, const char* name) {
        BodyData* body = nullptr;
        EXPECT_TRUE(make(&body).ok());
        auto* solid = new SolidClass();
        GEI_SetEntity(solid, body, 1);
        solid->SetPen(pen);
        solid->SetName(name);
        DocEntities()->Add(solid);
        return solid;
    }
    // Where the quality slider and the report box lie in the export dialog's window, frame and
    // caption included (the real road clicks there).
    static constexpr POINT kSliderAt{168, 100}, kLogBoxAt{168, 146};
    static HWND VisibleChild(HWND parent, int id) {
        struct Search {
            int id;
            HWND found;
        } search{id, nullptr};
        EnumChildWindows(
            parent,
            [](HWND child, LPARAM data) -> BOOL {
                auto* s = reinterpret_cast<Search*>(data);
                if (GetDlgCtrlID(child) == s->id && IsWindowVisible(child)) {
                    s->found = child;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
};

// The steps of the real road: Tab reaches the list by format, Down nineteen times to "*.W3D"
// (the last row), a click on the slider, Home and ten times Page Down (0.5), a click on the
// report box, Return; the save dialog names the file.
TEST_F(U3DRoad, ExportARedBlockAndASphereAsU3D) {
    InstallLanguage();
    const std::string u3d = dir.file("two_solids.u3d");
    WhenStarted([&] {
        AddSolid([](BodyData** out) { return KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(2, 3, 4), out); },
                 RGB8{255, 0, 0}, "Block");
        AddSolid([](BodyData** out) { return KernelMakeSphere(Pt3D(6, 0, 0), 1.0, out); },
                 RGB8{0, 0, 255}, "Ball");
        driver().Menu(Cmd(129, 10));
        driver().Key(VK_TAB);
        for (int i = 0; i < 20; ++i)
            driver().Key(VK_DOWN);
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr);
            ASSERT_NE(Modal()->CurrentFilter(), nullptr);
            EXPECT_EQ(Modal()->CurrentFilter()->Description(), "*.W3D");
            auto* filter = dynamic_cast<qenW3DFilterC*>(Modal()->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            EXPECT_FLOAT_EQ(filter->GeometryQuality(), 0.9f) << "the default without settings";
            HWND slider = VisibleChild(Modal()->GetSysObj(), qenW3DFilterC::kQualitySlider);
            HWND box = VisibleChild(Modal()->GetSysObj(), qenW3DFilterC::kLogBox);
            ASSERT_NE(slider, nullptr);
            ASSERT_NE(box, nullptr);
            // The real road clicks at these places of the dialog's window.
            RECT at{}, window{}, boxAt{};
            GetWindowRect(slider, &at);
            GetWindowRect(box, &boxAt);
            GetWindowRect(Modal()->GetSysObj(), &window);
            EXPECT_EQ(at.left - window.left, kSliderAt.x);
            EXPECT_EQ(at.top - window.top, kSliderAt.y);
            EXPECT_EQ(boxAt.left - window.left, kLogBoxAt.x);
            EXPECT_EQ(boxAt.top - window.top, kLogBoxAt.y);
            driver().Move(slider, 4, 4).Click(slider, 4, 4);
            driver().Key(VK_HOME);
            for (int i = 0; i < 10; ++i)
                driver().Key(VK_NEXT);
            driver().Move(box, 6, 6).Click(box, 6, 6);
            driver().OnIdle([&] {
                auto* f = dynamic_cast<qenW3DFilterC*>(Modal()->CurrentFilter());
                ASSERT_NE(f, nullptr);
                EXPECT_NEAR(f->GeometryQuality(), 0.5f, 1e-6);
                const plat::Image picture = ui::Snapshot(Modal()->GetSysObj());
                road::SavePicture(picture, "ZD_ROAD_PICTURES", "u3d_export_dialog.png");
                if (const char* real = std::getenv("ZD_U3D_REAL_PICTURE"))
                    road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                         picture.Width() * picture.Height() / 50);
                session.dialogs().ScriptSave(u3d);
            });
            driver().Key(VK_RETURN);
            driver().OnIdle([&] {
                EXPECT_EQ(Modal(), nullptr) << "OK ended the dialog";
                ASSERT_TRUE(std::filesystem::exists(u3d));
                const U3DFile f = ReadU3D(FileBytes(u3d));
                ASSERT_EQ(f.error, "");
                ASSERT_EQ(f.models.size(), 2u);
                EXPECT_EQ(f.models[0].name, "Block");
                EXPECT_EQ(f.models[1].name, "Ball");
                EXPECT_EQ(f.lightNodes.size(), 2u) << "the two default lights";
                EXPECT_EQ(f.meshes.at("Block").positionQuality, 550u);
                const U3DFile::Material* red = f.MaterialOf(f.models[0]);
                ASSERT_NE(red, nullptr);
                EXPECT_EQ(red->diffuse[0], 1.0f);
                const std::string report = ReadFileBytes(u3d + ".DebugInfo.txt");
                EXPECT_NE(report.find("Name:Block    NodeType:  Model"), std::string::npos);
                EXPECT_NE(report.find("Name:Ball    NodeType:  Model"), std::string::npos);
            });
            SetDocumentModified(true);  // the quit asks, and is told not to save
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// What the real road wrote (ZD_U3D_REAL_FILE names it): two models and two default lights, and
// the report beside it.
TEST_F(U3DRoad, REAL_TheRealRunsFileReads) {
    const char* file = std::getenv("ZD_U3D_REAL_FILE");
    if (!file)
        GTEST_SKIP() << "ZD_U3D_REAL_FILE names the real run's file";
    const U3DFile f = ReadU3D(FileBytes(file));
    ASSERT_EQ(f.error, "");
    EXPECT_EQ(f.models.size(), 2u);
    EXPECT_EQ(f.lightNodes.size(), 2u);
    for (const auto& m : f.meshes) {
        EXPECT_GT(m.second.faceCount, 10u);
        EXPECT_EQ(m.second.positionQuality, 550u) << "the slider at 0.5";
    }
    const std::string report = ReadFileBytes(std::string(file) + ".DebugInfo.txt");
    for (const auto& m : f.models)
        EXPECT_NE(report.find("Name:" + m.name + "    NodeType:  Model"), std::string::npos);
}

}  // namespace
}  // namespace zdtest
