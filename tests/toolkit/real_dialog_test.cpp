// The real check of the dialog toolkit: under an X server (Xvfb) the check dialog runs on the Qt
// host; keys and a mouse click are injected into its Qt window with Qt's own test functions.
// It tabs and ends as in the headless run, and the picture Qt shows equals the headless one.
// Run by the ctest entry toolkit.RealDialogUnderXvfb; skipped on the offscreen platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "base/qen_timer.h"
#include "common/screen_device.h"
#include "platform/plat/clock.h"
#include "platform/plat/qt_host.h"
#include "platform/plat/qt_support.h"
#include "toolkit/toolkit_fixture.h"
#include "tree_check_dialog.h"

#ifdef ZD_HAVE_QTTEST
#include <QTest>
#include <QWindow>
#endif

namespace zdtest {
namespace {

#ifdef ZD_HAVE_QTTEST
// With a display the process's one GUI application is made on it before any session would
// make an offscreen one.
class DisplayApplication : public ::testing::Environment {
public:
    void SetUp() override {
        if (plat::DisplayAvailable())
            plat::EnsureGuiApplication(false);
    }
};
const ::testing::Environment* const gDisplayApplication =
    ::testing::AddGlobalTestEnvironment(new DisplayApplication);

std::deque<std::function<void()>> gSteps;

void StepTimer(w32::HWND, w32::UINT, w32::UINT_PTR, w32::DWORD) {
    if (gSteps.empty())
        return;
    auto step = std::move(gSteps.front());
    gSteps.pop_front();
    step();
}

// The point of a client position of a dialog inside its Qt window (which holds the frame too).
QPoint InWindow(w32::HWND dialog, int x, int y) {
    w32::POINT p{x, y};
    w32::ClientToScreen(dialog, &p);
    w32::RECT r;
    w32::GetWindowRect(dialog, &r);
    return QPoint(p.x - r.left, p.y - r.top);
}
#endif

TEST_F(ToolkitTest, REAL_RealDialogUnderXvfbMatchesTheHeadlessRun) {
#ifndef ZD_HAVE_QTTEST
    GTEST_SKIP() << "Qt's test library is not available";
#else
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!plat::DisplayAvailable() || (qpa && std::strcmp(qpa, "offscreen") == 0))
        GTEST_SKIP() << "needs an X server (ctest runs it as toolkit.RealDialogUnderXvfb)";
    // The headless picture of the dialog, as the session's host composes it.
    plat::Image headless;
    {
        CheckDialog d;
        driver().OnIdle([&] { headless = ui::Snapshot(d.GetSysObj()); }).Key(w32::VK_ESCAPE);
        ASSERT_TRUE(session.Run([&] { d.DoModal(); }));
    }
    ASSERT_FALSE(headless.IsNull());

    // The real host: new windows become Qt windows; time is the real clock.
    plat::SetClock(nullptr);
    auto owned = std::make_unique<plat::QtHost>();
    owned->KeepShownPictures(true);
    plat::QtHost* host = owned.get();
    plat::InstallHost(std::move(owned));

    CheckDialog dlg(kDlgModal);
    const w32::HWND h = dlg.GetSysObj();
    ASSERT_NE(h, nullptr);
    std::vector<int32_t> order;
    plat::Image shown, composed;
    auto window = [&] { return host->WindowOf(h); };
    auto key = [&](Qt::Key k) { return [&, k] { order.push_back(w32::GetDlgCtrlID(w32::GetFocus())); QTest::keyClick(window(), k); }; };
    gSteps.clear();
    // The picture once Qt shows one (on a loaded machine the window may be exposed late).
    int tries = 0;
    std::function<void()> capture = [&] {
        shown = host->ShownPicture(h);
        composed = ui::Snapshot(h);
        if (shown.IsNull() && ++tries < 400) {
            // Painted before Qt exposed the window: paint again so it is presented.
            w32::RedrawWindow(h, nullptr, nullptr,
                              w32::RDW_INVALIDATE | w32::RDW_ERASE | w32::RDW_ALLCHILDREN);
            gSteps.push_front(capture);
        }
    };
    gSteps.push_back(capture);
    for (int i = 0; i < 6; ++i)
        gSteps.push_back(key(Qt::Key_Tab));
    gSteps.push_back([&] { order.push_back(w32::GetDlgCtrlID(w32::GetFocus())); });
    // A click on the check box, then back to the float field and type.
    gSteps.push_back([&] { QTest::mouseClick(window(), Qt::LeftButton, {}, InWindow(h, 20, 80)); });
    gSteps.push_back([&] { QTest::mouseClick(window(), Qt::LeftButton, {}, InWindow(h, 60, 20)); });
    gSteps.push_back([&] { QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier); });
    for (char c : {'2', '*', '3'})
        gSteps.push_back([&, c] { QTest::keyClick(window(), c); });
    gSteps.push_back([&] { QTest::keyClick(window(), Qt::Key_Return); });
    const w32::UINT_PTR timer = w32::SetTimer(nullptr, 0, 60, StepTimer);
    // Ends the run should the window never take the keys.
    const w32::UINT_PTR guard = w32::SetTimer(nullptr, 0, 45000, [](w32::HWND, w32::UINT, w32::UINT_PTR, w32::DWORD) {
        for (qenDialog* d : qenDialog_OpenList())
            if (d && d->IsOpen())
                d->End(-1);
    });
    const int16_t result = dlg.DoModal();
    w32::KillTimer(nullptr, timer);
    w32::KillTimer(nullptr, guard);

    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(dlg.value, 6.0);
    EXPECT_EQ(dlg.checked, 1);
    EXPECT_EQ(order, (std::vector<int32_t>{CheckDialog::kFloat, CheckDialog::kEdit,
                                           CheckDialog::kCheck, CheckDialog::kList, kIdOk, kIdCancel,
                                           CheckDialog::kFloat}));
    ASSERT_FALSE(shown.IsNull());
    EXPECT_EQ(ui::CompareImages(shown, composed), "");
    EXPECT_EQ(ui::CompareImages(shown, headless), "");
    if (const char* out = std::getenv("ZD_SAVE_DIALOG_PICTURE")) {
        shown.SavePng(std::string(out) + ".shown.png");
        headless.SavePng(std::string(out) + ".headless.png");
    }
    plat::InstallHost(nullptr);
#endif
}

// The dialog of pages on the Qt host: a click on the second tab, injected into its Qt window,
// shows that tab's page in the picture Qt shows, as in the headless run.
TEST_F(ToolkitTest, REAL_PagesRealDialogUnderXvfbShowsTheSecondTabsPage) {
#ifndef ZD_HAVE_QTTEST
    GTEST_SKIP() << "Qt's test library is not available";
#else
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!plat::DisplayAvailable() || (qpa && std::strcmp(qpa, "offscreen") == 0))
        GTEST_SKIP() << "needs an X server (ctest runs it as toolkit.RealDialogUnderXvfb)";
    qenFilesDropDownControl::ResetRegistry();
    // The headless picture after the same click.
    plat::Image headless;
    {
        PagesCheckDialog d;
        const w32::POINT tab = d.Tab(1);
        driver().Click(d.GetSysObj(), tab.x, tab.y);
        driver().OnIdle([&] { headless = ui::Snapshot(d.GetSysObj()); }).Key(w32::VK_ESCAPE);
        ASSERT_TRUE(session.Run([&] { d.DoModal(); }));
        ASSERT_EQ(d.tabs->PageMgr()->CurrentPage()->GetId(), 2);
    }
    ASSERT_FALSE(headless.IsNull());

    plat::SetClock(nullptr);
    auto owned = std::make_unique<plat::QtHost>();
    owned->KeepShownPictures(true);
    plat::QtHost* host = owned.get();
    plat::InstallHost(std::move(owned));

    PagesCheckDialog dlg;
    const w32::HWND h = dlg.GetSysObj();
    ASSERT_NE(h, nullptr);
    const w32::POINT tab = dlg.Tab(1);
    auto window = [&] { return host->WindowOf(h); };
    plat::Image before, shown, composed;
    bool radioShown = false, firstEditShown = true;
    gSteps.clear();
    // Each capture waits until Qt shows a picture (painting again if it was painted before the
    // exposure), the second one until it shows the changed page.
    int tries = 0;
    std::function<void()> captureBefore = [&] {
        before = host->ShownPicture(h);
        if (before.IsNull() && ++tries < 400) {
            w32::RedrawWindow(h, nullptr, nullptr, w32::RDW_INVALIDATE | w32::RDW_ERASE | w32::RDW_ALLCHILDREN);
            gSteps.push_front(captureBefore);
        }
    };
    std::function<void()> captureAfter = [&] {
        shown = host->ShownPicture(h);
        composed = ui::Snapshot(h);
        radioShown = dlg.FindControl(4)->IsVisible();
        firstEditShown = dlg.FindControl(301)->IsVisible();
        if ((shown.IsNull() || shown == before) && ++tries < 400) {
            w32::RedrawWindow(h, nullptr, nullptr, w32::RDW_INVALIDATE | w32::RDW_ERASE | w32::RDW_ALLCHILDREN);
            gSteps.push_front(captureAfter);
        }
    };
    gSteps.push_back(captureBefore);
    gSteps.push_back([&] { tries = 0; QTest::mouseClick(window(), Qt::LeftButton, {}, InWindow(h, tab.x, tab.y)); });
    gSteps.push_back(captureAfter);
    // Ended by a key: a timer's End alone is seen only with the next input.
    gSteps.push_back([&] { QTest::keyClick(window(), Qt::Key_Escape); });
    const w32::UINT_PTR timer = w32::SetTimer(nullptr, 0, 60, StepTimer);
    const w32::UINT_PTR guard = w32::SetTimer(nullptr, 0, 45000, [](w32::HWND, w32::UINT, w32::UINT_PTR, w32::DWORD) {
        for (qenDialog* d : qenDialog_OpenList())
            if (d && d->IsOpen())
                d->End(-1);
    });
    const int16_t result = dlg.DoModal();
    w32::KillTimer(nullptr, timer);
    w32::KillTimer(nullptr, guard);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(dlg.tabs->PageMgr()->CurrentPage()->GetId(), 2);
    EXPECT_TRUE(radioShown);
    EXPECT_FALSE(firstEditShown);
    ASSERT_FALSE(shown.IsNull());
    EXPECT_NE(ui::CountDifferences(before, shown), 0);
    EXPECT_EQ(ui::CompareImages(shown, composed), "");
    EXPECT_EQ(ui::CompareImages(shown, headless), "");
    if (const char* out = std::getenv("ZD_SAVE_DIALOG_PICTURE")) {
        shown.SavePng(std::string(out) + ".pages.shown.png");
        headless.SavePng(std::string(out) + ".pages.headless.png");
    }
    plat::InstallHost(nullptr);
#endif
}

// The tree's real check: the thumb of the tree's scroll bar dragged and a rename typed with
// Qt's test events give the state and picture of the same script run headless.
TEST_F(ToolkitTest, REAL_TreeRealDialogUnderXvfbMatchesTheHeadlessRun) {
#ifndef ZD_HAVE_QTTEST
    GTEST_SKIP() << "Qt's test library is not available";
#else
    const char* qpa = std::getenv("QT_QPA_PLATFORM");
    if (!plat::DisplayAvailable() || (qpa && std::strcmp(qpa, "offscreen") == 0))
        GTEST_SKIP() << "needs an X server (ctest runs it as toolkit.RealDialogUnderXvfb)";
    zdtest::ScreenDrawingDevice screenDevice_;
    DrawingDevice* savedOptions = W2D_InstallDevice(&screenDevice_);
    const std::string folder = root + "bitmaps";
    WriteTreeIcons(folder);
    w32::SetBitmapFolder(folder);
    // The script: the thumb from (251, 30) down to (251, 130) in dialog coordinates, a click on
    // the text of the third visible row, a second one after 0.6 s, the rename after 0.8 s.
    constexpr int kBarX = 251, kFromY = 30, kToY = 130, kTextX = 22 + 22 + 40, kRowY = 2 * 23 + 11;
    struct Result {
        int32_t vertPos = -1;
        int32_t selected = -1;
        std::string text;
        plat::Image picture;
    };
    auto read = [](TreeCheckDialog& d, Result& r) {
        r.vertPos = d.tree->GetVertPos();
        qenTreeItem* s = d.tree->GetSelectedItem();
        r.selected = s ? s->GetData() : -1;
        r.text = s ? s->GetText() : "";
        r.picture = ui::SnapshotClient(d.tree->GetSysObj());
    };
    Result headless;
    {
        TreeCheckDialog d;
        const w32::HWND dh = d.GetSysObj(), th = d.tree->GetSysObj();
        driver()
            .Drag(dh, kBarX, kFromY, kBarX, kToY, 5)
            .Click(th, kTextX, kRowY)
            .Advance(600)
            .Click(th, kTextX, kRowY)
            .Advance(900)
            .Type("Renamed")
            .Key(w32::VK_RETURN)
            .OnIdle([&] {
                read(d, headless);
                d.End(1);
                w32::PostMessageA(dh, w32::WM_NULL, 0, 0);
            });
        ASSERT_TRUE(session.Run([&] { d.DoModal(); }));
    }
    ASSERT_GT(headless.vertPos, 0);
    ASSERT_EQ(headless.text, "Renamed");

    plat::SetClock(nullptr);
    auto owned = std::make_unique<plat::QtHost>();
    owned->KeepShownPictures(true);
    plat::QtHost* host = owned.get();
    plat::InstallHost(std::move(owned));
    Result real;
    {
        TreeCheckDialog d;
        const w32::HWND dh = d.GetSysObj(), th = d.tree->GetSysObj();
        auto window = [&] { return host->WindowOf(dh); };
        auto inTree = [&](int x, int y) {
            w32::POINT p{x, y};
            w32::MapWindowPoints(th, dh, &p, 1);
            return InWindow(dh, p.x, p.y);
        };
        gSteps.clear();
        auto wait = [&](int steps) {
            for (int i = 0; i < steps; ++i)
                gSteps.push_back([] {});
        };
        wait(10);
        gSteps.push_back([&] { QTest::mousePress(window(), Qt::LeftButton, {}, InWindow(dh, kBarX, kFromY)); });
        for (int i = 1; i <= 5; ++i)
            gSteps.push_back([&, i] {
                QTest::mouseMove(window(), InWindow(dh, kBarX, kFromY + (kToY - kFromY) * i / 5));
            });
        gSteps.push_back([&] { QTest::mouseRelease(window(), Qt::LeftButton, {}, InWindow(dh, kBarX, kToY)); });
        gSteps.push_back([&] { QTest::mouseClick(window(), Qt::LeftButton, {}, inTree(kTextX, kRowY)); });
        wait(12);  // 0.6 s and more: not a double click
        gSteps.push_back([&] { QTest::mouseClick(window(), Qt::LeftButton, {}, inTree(kTextX, kRowY)); });
        // The editor opens after 0.8 s. The timer manager's thread timer of this process was set
        // on the headless run's fake clock, so the steps give the manager its passes.
        for (int i = 0; i < 25; ++i)
            gSteps.push_back([] { TimerMgr().FireDueTimers(); });
        for (char c : std::string("Renamed"))
            gSteps.push_back([&, c] { QTest::keyClick(window(), c); });
        gSteps.push_back([&] { QTest::keyClick(window(), Qt::Key_Return); });
        wait(5);
        gSteps.push_back([&] {
            read(d, real);
            d.End(1);
            w32::PostMessageA(dh, w32::WM_NULL, 0, 0);
        });
        const w32::UINT_PTR timer = w32::SetTimer(nullptr, 0, 60, StepTimer);
        const w32::UINT_PTR guard = w32::SetTimer(nullptr, 0, 45000, [](w32::HWND, w32::UINT, w32::UINT_PTR, w32::DWORD) {
            for (qenDialog* open : qenDialog_OpenList())
                if (open && open->IsOpen()) {
                    open->End(-1);
                    w32::PostMessageA(open->GetSysObj(), w32::WM_NULL, 0, 0);
                }
        });
        d.DoModal();
        w32::KillTimer(nullptr, timer);
        w32::KillTimer(nullptr, guard);
    }
    EXPECT_EQ(real.vertPos, headless.vertPos);
    EXPECT_EQ(real.selected, headless.selected);
    EXPECT_EQ(real.text, headless.text);
    ASSERT_FALSE(real.picture.IsNull());
    EXPECT_EQ(ui::CompareImages(real.picture, headless.picture), "");
    if (const char* out = std::getenv("ZD_SAVE_DIALOG_PICTURE")) {
        real.picture.SavePng(std::string(out) + ".tree.real.png");
        headless.picture.SavePng(std::string(out) + ".tree.headless.png");
    }
    plat::InstallHost(nullptr);
    w32::SetBitmapFolder("");
    W2D_InstallDevice(savedOptions);
#endif
}

}  // namespace
}  // namespace zdtest
