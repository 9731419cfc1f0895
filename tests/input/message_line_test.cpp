// The message line's busy spinner: at most one frame every 3 ticks, frames 15 to 18 in turn,
// nothing while progress is not allowed; and the sink the lower layers report progress to.
#include <gtest/gtest.h>

#include "base/progress_sink.h"
#include "base/run_state.h"
#include "common/ui/fake_clock.h"
#include "input/message_line.h"

namespace {

class MessageLineProgressTest : public ::testing::Test {
protected:
    void SetUp() override { plat::SetClock(&clock_); }
    void TearDown() override {
        plat::SetClock(nullptr);
        Progress_Install(nullptr);
        RunState_Reset();
    }
    // One tick is 1/60 second.
    void AdvanceTicks(int ticks) { clock_.Advance(static_cast<uint64_t>(ticks) * 1000 / 60 + 1); }

    zdtest::ui::FakeClock clock_;
};

} // namespace

TEST_F(MessageLineProgressTest, TheSpinnerMovesAtMostEveryThreeTicks) {
    AdvanceTicks(10);
    MsgLine_Progress(3, nullptr, 0, 0, 0);
    const int16_t first = MsgLine_SpinnerFrame();
    AdvanceTicks(2);
    MsgLine_Progress(3, nullptr, 0, 0, 0);
    EXPECT_EQ(MsgLine_SpinnerFrame(), first);
    int16_t seen[8];
    for (int16_t& frame : seen) {
        AdvanceTicks(3);
        MsgLine_Progress(3, nullptr, 0, 0, 0);
        frame = MsgLine_SpinnerFrame();
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_GE(seen[i], 15);
        EXPECT_LE(seen[i], 18);
        const int16_t previous = i == 0 ? first : seen[i - 1];
        EXPECT_EQ(seen[i], previous == 18 ? 15 : previous + 1);
    }
    // Other kinds and a run state without progress leave it alone.
    AdvanceTicks(3);
    MsgLine_Progress(1, "text", 10, 1, 5);
    EXPECT_EQ(MsgLine_SpinnerFrame(), seen[7]);
    gRunState.progressAllowed = 0;
    Progress_Install(&MsgLine_ProgressSink());
    Progress().Advance(kProgressSpinner);
    EXPECT_EQ(MsgLine_SpinnerFrame(), seen[7]);
    gRunState.progressAllowed = 1;
    Progress().Advance(kProgressSpinner);
    EXPECT_NE(MsgLine_SpinnerFrame(), seen[7]);
}
