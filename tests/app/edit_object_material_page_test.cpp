// The material page of the Edit Object palette: which selections show it, the values it shows
// for several render materials, how each number field and its slider follow one another, and
// what one Apply writes (only what the user changed, only to materials that have it), undone
// as one step.
#include <filesystem>
#include <string>
#include <vector>

#include "app/edit_object_pages_fixture.h"
#include "base/app_folders.h"
#include "common/test_support.h"
#include "dialogs/edit_object/ent_edit_material_pages.h"
#include "document/undo/undo_list.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "renderdata/render_material.h"
#include "renderdata/render_props.h"
#include "renderdata/render_utils.h"
#include "solids/solid_class.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/slider_control.h"

namespace zdtest {
namespace {

using P = qenMaterialEditPage;

class MaterialPageTest : public EditPagesTest {
protected:
    void SetUp() override {
        EditPagesTest::SetUp();
        FILE_SetUserRoot(dir_.file("user/"));
        textures_ = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
        std::filesystem::create_directories(textures_);
        for (const char* name : {"Bricks.tga", "WoodPine.tga"})
            ASSERT_TRUE(WriteFileBytes(textures_ + name, "not looked at"));
    }
    void TearDown() override {
        EditPagesTest::TearDown();
        FILE_SetUserRoot("");
    }
    SolidClass* Block() {
        BodyData* body = nullptr;
        const double x = 2.0 * blocks_++;
        EXPECT_TRUE(KernelMakeBlock(Pt3D(x, 0, 0), Pt3D(x + 1, 1, 1), &body).ok());
        auto* s = Keep(new SolidClass());
        s->SetKind(SOLID_KIND_BODY);
        EXPECT_EQ(GEI_SetEntity(s, body, 1), 1);
        return s;
    }
    // A block wearing a material of the spec text (after its [Material] section).
    SolidClass* Worn(const std::string& spec) {
        const std::string path = dir_.file(std::to_string(specs_++) + ".dsm");
        std::string text = "[Material]\nCategory=Test\nName=M\n";
        text += spec;
        EXPECT_TRUE(WriteFileBytes(path, text));
        SolidClass* b = Block();
        EXPECT_EQ(RENU_SetEntityMaterial(b, new qenRenderMaterial(path.c_str())), 1);
        return b;
    }
    static qenRenderProps* Props(EntData* e) { return RENU_FindRenderProps(e); }
    static qenRenderMaterial* Material(EntData* e) { return Props(e)->GetMaterial(); }
    static std::string Mirror(double factor) {
        return "[Reflectance]\nType=mirror\nmirror factor=" + std::to_string(factor) + "\n";
    }
    static void ShowMaterial(std::initializer_list<EntData*> list) {
        Show(list);
        qenFilesDropDownControl::RefreshAllForFolder(12);
        Show(list);
        ASSERT_TRUE(Tab(P::kKindId));
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        tabs->PageMgr()->CurrentPage()->Activate(0, 0);
        ASSERT_TRUE(tabs->SelectPageById(P::kKindId));
        tabs->PageMgr()->CurrentPage()->Activate(1, 0);
        ASSERT_EQ(EntEditDlg_Palette()->Tabs()->PageMgr()->CurrentPage()->GetId(), P::kKindId);
    }
    static qenSliderControl* Slider(int32_t id) {
        return dynamic_cast<qenSliderControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    static double SliderAt(int32_t id) {
        double v = -1;
        Slider(id)->GetValue(&v);
        return v;
    }
    // The slider dragged by the user to the position, as its native control reports it.
    static void Slide(int32_t id, int32_t position) {
        qenSliderControl* slider = Slider(id);
        ASSERT_NE(slider, nullptr);
        slider->MoveTo(position);
        qenEventSlider moved(2305, slider);
        moved.position = static_cast<int16_t>(position);
        moved.position32 = position;
        EntEditDlg_Palette()->HandleItem(id, &moved);
    }
    // Typing as the window system reports it: the new text, then its change notice to the
    // palette.
    static void Key(int32_t id, const char* text) {
        qenControl* c = EntEditDlg_Palette()->FindControl(id);
        ASSERT_NE(c, nullptr) << id;
        w32::SetWindowTextA(c->GetSysObj(), text);
        w32::SendMessageA(EntEditDlg_Palette()->GetSysObj(), w32::WM_COMMAND,
                          w32::MAKEWPARAM(static_cast<w32::WORD>(id), w32::EN_CHANGE),
                          reinterpret_cast<w32::LPARAM>(c->GetSysObj()));
    }
    static void Choose(int32_t id, const char* text) {
        auto* list = dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->SelectByText(text)) << text;
        qenEvent chosen(kEvSelChange, kEvGroupList, list);
        EntEditDlg_Palette()->HandleItem(id, &chosen);
    }
    static std::string Chosen(int32_t id) {
        auto* list = dynamic_cast<qenFilesDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
        std::string name;
        return list && list->GetSelectedFileName(&name) ? name : "";
    }
    static double Reflectivity(EntData* e) {
        double v = -1;
        EXPECT_TRUE(Material(e)->GetReflectivity(&v));
        return v;
    }
    static double Transparency(EntData* e) {
        double v = -1;
        EXPECT_TRUE(Material(e)->GetTransparency(&v));
        return v;
    }
    static std::string Texture(EntData* e) {
        char name[128] = {};
        return Material(e)->GetTextureFile(name, sizeof name) ? name : "<none>";
    }
    static int32_t Undos() { return DocUndo()->CountUndo(); }

    TempDir dir_;
    std::string textures_;
    int blocks_ = 0;
    int specs_ = 0;
};

TEST_F(MaterialPageTest, OnlySelectionsWhoseEveryEntityWearsAMaterialShowThePage) {
    SolidClass* worn = Worn(Mirror(0.2));
    SolidClass* bare = Block();
    Show({worn});
    EXPECT_TRUE(Tab(P::kKindId));
    Show({worn, bare});
    EXPECT_FALSE(Tab(P::kKindId)) << "the bare block has no render properties";
    Show({bare});
    EXPECT_FALSE(Tab(P::kKindId));
}

// Reflectivities 0.2 and 0.5: a blank field and the slider at 0; whatever the user gives the row
// (typed, dragged, or dragged and then typed over) reaches both materials, a number past the
// slider's end as typed, and one Edit > Undo gives both their own back.
TEST_F(MaterialPageTest, AMixedValueTakesWhatTheUserGivesItsRow) {
    struct Case {
        const char* what;
        int32_t slidTo;     // slider position (of 100), or -1
        const char* typed;  // after the slider, or null
        double written;
        double sliderAfter;
    };
    const Case cases[] = {
        {"typed", -1, "0.3", 0.3, 0.3},
        {"dragged", 40, nullptr, 0.4, 0.4},
        {"dragged, then typed", 70, "0.25", 0.25, 0.25},
        {"typed past the slider's end", -1, "1.5", 1.5, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidClass* a = Worn(Mirror(0.2));
        SolidClass* b = Worn(Mirror(0.5));
        ShowMaterial({a, b});
        EXPECT_EQ(Text(P::kReflectivity), "");
        EXPECT_DOUBLE_EQ(SliderAt(P::kReflectivitySlider), 0.0);
        EXPECT_EQ(Enabled(P::kReflectivity), 1);
        if (c.slidTo >= 0) {
            Slide(P::kReflectivitySlider, c.slidTo);
            EXPECT_DOUBLE_EQ(Number(P::kReflectivity), c.slidTo / 100.0);
        }
        if (c.typed)
            Key(P::kReflectivity, c.typed);
        EXPECT_NEAR(SliderAt(P::kReflectivitySlider), c.sliderAfter, 1e-9);
        const int32_t undos = Undos();
        Apply();
        EXPECT_EQ(Undos(), undos + 1);
        EXPECT_NEAR(Reflectivity(a), c.written, 1e-6);
        EXPECT_NEAR(Reflectivity(b), c.written, 1e-6);
        EXPECT_NEAR(Transparency(a), 0.0, 1e-9) << "a row the user left alone";
        Undo_DoUndo(0);
        EXPECT_NEAR(Reflectivity(a), 0.2, 1e-6);
        EXPECT_NEAR(Reflectivity(b), 0.5, 1e-6);
    }
}

// A material whose spec turns roughness off: the row still shows (the other has it), and a new
// roughness reaches only the material that has it: the other's displacement is left alone.
TEST_F(MaterialPageTest, ANumberIsWrittenOnlyToMaterialsThatHaveIt) {
    SolidClass* rough = Worn("[Displacement]\nType=rough\namplitude=0.1\n");
    SolidClass* smooth = Worn("[EditRoughness]\nEnable=FALSE\n");
    double held = -1;
    ASSERT_TRUE(Material(rough)->GetRoughness(&held));
    EXPECT_NEAR(held, 0.1, 1e-6);
    const qenShader* bumps = Material(smooth)->GetShader(kShaderClassDispl);
    double amplitude = -1;
    const bool bumpy = bumps && bumps->GetArgAsDouble("amplitude", &amplitude);
    ShowMaterial({rough, smooth});
    EXPECT_EQ(Enabled(P::kRoughness), 1);
    EXPECT_DOUBLE_EQ(Number(P::kRoughness), 0.1) << "the one material that has it";
    Key(P::kRoughness, "0.3");
    Apply();
    double v = -1;
    ASSERT_TRUE(Material(rough)->GetRoughness(&v));
    EXPECT_NEAR(v, 0.3, 1e-6);
    EXPECT_FALSE(Material(smooth)->GetRoughness(&v));
    const qenShader* after = Material(smooth)->GetShader(kShaderClassDispl);
    EXPECT_EQ(after, bumps);
    double now = -1;
    if (bumpy && after && after->GetArgAsDouble("amplitude", &now)) {
        EXPECT_DOUBLE_EQ(now, amplitude);
    }
}

// Materials that label a value differently do not share it: the row is disabled and blank, and
// Apply writes nothing to it.
TEST_F(MaterialPageTest, DisagreeingLabelsDisableTheirRow) {
    SolidClass* a = Worn(Mirror(0.2) + "[EditReflectivity]\nLabel=Shine\n");
    SolidClass* b = Worn(Mirror(0.2));
    ShowMaterial({a});
    EXPECT_EQ(Text(P::kReflectivityLabel), "Shine");
    ShowMaterial({a, b});
    EXPECT_EQ(Text(P::kReflectivityLabel), "");
    EXPECT_EQ(Text(P::kReflectivity), "");
    EXPECT_EQ(Enabled(P::kReflectivity), 0);
    EXPECT_EQ(Enabled(P::kReflectivitySlider), 0);
    EXPECT_EQ(Enabled(P::kTransparency), 1) << "the other rows agree";
    const int32_t undos = Undos();
    Apply();
    EXPECT_EQ(Undos(), undos) << "nothing changed, nothing recorded";
}

// A switch the render properties differ in shows mixed; left mixed it writes nothing, and the
// user's state reaches both, whichever of them held which.
TEST_F(MaterialPageTest, AMixedSwitchWritesOnlyWhatTheUserGivesIt) {
    struct Case {
        const char* what;
        int16_t first, second;
        int clicks;  // mixed -> cleared -> checked
        int16_t written;
    };
    const Case cases[] = {
        {"left mixed", 1, 0, 0, -1},
        {"cleared, the first cast", 1, 0, 1, 0},
        {"cleared, the second cast", 0, 1, 1, 0},
        {"checked", 0, 1, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolidClass* a = Worn(Mirror(0.2));
        SolidClass* b = Worn(Mirror(0.2));
        Props(a)->shadowCast = c.first;
        Props(b)->shadowCast = c.second;
        ShowMaterial({a, b});
        EXPECT_TRUE(CheckBox(P::kCastsShadows)->IsIndeterminate());
        EXPECT_TRUE(CheckBox(P::kReceivesShadows)->IsChecked()) << "both receive";
        for (int i = 0; i < c.clicks; ++i)
            Click(P::kCastsShadows);
        Key(P::kTransparency, "0.5");  // something else changes, so Apply writes
        Apply();
        EXPECT_NEAR(Transparency(a), 0.5, 1e-6);
        EXPECT_EQ(Props(a)->shadowCast, c.written < 0 ? c.first : c.written);
        EXPECT_EQ(Props(b)->shadowCast, c.written < 0 ? c.second : c.written);
        EXPECT_EQ(Props(a)->shadowReceive, 1);
    }
}

// Different texture pictures: none is chosen; choosing the first material's own picture writes
// nothing, another reaches both (as the textures folder's file).
TEST_F(MaterialPageTest, AChosenTextureReachesEveryMaterialWithOne) {
    SolidClass* a = Worn("[Color]\nType=wrapped image\nfile name=" + textures_ + "Bricks.tga\n");
    SolidClass* b = Worn("[Color]\nType=wrapped image\nfile name=" + textures_ + "WoodPine.tga\n");
    ShowMaterial({a});
    EXPECT_EQ(Chosen(P::kTexture), "Bricks.tga");
    ShowMaterial({a, b});
    EXPECT_EQ(Chosen(P::kTexture), "");
    Choose(P::kTexture, "Bricks.tga");
    Apply();
    EXPECT_EQ(Texture(b), "WoodPine.tga") << "the page's own name is no change";
    ShowMaterial({a, b});
    Choose(P::kTexture, "WoodPine.tga");
    Apply();
    EXPECT_EQ(Texture(a), "WoodPine.tga");
    EXPECT_EQ(Texture(b), "WoodPine.tga");
    char path[512] = {};
    ASSERT_TRUE(Material(a)->GetShader(kShaderClassColor)->GetArgString("file name", path,
                                                                         sizeof path));
    EXPECT_EQ(std::string(path), textures_ + "WoodPine.tga");
}

// The object-colour switch of the colour shader: collected over the materials, written when the
// user turns it.
TEST_F(MaterialPageTest, TheObjectColourSwitchReachesEveryMaterial) {
    SolidClass* a = Worn(Mirror(0.2));
    SolidClass* b = Worn(Mirror(0.2));
    Material(b)->SetUseEntityColour(0);
    ShowMaterial({a, b});
    auto* box = dynamic_cast<qenBoolChkBtnControl*>(CheckBox(P::kObjectColour));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsMixed());
    box->SetCheck(1);
    qenEvent clicked(kEvCheckClicked, kEvGroupCheckBtn, box);
    qenDialog::DispatchEvent(EntEditDlg_Palette(), P::kObjectColour, &clicked);
    Apply();
    EXPECT_EQ(Material(a)->UsesEntityColour(), 1);
    EXPECT_EQ(Material(b)->UsesEntityColour(), 1);
}

}  // namespace
}  // namespace zdtest
