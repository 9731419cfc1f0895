// The Layer Manager in the running program on the headless host, on a document with a layer
// holding a sub-layer with a line: Layer > Layer Manager shows the palette on the layer page with
// the rows' pencil, eye and count painted; a click on an eye hides that layer and a second shows
// it again; a double click on a name makes the layer current; Ctrl+L then hides the palette.
#include <string>

#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "dialogs/design_explorer.h"
#include "dialogs/layer_manager_page.h"
#include "dialogs/layer_rows.h"
#include "document/layer_class.h"
#include "files/doc_save.h"
#include "kernel/kernel_startup.h"
#include "toolkit/dialog_class.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;

class LayerManagerRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        w32::SetBitmapFolder(SourceDir() + "/data/bitmaps");
    }
    void TearDown() override {
        w32::SetBitmapFolder(std::string());
        OpenedDocumentRoad::TearDown();
    }
    static void WriteDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        LayerClass* layers = DocLayers();
        const int32_t parts = layers->AddLayer("Parts", 0);
        const int32_t screws = layers->AddLayer("Screws", static_cast<uint16_t>(parts));
        auto* line = new LineClass(Pt3D(-3, 0, 0), Pt3D(3, 0, 0));
        line->Header.layer = static_cast<int16_t>(screws);
        DocEntities()->Add(line);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    static qenTreeControl* Tree() { return DELayerMgr_Page() ? DELayerMgr_Page()->GetTreeControl() : nullptr; }
    static qenDELayerTreeItem* RowOf(const char* name) {
        const int32_t n = DocLayers()->FindByName(name, 6, 1, -1);
        return n < 0 ? nullptr : dynamic_cast<qenDELayerTreeItem*>(Tree()->FindByData(n));
    }
    // The darkest channel count of pixels in a client rectangle of the tree.
    static int DarkPixels(const plat::Image& shot, const RECT& inTree) {
        int dark = 0;
        for (int y = inTree.top; y < inTree.bottom; ++y)
            for (int x = inTree.left; x < inTree.right; ++x)
                if (x < shot.Width() && y < shot.Height() && (shot.Pixel(x, y) & 0xFF) < 100)
                    ++dark;
        return dark;
    }
};

TEST_F(LayerManagerRoad, TheLayerPageShowsRowsAndItsBoxesActOnTheLayers) {
    const std::string path = dir.file("layers.zd");
    WriteDocument(path);
    WhenStarted([&] {
        driver().Menu(Cmd(131, 4));  // Layer > Layer Manager...
        driver().OnIdle([&] {
            ASSERT_NE(DesignExplorer_Palette(), nullptr);
            EXPECT_TRUE(IsWindowVisible(DesignExplorer_Palette()->GetSysObj()));
            ASSERT_EQ(DesignExplorer_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(), kDELayerManagerPage);
            ASSERT_NE(Tree(), nullptr);
            qenDELayerTreeItem* parts = RowOf("Parts");
            ASSERT_NE(parts, nullptr);
            EXPECT_EQ(parts->CountText(), "1+");
            qenDELayerTreeItem* current = dynamic_cast<qenDELayerTreeItem*>(
                Tree()->FindByData(DocLayers()->GetCurrentLayer()));
            ASSERT_NE(current, nullptr);
            // Pixel probes in the tree's own picture: the current row's pencil box and the eye
            // box of Parts hold drawing; the pencil box of Parts is empty.
            const plat::Image shot = ui::Snapshot(Tree()->GetSysObj());
            SavePicture(shot, "layer_manager.png");
            TreeRect row{}, partsRow{};
            ASSERT_TRUE(Tree()->GetItemRect(current, &row));
            ASSERT_TRUE(Tree()->GetItemRect(parts, &partsRow));
            EXPECT_GT(DarkPixels(shot, RECT{row.left + 2, row.top + 2, row.left + 20, row.bottom - 2}), 5)
                << "the pencil";
            EXPECT_GT(DarkPixels(shot, RECT{partsRow.left + 25, partsRow.top + 2, partsRow.left + 42, partsRow.bottom - 2}), 5)
                << "the eye";
            EXPECT_EQ(DarkPixels(shot, RECT{partsRow.left + 4, partsRow.top + 4, partsRow.left + 18, partsRow.bottom - 4}), 0)
                << "no pencil";
            // A click on the eye of Parts hides it; again shows it.
            const int eyeX = partsRow.left + 32, eyeY = partsRow.top + 10;
            driver().Click(Tree()->GetSysObj(), eyeX, eyeY);
            driver().OnIdle([&] {
                EXPECT_FALSE(DocLayers()->TestItemFlag(static_cast<uint16_t>(RowOf("Parts")->Layer()), LAYER_SHOWN));
            });
            driver().Advance(600);
            driver().Click(Tree()->GetSysObj(), eyeX, eyeY);
            driver().OnIdle([&] {
                EXPECT_TRUE(DocLayers()->TestItemFlag(static_cast<uint16_t>(RowOf("Parts")->Layer()), LAYER_SHOWN));
            });
            // A double click on the name of Parts makes it current.
            driver().Advance(600);
            driver().DoubleClick(Tree()->GetSysObj(), partsRow.left + 44 + 30, partsRow.top + 10);
            driver().OnIdle([&] {
                EXPECT_EQ(DocLayers()->DisplayName(DocLayers()->GetCurrentLayer()), "Parts");
                EXPECT_EQ(RowOf("Parts")->CurrentMarkBitmap(), 155);
            });
            // Its key, Ctrl+L, again hides the palette.
            driver().Key('L', ui::kCtrl);
            driver().OnIdle([&] { EXPECT_FALSE(IsWindowVisible(DesignExplorer_Palette()->GetSysObj())); });
            driver().OnIdle([&] {
                if (IsDocumentModified())
                    session.dialogs().ScriptMessageBox(IDNO);
            });
            CloseFrame();
        });
    });
    EXPECT_EQ(Run(path), 0);
}

}  // namespace
}  // namespace zdtest
