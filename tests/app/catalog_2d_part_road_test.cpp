// A catalog 2D part in the running program on the headless host: DxfToolkit_ImportFile of the
// bolt outline ezdxf wrote (tests/fixtures/dxf/catalog_bolt_dims_r2000.dxf: outline, hole, text
// "M4", the dimension of its length) into the open document, with the program's own progress
// dialog up while it reads (and taken down after); its curves, its text and its dimension are drawn in the model
// window, and nothing is drawn beside them. (No menu reaches this import yet: the parts
// catalog's 2D parts will call it.)
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "base/file_spec.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "dimensions/dimen_class.h"
#include "entities/text_class.h"
#include "files/dwgdxf/catalog/catalog_import.h"
#include "files/filters/dxf_filter.h"

namespace zdtest {
namespace {

using namespace w32;

class Catalog2dPartRoad : public ProgramRoadTest {
protected:
    Catalog2dPartRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        // The stroke font's glyphs as the program ships them (the part's texts are drawn in it).
        std::filesystem::create_directories(Tree("Environ"));
        std::filesystem::copy_file(SourceDir() + "/data/Environ/plotter.txt", Tree("Environ/plotter.txt"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(Catalog2dPartRoad, TheBoltsCurvesTextAndDimensionAreDrawn) {
    InstallLanguage();
    const std::filesystem::path fixture(FixturePath("dxf/catalog_bolt_dims_r2000.dxf"));
    plat::Image empty, imported;
    driver().OnIdle([&] {
        window_ = DocWindow();
        ASSERT_NE(window_, nullptr);
        gCurrentView->SetViewWindow(-2, -7, -1, 24, 8, 1);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        driver().OnIdle([&] {
            empty = ui::SnapshotClient(window_);
            FileSpec spec;
            std::strncpy(spec.folder, (fixture.parent_path().string() + "/").c_str(), sizeof spec.folder - 1);
            std::strncpy(spec.name, fixture.filename().string().c_str(), sizeof spec.name - 1);
            qenDXFFilterC filter;  // inches, layers made, empty ones removed
            EXPECT_EQ(DxfToolkit_ImportFile(spec, 1, &filter), 1);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().OnIdle([&] {
            ASSERT_FALSE(Live<CircleClass>().empty());
            ASSERT_EQ(Live<HVPDim>().size(), 1u);
            ASSERT_FALSE(Live<TextClass>().empty());
            EXPECT_NEAR(Live<HVPDim>()[0]->MeasureValue(), 22.0, 1e-9);
            imported = ui::SnapshotClient(window_);
            SavePicture(empty, "catalog_2d_empty.png");
            SavePicture(imported, "catalog_2d_imported.png");
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(5, 0, 0)), 3), 0) << "the outline";
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(22, 2, 0)), 3), 0) << "its end";
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(10, 3, 0)), 3), 0) << "the hole";
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(2.6, 5.5, 0)), 8), 0) << "the text";
            EXPECT_GT(ChangedAround(empty, imported, PixelOf(Pt3D(5, -4, 0)), 3), 0)
                << "the dimension line";
            EXPECT_EQ(ChangedAround(empty, imported, PixelOf(Pt3D(16, 6.5, 0)), 4), 0)
                << "nothing beside them";
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
