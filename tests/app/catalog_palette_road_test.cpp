// The parts catalog in the running program on the headless host, with the stand-in catalog
// library (tests/links/fake_catalog) in a temporary catalog folder named by the settings:
// File > Parts Catalog starts it and shows its palette of twelve buttons (checked in the menu),
// the Insert button makes the catalog insert a 3D part through the program's exported functions
// (drawn in the model window) and the Select tool is current again, every button sends its code
// or opens the options, and choosing the item again stops the catalog and hides the palette.
// Without a catalog library the File menu has no such item. With ZD_CATALOG_REAL_GRAB naming the
// grab of tests/app/real_catalog_palette_road.sh (the same road in the real program) the frame
// with the palette and the part is compared with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/app_folders.h"
#include "common/ui/program_road.h"
#include "links/catalog_library.h"
#include "links/catalog_palette.h"
#include "links/catalog_protocols.h"
#include "menus/main_tool_palette.h"
#include "menus/menu_bar.h"
#include "menus/popup_class.h"
#include "shell/app_context.h"
#include "shell/window_table.h"
#include "solids/solid_class.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;
using namespace w32;

class CatalogPaletteRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        log = dir.file("catalog_calls.log");
        setenv("ZD_FAKE_CATALOG_LOG", log.c_str(), 1);
        setenv("TMPDIR", dir.path().c_str(), 1);
    }
    void TearDown() override {
        Catalog_Stop();
        unsetenv("ZD_FAKE_CATALOG_LOG");
        unsetenv("TMPDIR");
        OpenedDocumentRoad::TearDown();
    }
    // The stand-in library as the catalog folder's library, the folder in the preferences.
    void InstallCatalog() {
        const fs::path folder = dir.path() / "catalog";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        fs::copy_file(ZD_FAKE_CATALOG, folder / "libInterJet.so",
                      fs::copy_options::overwrite_existing);
        fs::permissions(folder / "libInterJet.so", fs::perms::owner_all,
                        fs::perm_options::replace);
        std::string prefs;
        FILE_GetIniFilePath(prefs, 2, 0);
        std::ofstream(prefs, std::ios::app) << "[Catalog]\nFolder=" << folder.string() << "\n";
    }
    std::vector<std::string> Calls(const char* prefix = "") const {
        std::vector<std::string> out;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // A click on the palette's item.
    void ClickItem(int16_t item) {
        int16_t x = 0, y = 0;
        CatalogPalette->GetItemPos(item, &x, &y);
        driver().Click(Win_GetAppWindow(CatalogPalette->WindowId), x + 15, y + 12);
    }
    std::string log;
};

TEST_F(CatalogPaletteRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_CATALOG_OUT");
    ASSERT_NE(out, nullptr);
    fs::create_directories(out);
    WriteBlockDocument(std::string(out) + "/block.zd");
}

TEST_F(CatalogPaletteRoad, PartsCatalogStartsTheCatalogWhoseInsertButtonInsertsAPart) {
    const std::string document = dir.file("block.zd");
    WriteBlockDocument(document);
    InstallCatalog();
    size_t before = 0;
    plat::Image without, with;
    WhenStarted([&] {
        before = Solids().size();
        ASSERT_EQ(qenMenuBar::ItemText(129, kFilePartsCatalogItem), "Parts Catalo&g");
        EXPECT_FALSE(qenMenuBar::IsItemChecked(129, kFilePartsCatalogItem));
        driver().Menu(Cmd(129, kFilePartsCatalogItem));
        driver().Move(window_, 5, 5).Advance(600);
        driver().OnIdle([&] {
            ASSERT_TRUE(Catalog_IsRunning()) << Catalog_LastError();
            ASSERT_NE(CatalogPalette, nullptr);
            EXPECT_TRUE(CatalogPalette->IsShown());
            EXPECT_TRUE(IsWindowVisible(Win_GetAppWindow(CatalogPalette->WindowId)));
            EXPECT_EQ(CatalogPalette->GetNumItems(), 12);
            EXPECT_EQ(CatalogPalette->GetMenuId(), 205);
            EXPECT_EQ(CatalogPalette->GetItemCmdName(0), "Insert");
            EXPECT_EQ(CatalogPalette->GetItemCmdName(11), "Options");
            EXPECT_EQ(CatalogPalette->GetItemIcon(11), 986);
            EXPECT_TRUE(qenMenuBar::IsItemChecked(129, kFilePartsCatalogItem));
            EXPECT_EQ(Calls(), (std::vector<std::string>{"Set2dFileType 2", "ReadConfiguration",
                                                         "SetOptions 0 0 [] 0 0"}));
            without = FramePicture("catalog_palette_started");
            // The palette's own window: its twelve cells of 30 x 24 pixels.
            const plat::Image cells = ui::Snapshot(Win_GetAppWindow(CatalogPalette->WindowId));
            SavePicture(cells, "catalog_palette");
            EXPECT_GE(cells.Width() * cells.Height(), 12 * 30 * 24);
            EXPECT_GE(CatalogPalette->GetWidth() * CatalogPalette->GetHeight(), 12 * 30 * 24);
            ClickItem(0);
            driver().Move(window_, 6, 6).Advance(600);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), before + 1) << "the catalog's part";
                SolidClass* part = Catalog_FindSolidPart("IJ-1");
                ASSERT_NE(part, nullptr);
                EXPECT_STREQ(part->Name, "Block");
                EXPECT_EQ(Calls("CallUTFunction"), std::vector<std::string>{"CallUTFunction 0"});
                EXPECT_EQ(Calls("InsertPart"), std::vector<std::string>{"InsertPart -> 1"});
                EXPECT_EQ(gAppContext->pendingPalette, kToolsPaletteId) << "the Select tool";
                EXPECT_EQ(gAppContext->pendingItem, 0);
                Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
            });
            driver().Move(window_, 5, 5).Advance(600);
            driver().OnIdle([&] {
                with = FramePicture("catalog_palette_part");
                const POINT model = Screen(ModelWindow(), 0, 0);
                const POINT centre = PixelOf(Pt3D(0, 0, 0));
                EXPECT_GT(ChangedAround(without, with,
                                        POINT{model.x + centre.x, model.y + centre.y}, 40),
                          0)
                    << "the part is drawn in the model window";
                if (const char* grab = std::getenv("ZD_CATALOG_REAL_GRAB"))
                    CompareWithRealGrab(with, grab);
            });
            driver().Menu(Cmd(129, kFilePartsCatalogItem));
            driver().OnIdle([&] {
                EXPECT_FALSE(Catalog_IsRunning());
                EXPECT_EQ(CatalogLibrary, nullptr);
                EXPECT_FALSE(CatalogPalette->IsShown());
                EXPECT_FALSE(IsWindowVisible(Win_GetAppWindow(CatalogPalette->WindowId)));
                EXPECT_FALSE(qenMenuBar::IsItemChecked(129, kFilePartsCatalogItem));
                // A click left over from the stopped catalog reaches nothing.
                const size_t calls = Calls().size();
                Catalog_RunPaletteCommand();
                EXPECT_EQ(Calls().size(), calls);
            });
            // Edit > Undo takes the part back: its right side (x = 5 mm) goes, the view stays.
            driver().Menu(Cmd(130, 1));
            driver().OnIdle(
                [&] { Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1); });
            driver().Move(window_, 6, 6).Advance(600);
            driver().OnIdle([&] {
                EXPECT_EQ(Solids().size(), before);
                const plat::Image undone = FramePicture("catalog_palette_undone");
                const POINT model = Screen(ModelWindow(), 0, 0);
                auto at = [&](const Pt3D& p) {
                    const POINT px = PixelOf(p);
                    return POINT{px.x + model.x, px.y + model.y};
                };
                EXPECT_GT(ChangedAround(undone, with, at(Pt3D(5 / 25.4, 0.2, 0)), 2), 0)
                    << "the part's right side was drawn";
                EXPECT_EQ(ChangedAround(undone, with, at(Pt3D(1.2, 0.5, 0)), 2), 0)
                    << "away from it nothing changed";
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

TEST_F(CatalogPaletteRoad, EveryButtonSendsItsCodeAndOptionsOpensTheDialog) {
    const std::string document = dir.file("block.zd");
    WriteBlockDocument(document);
    InstallCatalog();
    WhenStarted([&] {
        driver().Menu(Cmd(129, kFilePartsCatalogItem));
        driver().OnIdle([&] {
            ASSERT_TRUE(Catalog_IsRunning());
            for (int16_t item = 0; item < 12; ++item) {
                ClickItem(item);
                driver().Move(window_, 5, 5).Advance(200);
            }
            driver().OnIdle([&] {
                std::vector<std::string> sent;
                for (const std::string& line : Calls())
                    if (line.rfind("CallUTFunction", 0) == 0 || line == "ShowOptionsDialog")
                        sent.push_back(line);
                const std::vector<std::string> expected = {
                    "CallUTFunction 0", "CallUTFunction 5", "CallUTFunction 4",
                    "CallUTFunction 1", "CallUTFunction 2", "CallUTFunction 3",
                    "CallUTFunction 3", "CallUTFunction 6", "CallUTFunction 7",
                    "CallUTFunction 8", "CallUTFunction 10", "ShowOptionsDialog"};
                EXPECT_EQ(sent, expected);
                EXPECT_EQ(gAppContext->pendingPalette, kToolsPaletteId);
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

TEST_F(CatalogPaletteRoad, WithoutACatalogLibraryTheFileMenuHasNoItem) {
    const std::string document = dir.file("block.zd");
    WriteBlockDocument(document);
    WhenStarted([&] {
        EXPECT_EQ(qenMenuBar::ItemText(129, kFilePartsCatalogItem), "");
        EXPECT_EQ(Catalog_Start(), 0);
        EXPECT_EQ(CatalogLibrary, nullptr);
        driver().Key(VK_ESCAPE).Quit();
    });
    EXPECT_EQ(Run(document), 0);
}

}  // namespace
}  // namespace zdtest
