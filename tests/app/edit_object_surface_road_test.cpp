// The surface pages of the Edit Object palette in the running program on the headless host (a
// 1280 x 1024 screen). The plane road: the block document, View > Isometric and Zoom All,
// Window > Surfaces and the primitives cell's Plane, a click beside the block (a plane marker
// there), Escape, a click on the marker with the Select tool, Window > Edit Object: the plane
// tab; 1.5 typed into its origin z and Apply: the plane's origin is at z 1.5 and its marker is
// drawn there (z 5 would leave the zoomed view); Ctrl+Z puts it back, the picture as before. tests/app/real_edit_object_plane_road.sh
// drives the same road in the real program under Xvfb; ZD_PLANEPAGE_REAL_GRABS names the folder
// of its grabs, compared with the headless pictures, ZD_PLANE_REAL_DOC the document it opened.
// The points the script clicks are printed ("road: ..."). The spline road opens a document of
// a revolved surface, which is a spline surface once the program has read it: the spline
// page shows its degrees, rational direction and control points. The cap road opens a compact
// document whose cap over a circle was stored without its body: the read rebuilds the dome
// from the circle, and tests/app/real_cap_read_road.sh opens the same document in the real
// program, whose grab (ZD_CAP_REAL_GRAB) is compared with the headless frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/edit_object_road_palette.h"
#include "common/ui/program_road.h"
#include "curves/circles/circle_class.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/features/surface_pages.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/links/link_mgr.h"
#include "document/selection/select_set.h"
#include "entities/surf_class.h"
#include "files/doc_reader.h"
#include "files/doc_save.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "prefs/file_prefs_group.h"
#include "kernel/kernel_startup.h"
#include "surfaces/asurf_class.h"
#include "surfaces/surf_regen.h"
#include "surfcmds/surf_cmd_plane.h"
#include "surfcmds/surf_palette.h"
#include "toolkit/tab_controls.h"

namespace zdtest {
namespace {

using namespace w32;
using P = qenSurfPlnEditPage;

// Where the plane is placed (beside the block, on the work plane), and the part of the screen
// compared with the grabs.
constexpr Pt3D kPlaneAt{0.0, 1.6, 0.0};
constexpr const char* kNewZ = "1.5";
constexpr int kLeft = 500, kTop = 250, kWidth = 600, kHeight = 550;

class PlanePageRoad : public OpenedDocumentRoad {
protected:
    static std::string Grab(const char* grabs, const char* name) {
        return (std::filesystem::path(grabs) / (std::string("planepage_") + name + "_real.png"))
            .string();
    }
    static void LikeGrab(const plat::Image& frame, const char* grabs, const char* name) {
        road::SavePicture(frame, "ZD_PLANEPAGE_PICTURES_OUT",
                          std::string("planepage_") + name + ".png");
        if (grabs)
            road::ExpectLikeGrab(frame, Grab(grabs, name), kLeft, kTop, kWidth, kHeight, 16, 40,
                                 name);
    }
    // The primitives cell of the Surfaces palette held and Plane chosen on its pop-out.
    void ChoosePlane(std::function<void()> then) {
        PopUpClass* palette = SurfMenus_Palette();
        ASSERT_NE(palette, nullptr);
        HWND cells = Win_GetAppWindow(palette->WindowId);
        int16_t cx = 0, cy = 0;
        palette->GetItemPos(0, &cx, &cy);
        driver().Advance(1000).Press(cells, cx + 15, cy + 12).Advance(300);
        driver().OnIdle([=, this] {
            PopUpClass* pop = SurfMenus_PopUp(kSurfPrimMenu);
            ASSERT_NE(pop, nullptr);
            int16_t px = 0, py = 0;
            pop->GetItemPos(0, &px, &py);
            const POINT at = Screen(Win_GetAppWindow(pop->WindowId), px + 15, py + 12);
            const POINT over = Local(cells, at.x, at.y);
            driver().Move(cells, over.x - 1, over.y).Move(cells, over.x, over.y);
            driver().Release(cells, over.x, over.y);
            driver().OnIdle([then] { then(); });
        });
    }
    static SurfClass* OnePlane() {
        const std::vector<SurfClass*> planes = Live<SurfClass>();
        return planes.size() == 1 ? planes[0] : nullptr;
    }
};

TEST_F(PlanePageRoad, AnOriginTypedOnThePlaneTabMovesThePlaneAndUndoPutsItBack) {
    const std::string document = RoadDocument("ZD_PLANE_REAL_DOC");
    const char* grabs = std::getenv("ZD_PLANEPAGE_REAL_GRABS");
    InstallLanguage();
    session.host().SetScreenRect(RECT{0, 0, 1280, 1024});
    PlaneCmd_Reset();
    WhenStarted([&, this] {
        driver().Menu(Cmd(132, 9));   // View > Isometric
        driver().Menu(Cmd(132, 25));  // View > Zoom All
        driver().Key('W', ui::kAlt).Key(VK_DOWN).Key(VK_DOWN).Key(VK_RETURN);  // Window > Surfaces
        driver().Move(ModelWindow(), 5, 5);
        driver().OnIdle([&, this] {
            ChoosePlane([&, this] {
                ClickOn(kPlaneAt, "the plane's place");
                driver().Key(VK_ESCAPE);
                MoveAt(window_, 1000, 900);
                auto before = std::make_shared<plat::Image>();
                auto client = std::make_shared<plat::Image>();
                driver().OnIdle([this, before, client, grabs] {
                    SurfClass* plane = OnePlane();
                    ASSERT_NE(plane, nullptr);
                    EXPECT_NEAR(plane->Pts[0].z, 0.0, 1e-9);
                    *before = ui::Snapshot(Win_FrameWindow());
                    *client = ui::SnapshotClient(DocWindow());
                    LikeGrab(*before, grabs, "before");
                });
                // The Select tool, its click on the marker, then Window > Edit Object.
                POINT t{0, 0};
                ClientToScreen(tools_, &t);
                Note("the Select tool", POINT{15, 85});
                driver().Click(tools_, 15 - t.x, 85 - t.y);
                ClickOn(kPlaneAt, "the plane's marker");
                driver().Menu(Cmd(138, 18));
                driver().Advance(600).OnIdle([] {
                    ASSERT_EQ(gSelect->GetCount(), 1);
                    qenEntEditDlgC* dlg = EntEditDlg_Palette();
                    ASSERT_NE(dlg, nullptr);
                    ASSERT_TRUE(dlg->IsOpen());
                    qenCtlPage* current = dlg->Tabs()->PageMgr()->CurrentPage();
                    ASSERT_NE(current, nullptr);
                    EXPECT_EQ(current->GetId(), P::kKindId) << "the plane tab";
                    EXPECT_TRUE(IsWindowVisible(palette_road::Item(P::kOriginZ)));
                    palette_road::OnPalette(P::kOriginZ, "the origin z field");
                    palette_road::OnPalette(qenEntEditDlgC::kApply, "Apply");
                    palette_road::Type(P::kOriginZ, kNewZ);
                    SendMessageA(palette_road::Item(qenEntEditDlgC::kApply), BM_CLICK, 0, 0);
                });
                // A click on empty space (nothing selected), Window > Edit Object puts the palette
                // away; the pointer where it was.
                ClickAt(window_, 700, 850);
                driver().Menu(Cmd(138, 18));
                MoveAt(window_, 1000, 901);
                MoveAt(window_, 1000, 900);
                driver().Advance(600).OnIdle([client, grabs] {
                    SurfClass* plane = OnePlane();
                    ASSERT_NE(plane, nullptr);
                    EXPECT_DOUBLE_EQ(plane->Pts[0].z, std::atof(kNewZ));
                    EXPECT_NEAR(plane->Pts[0].y, kPlaneAt.y, 0.05) << "the other axes kept";
                    const plat::Image applied = ui::Snapshot(Win_FrameWindow());
                    const plat::Image moved = ui::SnapshotClient(DocWindow());
                    LikeGrab(applied, grabs, "applied");
                    // The marker is drawn at the new origin, and gone from the old one.
                    EXPECT_GT(ChangedAround(*client, moved, PixelOf(plane->Pts[0]), 8), 4)
                        << "the marker at its new z";
                    EXPECT_GT(ChangedAround(*client, moved, PixelOf(kPlaneAt), 8), 4)
                        << "the marker gone from z 0";
                });
                driver().Key('Z', ui::kCtrl);
                MoveAt(window_, 1000, 901);
                MoveAt(window_, 1000, 900);
                driver().Advance(600).OnIdle([before, grabs] {
                    SurfClass* plane = OnePlane();
                    ASSERT_NE(plane, nullptr);
                    EXPECT_NEAR(plane->Pts[0].z, 0.0, 1e-9) << "undone";
                    const plat::Image undone = ui::Snapshot(Win_FrameWindow());
                    EXPECT_EQ(ui::CompareImagesWithin(Crop(*before, kLeft, kTop, kWidth, kHeight),
                                                      Crop(undone, kLeft, kTop, kWidth, kHeight),
                                                      0, 0),
                              "")
                        << "the plane as it was";
                    LikeGrab(undone, grabs, "undone");
                });
                driver().OnIdle([this] { session.dialogs().ScriptMessageBox(IDNO); });
                CloseFrame();
            });
        });
    });
    EXPECT_EQ(Run(document), 0);
}

// ---- the spline page ----------------------------------------------------------------------------

class SplinePageRoad : public OpenedDocumentRoad {
protected:
    // A quarter of a cylinder of radius 1, 2 high, revolved from a line about the z axis.
    static void WriteRevolvedDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        auto* profile = new LineClass(Pt3D(1, 0, 0), Pt3D(1, 0, 2));
        DocEntities()->Add(profile);
        auto* s = new ASurfClass();
        s->SetSubType(12);
        const Pt3D axis[2] = {Pt3D(0, 0, 0), Pt3D(0, 0, 1)};
        s->AssignPts(axis, 2);
        s->Dimension[0] = 90.0;
        DocEntities()->Add(s);
        LinkMgr::AddLink(profile, s, LINK_SOR_SURF, 0, 1);
        ASSERT_EQ(s->Regenerate(), 1);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        delete gDocument;
        gDocument = nullptr;
    }
};

TEST_F(SplinePageRoad, ARevolvedSurfaceReadBackShowsItsSplineOnTheSplinePage) {
    const std::string document = dir.file("revolved.zd");
    WriteRevolvedDocument(document);
    InstallLanguage();
    WhenStarted([&] {
        MoveAt(window_, 1100, 900);
        driver().Key('A', ui::kCtrl);
        driver().Advance(300).OnIdle([] {
            // Select All takes the profile too: only the surface stays selected.
            for (int32_t i = gSelect->GetCount() - 1; i >= 0; --i)
                if (!gSelect->ItemEntity(i) || !gSelect->ItemEntity(i)->IsType(QEN_ASURFACE)) {
                    gSelect->ItemEntity(i)->SetHighlighted(0);
                    gSelect->RemoveItemAt(i);
                }
            ASSERT_EQ(gSelect->GetCount(), 1);
            EXPECT_EQ(gSelect->ItemEntity(0)->IsSubType(255), ASURF_KIND_SPLINE_DATA)
                << "flattened to its spline between commands";
        });
        driver().Menu(Cmd(138, 18));  // Window > Edit Object
        driver().Advance(600).OnIdle([] {
            qenEntEditDlgC* palette = EntEditDlg_Palette();
            ASSERT_NE(palette, nullptr);
            qenCtlPage* current = palette->Tabs()->PageMgr()->CurrentPage();
            ASSERT_NE(current, nullptr);
            ASSERT_EQ(current->GetId(), qenSurfFaceEditPage::kKindId);
            auto text = [palette](int32_t id) {
                char t[64] = {};
                palette->GetItemText(id, t, sizeof t);
                return std::string(t);
            };
            EXPECT_EQ(text(qenSurfFaceEditPage::kDegreeU), "2");
            EXPECT_EQ(text(qenSurfFaceEditPage::kDegreeV), "1");
            EXPECT_EQ(text(qenSurfFaceEditPage::kRationalU), IStringRef(3043).Text());
            EXPECT_EQ(text(qenSurfFaceEditPage::kRationalV), "");
            EXPECT_EQ(text(qenSurfFaceEditPage::kCountU), "3");
            EXPECT_EQ(text(qenSurfFaceEditPage::kCountV), "2");
            EXPECT_TRUE(IsWindowVisible(palette_road::Item(qenSurfFaceEditPage::kDegreeU)));
        });
        CloseFrame();
    });
    EXPECT_EQ(Run(document), 0);
}

// ---- a cap read back -------------------------------------------------------------------------

class CapReadRoad : public OpenedDocumentRoad {
protected:
    // A cap of magnitude 1 over a circle of radius 2 about the origin (a dome 2 high), saved as
    // a compact file: the cap goes without its body, since its circle rebuilds it.
    static void WriteCapDocument(const std::string& path) {
        ASSERT_TRUE(KernelStart());
        Document_CreateActive();
        const bool compact = PREFS_FilePrefs().GetCompactFile();
        PREFS_FilePrefs().SetCompactFile(true);
        auto* circle = new CircleClass(Pt3D(0, 0, 0), 2.0, Pt3D(0, 0, 1));
        DocEntities()->Add(circle);
        auto* cap = new ASurfClass();
        cap->SetSubType(64);
        cap->Dimension[0] = 1.0;
        DocEntities()->Add(cap);
        LinkMgr::AddLink(circle, cap, LINK_COONS_SURF, 0, 1);
        ASSERT_EQ(cap->Regenerate(), 1);
        ASSERT_TRUE(FILE_SaveDocumentAs(path, 1, 2));
        PREFS_FilePrefs().SetCompactFile(compact);
        delete gDocument;
        gDocument = nullptr;
    }
};

TEST_F(CapReadRoad, ACapStoredWithoutItsBodyIsRebuiltFromItsCircleWhenOpened) {
    const char* real = std::getenv("ZD_CAP_REAL_DOC");
    const std::string document = real ? real : dir.file("cap.zd");
    if (!real)
        WriteCapDocument(document);
    if (const char* out = std::getenv("ZD_CAP_DOC_OUT"))
        WriteCapDocument(out);
    double top = -1.0;
    std::string damage = "not read";
    WhenStarted([&] {
        damage = FILE_ReadDamage();
        for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
            if (auto* s = dynamic_cast<ASurfClass*>(n->GetEnt()); s && s->IsDeleted(255) == 0) {
                Pt3D low, high;
                if (KernelBodyBox(GEI_GetEntity(s), &low, &high))
                    top = high.z;
            }
        driver().Menu(Cmd(132, 9));    // View > Isometric
        driver().Key('F', ui::kCtrl);  // Zoom All
        driver().Advance(300).OnIdle([this] {
            const plat::Image frame = FramePicture("cap_read_road.png");
            EXPECT_FALSE(frame.IsNull());
            if (const char* grab = std::getenv("ZD_CAP_REAL_GRAB"))
                CompareWithRealGrab(frame, grab);
            SetDocumentModified(true);
            QuitWithoutSaving();
        });
    });
    EXPECT_EQ(Run(document), 0);
    EXPECT_EQ(damage, "");
    EXPECT_NEAR(top, 2.0, 0.1) << "the dome rebuilt from the circle";
}

}  // namespace
}  // namespace zdtest
