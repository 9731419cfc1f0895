// The grid, drafting-assistant, copying and localization groups over small preference files:
// the grid's defaults by the document unit and its corrections, what Save writes and when it
// refreshes the view, the grid-shown flag with its check mark, the factory reload; the
// assistant's block loaded from the numbered angle keys and written back list by list; the
// copying keys and the one confirm-move test; the languages offered.
#include "base/app_tree_fixture.h"
#include "base/text_utils.h"
#include "common/test_support.h"
#include "prefs/copying_prefs_group.h"
#include "prefs/draft_asst_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <vector>

namespace {

// What the grid group reached, in order.
struct LinkSpy final : GridPrefsLink {
    // One entry for each call, the newest last, so back() is the mark as it now stands.
    std::vector<int16_t> marks;
    // Counts from the start of the test, since each test gets a new fixture and with it a new spy.
    int refreshes = 0;
    std::vector<bool> snaps;
    void MarkGridShown(int16_t shown) override { marks.push_back(shown); }
    void RefreshView() override { ++refreshes; }
    void SetGridSnap(bool on) override { snaps.push_back(on); }
};

// Looks in the Grid section only. Asking for the key itself tells a missing key from one that
// holds its default, which a getter with a fallback value cannot do.
bool HasKey(const IniFile& file, const char* key) {
    std::vector<std::string> keys;
    file.GetSectionEntries("Grid", keys);
    for (const std::string& k : keys)
        if (k == key)
            return true;
    return false;
}

class GridAsstPrefsTest : public zdtest::AppTreeTest {
protected:
    // No store is created here: a test first puts its files and then calls Recreate, so the groups
    // load from them with the spy already installed.
    void SetUp() override {
        AppTreeTest::SetUp();
        PREFS_DestroyStore();
        before_ = PREFS_InstallGridLink(&spy);
    }
    // The spy is a member of the fixture, so the earlier link must be back before the fixture is
    // gone.
    void TearDown() override {
        PREFS_InstallGridLink(before_);
        AppTreeTest::TearDown();
    }
    std::string UserFile() const { return User("Environ/zdPrefs.ini"); }
    std::string FactoryFile() const { return Tree("Environ/zdFactoryPrefs.ini"); }
    // Loads the groups anew from the files as they stand. The held reader and the old store go
    // before the documents are reset, and the new store comes last. References to groups taken
    // before this call must not be used after it.
    void Recreate() {
        check_.reset();
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        PREFS_CreateStore();
    }
    // Gives the raw text, for checks a parsed file cannot make, such as a key present with nothing
    // after the equals sign.
    std::string UserBytes() {
        check_.reset();
        ResetIniFileDocuments();
        return zdtest::ReadFileBytes(UserFile());
    }
    // The user file as written; held until the next Recreate or UserBytes.
    IniFile& Reread() {
        // Ends the reader that an earlier call returned, so a reference kept from that call is no
        // longer valid.
        check_.reset();
        ResetIniFileDocuments();
        check_ = std::make_unique<IniFile>(UserFile(), false);
        return *check_;
    }
    // Asks for the group at each call because Recreate replaces the store. The pointer is not
    // tested, so a store must exist.
    qenGridPrefsGroup& Grid() { return *PREFS_GetGridGroup(); }
    // Returns the live settings block by reference: what a test changes in it is what the group's
    // Save compares and writes.
    DraftAsstSettings& Asst() { return PREFS_DraftAsstSettings(); }

    LinkSpy spy;

private:
    GridPrefsLink* before_ = nullptr;
    std::unique_ptr<IniFile> check_;
};

// ---- the grid ---------------------------------------------------------------------------------

TEST_F(GridAsstPrefsTest, GridDefaultsFollowTheUnitAndBadSpacingsAreCorrected) {
    // 10 mm in inches, 10 / 25.4. The group gives spacings in inches whatever the document unit
    // is.
    constexpr double kMm10 = 0.3937007874015748;
    struct Row {
        const char* name;
        const char* user;
        const char* factory;
        double gridDX, snapDX, gridDY, snapDY;
        uint16_t sizeX, sizeY;
    } const rows[] = {
        {"millimetres, no keys", "[Units]\nUnitType=4\n", "", kMm10, kMm10 / 10, kMm10,
         kMm10 / 10, 10, 10},
        {"inches, no keys", "[Units]\nUnitType=1\n", "", 1.0, 0.25, 1.0, 0.25, 3, 3},
        {"a zero spacing is an inch even in millimetres",
         "[Units]\nUnitType=4\n[Grid]\nGridDX=0\nSnapDX=0\nGridDY=-2\nSnapDY=0\n", "", 1.0,
         0.1, 1.0, 0.1, 10, 10},
        {"a zero snap step in inches is a quarter",
         "[Units]\nUnitType=1\n[Grid]\nGridDX=2\nSnapDX=0\n", "", 2.0, 0.5, 1.0, 0.25, 3, 3},
        {"the user's over the factory's, sizes held to 1 to 9999",
         "[Units]\nUnitType=1\n[Grid]\nSizeX=0\nSizeY=60000\n", "[Grid]\nGridDX=0.5\nSizeX=7\n",
         0.5, 0.25, 1.0, 0.25, 1, 9999},
    };
    // Both files are rewritten for each row, so no key carries over. A zero snap step is derived
    // from the corrected spacing: 1.0 / 10 = 0.1 in millimetres, 2.0 / 4 = 0.5 in inches. A
    // missing one keeps the unit's default, so in the last row it is 0.25 beside a spacing of 0.5.
    // There the user's SizeX=0 is raised to 1 and does not give way to the factory's 7.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Put(UserFile(), row.user);
        Put(FactoryFile(), row.factory);
        Recreate();
        EXPECT_DOUBLE_EQ(Grid().GetGridDX(), row.gridDX);
        EXPECT_DOUBLE_EQ(Grid().GetSnapDX(), row.snapDX);
        EXPECT_DOUBLE_EQ(Grid().GetGridDY(), row.gridDY);
        EXPECT_DOUBLE_EQ(Grid().GetSnapDY(), row.snapDY);
        EXPECT_EQ(Grid().GetSizeX(), row.sizeX);
        EXPECT_EQ(Grid().GetSizeY(), row.sizeY);
        EXPECT_EQ(Grid().GetGridCount(), 40);
        EXPECT_EQ(Grid().IsGridShown(), 0);
    }
}

TEST_F(GridAsstPrefsTest, GridColourComesFromTheUserFileThenTheFactoryFileElseBlack) {
    struct Row {
        const char* user;
        const char* factory;
        RGB8 colour;
    } const rows[] = {
        {"", "", RGB8(0, 0, 0)},
        {"", "[Grid]\nGridColor=10,20,30\n", RGB8(10, 20, 30)},
        {"[Grid]\nGridColor=4,5,6\n", "[Grid]\nGridColor=10,20,30\n", RGB8(4, 5, 6)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user);
        Put(UserFile(), row.user);
        Put(FactoryFile(), row.factory);
        // The store has to be made again for each row, since the colour is read from the files
        // when the group loads.
        Recreate();
        EXPECT_TRUE(Grid().GetGridColor().Equals(row.colour));
    }
}

TEST_F(GridAsstPrefsTest, GridStartFlagsSetTheShownFlagItsMarkAndTheGridSnap) {
    // The two flags are given opposite values, so a mix-up of grid and snap would show.
    Put(UserFile(), "[Grid]\nGridOnAtStart=TRUE\nSnapOnAtStart=FALSE\n");
    Recreate();
    EXPECT_EQ(Grid().IsGridShown(), 1);
    // Calling back() on an empty vector is undefined, so the test stops here if no mark was set.
    ASSERT_FALSE(spy.marks.empty());
    EXPECT_EQ(spy.marks.back(), 1);
    ASSERT_FALSE(spy.snaps.empty());
    EXPECT_FALSE(spy.snaps.back());
    // Two toggles leave flag and mark where they started; the flag is never written.
    EXPECT_EQ(Grid().ToggleGridShown(), 0);
    EXPECT_EQ(spy.marks.back(), 0);
    EXPECT_EQ(Grid().ToggleGridShown(), 1);
    EXPECT_EQ(spy.marks.back(), 1);
    EXPECT_EQ(Grid().SetGridShown(0), 1) << "the flag before";
    Grid().Save();
    // Searches the whole file, so the flag would be found under whatever section or longer key
    // name it was written.
    EXPECT_EQ(UserBytes().find("Shown"), std::string::npos);
}

TEST_F(GridAsstPrefsTest, GridSaveWritesTheChangedKeysAndRefreshesOnlyForWhatIsDrawn) {
    // In inches both sizes default to 3, so SetSize(5, 3) changes SizeX alone and SizeY must stay
    // out of the file.
    Put(UserFile(), "[Units]\nUnitType=1\n");
    Recreate();
    Grid().SetSize(5, 3);
    Grid().Save();
    EXPECT_EQ(spy.refreshes, 0) << "a size alone does not refresh the view";
    IniFile& after = Reread();
    EXPECT_EQ(after.GetUINT16("Grid", "SizeX", 0), 5);
    // A key missing from the file shows that Save compares each value by itself and does not write
    // the section whole.
    for (const char* key : {"SizeY", "GridDX", "SnapDX", "GridColor", "DisplayAsDots"}) {
        EXPECT_FALSE(HasKey(after, key)) << key;
    }
    Grid().SetGridColor(RGB8(9, 8, 7));
    Grid().Save();
    EXPECT_EQ(spy.refreshes, 1) << "the colour does";
    // A spacing corrected at Save: the snap step takes the last-saved spacing over four.
    Grid().SetSnapSpacing(0.0, 0.25);
    Grid().Save();
    // The last saved spacing is the inch default 1.0, and 1.0 / 4 = 0.25.
    EXPECT_DOUBLE_EQ(Grid().GetSnapDX(), 0.25);
    // Loading again shows that the later saves added to the file and kept the size written by the
    // first one.
    Recreate();
    EXPECT_TRUE(Grid().GetGridColor().Equals(RGB8(9, 8, 7)));
    EXPECT_EQ(Grid().GetSizeX(), 5);
}

TEST_F(GridAsstPrefsTest, FactoryReloadKeepsTheGridAndWritesAllElevenKeys) {
    Put(UserFile(), "[Units]\nUnitType=1\n[Grid]\nGridDX=2\nSizeX=6\n");
    // The factory values differ from the user's for the same keys, so the checks can tell which of
    // the two the grid holds after the reload.
    Put(FactoryFile(), "[Grid]\nGridDX=5\nSizeX=9\n");
    Recreate();
    // Runs on the live store. The grid keeps its 2.0 and 6, and the keys reach the user file
    // although the test itself never calls Save.
    ASSERT_EQ(gPrefsStore->Load(2, 2), 1);
    EXPECT_DOUBLE_EQ(Grid().GetGridDX(), 2.0);
    EXPECT_EQ(Grid().GetSizeX(), 6);
    IniFile& after = Reread();
    for (const char* key : {"GridDX", "GridDY", "SnapDX", "SnapDY", "SizeX", "SizeY",
                            "DisplayAsDots", "GridCount", "GridOnAtStart", "SnapOnAtStart",
                            "GridColor"}) {
        EXPECT_TRUE(HasKey(after, key)) << key;
    }
    // The value written is the one the grid kept, not the factory's 5.
    EXPECT_DOUBLE_EQ(after.GetDFLOAT("Grid", "GridDX", 0), 2.0);
}

// ---- the drafting assistant -------------------------------------------------------------------

TEST_F(GridAsstPrefsTest, AssistantListsLoadFromTheNumberedKeys) {
    struct Row {
        const char* name;
        const char* user;
        uint8_t aperture;
        double fraction;
        std::vector<double> align, creation;
    } const rows[] = {
        {"no keys", "", 12, 0.0, {0, 90}, {45, -45}},
        {"twelve keys load ten",
         "[Drafting Assistant]\nAlignAngle00=0\nAlignAngle01=1\nAlignAngle02=2\nAlignAngle03=3\n"
         "AlignAngle04=4\nAlignAngle05=5\nAlignAngle06=6\nAlignAngle07=7\nAlignAngle08=8\n"
         "AlignAngle09=9\nAlignAngle10=10\nAlignAngle11=11\n",
         12, 0.0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {45, -45}},
        {"a gap ends the list", "[Drafting Assistant]\nAlignAngle00=30\nAlignAngle02=60\n", 12,
         0.0, {30}, {45, -45}},
        {"an empty first key gives the built-in list",
         "[Drafting Assistant]\nCreationAngle00=\nCreationAngle01=10\n", 12, 0.0, {0, 90},
         {45, -45}},
        {"radius and percent", "[Drafting Assistant]\nHitRadius=300\nPercentPoint=25\n", 255,
         0.25, {0, 90}, {45, -45}},
    };
    // Loading reads the keys from 00 upward and stops at ten angles or at the first key that is
    // missing or empty. With 00 and 02 present the list is {30}; with 00 empty nothing is read,
    // although 01 holds 10, and the built-in list is used. HitRadius=300 is held to 255, the most
    // a uint8_t can take, and PercentPoint=25 becomes the fraction 0.25.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Put(UserFile(), row.user);
        Recreate();
        EXPECT_EQ(Asst().aperture, row.aperture);
        EXPECT_DOUBLE_EQ(Asst().percentFraction, row.fraction);
        // Only the first alignCount entries belong to the list, so what lies past them in the
        // array is not compared.
        EXPECT_EQ(std::vector<double>(Asst().alignAngles, Asst().alignAngles + Asst().alignCount),
                  row.align);
        EXPECT_EQ(std::vector<double>(Asst().creationAngles,
                                      Asst().creationAngles + Asst().creationCount),
                  row.creation);
    }
}

TEST_F(GridAsstPrefsTest, AssistantSaveWritesAListWholeAndEmptiesTheKeysPastIt) {
    Recreate();
    const double four[] = {0, 45, 90, 135};
    Asst().SetAlignAngles(four, 4);
    PREFS_GetDraftAsstGroup()->Save();
    // The fallback 999 is none of the angles set, so a missing key cannot pass for a stored one.
    EXPECT_DOUBLE_EQ(Reread().GetDFLOAT("Drafting Assistant", "AlignAngle03", 999), 135);
    const double one[] = {0};
    // The list shrinks from four angles to one. Keys 01 to 03 stay in the file with empty values,
    // and the empty 01 is what ends the list at the next load; left as they were, they would bring
    // the old angles back.
    Asst().SetAlignAngles(one, 1);
    PREFS_GetDraftAsstGroup()->Save();
    // The raw text is needed because an empty key and a missing key have to be told apart here.
    const std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("AlignAngle00=0"), std::string::npos);
    for (const char* key : {"AlignAngle01=\r\n", "AlignAngle02=\r\n", "AlignAngle03=\r\n"})
        EXPECT_NE(bytes.find(key), std::string::npos) << key << bytes;
    EXPECT_EQ(bytes.find("CreationAngle"), std::string::npos) << "the other list did not change";
    Recreate();
    EXPECT_EQ(Asst().alignCount, 1);
    // An emptied list is stored empty and comes back as the built-in one.
    Asst().SetAlignAngles(nullptr, 0);
    PREFS_GetDraftAsstGroup()->Save();
    Recreate();
    // The empty AlignAngle00 counts as no list, so the built-in 0 and 90 return and the count is
    // 2, not 0.
    EXPECT_EQ(Asst().alignCount, 2);
    EXPECT_EQ(Asst().alignAngles[1], 90.0);
}

TEST_F(GridAsstPrefsTest, AssistantChangesBelowTheTolerancesWriteNothing) {
    Recreate();
    // This first Save settles the file, so that the comparison below sees only what the two tiny
    // changes would cause.
    PREFS_GetDraftAsstGroup()->Save();
    const std::string before = UserBytes();
    // As a percentage the fraction is multiplied by 100, so 1e-9 is 1e-7 percent, a tenth of the
    // tolerance.
    Asst().percentFraction += 1e-9;  // below a millionth of a percent
    Asst().alignAngles[1] += 1e-5;   // below 3.6e-05 degrees
    PREFS_GetDraftAsstGroup()->Save();
    EXPECT_EQ(UserBytes(), before);
    // A change that counts is written by the same Save, so the equal bytes above do not come from
    // a Save that writes nothing at all.
    Asst().aperture = 20;
    PREFS_GetDraftAsstGroup()->Save();
    EXPECT_EQ(Reread().GetUINT16("Drafting Assistant", "HitRadius", 0), 20);
}

// ---- the copying group -----------------------------------------------------------------------

TEST_F(GridAsstPrefsTest, CopyingKeysAndWhenAMoveAsksToBeConfirmed) {
    Recreate();
    qenCopyingPrefsGroup& copying = *PREFS_GetCopyingGroup();
    EXPECT_EQ(copying.GetSolidDragCopyMode(), 0);
    EXPECT_EQ(copying.GetSurfaceDragCopyMode(), 0);
    EXPECT_FALSE(copying.GetConfirmMove());
    EXPECT_EQ(copying.GetMovePercent(), 0);
    EXPECT_EQ(copying.GetMinLength(), 0.0);
    EXPECT_FALSE(PREFS_MoveAsksToConfirm(5, 1)) << "off: nothing asks";
    // The percentage and the minimum length are both still 0, so a length of 1e-9 is already past
    // them. The comparison is strict: a length of 0 does not ask.
    copying.SetConfirmMove(true);
    EXPECT_TRUE(PREFS_MoveAsksToConfirm(1e-9, 100)) << "any move of positive length";
    EXPECT_FALSE(PREFS_MoveAsksToConfirm(0, 0));
    // 200 % of a diagonal of 2 is 4; 10 mm is 0.3937 inch.
    Put(UserFile(), "[Units]\nUnitType=4\n[Copying]\nConfirmMove=1\nMovePercent=200\n"
                    "MinLength=10\nSurfaceDragCopyMode=2\n");
    // Ends the store that the reference copying came from, so the group is fetched again for the
    // last check.
    Recreate();
    struct Row {
        double length, diagonal;
        bool asks;
    } const rows[] = {
        {4.0, 2.0, false},  // exactly the percentage
        {4.01, 2.0, true},
        {10 / 25.4, 0.0, false},  // exactly the minimum length
        {10 / 25.4 + 1e-6, 0.0, true},
    };
    // Lengths are in inches. With a diagonal of 2, a length of 4.0 is far past the minimum of
    // 0.3937 and still does not ask, so passing the minimum is not enough. With a diagonal of 0
    // the percentage amounts to 0 and the minimum length decides. Reaching a limit exactly does
    // not ask.
    for (const Row& row : rows)
        EXPECT_EQ(PREFS_MoveAsksToConfirm(row.length, row.diagonal), row.asks) << row.length;
    EXPECT_EQ(PREFS_GetCopyingGroup()->GetSurfaceDragCopyMode(), 2);
}

// ---- the localization group -------------------------------------------------------------------

// The comma is the interface's: the numbers shown use it, the preference file keeps the point
// (under a German locale too).
TEST_F(GridAsstPrefsTest, TheDecimalCommaShowsInNumberTextsButNotInThePreferenceFile) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Where the system lacks this locale, setlocale changes nothing and the test runs under the
    // locale already in force.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    Recreate();
    gPrefsStore->LocalGroup()->SetCommaAsDecimal(1);
    char text[32] = {};
    FormatNumber(3.25, text, sizeof text, 1, 2);
    const std::string shown = text;
    PREFS_GetCopyingGroup()->SetMinLength(3.25);
    PREFS_GetCopyingGroup()->Save();
    Grid().SetGridSpacing(3.25, 1.0);
    Grid().Save();
    gPrefsStore->LocalGroup()->Save();
    // The saves above and the Recreate below both run before the locale is put back, so writing
    // and reading are each tried under it.
    const std::string bytes = UserBytes();
    Recreate();
    const double minLength = PREFS_GetCopyingGroup()->GetMinLength();
    const double gridDX = Grid().GetGridDX();
    // The results are copied to locals first and the locale is restored before the checks. No
    // ASSERT stands between the switch and this line, as it would leave the test with the German
    // locale still set.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(shown, "3,25");
    EXPECT_NE(bytes.find("MinLength=3.25"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("GridDX=3.25"), std::string::npos);
    EXPECT_NE(bytes.find("CommaAsDecimal=TRUE"), std::string::npos);
    // 3.25 has an exact binary form, so the value read back can be compared without a tolerance.
    EXPECT_EQ(minLength, 3.25);
    EXPECT_EQ(gridDX, 3.25);
    EXPECT_EQ(gPrefsStore->LocalGroup()->GetCommaAsDecimal(), 1);
}

TEST_F(GridAsstPrefsTest, TheLanguagesOfferedAreTheLanguageFilesFound) {
    struct Row {
        std::vector<std::string> files;
        std::vector<std::string> offered;
    } const rows[] = {
        {{"strings_German.lng"}, {"German", "English USA"}},
        {{},
         {"English USA", "French", "German", "Italian", "Portuguese", "Russian", "Swedish",
          "English UK"}},
    };
    // With one language file found, its language comes first and English USA follows although it
    // has no file. With none found, a list of eight names is offered.
    for (const Row& row : rows) {
        // Clears the language files of the row before, which would otherwise be offered again.
        std::filesystem::remove_all(Tree("Strings"));
        std::filesystem::create_directories(Tree("Strings/win"));
        Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=English USA\n");
        // A language is found by its file name alone: strings_German.lng gives German, and the
        // single character inside is enough.
        for (const std::string& f : row.files)
            Put(Tree("Strings/win/" + f), "x");
        Recreate();
        EXPECT_EQ(gPrefsStore->LocalGroup()->Languages(), row.offered);
        EXPECT_EQ(gPrefsStore->LocalGroup()->StoredLanguage(), "English USA");
    }
}

}  // namespace
