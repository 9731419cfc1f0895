// Owner-drawn controls: the scroll flags and bars that follow the canvas, 32-bit scroll
// positions read from a dragged thumb, event routing, and in-place editing with its delayed
// start on the timer manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/qen_timer.h"
#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "toolkit/dialog_wnd.h"
#include "toolkit/owner_draw_control.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

using namespace w32;

// Answers the control's questions from public fields, so a test can change the canvas, the cell
// text or a refusal between two calls without another subclass.
class TestOD : public qenOwnerDrawControl {
public:
    using qenOwnerDrawControl::qenOwnerDrawControl;
    // False means that there is no canvas at all, which is not the same as an empty one; the size
    // is then left alone.
    bool GetCanvasSize(ODCanvasSize* size) override {
        if (!hasCanvas)
            return false;
        *size = canvas;
        return true;
    }
    bool GetEditRect(Rect16* rect) override {
        if (!editRect)
            return false;
        *rect = Rect16{5, 5, 80, 25};
        return true;
    }
    bool GetEditText(char* buffer, int32_t length) override {
        std::snprintf(buffer, size_t(length), "%s", cell.c_str());
        return true;
    }
    // Counts each attempt, accepted or not, so a test can tell a cancelled edit, with no attempt,
    // from a refused one. A refusal is left to the base version.
    bool ApplyEditText(const char* text) override {
        ++applied;
        if (refuse)
            return qenOwnerDrawControl::ApplyEditText(text);
        cell = text;
        return true;
    }
    void OnBeginEdit() override { ++begun; }
    // Runs before the base destructor, so the base can still be asked whether it holds a field.
    // The result goes out through a pointer because the object is gone when the test looks at it.
    ~TestOD() override {
        if (fieldAtEnd)
            *fieldAtEnd = GetInPlaceEdit(nullptr) != nullptr;
    }
    bool* fieldAtEnd = nullptr;  // whether the control still holds a field as it goes
    bool hasCanvas = true;
    bool editRect = true;
    bool refuse = false;
    // Width and height come first; the 20 after them is the vertical line step that the tests
    // check.
    ODCanvasSize canvas{100, 300, 20, 28};
    std::string cell = "old";
    int applied = 0, begun = 0;
};

class ODDialog : public qenDialog {
public:
    using qenDialog::qenDialog;
    // Records the key presses that get as far as the dialog, then lets the base handle them as
    // usual.
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupBasic && e->reason == kEvKeyDown)
            keysSeen.push_back(e->key);
        qenDialog::HandleItem(id, e);
    }
    std::vector<int> keysSeen;
};

// Each test works on one control of 200 x 200 pixels in a shown dialog. The dialog owns it, and
// the tests change its fields and then call Layout, or start an edit, to see the effect.
class OwnerDraw : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<ODDialog>(kIdDialog, "Owner drawn", Rect16{0, 0, 400, 400}, 0, 0, nullptr);
        // The right and bottom edges count as part of the control, so 10 to 209 makes 200 pixels.
        // The upper part of the id, 0x20000, is also the base for the ids of its bars and edit
        // field.
        od = new TestOD(dlg.get(), 0x20000 + 5, 0, "", Rect16{10, 10, 209, 209});
        dlg->AddControl(od);
        ASSERT_NE(od->GetSysObj(), nullptr);
        ShowWindow(dlg->GetSysObj(), SW_SHOW);
    }
    void TearDown() override {
        dlg.reset();
        ToolkitTest::TearDown();
    }
    // Changing the canvas fields has no effect on the bars by itself; the update at the end
    // recomputes them.
    void Layout(int32_t w, int32_t h, uint32_t autoHide = kODAutoHideVert | kODAutoHideHorz) {
        od->canvas.width = w, od->canvas.height = h;
        // Both auto-hide bits are cleared before the wanted ones are set, so passing 0 really
        // turns them off. The other flags, such as those for shown bars, stay as they are.
        od->GetScrollFlags() = (od->GetScrollFlags() & ~(kODAutoHideVert | kODAutoHideHorz)) | autoHide;
        od->UpdateScrollBars(true);
    }
    std::unique_ptr<ODDialog> dlg;
    TestOD* od = nullptr;
};

// The layouts run on one control in sequence, so bars must also disappear again and the position
// must survive or be corrected from one canvas to the next.
TEST_F(OwnerDraw, ScrollBarsFollowTheCanvas) {
    Rect16 full;
    ASSERT_TRUE(od->GetRect(&full, 1));
    EXPECT_EQ(full.right - full.left, 200) << "the full size, bars included";
    EXPECT_EQ(full.bottom - full.top, 200);

    // 100 x 300 in 200 x 200: a vertical bar only, content 184 x 200.
    Layout(100, 300);
    ASSERT_NE(od->GetVertBar(), nullptr);
    EXPECT_TRUE(od->GetScrollFlags() & kODVertShown);
    EXPECT_TRUE(od->GetScrollFlags() & kODVertNeeded);
    EXPECT_FALSE(od->GetScrollFlags() & kODHorzShown);
    EXPECT_TRUE(od->GetVertBar()->IsVisible());
    EXPECT_TRUE(IsWindowEnabled(od->GetVertBar()->GetSysObj()));
    // Either is accepted: a bar that was never created, or one that exists but is hidden.
    EXPECT_TRUE(od->GetHorzBar() == nullptr || !od->GetHorzBar()->IsVisible());
    Rect16 content;
    ASSERT_TRUE(od->GetContentRect(&content));
    EXPECT_EQ(content.right - content.left, 184);
    EXPECT_EQ(content.bottom - content.top, 200);
    Rect16 client;
    ASSERT_TRUE(od->GetClientRect(&client));
    EXPECT_EQ(od->GetVertBar()->GetMin32(), 0);
    // The last position is the canvas height less the visible height, 300 - 200 = 100, so the
    // range has 101 positions from 0.
    EXPECT_EQ(od->GetVertBar()->GetMax32(), 100);
    EXPECT_EQ(od->GetVertBar()->GetLineStep32(), 20);
    EXPECT_NE(od->GetVertBar()->GetPageStep32(), 200) << "not below the 101 positions";
    EXPECT_EQ(od->GetVertBar()->GetId(), 0x20000 + kODVertBarId);

    // 190 x 300: the horizontal bar too, only because the vertical one took 16 pixels.
    Layout(190, 300);
    EXPECT_TRUE(od->GetScrollFlags() & kODHorzNeeded);
    ASSERT_NE(od->GetHorzBar(), nullptr);
    EXPECT_TRUE(od->GetHorzBar()->IsVisible());
    // Each bar takes 16 pixels from the other direction. 190 would fit in 200 but not in the 184
    // left beside the vertical bar, and the horizontal bar then cuts the visible height to 184 as
    // well. The ranges become 6 and 116.
    EXPECT_EQ(od->GetHorzBar()->GetMax32(), 190 - 184);
    EXPECT_EQ(od->GetVertBar()->GetMax32(), 300 - 184);
    Layout(190, 150);
    EXPECT_FALSE(od->GetScrollFlags() & (kODHorzNeeded | kODVertNeeded)) << "fits without bars";

    // Shrinking the canvas below the position moves it to the new end.
    Layout(100, 300);
    od->ScrollVertTo(90);
    EXPECT_EQ(od->GetVertPos(), 90);
    Layout(100, 250);
    // The range shrinks to 250 - 200 = 50, so 90 no longer exists. The control's position and the
    // bar's thumb have to move together.
    EXPECT_EQ(od->GetVertPos(), 50);
    EXPECT_EQ(od->GetVertBar()->GetPos32(), 50);
    od->ScrollVertTo(1000);
    EXPECT_EQ(od->GetVertPos(), 50) << "clamped to the range";

    // Without the auto-hide bits both bars stay, disabled, when the canvas fits.
    Layout(100, 100, 0);
    EXPECT_TRUE(od->GetVertBar()->IsVisible());
    EXPECT_TRUE(od->GetHorzBar()->IsVisible());
    EXPECT_FALSE(IsWindowEnabled(od->GetVertBar()->GetSysObj()));
    EXPECT_FALSE(IsWindowEnabled(od->GetHorzBar()->GetSysObj()));
    EXPECT_EQ(od->GetVertPos(), 50 * 0) << "no scrolling needed: back to 0";

    // No canvas: no bars.
    od->hasCanvas = false;
    EXPECT_FALSE(od->UpdateScrollBars(true));
}

// The position in a native scroll message has 16 bits, too few for this range of 99800; cut to 16
// bits, the end would read as 34264. Reaching the exact end shows that the full value is taken
// from the bar.
TEST_F(OwnerDraw, ADraggedThumbScrollsPastSixteenBits) {
    Layout(100, 100000);
    qenODSliderControl* bar = od->GetVertBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMax32(), 100000 - 200);
    // Drag the real thumb from the top to the bottom of the bar.
    HWND h = bar->GetSysObj();
    RECT r;
    GetClientRect(h, &r);
    const int x = (r.right - r.left) / 2;
    SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 20));
    // Runs 40 pixels or less beyond the lower edge, so the thumb is certain to reach its end; the
    // position must stop at the maximum.
    for (int y = 40; y <= r.bottom + 40; y += 40)
        SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(x, r.bottom + 40));
    EXPECT_EQ(od->GetVertPos(), 100000 - 200);
    EXPECT_EQ(bar->GetPos32(), 100000 - 200);
    // Line steps move by the canvas's line step from a position beyond 16 bits.
    SendMessageA(dlg->GetSysObj(), WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(h));
    EXPECT_EQ(od->GetVertPos(), 100000 - 200 - 20);
}

TEST_F(OwnerDraw, ArrowKeysNeverReachTheDialog) {
    // The first four values are the arrows and 'a' stands for an ordinary key. The base control
    // marks them all as handled.
    for (int8_t key : {int8_t(-128), int8_t(-127), int8_t(-126), int8_t(-125), int8_t('a')}) {
        qenEvent e(kEvKeyDown, kEvGroupBasic, od);
        e.key = key;
        od->CallHandleEvent(dlg.get(), &e);
        EXPECT_TRUE(e.handled) << int(key);  // the base handles every key
    }
    // A subclass that leaves keys alone still keeps the arrows.
    class Quiet : public TestOD {
    public:
        using TestOD::TestOD;
        // Leaves the event unhandled. That an arrow still goes no further must therefore come from
        // the code around this hook.
        void OnKey(qenDialog*, qenEvent*) override {}
    };
    auto* quiet = new Quiet(dlg.get(), 0x30000 + 6, 0, "", Rect16{220, 10, 319, 109});
    dlg->AddControl(quiet);
    // Built by hand and given to the router directly, as no message loop runs in this test.
    MSG msg{};
    msg.hwnd = quiet->GetSysObj();
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_UP;
    Win_RouteKeyToDialog(&msg);
    msg.wParam = VK_DELETE;
    Win_RouteKeyToDialog(&msg);
    // Delete reaches the dialog as key 8. Comparing the whole list also proves that Up, sent
    // first, left no entry.
    EXPECT_EQ(dlg->keysSeen, (std::vector<int>{8})) << "Delete goes on, Up does not";
}

TEST_F(OwnerDraw, InPlaceEditingAppliesOrCancels) {
    // Esc leaves the cell; Enter applies.
    dlg->collapseAllowed = 1;
    ASSERT_TRUE(od->BeginInPlaceEdit(false));
    bool active = false;
    qenIPEditControl* edit = od->GetInPlaceEdit(&active);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(active);
    EXPECT_EQ(edit->GetId(), 0x20000 + kODEditId);
    EXPECT_TRUE(edit->IsVisible());
    EXPECT_EQ(dlg->collapseAllowed, 0) << "no collapsing while the field is open";
    char text[32] = {};
    edit->GetText(text, sizeof text);
    EXPECT_STREQ(text, "old");
    EXPECT_FALSE(od->BeginInPlaceEdit(false)) << "a second start is refused";
    Win_SetText(edit->GetSysObj(), "typed");
    qenEvent esc(kEvKeyDown, kEvGroupBasic, edit);
    esc.key = 5;
    // Sent through the dialog under the field's id, the way a real key would arrive, so the path
    // from the field to its owner is tested too.
    qenDialog::DispatchEvent(dlg.get(), edit->GetId(), &esc);
    EXPECT_TRUE(esc.handled);
    EXPECT_FALSE(od->IsEditing());
    EXPECT_EQ(od->cell, "old");
    // No attempt to apply was made, so Esc skips the step entirely and does not merely have its
    // text refused.
    EXPECT_EQ(od->applied, 0);
    // The field is hidden, not deleted. The later edits show the same object again, which is why
    // this pointer stays usable below.
    EXPECT_FALSE(edit->IsVisible());
    EXPECT_EQ(dlg->collapseAllowed, 1) << "the setting comes back";

    struct Case {
        const char* what;
        std::function<void(qenIPEditControl*)> finish;
    };
    const Case cases[] = {
        {"Enter", [&](qenIPEditControl* e) {
             qenEvent enter(kEvKeyDown, kEvGroupBasic, e);
             enter.key = 7;
             qenDialog::DispatchEvent(dlg.get(), e->GetId(), &enter);
         }},
        {"focus lost", [&](qenIPEditControl* e) {
             qenEvent lost(kEvKillFocus, kEvGroupEdit, e);
             qenDialog::DispatchEvent(dlg.get(), e->GetId(), &lost);
         }},
        {"a scroll", [&](qenIPEditControl*) { od->ScrollVertTo(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back for each case; otherwise the "new" of the previous one would let a case pass
        // that applied nothing.
        od->cell = "old";
        ASSERT_TRUE(od->BeginInPlaceEdit(false));
        Win_SetText(edit->GetSysObj(), "new");
        c.finish(edit);
        EXPECT_FALSE(od->IsEditing());
        EXPECT_EQ(od->cell, "new");
    }

    // A refused text is dropped and the field closes all the same.
    od->refuse = true;
    od->cell = "old";
    ASSERT_TRUE(od->BeginInPlaceEdit(false));
    Win_SetText(edit->GetSysObj(), "bad");
    // The answer tells whether the text was accepted, not whether the field closed; it closes in
    // both cases.
    EXPECT_FALSE(od->EndInPlaceEdit(true));
    EXPECT_EQ(od->cell, "old");
    EXPECT_FALSE(edit->IsVisible());

    // Without a rectangle there is no edit.
    od->editRect = false;
    EXPECT_FALSE(od->BeginInPlaceEdit(false));
    EXPECT_FALSE(od->IsEditing());
}

// A dialog closed while a cell is edited deletes the field before its owner (last made, first
// deleted): the owner ends the edit without the deleted field.
TEST_F(OwnerDraw, ClosingTheDialogDuringAnEditLeavesTheOwnerNoDeletedField) {
    // Starts as true, so the test passes only if the control's destructor ran and found no field.
    bool fieldKept = true;
    od->fieldAtEnd = &fieldKept;
    dlg->collapseAllowed = 1;
    ASSERT_TRUE(od->BeginInPlaceEdit(false));
    ASSERT_TRUE(od->IsEditing());
    dlg.reset();
    EXPECT_FALSE(fieldKept);
}

// Time is the session's clock, moved by hand, and timers run only when FireDueTimers is called.
// The delay is 800 ms: 500 must be too early and 850 enough.
TEST_F(OwnerDraw, ADelayedStartOpensAfterTheDelayUnlessTheControlScrollsFirst) {
    // A canvas of 300 gives a range of 100, so the later scroll to 30 is a real move.
    Layout(100, 300);
    ASSERT_TRUE(od->BeginInPlaceEdit(true));
    EXPECT_FALSE(od->IsEditing());
    ASSERT_NE(od->GetEditTimer(), nullptr);
    EXPECT_TRUE(od->GetEditTimer()->IsActive());
    session.clock().Advance(500);
    TimerMgr().FireDueTimers();
    EXPECT_FALSE(od->IsEditing());
    od->ScrollVertTo(30);  // before 0.8 s
    EXPECT_FALSE(od->GetEditTimer()->IsActive());
    // Brings the total to 1500 ms, well past the delay, so a start that was still pending would
    // open now.
    session.clock().Advance(1000);
    TimerMgr().FireDueTimers();
    EXPECT_FALSE(od->IsEditing()) << "the scroll cancelled the pending edit";

    ASSERT_TRUE(od->BeginInPlaceEdit(true));
    session.clock().Advance(850);
    TimerMgr().FireDueTimers();
    EXPECT_TRUE(od->IsEditing());
    // Exactly one start in the whole test: the cancelled request never got as far as opening a
    // field.
    EXPECT_EQ(od->begun, 1);
    EXPECT_FALSE(od->GetEditTimer()->IsActive()) << "one shot";
    od->EndInPlaceEdit(false);
}

}  // namespace
}  // namespace zdtest
