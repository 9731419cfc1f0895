// The road of the Rib command in the running program on the headless host, the one
// tests/app/real_rib_road.sh drives in the real program under Xvfb, through the same
// screen points and keys: Window > Solids, the Block cell with the sizes 10, 10, 2 typed into the
// value-entry bar; the Front View key (s, which also turns the work plane to the front plane),
// Single Line with its start (2, 5, 6) and its vector (6, 0, 0) typed, Zoom All (e) and the
// Shaded cell; the Utils cell held and Rib chosen, the rib kind field of the message line on
// "one-sided", 1 typed as the thickness, then clicks on the block, on the line and on two points
// downwards: a shaded rib; the Isometric View and Zoom All keys, a Ctrl tap flips its wall to
// the other side of the line (the picture the script's grab is compared with). After the next
// main-loop turn the Utils cell on Thicken thickens the rib's bottom face; Edit > Undo twice
// leaves the block and the line. ZD_ROAD_PICTURES=folder writes the frame's pictures;
// ZD_RIB_REAL_PICTURE=file (the real program's grab) is compared with the flipped rib's.
#include "common/ui/program_road.h"
#include "curves/line_class.h"
#include "curves/tool_opts.h"
#include "input/message_line.h"
#include "solidcmds/solid_crv.h"
#include "solids/features/local_op_regen.h"
#include "solids/features/rib_lip_regen.h"

namespace zdtest {
namespace {

using namespace w32;

class RibRoad : public RealRoad {
protected:
    static SolidClass* OfKind(uint8_t kind) {
        const std::vector<SolidClass*> found = Solids(kind);
        return found.empty() ? nullptr : found[0];
    }
    // A field of the message line clicked near its right end (the palettes float over the
    // line's left part).
    void ClickMessageField(int field, const char* what) {
        ASSERT_NE(gMsgLine, nullptr);
        const MessageLine::Rect16 f = gMsgLine->fields[field];
        HWND line = Win_GetAppWindow(gMsgLineWindow);
        const POINT at = Screen(line, f.right - 12, (f.top + f.bottom) / 2);
        Note(what, at);
        ClickAt(line, at.x, at.y);
    }
    plat::Image rib_, flipped_;
    POINT probe_{0, 0};
    SolidClass* block_ = nullptr;
    LineClass* line_ = nullptr;
};

TEST_F(RibRoad, ARibFromTheUtilsCellFlipsWithCtrlAndIsThickenedAndUndone) {
    InstallLanguage();
    WhenStarted([&] {
        ShowSolidsPalette();
        driver().OnIdle([&] {
            ClickSolidsCell(0, "Block cell");
            driver().Type("10").Key(VK_TAB).Type("10").Key(VK_TAB).Type("2").Key(VK_RETURN);
            driver().Key(VK_ESCAPE);
            driver().Key('S');
            driver().OnIdle([&] {
                ClickAt(tools_, 15, 109);  // the Lines cell: Single Line
                driver().Type("2").Key(VK_TAB).Type("5").Key(VK_TAB).Type("6").Key(VK_TAB);
                driver().Type("6").Key(VK_TAB).Type("0").Key(VK_TAB).Type("0").Key(VK_RETURN);
                driver().Key(VK_ESCAPE).Key('E');
                ClickShaded();
                driver().OnIdle([&] {
                    const std::vector<SolidClass*> blocks = Solids();
                    ASSERT_EQ(blocks.size(), 1u);
                    block_ = blocks[0];
                    EXPECT_NEAR(Volume(block_), 200.0, 1e-9) << "a 10 x 10 x 2 block";
                    const std::vector<LineClass*> lines = Live<LineClass>();
                    ASSERT_EQ(lines.size(), 1u);
                    line_ = lines[0];
                    Pt3D a, b;
                    line_->GetPts(&a, 0);
                    line_->GetPts(&b, 1);
                    EXPECT_NEAR((a - Pt3D(2, 5, 6)).Length(), 0.0, 1e-9);
                    EXPECT_NEAR((b - Pt3D(8, 5, 6)).Length(), 0.0, 1e-9);
                    ChooseFromSolidsCell(3, 2, "Utils cell", "Rib", [&] {
                        EXPECT_STREQ(PaletteTools_Running(), "SolidTool_RunUtils");
                        // The rib kind's list, its first item; 1 typed as the thickness.
                        ClickMessageField(0, "rib kind field");
                        driver().Key(VK_DOWN).Key(VK_RETURN);
                        driver().Type("1").Key(VK_RETURN);
                        ClickOn(Pt3D(5, 0, 1), "block");
                        ClickOn(Pt3D(5, 0, 6), "line");
                        ClickOn(Pt3D(5, 0, 5), "first point");
                        ClickOn(Pt3D(5, 0, 3), "second point");
                        MoveAt(window_, 900, 800);
                        driver().OnIdle([&] {
                            EXPECT_EQ(gLastRibSelect, 1) << "one-sided";
                            EXPECT_DOUBLE_EQ(SolidCrv_Values().thickness, 1.0);
                            SolidClass* made = OfKind(SOLID_KIND_RIB);
                            ASSERT_NE(made, nullptr);
                            EXPECT_NEAR(Volume(made), 224.0, 1e-6);
                            EXPECT_EQ(made->S2, 0);
                            EXPECT_EQ(block_->Header.consumed, 1) << "the block hidden";
                        });
                        // The wall seen from the iso corner: its end face at x = 8 on the far
                        // side.
                        driver().Key('F').Key('E');
                        MoveAt(window_, 900, 800);
                        driver().OnIdle([&] {
                            probe_ = PixelOf(Pt3D(8, 5.5, 4));
                            rib_ = ui::SnapshotClient(window_);
                            SavePicture(rib_, "rib_made.png");
                        });
                        driver().KeyDown(VK_CONTROL).KeyUp(VK_CONTROL);
                        MoveAt(window_, 901, 800);
                        MoveAt(window_, 900, 800);
                        driver().OnIdle([&] {
                            SolidClass* made = OfKind(SOLID_KIND_RIB);
                            ASSERT_NE(made, nullptr);
                            EXPECT_EQ(made->S2, 1) << "the Ctrl tap flips the side";
                            EXPECT_NEAR(Volume(made), 224.0, 1e-6);
                            flipped_ = ui::SnapshotClient(window_);
                            SavePicture(flipped_, "rib_flipped.png");
                            EXPECT_GT(ChangedAround(rib_, flipped_, probe_, 2), 10)
                                << "the wall moved";
                            CompareWithGrab("ZD_RIB_REAL_PICTURE", "rib_road.png", 500, 120,
                                            900, 700);
                        });
                        // The bottom face of the rib solid, seen from below (View > Bottom).
                        driver().Key(VK_ESCAPE);
                        driver().Menu(132 * 256 + 8);
                        driver().Key('E');
                        ChooseFromSolidsCell(3, 0, "Utils cell", "Thicken", [&] {
                            ClickOn(Pt3D(5, 5, 0), "bottom face");
                            MoveAt(window_, 900, 800);
                            driver().OnIdle([&] {
                                SolidClass* thick = OfKind(SOLID_KIND_THICKEN);
                                SavePicture(ui::SnapshotClient(window_), "rib_thickened.png");
                                ASSERT_NE(thick, nullptr);
                                EXPECT_NEAR(Volume(thick), 324.0, 1e-6);
                            });
                            driver().Key(VK_ESCAPE);
                            driver().Menu(130 * 256 + 1);
                            driver().Menu(130 * 256 + 1);
                            driver().OnIdle([&] {
                                const std::vector<SolidClass*> left = Solids();
                                ASSERT_EQ(left.size(), 1u);
                                EXPECT_EQ(left[0], block_);
                                EXPECT_EQ(block_->Header.consumed, 0);
                                EXPECT_EQ(line_->IsDeleted(255), 0);
                            });
                            QuitWithoutSaving();
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
}

}  // namespace
}  // namespace zdtest
