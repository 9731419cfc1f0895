// The bill of materials in the running program on the headless host, opened on a document of two
// blocks that carry the "Parts List" template: Window > Bill of Materials shows the palette with
// that template chosen, Place BOM Table, a click in the model window and OK of the BOM Settings
// dialog draw the table (heading
// and two rows found on the screen), Export BOM... through the save dialog writes the file,
// Apply to Selection gives a third, selected block the template typed in the palette, and the
// palette shows the part of the block selected then.
// ZD_BOM_DOC_OUT writes the document for the real run (tests/app/real_bom_road.sh), whose
// grab ZD_BOM_REAL_GRAB is compared with the frame here.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/program_road.h"
#include "dialogs/palettes/bom_palette.h"
#include "dialogs/palettes/bom_settings_dlg.h"
#include "display/frame_window.h"
#include "drafting/bom_attribute.h"
#include "entities/text_class.h"
#include "files/doc_save.h"
#include "input/message_line.h"
#include "kernel/kernel_body.h"
#include "kernel/kernel_startup.h"
#include "menus/menu_bar.h"
#include "model/gei_entity.h"
#include "shell/window_table.h"
#include "toolkit/dialog_class.h"

namespace zdtest {
namespace {

using namespace w32;

class BomRoad : public OpenedDocumentRoad {
protected:
    // The shipped templates in the program tree's BOM folder.
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        std::filesystem::create_directories(Tree("BOM"));
        for (const auto& entry : std::filesystem::directory_iterator(SourceDir() + "/data/BOM"))
            std::filesystem::copy_file(entry.path(), Tree("BOM/" + entry.path().filename().string()),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    static SolidClass* AddBlock(const Pt3D& a, const Pt3D& b) {
        auto* solid = new SolidClass();
        solid->SetKind(SOLID_KIND_BODY);
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(a, b, &body).ok());
        GEI_SetEntity(solid, body, 1);
        solid->Header.lineStyle.color = RGB8(200, 200, 200);
        DocEntities()->Add(solid);
        return solid;
    }
    // Two blocks carrying the shipped "Parts List" with part numbers P-1 and P-2.
    static void WriteDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        std::unique_ptr<AttributeClass> parts(
            BOM_ReadTemplateFile((SourceDir() + "/data/BOM/PartsList.txt").c_str()));
        ASSERT_NE(parts, nullptr);
        const char* numbers[] = {"P-1", "P-2"};
        for (int i = 0; i < 2; ++i) {
            SolidClass* block = AddBlock(Pt3D(1 + 3 * i, 1, 0), Pt3D(2 + 3 * i, 2, 1));
            AttributeClass* a = BOM_AttachTemplate(block, *parts);
            ASSERT_NE(a, nullptr);
            a->Fields[1].text = numbers[i];
            a->Fields[2].text = "Block";
        }
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
    static POINT CentreOf(qenDialog* dialog, int32_t id) {
        Rect16 r{};
        EXPECT_TRUE(dialog->GetItemRect(id, &r));
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(dialog->GetSysObj(), &p);
        return p;
    }
    void ClickButton(int32_t id) {
        driver().OnIdle([this, id] {
            ASSERT_NE(AttBomDlg_Palette(), nullptr);
            button_ = CentreOf(AttBomDlg_Palette(), id);
            // Where the button lies in the palette's window, for the real-program script.
            RECT frame{};
            GetWindowRect(AttBomDlg_Palette()->GetSysObj(), &frame);
            Note(("button " + std::to_string(id) + " in the palette").c_str(),
                 POINT{button_.x - frame.left, button_.y - frame.top});
        });
        for (const auto kind : {plat::HostEvent::MouseDown, plat::HostEvent::MouseUp})
            driver().OnIdle([this, kind] {
                plat::HostEvent e;
                e.kind = kind;
                e.x = button_.x;
                e.y = button_.y;
                e.button = plat::MouseButton::Left;
                InjectHostEvent(e);
            });
    }
    static std::vector<TextClass*> Texts() { return Live<TextClass>(); }
    static TextClass* TextOf(const std::string& characters) {
        for (TextClass* t : Texts())
            if (characters == t->GetText())
                return t;
        return nullptr;
    }
    // Pixels of the square around the point unlike the background at the row's right end.
    static int InkAround(const plat::Image& picture, POINT at, int half) {
        int n = 0;
        for (int y = at.y - half; y <= at.y + half; ++y) {
            const uint32_t background = picture.Pixel(picture.Width() - 60, y);
            for (int x = at.x - half; x <= at.x + half; ++x)
                n += road::Near(picture.Pixel(x, y), background, 24) ? 0 : 1;
        }
        return n;
    }
    POINT button_{};
};

TEST_F(BomRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_BOM_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_bom_road.sh";
    WriteDocument(out);
}

TEST_F(BomRoad, ThePaletteBuildsTheTableExportsItAndAppliesTheTemplate) {
    const std::string path = dir.file("parts.zd");
    WriteDocument(path);
    const std::string exported = dir.file("parts_list.txt");
    WhenStarted([&] {
        driver().Menu(Cmd(138, 22));
        driver().OnIdle([&] {
            qenAttBomDlgC* palette = AttBomDlg_Palette();
            ASSERT_NE(palette, nullptr) << "Window > Bill of Materials opens the palette";
            EXPECT_TRUE(palette->IsOpen());
            EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 22));
            ASSERT_NE(palette->ChosenTemplate(), nullptr);
            EXPECT_EQ(palette->ChosenTemplate()->Name, "Parts List");
            char name[64] = {};
            palette->GetItemText(qenAttBomDlgC::kFirstName + 1, name, sizeof name);
            EXPECT_STREQ(name, "Part Number");
        });
        // Place BOM Table, then its top left corner picked above the blocks.
        ClickButton(qenAttBomDlgC::kPlaceTable);
        ClickOn(Pt3D(1, 5, 0), "the table corner");
        // The BOM Settings dialog comes up on the default height; Return takes its OK.
        driver().OnIdle([&] {
            qenDialog* top = nullptr;
            if (HWND modal = Dlg_ModalTop())
                Win_GetWindowObject(modal, &top);
            ASSERT_NE(dynamic_cast<qenBOMOptsDlgC*>(top), nullptr) << "BOM Settings is up";
            char height[32] = {};
            top->GetItemText(qenBOMOptsDlgC::kHeight, height, sizeof height);
            EXPECT_EQ(std::stod(height), 0.2);
        });
        driver().Key(VK_RETURN);
        // View > Zoom All: the blocks and the table fill the window.
        driver().Key('F', ui::kCtrl);
        driver().OnIdle([&] {
            // The blocks' left edges on their tops, for the real run's clicks.
            Note("block 1's edge", ScreenOf(Pt3D(1, 1.5, 1)));
            Note("block 2's edge", ScreenOf(Pt3D(4, 1.5, 1)));
            for (const char* text : {"Item", "Part Number", "Description", "Qty", "P-1", "P-2"})
                ASSERT_NE(TextOf(text), nullptr) << text;
            EXPECT_STREQ(MsgLine_GetPrompt(), "") << "the corner's prompt goes once it is picked";
            EXPECT_GT(TextOf("P-1")->Pts[0].y, TextOf("P-2")->Pts[0].y) << "row 1 on top";
            // Five headings and four cells a row: the empty material cells make no text.
            EXPECT_EQ(Texts().size(), 5u + 2 * 4);
            // On the screen: ink beside each text's point, against the background of its row
            // (the gradient runs top to bottom) far right of the table.
            const plat::Image after = FramePicture("bom_table.png");
            for (const char* text : {"Part Number", "P-1", "P-2"}) {
                POINT at = PixelOf(TextOf(text)->Pts[0]);
                ClientToScreen(DocWindow(), &at);
                at.x += 12;
                at.y -= 6;
                EXPECT_GT(InkAround(after, at, 8), 10) << text;
            }
            // The palette is a window of its own in the headless frame picture: left out.
            RECT palette{};
            GetWindowRect(AttBomDlg_Palette()->GetSysObj(), &palette);
            if (const char* grab = std::getenv("ZD_BOM_REAL_GRAB"))
                CompareWithRealGrab(after, grab, {palette});
        });
        // Export BOM... into the file the save dialog is given.
        driver().OnIdle([&] { session.dialogs().ScriptSave(exported); });
        ClickButton(qenAttBomDlgC::kExport);
        driver().OnIdle([&] {
            EXPECT_EQ(ReadFileBytes(exported),
                      "Item\tPart Number\tDescription\tMaterial\tQty\t\r\n"
                      "1\tP-1\tBlock\t\t1.000000\t\r\n"
                      "2\tP-2\tBlock\t\t1.000000\t\r\n");
        });
        // A third block selected takes the template with the part number typed in its row.
        driver().OnIdle([&] {
            SolidClass* third = AddBlock(Pt3D(7, 1, 0), Pt3D(8, 2, 1));
            gSelect->DeselectAll(1);
            gSelect->SelectEntity(third, 0, 1, 0);
            AttBomDlg_Palette()->SetItemText(qenAttBomDlgC::kFirstValue + 1, "P-3");
        });
        ClickButton(qenAttBomDlgC::kApply);
        driver().OnIdle([&] {
            const std::vector<SolidClass*> blocks = Solids();
            ASSERT_EQ(blocks.size(), 3u);
            AttributeClass* a = BOM_FindAttribute(blocks[2], "parts list");
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->Fields[1].text, "P-3");
            // The palette follows the selection: the first block selected shows its part.
            gSelect->SelectEntity(blocks[0], 1, 1, 1);
            char shown[64] = {};
            AttBomDlg_Palette()->GetItemText(qenAttBomDlgC::kFirstValue + 1, shown, sizeof shown);
            EXPECT_STREQ(shown, "P-1");
        });
        driver().OnIdle([&] { session.dialogs().ScriptMessageBox(IDNO); });
        CloseFrame();
    });
    EXPECT_EQ(Run(path), 0);
}

// Window > Reset Palette Positions with the palette shown and dragged past the corner of the
// screen (1280 x 1024) brings it back inside the screen where it stands, still shown.
TEST_F(BomRoad, ResetPalettePositionsPutsThePaletteBack) {
    const std::string path = dir.file("parts.zd");
    WriteDocument(path);
    WhenStarted([&] {
        driver().Menu(Cmd(138, 22));
        static RECT home{};
        driver().OnIdle([&] {
            qenAttBomDlgC* palette = AttBomDlg_Palette();
            ASSERT_NE(palette, nullptr);
            GetWindowRect(palette->GetSysObj(), &home);
            SetWindowPos(palette->GetSysObj(), nullptr, 1200, 980, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            // The menu bar is the program window's: it is the active window again.
            SetActiveWindow(Win_FrameWindow());
        });
        driver().Menu(Cmd(138, 123));
        driver().OnIdle([&] {
            qenAttBomDlgC* palette = AttBomDlg_Palette();
            ASSERT_NE(palette, nullptr);
            RECT back{};
            GetWindowRect(palette->GetSysObj(), &back);
            EXPECT_LE(back.right, 1280);
            EXPECT_LE(back.bottom, 1024);
            EXPECT_EQ(back.right - back.left, home.right - home.left) << "its size kept";
            EXPECT_GT(back.left, home.left) << "near where it stood, not at its stored place";
            EXPECT_TRUE(palette->IsOpen());
            EXPECT_TRUE(qenMenuBar::IsItemChecked(138, 22));
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(path), 0);
}

}  // namespace
}  // namespace zdtest
