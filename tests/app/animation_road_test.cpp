// Animated renders in the running program on the headless host: Animation > along a path over
// a picked line records a movie that FFmpeg reads back frame for frame; Escape between frames
// ends it with the frames so far; a sun study moves the sun and puts it back; the turntable
// movies of the active view; and without the movie writer the command only says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "common/movie_probe.h"
#include "common/ui/program_road.h"
#include "dialogs/render/render_file_dlg.h"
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

// The menu number fills the high byte and the item the low byte, so Cmd(202, 1) is 202 * 256 + 1 =
// 51713. An item of 256 or more would spill into the menu number.
constexpr UINT Cmd(int menu, int item) { return static_cast<UINT>(menu * 256 + item); }

// The file question of the movie writer answered with a chosen path; counts the questions.
class PathHost : public MovieHost {
public:
    PathHost() = default;
    explicit PathHost(std::string path) : path_(std::move(path)) {}
    void SetPath(const std::string& path) { path_ = path; }
    // Answers as a user who confirmed the question. The count tells a command that stopped before
    // asking (0) from one that wrote a movie (1).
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
    // The program's own pump runs first, so the Escape posted afterwards waits in the queue for a
    // later pump. With escapeAfter = 2 the count reaches 2 as the second frame begins; the
    // RENDER_IsRendering check then holds the key back until that frame is done, so it is kept and
    // no third one starts. An escapeAfter of 0 never posts.
    void PumpQueued() override {
        Render_UiHooks().PumpQueued();
        if (!posted_ && escapeAfter > 0 && framesStarted >= escapeAfter && !RENDER_IsRendering()) {
            posted_ = true;
            PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    }
    // Forwards to Render_UiHooks(), the program's own object, and not to whatever hooks are
    // installed: those are this object during the test, and the call would never end.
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
    // Receives the Escape; must be set before escapeAfter frames have started.
    HWND window = nullptr;

private:
    // Keeps the Escape to a single press, since the pump's condition stays true once the count is
    // reached.
    bool posted_ = false;
};

// Shared setting of the movie tests. A test hands its steps to WhenStarted, and Run() carries them
// out inside the program; the movie file is probed only after Run() has returned. Values needed
// for that comparison are therefore copied into locals of the test body, which outlive the
// callbacks that capture them by reference.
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
        // Null in tests that installed no host or put the old one back themselves; the installed
        // host is then left alone.
        if (hostBefore_)
            Movie_InstallHost(hostBefore_);
        // The forced answer is state of the whole process, so it is taken back here and does not
        // reach the next test.
        QtMovie_ForceAvailable(-1);
        ProgramRoadTest::TearDown();
    }
    // A top view over a path of length 10 towards a sphere.
    void Scene() {
        gCurrentView->SetStandardOrientation(1, 0);
        gCurrentView->SetViewWindow(-12, -12, -12, 12, 12, 12);
        // The path ends at x = 0 and the sphere's centre lies 6 further along the same line, so a
        // camera travelling along the path has it straight ahead.
        path_ = new LineClass(Pt3D(-10, 0, 1), Pt3D(0, 0, 1));
        auto* sphere = new SphereClass(Pt3D(6, 0, 1), 2.0);
        sphere->Header.lineStyle.SetColor(RGB8(60, 160, 220));
        // Both objects are handed to the document's list and not deleted here. They are its only
        // two entities, a number the test without the movie writer relies on.
        for (EntData* e : {static_cast<EntData*>(path_), static_cast<EntData*>(sphere)}) {
            DocEntities()->Add(e);
            e->UpdateExtents(17);
        }
        Win_InvalidateAppWindow(gAppContext->activeWindow, 0, 0, -1, -1);
    }
    // Sets the flag itself, so that the quit starts from a modified document whatever the test did
    // before, even a cancelled command.
    void Quit() {
        SetDocumentModified(true);
        QuitWithoutSaving();
    }
    // Call it once per test: a second call would get &host_ back as the previous host, and
    // TearDown would reinstall the fixture's own member.
    void UseHost() { hostBefore_ = Movie_InstallHost(&host_); }
    // Picks the path, then answers the movie's Render to File dialog with the frame count
    // (and checks its preset kind and proposed width); `edit` may change more before OK.
    void PickPathAndFrames(const char* frames, int16_t kind = 39, std::function<void(qenRenFileDlgC*)> edit = nullptr) {
        ClickOn(Pt3D(-5, 0, 1), "the path");
        AnswerMovieDialog(frames, kind, std::move(edit));
    }
    void AnswerMovieDialog(const char* frames, int16_t kind, std::function<void(qenRenFileDlgC*)> edit = nullptr) {
        // The lambda copies its captures because it runs after this method has returned. Of
        // `frames` only the pointer is copied, so the text must live on, as a literal does.
        driver().OnIdle([=] {
            const HWND top = Dlg_ModalTop();
            qenDialog* d = nullptr;
            // A failed ASSERT leaves only this callback, so the dialog then stays open without its
            // OK.
            ASSERT_TRUE(top && Win_GetWindowObject(top, &d) && d) << "no Render to File dialog";
            auto* dialog = dynamic_cast<qenRenFileDlgC*>(d);
            ASSERT_NE(dialog, nullptr);
            // Counted once the dialog is known to be the right one; a test can then prove that the
            // checks here really ran.
            ++movieDialogs;
            EXPECT_EQ(dialog->FileKind, kind);
            EXPECT_EQ(dialog->OfferedRows(), 11);
            EXPECT_EQ(dialog->AddedHeight(), qenRenFileDlgC::AddedHeightOf(kind));
            char width[32] = "";
            GetWindowTextA(d->FindControl(qenRenFileDlgC::kWidth)->GetSysObj(), width, sizeof width);
            EXPECT_STREQ(width, "320");
            // The frame count goes in before `edit` is called, so `edit` may still overwrite it,
            // and both come before OK.
            SetField(d, qenRenFileDlgC::kFrames, frames);
            if (edit)
                edit(dialog);
            // The click is sent, so the dialog has handled OK when the call returns. The posted
            // WM_NULL has no effect of its own; it gives the modal loop one more message to wake
            // up on and notice that the dialog has ended.
            SendMessageA(d->FindControl(kIdOk)->GetSysObj(), BM_CLICK, 0, 0);
            PostMessageA(top, WM_NULL, 0, 0);
        });
    }
    // Puts the text in and then sends the notification an edit field gives its parent: id in the
    // low word, EN_CHANGE in the high word, the field's handle in lParam. The dialog thus takes
    // the value as if typed, and because the message is sent it has done so before the next field
    // or OK.
    static void SetField(qenDialog* d, int32_t id, const char* text) {
        qenControl* field = d->FindControl(id);
        // Ends only SetField when the field is not there; the caller carries on with its next
        // step.
        ASSERT_NE(field, nullptr) << id;
        SetWindowTextA(field->GetSysObj(), text);
        SendMessageA(d->GetSysObj(), WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id), EN_CHANGE),
                     reinterpret_cast<LPARAM>(field->GetSysObj()));
    }
    int movieDialogs = 0;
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
            // The pick and the movie's dialog are answered while the command waits for them;
            // the dialog as it opens is the real program's (tests/app/real_animation_road.sh).
            PickPathAndFrames("4", 39, [](qenRenFileDlgC* d) {
                if (const char* real = std::getenv("ZD_ANIM_REAL_DIALOG")) {
                    const plat::Image picture = ui::Snapshot(d->GetSysObj());
                    road::SavePicture(picture, "ZD_RENDER_PICTURES_OUT", "movie_dialog_headless.png");
                    road::ExpectLikeGrab(picture, real, 0, 0, picture.Width(), picture.Height(), 24,
                                         picture.Width() * picture.Height() / 50);
                }
            });
            // Returns only when the command is over, so the lines below see its result: the output
            // size, the one file question and the emptied selection.
            gMainMenuBar->RunItemCommand(Cmd(202, 1));
            RenderWorld* world = RENDER_AppWorld();
            ASSERT_NE(world, nullptr);
            windowW = world->outputWidth;
            windowH = world->outputHeight;
            // One question for the whole movie, not one for each frame.
            EXPECT_EQ(host_.asked, 1);
            EXPECT_EQ(gSelect->GetCount(), 0);
            Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    const MovieProbe probe = ProbeMovie(movie_);
    ASSERT_TRUE(probe.opened) << movie_;
    // Frames count steps, not pictures: 4 steps over a length of 10 are 2.5 apart, and both ends
    // are rendered, which makes 5.
    EXPECT_EQ(probe.durations.size(), 5u) << "s = 0, 2.5, 5, 7.5 and 10";
    EXPECT_EQ(probe.width, windowW);
    EXPECT_EQ(probe.height, windowH);
    EXPECT_EQ(windowW, 320);
    EXPECT_EQ(movieDialogs, 1);
    // The first frame looks along the path at the lit sphere: not all one colour.
    ASSERT_FALSE(probe.firstFrameRgb.empty());
    bool varied = false;
    // Compares each byte with the same channel of the first pixel: byte 7, the second channel of
    // the third pixel, with byte 7 % 3 = 1. Comparing with byte 0 throughout would call a picture
    // of one plain orange varied.
    for (size_t i = 3; i < probe.firstFrameRgb.size() && !varied; ++i)
        varied = probe.firstFrameRgb[i] != probe.firstFrameRgb[i % 3];
    EXPECT_TRUE(varied);
}

TEST_F(AnimationRoad, EscapeBetweenFramesKeepsTheFramesSoFar) {
    InstallLanguage();
    EscapeHooks hooks;
    // The full movie would have 8 + 1 = 9 pictures, so a result of 2 can only come from the
    // Escape.
    hooks.escapeAfter = 2;
    RenderUiHooks* before = nullptr;
    WhenStarted([&] {
        Scene();
        UseHost();
        // Set here because the document's window exists only once the program has started.
        hooks.window = DocWindow();
        before = RENDER_SetUiHooks(&hooks);
        driver().OnIdle([&] {
            PickPathAndFrames("8");
            gMainMenuBar->RunItemCommand(Cmd(202, 1));
            // The hooks are a local of this test, so the program gets its own back as soon as the
            // command ends, before it goes on to quit.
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

// The static movie of Animation > Sun Study: the two picked points are the dialog's camera,
// whose eye is edited there; its size and frame count make the movie.
TEST_F(AnimationRoad, TheMovieDialogsCameraSizeAndFramesMakeTheMovie) {
    InstallLanguage();
    Pt3D eye, target;
    double angle = 0;
    int32_t height = 0;
    WhenStarted([&] {
        Scene();
        UseHost();
        driver().OnIdle([&] {
            // The scene's view looks along X: the two clicks differ in Y and Z.
            ClickOn(Pt3D(0, -8, 3), "the eye");
            driver().Advance(300);
            ClickOn(Pt3D(0, 6, 1), "the target");
            driver().Advance(300);
            // The dialog's proposed width of 320 is checked before this edit runs; only then is it
            // replaced by 64.
            AnswerMovieDialog("3", 65, [&](qenRenFileDlgC* d) {
                Pt3D picked, other;
                d->GetPoint1(&picked);
                d->GetPoint2(&other);
                // X is not compared, because a click in a view along X settles only Y and Z. The
                // tolerance leaves room for a click falling on a whole pixel.
                EXPECT_NEAR(picked.y, -8, 0.2);
                EXPECT_NEAR(other.y, 6, 0.2);
                // The three input fields lie two ids apart. Only the eye is typed, so it is later
                // expected to within 1e-5, while the target keeps the picked point and its 0.2.
                SetField(d, qenRenFileDlgC::kEyeFirst + 1, "-10");  // eye X, Y, Z
                SetField(d, qenRenFileDlgC::kEyeFirst + 3, "0");
                SetField(d, qenRenFileDlgC::kEyeFirst + 5, "4");
                SetField(d, qenRenFileDlgC::kAngle, "40");
                SetField(d, qenRenFileDlgC::kWidth, "64");
            });
            gMainMenuBar->RunItemCommand(Cmd(202, 14));
            RenderWorld* world = RENDER_AppWorld();
            ASSERT_NE(world, nullptr);
            // Copied while the program is still running; the checks follow after Run().
            eye = Pt3D(world->eye.x, world->eye.y, world->eye.z);
            target = Pt3D(world->target.x, world->target.y, world->target.z);
            angle = world->fieldOfView;
            height = world->outputHeight;
            EXPECT_EQ(world->outputWidth, 64);
            EXPECT_EQ(host_.asked, 1);
            Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_NEAR(eye.x, -10, 1e-5);
    EXPECT_NEAR(eye.y, 0, 1e-5);
    EXPECT_NEAR(eye.z, 4, 1e-5);
    EXPECT_NEAR(target.y, 6, 0.2);
    EXPECT_NEAR(angle, 40, 1e-9);
    const MovieProbe probe = ProbeMovie(movie_);
    ASSERT_TRUE(probe.opened);
    EXPECT_EQ(probe.durations.size(), 4u) << "the static movie renders frames + 1 pictures";
    EXPECT_EQ(probe.width, 64);
    EXPECT_EQ(probe.height, height);
    EXPECT_GT(height, 16);
}

// A Cancel of the fly-by's movie dialog asks for no file and writes nothing.
TEST_F(AnimationRoad, CancellingTheMovieDialogWritesNothing) {
    InstallLanguage();
    bool shown = false;
    WhenStarted([&] {
        Scene();
        UseHost();
        driver().OnIdle([&] {
            ClickOn(Pt3D(-5, 0, 1), "the path");
            driver().Advance(300);
            ClickOn(Pt3D(0, 6, 1), "the fly-by's target");
            driver().Advance(300);
            // Queued from within an idle step, behind the two clicks, so that it runs while the
            // command below holds the dialog open.
            driver().OnIdle([&] {
                const HWND top = Dlg_ModalTop();
                qenDialog* d = nullptr;
                ASSERT_TRUE(top && Win_GetWindowObject(top, &d) && d);
                auto* dialog = dynamic_cast<qenRenFileDlgC*>(d);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->FileKind, 40);
                // Without this flag the test would also pass if no dialog ever came up, as no
                // movie would be written then either.
                shown = true;
                SendMessageA(d->FindControl(kIdCancel)->GetSysObj(), BM_CLICK, 0, 0);
                PostMessageA(top, WM_NULL, 0, 0);
            });
            gMainMenuBar->RunItemCommand(Cmd(202, 2));
            EXPECT_EQ(host_.asked, 0);
            Quit();
        });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(std::filesystem::exists(movie_));
}

TEST_F(AnimationRoad, SunStudyRendersFromOneEyeAndPutsTheSunBack) {
    InstallLanguage();
    WhenStarted([&] {
        Scene();
        UseHost();
        RenderWorld* world = RENDER_AppWorld();
        ASSERT_NE(world, nullptr);
        // No dialog opens on this road, so the picture size is set directly in the world.
        world->outputWidth = 48;
        world->outputHeight = 32;
        SunSettings* sun = RENU_GetModelSunSettings(1);
        ASSERT_NE(sun, nullptr);
        sun->is_on = 1;
        sun->use_time_line = 1;
        // Start and end share one date, so only the hour moves: 8 to 18 in 10 steps is one hour a
        // step, with 11 pictures counting both ends.
        sun->year = sun->year_end = 2000;
        sun->month = sun->month_end = 6;
        sun->day = sun->day_end = 21;
        sun->hour = 8;
        sun->hour_end = 18;
        // A copy by value; a pointer or reference would compare the settings with themselves after
        // the render.
        const SunSettings start = *sun;
        EXPECT_EQ(RENDER_RenderAnimation(RENDER_SunStudyCamera(Pt3D(-10, 0, 3), Pt3D(6, 0, 1), 10)), 11);
        EXPECT_EQ(sun->hour, start.hour);
        EXPECT_EQ(sun->day, start.day);
        EXPECT_EQ(sun->month, start.month);
        // A camera the renderer cannot take (eye on the target) renders with the previous one.
        CameraPath broken = RENDER_SunStudyCamera(Pt3D(-10, 0, 3), Pt3D(6, 0, 1), 2);
        // The middle one of three cameras is spoilt, so there is a previous camera to fall back on
        // and the count must still be 2 + 1 = 3.
        broken.targets[1] = broken.eyes[1];
        EXPECT_EQ(RENDER_RenderAnimation(broken), 3);
        sun->is_on = 0;
        Quit();
    });
    EXPECT_EQ(Run(), 0);
    // Both renders went to the same path; the second movie replaced the first, hence 3 frames and
    // not 11.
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
        // Two files are wanted, so the test uses two hosts of its own in place of host_.
        PathHost first(panorama);
        hostBefore_ = Movie_InstallHost(&first);
        // Turntable movies have no extra end picture: 12 pan steps give 12 frames, and below 3 pan
        // steps by 2 tilt steps give 6.
        EXPECT_EQ(RENDER_RenderTurntableMovie(*world, 28), 12);
        world->panFrames = 3;
        world->tiltFrames = 2;
        PathHost second(object);
        // The returned host is dropped on purpose: it is &first, and hostBefore_ must keep the one
        // from before the test.
        Movie_InstallHost(&second);
        EXPECT_EQ(RENDER_RenderTurntableMovie(*world, 29), 6);
        // Must happen before this lambda ends, since both hosts are its locals. Clearing
        // hostBefore_ then tells TearDown that nothing is left to put back.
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
            // The count typed in the dialog has reached the world; the movie below has the same 6
            // frames, with none added.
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
            // Return closes the message the command shows, so the next round starts without an
            // open box.
            driver().Menu(Cmd(202, item)).Advance(300).Key(VK_RETURN);
            // `item` is captured by copy, since the callback runs after the loop has moved on.
            // Besides asking for no file, the command must leave the path and the sphere as the
            // only entities.
            driver().OnIdle([&, item] {
                EXPECT_EQ(host_.asked, 0) << item;
                EXPECT_EQ(DocEntities()->Count(), 2) << item;
            });
        }
        // Queued so that it comes after all six rounds; a direct call would quit before the first
        // menu command had run.
        driver().OnIdle([&] { Quit(); });
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(std::filesystem::exists(movie_));
}


// The movie of tests/app/real_animation_road.sh: Along a Path over a line with the dialog's
// proposed 10 frames gives 11 frames, 320 pixels wide, in the real program.
TEST(AnimationRealRoad, REAL_TheRealProgramsMovieHasAFrameForEachStep) {
    const char* movie = std::getenv("ZD_ANIM_REAL_MOVIE");
    if (!movie)
        GTEST_SKIP() << "only for tests/app/real_animation_road.sh";
    const MovieProbe probe = ProbeMovie(movie);
    ASSERT_TRUE(probe.opened) << movie;
    EXPECT_EQ(probe.durations.size(), 11u);
    EXPECT_EQ(probe.width, 320);
    EXPECT_GT(probe.height, 100);
    std::printf("real movie: %zu frames of %d x %d (%s)\n", probe.durations.size(), probe.width, probe.height,
                probe.codec.c_str());
}

}  // namespace
}  // namespace zdtest
