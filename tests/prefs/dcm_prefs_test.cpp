// The constraint colour preferences: made only under product option A, second in the store;
// the user's colour over the factory's over the built-in, the colours made current in the
// constraint module at load, and only changed values written.
#include "base/app_folders.h"
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "base/product_table.h"
#include "prefs/prefs_store.h"

#include <algorithm>

using zdtest::AppTreeTest;

namespace {

// Records what the group sets, as the constraint module would hold it.
class RecordingColours final : public PrefsConstraintColours {
public:
    // States are numbered from 1, so states 1 to 4 map to pens[0] to pens[3]. Nothing checks the
    // range here, so the caller must stay within it.
    RGB8 GetPen(int16_t state) override { return pens[state - 1]; }
    RGB8 SetPen(int16_t state, const RGB8& colour) override {
        const RGB8 before = pens[state - 1];
        pens[state - 1] = colour;
        // The final colours cannot show in which order they were set, so each call is noted by its
        // state.
        order.push_back(state);
        return before;
    }
    int16_t GetLayerMode() override { return layer; }
    int16_t SetLayerMode(int16_t mode) override {
        const int16_t before = layer;
        layer = mode;
        return before;
    }
    RGB8 pens[4];
    // Starts at a value other than the 1 that the load test expects, so that check passes only if
    // SetLayerMode was called.
    int16_t layer = 7;
    std::vector<int16_t> order;
};

class DcmPrefsTest : public AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        // The recorder has to be in place before a test creates the store, because the group sets
        // the colours while it loads. The link returned here is put back in TearDown.
        before_ = PREFS_InstallConstraintColours(&colours_);
    }
    void TearDown() override {
        // The store goes first, while colours_ is still installed and alive. Then the options go
        // back to off, which the first test counts on when it creates a store without setting
        // them.
        PREFS_DestroyStore();
        ProductTable::SetOptionsForTest(false, false);
        PREFS_InstallConstraintColours(before_);
        AppTreeTest::TearDown();
    }
    static bool Same(const RGB8& a, int r, int g, int b) {
        return a.red == r && a.green == g && a.blue == b;
    }
    // Keeps the store's own order, so an index in the result is the group's position.
    static std::vector<uint16_t> GroupIds() {
        std::vector<uint16_t> ids;
        for (const auto& g : gPrefsStore->Groups())
            ids.push_back(g->GroupId());
        return ids;
    }
    RecordingColours colours_;
    PrefsConstraintColours* before_ = nullptr;
};

}  // namespace

TEST_F(DcmPrefsTest, OnlyOptionAMakesTheGroupSecondInTheStore) {
    PREFS_CreateStore();
    EXPECT_EQ(gPrefsStore->DCMGroup(), nullptr);
    EXPECT_EQ(GroupIds().size(), 14u);
    EXPECT_TRUE(colours_.order.empty()) << "the module's colours stay as they start";
    PREFS_DestroyStore();
    ProductTable::SetOptionsForTest(true, false);
    PREFS_CreateStore();
    ASSERT_NE(gPrefsStore->DCMGroup(), nullptr);
    const std::vector<uint16_t> ids = GroupIds();
    // The 14 groups from before plus the new one; index 1 is the second place.
    ASSERT_EQ(ids.size(), 15u);
    EXPECT_EQ(ids[1], qenDCMPrefsGroup::kId);
}

TEST_F(DcmPrefsTest, TheUsersColourWinsTheFactorysFillsInAndTheBuiltInStays) {
    ProductTable::SetOptionsForTest(true, false);
    // The two files cover each case once: UnderDefined, state 2, is in the factory file only,
    // FullyDefined, state 3, is in both, and states 1 and 4 are in neither.
    Put(Tree("Environ/zdFactoryPrefs.ini"),
        "[DCM]\nUnderDefined=40,50,60\nFullyDefined=9,9,9\nShowConstrLayer=TRUE\n");
    Put(User("Environ/zdPrefs.ini"), "[DCM]\nFullyDefined=10,20,30\n");
    PREFS_CreateStore();
    EXPECT_TRUE(Same(colours_.pens[0], 200, 200, 0)) << "built in";
    EXPECT_TRUE(Same(colours_.pens[1], 40, 50, 60)) << "factory only";
    EXPECT_TRUE(Same(colours_.pens[2], 10, 20, 30)) << "the user's over the factory's";
    EXPECT_TRUE(Same(colours_.pens[3], 125, 125, 125));
    // Compares the whole call list, so a state set twice or in another order fails even if the
    // final colours are right.
    EXPECT_EQ(colours_.order, (std::vector<int16_t>{2, 1, 3, 4}));
    EXPECT_EQ(colours_.layer, 1) << "the factory's layer mode";
}

TEST_F(DcmPrefsTest, OnlyChangedValuesAreWrittenAndForceWritesAll) {
    ProductTable::SetOptionsForTest(true, false);
    PREFS_CreateStore();
    qenDCMPrefsGroup* dcm = gPrefsStore->DCMGroup();
    ASSERT_NE(dcm, nullptr);
    // State 4 is stored under FixedDefined, the one colour key that the Save below should write.
    dcm->SetPen(4, RGB8(1, 1, 1));
    dcm->Save();
    {
        IniFile ini(User("Environ/zdPrefs.ini"), false);
        std::vector<std::string> keys;
        ini.GetSectionEntries("DCM", keys);
        EXPECT_NE(std::find(keys.begin(), keys.end(), "FixedDefined"), keys.end());
        EXPECT_EQ(std::find(keys.begin(), keys.end(), "OverDefined"), keys.end());
        EXPECT_EQ(std::find(keys.begin(), keys.end(), "ShowConstrLayer"), keys.end());
    }
    dcm->forceWrite = true;
    dcm->Save();
    dcm->forceWrite = false;
    // The reset comes between the forced Save and the second reader, so that the check rests on
    // what was saved.
    ResetIniFileDocuments();
    IniFile again(User("Environ/zdPrefs.ini"), false);
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(again.GetRGB8("DCM", "OverDefined", &r, &g, &b))
        << zdtest::ReadFileBytes(User("Environ/zdPrefs.ini"));
    // State 1 still has its built-in 200,200,0, so only the forced write can have put the key
    // there.
    EXPECT_TRUE(Same(RGB8(r, g, b), 200, 200, 0));
    EXPECT_EQ(again.GetString("DCM", "ShowConstrLayer", std::string()), "FALSE");
}
