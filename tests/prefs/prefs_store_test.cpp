// Tests of the preferences store: its groups, their sections, keys and built-in defaults.
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"

#include <gtest/gtest.h>

namespace {

class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { PREFS_DestroyStore(); }
    void TearDown() override { PREFS_DestroyStore(); }
};

TEST_F(PrefsStoreTest, LifecycleOfTheGlobalStore) {
    EXPECT_EQ(gPrefsStore, nullptr);
    EXPECT_EQ(PREFS_CreateStore(), 1);
    ASSERT_NE(gPrefsStore, nullptr);
    gPrefsStore->UnitGroup()->SetUnitType(4);
    PREFS_CreateStore();  // a new store starts from the defaults again
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 1);
    PREFS_DestroyStore();
    EXPECT_EQ(gPrefsStore, nullptr);
    PREFS_DestroyStore();  // harmless without a store
}

TEST_F(PrefsStoreTest, BuiltInDefaults) {
    PREFS_CreateStore();
    const PrefsStore& store = *gPrefsStore;
    EXPECT_EQ(store.UnitGroup()->GetUnitType(), 1);
    EXPECT_EQ(store.UnitGroup()->GetDisplayDecimalDigits(), 3);
    EXPECT_FALSE(store.UnitGroup()->GetDisplayDecimalAngles());
    EXPECT_EQ(store.LocalGroup()->GetCommaAsDecimal(), 0);
    EXPECT_EQ(store.PathesGroup()->GetCustom(), "");
    EXPECT_FALSE(store.PathesGroup()->GetCustomIsChecked());
    EXPECT_EQ(store.SkinGroup()->GetSkinName(), "None");
    EXPECT_EQ(store.SkinGroup()->GetBaseSkinName(), "Default");
}

// What the foundation reads of the preferences follows the store, and the built-in defaults
// while there is none.
TEST_F(PrefsStoreTest, TheFoundationReadsTheStoresValues) {
    const BasePreferences& prefs = PREFS_BasePreferences();
    const BasePreferences defaults;
    EXPECT_EQ(prefs.DisplayDecimalDigits(), defaults.DisplayDecimalDigits());
    EXPECT_EQ(prefs.CommaAsDecimal(), defaults.CommaAsDecimal());
    EXPECT_EQ(prefs.UnitType(), defaults.UnitType());
    EXPECT_FALSE(prefs.HavePathPrefs());
    EXPECT_FALSE(prefs.CustomFolderChecked());
    EXPECT_EQ(prefs.SkinName(), defaults.SkinName());
    EXPECT_EQ(prefs.BaseSkinName(), "Default");

    PREFS_CreateStore();
    gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(5);
    gPrefsStore->UnitGroup()->SetUnitType(4);
    gPrefsStore->LocalGroup()->SetCommaAsDecimal(1);
    gPrefsStore->PathesGroup()->SetCustom("/data/custom/");
    gPrefsStore->PathesGroup()->SetCustomIsChecked(true);
    gPrefsStore->SkinGroup()->SetSkinName("Blue");
    gPrefsStore->SkinGroup()->SetBaseSkinName("Classic");
    EXPECT_EQ(prefs.DisplayDecimalDigits(), 5);
    EXPECT_EQ(prefs.UnitType(), 4);
    EXPECT_TRUE(prefs.CommaAsDecimal());
    EXPECT_TRUE(prefs.HavePathPrefs());
    EXPECT_TRUE(prefs.CustomFolderChecked());
    EXPECT_EQ(prefs.CustomFolder(), "/data/custom/");
    EXPECT_EQ(prefs.SkinName(), "Blue");
    EXPECT_EQ(prefs.BaseSkinName(), "Classic");
}

TEST_F(PrefsStoreTest, GroupsKnowTheirSectionsAndKeys) {
    PREFS_CreateStore();
    struct Case {
        const char* section;
        const char* key;
        PrefsKind kind;
    } const cases[] = {
        {"Units", "UnitType", PrefsKind::Int16},
        {"Units", "DisplayDecimalDigits", PrefsKind::Int16},
        {"Units", "DisplayDecimalAngles", PrefsKind::Bool},
        {"Localization", "CommaAsDecimal", PrefsKind::Bool},
        {"Pathes", "Custom", PrefsKind::Text},
        {"Pathes", "CustomIsChecked", PrefsKind::Bool},
        {"Skins", "SkinName", PrefsKind::Text},
        {"Grid", "GridDX", PrefsKind::Text},
        {"Grid", "SizeX", PrefsKind::Int16},
        {"Grid", "DisplayAsDots", PrefsKind::Bool},
        {"Grid", "ShowGrid", PrefsKind::Bool},
        {"Select", "SelectSize", PrefsKind::Int16},
    };
    for (const auto& c : cases) {
        qenPrefsGroup* group = gPrefsStore->FindGroup(c.section);
        ASSERT_NE(group, nullptr) << c.section;
        PrefsEntry* entry = group->FindEntry(c.key);
        ASSERT_NE(entry, nullptr) << c.key;
        EXPECT_EQ(entry->kind, c.kind) << c.key;
    }
    EXPECT_EQ(gPrefsStore->FindGroup("units"), nullptr);  // exact case
    EXPECT_EQ(gPrefsStore->FindGroup(nullptr), nullptr);
    EXPECT_EQ(gPrefsStore->UnitGroup()->FindEntry("Nope"), nullptr);
    EXPECT_EQ(gPrefsStore->Groups().size(), 11u);  // with the drafting assistant's and copying
}

TEST_F(PrefsStoreTest, EntriesAndAccessorsShareTheValue) {
    PREFS_CreateStore();
    qenUnitPrefsGroup* units = gPrefsStore->UnitGroup();
    units->FindEntry("DisplayDecimalDigits")->number = 5;
    EXPECT_EQ(units->GetDisplayDecimalDigits(), 5);
    gPrefsStore->PathesGroup()->SetCustom("/data/shared");
    EXPECT_EQ(gPrefsStore->PathesGroup()->FindEntry("Custom")->text, "/data/shared");
    gPrefsStore->SkinGroup()->SetBaseSkinName("Classic");
    gPrefsStore->ResetToDefaults();
    EXPECT_EQ(units->GetDisplayDecimalDigits(), 3);
    EXPECT_EQ(gPrefsStore->PathesGroup()->GetCustom(), "");
    EXPECT_EQ(gPrefsStore->SkinGroup()->GetBaseSkinName(), "Default");
}

} // namespace

TEST_F(PrefsStoreTest, GridSpacingsAreReadLocaleFreeAndBadTextsFallBack) {
    PREFS_CreateStore();
    qenGridPrefsGroup* grid = PREFS_GetGridGroup();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetGridDX(), 1.0);
    EXPECT_EQ(grid->GetSnapDY(), 0.25);
    grid->FindEntry("GridDX")->text = "2.5";
    grid->FindEntry("SnapDX")->text = "-1";
    grid->FindEntry("GridColor")->text = "10,20";
    EXPECT_EQ(grid->GetGridDX(), 2.5);
    EXPECT_EQ(grid->GetSnapDX(), 0.25);
    EXPECT_TRUE(grid->GetGridColor().Equals(RGB8(192, 192, 192)));
    grid->SetGridColor(RGB8(1, 2, 3));
    EXPECT_EQ(grid->FindEntry("GridColor")->text, "1,2,3");
    grid->SetSnapSpacing(0.125, 0.5);
    EXPECT_EQ(grid->FindEntry("SnapDX")->text, "0.125");
    EXPECT_EQ(grid->GetGridCount(), 0);
    grid->RecordNearCorner(Pt3D(-1, -1, 0));
    grid->RecordFarCorner(Pt3D(1, 1, 0));
    EXPECT_EQ(grid->GetGridCount(), 1);
    EXPECT_EQ(PREFS_GetSelectGroup()->GetSelectSize(), 2);
}
