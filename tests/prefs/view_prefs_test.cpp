// The colour, display and selection groups: their keys over the two files, what Save writes,
// the background picture they own, the per-type display defaults and edge colours, and the
// alpha values they hand to the drawing layer (through a recording view link).
#include "base/app_tree_fixture.h"
#include "base/ini_file.h"
#include "common/test_support.h"
#include "prefs/color_prefs_group.h"
#include "prefs/display_prefs_group.h"
#include "prefs/prefs_store.h"
#include "prefs/prefs_view_link.h"
#include "prefs/select_prefs_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zdtest::ReadFileBytes;

// Exercises the colour, display and selection groups on a store fitted with two recorders, one for
// what the drawing layer is told and one that hands out counted pictures. The usual path is to put
// the files, call Recreate() so that a new store reads them, change values through the setters and
// call Save(). Results are then read from the groups, the recorders or the bytes of the user file.
// The colour getters show a change at once, while the display answers by entity type wait for
// Save().
class RecordingViews : public PrefsViewLink {
public:
    // A null colour asks for a redraw that keeps the back colour. It is counted but adds nothing
    // to backColours, so the two kinds of call can be told apart.
    void InvalidateDrawWindow(const RGB8* back) override {
        ++invalidated;
        if (back)
            backColours.push_back(*back);
    }
    // The percentage is a transparency: 0 gives alpha 255 and 100 gives 0. The cast cuts off the
    // fraction, so 50 gives 127, not 128.
    void SetSelectedAlpha(float percent) override {
        alphaB = static_cast<uint8_t>((1.0f - percent / 100.0f) * 255.0f);
    }
    uint8_t SelectedAlpha() const override { return alphaB; }
    void SetPlaneAlpha(float percent) override { planePercents.push_back(percent); }
    int16_t DrawingMode() const override { return mode; }

    int invalidated = 0;
    std::vector<RGB8> backColours;
    // The selection group derives its starting transparency from this value when the user file
    // gives none.
    uint8_t alphaB = 128;
    std::vector<float> planePercents;
    // Tests set the mode directly; the edge colour rules depend on it.
    int16_t mode = 1;
};

// Hands out pictures that count themselves, so a test can tell from alive whether the group has
// freed what it was given.
class CountingPictures : public BackgroundPictureFiles {
public:
    class Counted : public BackgroundPicture {
    public:
        // The counter belongs to the enclosing recorder, which therefore has to outlive each
        // picture it hands out.
        Counted(int* alive, bool failed) : alive_(alive), failed_(failed) { ++*alive_; }
        ~Counted() override { --*alive_; }
        // There is no image behind the object; the tests ask only whether the group still holds
        // one.
        PictClass* Picture() const override { return nullptr; }
        bool LoadFailed() const override { return failed_; }

    private:
        int* alive_;
        bool failed_;
    };
    int16_t FixTextureFileName(const std::string& name, int16_t folder) override {
        // Notes name and folder as "name@folder", so one comparison checks both.
        fixed.push_back(name + "@" + std::to_string(folder));
        return 1;
    }
    std::unique_ptr<BackgroundPicture> Load(const std::string& path) override {
        loaded.push_back(path);
        // A path with "bad" in it still yields an object, one that reports a failed load. It is up
        // to the group to notice that and let it go.
        return std::make_unique<Counted>(&alive, path.find("bad") != std::string::npos);
    }
    std::vector<std::string> fixed, loaded;
    int alive = 0;
};

class ViewPrefsTest : public zdtest::AppTreeTest {
protected:
    void SetUp() override {
        AppTreeTest::SetUp();
        // The old store goes before the recorders are installed, so the next one created works
        // with them from its start.
        PREFS_DestroyStore();
        viewsBefore_ = PREFS_InstallViewLink(&views_);
        picturesBefore_ = PREFS_InstallPictureFiles(&pictures_);
    }
    void TearDown() override {
        // The store must go first: a picture it still owns counts itself down in pictures_ when it
        // is destroyed.
        PREFS_DestroyStore();
        PREFS_InstallPictureFiles(picturesBefore_);
        PREFS_InstallViewLink(viewsBefore_);
        AppTreeTest::TearDown();
    }
    std::string UserFile() const { return User("Environ/zdPrefs.ini"); }
    std::string FactoryFile() const { return Tree("Environ/zdFactoryPrefs.ini"); }
    void Recreate() {
        PREFS_DestroyStore();
        ResetIniFileDocuments();
        PREFS_CreateStore();
    }
    // Returns the bytes on disk, not parsed keys, so tests can compare whole contents and sizes.
    std::string UserBytes() {
        ResetIniFileDocuments();
        return ReadFileBytes(UserFile());
    }
    // These return references into the current store. Recreate() ends their life, so tests call
    // the accessors anew instead of keeping the result.
    qenColorPrefsGroup& Colours() { return *gPrefsStore->ColorGroup(); }
    qenDisplayPrefsGroup& Display() { return *gPrefsStore->DisplayGroup(); }
    qenSelectPrefsGroup& Select() { return *gPrefsStore->SelectGroup(); }

    RecordingViews views_;
    CountingPictures pictures_;
    PrefsViewLink* viewsBefore_ = nullptr;
    BackgroundPictureFiles* picturesBefore_ = nullptr;
};

bool Same(const RGB8& a, const RGB8& b) { return a.Equals(b) != 0; }

// ---- colours -------------------------------------------------------------------------------

TEST_F(ViewPrefsTest, ColoursOfEmptyFilesAndTheUserFileBeforeTheFactoryOne) {
    Recreate();
    EXPECT_TRUE(Same(*Colours().GetForeground(), RGB8(0, 0, 0)));
    EXPECT_TRUE(Same(*Colours().GetBackground(), RGB8(255, 255, 255)));
    RGB8 top, bottom;
    Colours().GetGradientColors(&top, &bottom);
    EXPECT_TRUE(Same(bottom, RGB8(0, 64, 128)));
    EXPECT_EQ(Colours().IsGradientEnabled(), 1);
    EXPECT_EQ(Colours().IsBackgroundImageEnabled(), 0);
    // A flat background: both gradient colours; the pointer shows every later value.
    const RGB8* shown = Colours().GetBackground();
    Colours().SetBackground(RGB8(9, 8, 7));
    Colours().GetGradientColors(&top, &bottom);
    EXPECT_TRUE(Same(top, RGB8(9, 8, 7)) && Same(bottom, RGB8(9, 8, 7)));
    EXPECT_TRUE(Same(*shown, RGB8(9, 8, 7)));

    // The user's colour wins; the factory one only where the user file lacks it. The
    // gradient switch runs the plain chain, the picture keys ignore the factory file.
    Put(FactoryFile(), "[Colors]\nForeground=10,20,30\nBackground=40,50,60\n"
                       "Enable_Gradient=FALSE\nEnable Background Image=TRUE\n"
                       "Background Image=factory.bmp\n");
    Put(UserFile(), "[Colors]\nForeground=70,80,90\n");
    Recreate();
    EXPECT_TRUE(Same(*Colours().GetForeground(), RGB8(70, 80, 90)));
    EXPECT_TRUE(Same(*Colours().GetBackground(), RGB8(40, 50, 60)));
    EXPECT_EQ(Colours().IsGradientEnabled(), 0);
    EXPECT_EQ(Colours().IsBackgroundImageEnabled(), 0);
    EXPECT_EQ(Colours().GetBackgroundImageFile(), "");
}

TEST_F(ViewPrefsTest, ColourSaveWritesPairsAndRedrawsTheDrawingWindow) {
    Recreate();
    // With the version already in the file, the next save has nothing left to write and can be
    // compared byte for byte.
    Colours().Save();  // the version only
    const std::string first = UserBytes();
    views_.invalidated = 0;
    Colours().Save();
    EXPECT_EQ(UserBytes(), first) << "nothing changed, nothing written";
    EXPECT_EQ(views_.invalidated, 0);

    RGB8 top;
    // Either colour may be left out by passing null.
    Colours().GetGradientColors(&top, nullptr);
    // The top colour is handed back unchanged and only the bottom one is new. Both keys are
    // written all the same, since the two are saved as a pair, and the drawing window is given the
    // top one, white.
    Colours().SetGradientColors(top, RGB8(2, 100, 3));
    Colours().Save();
    std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("Background=255,255,255"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Background2=2,100,3"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("Foreground"), std::string::npos) << bytes;
    ASSERT_EQ(views_.backColours.size(), 1u);
    EXPECT_TRUE(Same(views_.backColours[0], RGB8(255, 255, 255)));

    // Only the gradient switch: redrawn without a new back colour.
    Colours().SetGradientEnabled(0);
    Colours().Save();
    // One redraw for the gradient colours and one for the switch.
    EXPECT_EQ(views_.invalidated, 2);
    EXPECT_EQ(views_.backColours.size(), 1u);

    // The picture switch on with no file: "TRUE" and an empty name, no picture.
    Colours().SetBackgroundImageEnabled(1);
    Colours().Save();
    bytes = UserBytes();
    EXPECT_NE(bytes.find("Enable Background Image=TRUE"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("Background Image="), std::string::npos) << bytes;
    EXPECT_EQ(Colours().GetBackgroundImage(), nullptr);
    EXPECT_TRUE(pictures_.loaded.empty());
}

TEST_F(ViewPrefsTest, TheBackgroundPictureIsOwnedFreedBeforeEachReloadAndNamedWhole) {
    Recreate();
    const std::string longName = std::string(31, 'p') + ".png";  // 35 characters
    Colours().SetBackgroundImageEnabled(1);
    Colours().SetBackgroundImageFile(longName);
    Colours().Save();
    ASSERT_NE(Colours().GetBackgroundImage(), nullptr);
    EXPECT_EQ(pictures_.alive, 1);
    ASSERT_FALSE(pictures_.fixed.empty());
    EXPECT_EQ(pictures_.fixed.back(), longName + "@12") << "resolved in the textures folder";
    // Another choice frees the old picture first; a picture that does not load leaves none.
    Colours().SetBackgroundImageFile("bad.bmp");
    Colours().Save();
    EXPECT_EQ(Colours().GetBackgroundImage(), nullptr);
    // After the failed load, alive is 0, so both the earlier picture and the failed object have
    // been freed.
    EXPECT_EQ(pictures_.alive, 0);
    // A kind that is no picture is not loaded at all.
    Colours().SetBackgroundImageFile("scan.pcx");
    Colours().Save();
    // The last path loaded is still that of bad.bmp: the extension is checked before anything is
    // loaded.
    EXPECT_EQ(pictures_.loaded.back().find("scan.pcx"), std::string::npos);
    // The long name survives the files.
    Colours().SetBackgroundImageFile(longName);
    Colours().Save();
    // The save before this has loaded the long-named picture again, so the count of 0 below shows
    // the old store freeing it. The new store takes the name from the file.
    Recreate();
    EXPECT_EQ(Colours().GetBackgroundImageFile(), longName);
    EXPECT_EQ(Colours().GetBackgroundImage(), nullptr) << "Load reads no picture";
    EXPECT_EQ(pictures_.alive, 0) << "the old store's picture went with it";
}

TEST(ImageFileNameTest, ExtensionsComparedOverFourCharactersFiveForTarga) {
    // Case does not matter, and neither does text after the compared part: "a.jpegx" and
    // "b.tiffany" pass. "a.jp" is too short to match, and in "dir.v2/x.bmp" the dot of the folder
    // is not taken for the extension.
    const struct {
        const char* name;
        int want;
    } cases[] = {{"a.JPG", 1},     {"a.jpegx", 1}, {"a.targa", 1}, {"a.pcx", 0},
                 {"noext", 0},     {"b.tiffany", 1}, {"c.Png", 1},  {"dir.v2/x.bmp", 1},
                 {"", 0},          {"a.jp", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(PREFS_IsImageFileName(c.name), c.want) << c.name;
}

// ---- display -------------------------------------------------------------------------------

TEST_F(ViewPrefsTest, DisplayDefaultsByTypeFromTheSavedValues) {
    Put(UserFile(), "[Display]\nCurve_Resolution=4\nSurface_IsoU=3\nSolid_IsoV=6\n"
                    "Surface_TransparentByDefault=TRUE\nSPTransparency=33.7\n");
    Recreate();
    // Types 1, 9 and 17 take the curve resolution of 4, while the others keep the default of 2.
    // Type 15 takes the surface values and type 4 the solid ones. 0x104 is answered like 4, its
    // low byte. Solids are the only kind here that is not transparent by default.
    const struct {
        int16_t type;
        int resolution, isoU, isoV, transparent;
    } cases[] = {
        {1, 4, 0, 0, 1},  {9, 4, 0, 0, 1},  {17, 4, 0, 0, 1}, {13, 2, 0, 0, 1}, {8, 2, 0, 0, 1},
        {15, 2, 3, 0, 1}, {4, 2, 0, 6, 0},  {3, 2, 0, 0, 1},  {0x104, 2, 0, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Display().GetResolution(c.type), c.resolution);
        EXPECT_EQ(Display().GetModeForType(c.type), c.resolution);
        EXPECT_EQ(Display().GetIsoU(c.type), c.isoU);
        EXPECT_EQ(Display().GetIsoV(c.type), c.isoV);
        EXPECT_EQ(Display().GetSilhouetteForType(c.type), 2);
        EXPECT_EQ(Display().IsTransparentByDefault(c.type), c.transparent);
    }
    ASSERT_FALSE(views_.planePercents.empty());
    EXPECT_FLOAT_EQ(views_.planePercents.back(), 33.7f) << "handed to the plane alpha";
    // The current values wait for Save.
    DisplayKindPrefs curve = Display().GetKind(qenDisplayPrefsGroup::kCurve);
    curve.resolution = 5;
    Display().SetKind(qenDisplayPrefsGroup::kCurve, curve);
    EXPECT_EQ(Display().GetResolution(1), 4);
    Display().Save();
    EXPECT_EQ(Display().GetResolution(1), 5);
}

TEST_F(ViewPrefsTest, EdgeColourByDrawingModeTypeAndEdgeMode) {
    Put(UserFile(), "[Colors]\nForeground=10,20,30\nBackground=4,5,6\n"
                    "[Display]\nSurface_EdgeMode=0\nSolid_EdgeMode=3\nSolid_EdgeColor=0,0,255\n");
    Recreate();
    // The preset colour matches no expected result, so it shows whether GetEntityColor wrote to
    // its output.
    const RGB8 pen(200, 100, 50), preset(9, 9, 9);
    // In mode 3, type 15 has edge mode 0 and takes the foreground, 10,20,30. Type 4 has edge mode
    // 3 and takes its own Solid_EdgeColor, 0,0,255. In the line modes the caller's pen is used
    // whatever the edge mode says.
    const struct {
        int16_t mode, type;
        int answer;
        RGB8 want;
    } cases[] = {
        {1, 1, 1, pen},      {7, 4, 1, pen},      {12, 15, 1, pen},       // line modes: the pen
        {3, 1, 0, preset},                                                // a line shaded: no answer
        {3, 15, 1, RGB8(10, 20, 30)}, {3, 3, 1, RGB8(10, 20, 30)},              // surfaces and meshes
        {6, 4, 1, RGB8(0, 0, 255)},                                       // solids: the edge colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.type));
        // The mode is asked of the view link when a colour is wanted, so the same store can serve
        // every row.
        views_.mode = c.mode;
        RGB8 out = preset;
        EXPECT_EQ(Display().GetEntityColor(c.type, pen, &out), c.answer);
        EXPECT_TRUE(Same(out, c.want));
    }
    // The foreground followed without a restart.
    views_.mode = 3;
    // The display group uses the colour group's current foreground, so no Save is needed in
    // between.
    Colours().SetForeground(RGB8(7, 7, 7));
    RGB8 out = preset;
    Display().GetEntityColor(15, pen, &out);
    EXPECT_TRUE(Same(out, RGB8(7, 7, 7)));
    // An edge mode outside the four answers 1 and leaves the colour as preset.
    Put(UserFile(), "[Display]\nSurface_EdgeMode=5\n");
    Recreate();
    out = preset;
    EXPECT_EQ(Display().GetEntityColor(15, pen, &out), 1);
    EXPECT_TRUE(Same(out, preset));
}

TEST_F(ViewPrefsTest, OnlyTheChangedDisplayKeyIsWritten) {
    Recreate();
    // Gets the version key into the file beforehand, so that the size check below sees one added
    // line and nothing else.
    Display().Save();
    const std::string before = UserBytes();
    DisplayKindPrefs solid = Display().GetKind(qenDisplayPrefsGroup::kSolid);
    solid.edgeColor = RGB8(0, 0, 255);
    Display().SetKind(qenDisplayPrefsGroup::kSolid, solid);
    EXPECT_EQ(Display().Save(), 1);
    const std::string after = UserBytes();
    EXPECT_NE(after.find("Solid_EdgeColor=0,0,255"), std::string::npos) << after;
    // The line "Solid_EdgeColor=0,0,255" has 23 characters and ends in CR and LF, so the file must
    // grow by exactly 25 bytes.
    EXPECT_EQ(after.size(), before.size() + std::string("Solid_EdgeColor=0,0,255\r\n").size());
}

// The moving frames' faces-only switch: off by default, the drawing reads the saved value (a
// change waits for Save), and Save writes it where the next start finds it.
TEST_F(ViewPrefsTest, FacesOnlyWhileMovingIsKeptOverAStart) {
    Recreate();
    EXPECT_FALSE(Display().FacesOnlyWhileMoving());
    EXPECT_FALSE(PREFS_FacesOnlyWhileMoving());
    // Two values are in play: GetFacesOnlyWhileMoving gives the current one, and
    // PREFS_FacesOnlyWhileMoving the saved one that drawing uses.
    Display().SetFacesOnlyWhileMoving(true);
    EXPECT_TRUE(Display().GetFacesOnlyWhileMoving());
    EXPECT_FALSE(PREFS_FacesOnlyWhileMoving()) << "not saved yet";
    EXPECT_EQ(Display().Save(), 1);
    EXPECT_TRUE(PREFS_FacesOnlyWhileMoving());
    EXPECT_NE(UserBytes().find("MovingFacesOnly=TRUE"), std::string::npos) << UserBytes();
    Recreate();
    EXPECT_TRUE(Display().GetFacesOnlyWhileMoving());
    EXPECT_TRUE(PREFS_FacesOnlyWhileMoving());
    // Going back to the default must be written too; otherwise the TRUE in the file would return
    // at the next start.
    Display().SetFacesOnlyWhileMoving(false);
    Display().Save();
    Recreate();
    EXPECT_FALSE(PREFS_FacesOnlyWhileMoving());
}

// ---- selection -----------------------------------------------------------------------------

TEST_F(ViewPrefsTest, SelectionDefaultsLimitsAndTheSecondAlpha) {
    Recreate();
    EXPECT_TRUE(Same(Select().GetSelectColor(), RGB8(255, 0, 0)));
    EXPECT_EQ(Select().GetAmbPopup(), 1);
    EXPECT_EQ(Select().GetEntireExtents(), 1);
    EXPECT_EQ(Select().GetNameTracking(), 1);
    EXPECT_EQ(Select().GetPickBoxSize(), 8);
    EXPECT_EQ(Select().GetSelectSize(), 1);
    // Taken from the link's alpha of 128: 128 * 100 / 255 is about 50.196 percent.
    EXPECT_NEAR(Select().GetSelectTransparency(), 128 * 100.0 / 255, 1e-9);
    // The same percentage is handed back to the link. In exact arithmetic it would give 127, but
    // the float result lies just below that and is cut to 126.
    EXPECT_EQ(views_.alphaB, 126) << "single precision, truncated";

    // The pick limit is held between 16 and 100, so 1 becomes 16 and 250 becomes 100. The select
    // limit of 20 becomes 10, and a missing one is 4. Values within the range, 30 and 3, pass
    // unchanged.
    const struct {
        const char* text;
        int pick, select;
    } limits[] = {{"MaxPickSize=1\nMaxSelectSize=20\n", 16, 10},
                  {"MaxPickSize=250\n", 100, 4},
                  {"MaxPickSize=30\nMaxSelectSize=3\n", 30, 3}};
    for (const auto& c : limits) {
        Put(UserFile(), std::string("[Select]\n") + c.text);
        Recreate();
        EXPECT_EQ(Select().MaxPickSize(), c.pick) << c.text;
        EXPECT_EQ(Select().MaxSelectSize(), c.select) << c.text;
    }

    // The user's colour wins over the factory's; a hand-written NameTracking goes back out as
    // it came in; the limits are never written.
    Put(FactoryFile(), "[Select]\nSelectColor=0,0,200\n");
    Put(UserFile(), "[Select]\nSelectColor=0,200,0\nNameTracking=FALSE\nMaxPickSize=30\n");
    Recreate();
    EXPECT_TRUE(Same(Select().GetSelectColor(), RGB8(0, 200, 0)));
    // Makes Save write values nobody has changed. Even so, no MaxSelectSize may appear, and the
    // MaxPickSize line is the one put there above.
    Select().forceWrite = true;
    Select().Save();
    const std::string bytes = UserBytes();
    EXPECT_NE(bytes.find("NameTracking=FALSE"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("MaxPickSize=30"), std::string::npos) << "kept as it was" << bytes;
    EXPECT_EQ(bytes.find("MaxSelectSize"), std::string::npos) << bytes;
}

}  // namespace
