// Tests of the preferences store: the groups in their order, the one chain routine over every
// group's key table, what Save writes into zdPrefs.ini (byte fixtures), the factory reload,
// [Misc] and the registration, the units group and the tools' options at start-up.
#include "base/app_tree_fixture.h"
#include "base/document_units.h"
#include "base/product_table.h"
#include "base/unit_events.h"
#include "common/test_support.h"
#include "prefs/file_prefs_group.h"
#include "prefs/grid_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "prefs/window_placements.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using zdtest::ReadFileBytes;

// Gives each test its own program tree and user root, writes ini files into them and checks what
// the global store reads, hands on and writes back. SetUp destroys any store left after the base
// set-up, so a test decides when its store is made and can put files in place first. Most changes
// to a file take effect through Recreate, since a store reads its values when it is made or told
// to load. TearDown also resets the product table, because one test switches a product option on.
class PrefsStoreTest : public zdtest::AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        PREFS_DestroyStore();
    }
    void TearDown() override {
        ProductTable::Reset();
        AppTreeTest::TearDown();
    }
    std::string UserFile() const { return User("Environ/zdPrefs.ini"); }
    std::string FactoryFile() const { return Tree("Environ/zdFactoryPrefs.ini"); }
    // The store made afresh from the files as they are now.
    void Recreate() {
        // The order matters: the old store goes first, then the ini documents are reset, and only
        // then does the new store read. Files that Put has written straight to disk are therefore
        // what the new store sees. Pointers and references to the old store's groups are invalid
        // after this call.
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        PREFS_CreateStore();
    }
    std::string UserBytes() {
        // The result is the raw content, so comparisons with it also cover line ends, blank lines
        // and the order of sections.
        ResetIniFileDocuments();
        return ReadFileBytes(UserFile());
    }
    void LoadShippedLanguage() {
        const std::string master =
            zdtest::SourceDir() + "/data/Strings/win/Master_Strings_English USA";
        // The default language named here has to match the name in the compiled file,
        // "Strings_English USA.lng". Both must be in place before IString_LoadTable runs. A failed
        // ASSERT ends only this helper, not the test that called it.
        Put(Tree("Strings/StrSysIds.ini"), "[Common]\nDefaultLanguage=English USA\n");
        std::filesystem::create_directories(Tree("Strings/win"));
        ASSERT_TRUE(IString_CompileFile(master, Tree("Strings/win/Strings_English USA.lng"),
                                        root + "report")
                        .compiled);
        ASSERT_TRUE(IString_LoadTable());
    }
};

// ---- the groups and their order -----------------------------------------------------------

TEST_F(PrefsStoreTest, FourteenGroupsInTheirOrderWithIdsNamesAndSections) {
    // The display names checked below come from the language, so it is loaded before the store is
    // made.
    LoadShippedLanguage();
    PREFS_CreateStore();
    // The position of a row is the group's expected place in Groups(). The ids do not follow that
    // order, and "Pathes" is the one section whose display name differs, "Folders".
    struct Row {
        const char* section;
        uint16_t id;
        const char* name;
    } const rows[] = {
        {"Colors", 10, "Colors"},   {"Display", 17, "Display"},
        {"Drafting Assistant", 12, "Drafting Assistant"},
        {"Associations", 22, "Associations"},
        {"Filing", 13, "Filing"},   {"General", 14, "General"},
        {"Grid", 15, "Grid"},       {"Localization", 18, "Localization"},
        {"Copying", 21, "Copying"}, {"Pathes", 24, "Folders"},
        {"Select", 16, "Select"},   {"Skins", 23, "Skins"},
        {"Space Mouse", 20, "Space Mouse"},
        {"Units", 11, "Units"},
    };
    const auto& groups = gPrefsStore->Groups();
    // This has to be fatal, because the loop uses one index for both the groups and the rows.
    ASSERT_EQ(groups.size(), std::size(rows));
    for (size_t i = 0; i < groups.size(); ++i) {
        SCOPED_TRACE(rows[i].section);
        EXPECT_STREQ(groups[i]->Section(), rows[i].section);
        EXPECT_EQ(groups[i]->GroupId(), rows[i].id);
        EXPECT_EQ(groups[i]->GetName(), rows[i].name);
        EXPECT_EQ(groups[i]->VendorId(), 1);
        EXPECT_EQ(groups[i]->Company(), "Brannock Solutions, Inc.");
        {
            // While the scope object lives, GetName answers with the section instead of the
            // display name, so for the folders group it changes from "Folders" to "Pathes". The
            // inner block ends the scope before the next group is looked at.
            qenPrefsGroup::SectionScope scope(*groups[i]);
            EXPECT_EQ(groups[i]->GetName(), rows[i].section) << "the section while it reads";
        }
    }
    EXPECT_EQ(gPrefsStore->DCMGroup(), nullptr);
    EXPECT_EQ(gPrefsStore->FindGroup("Units"), gPrefsStore->UnitGroup());
    EXPECT_EQ(gPrefsStore->FindGroup("Folders"), gPrefsStore->PathesGroup());
    EXPECT_EQ(gPrefsStore->FindGroup("units"), nullptr) << "exact case";
    EXPECT_EQ(gPrefsStore->FindGroup("Pathes"), nullptr) << "display names, not sections";
    EXPECT_EQ(gPrefsStore->FindGroup("Nope"), nullptr);
    EXPECT_EQ(gPrefsStore->FindGroup(nullptr), nullptr);

    // The option adds the DCM group only to a store made afterwards, hence the Recreate. The group
    // goes in at index 1, right after "Colors", and moves the others up by one. The reference
    // "groups" belongs to the destroyed store, so the checks below ask gPrefsStore again.
    ProductTable::SetOptionsForTest(true, false);
    Recreate();
    ASSERT_EQ(gPrefsStore->Groups().size(), 15u);
    EXPECT_EQ(gPrefsStore->Groups()[1].get(), gPrefsStore->DCMGroup());
    EXPECT_EQ(gPrefsStore->DCMGroup()->GetName(), "DCM");
    EXPECT_EQ(gPrefsStore->DCMGroup()->GroupId(), 19);
}

TEST_F(PrefsStoreTest, NamesAreCutAtCharacterBoundaries) {
    // 31 ASCII bytes and a two-byte "é": 33 bytes cut to 31, not into the sequence.
    EXPECT_EQ(PREFS_CutText(std::string(31, 'a') + "\xC3\xA9", 32), std::string(31, 'a'));
    // Two three-byte characters with a limit of 4: the cut would fall after the first byte of the
    // second one, so only the first character's 3 bytes remain.
    EXPECT_EQ(PREFS_CutText("\xE2\x82\xAC\xE2\x82\xAC", 4), "\xE2\x82\xAC");
    EXPECT_EQ(PREFS_CutText("short", 32), "short");
    // Without a language the display names are empty; a group then names itself.
    PREFS_CreateStore();
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetName(), "PrefsGroup 1 11");
}

// ---- the chain, group by group ------------------------------------------------------------

// A value of the key's kind, distinct per seed.
PrefsData Sample(PrefsKind kind, int seed) {
    // The seed shifts the value: seed 3 gives 103, false, 3.5, "v3" or the colour 13,20,33. A Bool
    // has just two values, so seeds that are both even or both odd give the same one.
    switch (kind) {
    case PrefsKind::Int16: return static_cast<int16_t>(100 + seed);
    case PrefsKind::Bool: return seed % 2 == 0;
    case PrefsKind::Double: return 0.5 + seed;
    case PrefsKind::Text: return "v" + std::to_string(seed);
    case PrefsKind::Colour:
        return PrefsColour{RGB8(static_cast<uint8_t>(10 + seed), 20, static_cast<uint8_t>(30 + seed))};
    }
    // Reached only for a kind outside the enumeration, since each case above returns.
    return {};
}

std::string FileText(PrefsKind kind, const PrefsData& v) {
    switch (kind) {
    case PrefsKind::Int16: return std::to_string(std::get<int16_t>(v));
    case PrefsKind::Bool: return std::get<bool>(v) ? "TRUE" : "FALSE";
    // std::to_string writes six decimals, such as "3.500000". The samples are whole numbers plus a
    // half, so they read back exactly and can be compared with ==.
    case PrefsKind::Double: return std::to_string(std::get<double>(v));
    case PrefsKind::Text: return std::get<std::string>(v);
    case PrefsKind::Colour: {
        const RGB8& c = std::get<PrefsColour>(v).rgb;
        // The colour parts are promoted to int here and so come out as decimal numbers: seed 0
        // gives "10,20,30".
        return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
    }
    }
    return {};
}

// Booleans that equal the built-in value show nothing; the samples differ from it.
PrefsData Distinct(const PrefsKey& key, int seed) {
    // A sample that happens to equal the built-in value would not show whether a file was read.
    // With a built-in Int16 of 103, seed 3 gives 110 instead of 103. For a Bool the result is the
    // opposite of the built-in value whatever the seed, so the factory and the user file then hold
    // the same text.
    PrefsData v = Sample(key.kind, seed);
    if (v == key.builtIn)
        v = key.kind == PrefsKind::Bool ? PrefsData(!std::get<bool>(v)) : Sample(key.kind, seed + 7);
    return v;
}

// The parameter is an index into Groups(), so each group is reported as a test of its own.
class PrefsChainTest : public PrefsStoreTest, public ::testing::WithParamInterface<int> {};

// For every key of the group: in neither file the built-in value; only in the factory file the
// factory value; in both the user value (keys are split: even ones in both files, odd ones in
// the factory file only).
TEST_P(PrefsChainTest, EveryKeyResolvesBuiltInThenFactoryThenUser) {
    PREFS_CreateStore();
    const size_t index = static_cast<size_t>(GetParam());
    ASSERT_LT(index, gPrefsStore->Groups().size());
    const qenPrefsGroup& group = *gPrefsStore->Groups()[index];
    const std::string section = group.Section();
    SCOPED_TRACE(section);
    std::vector<PrefsKey> keys;
    for (const PrefsEntry& e : group.Entries()) {
        // The specs are copied because Recreate destroys the store that "group" refers to, and
        // they are needed afterwards to work out the expected values.
        keys.push_back(e.spec);
        EXPECT_EQ(e.value.current, e.spec.builtIn) << e.spec.key << ": no files, built-in";
    }
    std::string factory = "[" + section + "]\n", user = "[" + section + "]\n";
    for (size_t k = 0; k < keys.size(); ++k) {
        // Key k gets seed k in the factory file and, when k is even, seed k + 1 in the user file.
        // An Int16 key at k = 2 thus has 102 in the factory file and 103 in the user's, and 103
        // must win. At k = 3 only the factory's 103 exists. Distinct shifts these numbers if one
        // of them is the built-in value.
        factory += std::string(keys[k].key) + "=" +
                   FileText(keys[k].kind, Distinct(keys[k], static_cast<int>(k))) + "\n";
        if (k % 2 == 0)
            user += std::string(keys[k].key) + "=" +
                    FileText(keys[k].kind, Distinct(keys[k], static_cast<int>(k) + 1)) + "\n";
    }
    Put(FactoryFile(), factory);
    Put(UserFile(), user);
    Recreate();
    const qenPrefsGroup& read = *gPrefsStore->Groups()[index];
    for (size_t k = 0; k < keys.size(); ++k) {
        const PrefsEntry& e = read.Entries()[k];
        // Keys are matched by position, so the new store has to list them in the same order as the
        // first one.
        ASSERT_STREQ(e.spec.key, keys[k].key);
        // A key of the user file only does not see the factory file.
        const PrefsData want = k % 2 == 1 && keys[k].policy == PrefsPolicy::UserOnly
                                   ? keys[k].builtIn
                                   : Distinct(keys[k], static_cast<int>(k) + (k % 2 == 0 ? 1 : 0));
        // Counts a group keeps within what it can hold are used limited; the last saved value
        // stays as read, so the next save writes the limited one.
        static const struct {
            // Int16 samples start at 100, so both counts are sure to exceed their limit. The
            // current value then becomes 20 or 10, while the saved one keeps the number from the
            // file.
            const char* section;
            const char* key;
            int16_t most;
        } kLimited[] = {{"Filing", "MenuMaxFiles", 20}, {"Filing", "MaxTmpFiles", 10}};
        PrefsData used = want;
        for (const auto& limit : kLimited)
            if (section == limit.section && std::string(e.spec.key) == limit.key)
                used = std::min(std::get<int16_t>(want), limit.most);
        EXPECT_EQ(e.value.current, used) << e.spec.key;
        EXPECT_EQ(e.value.saved, want) << e.spec.key << ": read is last saved";
    }
}

// The end of the range is exclusive: indexes 0 to 13 are the fourteen groups of a store without
// the DCM group. A group added to the store is covered only once the end is raised, and an index
// past the last group fails at the ASSERT_LT.
INSTANTIATE_TEST_SUITE_P(EveryGroup, PrefsChainTest, ::testing::Range(0, 14));

// A source that counts the look-ups it is asked.
class CountingSource : public PrefsSource {
public:
    // Values are found by key name alone; Read ignores the section.
    std::map<std::string, PrefsData> values;
    mutable int reads = 0;
    bool Read(const char*, const PrefsKey& key, PrefsData& out) const override {
        // Counted before the look-up, so a question that finds nothing counts as well. In that
        // case "out" is left untouched.
        ++reads;
        auto it = values.find(key.key);
        if (it == values.end())
            return false;
        out = it->second;
        return true;
    }
};

TEST(PrefsPolicyTest, EachPolicyReadsItsFiles) {
    // The wanted number tells where the value came from: 1 is built in, 2 the factory file, 3 the
    // user file. The count of factory reads tells the policies apart where the value alone cannot.
    // With a key in both files Chain and UserFirst both give 3, but Chain has asked the factory
    // once and UserFirst not at all. UserOnly gives 1 although the factory has a value, and
    // FactoryOnly gives 1 although the user has one.
    struct Case {
        PrefsPolicy policy;
        bool inFactory, inUser;
        int16_t want;
        int factoryReads;
    } const cases[] = {
        {PrefsPolicy::Chain, false, false, 1, 1},      {PrefsPolicy::Chain, true, false, 2, 1},
        {PrefsPolicy::Chain, true, true, 3, 1},        {PrefsPolicy::ChainNoWrite, true, true, 3, 1},
        {PrefsPolicy::UserFirst, true, true, 3, 0},    {PrefsPolicy::UserFirst, true, false, 2, 1},
        {PrefsPolicy::UserFirst, false, false, 1, 1},  {PrefsPolicy::UserOnly, true, false, 1, 0},
        {PrefsPolicy::UserOnly, true, true, 3, 0},     {PrefsPolicy::FactoryOnly, true, true, 2, 1},
        {PrefsPolicy::FactoryOnly, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        // The built-in value is spelled int16_t{1} so that the variant holds the type
        // std::get<int16_t> asks for below.
        const PrefsKey key{"K", PrefsKind::Int16, c.policy, int16_t{1}};
        CountingSource factory, user;
        if (c.inFactory)
            factory.values["K"] = int16_t{2};
        if (c.inUser)
            user.values["K"] = int16_t{3};
        const PrefsData v = PREFS_ResolveKey("S", key, factory, user);
        SCOPED_TRACE(static_cast<int>(c.policy));
        EXPECT_EQ(std::get<int16_t>(v), c.want);
        EXPECT_EQ(factory.reads, c.factoryReads);
    }
}

// ---- what Save writes ---------------------------------------------------------------------

TEST_F(PrefsStoreTest, FirstSaveWritesTheVersionOnlyAndASecondOneNothing) {
    LoadShippedLanguage();
    PREFS_CreateStore();
    std::string want;
    // The folder paths keep no saved copy: every one of their keys is written each time.
    const std::string pathes =
        "Custom=\r\nNetworkIsChecked=TRUE\r\nCustomIsChecked=TRUE\r\nReplaceIsChecked=TRUE\r\n"
        "CurItemIndexFirstCB=0\r\nCurItemIndexSecondCB=0\r\n";
    // The skins' first save writes both names, read or not.
    const std::string skins = "SkinName=None\r\nIconsName=Classic\r\n";
    // The expected text grows in the order in which the groups are saved, since each first save
    // adds its section at the end of the file.
    for (const auto& group : gPrefsStore->Groups()) {
        const bool everyKey = group->GroupId() == qenPathesPrefsGroup::kId;
        const bool names = group->GroupId() == qenSkinPrefsGroup::kId;
        // Save returns the number of keys written and leaves the version line out of it. An
        // unchanged group such as "Units" returns 0 and still adds its section header and
        // PrefsGroupVersion.
        EXPECT_EQ(group->Save(), everyKey ? 6 : names ? 2 : 0) << group->Section() << ": nothing changed";
        // The writer puts a blank line before every section.
        want += std::string("\r\n[") + group->Section() + "]\r\nPrefsGroupVersion=1.0.0\r\n" +
                (everyKey ? pathes : names ? skins : std::string());
    }
    const std::string first = UserBytes();
    EXPECT_EQ(first, want);
    for (const auto& group : gPrefsStore->Groups())
        group->Save();
    EXPECT_EQ(UserBytes(), first) << "a second save changes no byte";
    // Read back, the version is known, and a changed key is the one new line.
    Recreate();
    // The built-in value is 3, so 5 counts as a change. The text searched for below has the key
    // directly after the version line, which shows that no other key of the group was written
    // between them.
    gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(5);
    for (const auto& group : gPrefsStore->Groups())
        group->Save();
    EXPECT_NE(UserBytes().find("[Units]\r\nPrefsGroupVersion=1.0.0\r\nDisplayDecimalDigits=5\r\n"),
              std::string::npos);
}

TEST_F(PrefsStoreTest, FactorySettingsWriteEveryKeyAndKeepEachGroupsFileAndFlags) {
    // Both files set UnitType, to 4 and 6, so the value after the reload tells which file was
    // used. SelectMode is FALSE only in the factory file, and SizeX stands only in the user's.
    Put(FactoryFile(), "[Units]\nUnitType=4\nDisplayDecimalDigits=2\n[Misc]\nSelectMode=FALSE\n");
    Put(UserFile(), "[Units]\nUnitType=6\n[Grid]\nSizeX=3\n");
    PREFS_CreateStore();
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 6);
    EXPECT_TRUE(gPrefsStore->selectMode) << "[Misc] comes from the user file only";
    // This reload takes the factory file's values and writes them into the user file at once,
    // without a separate Save. The checks on the file further down rely on that.
    ASSERT_EQ(gPrefsStore->Load(2, 2), 1);
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 4) << "the factory value";
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetDisplayDecimalDigits(), 2);
    EXPECT_EQ(PREFS_GetGridGroup()->GetSizeX(), 3) << "the grid's keys are read at LateLoad only";
    EXPECT_FALSE(gPrefsStore->selectMode) << "the factory file's [Misc]";
    // Without the reset, the IniFile below might answer from a document opened earlier.
    ResetIniFileDocuments();
    IniFile user(UserFile(), false);
    for (const auto& group : gPrefsStore->Groups()) {
        SCOPED_TRACE(group->Section());
        // Folder 2 and file 0 are the pair that leads to the user's zdPrefs.ini. After the reload
        // each group must point there again with forced writing off, or a later save would go to
        // another file or write unchanged keys.
        EXPECT_EQ(group->folderId, 2);
        EXPECT_EQ(group->fileId, 0);
        EXPECT_FALSE(group->forceWrite);
        std::vector<std::string> keys;
        user.GetSectionEntries(group->Section(), keys);
        // Keys with the policies ChainNoWrite and FactoryOnly are left out, because they are not
        // expected in the user file. Each other key must be there, even with its built-in value.
        for (const PrefsEntry& e : group->Entries())
            if (e.spec.policy != PrefsPolicy::ChainNoWrite &&
                e.spec.policy != PrefsPolicy::FactoryOnly) {
                EXPECT_NE(std::find(keys.begin(), keys.end(), e.spec.key), keys.end())
                    << e.spec.key;
            }
    }
    // The fallback is 0, so a missing key fails the check instead of passing as 4.
    EXPECT_EQ(user.GetINT16("Units", "UnitType", 0), 4);
    EXPECT_EQ(user.GetINT16("Grid", "SizeX", 0), 3);
}

TEST_F(PrefsStoreTest, MiscFromTheUserFileAndTheUserFromTheRegistrationFile) {
    // This first store finds none of the three files, so the checks that follow show the built-in
    // values and an empty user name.
    PREFS_CreateStore();
    EXPECT_TRUE(gPrefsStore->selectMode);
    EXPECT_EQ(gPrefsStore->modelStartScale, 1.0);
    EXPECT_FALSE(gPrefsStore->autoConstraints);
    EXPECT_FALSE(gPrefsStore->snapToLockedObjects);
    EXPECT_EQ(gPrefsStore->userName, "");
    Put(FactoryFile(), "[Misc]\nModelStartScale=3\n");
    Put(UserFile(), "[Misc]\nSelectMode=FALSE\nAutoConstraints=TRUE\n");
    Put(User("Environ/UserInfo.ini"), "[Registration]\nName=Ada\nCompany=Engines Ltd\n");
    Recreate();
    EXPECT_FALSE(gPrefsStore->selectMode);
    EXPECT_TRUE(gPrefsStore->autoConstraints);
    EXPECT_EQ(gPrefsStore->modelStartScale, 1.0) << "the factory file is not read";
    EXPECT_EQ(gPrefsStore->userName, "Ada");
    EXPECT_EQ(gPrefsStore->userCompany, "Engines Ltd");
    gPrefsStore->modelStartScale = 2.5;
    // The store's own Save writes the [Misc] values. Recreate then proves that 2.5 came from the
    // file, and that SelectMode=FALSE survived the write.
    gPrefsStore->Save();
    Recreate();
    EXPECT_EQ(gPrefsStore->modelStartScale, 2.5);
    EXPECT_FALSE(gPrefsStore->selectMode);
    EXPECT_EQ(gPrefsStore->userName, "Ada");
    EXPECT_EQ(gPrefsStore->currentFile.volumeId, -255);
}

// ---- units ----------------------------------------------------------------------------------

class RecordingUnits : public UnitEvents {
public:
    // Installing returns the handler that was there before, and the destructor puts it back.
    // Recorders that overlap must therefore be destroyed in the reverse order of their creation.
    RecordingUnits() : before_(UnitEvents_Install(this)) {}
    ~RecordingUnits() override { UnitEvents_Install(before_); }
    void UnitsChanged() override { ++count; }
    int count = 0;

private:
    UnitEvents* before_;
};

TEST_F(PrefsStoreTest, UnitsFollowTheGroupAndAChangeIsAnnounced) {
    PREFS_CreateStore();
    qenUnitPrefsGroup* units = gPrefsStore->UnitGroup();
    EXPECT_EQ(units->GetUnitType(), 1);
    EXPECT_EQ(units->GetDisplayDecimalDigits(), 3);
    EXPECT_EQ(units->UsesDecimalAngles(), 0);
    EXPECT_FALSE(units->IsMetric());
    // Installed after the store is made, so only what the saves below announce is counted.
    RecordingUnits events;
    EXPECT_EQ(units->Save(), 0);
    EXPECT_EQ(events.count, 0) << "nothing written, nothing announced";
    units->SetUnitType(4);
    // One changed key gives a result of 1 and one announcement. The save before it wrote no key
    // and stayed silent.
    EXPECT_EQ(units->Save(), 1);
    EXPECT_EQ(events.count, 1);
    // The call does not name unit type 4. It gives 25.4 for one inch because the conversion
    // follows the type just set in the group.
    EXPECT_DOUBLE_EQ(InchesToUnits(1.0, -1), 25.4);
    EXPECT_TRUE(units->IsMetric());

    // A precision from a file is kept as read and clamped where values are formatted.
    for (auto [text, kept, used] : {std::tuple{"12", 12, 8}, {"-3", -3, 0}, {"5", 5, 5}}) {
        // The values show the limits 0 and 8: 12 stays 12 in the group but is used as 8, -3 is
        // used as 0, and 5 passes unchanged. A save therefore does not replace the user's number
        // by the limited one.
        Put(UserFile(), std::string("[Units]\nDisplayDecimalDigits=") + text + "\n");
        Recreate();
        EXPECT_EQ(gPrefsStore->UnitGroup()->GetDisplayDecimalDigits(), kept);
        EXPECT_EQ(BasePrefs().DisplayDecimalDigits(), used) << text;
    }
}

// ---- the tools' options ---------------------------------------------------------------------

class RecordingToolOptions : public PrefsToolOptions {
public:
    // The constructor takes the place of the installed options and the destructor gives it back.
    // Each call adds one letter to a string, so a test can check the order of the calls as well as
    // their number.
    RecordingToolOptions() : before_(PREFS_InstallToolOptions(this)) {}
    ~RecordingToolOptions() override { PREFS_InstallToolOptions(before_); }
    void Load() override { calls += "L"; }
    void SetDefaults() override { calls += "D"; }
    void Save() override { calls += "S"; }
    std::string calls;

private:
    PrefsToolOptions* before_;
};

TEST_F(PrefsStoreTest, TheToolsOptionsFollowSaveLastToolsOption) {
    // Has to exist before the store, because the options are loaded or set to their defaults while
    // the store is being made, and saved while it is being destroyed.
    RecordingToolOptions options;
    PREFS_CreateStore();
    PREFS_DestroyStore();
    EXPECT_EQ(options.calls, "LS");
    options.calls.clear();
    Put(UserFile(), "[General]\nSave Last Tool's Option=FALSE\n");
    // The file was written behind the ini documents, so they are reset before the second store
    // reads the switch.
    ResetIniFileDocuments();
    PREFS_CreateStore();
    PREFS_DestroyStore();
    EXPECT_EQ(options.calls, "D") << "defaults at start-up, nothing at shut-down";
}

// The filing group is the store's: one owner of the recent files and the filing switches.
TEST_F(PrefsStoreTest, TheFilingGroupIsTheStores) {
    PREFS_CreateStore();
    EXPECT_EQ(&PREFS_FilePrefs(), gPrefsStore->FileGroup());
    PREFS_FilePrefs().SetNetFileSharing(true);
    EXPECT_TRUE(gPrefsStore->FileGroup()->GetNetFileSharing());
    EXPECT_TRUE(gPrefsStore->FileGroup()->GetCompactFile());
    PREFS_DestroyStore();
    // Asking for the filing group without a store makes one. The switch set to true above was
    // never saved, and destroying the store did not write it, so it reads false again.
    EXPECT_FALSE(PREFS_FilePrefs().GetNetFileSharing()) << "a new store from the files";
}

// A damaged user file gives what it holds before the damage and is never written over.
TEST_F(PrefsStoreTest, ADamagedUserFileKeepsDefaultsAndIsNotRewritten) {
    const std::string damaged = "[Units]\r\nDisplayDecimalDigits=4\r\nbroken line\r\nUnitType=9\r\n";
    Put(UserFile(), damaged);
    PREFS_CreateStore();
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetDisplayDecimalDigits(), 4);  // before the bad line
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 1);              // after it: default
    // In a sound file this change would be written by the Save that follows. Here the bytes must
    // stay identical, with not even a version line added.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    gPrefsStore->UnitGroup()->Save();
    EXPECT_EQ(UserBytes(), damaged);
}

TEST_F(PrefsStoreTest, LifecycleOfTheGlobalStore) {
    EXPECT_EQ(gPrefsStore, nullptr);
    EXPECT_EQ(PREFS_CreateStore(), 1);
    ASSERT_NE(gPrefsStore, nullptr);
    // Changed but not saved, so the value is lost when the next PREFS_CreateStore replaces the
    // store. Group pointers taken before that call must not be used after it.
    gPrefsStore->UnitGroup()->SetUnitType(4);
    PREFS_CreateStore();  // a new store starts from the files again
    EXPECT_EQ(gPrefsStore->UnitGroup()->GetUnitType(), 1);
    PREFS_DestroyStore();
    EXPECT_EQ(gPrefsStore, nullptr);
    PREFS_DestroyStore();  // harmless without a store
}

TEST_F(PrefsStoreTest, BuiltInDefaults) {
    // No preferences file is put in place first, so these values come from the key tables alone. A
    // changed default has to be changed here too.
    PREFS_CreateStore();
    const PrefsStore& store = *gPrefsStore;
    EXPECT_EQ(store.UnitGroup()->GetUnitType(), 1);
    EXPECT_EQ(store.UnitGroup()->GetDisplayDecimalDigits(), 3);
    EXPECT_FALSE(store.UnitGroup()->GetDisplayDecimalAngles());
    EXPECT_EQ(store.LocalGroup()->GetCommaAsDecimal(), 0);
    EXPECT_EQ(store.PathesGroup()->GetCustom(), "");
    EXPECT_TRUE(store.PathesGroup()->GetCustomIsChecked());
    EXPECT_TRUE(store.PathesGroup()->GetNetworkIsChecked());
    EXPECT_EQ(store.SkinGroup()->GetSkinName(), "None");
    EXPECT_EQ(store.SkinGroup()->GetIconsName(), "Classic");
}

// The general keys in their order; the axis and triad shown start from their start-up keys and
// are never written.
TEST_F(PrefsStoreTest, GeneralKeysAndTheShownAxisAndTriad) {
    PREFS_CreateStore();
    qenGeneralPrefsGroup& general = *gPrefsStore->GeneralGroup();
    std::vector<std::string> keys;
    for (const PrefsEntry& e : general.Entries())
        keys.push_back(e.spec.key);
    // The whole list is compared, so a key that is added, renamed or moved fails here. The names
    // are the ones in users' files; a renamed key would no longer find its stored value.
    EXPECT_EQ(keys, (std::vector<std::string>{"ToolTips", "ShortCutKeys", "ToolCursors",
                                              "AutoRegen", "SaveDlgPos", "SavePalletPos",
                                              "Save Last Tool's Option", "AxisOnStartup",
                                              "TriadOnStartup", "AerospaceViewDefs",
                                              "NudgeDistance"}));
    EXPECT_TRUE(general.GetSavePalletPos());
    EXPECT_TRUE(general.AxisShown());
    EXPECT_TRUE(general.TriadShown());
    // The shown state is held apart from AxisOnStartup: it takes its first value from that key,
    // and later changes do not flow back. Save therefore finds nothing to write.
    general.SetAxisShown(false);
    EXPECT_EQ(general.Save(), 0) << "the shown state is not a key";
    Put(UserFile(), "[General]\nAxisOnStartup=FALSE\nTriadOnStartup=FALSE\n");
    // After this the reference "general" points into a destroyed store, which is why the lines
    // below go through gPrefsStore.
    Recreate();
    EXPECT_FALSE(gPrefsStore->GeneralGroup()->AxisShown());
    EXPECT_FALSE(gPrefsStore->GeneralGroup()->TriadShown());
    gPrefsStore->GeneralGroup()->SetTriadShown(true);
    EXPECT_FALSE(gPrefsStore->GeneralGroup()->GetTriadOnStartup()) << "the start value stays";
}

// The layout is written at the quit only with "SavePalletPos" on; the group's own calls always
// reach the installed layout. AutoRegen is on unless the user file says otherwise.
TEST_F(PrefsStoreTest, TheQuitWritesTheLayoutOnlyWhenAskedTo) {
    // Counts the saves and keeps the arguments it is given, so the test can tell that a call
    // arrived and with which value. ResetPalettes is empty because no check here looks at it.
    struct CountingLayout : WindowLayout {
        void Save() override { ++saves; }
        void Load(int16_t reset) override { loads.push_back(reset); }
        void RestoreModelWindow(int16_t slot, const std::string&) override { restored = slot; }
        void ResetPalettes() override {}
        int saves = 0;
        std::vector<int16_t> loads;
        int16_t restored = -1;
    } layout;
    WindowLayout* before = PREFS_InstallWindowLayout(&layout);
    PREFS_CreateStore();
    qenGeneralPrefsGroup& general = *gPrefsStore->GeneralGroup();
    EXPECT_EQ(general.GetAutoRegen(), 1);
    // SavePalletPos is on by default, so the first call writes the layout and the count becomes 1.
    // With the switch off, the second call must leave it at 1.
    PREFS_ApplyAll();
    EXPECT_EQ(layout.saves, 1);
    general.SetSavePalletPos(false);
    PREFS_ApplyAll();
    EXPECT_EQ(layout.saves, 1) << "off: the quit leaves the stored layout";
    general.SaveWindowPlacements();
    EXPECT_EQ(layout.saves, 2) << "the page's button still writes it";
    general.LoadWindowPlacements(1);
    general.RestoreWindowPlacement(3);
    EXPECT_EQ(layout.loads, std::vector<int16_t>{1});
    EXPECT_EQ(layout.restored, 3);
    Put(UserFile(), "[General]\nAutoRegen=FALSE\n");
    Recreate();
    EXPECT_EQ(gPrefsStore->GeneralGroup()->GetAutoRegen(), 0);
    // The layout is a local object, so the earlier one is put back before it goes out of scope.
    // TearDown still runs after that and must not meet a pointer to it.
    PREFS_InstallWindowLayout(before);
}

// What the foundation reads of the preferences follows the store, and the built-in defaults
// while there is none.
TEST_F(PrefsStoreTest, TheFoundationReadsTheStoresValues) {
    // The reference is taken before there is a store and used again after one is made. It has to
    // look at the store at each call and may not keep copies.
    const BasePreferences& prefs = PREFS_BasePreferences();
    // A plain BasePreferences object supplies the expected defaults, so most of these checks need
    // no numbers of their own.
    const BasePreferences defaults;
    EXPECT_EQ(prefs.DisplayDecimalDigits(), defaults.DisplayDecimalDigits());
    EXPECT_EQ(prefs.CommaAsDecimal(), defaults.CommaAsDecimal());
    EXPECT_EQ(prefs.UnitType(), defaults.UnitType());
    EXPECT_FALSE(prefs.HavePathPrefs());
    EXPECT_FALSE(prefs.CustomFolderChecked());
    EXPECT_EQ(prefs.SkinName(), defaults.SkinName());
    EXPECT_EQ(prefs.BaseSkinName(), "Default");

    PREFS_CreateStore();
    // None of these setters is followed by a Save: the values must be visible at once.
    gPrefsStore->UnitGroup()->SetDisplayDecimalDigits(5);
    gPrefsStore->UnitGroup()->SetUnitType(4);
    gPrefsStore->LocalGroup()->SetCommaAsDecimal(1);
    gPrefsStore->PathesGroup()->SetCustom("/data/custom/");
    gPrefsStore->PathesGroup()->SetCustomIsChecked(true);
    // The skin's file must exist before the name is set, as a skin that cannot be loaded falls
    // back to "None". SetSkinName writes the name it ends up with back into its argument, so it
    // needs a variable and not a literal.
    Put(Tree("Environ/Skins/Blue.ini"), "[Main options]\n");
    std::string blue = "Blue";
    gPrefsStore->SkinGroup()->SetSkinName(blue, true);
    EXPECT_EQ(prefs.DisplayDecimalDigits(), 5);
    EXPECT_EQ(prefs.UnitType(), 4);
    EXPECT_TRUE(prefs.CommaAsDecimal());
    EXPECT_TRUE(prefs.HavePathPrefs());
    EXPECT_TRUE(prefs.CustomFolderChecked());
    EXPECT_EQ(prefs.CustomFolder(), "/data/custom/");
    EXPECT_EQ(prefs.SkinName(), "Blue");
    // The base skin follows the icon set, which is still the built-in "Classic", and not the skin
    // "Blue" just chosen. Without a store it was "Default".
    EXPECT_EQ(prefs.BaseSkinName(), "Classic");
}

} // namespace
