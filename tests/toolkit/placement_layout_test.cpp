// Dialog placement and collapse (zdDialogs.ini, the work area, snapping, size limits, strips)
// and the layout files (dump, apply, ids, expressions over the client size, the scoped frame).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/app_folders.h"
#include "base/ini_file.h"
#include "calc/expr_var_store.h"
#include "platform/plat/work_area.h"
#include "platform/w32/user.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

namespace fs = std::filesystem;

// Shared by the placement tests and, through LayoutTest, by the layout file tests. A test writes
// its ini text with WriteIni before it calls the dialog method that reads it.
class PlacementTest : public ToolkitTest {
protected:
    std::string IniPath(qenDialog& d) { return d.GetIniFileName(nullptr, 0); }
    // Replaces the whole file. The temporary stream closes at the end of its statement, so the
    // text is written out before the ini documents are reset.
    void WriteIni(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
        ResetIniFileDocuments();
    }
    // The work area arrives as 32-bit edges and is narrowed to the 16-bit rectangle that the
    // dialogs use.
    Rect16 Work() {
        int32_t l, t, r, b;
        int16_t f;
        Win_GetWorkArea(&l, &t, &r, &b, &f, 1, 0);
        return Rect16{static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(r),
                      static_cast<int16_t>(b)};
    }
};

TEST_F(PlacementTest, CollapseModesReadLooselyAndOnlyTheirOwnLetters) {
    qenDialog probe(kIdDialog, "Probe", Rect16{0, 0, 100, 100}, 0, 0, "Probe");
    // A word counts only under its own key: "TOP" as the left-right mode and "LEFT" as the
    // top-bottom mode both give 0. Upper and lower case and single letters are accepted.
    const struct { const char* lr; const char* tb; char wantLr, wantTb; } cases[] = {
        {"left", "BOTTOM", 'L', 'B'}, {"L", "top", 'L', 'T'}, {"LEFT", "NONE", 'L', 0},
        {"TOP", "LEFT", 0, 0},        {"right", "", 'R', 0},  {"Nope", "b", 0, 'B'}};
    for (const auto& c : cases) {
        WriteIni(IniPath(probe), std::string("[Probe]\nLRCollapseMode=") + c.lr +
                                     "\nTBCollapseMode=" + c.tb + "\n");
        // The same dialog loads each case in turn, so a word that is not accepted must also clear
        // the mode of the case before: "NONE" has to turn the earlier 'T' into 0.
        probe.LoadPlacement(0, nullptr);
        EXPECT_EQ(probe.lrCollapseMode, c.wantLr) << c.lr;
        EXPECT_EQ(probe.tbCollapseMode, c.wantTb) << c.tb;
    }
}

TEST_F(PlacementTest, PalettesCollapseToStripsAndModalDialogsNever) {
    qenDialog p(kIdDialog, "Strip", Rect16{0, 0, 200, 150}, 0, 0, "Strip");
    p.MoveTo(Point16{100, 100}, 1);
    // Without kDlgModal, DoModal opens the window and returns 1 at once, and the palette stays
    // open for the steps below.
    ASSERT_EQ(p.DoModal(), 1);
    Rect16 full;
    p.GetRect(&full, 0);
    // A size of -1 means that this dimension keeps its full extent: 'L' alone gives a strip 31
    // wide and as high as before, while 'R' with 'T' shrinks both ways.
    const struct { char lr, tb; int width, height; } cases[] = {{'L', 0, 31, -1}, {0, 'B', -1, 21}, {'R', 'T', 31, 21}};
    for (const auto& c : cases) {
        p.lrCollapseMode = c.lr;
        p.tbCollapseMode = c.tb;
        ASSERT_TRUE(p.Collapse());
        Rect16 r;
        p.GetRect(&r, 0);
        EXPECT_EQ(r.right - r.left, c.width < 0 ? full.right - full.left : c.width);
        EXPECT_EQ(r.bottom - r.top, c.height < 0 ? full.bottom - full.top : c.height);
        // A strip stays at the edge it collapses to, so for 'R' the left edge moves and the right
        // one must not.
        if (c.lr == 'R') {
            EXPECT_EQ(r.right, full.right);
        }
        if (c.tb == 'B') {
            EXPECT_EQ(r.bottom, full.bottom);
        }
        // Expanding has to give back the exact rectangle, since the next case collapses from it
        // and compares with the same full size.
        ASSERT_TRUE(p.Expand());
        p.GetRect(&r, 0);
        EXPECT_EQ(std::tie(r.left, r.top, r.right, r.bottom),
                  std::tie(full.left, full.top, full.right, full.bottom));
    }
    qenDialog modal(kIdDialog, "Modal", Rect16{0, 0, 200, 150}, kDlgModal, 0, "Modal");
    // The mode is set on purpose, so that the refusal comes from the dialog being modal and not
    // from a missing mode.
    modal.lrCollapseMode = 'L';
    EXPECT_FALSE(modal.Collapse());
}

TEST_F(PlacementTest, TheCaptionMenuTogglesTheCollapseModes) {
    qenDialog p(kIdDialog, "Menu", Rect16{0, 0, 200, 150}, 0, 0, "Menu");
    ASSERT_EQ(p.DoModal(), 1);
    auto rightPressOnCaption = [&] {
        w32::SendMessageA(p.GetSysObj(), w32::WM_NCRBUTTONDOWN, 2 /* HTCAPTION */, 0);
    };
    // Items 4 to 7 are the top, right, bottom and left edges.
    const struct { int item; char lr, tb; } steps[] = {
        {7, 'L', 0}, {5, 'R', 0}, {6, 'R', 'B'}, {5, 0, 'B'}, {4, 0, 'T'}};
    // The steps build on each other, so their order matters. Item 7 sets 'L', 5 replaces it by
    // 'R', 6 adds 'B' without touching 'R', 5 again clears 'R', and 4 replaces 'B' by 'T'.
    for (const auto& s : steps) {
        // The choice is scripted before the press, because SendMessageA returns only when the
        // press has been handled. Item 7 is sent as 60 * 256 + 7 = 15367.
        driver().Menu(60 * 256 + s.item);
        ASSERT_TRUE(session.Run(rightPressOnCaption));
        EXPECT_EQ(p.lrCollapseMode, s.lr) << s.item;
        EXPECT_EQ(p.tbCollapseMode, s.tb) << s.item;
    }
}

TEST_F(PlacementTest, ACollapsedPaletteStoresItsExpandedPlaceAndSaveDlgPosOffWritesNothing) {
    {
        qenDialog p(kIdDialog, "Store", Rect16{0, 0, 200, 150}, kDlgResizable, 0, "Store");
        p.MoveTo(Point16{120, 90}, 1);
        p.DoModal();
        Rect16 full;
        p.GetRect(&full, 0);
        p.lrCollapseMode = 'L';
        ASSERT_TRUE(p.Collapse());
        // The window is a strip at this moment, so saving its current rectangle would store a
        // width of 31 instead of the full one compared below.
        p.SavePlacement();
        IniFile ini(IniPath(p), false);
        int16_t x = 0, y = 0, w = 0, h = 0;
        ASSERT_TRUE(ini.GetPoint("Store", "UpperLeftPos", &x, &y));
        ASSERT_TRUE(ini.GetPoint("Store", "WidthHeight", &w, &h));
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, 90);
        EXPECT_EQ(w, full.right - full.left);  // one more than the last pixel's offset
        EXPECT_EQ(h, full.bottom - full.top);
        EXPECT_EQ(ini.GetString("Store", "LRCollapseMode", std::string()), "LEFT");
    }
    // The switch is turned off only after the first dialog has been stored and destroyed, so it
    // affects the second dialog alone.
    gPrefsStore->GeneralGroup()->SetSaveDlgPos(false);
    qenDialog q(kIdDialog, "Quiet", Rect16{0, 0, 200, 150}, 0, 0, "Quiet");
    q.SavePlacement();
    IniFile ini(IniPath(q), false);
    EXPECT_FALSE(ini.HasSection("Quiet"));
}

TEST_F(PlacementTest, WorkAreaRulesSnapsAndSizeLimits) {
    const Rect16 work = Work();
    qenDialog d(kIdDialog, "Edge", Rect16{0, 0, 200, 150}, kDlgResizable, 0, "Edge");
    Rect16 r;
    d.GetRect(&r, 0);
    const int width = r.right - r.left;
    // The right edge 10 past the work area's: moved left by 11.
    d.MoveTo(Point16{static_cast<int16_t>(work.right + 10 - width), 100}, 1);
    d.GetRect(&r, 0);
    const int16_t before = r.left;
    d.KeepOnScreen();
    d.GetRect(&r, 0);
    // The right edge starts at work.right + 10 and ends at work.right - 1, which makes 11 columns,
    // not 10.
    EXPECT_EQ(r.left, before - 11);
    // Dragged to 5 from the left edge: snaps to 0.
    Rect16 moving{5, 300, 205, 450};
    // The rectangle is changed in place and moved as a whole: 5..205 becomes 0..200, so the width
    // of 200 is kept.
    EXPECT_TRUE(d.SnapMovingRect(&moving));
    EXPECT_EQ(moving.left, 0);
    EXPECT_EQ(moving.right, 200);
    Rect16 away{50, 300, 250, 450};
    EXPECT_FALSE(d.SnapMovingRect(&away));
    // Sizing from the left below the minimum keeps the right edge.
    d.SetSizeLimits(150, 0, 0, 0);
    Rect16 sizing{100, 100, 199, 200};
    // Here the right edge is the last column itself, unlike in GetRect. The 100 columns 100..199
    // grow to 50..199, which is 150 columns.
    d.LimitSizingRect(&sizing, 1);
    EXPECT_EQ(sizing.right, 199);
    EXPECT_EQ(sizing.left, 199 - 150 + 1);
    Rect16 fromRight{100, 100, 199, 200};
    // Edge 2 is the right one, so the left stays at 100 and the right moves out to 249, again 150
    // columns.
    d.LimitSizingRect(&fromRight, 2);
    EXPECT_EQ(fromRight.left, 100);
    EXPECT_EQ(fromRight.right, 100 + 150 - 1);
}

TEST_F(PlacementTest, APlaceOnAMonitorThatIsGoneIsBroughtBack) {
    qenDialog probe(kIdDialog, "Gone", Rect16{0, 0, 100, 100}, 0, 0, "Gone");
    WriteIni(IniPath(probe), "[Gone]\nUpperLeftPos=5000,4000\n");
    probe.LoadPlacement(268435456u, nullptr);
    Rect16 r;
    probe.GetRect(&r, 0);
    const Rect16 work = Work();
    // The right and bottom of GetRect lie one past the last pixel, hence the - 1 before comparing.
    // The test needs a work area that ends before the stored 5000,4000.
    EXPECT_LE(r.right - 1, work.right);
    EXPECT_LE(r.bottom - 1, work.bottom);
}

// ---- layout files ------------------------------------------------------------------------------

class LayoutTest : public PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        dlg = std::make_unique<qenDialog>(kIdDialog, "", Rect16{0, 0, 300, 200}, 0, 0, nullptr);
        // The order of these calls gives the section numbers in a dump: the label is c1, the edit
        // c2, the OK button c3 and the box c4. The box has id -1, which a dump writes as DONTCARE.
        dlg->AddControl(new qenTextControl(dlg.get(), 101, 0, "Label", Rect16{10, 10, 100, 30}));
        dlg->AddControl(new qenEditControl(dlg.get(), 102, 0, "typed", Rect16{10, 40, 100, 61}));
        dlg->AddControl(new qenPushBtnControl(dlg.get(), kIdOk, 0, "OK", Rect16{200, 160, 280, 185}));
        dlg->AddControl(new qenBoxControl(dlg.get(), -1, 0, Rect16{150, 10, 190, 50}));
    }
    void TearDown() override {
        // The dialog must be destroyed while the base fixture's session still exists.
        dlg.reset();
        PlacementTest::TearDown();
    }
    // The dump and the file that is applied differ only in the suffix: Layout("_Dump") names
    // Dlg100_Dump.ini and Layout() names Dlg100.ini.
    std::string Layout(const char* suffix = "") {
        std::string path;
        FILE_GetFolderPath(path, 19, std::string("Dlg100") + suffix + ".ini");
        return path;
    }
    Rect16 Item(int32_t id) {
        Rect16 r;
        dlg->GetItemRect(id, &r);
        return r;
    }
    std::unique_ptr<qenDialog> dlg;
};

TEST_F(LayoutTest, ADumpAppliedAgainLeavesEveryControlWhereItWas) {
    ASSERT_EQ(dlg->DumpLayout(), 1);
    ASSERT_TRUE(fs::exists(Layout("_Dump")));
    {
        IniFile dump(Layout("_Dump"), false);
        EXPECT_TRUE(dump.GetBOOL("Dialog", "IgnoreThisDlg", false));
        EXPECT_EQ(dump.GetString("c3", "Id", std::string()), "OK");
        EXPECT_EQ(dump.GetString("c4", "Id", std::string()), "DONTCARE");
        EXPECT_EQ(dump.GetString("c2", "Type", std::string()), "EDIT");
        // The default "none" comes back only if the section has no Text entry, so this checks that
        // the entry is absent, not just empty.
        EXPECT_FALSE(dump.GetString("c2", "Text", std::string("none")) != "none");  // no edit text
        EXPECT_EQ(dump.GetString("c1", "Text", std::string()), "Label");
    }
    // Copied to the layout name with IgnoreThisDlg still TRUE: nothing changes.
    std::string text;
    {
        std::ifstream in(Layout("_Dump"));
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const Rect16 before = Item(101);
    WriteIni(Layout(), text);
    dlg->ApplyLayout();
    EXPECT_EQ(Item(101).right, before.right);
    // Turned on: every control stays where it was, the client size too.
    const size_t at = text.find("IgnoreThisDlg=TRUE");
    ASSERT_NE(at, std::string::npos);
    // 18 is the length of "IgnoreThisDlg=TRUE". The rest of the dump stays byte for byte as it was
    // written.
    text.replace(at, 18, "IgnoreThisDlg=FALSE");
    WriteIni(Layout(), text);
    Rect16 client0;
    Win_GetClientRect16(dlg->GetSysObj(), &client0);
    // The rectangles are taken before the apply, in the same order as the ids below. Id -1 finds
    // the box because no other control here has that id.
    const Rect16 all[4] = {Item(101), Item(102), Item(kIdOk), Item(-1)};
    ASSERT_EQ(dlg->ApplyLayout(), 1);
    const int32_t ids[4] = {101, 102, kIdOk, -1};
    for (int i = 0; i < 4; ++i) {
        const Rect16 now = Item(ids[i]);
        EXPECT_EQ(std::tie(now.left, now.top, now.right, now.bottom),
                  std::tie(all[i].left, all[i].top, all[i].right, all[i].bottom)) << ids[i];
    }
    Rect16 client1;
    Win_GetClientRect16(dlg->GetSysObj(), &client1);
    EXPECT_EQ(client1.right, client0.right);
    EXPECT_EQ(client1.bottom, client0.bottom);
}

TEST_F(LayoutTest, ADumpOverAnExistingDumpAsksAndNoKeepsIt) {
    WriteIni(Layout("_Dump"), "[Mine]\nKeep=1\n");
    // The answer is queued before the dump starts, since the question is asked inside DumpLayout.
    session.dialogs().ScriptMessageBox(plat::kIdNo);
    dlg->DumpLayout();
    IniFile kept(Layout("_Dump"), false);
    EXPECT_TRUE(kept.HasSection("Mine"));
    EXPECT_FALSE(kept.HasSection("Dialog"));
}

TEST_F(LayoutTest, ExpressionsIdsTextsAndTheScopedFrame) {
    ExprVars_SetParam("w", 42.0);  // a model variable the file must not touch
    // With margin = 10 and $cliWd = 400 from ClientWdHt, c1 becomes 10,10,390,30. The w of
    // [DlgParams] hides the model's 42, so c4 becomes 5,60,25,80.
    WriteIni(Layout(),
             "[Dialog]\nIgnoreThisDlg=FALSE\nClientWdHt=400,250\nApplyText=TRUE\nText=Renamed\n"
             "[DlgParams]\nw=5\nmargin=10\n"
             "[c1]\nId=101\nApplyText=TRUE\nText=New label\nRect=margin,10,$cliWd - 10,30\n"
             "[c2]\nId=102\nApplyText=TRUE\nText=never\n"
             "[c3]\nId=OK\nRect=300,200,379,224\n"
             "[c4]\nId=DONTCARE\nRect=w,60,w+20,80\n");
    ASSERT_EQ(dlg->ApplyLayout(), 1);
    Rect16 client;
    Win_GetClientRect16(dlg->GetSysObj(), &client);
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 250);
    char text[64];
    dlg->GetText(text, sizeof text);
    EXPECT_STREQ(text, "Renamed");
    dlg->GetItemText(101, text, sizeof text);
    EXPECT_STREQ(text, "New label");
    dlg->GetItemText(102, text, sizeof text);
    EXPECT_STREQ(text, "typed");  // an edit's text is never applied
    EXPECT_EQ(Item(101).left, 10);
    // A Rect entry names the last pixel column, while GetItemRect returns one past it: 390 in the
    // file reads back as 391.
    EXPECT_EQ(Item(101).right - 1, 400 - 10);  // the last pixel column at width - 10
    EXPECT_EQ(Item(kIdOk).left, 300);
    EXPECT_EQ(Item(-1).left, 5);  // the file's w inside the apply
    // After the apply no layout variable is left and the model's w is back.
    double v = 0;
    EXPECT_TRUE(gExprVarStore.Find("w", &v));
    EXPECT_EQ(v, 42.0);
    EXPECT_FALSE(gExprVarStore.Find("margin", &v));
    EXPECT_FALSE(gExprVarStore.Find("$cliWd", &v));
    // Depth 0 shows that the frame holding the file's variables was removed, not merely emptied.
    EXPECT_EQ(gExprVarStore.FrameDepth(), 0);
}

TEST_F(LayoutTest, WithoutASizeTheClientVariablesAreMinusOneAndMinusOneIdsNothing) {
    // There is no ClientWdHt here, so both variables are -1: the left edge is -1 + 11 = 10 and the
    // right one -1 + 61 = 60.
    WriteIni(Layout(), "[Dialog]\nIgnoreThisDlg=FALSE\n"
                       "[c1]\nId=-1\nRect=0,0,5,5\n"
                       "[c2]\nId=102\nRect=$cliWd + 11,40,$cliHt + 61,60\n");
    const Rect16 label = Item(101);
    ASSERT_EQ(dlg->ApplyLayout(), 1);
    // The label is the first control, so it would move to 0,0 if the section number c1 were used
    // in place of the id.
    EXPECT_EQ(Item(101).left, label.left);  // "-1" names no control
    EXPECT_EQ(Item(102).left, 10);
    EXPECT_EQ(Item(102).right - 1, 60);
}

// Long operations grey the open palettes and give them back; a modal dialog that runs, a closed
// palette and a dialog never shown keep their windows as they are.
TEST_F(PlacementTest, EnablingAllOpenDialogsReachesOnlyOpenModelessOnes) {
    qenDialog palette(kIdDialog, "Palette", Rect16{0, 0, 120, 80}, 0, 0, "EnablePalette");
    qenDialog closed(kIdDialog, "Closed", Rect16{0, 0, 120, 80}, 0, 0, "EnableClosed");
    qenDialog never(kIdDialog, "Never", Rect16{0, 0, 120, 80}, 0, 0, "EnableNever");
    ASSERT_EQ(palette.DoModal(), 1);
    ASSERT_EQ(closed.DoModal(), 1);
    // Hiding closes the palette but keeps its window, which lets its enabled state be checked
    // later.
    closed.Hide();
    const auto enabled = [](qenDialog& d) { return w32::IsWindowEnabled(d.GetSysObj()) != 0; };
    CheckDialog modal;
    // Each value starts as the opposite of what is expected or as an impossible count, so the
    // checks fail if the idle step never runs.
    int16_t reachedWhileModal = -1;
    bool modalEnabled = false, paletteEnabled = true;
    // The script is queued before the modal loop starts: the idle step runs while the dialog is
    // open, and Escape then ends it.
    driver()
        .OnIdle([&] {
            reachedWhileModal = qenDialog_EnableAllOpen(0);
            modalEnabled = enabled(modal);
            paletteEnabled = enabled(palette);
        })
        .Key(w32::VK_ESCAPE);
    ASSERT_TRUE(session.Run([&] { modal.DoModal(); }));
    // Only the open palette is counted; the running modal dialog, the hidden palette and the one
    // never shown are left out.
    EXPECT_EQ(reachedWhileModal, 1);
    EXPECT_TRUE(modalEnabled);
    EXPECT_FALSE(paletteEnabled);
    EXPECT_TRUE(enabled(closed));
    // A dialog that was never shown may have no window yet, and then there is nothing to check.
    if (never.GetSysObj()) {
        EXPECT_TRUE(enabled(never));
    }
    // The palette is still open though disabled, so enabling reaches it again and the count is the
    // same 1.
    EXPECT_EQ(qenDialog_EnableAllOpen(1), 1);
    EXPECT_TRUE(enabled(palette));
}

}  // namespace
}  // namespace zdtest
