// The road of the text tools in the running program on the headless host, the one
// tests/app/real_text_tools_road.sh drives in the real program under Xvfb through the same screen
// points and keys: the Tools palette's Text cell held and Horizontal chosen, a click, "Zandor",
// Enter, "cad" and Escape type two lines; a box drawn with the Select tool selects both; Text >
// Size > 24 and Text > Style > Bold make the glyphs larger and bolder in one undo step each;
// Undo twice gives the first picture back; the Solids palette's Extrude with the first text
// picked makes a solid; Save As, Close and Open bring the texts and the solid back.
// ZD_ROAD_PICTURES=folder writes the pictures; ZD_TEXT_TOOLS_REAL_TYPED and
// ZD_TEXT_TOOLS_REAL_STYLED (the real program's grabs) are compared with them over the drawing
// area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "curves/tool_opts.h"
#include "document/undo/undo_list.h"
#include "entities/font_table.h"
#include "entities/text_class.h"
#include "files/doc_save.h"
#include "input/message_line.h"
#include "solidcmds/solid_crv.h"
#include "base/qen_list.h"
#include "model/gei_entity.h"
#include "textcmds/text_tools.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// What a text is, as Save As and Open must keep it.
struct TextFields {
    std::string text;
    int16_t font = 0;
    uint8_t flags = 0;
    double height = 0;
    Pt3D at;
    bool operator==(const TextFields& o) const {
        return text == o.text && font == o.font && flags == o.flags &&
               std::abs(height - o.height) < 1e-6 && (at - o.at).Length() < 1e-9;
    }
};

// What a solid is, as far as the file keeps it: its faces and its box.
struct SolidShape {
    int32_t faces = 0;
    Pt3D lo, hi;
    bool operator==(const SolidShape& o) const {
        return faces == o.faces && (lo - o.lo).Length() < 1e-6 && (hi - o.hi).Length() < 1e-6;
    }
};

SolidShape Shape(SolidClass* s) {
    SolidShape shape;
    qenList ids(sizeof(int32_t), 16);
    GEI_GetEntityIds(s, 1, &ids);
    shape.faces = ids.GetCount();
    s->GetExtents(0, &shape.lo, &shape.hi);
    return shape;
}

class TextToolsRoad : public RealRoad {
protected:
    static std::vector<TextClass*> Texts() { return Live<TextClass>(); }
    static TextFields Fields(TextClass* t) {
        TextFields f;
        f.text = t->GetText();
        f.font = t->GetFontId();
        f.flags = t->GetStyleFlags();
        f.height = t->GetHeight(nullptr, true);
        t->GetPts(&f.at, 0);
        return f;
    }
    // The ink of a text: the pixels that are not the paper's in the box from its point up by
    // twice its height and along by eight heights (in pixels), in the model window's picture.
    static int InkOf(const plat::Image& img, TextClass* t) {
        Pt3D at;
        t->GetPts(&at, 0);
        const POINT p = PixelOf(at);
        const POINT up = PixelOf(at + Pt3D(0, 1, 0) * (2 * t->GetHeight(nullptr, true)));
        const int h = std::max<int>(4, static_cast<int>(p.y - up.y));
        const uint32_t paper = img.Pixel(2, 2);
        int n = 0;
        for (int y = std::max<int>(0, p.y - h); y < std::min<int>(img.Height(), p.y + h / 4); ++y)
            for (int x = std::max<int>(0, p.x - 2); x < std::min<int>(img.Width(), p.x + 4 * h); ++x)
                n += road::Near(img.Pixel(x, y), paper, 60) ? 0 : 1;
        return n;
    }
};

TEST_F(TextToolsRoad, TypedTextsAreStyledUndoneExtrudedAndSaved) {
    InstallLanguage();
    const std::string path = dir.file("texts_road.zd");
    std::vector<TextFields> typedFields;
    plat::Image typed;
    std::vector<int> inkTyped;
    SolidShape solid;
    int32_t undo = 0;
    WhenStarted([&] {
        PopUpClass* tools = PopUp_MainToolPalette();
        ASSERT_NE(tools, nullptr);
        const POINT cell = ItemOnScreen(tools, 7);
        const POINT horizontal{cell.x + 32, cell.y};
        Note("Text cell", cell);
        Note("Horizontal item", horizontal);
        driver().Advance(1000);
        ChooseAt(tools_, cell, horizontal);
        driver().OnIdle([&] {
            EXPECT_STREQ(PaletteTools_Running(), "TextTool_Run");
            ASSERT_NE(TextTool_Popup(), nullptr);
            EXPECT_EQ(TextTool_Popup()->GetCurrentItem(), 0);
        });
        const POINT anchor = Screen(window_, 420, 300);
        Note("first line", anchor);
        MoveAt(window_, anchor.x - 4, anchor.y - 4);
        ClickAt(window_, anchor.x, anchor.y);
        driver().Type("Zandor").Key(VK_RETURN).Type("cad").Key(VK_ESCAPE);
        MoveAt(window_, anchor.x + 300, anchor.y + 200);
        driver().OnIdle([&] {
            const std::vector<TextClass*> texts = Texts();
            ASSERT_EQ(texts.size(), 2u);
            EXPECT_STREQ(texts[0]->GetText(), "Zandor");
            EXPECT_STREQ(texts[1]->GetText(), "cad");
            for (TextClass* t : texts)
                typedFields.push_back(Fields(t));
        });
        // The Select tool (the first cell), then a box around both lines.
        const POINT select = ItemOnScreen(tools, 0);
        Note("Select cell", select);
        ClickAt(tools_, select.x, select.y);
        // The last text was the tool's, selected: Escape lets it go.
        MoveAt(window_, anchor.x + 300, anchor.y + 201);
        driver().Key(VK_ESCAPE);
        MoveAt(window_, anchor.x + 300, anchor.y + 200);
        driver().OnIdle([&] {
            typed = ui::SnapshotClient(window_);
            SavePicture(typed, "text_tools_road-typed.png");
            for (TextClass* t : Texts()) {
                inkTyped.push_back(InkOf(typed, t));
                EXPECT_GT(inkTyped.back(), 30) << t->GetText() << ": its glyphs are drawn";
            }
            CompareWithGrab("ZD_TEXT_TOOLS_REAL_TYPED", "text_tools_road-typed-frame.png");
        });
        const POINT from = Local(window_, anchor.x - 20, anchor.y - 60);
        const POINT to = Local(window_, anchor.x + 260, anchor.y + 60);
        Note("box from", Screen(window_, from.x, from.y));
        Note("box to", Screen(window_, to.x, to.y));
        driver().Advance(1000).Drag(window_, from.x, from.y, to.x, to.y, 8);
        MoveAt(window_, anchor.x + 300, anchor.y + 200);
        driver().OnIdle([&] {
            for (TextClass* t : Texts())
                EXPECT_NE(t->Header.highlight, 0) << t->GetText() << " selected";
            undo = DocUndo()->CountUndo();
        });
        driver().Menu(Cmd(156, 9));  // Text > Size > 48
        driver().OnIdle([&] {
            EXPECT_EQ(DocUndo()->CountUndo(), undo + 1);
            for (TextClass* t : Texts())
                EXPECT_NEAR(t->GetHeight(nullptr, true), 48.0 / 72.0, 1e-6);
        });
        driver().Menu(Cmd(146, 2));  // Text > Style > Bold
        driver().Key(VK_ESCAPE);     // the selection let go, to see the glyphs plain
        MoveAt(window_, anchor.x + 301, anchor.y + 200);
        driver().OnIdle([&] {
            EXPECT_EQ(DocUndo()->CountUndo(), undo + 2);
            const plat::Image styled = ui::SnapshotClient(window_);
            SavePicture(styled, "text_tools_road-styled.png");
            const std::vector<TextClass*> texts = Texts();
            for (size_t i = 0; i < texts.size(); ++i) {
                EXPECT_EQ(texts[i]->GetStyleFlags(), kTextBold);
                EXPECT_GT(InkOf(styled, texts[i]), inkTyped[i] * 3 / 2)
                    << texts[i]->GetText() << ": larger, bolder glyphs";
            }
            CompareWithGrab("ZD_TEXT_TOOLS_REAL_STYLED", "text_tools_road-styled-frame.png");
        });
        driver().Key('Z', ui::kCtrl).Key('Z', ui::kCtrl).Key(VK_ESCAPE);
        MoveAt(window_, anchor.x + 300, anchor.y + 200);
        driver().OnIdle([&] {
            const std::vector<TextClass*> texts = Texts();
            ASSERT_EQ(texts.size(), 2u);
            for (size_t i = 0; i < texts.size(); ++i)
                EXPECT_TRUE(Fields(texts[i]) == typedFields[i]) << texts[i]->GetText() << " undone";
            const plat::Image undone = ui::SnapshotClient(window_);
            SavePicture(undone, "text_tools_road-undone.png");
            EXPECT_EQ(ui::CompareImagesWithin(typed, undone, 8, 20), "") << "the first picture";
            ShowSolidsPalette();
        });
        driver().OnIdle([&] {
            PopUpClass* palette = SolidMenus_Palette();
            ASSERT_NE(palette, nullptr);
            HWND cells = Win_GetAppWindow(palette->WindowId);
            int16_t cx = 0, cy = 0;
            palette->GetItemPos(1, &cx, &cy);
            Note("Profiles cell", Screen(cells, cx + 15, cy + 12));
            driver().Press(cells, cx + 15, cy + 12).Advance(300);
            driver().OnIdle([&, cells] {
                PopUpClass* profiles = SolidMenus_PopUp(1);
                ASSERT_NE(profiles, nullptr);
                HWND out = Win_GetAppWindow(profiles->WindowId);
                int16_t px = 0, py = 0;
                profiles->GetItemPos(1, &px, &py);
                const POINT item = Screen(out, px + 15, py + 12);
                Note("Extrude item", item);
                const POINT over = Local(cells, item.x, item.y);
                driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
                driver().Release(cells, over.x, over.y);
                driver().OnIdle([&] {
                    EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunProfiles");
                    ASSERT_NE(gMsgLine, nullptr);
                    const MessageLine::Rect16 f = gMsgLine->fields[0];
                    HWND line = Win_GetAppWindow(gMsgLineWindow);
                    const POINT field = Screen(line, f.right - 12, (f.top + f.bottom) / 2);
                    Note("method field", field);
                    ClickAt(line, field.x, field.y);
                    driver().Key(VK_DOWN).Key(VK_RETURN);
                    driver().Key('2').Key(VK_RETURN);
                    driver().OnIdle([&] {
                        EXPECT_EQ(gLastExtrudeSelect, 1) << "along the profile's normal";
                        TextClass* first = Texts()[0];
                        Pt3D at;
                        first->GetPts(&at, 0);
                        // Inside the first text's box, on its middle.
                        const POINT on = ScreenOf(at + Pt3D(first->GetWidth() / 2,
                                                            first->GetHeight(nullptr, true) / 3, 0));
                        Note("first text", on);
                        MoveAt(window_, on.x - 4, on.y - 4);
                        ClickAt(window_, on.x, on.y);
                        MoveAt(window_, on.x + 300, on.y + 200);
                        driver().OnIdle([&] {
                            const std::vector<SolidClass*> solids = Solids();
                            ASSERT_EQ(solids.size(), 1u) << "the text extruded";
                            EXPECT_GT(Volume(solids[0]), 0.0);
                            solid = Shape(solids[0]);
                            session.dialogs().ScriptSave(path);
                        });
                        driver().Key(VK_ESCAPE);
                        driver().Menu(Cmd(129, 6));  // Save As
                        driver().Menu(Cmd(129, 4));  // Close
                        driver().Menu(Cmd(129, 1));  // a new window, to open into
                        driver().OnIdle([&] { session.dialogs().ScriptOpen(path); });
                        driver().Menu(Cmd(129, 2));
                        driver().Move(Win_FrameWindow(), 5, 5).Move(Win_FrameWindow(), 6, 6);
                        driver().OnIdle([&] {
                            const std::vector<TextClass*> texts = Texts();
                            ASSERT_EQ(texts.size(), typedFields.size()) << "the texts are back";
                            for (size_t i = 0; i < texts.size(); ++i)
                                EXPECT_TRUE(Fields(texts[i]) == typedFields[i]) << i;
                            ASSERT_EQ(Solids().size(), 1u);
                            EXPECT_TRUE(Shape(Solids()[0]) == solid) << "the solid is back";
                        });
                        driver().Quit();
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The document the real road saved and opened again: its two lines of text and the solid
// extruded from the first.
TEST_F(TextToolsRoad, REAL_TheRealRunsDocumentHoldsItsTextsAndTheSolid) {
    const char* doc = std::getenv("ZD_TEXT_TOOLS_REAL_DOC");
    if (!doc)
        GTEST_SKIP() << "ZD_TEXT_TOOLS_REAL_DOC names the real run's document";
    InstallLanguage();
    WhenStarted([&] {
        FILE_ClearDocument();
        ASSERT_TRUE(FILE_OpenDocument(doc, false));
        const std::vector<TextClass*> texts = Texts();
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_STREQ(texts[0]->GetText(), "Zandor");
        EXPECT_STREQ(texts[1]->GetText(), "cad");
        for (TextClass* t : texts)
            EXPECT_EQ(t->GetStyleFlags(), 0) << "the style undone";
        Pt3D a, b;
        texts[0]->GetPts(&a, 0);
        texts[1]->GetPts(&b, 0);
        EXPECT_LT(b.y, a.y) << "the second line below the first";
        ASSERT_EQ(Solids().size(), 1u);
        EXPECT_GT(Volume(Solids()[0]), 0.0);
        SetDocumentModified(true);  // the quit asks, and is told not to save
        QuitWithoutSaving();
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
