// The light page of the Edit Object palette: the values it shows for several lights, what Apply
// writes to which light (with the limits of cone, delta and beam), the image-file switch, and
// Flip Direction as one undo step that marks the document modified.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/edit_object_pages_fixture.h"
#include "base/app_folders.h"
#include "common/test_support.h"
#include "dialogs/edit_object/ent_edit_light_page.h"
#include "document/document.h"
#include "document/undo/undo_list.h"
#include "renderdata/light_class.h"
#include "toolkit/dropdown_controls.h"

namespace zdtest {
namespace {

using P = qenLightEditPage;

class LightPageTest : public EditPagesTest {
protected:
    static LightClass* Light(uint8_t kind, double x = 0.0) {
        return Keep(new LightClass(kind, Pt3D(x, 0, 5), Pt3D(0, 0, -1), 0.75));
    }
    static LightClass* Spot(double cone, double x = 0.0) {
        LightClass* l = Light(LIGHT_SPOT, x);
        l->MutableData().coneAngle = cone;
        return l;
    }
    static void ShowLights(std::initializer_list<EntData*> list) {
        Show(list);
        ASSERT_TRUE(Tab(P::kKindId));
        qenTabPgMgrControl* tabs = EntEditDlg_Palette()->Tabs();
        tabs->PageMgr()->CurrentPage()->Activate(0, 0);
        ASSERT_TRUE(tabs->SelectPageById(P::kKindId));
        tabs->PageMgr()->CurrentPage()->Activate(1, 0);
        ASSERT_EQ(tabs->PageMgr()->CurrentPage()->GetId(), P::kKindId);
    }
    static qenDropDownControl* List(int32_t id) {
        return dynamic_cast<qenDropDownControl*>(EntEditDlg_Palette()->FindControl(id));
    }
    static std::string Chosen(int32_t id) {
        std::string text;
        int16_t index = -1;
        qenDropDownControl* list = List(id);
        if (!list || !list->GetSelectedIndex(&index, nullptr, 0) || index < 0)
            return "";
        list->GetSelectedText(&text);
        return text;
    }
    // The user picks the item of the drop-down.
    static void Choose(int32_t id, const char* text) {
        qenDropDownControl* list = List(id);
        ASSERT_NE(list, nullptr) << id;
        ASSERT_TRUE(list->SelectByText(text)) << text;
        qenEvent chosen(kEvSelChange, kEvGroupList, list);
        EntEditDlg_Palette()->HandleItem(id, &chosen);
    }
    static void Push(int32_t id) {
        qenEvent pushed(kEvPushed, kEvGroupPushBtn, EntEditDlg_Palette()->FindControl(id));
        EntEditDlg_Palette()->HandleItem(id, &pushed);
    }
    static int32_t Undos() { return DocUndo()->CountUndo(); }
};

// A spot and a point light: no kind is shown, the spot fields hold the spot's values, and a
// changed cone reaches the spot alone.
TEST_F(LightPageTest, ASpotBesideAPointLightTakesTheConeAlone) {
    LightClass* spot = Spot(30.0);
    LightClass* point = Light(LIGHT_POINT, 3.0);
    point->MutableData().coneAngle = 45.0;
    ShowLights({spot, point});
    EXPECT_EQ(Chosen(P::kKind), "");
    EXPECT_TRUE(Visible(P::kCone));
    EXPECT_EQ(Number(P::kCone), 30.0);
    EXPECT_EQ(Number(P::kBeam), 1.0);
    EXPECT_FALSE(Visible(P::kFlip)) << "mixed kinds";
    Type(P::kCone, "50");
    Apply();
    EXPECT_DOUBLE_EQ(spot->Data().coneAngle, 50.0);
    EXPECT_DOUBLE_EQ(point->Data().coneAngle, 45.0);
    EXPECT_EQ(point->Kind(), LIGHT_POINT);
}

// A point light made a spot light with a cone in one Apply: the kind is written first, so the
// cone reaches it; Undo gives the point light back.
TEST_F(LightPageTest, APointMadeASpotTakesTheConeOfTheSameApply) {
    LightClass* point = Light(LIGHT_POINT);
    ShowLights({point});
    EXPECT_EQ(Chosen(P::kKind), "Point");
    EXPECT_FALSE(Visible(P::kCone));
    Choose(P::kKind, "Spot");
    EXPECT_TRUE(Visible(P::kCone));
    EXPECT_TRUE(Visible(P::kFlip));
    Type(P::kCone, "60");
    Apply();
    EXPECT_EQ(point->Kind(), LIGHT_SPOT);
    EXPECT_DOUBLE_EQ(point->Data().coneAngle, 60.0);
    Undo_DoUndo(0);
    EXPECT_EQ(point->Kind(), LIGHT_POINT);
    EXPECT_DOUBLE_EQ(point->Data().coneAngle, 45.0);
}

// What a typed cone, delta or beam becomes, for one spot of cone 30 or two of 30 and 60.
TEST_F(LightPageTest, ConeDeltaAndBeamAreLimitedBeforeTheyAreWritten) {
    struct Case {
        int32_t field;
        const char* typed;
        bool two;        // spots of 30 and 60 (the cone field mixed)
        double written;  // what every spot holds afterwards in that field
    };
    const Case cases[] = {
        {P::kDelta, "100", true, 89.5}, {P::kDelta, "40", true, 40.0},
        {P::kDelta, "100", false, 15.0}, {P::kDelta, "-3", false, 0.0},
        {P::kCone, "180", false, 179.0}, {P::kCone, "0", false, 2.0},
        {P::kBeam, "12", false, 10.0},   {P::kBeam, "-1", false, 0.0},
        {P::kBeam, "4", true, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into " + std::to_string(c.field));
        LightClass* first = Spot(30.0);
        LightClass* second = c.two ? Spot(60.0, 2.0) : nullptr;
        if (second)
            ShowLights({first, second});
        else
            ShowLights({first});
        if (c.two) {
            EXPECT_EQ(Text(P::kCone), "") << "mixed cones";
        }
        Type(c.field, c.typed);
        Apply();
        for (LightClass* l : {first, second}) {
            if (!l)
                continue;
            const LightData& d = l->Data();
            const double held = c.field == P::kCone ? d.coneAngle
                                : c.field == P::kDelta ? d.coneDelta
                                                       : d.beamDistribution;
            EXPECT_DOUBLE_EQ(held, c.written);
        }
        if (second) {
            EXPECT_DOUBLE_EQ(second->Data().coneAngle, 60.0) << "the cone was not typed";
        }
    }
}

// A mixed on switch counts as on: the fields stay enabled; a click clears it and Apply writes
// off to both.
TEST_F(LightPageTest, AMixedOnSwitchKeepsTheFieldsEnabled) {
    LightClass* on = Spot(30.0);
    LightClass* off = Spot(30.0, 2.0);
    off->MutableData().on = 0;
    ShowLights({on, off});
    EXPECT_TRUE(CheckBox(P::kOn)->IsIndeterminate());
    for (int32_t id : {P::kKind, P::kIntensity, P::kFalloff, P::kShadows, P::kCone, P::kUseFile})
        EXPECT_EQ(Enabled(id), 1) << id;
    Click(P::kOn);
    EXPECT_FALSE(CheckBox(P::kOn)->IsChecked());
    EXPECT_EQ(Enabled(P::kIntensity), 0);
    Apply();
    EXPECT_EQ(on->Data().on, 0);
    EXPECT_EQ(off->Data().on, 0);
}

// Spots with different image files: no file is chosen and the page holds no name; clearing the
// use-file box takes the file from every spot that has one.
TEST_F(LightPageTest, ClearingUseFileTakesTheImageFromEverySpot) {
    LightClass* a = Spot(30.0);
    LightClass* b = Spot(30.0, 2.0);
    LightClass* none = Spot(30.0, 4.0);
    a->SetFileName("/textures/Stripes.tga");
    b->SetFileName("/textures/Dots.bmp");
    ShowLights({a, b, none});
    EXPECT_EQ(Chosen(P::kImageFile), "");
    EXPECT_TRUE(CheckBox(P::kUseFile)->IsIndeterminate()) << "one spot has no file";
    EXPECT_EQ(Enabled(P::kImageFile), 1) << "mixed counts as set";
    Click(P::kUseFile);
    EXPECT_EQ(Enabled(P::kImageFile), 0);
    Apply();
    for (LightClass* l : {a, b, none})
        EXPECT_STREQ(l->FileName(), "");
}

// Two spots with the same file show it; another picture chosen in the drop-down is written to
// both, as the textures folder's file.
TEST_F(LightPageTest, AChosenImageReachesEverySpotWithUseFileOn) {
    TempDir dir;
    FILE_SetUserRoot(dir.file("user/"));
    const std::string folder = FILE_RootFolderPath(FILE_GetUserRoot(), 12);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "Dots.bmp") << "x";
    std::ofstream(folder + "Stripes.tga") << "x";
    LightClass* a = Spot(30.0);
    LightClass* b = Spot(30.0, 2.0);
    a->SetFileName((folder + "Dots.bmp").c_str());
    b->SetFileName("c:\\elsewhere\\DOTS.BMP");  // the same picture by its bare name
    Show({a, b});
    qenFilesDropDownControl::RefreshAllForFolder(12);
    ShowLights({a, b});
    EXPECT_EQ(Chosen(P::kImageFile), "Dots.bmp");
    EXPECT_TRUE(CheckBox(P::kUseFile)->IsChecked());
    Choose(P::kImageFile, "Stripes.tga");
    Apply();
    EXPECT_EQ(std::string(a->FileName()), folder + "Stripes.tga");
    EXPECT_EQ(std::string(b->FileName()), folder + "Stripes.tga");
    FILE_SetUserRoot("");
}

// Softness 5 (custom shadow values) shows "Hard" and is kept through an Apply of another field;
// picking a softness writes it.
TEST_F(LightPageTest, ACustomSoftnessShowsHardAndIsKeptUnlessChosen) {
    LightClass* l = Spot(30.0);
    l->MutableData().softness = 5;
    ShowLights({l});
    EXPECT_EQ(Chosen(P::kSoftness), "Hard");
    Type(P::kIntensity, "0.5");
    Apply();
    EXPECT_EQ(l->Data().softness, 5);
    EXPECT_DOUBLE_EQ(l->Data().intensity, 0.5);
    Choose(P::kSoftness, "Soft");
    Apply();
    EXPECT_EQ(l->Data().softness, 3);
}

// Flip Direction turns the spot lights and leaves the point light; it is one undo step and marks
// the document modified, and Undo turns the spots back.
TEST_F(LightPageTest, FlipDirectionIsOneUndoStepAndMarksTheDocument) {
    LightClass* a = Spot(30.0);
    LightClass* b = Spot(30.0, 2.0);
    LightClass* point = Light(LIGHT_POINT, 4.0);
    const Pt3D pointTarget = point->Pts[1];
    ShowLights({a, b});
    EXPECT_TRUE(Visible(P::kFlip));
    ShowLights({a, b, point});
    SetDocumentModified(false);
    const int32_t undos = Undos();
    Push(P::kFlip);
    EXPECT_EQ(Undos(), undos + 1);
    EXPECT_TRUE(IsDocumentModified());
    for (LightClass* l : {a, b})
        EXPECT_NEAR(l->GetDirection().z, 1.0, 1e-12);
    EXPECT_NEAR(point->Pts[1].z, pointTarget.z, 1e-12);
    Undo_DoUndo(0);
    for (LightClass* l : {a, b})
        EXPECT_NEAR(l->GetDirection().z, -1.0, 1e-12);
}

}  // namespace
}  // namespace zdtest
