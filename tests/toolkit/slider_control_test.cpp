// The slider: positions mapped onto a value range, clamping, and the line and page steps,
// on both native kinds (scroll bar and trackbar); its scroll events reach the dialog.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/w32/controls.h"
#include "platform/w32/user.h"
#include "toolkit/slider_control.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {
namespace {

// These tests drive one slider through its public calls and read the result back from the control,
// so the mapping between values and positions is checked in both directions. Each SliderTest case
// runs once per style given at instantiation, with a fresh dialog and slider each time.
// SliderDialog stands at the receiving end: it notes the reason of each slider event that arrives
// and then lets the base class go on. The event test sends native scroll messages to the dialog
// and compares both the slider's place and the noted reasons.
class SliderDialog : public qenDialog {
public:
    using qenDialog::qenDialog;
    void HandleItem(int32_t id, qenEvent* e) override {
        if (e->group == kEvGroupSlider)
            reasons.push_back(e->reason);
        // The reason is stored before the base class gets the event, so the log doesn't depend on
        // what the base does with it.
        qenDialog::HandleItem(id, e);
    }
    std::vector<int16_t> reasons;
};

class SliderTest : public ToolkitTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    // The native control must exist before a test body runs; a fatal failure here makes gtest skip
    // the body.
    void SetUp() override {
        ToolkitTest::SetUp();
        dlg = std::make_unique<SliderDialog>(kIdDialog, "Slider", Rect16{0, 0, 300, 200}, 0, 0, nullptr);
        slider = new qenSliderControl(dlg.get(), 101, GetParam(), Rect16{10, 10, 200, 27});
        dlg->AddControl(slider);
        ASSERT_NE(slider->GetSysObj(), nullptr);
    }
    void TearDown() override {
        // The dialog goes before the base fixture takes down the session it was built in. From
        // here on the slider pointer must not be used.
        dlg.reset();
        ToolkitTest::TearDown();
    }
    uint16_t Pos() const {
        // 0xFFFF lies above every range used in these tests, so a position that was never written
        // can't pass for a real one. The check is an EXPECT because ASSERT can't be used in a
        // function that returns a value.
        uint16_t p = 0xFFFF;
        EXPECT_TRUE(slider->GetPos(&p));
        return p;
    }
    std::unique_ptr<SliderDialog> dlg;
    qenSliderControl* slider = nullptr;
};

TEST_P(SliderTest, ANewSliderMapsValuesOntoTenThousandPositions) {
    EXPECT_EQ(slider->GetPosMin(), 0);
    EXPECT_EQ(slider->GetPosMax(), 10000);
    EXPECT_EQ(slider->GetLineStep(), 100);
    EXPECT_EQ(slider->GetPageStep(), 1000);
    // Both start with wrong values, so the checks pass only if the native control's range was
    // really read.
    uint16_t lo = 1, hi = 0;
    ASSERT_TRUE(Win_GetScrollRange(slider->GetSysObj(), &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10000);

    int16_t outside = -1;
    // The value range starts as 0.0 to 1.0, so 0.5 lands on 0.5 * 10000 = 5000. The flag starts at
    // -1 to show that it is written for a value inside the range too.
    ASSERT_TRUE(slider->MoveToValue(0.5, &outside));
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Pos(), 5000);
    ASSERT_TRUE(slider->MoveTo(10000));
    double v = -1.0;
    ASSERT_TRUE(slider->GetValue(&v));
    EXPECT_EQ(v, 1.0);  // exactly the value maximum
    ASSERT_TRUE(slider->MoveTo(0));
    ASSERT_TRUE(slider->GetValue(&v));
    EXPECT_EQ(v, 0.0);
    ASSERT_TRUE(slider->MoveTo(2500));
    ASSERT_TRUE(slider->GetValue(&v));
    EXPECT_DOUBLE_EQ(v, 0.25);
}

TEST_P(SliderTest, OutOfRangeRequestsGoToTheNearerEndOrAreRefused) {
    struct Case {
        double value;
        int16_t clamp;
        int16_t ok;
        int16_t outside;
        uint16_t pos;  // the position afterwards (it starts at 3000)
    };
    // With clamping, 1.7 succeeds at 10000 and still reports that it was outside; without it the
    // same value fails and the slider stays at 3000. The ends 0.0 and 1.0 count as inside, so
    // their flag is 0.
    const Case cases[] = {
        {1.7, 1, 1, 1, 10000},
        {-1.0, 1, 1, 1, 0},
        {1.0, 1, 1, 0, 10000},
        {0.0, 1, 1, 0, 0},
        {1.7, 0, 0, 1, 3000},
        {-1.0, 0, 0, 1, 3000},
        {0.75, 0, 1, 0, 7500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        slider->SetClamp(c.clamp);
        // Each row starts from 3000, which no row has as its target, so a refused move can be told
        // from one that went to an end.
        ASSERT_TRUE(slider->MoveTo(3000));
        int16_t outside = -1;
        EXPECT_EQ(slider->MoveToValue(c.value, &outside), c.ok);
        EXPECT_EQ(outside, c.outside);
        EXPECT_EQ(Pos(), c.pos);
    }
    // Positions follow the same rule.
    slider->SetClamp(1);
    int16_t outside = 0;
    EXPECT_TRUE(slider->MoveTo(20000, &outside));
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(Pos(), 10000);
    EXPECT_TRUE(slider->MoveTo(-5, &outside));
    EXPECT_EQ(Pos(), 0);
    slider->SetClamp(0);
    // 10001 is just one past the maximum. The position stays at 0, where the clamped move to -5
    // left it.
    EXPECT_FALSE(slider->MoveTo(10001, &outside));
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(Pos(), 0);
    // Not a number moves nothing.
    EXPECT_FALSE(slider->MoveToValue(std::numeric_limits<double>::quiet_NaN()));
}

TEST_P(SliderTest, RangesAreSetOnlyWhenTheyAreNotEmpty) {
    EXPECT_FALSE(slider->SetPosRange(10, 10));
    EXPECT_FALSE(slider->SetPosRange(20, 10));
    EXPECT_EQ(slider->GetPosMin(), 0);
    EXPECT_EQ(slider->GetPosMax(), 10000);
    EXPECT_FALSE(slider->SetRange(5.0, 5.0, 100));
    EXPECT_FALSE(slider->SetRange(0.0, 1.0, 0));  // no positions: the old ranges stay
    double lo = 0, hi = 0;
    EXPECT_TRUE(slider->GetValueRange(&lo, &hi));
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 1.0);
    EXPECT_EQ(slider->GetPosMax(), 10000);

    // The count of 360 becomes the highest position, one per degree: 90 lies 270 above the start
    // of -180 and so maps to position 270.
    ASSERT_TRUE(slider->SetRange(-180.0, 180.0, 360));
    EXPECT_EQ(slider->GetPosMax(), 360);
    ASSERT_TRUE(slider->MoveToValue(90.0));
    EXPECT_EQ(Pos(), 270);
    double v = 0;
    ASSERT_TRUE(slider->GetValue(&v));
    EXPECT_DOUBLE_EQ(v, 90.0);
    // A value between two positions is truncated toward the range start.
    ASSERT_TRUE(slider->MoveToValue(-179.5));
    EXPECT_EQ(Pos(), 0);
}

TEST_P(SliderTest, StepsBelowTheNumberOfPositionsAreApplied) {
    // Positions 0 to 10000 are 10001 places, and a step must be smaller than that count: 10001 is
    // refused, 10000 is the largest accepted.
    EXPECT_FALSE(slider->SetPageStep(10001));
    EXPECT_EQ(slider->GetPageStep(), 1000);
    EXPECT_TRUE(slider->SetPageStep(10000));
    EXPECT_EQ(slider->GetPageStep(), 10000);
    EXPECT_EQ(slider->GetLineStep(), 100);  // the other step stays
    EXPECT_FALSE(slider->SetLineStep(-1));
    EXPECT_TRUE(slider->SetLineStep(7));
    EXPECT_EQ(slider->GetLineStep(), 7);
    EXPECT_EQ(slider->GetPageStep(), 10000);

    // 361 positions over 360 degrees: 15 degrees make 15.04 positions, truncated.
    ASSERT_TRUE(slider->SetRange(0.0, 360.0, 360));
    EXPECT_TRUE(slider->SetLineStepValue(15.0));
    EXPECT_EQ(slider->GetLineStep(), 15);
    EXPECT_TRUE(slider->SetPageStepValue(90.0));
    EXPECT_EQ(slider->GetPageStep(), 90);
    // A value step is scaled by 361 / 360: 90 gives 90.25, cut to 90, while 360 gives exactly 361
    // and is refused, leaving the old step.
    EXPECT_FALSE(slider->SetPageStepValue(360.0));  // 361 positions: not below the count
    EXPECT_EQ(slider->GetPageStep(), 90);
    double step = 0;
    ASSERT_TRUE(slider->GetLineStepValue(&step));
    // Reading back starts from the stored whole step of 15, so the result is about 14.96 and not
    // the 15.0 that was set.
    EXPECT_DOUBLE_EQ(step, 15.0 * 360.0 / 361.0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SliderTest, ::testing::Values(kSliderScrollBar, 0u, kSliderVertical | kSliderTicksAuto),
                         [](const ::testing::TestParamInfo<uint32_t>& i) {
                             // gtest needs a unique name for each parameter, so a style added to
                             // the list above needs its own branch here.
                             return i.param == kSliderScrollBar ? std::string("ScrollBar")
                                    : i.param == 0            ? std::string("Trackbar")
                                                              : std::string("VerticalTrackbar");
                         });

using SliderEventTest = SliderTest;

// A scroll bar's line and page reasons move it by its own steps, within the range, and reach
// the dialog's item handler; GetValue reads the new place in value units.
TEST_P(SliderEventTest, ScrollBarStepsReachTheDialog) {
    ASSERT_TRUE(slider->SetRange(0.0, 10.0, 100));
    ASSERT_TRUE(slider->SetLineStep(1));
    ASSERT_TRUE(slider->SetPageStep(10));
    ASSERT_TRUE(slider->MoveTo(95));
    // WM_HSCROLL goes to the parent window and names the bar it concerns by the handle in lParam.
    const auto bar = reinterpret_cast<w32::LPARAM>(slider->GetSysObj());
    w32::SendMessageA(dlg->GetSysObj(), w32::WM_HSCROLL, w32::SB_LINEDOWN, bar);
    EXPECT_EQ(Pos(), 96);
    // 96 plus a page of 10 would be 106; the step stops at the maximum of 100. The page up that
    // follows counts from there and gives 90.
    w32::SendMessageA(dlg->GetSysObj(), w32::WM_HSCROLL, w32::SB_PAGEDOWN, bar);
    EXPECT_EQ(Pos(), 100);
    double v = 0;
    ASSERT_TRUE(slider->GetValue(&v));
    EXPECT_EQ(v, 10.0);
    w32::SendMessageA(dlg->GetSysObj(), w32::WM_HSCROLL, w32::SB_PAGEUP, bar);
    EXPECT_EQ(Pos(), 90);
    // The reasons arrive in the order sent: 2307 for line down, 2309 for page down, 2308 for page
    // up. The page step that was cut short at the end is reported like the others.
    EXPECT_EQ(dlg->reasons, (std::vector<int16_t>{2307, 2309, 2308}));
}

// Only the scroll bar kind runs here: a native scroll bar leaves its thumb where it is on a line
// or page request, so the toolkit has to move it, whereas a trackbar moves itself.
INSTANTIATE_TEST_SUITE_P(Bar, SliderEventTest, ::testing::Values(kSliderScrollBar));

}  // namespace
}  // namespace zdtest
