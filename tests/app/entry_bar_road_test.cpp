// The value-entry bar on the main road in the running program on the headless host, the roads
// tests/app/real_entry_bar_road.sh takes in the real program: File > New (Ctrl+N or the menu)
// while a value is typed into the Block command's bar opens the new document and the program
// answers on; after a file dialog (Ctrl+O, cancelled) Tab moves from field to field again, so
// 4 Tab 3 Tab 2 Tab 0 Tab 0 Tab 0 Enter gives a 4 x 3 x 2 block. Its texts are readable: the
// labels and values at the message line's size, no label under a scroll button, the memory
// figures inside their box and the palettes' whole titles in their captions.
#include "common/ui/program_road.h"
#include "base/win_memory.h"
#include "display/memory_status.h"
#include "display/repaint.h"
#include "input/entry_bar.h"
#include "input/message_line.h"
#include "shell/small_caption.h"
#include "model/gei_entity.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT kFileNew = 129 * 256 + 1;

class EntryBarRoad : public ProgramRoadTest {
protected:
    EntryBarRoad() : ProgramRoadTest(Options{.shippedBitmaps = false}) {}

    // The sizes of the one block of the document.
    static void ExpectBlock(double length, double depth, double height) {
        const std::vector<SolidClass*> blocks = Solids(122);
        ASSERT_EQ(blocks.size(), 1u);
        Pt3D lo, hi;
        GEI_GetBoundingBox(blocks[0], 0, &lo, &hi);
        EXPECT_NEAR(hi.x - lo.x, length, 1e-9);
        EXPECT_NEAR(hi.y - lo.y, depth, 1e-9);
        EXPECT_NEAR(hi.z - lo.z, height, 1e-9);
    }
};

// Ctrl+N and File > New through the menu bar, each with 5 typed into the bar's first field: a
// second document window comes up, active, and the program goes on answering.
class FileNewRoad : public EntryBarRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(FileNewRoad, WhileAValueIsTypedOpensTheNewDocument) {
    const bool byKey = GetParam();
    InstallLanguage();
    HWND first = nullptr;
    WhenStarted([&, byKey] {
        first = window_;
        ShowSolidsPalette();
        driver().OnIdle([&, byKey] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('5');
            driver().OnIdle([&] {
                ASSERT_TRUE(EntryBar_Exists());
                EXPECT_NE(GetFocus(), first) << "the typed value's field has the keyboard";
            });
            if (byKey)
                driver().Key('N', ui::kCtrl);
            else
                driver().Menu(kFileNew);
            driver().OnIdle([&] {
                EXPECT_EQ(DrawWindow_CountModelWindows(), 2);
                HWND now = DocWindow();
                EXPECT_NE(now, first);
                EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(GetParent(now), WM_MDIGETACTIVE, 0, 0)),
                          now);
                EXPECT_EQ(GetFocus(), now);
            });
            // The program answers on: the Block cell in the new document.
            driver().Key(VK_ESCAPE);
            ClickSolidsCell(0, "Block cell");
            driver().Key('4').Key(VK_TAB).Key('3').Key(VK_TAB).Key('2').Key(VK_RETURN);
            driver().OnIdle([] { ExpectBlock(4, 3, 2); });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

INSTANTIATE_TEST_SUITE_P(ByKeyAndByMenu, FileNewRoad, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "CtrlN" : "FileMenu";
                         });

// Ctrl+O, the keys let go while the dialog is up, Escape in the dialog; then the Block cell and
// the sizes typed field by field.
TEST_F(EntryBarRoad, TabMovesOnAfterAFileDialog) {
    InstallLanguage();
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            session.dialogs().ScriptCancel(plat::DialogKind::OpenFile);
            driver().KeyDown(VK_CONTROL).KeyDown('O', "");
            driver().OnIdle([&] {
                ASSERT_EQ(session.dialogs().Questions().size(), 1u) << "the open dialog came up";
                EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "Ctrl was let go in the dialog";
            });
            ClickSolidsCell(0, "Block cell");
            for (int key : std::initializer_list<int>{'4', VK_TAB, '3', VK_TAB, '2', VK_TAB, '0',
                                                      VK_TAB, '0', VK_TAB, '0', VK_RETURN})
                driver().Key(key);
            driver().OnIdle([] { ExpectBlock(4, 3, 2); });
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// Dark pixels (each of red, green and blue below 100) of a picture's rectangle: the columns and
// the rows that hold any.
struct Ink {
    std::vector<int> columns, rows;
    int Height() const { return rows.empty() ? 0 : rows.back() - rows.front() + 1; }
    // Runs of ink columns with at least one blank column between them.
    int Groups() const {
        int n = 0;
        for (size_t i = 0; i < columns.size(); ++i)
            if (i == 0 || columns[i] > columns[i - 1] + 1)
                ++n;
        return n;
    }
};
Ink InkOf(const plat::Image& image, const RECT& r) {
    Ink ink;
    for (int x = std::max<int>(0, r.left); x < std::min<int>(image.Width(), r.right); ++x)
        for (int y = std::max<int>(0, r.top); y < std::min<int>(image.Height(), r.bottom); ++y) {
            const uint32_t p = image.Pixel(x, y);
            if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) {
                ink.columns.push_back(x);
                break;
            }
        }
    for (int y = std::max<int>(0, r.top); y < std::min<int>(image.Height(), r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(image.Width(), r.right); ++x) {
            const uint32_t p = image.Pixel(x, y);
            if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) {
                ink.rows.push_back(y);
                break;
            }
        }
    return ink;
}
// A child's rectangle in its parent's client coordinates.
RECT InParent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The Block command's bar with 1.5 typed into its Length field: the labels are as tall as the
// message line's text and stand on the line of the edits' text, no label lies under a scroll
// button (they show only while the bar scrolls), and "1.5" shows its point.
TEST_F(EntryBarRoad, ItsLabelsAndValuesAreReadable) {
    InstallLanguage();
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            driver().Key('1').Key(VK_DECIMAL, ui::kNoMods, ".").Key('5');
            driver().OnIdle([&] {
                ASSERT_GE(EntryBar_FieldCount(), 4);
                HWND bar = GetParent(EntryBar_Edit(0));
                const plat::Image picture = ui::SnapshotClient(bar);
                SavePicture(picture, "entry_bar.png");
                for (int id : {kEntryScrollLeftId, kEntryScrollRightId})
                    EXPECT_FALSE(IsWindowVisible(GetDlgItem(bar, id)))
                        << "every field fits: no scroll button";
                for (int i = 0; i < EntryBar_FieldCount(); ++i) {
                    if (!EntryBar_IsShown(i))
                        continue;
                    const RECT label = InParent(EntryBar_Label(i));
                    for (int id : {kEntryScrollLeftId, kEntryScrollRightId})
                        if (IsWindowVisible(GetDlgItem(bar, id))) {
                            EXPECT_FALSE(Overlap(label, InParent(GetDlgItem(bar, id)))) << i;
                        }
                    for (int j = 0; j < EntryBar_FieldCount(); ++j)
                        if (EntryBar_IsShown(j)) {
                            EXPECT_FALSE(Overlap(label, InParent(EntryBar_Edit(j)))) << i << j;
                        }
                    const Ink text = InkOf(picture, label);
                    EXPECT_GE(text.Height(), 7) << "label " << i << " as tall as the message line's";
                    const Ink value = InkOf(picture, InParent(EntryBar_Edit(i)));
                    ASSERT_FALSE(text.rows.empty() || value.rows.empty()) << i;
                    // Capitals and figures start on one row (descenders go below; the caret of
                    // the field being typed into reaches above).
                    if (GetFocus() != EntryBar_Edit(i)) {
                        EXPECT_NEAR(text.rows.front(), value.rows.front(), 1) << "one line, field " << i;
                    }
                }
                // Length is the fourth field: "1", ".", "5" in three runs of ink.
                RECT edit = InParent(EntryBar_Edit(3));
                edit.left += 2;  // inside the border
                edit.right -= 2;
                edit.top += 2;
                edit.bottom -= 2;
                EXPECT_EQ(InkOf(picture, edit).Groups(), 3) << "1.5 shows its point";
            });
            driver().Key(VK_ESCAPE).Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

// The memory figures of a machine with some twenty gigabytes stay inside their box: drawn for
// two figures over the status area, every pixel that differs lies in it (figures running on
// were cut off by the layer buttons drawn after them).
TEST_F(EntryBarRoad, TheMemoryFiguresFitTheirBox) {
    InstallLanguage();
    WhenStarted([&] {
        HWND bar = Win_GetAppWindow(gMessageBarWindow);
        auto drawn = [&](int64_t megabytes) {
            Win_SetFreeMemorySource([megabytes](int64_t* physical) {
                if (physical)
                    *physical = megabytes << 20;
                return megabytes << 20;
            });
            ShowMemoryStatus();
            return ui::SnapshotClient(bar);
        };
        StatusBar_Draw();
        const plat::Image a = drawn(19882), b = drawn(17771);
        const StatusAreaLayout& layout = StatusBar_Layout(gMessageBarWindow);
        int differing = 0, outside = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.Pixel(x, y) != b.Pixel(x, y)) {
                    ++differing;
                    if (x >= layout.memory.right - 1)
                        ++outside;
                }
        EXPECT_GT(differing, 10) << "the figures are drawn";
        EXPECT_EQ(outside, 0) << "pixels of the figures beyond the memory box";
        Win_SetFreeMemorySource(nullptr);
        driver().Quit();
    });
    EXPECT_EQ(Run(), 0);
}

// The Tools and Solids palettes show their whole titles: the caption's text ends before the
// caption does, and the palettes lie side by side.
TEST_F(EntryBarRoad, PaletteCaptionsShowTheirWholeTitles) {
    InstallLanguage();
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            std::vector<RECT> placed;
            for (PopUpClass* palette : {PopUp_MainToolPalette(), SolidMenus_Palette()}) {
                ASSERT_NE(palette, nullptr);
                HWND h = Win_GetAppWindow(palette->WindowId);
                const plat::Image picture = ui::Snapshot(h);
                RECT window, caption = Win_GetCaptionRect(h);
                GetWindowRect(h, &window);
                OffsetRect(&caption, -window.left, -window.top);
                SavePicture(picture, palette->Title + ".png");
                // The caption text's colour against the caption's.
                const uint32_t text = 0xFF000000u | w32::GetSysColor(w32::COLOR_CAPTIONTEXT);
                int rightmost = -1;
                for (int y = caption.top; y < caption.bottom; ++y)
                    for (int x = caption.left; x < caption.right; ++x)
                        if (road::Near(picture.Pixel(x, y), text, 40))
                            rightmost = std::max(rightmost, x);
                EXPECT_GT(rightmost, caption.left + 10) << palette->Title;
                EXPECT_LT(rightmost, caption.right - 1) << palette->Title << " is cut off";
                placed.push_back(window);
            }
            EXPECT_FALSE(Overlap(placed[0], placed[1])) << "the palettes lie side by side";
            driver().Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
