// The parts catalog's operations in the running program on the headless host, called on the
// interface thread from an idle turn as the catalog calls them: a 3D part from a part file and a
// 2D part from a drawing the catalog wrote (ezdxf, tools/make_catalog_2d_part_fixtures.py) are
// drawn in the model window (probes against the picture without them), each is one undo step,
// and Edit > Undo twice takes both back; the catalog's files are gone afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/test_support.h"
#include "common/ui/program_road.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "links/catalog_parts_2d.h"
#include "links/catalog_parts_3d.h"
#include "links/catalog_protocols.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

class CatalogPartsRoad : public OpenedDocumentRoad {
protected:
    static int Groups() { return static_cast<int>(Live(QEN_GROUP).size()); }
};

TEST_F(CatalogPartsRoad, A3dAndA2dPartAreDrawnAndTwoUndosTakeThemBack) {
    const std::string document = dir.file("block.zd");
    WriteBlockDocument(document);
    // A 2 x 2 x 1 inch box moved to x = -8, and the 40 x 20 inch part drawing.
    const std::string part = dir.file("cat.c3d");
    std::ofstream(part, std::ios::binary) << "box,1,50.8,50.8,25.4\nmove,1,0,0,0,-203.2,0,0\n";
    const std::string drawing = dir.file("cat.dxf");
    fs::copy_file(FixturePath("dxf/catalog_2d_part_r2000.dxf"), drawing);
    size_t solids = 0;
    plat::Image both, oneUndone, twoUndone;
    const Pt3D boxSide(-7, 0, 1), outlineTop(20, 20, 0), outlineRight(40, 10, 0);
    WhenStarted([&] {
        solids = Solids().size();
        const int32_t undos = DocUndo()->CountUndo();
        driver().OnIdle([&] {
            EXPECT_EQ(Catalog_InsertPartImpl(part.c_str(), "BOX-1", "size=2", "Box"), 1);
            EXPECT_EQ(Catalog_Insert2dPartImpl(drawing.c_str(), "DIN 1", "M8", 0, 20, "Plate"), 1);
            EXPECT_FALSE(fs::exists(part));
            EXPECT_FALSE(fs::exists(drawing));
            EXPECT_EQ(DocUndo()->CountUndo(), undos + 2);
            Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
        });
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            ASSERT_EQ(Solids().size(), solids + 1);
            EXPECT_STREQ(Solids().back()->Text1, "BOX-1");
            ASSERT_EQ(Groups(), 1);
            EXPECT_NE(Catalog_FindGroupPart("DIN 1"), nullptr);
            both = FramePicture("catalog_parts_inserted");
        });
        driver().Menu(Cmd(130, 1));
        driver().Move(window_, 6, 6).Advance(600);
        driver().OnIdle([&] {
            EXPECT_EQ(Groups(), 0) << "the first undo takes the 2D part back";
            EXPECT_EQ(Solids().size(), solids + 1);
            oneUndone = FramePicture("catalog_parts_one_undone");
        });
        driver().Menu(Cmd(130, 1));
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            EXPECT_EQ(Solids().size(), solids) << "the second the 3D part";
            twoUndone = FramePicture("catalog_parts_undone");
            const POINT model = Screen(ModelWindow(), 0, 0);
            auto at = [&](const Pt3D& p) {
                const POINT px = PixelOf(p);
                return POINT{px.x + model.x, px.y + model.y};
            };
            EXPECT_GT(ChangedAround(twoUndone, both, at(boxSide), 4), 0) << "the 3D part's right side drawn";
            EXPECT_GT(ChangedAround(twoUndone, both, at(outlineTop), 3), 0) << "the outline's top";
            EXPECT_GT(ChangedAround(twoUndone, both, at(outlineRight), 3), 0)
                << "the outline's right side";
            EXPECT_EQ(ChangedAround(oneUndone, both, at(boxSide), 4), 0)
                << "the 3D part stays after the first undo";
            EXPECT_GT(ChangedAround(oneUndone, both, at(outlineTop), 3), 0)
                << "the 2D part is gone after it";
            EXPECT_GT(ChangedAround(twoUndone, oneUndone, at(boxSide), 4), 0)
                << "the 3D part is gone after the second";
        });
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
