// File > Open and File > Import of an older Dorrin 3D file of two models in the running program
// on the headless host: the open dialog answers with tests/fixtures/drm/models_volume.drm (model
// "Parts": a 2 x 3 x 4 box as a volume of six surfaces and an instance of the file's symbol
// "Bolt"; model "Notes": a horizontal dimension of the box's width). The open (without the
// filter, so the volume stays a group of its surfaces) shows the two model layers, the box's
// surfaces, the placed symbol and the dimension's text (pixel probes against the empty window);
// File > Import, "*.DRM, *.DR6" with its settings ("AutoHeal" on) merges the file once more in
// one undo step, the volume stitched into a solid; Edit > Undo takes the merge back.
//
// tests/app/real_drm_models_road.sh takes the File > Open road in the real program under Xvfb
// and grabs the window; with ZD_DRM_MODELS_REAL_GRAB naming the grab the picture here is
// compared with it over the drawing area.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/ui/program_road.h"
#include "dialogs/exchange/import_export_dlg.h"
#include "dimensions/dimen_class.h"
#include "document/layer_class.h"
#include "document/undo/undo_list.h"
#include "drafting/symbol_class.h"
#include "files/filters/drm_filter.h"
#include "files/filters/import_frame.h"
#include "files/import_helpers.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

class DrmModelsRoad : public ProgramRoadTest {
protected:
    DrmModelsRoad() : ProgramRoadTest(Options{.shippedBitmaps = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The dimension's text is in the stroke font, whose glyphs the program ships.
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/plotter.txt",
                                   Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    static qenImportExportDlgC* Modal() {
        qenDialog* dialog = nullptr;
        if (HWND top = Dlg_ModalTop())
            Win_GetWindowObject(top, &dialog);
        return dynamic_cast<qenImportExportDlgC*>(dialog);
    }
    static std::string LayerOf(EntData* e) {
        char name[256] = {};
        ImpResult r = 0;
        ImpGetLayerName(&r, e, name, sizeof name);
        return name;
    }
    // The screen rectangle of the dimension's text.
    static RECT TextRect(DimenClass* d) {
        Pt3D box[5];
        RECT r{1 << 20, 1 << 20, -1, -1};
        if (!d->GetTextBoxExtents(0, box))
            return r;
        for (const Pt3D& p : box) {
            const POINT at = PixelOf(p);
            r.left = std::min<LONG>(r.left, at.x);
            r.top = std::min<LONG>(r.top, at.y);
            r.right = std::max<LONG>(r.right, at.x + 1);
            r.bottom = std::max<LONG>(r.bottom, at.y + 1);
        }
        return r;
    }
    static int ChangedIn(const plat::Image& a, const plat::Image& b, const RECT& r) {
        int n = 0;
        for (int y = std::max<int>(0, r.top); y < std::min<int>(a.Height(), r.bottom); ++y)
            for (int x = std::max<int>(0, r.left); x < std::min<int>(a.Width(), r.right); ++x)
                n += a.Pixel(x, y) != b.Pixel(x, y);
        return n;
    }
};

TEST_F(DrmModelsRoad, OpenedModelsAreOnTheirLayersAndAnImportHealsTheVolumeInOneStep) {
    InstallLanguage();
    const std::string file = dir.file("models_volume.drm");
    std::filesystem::copy_file(FixturePath("drm/models_volume.drm"), file);
    plat::Image empty, opened;
    std::function<void()> check, merged, undone;
    int32_t undoBefore = 0;
    WhenStarted([&] {
        empty = ui::SnapshotClient(window_);
        session.dialogs().ScriptOpen(file);
        driver().Menu(Cmd(129, 2));
        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
        driver().OnIdle([&] {
            window_ = DocWindow();
            ASSERT_NE(window_, nullptr);
            driver().Move(window_, 5, 5);
            driver().OnIdle(check);
        });
    });
    check = [&] {
        {
            const int32_t parts = DocLayers()->FindLayer("Parts");
            const int32_t notes = DocLayers()->FindLayer("Notes");
            ASSERT_GT(parts, 0);
            ASSERT_GT(notes, 0);
            EXPECT_TRUE(DocLayers()->IsVisible(static_cast<uint16_t>(parts)));
            EXPECT_FALSE(DocLayers()->IsVisible(static_cast<uint16_t>(notes)));
            const auto surfaces = Live<ASurfClass>();
            ASSERT_EQ(surfaces.size(), 6u);
            EXPECT_EQ(LayerOf(surfaces[0]), "Parts");
            EXPECT_TRUE(Live<SolidClass>().empty()) << "File > Open keeps the volume's surfaces";
            const auto dims = Live<DimenClass>();
            ASSERT_EQ(dims.size(), 1u);
            EXPECT_EQ(LayerOf(dims[0]), "Parts");
            const auto symbols = Live<SymbolClass>();
            ASSERT_EQ(symbols.size(), 2u) << "the definition and its instance";
            for (SymbolClass* s : symbols)
                if (s->IsInstance())
                    EXPECT_EQ(LayerOf(s), "Notes");
            opened = ui::SnapshotClient(window_);
            SavePicture(empty, "drm_models_empty.png");
            SavePicture(opened, "drm_models_opened.png");
            EXPECT_GT(ChangedAround(empty, opened, PixelOf(Pt3D(2, 1.5, 0)), 3), 0)
                << "the box's side is drawn";
            EXPECT_EQ(ChangedAround(empty, opened, PixelOf(Pt3D(4.3, 0, 0)), 2), 0)
                << "the symbol's layer is hidden";
            const RECT text = TextRect(dims[0]);
            EXPECT_GT(ChangedIn(empty, opened, text), 0) << "the dimension's text is drawn";
            EXPECT_EQ(ChangedAround(empty, opened, PixelOf(Pt3D(5.5, 3.5, 0)), 2), 0)
                << "and nothing away from them";
            const plat::Image frame = ui::Snapshot(Win_FrameWindow());
            SavePicture(frame, "drm_models_road.png");
            RECT client{};
            GetClientRect(window_, &client);
            POINT lo{client.left, client.top};
            ClientToScreen(window_, &lo);
            RECT outer{};
            GetWindowRect(Win_FrameWindow(), &outer);
            const int left = lo.x - outer.left + 160, upper = lo.y - outer.top + 10;
            const int width = client.right - client.left - 180;
            const int height = client.bottom - client.top - 30;
            CompareWithGrab(frame, "ZD_DRM_MODELS_REAL_GRAB", left, upper, width, height, 24,
                            width * height / 200);
        }
        // File > Import, the list by format: "*.TV", "*.DS", then "*.DRM, *.DR6".
        driver().Menu(Cmd(129, 9));
        driver().OnIdle([&] {
            ASSERT_NE(Modal(), nullptr) << "File > Import shows the dialog";
            session.dialogs().ScriptOpen(file);
        });
        driver().Key(VK_TAB).Key(VK_DOWN).Key(VK_DOWN);
        driver().OnIdle([&] {
            auto* filter = dynamic_cast<qenDRMFilterC*>(Modal()->CurrentFilter());
            ASSERT_NE(filter, nullptr);
            auto* page = dynamic_cast<qenImportExportCtlPg*>(filter->Page());
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(page->IsChecked(filter->Box(qenDRMFilterC::kAutoHeal)));
            undoBefore = DocUndo()->CountUndo();
            driver().Key(VK_RETURN);
            driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
            driver().OnIdle(merged);
        });
    };
    merged = [&] {
        EXPECT_EQ(Modal(), nullptr);
        EXPECT_EQ(DocUndo()->CountUndo(), undoBefore + 1) << "one undo step";
        EXPECT_EQ(std::string(DocUndo()->TopUndoCmd()->name),
                  FILTER_MergeUndoTitle("models_volume.drm"));
        const auto solids = Live<SolidClass>();
        ASSERT_EQ(solids.size(), 1u) << "the volume healed into a solid";
        EXPECT_EQ(solids[0]->IsSubType(255), 223);
        EXPECT_EQ(Live<DimenClass>().size(), 2u);
        driver().OnIdle(undone);
    };
    undone = [&] {
        driver().Menu(Cmd(130, 1));
        driver().OnIdle([&] {
            EXPECT_TRUE(Live<SolidClass>().empty()) << "Edit > Undo takes the merge back";
            EXPECT_EQ(Live<DimenClass>().size(), 1u);
        });
        QuitWithoutSaving();
    };
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
