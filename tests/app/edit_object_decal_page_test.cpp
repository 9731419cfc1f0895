// The decal page of the Edit Object palette: the mode lists, the values it shows for several
// decals, which rows the modes show, and what Apply writes to which decal.
#include <filesystem>
#include <string>
#include <vector>

#include "app/edit_object_pages_fixture.h"
#include "base/app_folders.h"
#include "common/test_support.h"
#include "dialogs/edit_object/ent_edit_decal_page.h"
#include "document/links/link_mgr.h"
#include "kernel/kernel_body.h"
#include "model/gei_entity.h"
#include "renderdata/decal_host.h"
#include "solids/solid_class.h"
#include "renderdata/render_decal.h"
#include "toolkit/dropdown_controls.h"

namespace zdtest {
namespace {

using P = qenDecalEditPage;

class DecalPageTest : public EditPagesTest {
protected:
    void SetUp() override {
        EditPagesTest::SetUp();
        // Two pictures in a textures folder of the test's own.
        FILE_SetUserRoot(dir_.file("user/"));
        folder_ = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
        std::filesystem::create_directories(folder_);
        for (const char* name : {"DecalLogo.bmp", "DecalStripes.bmp"})
            std::filesystem::copy_file(SourceDir() + "/data/ZidudErarez/Textures/" + name,
                                       folder_ + name);
    }
    void TearDown() override {
        EditPagesTest::TearDown();
        FILE_SetUserRoot("");
    }
    // A decal on the top face of a kernel block, placed as the placing command places it (Apply
    // regenerates it from its face).
    qenRenderDecal* Decal() {
        if (!block_) {
            BodyData* body = nullptr;
            EXPECT_TRUE(KernelMakeBlock(Pt3D(0, 0, 0), Pt3D(4, 4, 2), &body).ok());
            block_ = Keep(new SolidClass());
            block_->SetKind(SOLID_KIND_BODY);
            EXPECT_EQ(GEI_SetEntity(block_, body, 1), 1);
        }
        const DecalHost& host = RENDER_DecalHost();
        Pt3D hit, point, normal;
        int32_t face = -1;
        double u = 0, v = 0, k1 = 0, k2 = 0;
        const Pt3D above(1.0 + 0.1 * placed_++, 1.0, 5.0);
        EXPECT_EQ(host.RayPick(block_, 1, above, Pt3D(0, 0, -1), 0.001, &hit, &face, &u, &v), 1);
        qenRenderDecal* d = Keep(new qenRenderDecal());
        LinkMgr::AddLink(block_, d, LINK_RENDER_DECAL, 0, 1);
        d->Placement().faceId = face;
        d->Placement().u = u;
        d->Placement().v = v;
        EXPECT_EQ(host.EvalFace(block_, face, u, v, &point, &normal), 1);
        EXPECT_EQ(host.FaceCurvatures(block_, face, u, v, &k1, &k2), 1);
        EXPECT_EQ(d->PlaceOnSurface(point, normal, k1, k2, 0), 1);
        return d;
    }
    static void ShowDecals(std::initializer_list<EntData*> list) {
        Show(list);
        qenFilesDropDownControl::RefreshAllForFolder(12);
        Show(list);
        ASSERT_TRUE(Tab(P::kKindId));
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        tabs->PageMgr()->CurrentPage()->Activate(0, 0);
        ASSERT_TRUE(tabs->SelectPageById(P::kKindId));
        tabs->PageMgr()->CurrentPage()->Activate(1, 0);
    }
    static qenDropDownControl* List(int32_t id) {
        return dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    static std::vector<std::string> Items(int32_t id) {
        std::vector<std::string> items;
        int16_t count = 0;
        List(id)->GetItemCount(&count);
        for (int16_t i = 0; i < count; ++i) {
            std::string text;
            List(id)->GetItemText(i, &text);
            items.push_back(text);
        }
        return items;
    }
    static std::string Chosen(int32_t id) {
        int16_t index = -1;
        std::string text;
        if (!List(id)->GetSelectedIndex(&index, nullptr, 0) || index < 0)
            return "";
        List(id)->GetSelectedText(&text);
        return text;
    }
    static void Choose(int32_t id, const char* text) {
        ASSERT_TRUE(List(id)->SelectByText(text)) << text;
        qenEvent chosen(kEvSelChange, kEvGroupList, List(id));
        EntEditDlg_Palette()->HandleItem(id, &chosen);
    }
    TempDir dir_;
    std::string folder_;
    SolidClass* block_ = nullptr;
    int placed_ = 0;
};

TEST_F(DecalPageTest, TheModeListsHoldTheRowsWithShaders) {
    ShowDecals({Decal()});
    EXPECT_EQ(Items(P::kWrap),
              (std::vector<std::string>{"Planar", "Cylindrical", "Spherical", "Normal"}));
    EXPECT_EQ(Items(P::kMask), (std::vector<std::string>{"Stencil", "Factor"}));
    EXPECT_EQ(Items(P::kLogo), (std::vector<std::string>{"Image", "Color"}));
}

// Automatic wrap on for one decal and off for the other: mixed; Spherical reaches the one whose
// switch is off.
TEST_F(DecalPageTest, AWrapModeReachesOnlyTheDecalWithoutAutomaticWrap) {
    qenRenderDecal* automatic = Decal();
    qenRenderDecal* manual = Decal();
    manual->Placement().autoWrap = 0;
    const int16_t before = automatic->GetWrapMode();
    ShowDecals({automatic, manual});
    EXPECT_TRUE(CheckBox(P::kAutoWrap)->IsIndeterminate());
    EXPECT_EQ(Enabled(P::kWrap), 1);
    Choose(P::kWrap, "Spherical");
    Apply();
    EXPECT_EQ(manual->GetWrapMode(), DECAL_WRAP_SPHERICAL);
    EXPECT_EQ(automatic->GetWrapMode(), before);
}

// The radius row by the wrap modes and the automatic-wrap switch.
TEST_F(DecalPageTest, TheRadiusShowsForRoundWrapsAndIsFreeWithoutAutomaticWrap) {
    struct Case {
        int16_t first, second;
        int16_t autoWrap;
        bool shown;
        int enabled;
    };
    const Case cases[] = {
        {DECAL_WRAP_PLANAR, DECAL_WRAP_PLANAR, 0, false, 0},
        {DECAL_WRAP_CYLINDRICAL, DECAL_WRAP_CYLINDRICAL, 0, true, 1},
        {DECAL_WRAP_SPHERICAL, DECAL_WRAP_SPHERICAL, 1, true, 0},
        {DECAL_WRAP_PLANAR, DECAL_WRAP_SPHERICAL, 0, true, 1},  // mixed
        {DECAL_WRAP_NORMAL, DECAL_WRAP_NORMAL, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "/" + std::to_string(c.second));
        qenRenderDecal* a = Decal();
        qenRenderDecal* b = Decal();
        for (qenRenderDecal* d : {a, b})
            d->Placement().autoWrap = c.autoWrap;
        a->SetWrapMode(c.first, 1);
        b->SetWrapMode(c.second, 1);
        ShowDecals({a, b});
        EXPECT_EQ(Visible(P::kRadius), c.shown);
        if (c.shown) {
            EXPECT_EQ(Enabled(P::kRadius), c.enabled);
        }
    }
}

// Different logo pictures: no choice shown; the first decal's picture writes nothing, another
// reaches both.
TEST_F(DecalPageTest, ALogoPictureIsWrittenOnlyWhenItDiffers) {
    qenRenderDecal* a = Decal();
    qenRenderDecal* b = Decal();
    ASSERT_TRUE(a->SetLogoImageFile((folder_ + "DecalLogo.bmp").c_str()));
    ASSERT_TRUE(b->SetLogoImageFile((folder_ + "DecalStripes.bmp").c_str()));
    ShowDecals({a, b});
    EXPECT_EQ(Chosen(P::kLogoImage), "");
    Choose(P::kLogoImage, "DecalLogo.bmp");
    const std::string bCopy = b->LogoCopyPath();
    Apply();
    EXPECT_STREQ(b->GetLogoImageFile(), "DecalStripes.bmp") << "the page's own name again";
    EXPECT_EQ(b->LogoCopyPath(), bCopy);
    ShowDecals({a, b});
    Choose(P::kLogoImage, "DecalStripes.bmp");
    Apply();
    EXPECT_STREQ(a->GetLogoImageFile(), "DecalStripes.bmp");
    EXPECT_STREQ(b->GetLogoImageFile(), "DecalStripes.bmp");
}

// Choosing the Stencil mask for factor-mask decals gives each the stencil drop-down's picture.
TEST_F(DecalPageTest, TheStencilMaskTakesTheDropDownsPicture) {
    qenRenderDecal* a = Decal();
    qenRenderDecal* b = Decal();
    for (qenRenderDecal* d : {a, b})
        ASSERT_TRUE(d->SetMaskMode(DECAL_MASK_FACTOR, 1));
    ShowDecals({a, b});
    ASSERT_TRUE(List(P::kStencil)->SelectByText("DecalStripes.bmp"));
    Choose(P::kMask, "Stencil");
    EXPECT_TRUE(Visible(P::kStencil));
    EXPECT_FALSE(Visible(P::kFactor));
    Apply();
    for (qenRenderDecal* d : {a, b}) {
        EXPECT_EQ(d->GetMaskMode(), DECAL_MASK_STENCIL);
        EXPECT_STREQ(d->GetMaskStencilFile(), "DecalStripes.bmp");
    }
}

// The "A" follows the logo picture's extension as written.
TEST_F(DecalPageTest, TheIndicatorFollowsTheExtensionsCase) {
    struct Case {
        const char* name;
        int enabled;
    };
    for (const Case& c : {Case{"X.PNG", 0}, Case{"X.png", 1}, Case{"X.jpg", 0}, Case{"X.tga", 1}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::copy_file(folder_ + "DecalLogo.bmp", folder_ + c.name,
                                   std::filesystem::copy_options::overwrite_existing);
        qenRenderDecal* d = Decal();
        d->SetLogoImageFile((folder_ + c.name).c_str());
        ASSERT_STREQ(d->GetLogoImageFile(), c.name);
        ShowDecals({d});
        EXPECT_EQ(Enabled(P::kIndicator), c.enabled);
    }
}

// The Color logo of a red decal is red.
TEST_F(DecalPageTest, AColorLogoTakesTheDecalsPen) {
    qenRenderDecal* d = Decal();
    d->SetPen(RGB8(255, 0, 0));
    ASSERT_TRUE(d->SetLogoImageFile((folder_ + "DecalLogo.bmp").c_str()));
    ShowDecals({d});
    Choose(P::kLogo, "Color");
    EXPECT_FALSE(Visible(P::kLogoImage));
    Apply();
    EXPECT_EQ(d->GetLogoMode(), DECAL_LOGO_COLOR);
    double r = -1, g = -1, b = -1;
    ASSERT_TRUE(d->LogoShader().GetArgColourReal("colour", &r, &g, &b));
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
    EXPECT_DOUBLE_EQ(b, 0.0);
}

}  // namespace
}  // namespace zdtest
