// The render material dialog in the running program on the headless host (a 1280 x 1024 screen):
// a block wearing the shipped "PlasticOpaqueRough" seen from above on a black background; Ctrl+A,
// Window > Edit Object, the Material tab and its Edit button open the dialog on the block's
// material, where class Color, argument "colour" and the name "red" are chosen and OK pressed:
// the render shows the block red, and Edit > Undo gives the grey back. Render > Background
// Shader opens the dialog on the model's background: "graduated", the top colour made green,
// OK, and the render's top row is green.
// tests/app/real_material_dialog_road.sh drives the background road in the real program under
// Xvfb: ZD_MATDLG_DOC_OUT names where the headless run saves its document for it,
// ZD_MATDLG_REAL_DIALOG the real program's dump of the dialog as it opens, compared with the
// headless picture. The points the script clicks are printed ("road: ...", from the dialog
// window's top left corner).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "app/edit_object_road_palette.h"
#include "base/named_color_table.h"
#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_material_pages.h"
#include "dialogs/render/render_material_dlg.h"
#include "dialogs/render/sharg_colour_page.h"
#include "document/document.h"
#include "document/selection/select_set.h"
#include "dialogs/render/material_preview.h"
#include "dialogs/render/sharg_shader_page.h"
#include "files/doc_save.h"
#include "shell/ui_text.h"
#include "kernel/kernel_body.h"
#include "menus/menu_bar.h"
#include "model/gei_entity.h"
#include "renderdata/render_material.h"
#include "renderdata/render_utils.h"
#include "renderdata/render_world.h"
#include "renderdata/shader_classes.h"
#include "toolkit/check_controls.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/list_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;
using namespace palette_road;
using P = qenMaterialEditPage;
using D = qenRenderMaterialDlgC;

std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

// The mean of a channel (16 red, 8 green, 0 blue) over a square of the picture about a point.
double Mean(const plat::Image& img, POINT at, int half, int shift) {
    double sum = 0;
    int n = 0;
    for (int y = at.y - half; y <= at.y + half; ++y)
        for (int x = at.x - half; x <= at.x + half; ++x) {
            sum += static_cast<double>((img.Pixel(x, y) >> shift) & 0xFF);
            ++n;
        }
    return n ? sum / n : 0.0;
}

// The modal dialog on top, as the render material dialog.
D* TheDialog() {
    const HWND top = Dlg_ModalTop();
    qenDialog* d = nullptr;
    if (!top || !Win_GetWindowObject(top, &d))
        return nullptr;
    return dynamic_cast<D*>(d);
}

// A choice in one of the dialog's lists as the list reports it.
void Choose(D* dialog, int32_t id, const char* text) {
    auto* list = dynamic_cast<qenBaseListControl*>(dialog->FindControl(id));
    ASSERT_NE(list, nullptr) << id;
    ASSERT_TRUE(list->SelectByText(text)) << text;
    char chosen[128] = {};
    list->GetSelectedText(chosen, sizeof chosen);
    if (std::string(chosen) != text) {
        // A drop-down's selection by text takes the first item starting with it: look for the
        // whole name.
        auto* drop = dynamic_cast<qenDropDownControl*>(list);
        ASSERT_NE(drop, nullptr);
        int16_t count = 0;
        drop->GetItemCount(&count);
        for (int16_t i = 0; i < count; ++i) {
            std::string item;
            if (drop->GetItemText(i, &item) && item == text) {
                drop->SetSelection(i);
                break;
            }
        }
    }
    qenEventList e(kEvSelChange, list);
    qenDialog::DispatchEvent(dialog, id, &e);
}

// The middle of a list item (or of a control, index -1) from the dialog window's top left
// corner, printed for the real script.
POINT NoteOnDialog(D* dialog, int32_t id, int16_t index, const char* what) {
    RECT r{};
    qenControl* c = dialog->FindControl(id);
    if (auto* list = dynamic_cast<qenListControl*>(c); list && index >= 0) {
        Rect16 item{};
        list->GetItemRect(index, &item);
        r = RECT{item.left, item.top, item.right, item.bottom};
        MapWindowPoints(c->GetSysObj(), nullptr, reinterpret_cast<POINT*>(&r), 2);
    } else {
        GetWindowRect(c->GetSysObj(), &r);
    }
    RECT window{};
    GetWindowRect(dialog->GetSysObj(), &window);
    const POINT p{(r.left + r.right) / 2 - window.left, (r.top + r.bottom) / 2 - window.top};
    std::fprintf(stderr, "road: %s at %ld %ld of the dialog\n", what, static_cast<long>(p.x),
                 static_cast<long>(p.y));
    return p;
}

// Stages run one after another, each from the idle after the one before.
void RunChain(ui::Driver& driver, std::vector<std::function<void()>> stages, size_t at = 0) {
    if (at >= stages.size())
        return;
    driver.OnIdle([&driver, stages, at] {
        stages[at]();
        RunChain(driver, stages, at + 1);
    });
}

int16_t IndexOf(D* dialog, int32_t id, const char* text) {
    auto* list = dynamic_cast<qenListControl*>(dialog->FindControl(id));
    int16_t index = -1;
    if (list)
        list->FindExact(text, &index);
    return index;
}

class MaterialDialogRoad : public OpenedDocumentRoad {
protected:
    void Chain(std::vector<std::function<void()>> stages) { RunChain(driver(), std::move(stages)); }
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
    }
    void TearDown() override {
        WINF_SetProgramDir("");
        OpenedDocumentRoad::TearDown();
    }
    // A block of 4 by 4 by 2 in the grey plastic, seen from above on a black background.
    static void MakeScene() {
        gCurrentView->SetStandardOrientation(3, 0);
        auto* black = new qenShaderBackground("plain");
        black->SetArgColour("colour", RGB8(0, 0, 0));
        RENU_SetModelBackground(black, 0);
        BodyData* body = nullptr;
        ASSERT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 2), &body).ok());
        auto* block = new SolidClass();
        block->SetKind(SOLID_KIND_BODY);
        DocEntities()->Add(block);
        GEI_SetEntity(block, body, 1);
        const qenMaterialSpec spec((TreeBin() + "../ZidudErarez/Materials/PlasticOpaqueRough.dsm").c_str());
        ASSERT_TRUE(spec.IsValid());
        ASSERT_EQ(RENU_SetEntityMaterialFromSpec(block, &spec), 1);
        block->UpdateExtents(17);
        SetDocumentModified(false);
    }
    static bool MaterialTab(POINT* middle) {
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        qenCtlPageMgr* mgr = tabs->PageMgr();
        for (int16_t i = 0; i < mgr->PageCount(); ++i) {
            if (mgr->PageAt(i)->GetId() != P::kKindId)
                continue;
            RECT r{};
            if (!SendMessageA(tabs->GetSysObj(), TCM_GETITEMRECT, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(&r)))
                return false;
            *middle = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            return true;
        }
        return false;
    }
    static SolidClass* TheBlock() {
        const std::vector<SolidClass*> solids = Solids();
        return solids.size() == 1 ? solids[0] : nullptr;
    }
    // After the dialog: the block rendered again is red, and Edit > Undo gives the grey back.
    void RenderAgain(const plat::Image& grey);
    // The colour argument of the block's material before the dialog.
    RGB8 before_;
    static RGB8 BlockColour() {
        qenRenderMaterial* m = nullptr;
        RGB8 c(0, 0, 0);
        if (RENU_GetEntityMaterial(TheBlock(), nullptr, &m) && m && m->GetShader(kShaderClassColor))
            m->GetShader(kShaderClassColor)->GetArgColour("colour", &c);
        return c;
    }
};

TEST_F(MaterialDialogRoad, TheMaterialPagesEditButtonMakesTheBlockRed) {
    plat::Image grey;
    bool edited = false;
    WhenStarted([&] {
        MakeScene();
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        MoveAt(window_, 1270, 1010);
        driver().OnIdle([&] {
            ASSERT_NE(TheBlock(), nullptr);
            gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Render > Raytrace Shadows On
            grey = ui::SnapshotClient(DocWindow());
            const POINT middle = PixelOf(Pt3D(2, 2, 2));
            EXPECT_GT(Mean(grey, middle, 20, 16), 60.0) << "the grey block";
            EXPECT_NEAR(Mean(grey, middle, 20, 16), Mean(grey, middle, 20, 8), 12.0) << "grey";
            before_ = BlockColour();
            driver().Key('A', ui::kCtrl);
            driver().Advance(300).OnIdle([&] { ASSERT_EQ(gSelect->GetCount(), 1); });
            driver().Menu(Cmd(138, 18));  // Window > Edit Object
            driver().Advance(600).OnIdle([&] {
                qenEntEditDlgC* palette = EntEditDlg_Palette();
                ASSERT_TRUE(palette && palette->IsOpen());
                POINT tab{};
                ASSERT_TRUE(MaterialTab(&tab));
                driver().Click(palette->Tabs()->GetSysObj(), tab.x, tab.y);
                driver().Advance(300).OnIdle([&] {
                    ASSERT_TRUE(IsWindowEnabled(Item(P::kEditMaterial)));
                    // The dialog runs in its own loop: the steps inside it wait for its idle.
                    driver().OnIdle([&] {
                        D* dialog = TheDialog();
                        ASSERT_NE(dialog, nullptr);
                        EXPECT_STREQ(dialog->GetIniName(), "Render Material Settings");
                        EXPECT_FALSE(IsWindowEnabled(EntEditDlg_Palette()->GetSysObj()))
                            << "the palette waits while the dialog runs";
                        Choose(dialog, D::kClassList, "Color");
                        Choose(dialog, D::kArguments, "colour");
                        const std::string red = gNamedColorTable->GetColorName(RGB8(255, 0, 0), 0);
                        Choose(dialog, ColorCtlPage::kNames, red.c_str());
                        EXPECT_TRUE(BlockColour().Differs(RGB8(255, 0, 0))) << "nothing before OK";
                        // The object colour would cover the shader's own.
                        if (auto* box = dynamic_cast<qenCheckBtnControl*>(dialog->FindControl(D::kColourTexture));
                            box && box->IsChecked())
                            SendMessageA(box->GetSysObj(), BM_CLICK, 0, 0);
                        SendMessageA(dialog->FindControl(kIdOk)->GetSysObj(), BM_CLICK, 0, 0);
                        PostMessageA(dialog->GetSysObj(), WM_NULL, 0, 0);
                        edited = true;
                    });
                    SendMessageA(Item(P::kEditMaterial), BM_CLICK, 0, 0);
                    EXPECT_TRUE(edited);
                    EXPECT_TRUE(BlockColour().Equals(RGB8(255, 0, 0)));
                    EXPECT_TRUE(IsWindowEnabled(EntEditDlg_Palette()->GetSysObj()));
                    RenderAgain(grey);
                });
            });
        });
    });
    EXPECT_EQ(ProgramRoadTest::Run(), 0);
    EXPECT_TRUE(edited);
}

void MaterialDialogRoad::RenderAgain(const plat::Image& grey) {
                ClickAt(window_, 100, 600);  // nothing selected
                MoveAt(window_, 1270, 1010);
                driver().OnIdle([&, grey] {
                    gMainMenuBar->RunItemCommand(Cmd(139, 7));
                    const plat::Image red = ui::SnapshotClient(DocWindow());
                    FramePicture("material_dialog_red.png");
                    const POINT middle = PixelOf(Pt3D(2, 2, 2));
                    EXPECT_GT(Mean(red, middle, 20, 16), Mean(grey, middle, 20, 16) + 20) << "red";
                    EXPECT_LT(Mean(red, middle, 20, 8), 25.0) << "no green";
                    EXPECT_LT(Mean(red, middle, 20, 0), 25.0) << "no blue";
                    driver().Menu(Cmd(130, 1));  // Edit > Undo
                    driver().OnIdle([&] {
                        EXPECT_TRUE(BlockColour().Equals(before_)) << "the colour before the dialog";
                        driver().OnIdle([this] { session.dialogs().ScriptMessageBox(IDNO); });
                        CloseFrame();
                    });
                });
}

// Render > Background Shader on the block document: the dialog opens on the model's background
// ("graduated" from the settings, or its own), "graduated" is chosen, the top colour made green
// and OK pressed; the render's top row is green.
TEST_F(MaterialDialogRoad, TheBackgroundShaderDialogSetsTheTopColour) {
    const std::string path = dir.file("block.zd");
    WriteBlockDocument(path);
    if (const char* out = std::getenv("ZD_MATDLG_DOC_OUT"))
        std::filesystem::copy_file(path, out, std::filesystem::copy_options::overwrite_existing);
    bool shown = false;
    WhenStarted([&] {
        Chain({[&] {
                   driver().OnIdle([&] {
                       D* dialog = TheDialog();
                       ASSERT_NE(dialog, nullptr);
                       EXPECT_STREQ(dialog->GetIniName(), "Render Shader Settings");
                       shown = true;
                       const plat::Image picture = ui::Snapshot(dialog->GetSysObj());
                       road::SavePicture(picture, "ZD_ROAD_PICTURES", "shader_dialog_headless.png");
                       if (const char* real = std::getenv("ZD_MATDLG_REAL_DIALOG"))
                           road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                                picture.Width() * picture.Height() / 50, "the dialog");
                       NoteOnDialog(dialog, D::kPrototypes, IndexOf(dialog, D::kPrototypes, "graduated"),
                                    "graduated");
                       Choose(dialog, D::kPrototypes, "graduated");
                       NoteOnDialog(dialog, D::kArguments, IndexOf(dialog, D::kArguments, "top colour"),
                                    "top colour");
                       Choose(dialog, D::kArguments, "top colour");
                       NoteOnDialog(dialog, ColorCtlPage::kRedEdit, -1, "the red field");
                       NoteOnDialog(dialog, ColorCtlPage::kGreenEdit, -1, "the green field");
                       NoteOnDialog(dialog, ColorCtlPage::kBlueEdit, -1, "the blue field");
                       NoteOnDialog(dialog, kIdOk, -1, "OK");
                       for (auto [id, text] : {std::pair{ColorCtlPage::kRedEdit, "0"},
                                               std::pair{ColorCtlPage::kGreenEdit, "255"},
                                               std::pair{ColorCtlPage::kBlueEdit, "0"}})
                           SetWindowTextA(dialog->FindControl(id)->GetSysObj(), text);
                       SendMessageA(dialog->FindControl(kIdOk)->GetSysObj(), BM_CLICK, 0, 0);
                       PostMessageA(dialog->GetSysObj(), WM_NULL, 0, 0);
                   });
                   gMainMenuBar->RunItemCommand(Cmd(139, 17));
                   const qenShaderBackground* bg = RENU_GetModelBackgroundShader(0);
                   ASSERT_NE(bg, nullptr);
                   char prototype[64] = {};
                   bg->GetShaderName(prototype, sizeof prototype);
                   EXPECT_STREQ(prototype, "graduated");
                   RGB8 top;
                   ASSERT_TRUE(bg->GetArgColour("top colour", &top));
                   EXPECT_TRUE(top.Equals(RGB8(0, 255, 0)));
                   MoveAt(window_, 1270, 1010);
               },
               [&] {
                   gMainMenuBar->RunItemCommand(Cmd(139, 7));  // Render > Raytrace Shadows On
                   const plat::Image picture = ui::SnapshotClient(DocWindow());
                   FramePicture("shader_dialog_render.png");
                   const uint32_t topRow = picture.Pixel(picture.Width() / 2, 0);
                   EXPECT_TRUE(Near(topRow, 0xFF00FF00u, 12)) << std::hex << topRow;
                   SetDocumentModified(true);
                   QuitWithoutSaving();
               }});
    });
    EXPECT_EQ(Run(path), 0);
    EXPECT_TRUE(shown);
}

// The preview picture's rectangle of a dialog in the dialog window's own picture (frame
// included, as the real program's dump of the window).
RECT PreviewInWindow(D* dialog) {
    POINT origin{0, 0};
    ClientToScreen(dialog->GetSysObj(), &origin);
    RECT window{};
    GetWindowRect(dialog->GetSysObj(), &window);
    const int dx = origin.x - window.left, dy = origin.y - window.top;
    return RECT{D::kPreviewLeft + dx, D::kPreviewTop + dy, D::kPreviewRight + dx, D::kPreviewBottom + dy};
}

// Edit Object's material page opens the dialog on the block's material: class Color, "plain",
// the colour typed red; a second after the last change (the fake clock) the preview shows the
// block red. Render in Model with the first render mode changes the model window's picture; a
// decal's base colour opens the nested shader dialog, cancelled; and Cancel leaves the material
// as it was. tests/app/real_material_preview_road.sh takes the
// same steps with the real pointer (ZD_MATPREV_DOC_OUT: the document for it) and hands its dump
// of the dialog back (ZD_MATPREV_REAL_DIALOG), whose preview is compared with this picture.
TEST_F(MaterialDialogRoad, ThePreviewShowsTheEditedColourAndTheModelWindowRendersIt) {
    bool previewed = false, rendered = false, nestedSeen = false;
    plat::Image model;
    WhenStarted([&] {
        MakeScene();
        if (const char* out = std::getenv("ZD_MATPREV_DOC_OUT")) {
            EXPECT_TRUE(FILE_SaveDocumentAs(out, 1, 2));
        }
        driver().Key('F', ui::kCtrl);  // View > Zoom All
        MoveAt(window_, 1270, 1010);
        driver().OnIdle([&] {
            ASSERT_NE(TheBlock(), nullptr);
            before_ = BlockColour();
            model = ui::SnapshotClient(DocWindow());
            driver().Key('A', ui::kCtrl);
            driver().Advance(300).OnIdle([&] { ASSERT_EQ(gSelect->GetCount(), 1); });
            driver().Menu(Cmd(138, 18));  // Window > Edit Object
            driver().Advance(600).OnIdle([&] {
                qenEntEditDlgC* palette = EntEditDlg_Palette();
                ASSERT_TRUE(palette && palette->IsOpen());
                POINT tab{};
                ASSERT_TRUE(MaterialTab(&tab));
                RECT pr{};
                GetWindowRect(palette->GetSysObj(), &pr);
                POINT onScreen = tab;
                ClientToScreen(palette->Tabs()->GetSysObj(), &onScreen);
                std::fprintf(stderr, "road: the Material tab at %ld %ld of the palette\n",
                             static_cast<long>(onScreen.x - pr.left), static_cast<long>(onScreen.y - pr.top));
                driver().Click(palette->Tabs()->GetSysObj(), tab.x, tab.y);
                driver().Advance(300).OnIdle([&, pr] {
                    RECT er{};
                    GetWindowRect(Item(P::kEditMaterial), &er);
                    std::fprintf(stderr, "road: the Edit button at %ld %ld of the palette\n",
                                 static_cast<long>((er.left + er.right) / 2 - pr.left),
                                 static_cast<long>((er.top + er.bottom) / 2 - pr.top));
                    driver().OnIdle([&] {
                        D* dialog = TheDialog();
                        ASSERT_NE(dialog, nullptr);
                        EXPECT_STREQ(dialog->GetIniName(), "Render Material Settings");
                        // The block itself is the preview's shape.
                        char shape[64] = {};
                        dynamic_cast<qenBaseListControl*>(dialog->FindControl(D::kPreviewShape))
                            ->GetSelectedText(shape, sizeof shape);
                        EXPECT_EQ(std::string(shape), Menu_Text(2847));
                        Choose(dialog, D::kClassList, "Color");
                        NoteOnDialog(dialog, D::kPrototypes, IndexOf(dialog, D::kPrototypes, "plain"), "plain");
                        Choose(dialog, D::kPrototypes, "plain");
                        NoteOnDialog(dialog, D::kArguments, IndexOf(dialog, D::kArguments, "colour"), "colour");
                        Choose(dialog, D::kArguments, "colour");
                        if (auto* box = dynamic_cast<qenCheckBtnControl*>(dialog->FindControl(D::kColourTexture));
                            box && box->IsChecked()) {
                            NoteOnDialog(dialog, D::kColourTexture, -1, "the object colour box");
                            SendMessageA(box->GetSysObj(), BM_CLICK, 0, 0);
                        }
                        NoteOnDialog(dialog, ColorCtlPage::kRedEdit, -1, "the red field");
                        NoteOnDialog(dialog, ColorCtlPage::kGreenEdit, -1, "the green field");
                        NoteOnDialog(dialog, ColorCtlPage::kBlueEdit, -1, "the blue field");
                        NoteOnDialog(dialog, D::kPreviewInWindow, -1, "render in model");
                        NoteOnDialog(dialog, D::kPreview, -1, "Preview");
                        NoteOnDialog(dialog, kIdCancel, -1, "Cancel");
                        for (auto [id, text] : {std::pair{ColorCtlPage::kRedEdit, "255"},
                                                std::pair{ColorCtlPage::kGreenEdit, "0"},
                                                std::pair{ColorCtlPage::kBlueEdit, "0"}})
                            SetWindowTextA(dialog->FindControl(id)->GetSysObj(), text);
                        const int32_t renders = dialog->PreviewRenders();
                        EXPECT_TRUE(dialog->PreviewTimer().IsActive()) << "the countdown runs";
                        // Ten tenths of a second on the fake clock, then the preview renders.
                        for (int i = 0; i < 10; ++i)
                            driver().Advance(100);
                        auto probe = std::make_shared<std::function<void()>>();
                        *probe = [&, dialog, renders, probe] {
                            if (dialog->PreviewRenders() == renders) {
                                driver().Advance(20).OnIdle(*probe);
                                return;
                            }
                            previewed = true;
                            const plat::Image picture = ui::Snapshot(dialog->GetSysObj());
                            road::SavePicture(picture, "ZD_ROAD_PICTURES", "material_preview_headless.png");
                            const RECT r = PreviewInWindow(dialog);
                            const uint32_t centre = picture.Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                            EXPECT_GT((centre >> 16) & 0xFF, 150u) << std::hex << centre;
                            EXPECT_LT((centre >> 8) & 0xFF, 60u) << std::hex << centre;
                            EXPECT_LT(centre & 0xFF, 60u) << std::hex << centre;
                            if (const char* real = std::getenv("ZD_MATPREV_REAL_DIALOG"))
                                road::ExpectLikeGrab(picture, real, r.left, r.top, r.right - r.left,
                                                     r.bottom - r.top, 40, (r.right - r.left) * (r.bottom - r.top) / 10,
                                                     "the preview");
                            // The model window in the first render mode, with the edited colour.
                            SendMessageA(dialog->FindControl(D::kPreviewInWindow)->GetSysObj(), BM_CLICK, 0, 0);
                            SendMessageA(dialog->FindControl(D::kPreview)->GetSysObj(), BM_CLICK, 0, 0);
                            driver().OnIdle([&, dialog] {
                                const plat::Image after = ui::SnapshotClient(DocWindow());
                                FramePicture("material_preview_model.png");
                                const POINT middle = PixelOf(Pt3D(2, 2, 2));
                                EXPECT_GT(Mean(after, middle, 20, 16), Mean(model, middle, 20, 16) + 20)
                                    << "the model window shows the red block";
                                EXPECT_LT(Mean(after, middle, 20, 8), 40.0);
                                EXPECT_TRUE(BlockColour().Equals(before_)) << "the material is its own again";
                                // The interactive re-render: the scene built for the mode stays
                                // and the style runs again, with the colour edited since.
                                RenderWorld* world = RENDER_AppWorld();
                                ASSERT_NE(world, nullptr);
                                EXPECT_EQ(world->interactiveCode, 7);
                                const rt::LiHandle object = world->interactiveObject;
                                for (auto [id, text] : {std::pair{ColorCtlPage::kRedEdit, "0"},
                                                        std::pair{ColorCtlPage::kGreenEdit, "255"}})
                                    SetWindowTextA(dialog->FindControl(id)->GetSysObj(), text);
                                SendMessageA(dialog->FindControl(D::kPreview)->GetSysObj(), BM_CLICK, 0, 0);
                                const plat::Image green = ui::SnapshotClient(DocWindow());
                                EXPECT_EQ(world->interactiveObject, object) << "the scene was kept";
                                EXPECT_GT(Mean(green, middle, 20, 8), Mean(green, middle, 20, 16) + 20)
                                    << "the model window shows the green block";
                                EXPECT_TRUE(BlockColour().Equals(before_));
                                rendered = true;
                                // A decal's base colour: the shader page opens a nested dialog
                                // of the colour shader, while the owner waits.
                                NoteOnDialog(dialog, D::kPrototypes, IndexOf(dialog, D::kPrototypes, "decal"), "decal");
                                Choose(dialog, D::kPrototypes, "decal");
                                NoteOnDialog(dialog, D::kArguments, IndexOf(dialog, D::kArguments, "base colour"),
                                             "base colour");
                                Choose(dialog, D::kArguments, "base colour");
                                EXPECT_NE(dynamic_cast<ShaderCtlPage*>(dialog->GetCurrentPage()), nullptr);
                                EXPECT_EQ(dialog->InfoText(), Menu_Text(2868));
                                NoteOnDialog(dialog, ShaderCtlPage::kEdit, -1, "the shader button");
                                driver().OnIdle([&, dialog] {
                                    D* nested = TheDialog();
                                    ASSERT_NE(nested, nullptr);
                                    ASSERT_NE(nested, dialog);
                                    EXPECT_STREQ(nested->GetIniName(), "Render Shader Settings");
                                    EXPECT_FALSE(IsWindowEnabled(dialog->GetSysObj())) << "the owner waits";
                                    nestedSeen = true;
                                    NoteOnDialog(nested, kIdCancel, -1, "the nested Cancel");
                                    SendMessageA(nested->FindControl(kIdCancel)->GetSysObj(), BM_CLICK, 0, 0);
                                    PostMessageA(nested->GetSysObj(), WM_NULL, 0, 0);
                                });
                                SendMessageA(dialog->FindControl(ShaderCtlPage::kEdit)->GetSysObj(), BM_CLICK, 0, 0);
                                EXPECT_TRUE(IsWindowEnabled(dialog->GetSysObj()));
                                SendMessageA(dialog->FindControl(kIdCancel)->GetSysObj(), BM_CLICK, 0, 0);
                                PostMessageA(dialog->GetSysObj(), WM_NULL, 0, 0);
                            });
                        };
                        driver().OnIdle(*probe);
                    });
                    SendMessageA(Item(P::kEditMaterial), BM_CLICK, 0, 0);
                    EXPECT_TRUE(BlockColour().Equals(before_)) << "Cancel left the material as it was";
                    EXPECT_FALSE(IsDocumentModified()) << "and the document unchanged";
                    CloseFrame();
                });
            });
        });
    });
    EXPECT_EQ(ProgramRoadTest::Run(), 0);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(rendered);
    EXPECT_TRUE(nestedSeen);
}

}  // namespace
}  // namespace zdtest
