// The Render Library's drags in the running program on the headless host: Window > Render
// Library, Materials, "MetalChrome" dragged with the pointer from its preview onto a block
// makes the block chrome (its ray-traced render against the chrome golden picture), selected
// alone, in one undo step that Edit > Undo takes back; a
// material dropped on empty space records nothing; a background dropped anywhere sets the
// model's background; the shipped logo decal dragged onto the block's face follows the face
// and stays where it is dropped, linked to the block, in one undo step, in the current pen's
// colour, also with the drafting assistant switched off (the drag snaps to faces all the same),
// while a decal drag ended with Escape leaves nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "base/win_folders.h"
#include "common/ui/program_road.h"
#include "dialogs/render/render_library_dlg.h"
#include "document/entity_defaults.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "menus/menu_bar.h"
#include "renderdata/decal_host.h"
#include "renderdata/render_decal.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_spec_db.h"
#include "renderdata/render_utils.h"
#include "solids/primitives/prim_classes.h"
#include "toolkit/dialog_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/qen_event.h"

namespace zdtest {
namespace {

constexpr w32::UINT Cmd(int menu, int item) { return static_cast<w32::UINT>(menu * 256 + item); }
constexpr int kRenderMenu = 139;

std::string TreeBin() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return exe.parent_path().string() + "/tree/bin/";
}

// The centre of the cell of the visible entry with that full name (client coordinates of the
// palette); (-1, -1) when it is not on screen.
w32::POINT RenderLibraryRoad_CellOf(qenRenderLibraryDlgC* p, const char* fullName) {
    qenRenderSpecDB* library = p->CurrentLibrary();
    for (size_t k = 0; library && k < p->Visible().size(); ++k) {
        int32_t cursor = 0, i = 0;
        for (qenRenderSpec* s = library->FirstSpec(&cursor); s; s = library->NextSpec(&cursor), ++i)
            if (i == p->Visible()[k].index && std::string(s->GetFullName()) == fullName) {
                const int32_t at = static_cast<int32_t>(k) - p->FirstVisibleIndex();
                if (at < 0 || at >= p->Rows() * p->Columns())
                    return {-1, -1};
                const int32_t r = at % p->Rows(), c = at / p->Rows();
                return {p->PreviewArea().left + 70 * c + 35, p->PreviewArea().top + 70 * r + 35};
            }
    }
    return {-1, -1};
}

class RenderLibraryRoad : public ProgramRoadTest {
protected:
    RenderLibraryRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(TreeBin() + "../ZidudErarez/Materials/MetalChrome.dsm"))
            << "the program tree is not staged: " << TreeBin();
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
    }
    void TearDown() override {
        RenderLibraryDlg_Destroy(0);
        WINF_SetProgramDir("");
        ProgramRoadTest::TearDown();
    }
    static void IsoView() {
        gCurrentView->SetStandardOrientation(7, 0);
        gCurrentView->SetViewWindow(-5, -5, -5, 5, 5, 5);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    static void TopView() {
        gCurrentView->SetStandardOrientation(3, 0);
        gCurrentView->SetViewWindow(-5, -5, -5, 5, 5, 5);
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    // The palette on the library of that type and the category of that text (all without).
    static qenRenderLibraryDlgC* Library(int16_t type, const char* category = nullptr) {
        qenRenderLibraryDlgC* p = RenderLibraryDlg_Palette();
        if (!p)
            return nullptr;
        for (int32_t id : {qenRenderLibraryDlgC::kTypeList, qenRenderLibraryDlgC::kCategoryList}) {
            auto* list = dynamic_cast<qenDropDownControl*>(p->FindControl(id));
            if (!list)
                return nullptr;
            if (id == qenRenderLibraryDlgC::kTypeList)
                list->SetSelection(type);
            else if (!category || !list->SelectByText(category))
                list->SetSelection(0);
            qenEventDropDown e(kEvSelChange, list);
            qenDialog::DispatchEvent(p, id, &e);
        }
        return p;
    }
    static POINT CellOf(qenRenderLibraryDlgC* p, const char* fullName) { return RenderLibraryRoad_CellOf(p, fullName); }
    // Hover, press over the preview, two moves in the palette, moves into the model window and
    // the release (or Escape) at the pixel.
    void DragFromPalette(qenRenderLibraryDlgC* p, POINT cell, POINT drop, bool escape = false) {
        HWND palette = p->GetSysObj();
        driver().Move(palette, cell.x, cell.y);
        driver().Press(palette, cell.x, cell.y);
        driver().Move(palette, cell.x + 4, cell.y + 4);
        driver().Move(palette, cell.x + 12, cell.y + 12);
        driver().Move(window_, drop.x - 20, drop.y - 10);
        driver().Move(window_, drop.x - 5, drop.y - 2);
        driver().Move(window_, drop.x, drop.y);
        if (escape) {
            driver().Key(w32::VK_ESCAPE);
            driver().Release(window_, drop.x, drop.y);
        } else {
            driver().Release(window_, drop.x, drop.y);
        }
    }
    // A little below a pixel (on the face under the block's top edge).
    static POINT Below(POINT p) { return POINT{p.x, p.y + 25}; }
    // A pixel of the model window away from the block, inside the view.
    POINT EmptySpace() const {
        w32::RECT client{};
        w32::GetClientRect(window_, &client);
        return POINT{client.left + 60, client.bottom - 60};
    }
    static std::string MaterialName(EntData* e) {
        qenRenderMaterial* material = nullptr;
        if (!RENU_GetEntityMaterial(e, nullptr, &material) || !material)
            return std::string();
        return material->GetFullName();
    }
};

TEST_F(RenderLibraryRoad, AChromeMaterialDraggedOntoABlockRendersChromeAndUndoes) {
    InstallLanguage();
    BlockClass* block = nullptr;
    plat::Image chrome, undone;
    std::string undoName, afterUndo = "?";
    int selected = -1;
    bool selectedIsBlock = false, emptyDropRecordedNothing = false;
    WhenStarted([&] {
        IsoView();
        block = new BlockClass(Pt3D(-2, -2, -2), 4, 4, 4);
        DocEntities()->Add(block);
        block->UpdateExtents(17);
        driver().Menu(Cmd(138, 15));  // Window > Render Library
        driver().OnIdle([&] {
            qenRenderLibraryDlgC* p = Library(3, "Metal");
            ASSERT_NE(p, nullptr);
            const POINT cell = CellOf(p, "Metal.Chrome");
            ASSERT_GE(cell.x, 0) << "Metal.Chrome is on the palette's first page";
            // First onto empty space: nothing is recorded.
            const int32_t before = DocUndo()->CountUndo();
            DragFromPalette(p, cell, EmptySpace());
            driver().OnIdle([&, p, cell, before] {
                emptyDropRecordedNothing = DocUndo()->CountUndo() == before && MaterialName(block).empty();
                DragFromPalette(p, cell, PixelOf(Pt3D(0, 0, 2)));
                driver().OnIdle([&] {
                    undoName = DocUndo()->TopUndoCmd() ? DocUndo()->TopUndoCmd()->name : "";
                    selected = gSelect->GetCount();
                    selectedIsBlock = selected == 1 && gSelect->ItemEntity(0) == block;
                    EXPECT_EQ(MaterialName(block), "Metal.Chrome");
                    gMainMenuBar->RunItemCommand(Cmd(kRenderMenu, 14));  // the environment map on
                    gMainMenuBar->RunItemCommand(Cmd(kRenderMenu, 7));   // Raytrace Shadows On
                    chrome = ui::SnapshotClient(window_);
                    road::SavePicture(chrome, "ZD_RENDER_PICTURES_OUT", "library_chrome_drop.png");
                    // The menu step is queued only now: a render lets the queue run on.
                    driver().OnIdle([&] {
                        gMainMenuBar->RunItemCommand(Cmd(130, 1));  // Edit > Undo
                        driver().OnIdle([&] {
                            afterUndo = MaterialName(block);
                            SetDocumentModified(true);
                            QuitWithoutSaving();
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(emptyDropRecordedNothing) << "a material dropped on empty space";
    EXPECT_EQ(undoName, "Undo Metal.Chrome ");
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(selectedIsBlock);
    EXPECT_EQ(afterUndo, "") << "Edit > Undo takes the material back";
    ASSERT_FALSE(chrome.IsNull());
    const std::string golden = SourceDir() + "/tests/fixtures/render/road_chrome_env.png";
    const plat::Image expected = plat::Image::Load(golden);
    ASSERT_FALSE(expected.IsNull()) << golden;
    EXPECT_EQ(ui::CompareImagesWithin(chrome, expected, 8, chrome.Width() * chrome.Height() / 200), "");
}

TEST_F(RenderLibraryRoad, ABackgroundDroppedAnywhereSetsTheModelsBackgroundInOneStep) {
    InstallLanguage();
    int32_t steps = -1;
    bool changed = false;
    WhenStarted([&] {
        IsoView();
        driver().Menu(Cmd(138, 15));
        driver().OnIdle([&] {
            qenRenderLibraryDlgC* p = Library(0);
            ASSERT_NE(p, nullptr);
            ASSERT_FALSE(p->Visible().empty());
            // The first background with a category of its own.
            qenRenderSpecDB* library = p->CurrentLibrary();
            std::string name;
            int32_t cursor = 0;
            for (qenRenderSpec* s = library->FirstSpec(&cursor); s && name.empty(); s = library->NextSpec(&cursor))
                if (std::string(s->GetCategory()) != qenRenderSpec::kNone)
                    name = s->GetFullName();
            const POINT cell = CellOf(p, name.c_str());
            ASSERT_GE(cell.x, 0);
            const int32_t before = DocUndo()->CountUndo();
            const qenShaderBackground* was = RENU_GetModelBackgroundShader(0);
            const rt::LiHandle wasHandle = was ? was->GetHandle() : 0;
            DragFromPalette(p, cell, EmptySpace());
            driver().OnIdle([&, before, wasHandle] {
                steps = DocUndo()->CountUndo() - before;
                const qenShaderBackground* now = RENU_GetModelBackgroundShader(0);
                changed = now && now->GetHandle() && now->GetHandle() != wasHandle;
                SetDocumentModified(true);
                QuitWithoutSaving();
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(changed);
}

TEST_F(RenderLibraryRoad, ADecalFollowsTheBlocksFaceAndStaysWhereDropped) {
    InstallLanguage();
    BlockClass* block = nullptr;
    int decals = -1, decalsAfterEscape = -1, stepsOfEscape = -1, stepsOfDrop = -1;
    bool linked = false, selectedAlone = false, inPenColour = false, switchKept = false;
    double offFace = 1.0;
    const RGB8 pen(200, 30, 40), was = gEntityDefaults.pen.GetColor();
    WhenStarted([&] {
        gEntityDefaults.pen.SetColor(pen);
        IsoView();
        block = new BlockClass(Pt3D(-2, -2, -2), 4, 4, 4);
        DocEntities()->Add(block);
        block->UpdateExtents(17);
        driver().Menu(Cmd(138, 15));
        driver().OnIdle([&] {
            qenRenderLibraryDlgC* p = Library(1);
            ASSERT_NE(p, nullptr);
            qenRenderSpecDB* library = p->CurrentLibrary();
            ASSERT_NE(library->Find("Labels", "Logo"), nullptr) << "the shipped logo decal";
            const POINT cell = CellOf(p, "Labels.Logo");
            ASSERT_GE(cell.x, 0);
            // Escape during the drag: no decal, no undo step.
            const int32_t before = DocUndo()->CountUndo();
            DragFromPalette(p, cell, Below(PixelOf(Pt3D(0, 0, 2))), true);
            driver().OnIdle([&, p, cell, before] {
                decalsAfterEscape = static_cast<int>(Live<qenRenderDecal>().size());
                stepsOfEscape = DocUndo()->CountUndo() - before;
                DraftAsst::SetFlag(1, 0);
                DragFromPalette(p, cell, Below(PixelOf(Pt3D(0, 0, 2))));
                driver().OnIdle([&, before] {
                    switchKept = DraftAsst::GetFlag(1) == 0;
                    DraftAsst::SetFlag(1, 1);
                    stepsOfDrop = DocUndo()->CountUndo() - before;
                    const auto live = Live<qenRenderDecal>();
                    decals = static_cast<int>(live.size());
                    if (live.size() == 1) {
                        qenRenderDecal* d = live[0];
                        EntData* carrier = DECAL_Carrier(d);
                        linked = carrier == block;
                        selectedAlone = gSelect->GetCount() == 1 && gSelect->ItemEntity(0) == d;
                        const RGB8 own = d->Header.lineStyle.GetColor();
                        inPenColour = own.red == pen.red && own.green == pen.green && own.blue == pen.blue;
                        // On the face the pointer was over: the face's own point at the decal's place.
                        const DecalHost& host = RENDER_DecalHost();
                        Pt3D onFace, normal;
                        const DecalPlacement& at = d->Placement();
                        if (d->HasPoints() && at.faceId >= 0 &&
                            host.EvalFace(host.TargetOf(block, 0), at.faceId, at.u, at.v, &onFace, &normal))
                            offFace = Distance(onFace, d->Pts[0]);
                    }
                    SetDocumentModified(true);
                    QuitWithoutSaving();
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    gEntityDefaults.pen.SetColor(was);
    EXPECT_EQ(decalsAfterEscape, 0);
    EXPECT_EQ(stepsOfEscape, 0);
    EXPECT_EQ(decals, 1);
    EXPECT_EQ(stepsOfDrop, 1);
    EXPECT_TRUE(linked);
    EXPECT_TRUE(selectedAlone);
    EXPECT_LT(offFace, 1e-9) << "the decal's point lies on the face";
    EXPECT_TRUE(inPenColour);
    EXPECT_TRUE(switchKept) << "the user's assistant switch is left as it was";
}

// The headless twin of tests/app/real_render_library_road_drop.sh: the grey block document
// opened, View > Isometric, Zoom All, Window > Render Library on the Metal materials (as the
// real run's settings ask), "Metal.Chrome" dragged from its preview onto the middle of the
// model window, the environment map on and Raytrace Shadows On; the frame against the real
// program's grab. The first run only tells the real run where the preview and the drop are.
class RenderLibraryRealRoad : public OpenedDocumentRoad {
protected:
    void SetUp() override {
        OpenedDocumentRoad::SetUp();
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
        IniFile(FILE_DialogsIniPath()).SetString("Render Library", "CurType", "Materials");
        IniFile(FILE_DialogsIniPath()).SetString("Render Library", "Materials", "Metal");
    }
    void TearDown() override {
        RenderLibraryDlg_Destroy(0);
        WINF_SetProgramDir("");
        OpenedDocumentRoad::TearDown();
    }
    void Drag(const char* fullName, const char* picture, std::function<void(std::function<void()>)> afterDrop);
};

TEST_F(RenderLibraryRealRoad, REAL_WritesTheDocumentOfTheRealRun) {
    const char* out = std::getenv("ZD_LIBRARY_DOC_OUT");
    if (!out)
        GTEST_SKIP() << "only for tests/app/real_render_library_drop_road.sh";
    WriteBlockDocument(out);
}

// The block document opened, View > Isometric, Zoom All, Window > Render Library, the spec
// dragged from its preview onto a point of the block's top face that the palette does not
// cover; then the steps given run, and the frame they leave is compared with the grab named by
// ZD_LIBRARY_REAL_GRAB. ZD_LIBRARY_POINTS_OUT receives where the preview and the drop lie.
void RenderLibraryRealRoad::Drag(const char* fullName, const char* picture,
                                 std::function<void(std::function<void()>)> afterDrop) {
    RenderLibraryRealRoad* road = this;
    driver().Menu(Cmd(132, 9));    // View > Isometric
    driver().Key('F', ui::kCtrl);  // Zoom All
    driver().Menu(Cmd(138, 15));   // Window > Render Library
    driver().OnIdle([=, this] {
        qenRenderLibraryDlgC* p = RenderLibraryDlg_Palette();
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->CurrentLibrary(), nullptr);
        const w32::POINT cell = RenderLibraryRoad_CellOf(p, fullName);
        ASSERT_GE(cell.x, 0) << fullName;
        w32::RECT covered{};
        w32::GetWindowRect(p->GetSysObj(), &covered);
        w32::POINT drop{-1, -1};
        for (const Pt3D& q : {Pt3D(0, 0, 0.5), Pt3D(-1.2, 0, 0.5), Pt3D(1.2, 0, 0.5), Pt3D(0, -0.6, 0.5)}) {
            const w32::POINT at = road->PixelOf(q), screen = road->Screen(road->ModelWindow(), at.x, at.y);
            if (screen.x < covered.left || screen.x > covered.right || screen.y < covered.top ||
                screen.y > covered.bottom) {
                drop = at;
                break;
            }
        }
        ASSERT_GE(drop.x, 0) << "the palette covers the block";
        if (const char* points = std::getenv("ZD_LIBRARY_POINTS_OUT")) {
            const w32::POINT a = road->Screen(p->GetSysObj(), cell.x, cell.y),
                             b = road->Screen(road->ModelWindow(), drop.x, drop.y);
            std::ofstream(points) << a.x << " " << a.y << " " << b.x << " " << b.y << "\n";
        }
        HWND palette = p->GetSysObj();
        driver().Move(palette, cell.x, cell.y);
        driver().Press(palette, cell.x, cell.y);
        driver().Move(palette, cell.x + 4, cell.y + 4);
        driver().Move(palette, cell.x + 12, cell.y + 12);
        driver().Move(road->ModelWindow(), drop.x - 20, drop.y - 10);
        driver().Move(road->ModelWindow(), drop.x, drop.y);
        driver().Release(road->ModelWindow(), drop.x, drop.y);
        driver().OnIdle([=] {
            afterDrop([=] {
                const plat::Image frame = road->FramePicture(picture);
                EXPECT_FALSE(frame.IsNull());
                // The palette is a window of its own in the headless frame picture.
                w32::RECT shown{};
                if (RenderLibraryDlg_Palette())
                    w32::GetWindowRect(RenderLibraryDlg_Palette()->GetSysObj(), &shown);
                if (const char* grab = std::getenv("ZD_LIBRARY_REAL_GRAB"))
                    road->CompareWithRealGrab(frame, grab, {shown});
                SetDocumentModified(true);
                road->QuitWithoutSaving();
            });
        });
    });
}

TEST_F(RenderLibraryRealRoad, DraggedAsInTheRealProgram) {
    const std::string path = dir.file("block.zd");
    WriteBlockDocument(path);
    std::string material;
    WhenStarted([&] {
        Drag("Metal.Chrome", "render_library_drop_real_road.png",
                                   [&](std::function<void()> compare) {
            EntData* block = Solids().empty() ? nullptr : Solids().front();
            qenRenderMaterial* worn = nullptr;
            if (block && RENU_GetEntityMaterial(block, nullptr, &worn) && worn)
                material = worn->GetFullName();
            gMainMenuBar->RunItemCommand(Cmd(kRenderMenu, 14));
            driver().OnIdle([&, compare] {
                gMainMenuBar->RunItemCommand(Cmd(kRenderMenu, 7));
                compare();
            });
        });
    });
    EXPECT_EQ(Run(path), 0);
    EXPECT_EQ(material, "Metal.Chrome");
}

// The headless twin of tests/app/real_render_library_decal_road.sh: as above on the decals
// (the settings ask for the Labels), the shipped logo dragged onto the block's top face lands
// on it through the face snap, linked to the block; after a click on empty space the shaded
// frame against the real grab.
TEST_F(RenderLibraryRealRoad, ADecalDraggedAsInTheRealProgram) {
    IniFile(FILE_DialogsIniPath()).SetString("Render Library", "CurType", "Decals");
    IniFile(FILE_DialogsIniPath()).SetString("Render Library", "Decals", "Labels");
    const std::string path = dir.file("block.zd");
    WriteBlockDocument(path);
    int decals = -1;
    double height = -1.0;
    bool linked = false;
    WhenStarted([&] {
        Drag("Labels.Logo", "render_library_decal_real_road.png",
                                   [&](std::function<void()> compare) {
            const auto live = Live<qenRenderDecal>();
            decals = static_cast<int>(live.size());
            if (live.size() == 1 && live[0]->HasPoints()) {
                height = live[0]->Pts[0].z;
                linked = DECAL_Carrier(live[0]) == (Solids().empty() ? nullptr : Solids().front());
            }
            // A click on empty space, as the real run does.
            const POINT empty = Local(ModelWindow(), 150, 850);
            driver().Move(ModelWindow(), empty.x, empty.y);
            driver().Press(ModelWindow(), empty.x, empty.y).Release(ModelWindow(), empty.x, empty.y);
            driver().OnIdle(compare);
        });
    });
    EXPECT_EQ(Run(path), 0);
    EXPECT_EQ(decals, 1);
    EXPECT_TRUE(linked);
    EXPECT_NEAR(height, 0.5, 1e-6) << "on the block's top face";
}

// The headless twin of tests/app/real_render_library_road.sh: on a 1280 x 1024 screen, Window >
// Render Library on the materials (the settings ask for them), then the palette's lower-right corner dragged with the pointer 70 pixels left
// and 350 down (press on the frame, four moves, release): the six-by-one horizontal grid
// re-flows into the vertical layout of five columns by six rows, which the palette's window
// then fits. Its picture is saved and compared with the real program's dump of the palette
// (ZD_LIBRARY_REAL_PALETTE). Then the left edge dragged 70 pixels further left makes six
// columns and leaves the right edge where it was, and the caption drags the palette; Render > Environment Map Settings opens its
// dialog, whose picture is compared with the real program's dump of it
// (ZD_LIBRARY_REAL_ENVMAP), and Escape cancels it. The run prints where the corner lay
// ("road: palette corner at x y") for the real script.
class RenderLibraryResizeRoad : public ProgramRoadTest {
protected:
    void SetUp() override {
        ProgramRoadTest::SetUp();
        InstallLanguage();
        session.host().SetScreenRect(w32::RECT{0, 0, 1280, 1024});
        WINF_SetProgramDir(TreeBin());
        ASSERT_TRUE(road::WriteRenderIni());
        IniFile(FILE_DialogsIniPath()).SetString("Render Library", "CurType", "Materials");
    }
    void TearDown() override {
        RenderLibraryDlg_Destroy(0);
        WINF_SetProgramDir("");
        ProgramRoadTest::TearDown();
    }
    // A point of the window's frame (window coordinates) on the screen.
    static POINT FromWindow(HWND hwnd, int wx, int wy) {
        w32::RECT wr{};
        w32::GetWindowRect(hwnd, &wr);
        return POINT{wr.left + wx, wr.top + wy};
    }
    // Press at the screen point, four even moves on the way, release at the point moved by
    // (dx, dy); in screen points, as the palette's client area moves with a dragged left edge.
    void DragFrame(POINT at, int dx, int dy, w32::HCURSOR* cursorOver = nullptr) {
        driver().Advance(1000).Move(nullptr, at.x, at.y);
        if (cursorOver)
            driver().OnIdle([cursorOver] { *cursorOver = w32::GetCursor(); });
        driver().Press(nullptr, at.x, at.y);
        for (int k = 1; k <= 4; ++k)
            driver().Move(nullptr, at.x + dx * k / 4, at.y + dy * k / 4);
        driver().Release(nullptr, at.x + dx, at.y + dy);
    }
};

TEST_F(RenderLibraryResizeRoad, TheCornerDraggedWithThePointerReflowsTheGrid) {
    HWND palette = nullptr;
    w32::RECT before{}, resized{}, widened{}, moved{};
    w32::RECT client{};
    int16_t layout = 0, widenedLayout = 0;
    int32_t rows = 0, columns = 0, widenedColumns = 0;
    bool previews = false, envMapClosed = false;
    w32::HCURSOR cornerCursor = nullptr;
    plat::Image picture, envMap;
    WhenStarted([&] {
        driver().Menu(Cmd(138, 15));  // Window > Render Library
        driver().OnIdle([&] {
            qenRenderLibraryDlgC* p = RenderLibraryDlg_Palette();
            ASSERT_NE(p, nullptr);
            palette = p->GetSysObj();
            w32::GetWindowRect(palette, &before);
            const POINT corner = FromWindow(palette, before.right - before.left - 2, before.bottom - before.top - 2);
            Note("palette corner", corner);
            DragFrame(corner, -70, 350, &cornerCursor);
            driver().OnIdle([&, p] {
                w32::GetWindowRect(palette, &resized);
                w32::GetClientRect(palette, &client);
                layout = p->LayoutCode();
                rows = p->Rows();
                columns = p->Columns();
                previews = !p->Visible().empty();
                driver().Move(nullptr, 1270, 1010);  // off the palette
                driver().OnIdle([&, p] {
                    picture = ui::Snapshot(palette);
                    road::SavePicture(picture, "ZD_ROAD_PICTURES", "render_library_resized.png");
                    if (const char* real = std::getenv("ZD_LIBRARY_REAL_PALETTE"))
                        road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                             picture.Width() * picture.Height() / 100, "the resized palette");
                    const POINT edge = FromWindow(palette, 1, (resized.bottom - resized.top) / 2);
                    DragFrame(edge, -70, 0);
                    driver().OnIdle([&, p] {
                        w32::GetWindowRect(palette, &widened);
                        widenedLayout = p->LayoutCode();
                        widenedColumns = p->Columns();
                        // The caption drags the palette, as its frame sizes it.
                        DragFrame(FromWindow(palette, 60, 13), 30, 20);
                        driver().OnIdle([&] { w32::GetWindowRect(palette, &moved); });
                        // Render > Environment Map Settings by clicks, as in the real run (the
                        // palette has the keyboard).
                        driver().Advance(1000).Move(nullptr, 446, 32).Click(nullptr, 446, 32);
                        driver().Move(nullptr, 512, 340).Click(nullptr, 512, 340);
                        driver().OnIdle([&] {
                            qenDialog* d = nullptr;
                            if (w32::HWND top = Dlg_ModalTop())
                                Win_GetWindowObject(top, &d);
                            ASSERT_NE(d, nullptr) << "the settings dialog is open";
                            envMap = ui::Snapshot(d->GetSysObj());
                            road::SavePicture(envMap, "ZD_ROAD_PICTURES", "env_map_settings.png");
                            if (const char* real = std::getenv("ZD_LIBRARY_REAL_ENVMAP"))
                                road::ExpectLikeGrab(envMap, real, 0, 0, envMap.Width(), envMap.Height(), 24,
                                                     envMap.Width() * envMap.Height() / 100, "the settings dialog");
                            driver().Key(w32::VK_ESCAPE);
                            driver().OnIdle([&] {
                                envMapClosed = Dlg_ModalTop() == nullptr;
                                SetDocumentModified(true);
                                QuitWithoutSaving();
                            });
                        });
                    });
                });
            });
        });
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(cornerCursor, w32::LoadCursorA(nullptr, w32::MAKEINTRESOURCEA(w32::IDC_SIZENWSE)))
        << "the corner shows the sizing cursor";
    EXPECT_EQ(layout, qenRenderLibraryDlgC::kVertical);
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(rows, 6);
    EXPECT_EQ(client.right - client.left, 391);
    EXPECT_EQ(client.bottom - client.top, 482);
    EXPECT_EQ(resized.left, before.left) << "the left and top edges stay";
    EXPECT_EQ(resized.top, before.top);
    EXPECT_TRUE(previews);
    ASSERT_FALSE(picture.IsNull());
    EXPECT_EQ(widenedLayout, qenRenderLibraryDlgC::kVertical);
    EXPECT_EQ(widenedColumns, 6);
    EXPECT_EQ(widened.right, resized.right) << "the left edge dragged keeps the right one";
    EXPECT_EQ(widened.right - widened.left, resized.right - resized.left + 70);
    EXPECT_NE(moved.left, widened.left) << "the caption drags the palette";
    EXPECT_EQ(moved.right - moved.left, widened.right - widened.left);
    EXPECT_EQ(moved.bottom - moved.top, widened.bottom - widened.top);
    EXPECT_FALSE(envMap.IsNull());
    EXPECT_TRUE(envMapClosed) << "Escape cancels the settings dialog";
}

}  // namespace
}  // namespace zdtest
