// The display page of the Edit Object palette: which selections show it and which of its
// controls, the common values it shows of solids, kernel surfaces, meshes and group members,
// what one Apply writes (and leaves alone), and that Edit > Undo gives the display back.
#include <string>
#include <vector>

#include "app/edit_object_pages_fixture.h"
#include "curves/line_class.h"
#include "dialogs/edit_object/ent_edit_curve_pages.h"
#include "dialogs/edit_object/ent_edit_display_page.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "entities/group_class.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "model/mesh_class.h"
#include "solids/solid_class.h"
#include "surfaces/asurf_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/slider_control.h"
#include "views/view_record.h"

namespace zdtest {
namespace {

using P = qenDisplayEditPage;

class DisplayPageTest : public EditPagesTest {
protected:
    static SolidClass* Block(double x = 0.0) {
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(x, 0, 0), Pt3D(x + 1, 1, 1), &body).ok());
        auto* s = Keep(new SolidClass());
        s->SetKind(SOLID_KIND_BODY);
        EXPECT_EQ(GEI_SetEntity(s, body, 1), 1);
        return s;
    }
    static ASurfClass* Sheet() {
        const Pt3D square[4] = {{0, 0, 3}, {1, 0, 3}, {1, 1, 3}, {0, 1, 3}};
        BodyData* body = nullptr;
        EXPECT_TRUE(KernelMakePolygonSheet(square, 4, &body).ok());
        auto* s = Keep(new ASurfClass());
        s->SetSubType(ASURF_KIND_SOURCE_GONE);
        EXPECT_EQ(GEI_SetEntity(s, body, 1), 1);
        return s;
    }
    static MeshClass* Mesh() {
        const Pt3D quad[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        return Keep(new MeshClass(quad, 4));
    }
    static GroupClass* Group(std::initializer_list<EntData*> members) {
        auto* g = Keep(new GroupClass());
        for (EntData* m : members)
            LinkMgr::AddLink(m, g, LINK_GROUP, 0, 1);
        return g;
    }
    static void ShowDisplay(std::initializer_list<EntData*> list) {
        Show(list);
        ASSERT_TRUE(Tab(P::kKindId));
        // The display tab clicked: its title names it among the pages.
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        tabs->PageMgr()->CurrentPage()->Activate(0, 0);
        ASSERT_TRUE(tabs->SelectPageById(P::kKindId));
        tabs->PageMgr()->CurrentPage()->Activate(1, 0);
        ASSERT_EQ(tabs->PageMgr()->CurrentPage()->GetId(), P::kKindId);
    }
    static qenDropDownControl* Silhouettes() {
        return dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(P::kSilhouette));
    }
    static int16_t SelectedItem(int32_t id) {
        auto* list = dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        int16_t item = -1;
        if (!list || !list->GetSelectedIndex(&item, nullptr, 0))
            return -1;
        return item;
    }
    // The slider moved by the user to the position, as its native control reports it.
    static void Slide(int32_t id, int32_t position) {
        auto* slider = dynamic_cast<qenSliderControl*>(EntEditDlg_Palette()->FindControl(id));
        ASSERT_NE(slider, nullptr);
        slider->MoveTo(position);
        qenEventSlider moved(2305, slider);
        moved.position = static_cast<int16_t>(position);
        moved.position32 = position;
        EntEditDlg_Palette()->HandleItem(id, &moved);
    }
    static int32_t Undos() { return DocUndo()->CountUndo(); }
};

TEST_F(DisplayPageTest, ALineBesideASolidLeavesTheDisplayPageToTheSolid) {
    const Pt3D a(0, 0, 0), b(3, 0, 0);
    LineClass* line = Keep(new LineClass(a, b));
    SolidClass* solid = Block();
    Show({line, solid});
    EXPECT_TRUE(Tab(P::kKindId));
    EXPECT_FALSE(Tab(qenLineEditPage::kKindId));
    Show({line});
    EXPECT_FALSE(Tab(P::kKindId)) << "nothing the page shows";
}

// Two solids with 4 and 6 U isolines: the field is empty; each typed text is applied or refused.
TEST_F(DisplayPageTest, UIsolinesOfTwoSolidsByTheTypedText) {
    struct Case {
        const char* typed;
        int16_t first, second;  // the counts afterwards
    };
    const Case cases[] = {{"8", 8, 8}, {"-2", 4, 6}, {"", 4, 6}, {"abc", 4, 6}, {"101", 4, 6},
                          {"0", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SolidClass* one = Block();
        SolidClass* two = Block(2);
        one->IsoU = 4;
        two->IsoU = 6;
        one->IsoV = two->IsoV = 3;
        ShowDisplay({one, two});
        EXPECT_EQ(Text(P::kIsoU), "");
        EXPECT_EQ(Text(P::kIsoV), "3");
        Type(P::kIsoU, c.typed);
        Apply();
        EXPECT_EQ(one->IsoU, c.first);
        EXPECT_EQ(two->IsoU, c.second);
        EXPECT_EQ(one->IsoV, 3);
        EXPECT_EQ(two->IsoV, 3);
    }
}

// A mesh alone: only the transparency box shows; two clicks bring it back to where it was, and
// Apply still makes an undo step while the mesh keeps its byte.
TEST_F(DisplayPageTest, AMeshAloneShowsOnlyTransparencyAndAnApplyOfTwoClicksIsAStep) {
    MeshClass* mesh = Mesh();
    mesh->AuxByte = 0;
    ShowDisplay({mesh});
    EXPECT_TRUE(Visible(P::kTransparent));
    for (int32_t id : {P::kIsoU, P::kIsoV, P::kSilhouette, P::kCurvatureOn, P::kCurvatureSlider,
                       P::kCurvatureEdit, P::kDraftOn, P::kEnvMapOn, P::kEnvMapEdit})
        EXPECT_FALSE(Visible(id)) << id;
    Click(P::kTransparent);
    Click(P::kTransparent);
    EXPECT_FALSE(CheckBox(P::kTransparent)->IsChecked());
    const int32_t undos = Undos();
    Apply();
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(mesh->AuxByte, 0);

    // One click: the mesh turns transparent, and Undo gives it back.
    ShowDisplay({mesh});
    Click(P::kTransparent);
    Apply();
    EXPECT_EQ(mesh->AuxByte, 1);
    Undo_DoUndo(0);
    EXPECT_EQ(mesh->AuxByte, 0);
}

// A group of a solid and a surface whose silhouettes differ: no entry chosen; Automatic goes to
// both members, which get no plot levels or switches.
TEST_F(DisplayPageTest, AGroupIsEditedThroughItsMembersWithoutPlotLevels) {
    SolidClass* solid = Block();
    ASurfClass* sheet = Sheet();
    solid->SetSilhouette(SOLID_SILHOUETTE_NONE);
    sheet->SetSilhouetteMode(1);
    solid->IsoU = sheet->IsoU = 5;
    GroupClass* group = Group({solid, sheet});
    ShowDisplay({group});
    EXPECT_TRUE(Visible(P::kSilhouette));
    EXPECT_EQ(SelectedItem(P::kSilhouette), -1);
    EXPECT_EQ(Text(P::kIsoU), "5");
    EXPECT_TRUE(CheckBox(P::kCurvatureOn)->IsIndeterminate());
    Silhouettes()->SetSelection(2);
    Slide(P::kCurvatureSlider, 40);
    Apply();
    EXPECT_EQ(solid->GetSilhouette(), 2);
    EXPECT_EQ(sheet->GetSilhouetteMode(), 2);
    EXPECT_EQ(solid->IsoU, 5);
    for (MeshBuffers* b : {&solid->MeshBufs, &sheet->MeshBufs}) {
        EXPECT_EQ(b->percent[MESHBUF_CURVATURE], 100.0);
        EXPECT_EQ(b->enabled[MESHBUF_CURVATURE], 0);
    }
    // The refine mark of the solid stays with a new silhouette setting.
    solid->SetRefineMark(true);
    ShowDisplay({group});
    Silhouettes()->SetSelection(1);
    Apply();
    EXPECT_EQ(solid->GetSilhouette(), 1);
    EXPECT_TRUE(solid->HasRefineMark());
}

// One solid with the curvature plot on, one with it off: the box is mixed; an Apply that only
// changes the isolines keeps both switches, and the plot of the one switched on is coloured.
TEST_F(DisplayPageTest, AMixedCurvatureSwitchSurvivesAnIsolineApplyAndThePlotIsRecomputed) {
    SolidClass* on = Block();
    SolidClass* off = Block(2);
    on->MeshBufs.enabled[MESHBUF_CURVATURE] = 1;
    ShowDisplay({on, off});
    EXPECT_TRUE(CheckBox(P::kCurvatureOn)->IsIndeterminate());
    EXPECT_FALSE(CheckBox(P::kDraftOn)->IsIndeterminate());
    ASSERT_EQ(on->MeshBufs.arrays[MESHBUF_CURVATURE], nullptr);
    Type(P::kIsoU, "2");
    Apply();
    EXPECT_EQ(on->IsoU, 2);
    EXPECT_EQ(off->IsoU, 2);
    EXPECT_EQ(on->MeshBufs.enabled[MESHBUF_CURVATURE], 1);
    EXPECT_EQ(off->MeshBufs.enabled[MESHBUF_CURVATURE], 0);
    EXPECT_NE(on->MeshBufs.arrays[MESHBUF_CURVATURE], nullptr) << "the plot was recomputed";

    // A click on the mixed box clears it; Apply switches the plot off on both.
    ShowDisplay({on, off});
    Click(P::kCurvatureOn);
    EXPECT_FALSE(CheckBox(P::kCurvatureOn)->IsChecked());
    Apply();
    EXPECT_EQ(on->MeshBufs.enabled[MESHBUF_CURVATURE], 0);
}

// The slider writes its level into its text and Apply into every listed solid and surface;
// a negative level shows "Off" and stays as it is.
TEST_F(DisplayPageTest, SliderLevelsReachEverySolidAndSurface) {
    SolidClass* solid = Block();
    ASurfClass* sheet = Sheet();
    solid->MeshBufs.percent[MESHBUF_DRAFT] = -1.0;
    ShowDisplay({solid, sheet});
    EXPECT_EQ(Text(P::kCurvatureLevel), "100");
    EXPECT_EQ(Text(P::kDraftLevel), "Off");
    Slide(P::kCurvatureSlider, 40);
    EXPECT_EQ(Text(P::kCurvatureLevel), "40");
    Slide(P::kEnvMapSlider, 15);
    EXPECT_EQ(Text(P::kEnvMapLevel), "15");
    Apply();
    for (MeshBuffers* b : {&solid->MeshBufs, &sheet->MeshBufs}) {
        EXPECT_EQ(b->percent[MESHBUF_CURVATURE], 40.0);
        EXPECT_EQ(b->percent[MESHBUF_ENVIRONMENT], 15.0);
    }
    EXPECT_EQ(solid->MeshBufs.percent[MESHBUF_DRAFT], -1.0);

    // The surface's levels and switches come back with Undo, as the solid's do.
    Undo_DoUndo(0);
    for (MeshBuffers* b : {&solid->MeshBufs, &sheet->MeshBufs})
        EXPECT_EQ(b->percent[MESHBUF_CURVATURE], 100.0);
    EXPECT_EQ(sheet->MeshBufs.percent[MESHBUF_ENVIRONMENT], 100.0);
}

// Transparency and switches of a solid and a surface in one step, given back whole by Undo and
// again by Redo.
TEST_F(DisplayPageTest, TransparencyAndSwitchesAreOneUndoStep) {
    SolidClass* solid = Block();
    ASurfClass* sheet = Sheet();
    solid->AuxByte = 0;
    sheet->AuxByte = 1;
    ShowDisplay({solid, sheet});
    EXPECT_TRUE(CheckBox(P::kTransparent)->IsIndeterminate());
    Click(P::kTransparent);  // mixed → cleared
    Click(P::kTransparent);  // → checked
    Click(P::kDraftOn);
    const int32_t undos = Undos();
    Apply();
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_EQ(solid->AuxByte, 1);
    EXPECT_EQ(sheet->AuxByte, 1);
    EXPECT_EQ(solid->MeshBufs.enabled[MESHBUF_DRAFT], 1);
    EXPECT_EQ(sheet->MeshBufs.enabled[MESHBUF_DRAFT], 1);
    Undo_DoUndo(0);
    EXPECT_EQ(solid->AuxByte, 0);
    EXPECT_EQ(sheet->AuxByte, 1);
    EXPECT_EQ(solid->MeshBufs.enabled[MESHBUF_DRAFT], 0);
    EXPECT_EQ(sheet->MeshBufs.enabled[MESHBUF_DRAFT], 0);
    Undo_DoRedo(1);
    EXPECT_EQ(solid->AuxByte, 1);
    EXPECT_EQ(sheet->MeshBufs.enabled[MESHBUF_DRAFT], 1);
}

// The environment map's settings are the current drawing window's: without one the button is
// disabled.
TEST_F(DisplayPageTest, TheEnvironmentMapButtonNeedsACurrentWindow) {
    SolidClass* solid = Block();
    AnalysisDisplaySettings* saved = gCurrentAnalysisSettings;
    AnalysisDisplaySettings window;
    gCurrentAnalysisSettings = &window;
    ShowDisplay({solid});
    EXPECT_TRUE(Visible(P::kEnvMapEdit));
    EXPECT_EQ(Enabled(P::kEnvMapEdit), 1);
    gCurrentAnalysisSettings = nullptr;
    ShowDisplay({solid});
    EXPECT_EQ(Enabled(P::kEnvMapEdit), 0);
    EXPECT_EQ(Enabled(P::kCurvatureEdit), 1);
    gCurrentAnalysisSettings = saved;
}

}  // namespace
}  // namespace zdtest
