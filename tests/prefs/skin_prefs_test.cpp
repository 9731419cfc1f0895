// The skin preferences: the skin chosen from the settings files and its fall-backs, the skin
// file read into the element records and toolbar options, the icon set's reload, what a save
// writes, and the picture rebuilds asked of the palettes.
#include <fstream>
#include <sstream>

#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "prefs/prefs_store.h"
#include "prefs/skin_prefs_group.h"
#include "common/test_support.h"

using zdtest::AppTreeTest;

namespace {

// Runs the skin group on skin files, a factory file and a user file put into the test tree. The
// fixture adds a log sink and a picture recorder, so that messages and rebuild requests can be
// checked beside the group's own answers. Group() creates the store on first use and then returns
// the same one, so files must be in place before it, and the store must be destroyed before
// changed files are read. Elements have the numbers 0 to 8; number 9 asks whether a skin is in use
// at all.
class LineCollector : public Log::IAppender {
public:
    // The vector is borrowed and must outlive the sink; the fixture sees to that by resetting the
    // log manager in TearDown.
    explicit LineCollector(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    // Keeps the bare message text and passes over the formatter, so a search does not depend on
    // the layout of a log line.
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

// Counts what the group asks of the skin pictures.
class RecordingPictures : public PrefsSkinPictures {
public:
    void ClearCache() override { ++clears; }
    void PrebuildPaletteButtons() override { ++prebuilds; }
    int clears = 0, prebuilds = 0;
};

// Owns the log lines and the recorder to which the logging and the preferences hold plain
// pointers. Both must be unhooked before these members are destroyed.
class SkinPrefsTest : public AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        LogManager::Instance().AddSink(new Log::Sink(new LineCollector(&log_), new Log::LineFormatter));
        before_ = PREFS_InstallSkinPictures(&pictures_);
    }
    // The earlier pictures come back first, so the recorder is out of use when the store goes. The
    // log is reset after the store, so anything logged on the way still finds log_ alive.
    void TearDown() override {
        PREFS_InstallSkinPictures(before_);
        PREFS_DestroyStore();
        LogManager::Reset();
        AppTreeTest::TearDown();
    }
    // Puts a skin where the group looks for it by name; the name is given without its extension.
    void Skin(const std::string& name, const std::string& text) {
        Put(Tree("Environ/Skins/" + name + ".ini"), text);
    }
    // The factory file gives the defaults, and a value in the user file wins over it. Each call
    // replaces the whole file, so a test states all the keys it needs at once.
    void Factory(const std::string& text) { Put(Tree("Environ/zdFactoryPrefs.ini"), text); }
    void UserPrefs(const std::string& text) { Put(User("Environ/zdPrefs.ini"), text); }
    qenSkinPrefsGroup* Group() {
        if (!gPrefsStore)
            PREFS_CreateStore();
        return gPrefsStore->SkinGroup();
    }
    // Looks for a part of any line collected so far. Lines add up over a test, so log_ is cleared
    // before a step whose own messages matter.
    bool Logged(const std::string& text) const {
        for (const std::string& line : log_)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::string UserText() {
        std::ifstream in(User("Environ/zdPrefs.ini"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::vector<std::string> log_;
    RecordingPictures pictures_;
    PrefsSkinPictures* before_ = nullptr;
};

// The Enable keys stand in the order of the element numbers: TLB_ITEM_HORZ is 0, TRACKBALL 6,
// SHOWHIDE 7 and DE 8. DE alone is off, which shows that the switches are read one by one. Tests
// may append further sections to the text.
constexpr char kEverything[] =
    "[Main options]\nTlbBorderColor=10,20,30\nTlbPressEffect=1\n"
    "TLB_ITEM_HORZ.Enable=TRUE\nTLB_ITEM_VERT.Enable=TRUE\nTLB_ITEM_MSGLINE.Enable=TRUE\n"
    "TLB_ITEM_HORZ_HI.Enable=TRUE\nTLB_ITEM_VERT_HI.Enable=TRUE\nTLB_ITEM_MSGLINE_HI.Enable=TRUE\n"
    "TRACKBALL.Enable=TRUE\nSHOWHIDE.Enable=TRUE\nDE.Enable=FALSE\n";

TEST_F(SkinPrefsTest, NoSkinNamedAnywhereIsNoSkin) {
    qenSkinPrefsGroup* skin = Group();
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->GetSkinName(), "None");
    EXPECT_EQ(skin->GetIconsName(), "Classic");
    for (int n = 0; n <= 9; ++n)
        EXPECT_EQ(skin->IsElementEnabled(n), 0) << n;
    EXPECT_EQ(skin->GetIconFolderName(), "") << "no skin file read";
    EXPECT_FALSE(skin->GetPressEffect());
}

TEST_F(SkinPrefsTest, TheNamedSkinOrItsFallbacks) {
    Skin("Blue", kEverything);
    Skin("Graphite", "[Main options]\nTRACKBALL.Enable=TRUE\n");
    struct Case {
        const char* what;
        // The user and factory texts are lines placed under "[Skins]" in their files; skin is the
        // name the group must end up with.
        const char* user;
        const char* factory;
        const char* skin;
        // Whether the message about the failed fallback is expected. Gone with Graphite behind it
        // is replaced silently; Gone with Lost behind it is reported and ends as "None".
        bool reported;
    } cases[] = {
        {"the user's skin", "SkinName=Blue\n", "", "Blue", false},
        {"the name with its extension", "SkinName=Blue.ini\n", "", "Blue.ini", false},
        {"the factory's default", "", "DefWinSkinName=Graphite\n", "Graphite", false},
        {"a missing skin: the factory's", "SkinName=Gone\n", "DefWinSkinName=Graphite\n", "Graphite", false},
        {"a missing fallback too", "SkinName=Gone\n", "DefWinSkinName=Lost\n", "None", true},
        {"a name leaving the folder", "SkinName=../Skins/Blue\n", "", "None", false},
        {"a path", "SkinName=/etc/passwd\n", "", "None", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old store goes before the log is cleared and the files are replaced, because its
        // destruction may log and also writes to the user file.
        PREFS_DestroyStore();
        log_.clear();
        UserPrefs(std::string("[Skins]\n") + c.user);
        Factory(std::string("[Skins]\n") + c.factory);
        EXPECT_EQ(Group()->GetSkinName(), c.skin);
        EXPECT_EQ(Logged("sBefore == sAfter"), c.reported);
        EXPECT_EQ(Group()->IsElementEnabled(9), std::string(c.skin) != "None");
    }
    // The skin list: every skin file of the folder by its name, sorted.
    EXPECT_EQ(Group()->SkinNames(), (std::vector<std::string>{"Blue", "Graphite"}));
}

TEST_F(SkinPrefsTest, TheSkinFileIntoOptionsAndRecords) {
    // Three layers meet here: an element's own section wins over "[Default]", and what neither
    // sets keeps its starting value. TLB_ITEM_HORZ has no section of its own and so shows the
    // "[Default]" values alone.
    Skin("Blue", std::string(kEverything) +
                     "[Default]\nSkinType=3\nSkinBmpFileName=Face.bmp\nFgCoefficientR_2D=0.5\n"
                     "BgCoefficientG=0.25\n"
                     "[TLB_ITEM_VERT]\nFgCoefficientR_2D=0.75\nFgCoefficientG_2D=0.8\n"
                     "FgCoefficientB_2D=0.9\n"
                     "[TLB_ITEM_MSGLINE]\nSkinBmpFileName=\nSkinRGB=5,6,7\n"
                     "[TLB_ITEM_HORZ_HI]\nSkinBmpFileName=\n"
                     "[TRACKBALL]\nSkinRGB=40,50,60\n"
                     "[SHOWHIDE]\nSkinType=1\nSkinRGB=0,0,255\nVertSeparate=TRUE\n");
    UserPrefs("[Skins]\nSkinName=Blue\n");
    qenSkinPrefsGroup* skin = Group();
    ASSERT_EQ(skin->GetSkinName(), "Blue");
    const SkinToolbarOptions& options = skin->GetToolbarOptions();
    EXPECT_EQ(options.red, 10);
    EXPECT_EQ(options.green, 20);
    EXPECT_EQ(options.blue, 30);
    EXPECT_EQ(options.pressEffect, 1);
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(skin->IsElementEnabled(n), n != 8 ? 1 : 0) << n;
    EXPECT_EQ(skin->IsElementEnabled(9), 1);

    const SkinTypeRecord& horz = skin->GetSkinType(0);
    EXPECT_EQ(horz.skinType, 3);
    EXPECT_EQ(horz.bitmapFile, "Face.bmp");
    EXPECT_DOUBLE_EQ(horz.bg[1], 0.25);
    // The "Default" section's 2D red reaches the element; the rest of that triple and the
    // triples nobody sets stay unset.
    EXPECT_DOUBLE_EQ(horz.fg2D[0], 0.5);
    // In the 2D, 3D and light triples -1 marks a component that was not set, while the plain fg
    // triple starts at 1.0.
    EXPECT_DOUBLE_EQ(horz.fg2D[1], -1.0);
    EXPECT_DOUBLE_EQ(horz.fg3D[0], -1.0);
    EXPECT_DOUBLE_EQ(horz.fgLight[2], -1.0);
    EXPECT_DOUBLE_EQ(horz.fg[0], 1.0);
    const SkinTypeRecord& vert = skin->GetSkinType(1);
    EXPECT_DOUBLE_EQ(vert.fg2D[0], 0.75) << "the element's own value";
    EXPECT_DOUBLE_EQ(vert.fg2D[2], 0.9);
    // An empty picture name leaves the value to "SkinRGB", or to the template's picture.
    const SkinTypeRecord& line = skin->GetSkinType(2);
    // Red is the lowest byte: 5 + 1536 + 458752 = 460293.
    EXPECT_EQ(line.value, 5 + 6 * 256 + 7 * 65536);
    EXPECT_EQ(line.bitmapFile, "");
    EXPECT_EQ(line.skinType, 3) << "the colour does not set the type";
    EXPECT_EQ(skin->GetSkinType(3).bitmapFile, "Face.bmp");
    // The type comes from "SkinType" alone.
    EXPECT_EQ(skin->GetSkinType(6).skinType, 3);
    EXPECT_EQ(skin->GetSkinType(6).value, 40 + 50 * 256 + 60 * 65536);
    EXPECT_EQ(skin->GetSkinType(7).skinType, 1);
    // Pure blue, 0,0,255, fills the third byte alone: 16711680.
    EXPECT_EQ(skin->GetSkinType(7).value, 255 * 65536);
    EXPECT_TRUE(skin->GetSkinType(7).vertSeparate);
    EXPECT_FALSE(skin->GetSkinType(7).horzSeparate);
    // None of the sections gives a key colour, so all nine records must carry the same preset one.
    for (int n = 0; n < 9; ++n) {
        const SkinTypeRecord& r = skin->GetSkinType(n);
        EXPECT_EQ(r.keyRed, 217) << n;
        EXPECT_EQ(r.keyGreen, 217) << n;
        EXPECT_EQ(r.keyBlue, 243) << n;
    }
    log_.clear();
    // Records exist for 0 to 8 only. Number 9, valid for IsElementEnabled, is logged here and
    // answered with record 0, so the caller still gets a usable reference.
    EXPECT_EQ(&skin->GetSkinType(9), &skin->GetSkinType(0));
    EXPECT_TRUE(Logged("type < NUM_OF_SKIN_TYPES"));
}

TEST_F(SkinPrefsTest, MissingOptionsTakeTheirDefaults) {
    // Without "[Main options]" no element is switched on, yet the records are still filled from
    // "[Default]", as the skin type below shows.
    Skin("Bare", "[Default]\nSkinType=1\n");
    UserPrefs("[Skins]\nSkinName=Bare\n");
    qenSkinPrefsGroup* skin = Group();
    ASSERT_EQ(skin->GetSkinName(), "Bare");
    EXPECT_EQ(skin->GetToolbarOptions().red, 120);
    EXPECT_EQ(skin->GetToolbarOptions().green, 120);
    EXPECT_EQ(skin->GetToolbarOptions().blue, 120);
    EXPECT_EQ(skin->GetToolbarOptions().pressEffect, 0);
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(skin->IsElementEnabled(n), 0) << n;
    EXPECT_EQ(skin->IsElementEnabled(9), 1) << "a skin is in use all the same";
    EXPECT_EQ(skin->GetSkinType(5).skinType, 1);
}

TEST_F(SkinPrefsTest, TheIconSetReloadsTheSkinWithItsFolder) {
    Skin("Blue", kEverything);
    UserPrefs("[Skins]\nSkinName=Blue\nIconsName=Modern\n");
    qenSkinPrefsGroup* skin = Group();
    // The icon set picks the folder: "Modern" leads to "Default" and "Classic" to "Classic".
    EXPECT_EQ(skin->GetIconFolderName(), "Default");
    EXPECT_EQ(pictures_.clears, 0) << "loading over no skin rebuilds nothing";
    skin->SetIconsName("Classic", true);
    // SetSkinName takes a string it can write to: a name that cannot be used comes back as "None",
    // as seen with gone below.
    std::string name = "Blue";
    // The name is unchanged, but the icon set is not, so the skin is read again. The two calls
    // together ask for one rebuild.
    skin->SetSkinName(name, true);
    EXPECT_EQ(skin->GetIconFolderName(), "Classic");
    EXPECT_EQ(pictures_.clears, 1);
    EXPECT_EQ(pictures_.prebuilds, 1);
    skin->SetIconsName("Modern", true);
    skin->SetSkinName(name, true);
    EXPECT_EQ(skin->GetIconFolderName(), "Default");
    // The same name again changes nothing.
    skin->SetSkinName(name, true);
    // One rebuild for "Classic" and one for "Modern"; the repeated call adds none.
    EXPECT_EQ(pictures_.clears, 2);
    // A skin whose file has gone becomes "None", without a rebuild.
    std::string gone = "Gone";
    skin->SetSkinName(gone, true);
    EXPECT_EQ(gone, "None");
    EXPECT_EQ(skin->GetSkinName(), "None");
    EXPECT_EQ(skin->IsElementEnabled(0), 0);
    EXPECT_EQ(pictures_.clears, 2);
    // Without a skin, another icon set leaves the name "None".
    skin->SetIconsName("Classic", true);
    EXPECT_EQ(skin->GetSkinName(), "None");
    EXPECT_EQ(skin->IsElementEnabled(9), 0);
}

TEST_F(SkinPrefsTest, TheFirstSaveWritesBothNamesLaterOnlyChanges) {
    Skin("Blue", kEverything);
    qenSkinPrefsGroup* skin = Group();
    // Neither file names a skin or an icon set, yet the first save writes both names. PressEffect,
    // still at its default, is left out.
    skin->Save();
    {
        IniFile user(User("Environ/zdPrefs.ini"), false);
        // "?" is no value the group would write, so getting it back means that the key is missing.
        EXPECT_EQ(user.GetString("Skins", "SkinName", std::string("?")), "None");
        EXPECT_EQ(user.GetString("Skins", "IconsName", std::string("?")), "Classic");
        EXPECT_EQ(user.GetString("Skins", "PressEffect", std::string("?")), "?");
    }
    // Emptying the section on disk makes the next writes visible: a key found there later must
    // come from a later Save.
    UserPrefs("[Skins]\n");
    EXPECT_EQ(skin->Save(), 0) << "nothing changed since";
    std::string name = "Blue";
    skin->SetSkinName(name, true);
    skin->SetPressEffect(true);
    // Save returns the number of keys written, here SkinName and PressEffect. IconsName was not
    // changed and stays missing from the emptied section.
    EXPECT_EQ(skin->Save(), 2);
    IniFile user(User("Environ/zdPrefs.ini"), false);
    EXPECT_EQ(user.GetString("Skins", "SkinName", std::string("?")), "Blue");
    EXPECT_EQ(user.GetString("Skins", "IconsName", std::string("?")), "?");
    EXPECT_TRUE(user.GetBOOL("Skins", "PressEffect", false));
}

TEST_F(SkinPrefsTest, PressEffectFromTheFactoryThenTheUser) {
    Factory("[Skins]\nPressEffect=TRUE\n");
    EXPECT_TRUE(Group()->GetPressEffect());
    // The factory file keeps its TRUE, so the FALSE read by the new store shows the user file
    // winning.
    PREFS_DestroyStore();
    UserPrefs("[Skins]\nPressEffect=FALSE\n");
    EXPECT_FALSE(Group()->GetPressEffect());
}

TEST_F(SkinPrefsTest, TheBuiltInLook) {
    qenSkinPrefsGroup* skin = Group();
    // Fills the options and records with no skin file present. The results differ from those of a
    // loaded skin: the key colour's blue is 255 here and 243 there, for example.
    skin->ApplyBuiltInSkin();
    EXPECT_EQ(skin->GetToolbarOptions().red, 117);
    EXPECT_EQ(skin->GetToolbarOptions().blue, 143);
    EXPECT_EQ(skin->GetSkinType(1).value, 30002);
    EXPECT_EQ(skin->GetSkinType(4).keyBlue, 255);
    EXPECT_TRUE(skin->GetSkinType(4).horzSeparate);
    EXPECT_DOUBLE_EQ(skin->GetSkinType(4).bg[0], 0.0);
    EXPECT_DOUBLE_EQ(skin->GetSkinType(6).fg[1], 1.05);
    EXPECT_EQ(skin->GetSkinType(8).skinType, 0);
}

}  // namespace

namespace {

// The two skins the program ships load whole: every element skinned, their border colour and
// the button pictures beside them.
TEST_F(SkinPrefsTest, TheShippedSkinsLoad) {
    struct Case {
        const char* name;
        int red, green, blue;
        const char* face;
    } cases[] = {{"Blue", 38, 72, 140, "BlueButton.bmp"}, {"Graphite", 52, 54, 60, "GraphiteButton.bmp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string from = zdtest::SourceDir() + "/data/Environ/Skins/";
        // The skin is copied from the source tree into the test tree. Should it not open, the copy
        // is empty, and the colours below fail to match because missing options read as 120.
        std::ifstream in(from + c.name + ".ini");
        std::stringstream text;
        text << in.rdbuf();
        Skin(c.name, text.str());
        PREFS_DestroyStore();
        UserPrefs(std::string("[Skins]\nSkinName=") + c.name + "\n");
        qenSkinPrefsGroup* skin = Group();
        ASSERT_EQ(skin->GetSkinName(), c.name);
        EXPECT_EQ(skin->GetToolbarOptions().red, c.red);
        EXPECT_EQ(skin->GetToolbarOptions().green, c.green);
        EXPECT_EQ(skin->GetToolbarOptions().blue, c.blue);
        // Runs to 9 to cover both the nine elements and the question whether a skin is in use.
        for (int n = 0; n <= 9; ++n)
            EXPECT_EQ(skin->IsElementEnabled(n), 1) << n;
        EXPECT_EQ(skin->GetSkinType(0).skinType, 3);
        EXPECT_EQ(skin->GetSkinType(0).bitmapFile, c.face);
        // The picture is looked up in the source tree, since only the ini file was copied.
        std::ifstream picture(from + c.name + "/Other/" + c.face, std::ios::binary);
        // Zeroed, so that a missing or empty picture compares unequal to "BM", the first two bytes
        // of a BMP file.
        char magic[2] = {};
        picture.read(magic, 2);
        EXPECT_EQ(std::string(magic, 2), "BM") << "the picture beside the skin";
    }
}

}  // namespace
