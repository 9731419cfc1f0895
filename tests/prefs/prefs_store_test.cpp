// Tests of the preferences store: its groups, their sections, keys and built-in defaults.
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
    EXPECT_EQ(gPrefsStore->Groups().size(), 7u);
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
