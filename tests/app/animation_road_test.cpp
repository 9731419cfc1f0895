// Animated renders in the running program on the headless host: Animation > along a path over
// a picked line records a movie that FFmpeg reads back frame for frame; Escape between frames
// ends it with the frames so far; a sun study moves the sun and puts it back; the turntable
// movies of the active view; and without the movie writer the command only says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/movie_probe.h"
#include "common/ui/program_road.h"
#include "dialogs/render_file_dlg.h"
#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"
#include "toolkit/qen_dialog.h"
#include "curves/line_class.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "files/movie_writer.h"
#include "menus/menu_bar.h"
#include "render/render_animation.h"
#include "render/render_ui_hooks_impl.h"
#include "renderdata/render_ui_hooks.h"
#include "renderdata/render_world.h"
#include "renderdata/sun_settings.h"
#include "shell/program_flags.h"
#include "solids/primitives/prim_classes.h"
#include "views/view_class.h"

namespace zdtest {
namespace {

using namespace w32;

constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// The file question of the movie writer answered with a chosen path; counts the questions.
class PathHost : public MovieHost {
public:
    PathHost() = default;
    explicit PathHost(std::string path) : path_(std::move(path)) {}
    void SetPath(const std::string& path) { path_ = path; }
    bool AskFileName(std::string* path) override {
        ++asked;
        *path = path_;
        return true;
    }
    bool EditSettings(MovieSettings*) override { return true; }
    int asked = 0;

private:
    std::string path_;
};

// The program's hooks, with an Escape press queued once `escapeAfter` frames were rendered and
// the renderer is idle again (between two frames, as a user would press it).
class EscapeHooks : public RenderUiHooks {
public:
    void PumpQueued() override {
        Render_UiHooks().PumpQueued();
        if (!posted_ && escapeAfter > 0 && framesStarted >= escapeAfter && !RENDER_IsRendering()) {
            posted_ = true;
            PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    }
    HWND RenderWindow(int32_t* w, int32_t* h) override { return Render_UiHooks().RenderWindow(w, h); }
    void EnableLastImage(int16_t on) override {
        if (!on)
            ++framesStarted;  // every frame's render begins here
        Render_UiHooks().EnableLastImage(on);
    }
    void ShowRenderStatus(const char* text) override { Render_UiHooks().ShowRenderStatus(text); }
    bool CancelRequested() override { return Render_UiHooks().CancelRequested(); }
    int framesStarted = 0;
    int escapeAfter = 0;
    HWND window = nullptr;

private:
    bool posted_ = false;
};

class AnimationRoad : public ProgramRoadTest {
protected:
    AnimationRoad() : ProgramRoadTest(Options{.drawInModelWindow = true, .flatBackground = true}) {}
    void SetUp() override {
        ProgramRoadTest::SetUp();
        ASSERT_TRUE(road::WriteRenderIni());
        movie_ = dir.file("walk.mov");
        host_.SetPath(movie_);
    }
    void TearDown() override {
        if (hostBefore_)
            Movie_InstallHost(hostBefore_);
        QtMovie_ForceAvailable(-1);
        ProgramRoadTest::TearDown();
    }
    // A top view over a path of length 10 towards a sphere.
    void Scene() {
        gCurrentView->SetStandardOrientation(1, 0);
        gCurrentView->SetViewWindow(-12, -12, -12, 12, 12, 12);
        path_ = new LineClass(Pt3D(-10, 0, 1), Pt3D(0, 0, 1));
        auto* sphere = new SphereClass(Pt3D(6, 0, 1), 2.0);
        sphere->Header.lineStyle.SetColor(RGB8(60, 160, 220));
        for (EntData* e : {static_cast<EntData*>(path_), static_cast<EntData*>(sphere)}) {
            DocEntities()->Add(e);
            e->UpdateExtents(17);
        }
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    void Quit() {
        SetDocumentModified(true);
        QuitWithoutSaving();
    }
    void UseHost() { hostBefore_ = Movie_InstallHost(&host_); }
    // Picks the path, then answers the frame count.
    void PickPathAndFrames(const char* frames) {
        ClickOn(Pt3D(-5, 0, 1), "the path");
        driver().Advance(300).Key(VK_END);
        for (int i = 0; i < 4; ++i)
            driver().Key(VK_BACK);
        driver().Type(frames).Key(VK_RETURN);
    }
    std::string movie_;
    PathHost host_;
    MovieHost* hostBefore_ = nullptr;
    LineClass* path_ = nullptr;
};

TEST_F(AnimationRoad, AlongAPathRecordsAMovieThatFfmpegReadsBack) {
    InstallLanguage();
    int32_t windowW = 0, windowH = 0;
    WhenStarted([&] {
        Scene();
        UseHost();
        driver().OnIdle([&] {
            // The pick and the frame count are answered while the command waits for them.
            PickPathAndFrames("4");
            gMainMenuBar->RunItemCommand(Cmd(202, 1));
            RenderWorld* world = RENDER_AppWorld();
            ASSERT_NE(world, nullptr);
            windowW = world->outputWidth;
            windowH = world->outputHeight;
            EXPECT_EQ(host_.asked, 1);
            EXPECT_EQ(gSelect->GetCount(), 0);
            Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    const MovieProbe probe = ProbeMovie(movie_);
    ASSERT_TRUE(probe.opened) << movie_;
    EXPECT_EQ(probe.durations.size(), 5u) << "s = 0, 2.5, 5, 7.5 and 10";
    EXPECT_EQ(probe.width, windowW);
    EXPECT_EQ(probe.height, windowH);
    EXPECT_GT(windowW, 100);
    // The first frame looks along the path at the lit sphere: not all one colour.
    ASSERT_FALSE(probe.firstFrameRgb.empty());
    bool varied = false;
    for (size_t i = 3; i < probe.firstFrameRgb.size() && !varied; ++i)
        varied = probe.firstFrameRgb[i] != probe.firstFrameRgb[i % 3];
    EXPECT_TRUE(varied);
}

TEST_F(AnimationRoad, EscapeBetweenFramesKeepsTheFramesSoFar) {
    InstallLanguage();
    EscapeHooks hooks;
    hooks.escapeAfter = 2;
    RenderUiHooks* before = nullptr;
    WhenStarted([&] {
        Scene();
        UseHost();
        hooks.window = DocWindow();
        before = RENDER_SetUiHooks(&hooks);
        driver().OnIdle([&] {
            PickPathAndFrames("8");
            gMainMenuBar->RunItemCommand(Cmd(202, 1));
            RENDER_SetUiHooks(before);
            EXPECT_EQ(hooks.framesStarted, 2);
            Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    const MovieProbe probe = ProbeMovie(movie_);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.durations.size(), 2u);
}

TEST_F(AnimationRoad, SunStudyRendersFromOneEyeAndPutsTheSunBack) {
    InstallLanguage();
    WhenStarted([&] {
        Scene();
        UseHost();
        RenderWorld* world = RENDER_AppWorld();
        ASSERT_NE(world, nullptr);
        world->outputWidth = 48;
        world->outputHeight = 32;
        SunSettings* sun = RENU_GetModelSunSettings(1);
        ASSERT_NE(sun, nullptr);
        sun->is_on = 1;
        sun->use_time_line = 1;
        sun->year = sun->year_end = 2000;
        sun->month = sun->month_end = 6;
        sun->day = sun->day_end = 21;
        sun->hour = 8;
        sun->hour_end = 18;
        const SunSettings start = *sun;
        EXPECT_EQ(RENDER_RenderAnimation(RENDER_SunStudyCamera(Pt3D(-10, 0, 3), Pt3D(6, 0, 1), 10)), 11);
        EXPECT_EQ(sun->hour, start.hour);
        EXPECT_EQ(sun->day, start.day);
        EXPECT_EQ(sun->month, start.month);
        // A camera the renderer cannot take (eye on the target) renders with the previous one.
        CameraPath broken = RENDER_SunStudyCamera(Pt3D(-10, 0, 3), Pt3D(6, 0, 1), 2);
        broken.targets[1] = broken.eyes[1];
        EXPECT_EQ(RENDER_RenderAnimation(broken), 3);
        sun->is_on = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ProbeMovie(movie_).durations.size(), 3u);
}

TEST_F(AnimationRoad, TurntableMoviesHaveTheirStepsAsFrames) {
    InstallLanguage();
    const std::string panorama = dir.file("panorama.mov"), object = dir.file("object.mov");
    WhenStarted([&] {
        Scene();
        RenderWorld* world = RENDER_AppWorld();
        ASSERT_NE(world, nullptr);
        world->outputWidth = 40;
        world->outputHeight = 30;
        world->SetViewPoints(DPt3D{-10, 0, 3}, DPt3D{6, 0, 1}, DPt3D{0, 0, 1});
        world->panFrames = 12;
        PathHost first(panorama);
        hostBefore_ = Movie_InstallHost(&first);
        EXPECT_EQ(RENDER_RenderTurntableMovie(*world, 28), 12);
        world->panFrames = 3;
        world->tiltFrames = 2;
        PathHost second(object);
        Movie_InstallHost(&second);
        EXPECT_EQ(RENDER_RenderTurntableMovie(*world, 29), 6);
        Movie_InstallHost(hostBefore_);
        hostBefore_ = nullptr;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
    for (const auto& [file, frames] : {std::pair{panorama, 12u}, std::pair{object, 6u}}) {
        const MovieProbe probe = ProbeMovie(file);
        ASSERT_TRUE(probe.opened) << file;
        EXPECT_EQ(probe.durations.size(), frames) << file;
        EXPECT_EQ(probe.width, 40) << file;
        EXPECT_EQ(probe.height, 30) << file;
    }
}

TEST_F(AnimationRoad, PanoramicMovieOfTheActiveViewThroughTheMenu) {
    InstallLanguage();
    int32_t windowW = 0, windowH = 0;
    WhenStarted([&] {
        Scene();
        UseHost();
        driver().OnIdle([&] {
            // The Render to File dialog of the panorama: six pan steps, OK.
            driver().OnIdle([&] {
                const HWND top = Dlg_ModalTop();
                qenDialog* d = nullptr;
                ASSERT_TRUE(top && Win_GetWindowObject(top, &d) && d);
                auto* dialog = dynamic_cast<qenRenFileDlgC*>(d);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->FileKind, 28);
                qenControl* steps = d->FindControl(qenRenFileDlgC::kPanFirst + 1);
                SetWindowTextA(steps->GetSysObj(), "6");
                SendMessageA(d->GetSysObj(), WM_COMMAND,
                             MAKEWPARAM(static_cast<uint16_t>(qenRenFileDlgC::kPanFirst + 1), EN_CHANGE),
                             reinterpret_cast<LPARAM>(steps->GetSysObj()));
                SendMessageA(d->FindControl(kIdOk)->GetSysObj(), BM_CLICK, 0, 0);
                PostMessageA(top, WM_NULL, 0, 0);
            });
            gMainMenuBar->RunItemCommand(Cmd(202, 5));  // Panoramic VR
            RenderWorld* world = RENDER_AppWorld();
            ASSERT_NE(world, nullptr);
            EXPECT_EQ(world->panFrames, 6);
            windowW = world->outputWidth;
            windowH = world->outputHeight;
            EXPECT_EQ(host_.asked, 1);
            Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    const MovieProbe probe = ProbeMovie(movie_);
    ASSERT_TRUE(probe.opened) << movie_;
    EXPECT_EQ(probe.durations.size(), 6u);
    EXPECT_EQ(probe.width, windowW);
    EXPECT_EQ(probe.height, windowH);
}

TEST_F(AnimationRoad, WithoutTheMovieWriterTheMenuOnlySaysSo) {
    InstallLanguage();
    WhenStarted([&] {
        Scene();
        UseHost();
        QtMovie_ForceAvailable(0);
        for (int item : {1, 2, 3, 4, 5, 14}) {
            driver().Menu(Cmd(202, item)).Advance(300).Key(VK_RETURN);
            driver().OnIdle([&, item] {
                EXPECT_EQ(host_.asked, 0) << item;
                EXPECT_EQ(DocEntities()->Count(), 2) << item;
            });
        }
        driver().OnIdle([&] { Quit(); });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(movie_));
}


// The movie of tests/app/real_animation_road.sh: Along a Path over a line with 4 typed as the
// number of frames gives 5 frames, each of the model window's size in the real program.
TEST(AnimationRealRoad, REAL_TheRealProgramsMovieHasAFrameForEachStep) {
    const char* movie = std::getenv("ZD_ANIM_REAL_MOVIE");
    if (!movie)
        GTEST_SKIP() << "only for tests/app/real_animation_road.sh";
    const MovieProbe probe = ProbeMovie(movie);
    ASSERT_TRUE(probe.opened) << movie;
    EXPECT_EQ(probe.durations.size(), 5u);
    EXPECT_GT(probe.width, 200);
    EXPECT_GT(probe.height, 200);
    std::printf("real movie: %zu frames of %d x %d (%s)\n", probe.durations.size(), probe.width, probe.height,
                probe.codec.c_str());
}

}  // namespace
}  // namespace zdtest
