// What a new user meets on the main road in the running program on the headless host: a new
// document's view at full size (72 pixels to the inch in the window it was made for), so that a
// typed 4 x 3 x 2 block is a box of some hundred pixels; the prompts that join two texts as two
// sentences; the message line's text right of the palettes over it, Zoom All fitting the model
// beside the palettes, and a palette the user moved staying where it was put; the save
// question's caption; Extrude taking the circle selected before it; and what the real
// program's main road (tests/app/real_main_road.sh) saved, read back.
#include <cstdlib>

#include "common/ui/program_road.h"
#include "base/product_table.h"
#include "curves/circles/circle_class.h"
#include "document/selection/select_set.h"
#include "document/ent_list.h"
#include "files/doc_save.h"
#include "solidcmds/solid_crv.h"
#include "display/views/view_palette.h"
#include "input/message_line.h"
#include "shell/small_caption.h"
#include "menus/main_tool_palette.h"
#include "solidcmds/solid_tools.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

class NewUserRoad : public RealRoad {};

// The first view is made at 72 pixels to the inch for the document window's first size and
// keeps what it shows as the window is maximised: some twelve inches across, not hundreds. The
// block typed into the entry bar is a box of some hundred pixels in the top view.
TEST_F(NewUserRoad, ANewDocumentsViewIsAtFullSize) {
    InstallLanguage();
    WhenStarted([&] {
        ASSERT_NE(gMainView, nullptr);
        const double across = gMainView->viewMax.x - gMainView->viewMin.x;
        EXPECT_GT(across, 8.0) << "inches across the window";
        EXPECT_LT(across, 30.0) << "inches across the window";
        driver().Key('D');  // the top view
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('4').Key(VK_TAB).Key('3').Key(VK_TAB).Key('2').Key(VK_RETURN);
            driver().Key(VK_ESCAPE);
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                const POINT a = PixelOf(Pt3D(0, 0, 2)), b = PixelOf(Pt3D(4, 3, 2));
                const double perInch = (gMainView->sMaxX - gMainView->sMinX) /
                                       (gMainView->viewMax.x - gMainView->viewMin.x);
                EXPECT_NEAR(b.x - a.x, 4 * perInch, 2) << "4 inches";
                EXPECT_NEAR(a.y - b.y, 3 * perInch, 2) << "3 inches";
                EXPECT_GT(b.x - a.x, 150) << "a box of some hundred pixels";
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Subtract and Extrude with nothing selected ask for picks, more than one allowed: the prompt
// and "Click again to pick more." stand as two sentences on the message line.
TEST_F(NewUserRoad, APickPromptAndItsMorePicksTextAreTwoSentences) {
    struct Step {
        int16_t cell, item;
        const char* name;
        const char* prompt;
    };
    static const Step steps[] = {
        {2, 1, "Subtract", "Pick the solid to subtract from. Click again to pick more."},
        {1, 1, "Extrude",
         "Pick closed curves or a face to extrude along two points. Click again to pick more."},
    };
    InstallLanguage();
    int checked = 0;
    std::function<void(size_t)> next = [&](size_t k) {
        if (k == std::size(steps)) {
            driver().Quit();
            return;
        }
        const Step& step = steps[k];
        ChooseFromSolidsCell(step.cell, step.item, "Solids cell", step.name, [&, k, &step] {
            const char* prompt = MsgLine_GetPrompt();
            ASSERT_NE(prompt, nullptr);
            EXPECT_STREQ(prompt, step.prompt) << step.name;
            ++checked;
            driver().Key(VK_ESCAPE).Key(VK_ESCAPE);
            driver().OnIdle([&, k] { next(k + 1); });
        });
    };
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] { next(0); });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(checked, 2);
}

// The screen rectangles of the shown standing palettes: Tools, Solids and the view palette.
std::vector<RECT> PaletteRects() {
    std::vector<RECT> rects;
    for (PopUpClass* p : {PopUp_MainToolPalette(), SolidMenus_Palette(), gViewPalette}) {
        HWND h = p ? Win_GetAppWindow(p->WindowId) : nullptr;
        RECT r;
        if (h && IsWindowVisible(h) && GetWindowRect(h, &r))
            rects.push_back(r);
    }
    return rects;
}
bool Inside(const RECT& r, const POINT& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The message line's text starts right of the palettes over its left end: the Select tool's
// prompt as the program starts, and Extrude's method field and prompt with the Solids palette
// shown (the Tools and Solids palettes open across the line's lower part and hid the first
// words).
TEST_F(NewUserRoad, TheMessageLinesTextStartsRightOfThePalettes) {
    InstallLanguage();
    int checked = 0;
    auto expectClear = [&](const char* when) {
        HWND line = Win_GetAppWindow(gMsgLineWindow);
        RECT lineRect;
        ASSERT_TRUE(GetWindowRect(line, &lineRect));
        POINT prompt{MsgLine_PromptX(), gMsgLine->baseline};
        ClientToScreen(line, &prompt);
        for (const RECT& r : PaletteRects()) {
            const bool across = r.top < lineRect.bottom && lineRect.top < r.bottom &&
                                r.left < lineRect.left + 200;
            if (!across)
                continue;
            ++checked;
            EXPECT_GE(prompt.x, r.right) << when << ": the prompt starts under the palette at "
                                         << r.left << "," << r.top;
        }
    };
    WhenStarted([&] {
        expectClear("at the start");
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ChooseFromSolidsCell(1, 1, "Profiles cell", "Extrude", [&] {
                ASSERT_GT(gMsgLine->fieldCount, 0) << "Extrude's method field";
                expectClear("in Extrude");
                const MessageLine::Rect16& field = gMsgLine->fields[0];
                POINT fieldLeft{field.left, field.top};
                ClientToScreen(Win_GetAppWindow(gMsgLineWindow), &fieldLeft);
                RECT lineRect;
                GetWindowRect(Win_GetAppWindow(gMsgLineWindow), &lineRect);
                for (const RECT& r : PaletteRects())
                    if (r.top < lineRect.bottom && lineRect.top < r.bottom &&
                        r.left < lineRect.left + 200) {
                        EXPECT_GE(fieldLeft.x, r.right) << "the method field under a palette";
                    }
                // The line right of the palettes against the real program's screen at this step
                // (tests/app/real_entry_bar_road.sh; the palettes end at x 81 there).
                const plat::Image frame = ui::Snapshot(Win_FrameWindow());
                SavePicture(frame, "extrude_message_line.png");
                POINT lineTop{0, 0};
                ClientToScreen(Win_GetAppWindow(gMsgLineWindow), &lineTop);
                CompareWithGrab(frame, "ZD_MSGLINE_REAL_PICTURE", 82, lineTop.y + 2, 600,
                                gMsgLine->bottom - 4, 16, 40);
                driver().Key(VK_ESCAPE).Key(VK_ESCAPE).Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_GE(checked, 3) << "the Tools palette, then the Tools and Solids palettes";
}

// A 20 x 10 block in the top view after Zoom All, as wide for its height as the view: its
// outline on the screen meets no palette (it reached under the view palette, which stands
// below the Tools palette at the left), and it fills most of the free part's width.
TEST_F(NewUserRoad, ZoomAllFitsTheModelBesideThePalettes) {
    InstallLanguage();
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('2').Key('0').Key(VK_TAB).Key('1').Key('0').Key(VK_TAB).Key('1').Key(VK_RETURN);
            driver().Key(VK_ESCAPE).Key('D').Key('E');
            driver().OnIdle([&] {
                ASSERT_EQ(Solids().size(), 1u);
                SavePicture(ui::Snapshot(GetAncestor(window_, GA_ROOT)), "zoom_all.png");
                const std::vector<RECT> palettes = PaletteRects();
                ASSERT_EQ(palettes.size(), 3u);
                RECT box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
                for (double x : {0.0, 20.0})
                    for (double y : {0.0, 10.0}) {
                        const POINT p = ScreenOf(Pt3D(x, y, 1));
                        box = RECT{std::min<LONG>(box.left, p.x), std::min<LONG>(box.top, p.y),
                                   std::max<LONG>(box.right, p.x + 1),
                                   std::max<LONG>(box.bottom, p.y + 1)};
                    }
                for (const RECT& r : palettes)
                    EXPECT_FALSE(r.left < box.right && box.left < r.right && r.top < box.bottom &&
                                 box.top < r.bottom)
                        << "the block (" << box.left << "," << box.top << " to " << box.right
                        << "," << box.bottom << ") under a palette at " << r.left << ","
                        << r.top << " to " << r.right << "," << r.bottom;
                RECT client;
                GetClientRect(window_, &client);
                EXPECT_GT(box.right - box.left, client.right / 2) << "the block fills the free part";
            });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The Solids palette dragged by its caption stays where it was dropped through a tool, File >
// New, Window > Solids off and on, and Zoom All.
TEST_F(NewUserRoad, APaletteTheUserMovedStaysWhereItWasPut) {
    InstallLanguage();
    RECT dropped{};
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            HWND solids = Win_GetAppWindow(SolidMenus_Palette()->WindowId);
            RECT r;
            GetWindowRect(solids, &r);
            const RECT caption = Win_GetCaptionRect(solids);
            const POINT grab{(caption.left + caption.right) / 2, (caption.top + caption.bottom) / 2};
            const POINT local = Local(solids, grab.x, grab.y);
            // A press on the caption, a drag 600 right and 300 down, a release.
            driver().Press(solids, local.x, local.y);
            for (int k = 1; k <= 6; ++k)
                driver().Move(solids, local.x + 100 * k, local.y + 50 * k);
            driver().Release(solids, local.x + 600, local.y + 300);
            driver().OnIdle([&, r, solids] {
                GetWindowRect(solids, &dropped);
                EXPECT_GT(dropped.left, r.left + 300) << "the palette was dragged";
                ClickSolidsCell(0, "Block cell");
                driver().Key(VK_ESCAPE).Key('N', ui::kCtrl).Key('E');
                ShowSolidsPalette();
                ShowSolidsPalette();
                driver().OnIdle([&, solids] {
                    RECT now;
                    ASSERT_TRUE(IsWindowVisible(solids));
                    GetWindowRect(solids, &now);
                    EXPECT_EQ(now.left, dropped.left);
                    EXPECT_EQ(now.top, dropped.top);
                });
                driver().Quit();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}


// The save question as the program quits with a block made: the name and "?" after the
// question's text, captioned with the product's name (it had no caption).
TEST_F(NewUserRoad, TheSaveQuestionHasTheProductsNameForCaption) {
    InstallLanguage();
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('4').Key(VK_TAB).Key('3').Key(VK_TAB).Key('2').Key(VK_RETURN);
            driver().Key(VK_ESCAPE);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
    const char* product = ProductTable::Current().GetName(nullptr, 0);
    ASSERT_TRUE(product && *product);
    int asked = 0;
    for (const plat::DialogQuestion& q : session.dialogs().Questions()) {
        if (q.kind != plat::DialogKind::MessageBox || q.text.rfind("Do you want to save the changes to ", 0) != 0)
            continue;
        ++asked;
        EXPECT_EQ(q.title, product) << q.text;
        EXPECT_EQ(q.text, "Do you want to save the changes to \"Untitled\"?");
    }
    EXPECT_EQ(asked, 1);
}


// A circle selected with the Select tool before Extrude is chosen is the profile: the command
// goes on to ask for the direction's two points instead of asking for a profile again.
TEST_F(NewUserRoad, ExtrudeTakesTheCircleSelectedBeforeIt) {
    InstallLanguage();
    WhenStarted([&] {
        // The Circles cell: a centre-point circle, centre and a point of its rim.
        ClickAt(tools_, 15, 157);
        ClickAt(window_, 500, 400);
        MoveAt(window_, 550, 400);
        ClickAt(window_, 620, 400);
        driver().Key(VK_ESCAPE);
        // The Select tool's cell and a click on the rim.
        ClickAt(tools_, 15, 13);
        MoveAt(window_, 615, 400);
        ClickAt(window_, 620, 400);
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ASSERT_EQ(Live<CircleClass>().size(), 1u);
            ASSERT_EQ(Select_Count(0), 1) << "the circle selected";
            ChooseFromSolidsCell(1, 1, "Profiles cell", "Extrude", [&] {
                EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                EXPECT_EQ(std::string(MsgLine_GetShown()), SolidCrv_Text(1036))
                    << "the direction's points are asked for";
                driver().Key(VK_ESCAPE).Key(VK_ESCAPE);
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}


// What the real program's main road (tests/app/real_main_road.sh) left in its folder, named by
// ZD_REAL_MAIN_ROAD (skipped without it): the document as Save As wrote it after the Subtract
// (first.zd), the same file after the No of the save question (unchanged) and after an edit and
// the Yes (part.zd), and the window's pictures before Close and after Open. The open keeps every
// shown entity (the Boolean's two used-up inputs were not written, so it has nothing to say);
// the Yes saved the edit's solid too; Open shows what was saved.
TEST_F(NewUserRoad, REAL_WhatTheRealMainRoadLeft) {
    const char* folder = std::getenv("ZD_REAL_MAIN_ROAD");
    if (!folder)
        GTEST_SKIP() << "ZD_REAL_MAIN_ROAD names the folder of tests/app/real_main_road.sh";
    const std::string out = folder;
    struct Counts {
        int shown = -1, all = -1;
    };
    Counts first, unchanged, last;
    InstallLanguage();
    WhenStarted([&] {
        auto count = [](const std::string& path, Counts* c) {
            ASSERT_TRUE(FILE_OpenDocument(path, false)) << path;
            c->shown = c->all = 0;
            for (EntListElement* n = DocEntities()->GetFirst(); n; n = n->GetNext()) {
                EntData* e = n->GetEnt();
                if (!e || e->IsDeleted(255))
                    continue;
                ++c->all;
                if (e->Header.shown && !e->Header.consumed)
                    ++c->shown;
            }
        };
        // The files the Subtract saved hold no used-up input: the opens ask nothing.
        count(out + "/first.zd", &first);
        count(out + "/after_no.zd", &unchanged);
        count(out + "/part.zd", &last);
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
    int notes = 0;
    for (const plat::DialogQuestion& q : session.dialogs().Questions())
        notes += q.text.find("holds 2 hidden feature inputs") != std::string::npos ? 1 : 0;
    EXPECT_EQ(notes, 0) << "the Subtract's used-up block and cylinder were not stored";
    EXPECT_EQ(first.shown, 1) << "the block minus the cylinder";
    EXPECT_EQ(unchanged.all, first.all) << "the No saved nothing";
    EXPECT_EQ(last.shown, first.shown + 1) << "what the open kept, and the edit's solid";
    EXPECT_EQ(last.all, last.shown);
    const plat::Image saved = plat::Image::Load(out + "/saved.png");
    ASSERT_FALSE(saved.IsNull());
    // The view's area, without the status area's memory and pointer figures.
    road::ExpectLikeGrab(saved, out + "/reopened.png", 0, 90, 1560, 840, 16, 40,
                         "the window before Close");
}

}  // namespace
}  // namespace zdtest
