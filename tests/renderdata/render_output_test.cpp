// Rendering a world into its targets: the image holder, image files, the progress reports and
// the timer, the execution's default lights, clipping and crop window, and the refusal of a
// render asked for while one runs.
#include "renderdata/render_world.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "base/istring.h"
#include "base/log.h"
#include "common/ui/fake_clock.h"
#include "math/pt3d.h"
#include "raytrace/li_driver.h"
#include "raytrace/li_image.h"
#include "raytrace/li_render.h"
#include "raytrace/li_state.h"
#include "raytrace/li_system.h"
#include "renderdata/lw_image.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/shader_classes.h"

#include <FreeImage.h>  // after the window layer's types, whose TRUE and FALSE it defines
#include "renderdata_fixture.h"

namespace zdtest {
namespace {

// Log appender that keeps the bare text of a record and ignores both the formatter and the level,
// so the tests search messages without any layout around them. The vector belongs to the fixture
// and must outlive the sink that holds this object.
class Lines : public Log::IAppender {
public:
    explicit Lines(std::vector<std::string>* lines) : lines_(lines) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { lines_->push_back(record.text); }

private:
    std::vector<std::string>* lines_;
};

// What the interface would do during a render, recorded; and, when asked, a second render from
// inside the status report (as a timer or a paint would) or Escape.
class Hooks : public RenderUiHooks {
public:
    // The text and the thread are recorded before the nested render is tried. A later status
    // overwrites nestedResult, so a test sees the answer to the last attempt. Without both nested
    // and world set, this just records.
    void ShowRenderStatus(const char* text) override {
        statuses.push_back(text);
        threads.push_back(std::this_thread::get_id());
        if (nested && world)
            nestedResult = world->RenderToImage(*nested);
    }
    // The answer stays the same for as long as a test leaves the flag set, so a render that asks
    // late is still told to stop.
    bool CancelRequested() override { return cancel; }
    // The values are kept in order, so a test can require exactly {1, 0}: raised once, then
    // lowered once.
    void SetRenderBusy(int16_t on) override { busy.push_back(on); }
    std::vector<int16_t> busy;
    void EnableLastImage(int16_t enabled) override { lastImage = enabled; }
    std::vector<std::string> statuses;
    // Filled without a lock, which relies on status reports arriving on the thread that asked for
    // the render. ShadowCastersLeadTheListAndReportsComeOnTheCallingThread checks that.
    std::vector<std::thread::id> threads;
    RenderWorld* world = nullptr;
    LwImage* nested = nullptr;
    // Starts at -1 because 0 is the answer of a refused render and 1 that of a finished one, so
    // "never tried" stays distinct.
    int16_t nestedResult = -1;
    bool cancel = false;
    // Starts at -1 so that an EnableLastImage(0) call can be told from no call.
    int16_t lastImage = -1;
};

// Searches for a substring within single lines. An empty list gives false, so a negative check
// also passes when nothing was logged, and tests pair it with a positive one.
bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos)
            return true;
    return false;
}

// Fixture that gives a test a fresh renderer, a compiled string table, a clock moved by hand,
// captured log lines and recorded interface hooks. The process-wide hooks, clock and log sink
// point into this object, so TearDown has to detach them before the members are destroyed.
class Output : public RenderData {
protected:
    void SetUp() override {
        RenderData::SetUp();
        // Ends the renderer left by an earlier test and clears the world state with it.
        // AFailedRenderLogsItsCodeInDecimalAndHexadecimal depends on this, as it needs a renderer
        // without a current driver.
        rt::LiSystemTerminate();
        RENDER_ResetWorldState();
        journal_ = root_.path().string() + "/journal.txt";
        // Written before the world exists, so its first render already finds the journal switched
        // on and pointed at the file that Journal() reads.
        WriteFile(RENDER_IniPath(), "[LightWorks]\nDeviceConfig=isa=sse2\nJournalFileIsOn=TRUE\nJournalFileName=" +
                                        journal_ + "\n");
        const std::string tree = root_.path().string() + "/program/Strings/win/";
        std::filesystem::create_directories(tree);
        // The table has to be compiled before it can be loaded. If either assertion fails, SetUp
        // returns here, the test body is skipped and TearDown still runs, with world_ empty and
        // before_ null.
        ASSERT_TRUE(IString_CompileFile(SourceDir() + "/data/Strings/win/Master_Strings_English USA",
                                        tree + "Strings_English USA.lng", root_.path().string() + "/report")
                        .compiled);
        ASSERT_TRUE(IString_LoadTable());
        plat::SetClock(&clock_);
        LogManager::Instance().AddSink(new Log::Sink(new Lines(&log_), new Log::LineFormatter));
        // The hooks in place before are kept so that TearDown can put them back.
        before_ = RENDER_SetUiHooks(&hooks_);
        world_ = std::make_unique<RenderWorld>();
        hooks_.world = world_.get();
    }
    // The world goes first, while the hooks, the clock and the strings it may use are still in
    // place. The base class comes last because the steps before it undo what was set up on top of
    // it.
    void TearDown() override {
        world_.reset();
        RENDER_SetUiHooks(before_);
        // Removes the fake clock, which is a member and dies with the fixture.
        plat::SetClock(nullptr);
        IString_UnloadTable();
        LogManager::Reset();  // the sink writes into this fixture's lines
        RenderData::TearDown();
    }
    // The ini documents are reset before the file is replaced, so settings read earlier do not
    // stand in for the new text. The old content is dropped whole: a caller that wants to keep a
    // key has to write it again.
    static void WriteFile(const std::string& path, const std::string& text) {
        ResetIniFileDocuments();
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::trunc) << text;
    }
    // Gives an empty string when the journal does not exist, so a search in it then ends in npos
    // instead of an error.
    std::string Journal() const {
        std::ifstream in(journal_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A sphere of radius 2 at the origin seen from 10 along z, parallel.
    void Scene(double size = 8.0) {
        world_->AddSphere(Pt3D(0, 0, 0), 2.0, 0, flags_);
        world_->SetViewPoints(DPt3D{0, 0, 10}, DPt3D{0, 0, 0}, DPt3D{0, 1, 0});
        // Kind 2 is the parallel view and kind 1 the perspective one, as the clipping cases use
        // them.
        world_->SetViewKind(2);
        // With the default of 8 the sphere, 4 across, leaves background in the corners. With 2 it
        // covers the whole picture.
        world_->SetParallelSize(size);
        // A test that needs a particular render code sets renderMode after calling this, since the
        // value would be overwritten here.
        world_->renderMode = -1;
    }
    // The buffer starts at zero, so a pixel that GetPixel does not fill reads as 0, the same as
    // the black background.
    static uint8_t Red(const LwImage& image, int x, int y) {
        uint8_t rgb[3] = {};
        image.GetPixel(x, y, rgb);
        return rgb[0];
    }

    ui::FakeClock clock_;
    std::vector<std::string> log_;
    Hooks hooks_;
    RenderUiHooks* before_ = nullptr;
    std::string journal_;
    // Held by pointer so that SetUp can make the world after the hooks and the clock are in place,
    // and TearDown can destroy it before they are taken away.
    std::unique_ptr<RenderWorld> world_;
    RenderPrimitiveFlags flags_;
};

// Covers the holder without any rendering: sizes from rectangles, an empty holder, the drawn size,
// coordinate checks, copying and a grey image.
TEST_F(Output, ImageHolderSizesAndPixels) {
    struct Case {
        LwImageRect rect;
        int32_t width, height;
    };
    // Both corners belong to the rectangle, so the width is right - left + 1: 5 to 5 gives 1 and 0
    // to 639 gives 640. For 5 to 4 the width is 0, and the height is then reported as 0 too,
    // although the rows 0 to 9 would make 10.
    for (const Case& c : {Case{{5, 0, 4, 9}, 0, 0}, Case{{5, 0, 5, 9}, 1, 10}, Case{{0, 0, 639, 479}, 640, 480}}) {
        LwImage image(c.rect);
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.IsValid(), c.width > 0);
        image.Release();
    }
    LwImage empty;
    EXPECT_EQ(empty.Allocate(0, 10), 1) << "the image object stays, without data";
    EXPECT_FALSE(empty.IsValid());
    // Without data the pixel call answers 0 and writes nothing, the same answer as for a
    // coordinate outside the picture.
    EXPECT_EQ(empty.SetPixel(0, 0, 1, 2, 3), 0);
    empty.Release();

    LwImage wide(200, 100);
    int32_t w = 0, h = 0;
    // With the flag at 1 the proportions are kept: 200 by 100 into a square of 100 is scaled by
    // 0.5, giving 100 by 50. With 0 the picture is stretched to the rectangle, so the height
    // becomes 100.
    LwImage::DrawnSize(wide, {0, 0, 99, 99}, 1, &w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    LwImage::DrawnSize(wide, {0, 0, 99, 99}, 0, &w, &h);
    EXPECT_EQ(h, 100);
    // Pixel calls check the coordinates.
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{200, 0}, std::pair{0, 100}, std::pair{0, -1}})
        EXPECT_EQ(wide.SetPixel(x, y, 1, 2, 3), 0) << x << "," << y;
    // The last valid pixel, one step inside the limits of 200 and 100 that were refused just
    // above.
    EXPECT_EQ(wide.SetPixel(199, 99, 10, 20, 30), 1);
    uint16_t r = 0, g = 0, b = 0;
    // The components come back in 16-bit variables but keep their 8-bit values; they are not
    // scaled up.
    EXPECT_EQ(wide.GetPixelRGB(199, 99, &r, &g, &b), 1);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));

    // The copy has the pixels as they were, whatever becomes of the source.
    LwImage copy;
    copy.Assign(wide);
    wide.SetPixel(199, 99, 99, 99, 99);
    wide.Release();
    EXPECT_EQ(copy.GetWidth(), 200);
    EXPECT_EQ(Red(copy, 199, 99), 10);
    copy.Release();

    LwImage grey;
    ASSERT_EQ(grey.Allocate(4, 4, 8), 1);
    EXPECT_EQ(grey.SetPixel(1, 2, 10, 20, 30), 1);
    // Starts at 1 so that the zeros expected below must have been written by GetPixel. An 8-bit
    // image stores the first component, 10, and returns it in the first byte with 0 in the other
    // two.
    uint8_t rgb[3] = {1, 1, 1};
    grey.GetPixel(1, 2, rgb);
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{10, 0, 0}));
    grey.Release();
}

// Checks the world's output settings and then the timer arithmetic, with the fake clock supplying
// exact times.
TEST_F(Output, OutputSettingsAndTimer) {
    world_->SetOutputType(21);
    // Type 24 is not taken over: outputType stays 21 although the call answers 1, so the field
    // tells which type is in force and the return value does not.
    EXPECT_EQ(world_->SetOutputType(24), 1);
    EXPECT_EQ(world_->outputType, 21);
    // A type without a driver of its own falls back to the BMP driver's name.
    EXPECT_STREQ(RENDER_DriverNameForType(24, nullptr, 0), "lidrvbmp");
    char small[6];
    // The returned name is complete whatever the buffer's size. The copy is cut to 5 characters
    // plus the terminating zero in the 6 bytes given.
    EXPECT_STREQ(RENDER_DriverNameForType(12, small, sizeof small), "lidrvps");
    EXPECT_STREQ(small, "lidrv");
    EXPECT_EQ(world_->SetOutputFileName(nullptr), 0);
    // A name that is too long is cut to 255 characters and still accepted, whereas a null name is
    // refused with 0.
    EXPECT_EQ(world_->SetOutputFileName(std::string(300, 'a').c_str()), 1);
    EXPECT_EQ(world_->outputFileName.size(), 255u);

    world_->RestartTimer(nullptr, nullptr, nullptr);
    clock_.Advance(3723 * 1000);  // 1:02:03
    uint32_t h = 0, m = 0, s = 0;
    // 3723 seconds are 1 * 3600 + 2 * 60 + 3, so the parts are 1, 2 and 3 while the return value
    // holds the whole time in seconds.
    EXPECT_NEAR(world_->GetElapsedTime(&h, &m, &s), 3723.0, 0.05);
    EXPECT_EQ((std::vector<uint32_t>{h, m, s}), (std::vector<uint32_t>{1, 2, 3}));
    // The rest is estimated from the time so far as elapsed * (100 - percent) / percent. At 50 %
    // that is 3723 * 50 / 50, the same as the elapsed time.
    EXPECT_NEAR(world_->GetRemainingTime(50.0, nullptr, nullptr, nullptr), 3723.0, 0.05);
    // The three parts still hold 1, 2 and 3 from above, so the zero sum below shows that they are
    // written even when nothing remains.
    EXPECT_EQ(world_->GetRemainingTime(100.0, &h, &m, &s), 0.0);
    EXPECT_EQ(h + m + s, 0u);
    EXPECT_NEAR(world_->GetRemainingTime(0.0, nullptr, nullptr, nullptr), 0.0, 1e-9) << "0 % counts as done";
    // Restarting returns the time measured up to now and then begins again from zero, which the
    // next line confirms.
    EXPECT_NEAR(world_->RestartTimer(nullptr, nullptr, nullptr), 3723.0, 0.05);
    EXPECT_NEAR(world_->GetElapsedTime(nullptr, nullptr, nullptr), 0.0, 1e-9);
}

// Renders first into an empty holder, which must fail and leave a trace in the journal, then into
// a real one, and checks the picture, the default lights, the frame counters and the final status.
TEST_F(Output, RenderIntoAnImageHolder) {
    Scene();
    LwImage none;
    EXPECT_EQ(world_->RenderToImage(none), 0);
    const std::string journal = Journal();
    const size_t begin = journal.find("# BEGIN: RenderToImage()");
    const size_t error = journal.find("# ERROR: NIL == GetSysImagePtr()");
    const size_t end = journal.find("# END: RenderToImage()");
    ASSERT_NE(begin, std::string::npos);
    // npos is the largest size_t, so a missing error line fails error < end. A missing end line
    // would pass that comparison and therefore needs its own check.
    EXPECT_TRUE(begin < error && error < end && end != std::string::npos);

    LwImage image(64, 48);
    ASSERT_EQ(world_->RenderToImage(image), 1);
    EXPECT_GT(Red(image, 32, 24), 0) << "the sphere is lit at the centre";
    EXPECT_EQ(Red(image, 1, 1), 0) << "the corner sees the background";
    EXPECT_EQ(hooks_.lastImage, 0) << "the last image is the window's";
    EXPECT_EQ(world_->outputType, 19) << "restored after the render";
    // No lights of its own: three distant lights of 0.4 and an ambient one of 0.2.
    ASSERT_EQ(world_->Lights().size(), 4u);
    const char* const kinds[] = {"distant", "distant", "distant", "ambient"};
    const double intensities[] = {0.4, 0.4, 0.4, 0.2};
    // The order matters as well as the values: the three distant lights come first and the ambient
    // one last.
    for (size_t i = 0; i < 4; ++i) {
        char name[32] = {};
        world_->Lights()[i]->GetShaderName(name, sizeof name);
        EXPECT_STREQ(name, kinds[i]);
        double value = 0;
        world_->Lights()[i]->GetArgAsDouble("intensity", &value);
        EXPECT_NEAR(value, intensities[i], 1e-6);
    }
    Pt3D third;
    world_->Lights()[2]->GetArgPoint("location", &third);
    EXPECT_EQ((std::vector<double>{third.x, third.y, third.z}), (std::vector<double>{-9.0, -9.0, 9.0}));
    // A still render counts frame 1 of 1 and logs its time.
    EXPECT_EQ(RENDER_FrameCounter(), 1);
    EXPECT_EQ(RENDER_JobFrames(), 1);
    ASSERT_FALSE(hooks_.statuses.empty());
    // rfind with position 0 tests for a prefix, so further text may follow. The times are exactly
    // zero because nothing moves the fake clock during the render.
    EXPECT_EQ(hooks_.statuses.back().rfind("Frame: 1/1...100.00%  Elapsed: 00:00:00  Remaining: 00:00:00", 0), 0u)
        << hooks_.statuses.back();
    EXPECT_TRUE(Contains(log_, "Render finished in: 00:00:00"));
    image.Release();
}

// Checks the crop on the pixels themselves, then the crop settings read from the ini file on the
// renderer's view, and last the clipping distances on whether the sphere is seen.
TEST_F(Output, CropWindowAndClipping) {
    Scene(2.0);  // the sphere fills the picture
    LwImage image(640, 480);
    // The value 1 marks a pixel as untouched. As the sphere covers the view, a rendered pixel gets
    // a shaded value in its place.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            image.SetPixel(x, y, 1, 1, 1);
    // The order is left, right, top, bottom, counted inward from the edges. The last column is 640
    // - 1 - 20 = 619 and the last row 480 - 1 - 40 = 439.
    const uint32_t insets[4] = {10, 20, 30, 40};
    world_->SetCropInsets(insets);
    ASSERT_EQ(world_->RenderToImage(image), 1);
    // The window {10, 619, 30, 439} is rendered; outside it the pixels stay.
    struct Probe {
        int x, y;
        bool rendered;
    };
    // One probe on either side of each of the four edges, so a window that is off by a single
    // pixel fails.
    for (const Probe& p : {Probe{9, 200, false}, Probe{10, 200, true}, Probe{619, 200, true}, Probe{620, 200, false},
                           Probe{300, 29, false}, Probe{300, 30, true}, Probe{300, 439, true}, Probe{300, 440, false}})
        EXPECT_EQ(Red(image, p.x, p.y) != 1, p.rendered) << p.x << "," << p.y;
    world_->SetCropInsets(nullptr);

    // The crop of a render to a file: "DoCrop" TRUE with its insets, zero insets the whole
    // picture; without "DoCrop" the crop stays off.
    struct FileCrop {
        const char* section;
        int16_t cropped;
        rt::detail::View window;
    };
    // Fills just the four bounds, in the order left, right, top, bottom; the remaining members of
    // the view are not compared.
    const auto window = [](int32_t l, int32_t r, int32_t t, int32_t b) {
        rt::detail::View v;
        v.sub[0] = l, v.sub[1] = r, v.sub[2] = t, v.sub[3] = b;
        return v;
    };
    for (const FileCrop& c :
         {FileCrop{"[ToFile]\nDoCrop=TRUE\nLeftInset=10\nRightInset=20\nTopInset=30\nBottomInset=40\n", 1,
                   window(10, 619, 30, 439)},
          FileCrop{"[ToFile]\nDoCrop=TRUE\n", 1, window(0, 639, 0, 479)},
          FileCrop{"[ToFile]\nLeftInset=10\n", 0, window(0, 639, 0, 479)}}) {
        // Replaces the whole ini file, so the device setting is repeated here, while the journal
        // keys are gone for the rest of this test.
        WriteFile(RENDER_IniPath(), std::string("[LightWorks]\nDeviceConfig=isa=sse2\n") + c.section);
        // Takes away the crop of the previous case, so that what is found afterwards comes from
        // LoadFileCrop.
        world_->SetCropInsets(nullptr);
        EXPECT_EQ(world_->LoadFileCrop(), c.cropped) << c.section;
        ASSERT_EQ(world_->RenderToImage(image), 1);
        // The renderer's view is looked at after a render, because that is when the world's crop
        // is handed to it.
        const rt::detail::View& view = rt::detail::Sys().view;
        EXPECT_EQ(view.subImage, c.cropped != 0) << c.section;
        // The third case has its crop off, so its bounds are not compared. There, subImage being
        // false is the whole check.
        if (c.cropped) {
            EXPECT_EQ(std::vector<int32_t>(view.sub, view.sub + 4), std::vector<int32_t>(c.window.sub, c.window.sub + 4))
                << c.section;
        }
    }
    // The clipping cases below look at the centre of a full picture, so no crop may remain.
    world_->SetCropInsets(nullptr);

    // Clipping: near = far and a perspective near below 1 clip automatically.
    struct Clip {
        int16_t perspective;
        double nearD, farD;
        bool seen;
    };
    // With automatic clipping off, the distances given in the cases count, except where the values
    // themselves bring it back.
    world_->Settings().autoClip = 0;
    // From 10 away the sphere of radius 2 lies between the distances 8 and 12. A range of 1 to 5
    // ends before it and shows nothing, while 5 to 20 contains it. The perspective near of 0.5
    // clips automatically in spite of the far distance of 5, but 1.0 is not below 1 and is used as
    // given.
    for (const Clip& c : {Clip{0, 1.0, 1.0, true}, Clip{0, 1.0, 5.0, false}, Clip{1, 0.5, 5.0, true},
                          Clip{1, 1.0, 5.0, false}, Clip{0, 5.0, 20.0, true}}) {
        world_->SetViewKind(c.perspective ? 1 : 2);
        world_->Settings().clipNear = c.nearD;
        world_->Settings().clipFar = c.farD;
        LwImage small(32, 32);
        ASSERT_EQ(world_->RenderToImage(small), 1);
        EXPECT_EQ(Red(small, 16, 16) > 0, c.seen) << c.perspective << " " << c.nearD << "-" << c.farD;
        small.Release();
    }
    image.Release();
}

// The image texts: kept by the world (64 characters each), given to the renderer and written
// by the files that take texts: a JPEG comment of two lines and the PostScript file's title
// lines (a line break typed into a text ends no comment there); a BMP
// file is the same with or without them.
TEST_F(Output, ImageTextsAreWrittenIntoTheFilesThatTakeThem) {
    world_->SetImageText1("Bracket, rev. B");
    // The part before the x's is 15 characters long, so the text has 95 and is cut to 64, leaving
    // 49 of the 80 x's.
    world_->SetImageText2(("drawn\nshowpage " + std::string(80, 'x')).c_str());
    EXPECT_STREQ(world_->GetImageText1(nullptr, 0), "Bracket, rev. B");
    char small[8] = "unset";
    // Eight bytes hold the 7 letters of "Bracket" and the terminating zero.
    EXPECT_STREQ(world_->GetImageText1(small, sizeof small), "Bracket");
    // The stored text keeps its line break. It becomes a space when a file is written, which is
    // why oneLine below is spelled differently.
    const std::string second = "drawn\nshowpage " + std::string(64 - 15, 'x');
    EXPECT_EQ(std::string(world_->GetImageText2(nullptr, 0)), second);
    Scene();
    // A render to a file takes its size from these two fields. The PostScript bounding box of 16
    // by 8 repeats them.
    world_->outputWidth = 16;
    world_->outputHeight = 8;
    const std::string folder = root_.path().string() + "/texts/";
    std::filesystem::create_directories(folder);
    const std::string oneLine = "drawn showpage " + std::string(64 - 15, 'x');
    // Returns an empty string when the file does not load or lacks the tag. The value is copied
    // before the bitmap is unloaded, because the tag's memory belongs to the bitmap.
    const auto readTag = [](const std::string& path, FREE_IMAGE_FORMAT format, FREE_IMAGE_MDMODEL model,
                            const char* key) {
        FIBITMAP* dib = FreeImage_Load(format, path.c_str(), 0);
        std::string value;
        FITAG* tag = nullptr;
        if (dib && FreeImage_GetMetadata(model, dib, key, &tag) && tag)
            value = static_cast<const char*>(FreeImage_GetTagValue(tag));
        if (dib)
            FreeImage_Unload(dib);
        return value;
    };
    world_->outputType = 22;
    ASSERT_EQ(world_->SetOutputFileName((folder + "a.jpg").c_str()), 1);
    ASSERT_EQ(world_->RenderToFile(), 1);
    EXPECT_EQ(readTag(folder + "a.jpg", FIF_JPEG, FIMD_COMMENTS, "Comment"),
              "Bracket, rev. B\n" + oneLine);
    world_->outputType = 12;
    ASSERT_EQ(world_->SetOutputFileName((folder + "a.ps").c_str()), 1);
    ASSERT_EQ(world_->RenderToFile(), 1);
    std::ifstream in(folder + "a.ps", std::ios::binary);
    const std::string ps((std::istreambuf_iterator<char>(in)), {});
    // The line break inside the second text has to become a space: on a line of its own,
    // "showpage" would leave the comment and be executed as a PostScript operator. The expected
    // text stops at gsave, so the picture data is not compared.
    const std::string golden = "%!PS-Adobe-3.0\n%%Creator: Zandor renderer\n%%BoundingBox: 0 0 16 8\n"
                               "%%LanguageLevel: 2\n%%Pages: 1\n%%Title: Bracket, rev. B\n%%+ " +
                               oneLine + "\n%%EndComments\n%%Page: 1 1\ngsave\n";
    EXPECT_EQ(ps.substr(0, golden.size()), golden);
    // A BMP file takes no texts: the same bytes with or without them.
    world_->outputType = 19;
    ASSERT_EQ(world_->SetOutputFileName((folder + "with.bmp").c_str()), 1);
    ASSERT_EQ(world_->RenderToFile(), 1);
    // A null pointer clears the text just as an empty string does, and reading it gives "" and not
    // null.
    world_->SetImageText1(nullptr);
    world_->SetImageText2("");
    EXPECT_STREQ(world_->GetImageText1(nullptr, 0), "");
    ASSERT_EQ(world_->SetOutputFileName((folder + "without.bmp").c_str()), 1);
    ASSERT_EQ(world_->RenderToFile(), 1);
    // Both files are compared as binary, so a text stored anywhere in the BMP would show as a
    // difference.
    std::ifstream a(folder + "with.bmp", std::ios::binary), b(folder + "without.bmp", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(a)), {}),
              std::string((std::istreambuf_iterator<char>(b)), {}));
}

// Renders the scene once into memory as the reference, then writes it in several formats and
// compares what is read back. Afterwards come an unlisted type, a type without a driver, and
// PostScript.
TEST_F(Output, ImageFilesReadBack) {
    Scene();
    world_->outputWidth = 48;
    world_->outputHeight = 32;
    LwImage memory(48, 32);
    ASSERT_EQ(world_->RenderToImage(memory), 1);
    const std::string folder = root_.path().string() + "/out/";
    std::filesystem::create_directories(folder);
    struct Case {
        int16_t type;
        const char* name;
        bool exact;
    };
    for (const Case& c : {Case{19, "a.bmp", true}, Case{20, "a.tga", true}, Case{21, "a.tif", true},
                          Case{22, "a.jpg", false}}) {
        world_->outputType = c.type;
        ASSERT_EQ(world_->SetOutputFileName((folder + c.name).c_str()), 1);
        ASSERT_EQ(world_->RenderToFile(), 1) << c.name;
        LwImage back((folder + c.name).c_str());
        // The size must be right before the pixel loops run, as they use the reference's 48 by 32
        // coordinates for both images.
        ASSERT_EQ(back.GetWidth(), 48) << c.name;
        ASSERT_EQ(back.GetHeight(), 32);
        // The largest difference over the three components of the whole picture. BMP, TGA and TIFF
        // must give 0; JPEG loses detail and is allowed up to 24.
        int worst = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 48; ++x) {
                uint8_t a[3], b[3];
                memory.GetPixel(x, y, a);
                back.GetPixel(x, y, b);
                for (int k = 0; k < 3; ++k)
                    worst = std::max(worst, std::abs(a[k] - b[k]));
            }
        EXPECT_LE(worst, c.exact ? 0 : 24) << c.name;
        back.Release();
    }
    // A type outside the table writes a BMP file; the renderer's own format has no driver.
    world_->outputType = 5;
    world_->SetOutputFileName((folder + "other").c_str());
    ASSERT_EQ(world_->RenderToFile(), 1);
    std::ifstream other(folder + "other", std::ios::binary);
    char magic[2] = {};
    other.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    world_->outputType = 23;
    world_->SetOutputFileName((folder + "a.lwi").c_str());
    // The failed render must not leave an empty file behind either, which the next line checks.
    EXPECT_EQ(world_->RenderToFile(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "a.lwi"));
    // PostScript, drawn back by Ghostscript.
    world_->outputType = 12;
    world_->SetOutputFileName((folder + "a.ps").c_str());
    ASSERT_EQ(world_->RenderToFile(), 1);
    const std::string png = folder + "ps.png";
    // A resolution of 72 makes one PostScript point one pixel. The quotes keep a folder name with
    // spaces in one piece, and a machine without gs on its path fails the assertion below.
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -o '" + png + "' '" + folder +
                                "a.ps' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    LwImage page(png.c_str());
    ASSERT_TRUE(page.IsValid());
    memory.Release();
    page.Release();
}

// Calls the progress callback by hand and checks the log lines it writes. With no application
// world there is none for the callback to report on, so the log is the evidence.
TEST_F(Output, ProgressReports) {
    RenderWorld* world = world_.get();
    RENDER_StartJob(1);
    world->RestartTimer(nullptr, nullptr, nullptr);
    // The report code packs the module from bit 16, the process from bit 8 and the kind of report
    // below them. The shifts bind tighter than the bitwise or, so no parentheses are needed.
    const uint32_t progress = rt::kLiModuleRenderer << 16 | rt::kLiProcessRender << 8 | rt::kLiReportProgress | 1;
    // Through the world being rendered only; here the only world is asked directly.
    ASSERT_EQ(RENDER_RenderingWorld(), nullptr) << "no application world in this suite";
    // A progress report may come without a value. It is then logged as a tick.
    RENDER_ProgressCallback(progress, nullptr);
    EXPECT_TRUE(Contains(log_, "Main PROGRESS: Mod(")) ;
    EXPECT_TRUE(Contains(log_, " TICK"));
    rt::LiValue start = rt::LiValue::Text("tiles");
    // This code leaves out the process and the low 1, and the line logged for it begins with "Sub"
    // where the one above begins with "Main". The text value appears in brackets.
    RENDER_ProgressCallback(rt::kLiModuleRenderer << 16 | rt::kLiReportStart, &start);
    EXPECT_TRUE(Contains(log_, "Sub START: Mod(")) ;
    EXPECT_TRUE(Contains(log_, ": [tiles]"));
}

// Feeds percentages to the callback at chosen times and counts the statuses shown. No rendering
// takes place.
TEST_F(Output, StatusAtMostOnceASecond) {
    // Reports of the application's world, the clock moved by the test.
    RENDER_CreateAppWorld();
    RenderWorld* world = RENDER_AppWorld();
    ASSERT_EQ(RENDER_RenderingWorld(), world);
    RENDER_StartJob(1);
    world->RestartTimer(nullptr, nullptr, nullptr);
    const uint32_t progress = rt::kLiModuleRenderer << 16 | rt::kLiProcessRender << 8 | rt::kLiReportProgress | 1;
    struct Step {
        uint64_t advanceMs;
        double percent;
        size_t shown;
    };
    // The times add up to 0, 0, 500, 1100, 1200 and 1200 ms. The first report is shown, and the
    // next one at 1100, more than a second later. The one at 1200 comes too soon, but 100 % is
    // shown regardless of the time.
    for (const Step& step : {Step{0, 10.0, 1}, Step{0, 20.0, 1}, Step{500, 50.0, 1}, Step{600, 60.0, 2},
                             Step{100, 70.0, 2}, Step{0, 100.0, 3}}) {
        clock_.Advance(step.advanceMs);
        const rt::LiValue value = rt::LiValue::Double(step.percent);
        // An answer of 0 lets the renderer go on; a stop would be kLiStopped.
        EXPECT_EQ(RENDER_ProgressCallback(progress, &value), 0u);
        EXPECT_EQ(hooks_.statuses.size(), step.shown) << step.percent;
    }
    EXPECT_EQ(RENDER_FrameCounter(), 1);
    // At 1.1 seconds and 60 % the rest is 1.1 * 40 / 60 = 0.73 seconds, which is shown as 1.
    EXPECT_NE(hooks_.statuses[1].find("60.00%  Elapsed: 00:00:01  Remaining: 00:00:01"), std::string::npos)
        << hooks_.statuses[1];
    // The application world is global and must go before the next test, as ProgressReports
    // requires that there is none.
    RENDER_DestroyAppWorld();
}

// First lets the status hook ask for a second render, which must be refused without harming the
// first. Then it lets the cancel hook stop a long render, and checks what the log says.
TEST_F(Output, EscapeStopsAndANestedRenderIsRefused) {
    Scene();
    LwImage inner(16, 16);
    hooks_.nested = &inner;
    LwImage image(64, 64);
    // The outer render still succeeds: the refusal concerns just the inner call, whose image is
    // not the one being drawn.
    EXPECT_EQ(world_->RenderToImage(image), 1);
    EXPECT_EQ(hooks_.nestedResult, 0) << "the render asked for from a progress report";
    EXPECT_TRUE(Contains(log_, "refused"));
    EXPECT_FALSE(RENDER_IsRendering());
    // The second part is about stopping alone, so its status reports must not ask for further
    // renders.
    hooks_.nested = nullptr;

    // Escape waiting: the frame report answers "stop". The renderer asks it between slices of
    // 50 ms, so the render is made long enough to reach one (one thread, a large picture).
    log_.clear();
    hooks_.cancel = true;
    // Asked directly, outside any render, the frame report already turns the hook's answer into
    // the renderer's stop code.
    EXPECT_EQ(RENDER_MovieFrameProgress(0, nullptr), rt::kLiStopped);
    rt::LiValue one;
    one.type = rt::kLiUInt32;
    one.u = 1;
    ASSERT_EQ(rt::LiControlSet(rt::kLiControlThreads, one), rt::kLiOk);
    // A smaller view enlarges the sphere, so more of the pixels need shading and the render takes
    // longer.
    world_->SetParallelSize(3.0);
    LwImage large(1600, 1600);
    EXPECT_EQ(world_->RenderToImage(large), 0);
    large.Release();
    EXPECT_TRUE(Contains(log_, "The render was stopped"));
    EXPECT_FALSE(Contains(log_, "Lightworks Error")) << "a stop is reported by its text alone";
    inner.Release();
    image.Release();
}

// Calls Render directly, without the image or file that would bring a driver with it, to force an
// error from the renderer itself.
TEST_F(Output, AFailedRenderLogsItsCodeInDecimalAndHexadecimal) {
    Scene();
    // No driver is current yet: the renderer answers that it has nothing to render with.
    ASSERT_EQ(rt::LiDriverGet(), 0u);
    EXPECT_EQ(world_->Render(nullptr, 16, 16, 1, 1), 0);
    // Both forms show the same number: 0x20000000 is 536870912, and 9 more makes 536870921.
    EXPECT_TRUE(Contains(log_, "Lightworks Error: 536870921 (0x20000009)"));
    EXPECT_FALSE(Contains(log_, "The render was stopped"));
    // The rendering flag must also fall on the failing path, otherwise later renders would be
    // refused as nested.
    EXPECT_FALSE(RENDER_IsRendering());
}

// Copies the raw bytes so that two pictures can be compared as a whole. It needs a valid image
// with three bytes per pixel and rows without padding. The cast makes the product a size_t before
// it can exceed an int.
std::vector<uint8_t> Pixels(const LwImage& image) {
    const uint8_t* data = rt::LiImageData(image.GetImage());
    return std::vector<uint8_t>(data, data + static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3);
}

// Counts lines and not occurrences: a line that holds the part twice counts once.
size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const std::string& line : lines)
        n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

// Follows the interactive object through creation, reuse, replacement and end, and compares the
// interactive style with the photo-realistic one. The pictures of the two codes are kept so that
// the repeated run can be held against them.
TEST_F(Output, InteractiveObjectPerCodeAndTheStyleRunAgain) {
    // Nothing rendered yet: no style to run again.
    EXPECT_EQ(world_->ExecuteRenderStyle(), 0);
    EXPECT_TRUE(hooks_.busy.empty());

    // One object per code: the same code keeps it, another replaces it.
    EXPECT_EQ(world_->StartInteractive(9), 1);
    const rt::LiHandle first = world_->interactiveObject;
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(rt::detail::Sys().iir) << "made current";
    EXPECT_EQ(world_->StartInteractive(9), 0);
    EXPECT_EQ(world_->interactiveObject, first);
    EXPECT_EQ(world_->StartInteractive(10), 1);
    EXPECT_NE(world_->interactiveObject, first);
    EXPECT_EQ(world_->interactiveCode, 10);
    EXPECT_EQ(rt::LiIIRObjectSet(first), rt::kLiBadHandle) << "the first object was destroyed";

    // Code 10 renders through the interactive style: a coarse pass and the full picture, each
    // with its own start report; the photo-realistic code 4 of the same settings has one.
    Scene();
    struct Case {
        int32_t code;
        size_t passes;
    };
    std::vector<std::vector<uint8_t>> pictures;
    for (const Case& c : {Case{4, 1}, Case{10, 2}}) {
        // Log and flags are cleared for each code, so the counts below belong to one render alone.
        log_.clear();
        hooks_.busy.clear();
        world_->renderMode = c.code;
        LwImage image(64, 64);
        ASSERT_EQ(world_->RenderToImage(image), 1) << c.code;
        EXPECT_EQ(Count(log_, "START: "), c.passes) << c.code;
        EXPECT_EQ(hooks_.busy, (std::vector<int16_t>{1, 0})) << "the rendering flag around the render";
        uint32_t classCode = 0;
        const char* prototype = nullptr;
        ASSERT_EQ(rt::LiShaderEnquire(world_->styleShader, &classCode, &prototype, nullptr, nullptr), rt::kLiOk);
        EXPECT_STREQ(prototype, c.code == 10 ? "IIR" : "photorealistic");
        pictures.push_back(Pixels(image));
        image.Release();
    }
    EXPECT_EQ(pictures[0], pictures[1]) << "the interactive style ends in the same picture";

    // The style runs again into the current driver, the rendering flag raised meanwhile.
    LwImage again(64, 64);
    ASSERT_EQ(world_->RenderToImage(again), 1);
    // The picture is blanked to zero, 64 * 64 * 3 bytes, so that it can match the earlier one only
    // if ExecuteRenderStyle draws it again.
    std::fill(rt::LiImageData(again.GetImage()), rt::LiImageData(again.GetImage()) + 64 * 64 * 3, uint8_t{0});
    log_.clear();
    hooks_.busy.clear();
    EXPECT_EQ(world_->ExecuteRenderStyle(), 1);
    EXPECT_EQ(hooks_.busy, (std::vector<int16_t>{1, 0}));
    EXPECT_EQ(Count(log_, "START: "), 2u);
    EXPECT_EQ(Pixels(again), pictures[1]);
    EXPECT_FALSE(RENDER_IsRendering());
    again.Release();

    world_->EndInteractive();
    EXPECT_EQ(world_->interactiveOn, 0);
    EXPECT_FALSE(rt::detail::Sys().iir);
    // Code 10 was the last one used, so without EndInteractive this call would keep the object and
    // answer 0.
    EXPECT_EQ(world_->StartInteractive(10), 1) << "made again after the end";
}

// Checks the sorting on its own first, then the list the renderer really received, with shadows on
// and off, and the thread of the status reports.
TEST_F(Output, ShadowCastersLeadTheListAndReportsComeOnTheCallingThread) {
    RenderPrimitiveFlags casting, notCasting, backdrop;
    notCasting.castShadows = 0;
    backdrop.backdrop = 1;
    // The added order is non-caster, caster, backdrop, caster, so the casters stand at 1 and 3 and
    // have to be moved to lead the list.
    world_->AddSphere(Pt3D(-3, 0, 0), 1.0, 0, notCasting);
    world_->AddSphere(Pt3D(0, 0, 0), 1.0, 0, casting);
    world_->AddSphere(Pt3D(3, 0, 0), 1.0, 0, backdrop);
    world_->AddSphere(Pt3D(0, 3, 0), 1.0, 0, casting);
    const std::vector<rt::LiHandle> added = world_->Primitives();
    ASSERT_EQ(added.size(), 4u);
    std::vector<rt::LiHandle> sorted = added;
    // Sorts in place and returns the number of casters. The backdrop is not counted although its
    // castShadows was left at the default.
    EXPECT_EQ(RenderWorld::SortPrimitivesForShadows(sorted), 2);
    // Compared as a set, because the order among the casters themselves is left open.
    EXPECT_EQ(std::set<rt::LiHandle>(sorted.begin(), sorted.begin() + 2), (std::set<rt::LiHandle>{added[1], added[3]}));

    // The renderer's list: the casters first with shadows on, the world's order without.
    world_->SetViewPoints(DPt3D{0, 0, 10}, DPt3D{0, 0, 0}, DPt3D{0, 1, 0});
    world_->SetViewKind(2);
    world_->SetParallelSize(10.0);
    world_->renderMode = -1;
    // Finds the handle of a renderer object by comparing pointers with the objects behind the
    // added handles. A result of 0 means the object is none of them and fails the comparison
    // below.
    const auto handleOf = [&](const rt::detail::PrimitiveObject* p) {
        for (rt::LiHandle h : added)
            if (rt::detail::Sys().handles.Get<rt::detail::PrimitiveObject>(h, rt::detail::Kind::Primitive).get() == p)
                return h;
        return rt::LiHandle{0};
    };
    for (int16_t shadows : {1, 0}) {
        world_->Settings().allowShadows = shadows;
        hooks_.threads.clear();
        LwImage image(32, 32);
        ASSERT_EQ(world_->RenderToImage(image), 1);
        image.Release();
        // The renderer keeps its primitive list after the render, so the order can still be read
        // when the image has been released.
        ASSERT_TRUE(rt::detail::Sys().primitives);
        std::vector<rt::LiHandle> order;
        for (const auto& p : rt::detail::Sys().primitives->primitives)
            order.push_back(handleOf(p.get()));
        ASSERT_EQ(order.size(), 4u);
        if (shadows)
            EXPECT_EQ(std::set<rt::LiHandle>(order.begin(), order.begin() + 2),
                      (std::set<rt::LiHandle>{added[1], added[3]}));
        else
            EXPECT_EQ(order, added);
        ASSERT_FALSE(hooks_.threads.empty());
        for (const std::thread::id& id : hooks_.threads)
            EXPECT_EQ(id, std::this_thread::get_id()) << "a status from a worker";
    }
}

}  // namespace
}  // namespace zdtest
