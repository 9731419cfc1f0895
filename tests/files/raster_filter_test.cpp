// The raster image import filter: where the picture lies for each pair of placement options,
// the format list's file types and note, the settings, and the import's answers and undo step
// for a readable picture, an unreadable file, a cancelled question and a raised break flag.
#include "model/model_test_support.h"

#include <cmath>
#include <string>

#include "base/file_spec.h"
#include "base/ini_file.h"
#include "base/log.h"
#include "common/scripted_alerts.h"
#include "common/test_support.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "drafting/pict_class.h"
#include "drafting/pict_images.h"
#include "files/file_progress.h"
#include "files/filters/raster_filter.h"
#include "filter_fakes.h"
#include "views/view_class.h"
#include "views/view_env.h"

namespace zdtest {
namespace {

// A top view at exactly 50 %: 384 pixels show 8 units at 96 pixels an inch, the model origin
// in the middle of the window (pixel 192, 192).
void MakeHalfScaleTopView(ViewClass* view) {
    // One unit is 384 / 8 = 48 pixels. The depth of -1000 to 1000 leaves room for the plane at z =
    // 2.
    view->SetPixelRect(0, 0, 384, 384);
    view->SetViewWindow(-4, -4, -1000, 4, 4, 1000);
}

struct Pixel {
    double x, y;
};
// The corner tests compare in pixels, so the expected places follow from the image size and the
// scale; fractions are kept because the checks allow a difference of just 1e-6.
Pixel OnScreen(const ViewClass& view, const Pt3D& p) {
    Pixel px{};
    view.WorldToPixelF(p.x, p.y, p.z, &px.x, &px.y);
    return px;
}

class RasterCornersTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        MakeHalfScaleTopView(&view);
    }
    ViewClass view;
};

TEST_F(RasterCornersTest, EachPairOfOptionsPutsTheReferencePointWhereItBelongs) {
    ASSERT_DOUBLE_EQ(view.GetScreenScalePercent(), 50.0);
    const Pt3D planeOrigin(1, 0.5, 0);
    // The lower left corner's pixel, for a 200 x 100 image covering 100 x 50 pixels.
    struct Case {
        bool centre, atOrigin;
        Pixel lowerLeft;
    };
    const Pixel origin = OnScreen(view, Pt3D(0, 0, 0));
    // At 48 pixels a unit and with pixel y growing downwards, (1, 0.5) falls on pixel (240, 168).
    const Pixel planePixel = OnScreen(view, planeOrigin);
    ASSERT_DOUBLE_EQ(origin.x, 192);
    // Centred, the lower left corner lies half the covered size away from the reference point: 100
    // / 2 = 50 to the left and 50 / 2 = 25 down, which is plus in pixel y. atOrigin takes the
    // plane's origin as that point in place of the model's.
    const Case cases[] = {
        {false, false, origin},
        {true, false, {origin.x - 50, origin.y + 25}},
        {true, true, {planePixel.x - 50, planePixel.y + 25}},
        {false, true, planePixel},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.centre) + " " + std::to_string(k.atOrigin));
        Pt3D c[4];
        ASSERT_TRUE(FILTER_RasterCorners(view, 200, 100, k.centre, k.atOrigin, planeOrigin,
                                         Pt3D(0, 0, 1), c));
        // Lower left, upper right, upper left, lower right, all on the plane.
        const Pixel expected[4] = {k.lowerLeft,
                                   {k.lowerLeft.x + 100, k.lowerLeft.y - 50},
                                   {k.lowerLeft.x, k.lowerLeft.y - 50},
                                   {k.lowerLeft.x + 100, k.lowerLeft.y}};
        for (int i = 0; i < 4; ++i) {
            const Pixel got = OnScreen(view, c[i]);
            EXPECT_NEAR(got.x, expected[i].x, 1e-6) << i;
            EXPECT_NEAR(got.y, expected[i].y, 1e-6) << i;
            EXPECT_NEAR(c[i].z, 0.0, 1e-9) << i;
        }
    }
}

TEST_F(RasterCornersTest, AnOddScaledWidthPutsTheCentreHalfAPixelLeft) {
    // 202 pixels at 50 % cover 101.
    Pt3D c[4];
    ASSERT_TRUE(FILTER_RasterCorners(view, 202, 100, true, false, Pt3D(), Pt3D(0, 0, 1), c));
    const Pixel origin = OnScreen(view, Pt3D(0, 0, 0));
    // 101 wide, the half truncated to 50: 50 pixels left of the origin and 51 right of it.
    EXPECT_NEAR(OnScreen(view, c[0]).x, origin.x - 50, 1e-6);
    EXPECT_NEAR(OnScreen(view, c[1]).x, origin.x + 51, 1e-6);
}

TEST_F(RasterCornersTest, APlaneAboveTheOriginTakesTheCornersOntoIt) {
    // The view looks down z; the plane z = 2 lies parallel to the screen above the origin.
    Pt3D c[4];
    // atOrigin is false, yet the plane origin still matters: it fixes the plane on which the
    // corners lie, while the reference point comes from the model origin.
    ASSERT_TRUE(FILTER_RasterCorners(view, 10, 10, false, false, Pt3D(0, 0, 2), Pt3D(0, 0, 1), c));
    for (const Pt3D& p : c)
        EXPECT_NEAR(p.z, 2.0, 1e-9);
}

TEST_F(RasterCornersTest, NoScaleOrNoPixelsPlaceNothing) {
    Pt3D c[4];
    EXPECT_FALSE(FILTER_RasterCorners(view, 0, 10, false, false, Pt3D(), Pt3D(0, 0, 1), c));
    ViewClass flat;  // no pixel rectangle
    flat.SetPixelRect(0, 0, 0, 0);
    EXPECT_FALSE(FILTER_RasterCorners(flat, 10, 10, false, false, Pt3D(), Pt3D(0, 0, 1), c));
}

// Keeps the text of each record as it was logged, without the formatter. SetLevel does nothing, so
// the appender itself filters nothing out.
class KeptLog : public Log::IAppender {
public:
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { texts.push_back(record.text); }
    std::vector<std::string> texts;
};

// Answers in place of the open dialog while it lives: the constructor installs it and keeps the
// question that was there, the destructor puts that one back. Instances must therefore end in the
// reverse order of their making, as locals do.
class ScriptedQuestion : public FilterFileQuestion {
public:
    ScriptedQuestion() { before_ = FILTER_InstallFileQuestion(this); }
    ~ScriptedQuestion() override { FILTER_InstallFileQuestion(before_); }
    bool AskOpenFile(FileSpec* spec, int16_t kind) override {
        // Noted before the answer is looked at, so a cancelled question also tells which type it
        // was asked for. On cancel the spec is left as it was.
        asked = kind;
        if (answer.empty())
            return false;
        *spec = FileSpec(answer.c_str());
        return true;
    }
    std::string answer;
    int16_t asked = 0;

private:
    FilterFileQuestion* before_ = nullptr;
};

// Overrides the break query alone; the rest is ViewEnvironment's own behaviour. With raised left
// false an import is not broken off.
class BreakEnv : public ViewEnvironment {
public:
    bool BreakRaised() const override { return raised; }
    bool raised = false;
};

class RasterFilterTest : public GeiTest {
protected:
    void SetUp() override {
        GeiTest::SetUp();
        // The message box count outlives a test, so it is set back before each one.
        MSGBOX_Reset();
        page = std::make_unique<RecordingPage>(Temp().path().string() + "/zdDialogs.ini");
        MakeHalfScaleTopView(&view);
        // The import gets no view as an argument and places the picture by gCurrentView. Both this
        // pointer and the installed env refer to members of the fixture, so TearDown has to take
        // them back before those are destroyed.
        gCurrentView = &view;
        before = View_InstallEnv(&env);
    }
    void TearDown() override {
        View_InstallEnv(before);
        gCurrentView = nullptr;
        page.reset();
        GeiTest::TearDown();
    }
    std::string PathOf(const std::string& name) const { return Temp().path().string() + "/" + name; }
    // A w x h PNG, red on the left half and blue on the right.
    std::string WritePng(int32_t w, int32_t h) {
        PictRaster image;
        image.width = w;
        image.height = h;
        image.rgba.resize(size_t(w) * size_t(h) * 4);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Four bytes a pixel, row after row: in an image 64 wide, pixel (3, 1) starts at
                // (64 + 3) x 4 = 268. Green is not set because resize has already filled it with
                // 0. The casts keep the product out of 32-bit arithmetic.
                uint8_t* p = &image.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = x < w / 2 ? 255 : 0;
                p[2] = x < w / 2 ? 0 : 255;
                p[3] = 255;
            }
        const std::string path = PathOf("fixture.png");
        std::string error;
        EXPECT_TRUE(PICT_WriteImageFile(image, path.c_str(), &error)) << error;
        return path;
    }
    static std::vector<PictClass*> Pictures() {
        std::vector<PictClass*> out;
        // Deleted pictures are passed over, so an undone picture does not count even if it is
        // still in the list.
        for (EntListElement* e = DocEntities()->GetFirst(); e; e = e->GetNext())
            if (auto* p = dynamic_cast<PictClass*>(e->GetEnt()); p && !p->IsDeleted(255))
                out.push_back(p);
        return out;
    }
    RecordingOwner owner;
    std::unique_ptr<RecordingPage> page;
    ViewClass view;
    BreakEnv env;
    ViewEnvironment* before = nullptr;
};

TEST_F(RasterFilterTest, TheFormatListGivesTheOpenDialogsTypeAndTheNote) {
    qenBMPFilterC filter(&owner, page.get(), "Image");
    EXPECT_EQ(filter.BuildOptionControls(0), 0) << "export has no options";
    EXPECT_TRUE(page->made.empty());
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    // The two boxes and the list (the texts beside them are labels of the page).
    ASSERT_EQ(page->made.size(), 3u);
    for (const auto& m : page->made)
        EXPECT_TRUE(m.shown);
    EXPECT_EQ(filter.HideOptionControls(), 1);
    for (const auto& m : page->made)
        EXPECT_FALSE(m.shown);
    // Built once: a second build shows the same controls.
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    EXPECT_EQ(page->made.size(), 3u);
    EXPECT_TRUE(page->made[0].shown);
    const std::vector<std::string> items = qenBMPFilterC::FormatItems();
    ASSERT_EQ(items.size(), 29u);
    EXPECT_EQ(items.front(), "BMP");
    EXPECT_EQ(items[27], "LWI");
    // No list event has been sent yet. The same 19 is asked for in
    // FailuresAnswerZeroAndChangeNothing, where the controls are not built.
    EXPECT_EQ(filter.GetTypeId(), 19);
    struct Case {
        const char* name;
        int16_t type;
        bool note;
    };
    const Case cases[] = {{"PSD", 95, false}, {"PNG", 69, true},  {"TIFF", 79, true},
                          {"JPEG", 22, false}, {"GIF", 81, true}, {"TGA", 78, true}};
    ScriptedQuestion question;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Looked up by name, so the cases do not depend on the order of the list; a name that is
        // not found stays -1 and stops the test.
        int32_t index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == k.name)
                index = int32_t(i);
        ASSERT_GE(index, 0);
        page->Select(filter.FormatList(), index);
        // Control 1 with reason 3584 is the list's change of selection. Selecting on the page
        // alone is not enough: at the end of the test item 0 is selected, yet the type stays 66
        // because the events sent have another control or reason.
        filter.OnOptionEvent(1, 3584);
        EXPECT_EQ(filter.Format(), k.name);
        EXPECT_EQ(filter.GetTypeId(), k.type);
        EXPECT_EQ(filter.Note().empty(), !k.note);
        // The open dialog is asked for that type.
        EXPECT_EQ(filter.Import(nullptr), 0) << "cancelled";
        EXPECT_EQ(question.asked, k.type);
    }
    // LightWorks images have a type but no reader: the import says so and asks for nothing.
    page->Select(filter.FormatList(), 27);
    filter.OnOptionEvent(1, 3584);
    EXPECT_EQ(filter.GetTypeId(), 77);
    question.asked = 0;
    // Cleared so that the one box counted below comes from this import.
    MSGBOX_Reset();
    EXPECT_EQ(filter.Import(nullptr), 0);
    EXPECT_EQ(question.asked, 0);
    EXPECT_EQ(MessageBox_Count(), 1);
    EXPECT_NE(MessageBox_LastText().find("LightWorks"), std::string::npos);
    page->Select(filter.FormatList(), 28);
    filter.OnOptionEvent(1, 3584);
    EXPECT_EQ(filter.GetTypeId(), 66) << "every image type";
    // Another control or reason changes nothing.
    page->Select(filter.FormatList(), 0);
    filter.OnOptionEvent(2, 3584);
    filter.OnOptionEvent(1, 1280);
    EXPECT_EQ(filter.GetTypeId(), 66);
}

TEST_F(RasterFilterTest, NoListSelectionAsksForEveryTypeAndLogsIt) {
    auto* kept = new KeptLog;
    // Added before the list event, because a message logged earlier would not reach it.
    LogManager::Instance().AddSink(new Log::Sink(kept, new Log::LineFormatter));
    qenBMPFilterC filter(&owner, page.get(), "Image");
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    page->Select(filter.FormatList(), -1);
    filter.OnOptionEvent(1, 3584);
    // With index -1 the filter falls back to type 66, the same as for the last item of the list.
    EXPECT_EQ(filter.Format(), "NONE");
    EXPECT_TRUE(filter.Note().empty());
    EXPECT_EQ(filter.GetTypeId(), 66);
    bool logged = false;
    for (const std::string& t : kept->texts)
        logged = logged || t.find("Unsupported format specified") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(RasterFilterTest, SettingsAreOnWhenMissingAndKeptUnderTheDescription) {
    {
        // The block destroys this filter before the settings are read back, so what follows rests
        // on the file.
        qenBMPFilterC filter(&owner, page.get(), "Image");
        // Before the controls exist the options come from the (empty) settings.
        EXPECT_TRUE(filter.ImageCenter());
        EXPECT_TRUE(filter.WorkPlaneStartPoint());
        ASSERT_EQ(filter.BuildOptionControls(1), 1);
        EXPECT_TRUE(page->IsChecked(filter.CenterBox()));
        EXPECT_TRUE(page->IsChecked(filter.StartPointBox()));
        page->SetChecked(filter.CenterBox(), false);
        filter.SaveSettings();
    }
    const IniFile ini(page->SettingsFile(), false);
    // Both defaults passed here are the opposite of the expected values, so a missing key fails
    // the check instead of passing by its default.
    EXPECT_FALSE(ini.GetBOOL("Image", "ImageCenter", true));
    EXPECT_TRUE(ini.GetBOOL("Image", "WorkPlaneStartPoint", false));
    // Another description (another language) finds nothing: both on.
    RecordingPage other(page->SettingsFile());
    qenBMPFilterC translated(&owner, &other, "Bild");
    ASSERT_EQ(translated.BuildOptionControls(1), 1);
    EXPECT_TRUE(translated.ImageCenter());
    qenBMPFilterC same(&owner, &other, "Image");
    EXPECT_FALSE(same.ImageCenter()) << "read from the settings before the boxes exist";
}

TEST_F(RasterFilterTest, AMergedPictureLiesAtTheOriginsPixelAndUndoesInOneStep) {
    const std::string png = WritePng(64, 32);
    qenBMPFilterC filter(&owner, page.get(), "Image");
    // The boxes have to exist before they can be unchecked.
    ASSERT_EQ(filter.BuildOptionControls(1), 1);
    page->SetChecked(filter.CenterBox(), false);
    page->SetChecked(filter.StartPointBox(), false);
    filter.mergeOrSelection = 1;
    const FileSpec spec(png.c_str());
    ASSERT_EQ(filter.Import(&spec), 1);
    const std::vector<PictClass*> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    PictClass* p = pictures[0];
    EXPECT_EQ(p->Width(), 64);
    EXPECT_EQ(p->Height(), 32);
    ASSERT_EQ(p->NumDefPts, 4);
    // 64 x 32 at 50 %: 32 x 16 pixels up and right of the origin's pixel (192, 192).
    EXPECT_NEAR(OnScreen(view, p->Pts[0]).x, 192, 1e-6);
    EXPECT_NEAR(OnScreen(view, p->Pts[0]).y, 192, 1e-6);
    EXPECT_NEAR(OnScreen(view, p->Pts[1]).x, 224, 1e-6);
    EXPECT_NEAR(OnScreen(view, p->Pts[1]).y, 176, 1e-6);
    // The picture covers x 192 to 224 and y 176 to 192; 188 is four pixels left of its edge.
    EXPECT_TRUE(p->ContainsPixel(200, 185));
    EXPECT_FALSE(p->ContainsPixel(188, 185));
    EXPECT_EQ(MessageBox_Count(), 0);
    DocUndo()->PerformUndo(0);
    EXPECT_TRUE(Pictures().empty());
}

TEST_F(RasterFilterTest, FailuresAnswerZeroAndChangeNothing) {
    const std::string bad = PathOf("broken.png");
    WriteFileBytes(bad, "not a picture at all");
    const std::string png = WritePng(8, 8);
    qenBMPFilterC filter(&owner, page.get(), "Image");
    filter.mergeOrSelection = 1;
    // Taken before the first attempt, since a step opened by any of the three would change the
    // top.
    UndoCommand* top = DocUndo()->TopUndoCmd();

    const FileSpec broken(bad.c_str());
    // The name ends in .png but the content is no image, so the failure comes from reading and not
    // from the choice of file.
    EXPECT_EQ(filter.Import(&broken), 0);
    EXPECT_EQ(MessageBox_LastTitle(), "Error");
    EXPECT_EQ(MessageBox_LastText(), FILE_MessageText(5555));

    ScriptedQuestion question;  // no answer: cancelled
    EXPECT_EQ(filter.Import(nullptr), 0);
    EXPECT_EQ(question.asked, 19);

    // Last of the three because raised stays true. The picture itself is readable, so the 0 is due
    // to the break flag.
    env.raised = true;
    const FileSpec good(png.c_str());
    EXPECT_EQ(filter.Import(&good), 0);

    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(DocUndo()->TopUndoCmd(), top) << "no undo step opened";
    // The unreadable file accounts for the one box; a cancelled question and a break end the
    // import without a message.
    EXPECT_EQ(MessageBox_Count(), 1);
}

}  // namespace
}  // namespace zdtest
