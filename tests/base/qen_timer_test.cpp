// Tests of the timer objects, the timer manager and the interface's ticks.
#include "base/qen_timer.h"
#include "base/win_ticks.h"

#include "common/ui/session.h"
#include "platform/w32/user.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The timer callback receives nothing but the code, so the log has to be a global. Constructors
// log as well, which is why tests clear it just before the step they check.
std::vector<int32_t> gCodes;
void Record(int32_t code) { gCodes.push_back(code); }

class QenTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCodes.clear();
        TickTimer_Reset();
    }
    void TearDown() override {
        // The callback is taken out while the session still exists, as gtest destroys the
        // fixture's members only after TearDown.
        SetTickTimer(nullptr);
        TickTimer_Reset();
    }
    // Moves the fake clock by whole ticks (1/60 s) and runs one manager pass.
    void Pass(uint32_t ticks = 0) {
        // Rounding up keeps a tick from falling short: 1 tick is 16.67 ms and becomes 1059 / 60 =
        // 17, while 0 stays 0. Nine ticks give 150 ms, and one more gives 167, just past the
        // tenth.
        session.clock().Advance((uint64_t{ticks} * 1000 + 59) / 60);
        TimerMgr().FireDueTimers();
    }
    zdtest::ui::Session session;
};

TEST_F(QenTimerTest, TicksFollowTheProgramClock) {
    const uint32_t t0 = Win_Ticks();
    session.clock().Advance(1000);
    uint32_t out = 0;
    EXPECT_EQ(Win_Ticks(&out) - t0, 60u);
    EXPECT_EQ(out, t0 + 60);
    const double c0 = Win_Clock();
    Win_Delay(50);
    EXPECT_GE(Win_Clock() - c0, 500.0);
}

TEST_F(QenTimerTest, TicksKeepCountingPastThirtyTwoBitMilliseconds) {
    // 2^32 ms (49.7 days): the milliseconds overflow 32 bits, the tick count must not fall back.
    zdtest::ui::FakeClock late(uint64_t{1} << 32);
    plat::SetClock(&late);
    const uint32_t before = Win_Ticks();
    late.Advance(1000);
    EXPECT_EQ(Win_Ticks() - before, 60u);
    // 4294967296 * 60 / 1000 gives 257698037, which still fits 32 bits. The product has to be
    // formed in 64 bits, for milliseconds cut to 32 bits would start again from 0.
    EXPECT_EQ(before, static_cast<uint32_t>((uint64_t{1} << 32) * 60 / 1000));
    plat::SetClock(&session.clock());
}

TEST_F(QenTimerTest, ARepeatingTimerSeesStopFireStartAndAOneShotStopsAfterFiring) {
    qenTimer repeating(Record, 10);
    EXPECT_EQ(gCodes, std::vector<int32_t>{kTimerAdded});
    repeating.SetActive(1);
    gCodes.clear();
    Pass(9);
    EXPECT_TRUE(gCodes.empty());
    Pass(1);
    // The timer is stopped before it reports its firing and started again afterwards. A one-shot
    // leaves out the last step, hence 3, 2 below.
    EXPECT_EQ(gCodes, (std::vector<int32_t>{3, 2, 1}));
    // Re-armed from the firing tick.
    EXPECT_EQ(repeating.GetDeadline(), Win_Ticks() + 10);

    qenTimer once(Record, 0);
    once.oneShot = 1;
    once.SetActive(1);
    // Both timers write to the same log, so the repeating one is stopped to leave only the
    // one-shot's codes.
    repeating.Stop();
    gCodes.clear();
    Pass(0);
    EXPECT_EQ(gCodes, (std::vector<int32_t>{3, 2}));
    EXPECT_FALSE(once.IsActive());
    gCodes.clear();
    Pass(100);
    EXPECT_TRUE(gCodes.empty());
}

TEST_F(QenTimerTest, IntervalZeroFiresOnEveryPass) {
    qenTimer t(Record, 0);
    t.SetActive(1);
    gCodes.clear();
    for (int i = 0; i < 3; ++i)
        Pass(0);
    // Three passes with stop, fire and start make 9 codes, although the clock stands still.
    EXPECT_EQ(gCodes.size(), 9u);
}

TEST_F(QenTimerTest, StartingARunningTimerKeepsItsDeadlineAndNotifiesNothing) {
    qenTimer t(Record, 30);
    t.SetActive(1);
    const uint32_t deadline = t.GetDeadline();
    gCodes.clear();
    // 200 ms are 12 ticks, so a second start that armed the timer anew would move the deadline by
    // 12.
    session.clock().Advance(200);
    t.SetActive(1);
    EXPECT_EQ(t.GetDeadline(), deadline);
    EXPECT_TRUE(gCodes.empty());
    t.SetActive(0);
    t.SetActive(0);
    EXPECT_EQ(gCodes, std::vector<int32_t>{kTimerStopped});
}

TEST_F(QenTimerTest, IntervalSettersCountTicks) {
    qenTimer t(nullptr, 0);
    t.SetIntervalTenths(5);
    // At 60 ticks a second, 5 tenths are 30 ticks, 2 seconds 120 and 1 minute 3600.
    EXPECT_EQ(t.GetInterval(), 30u);
    t.SetIntervalSeconds(2);
    EXPECT_EQ(t.GetInterval(), 120u);
    t.SetIntervalMinutes(1);
    EXPECT_EQ(t.GetInterval(), 3600u);
}

TEST_F(QenTimerTest, DestroyingARunningTimerStopsThenRemovesAndItsSlotIsReused) {
    auto a = std::make_unique<qenTimer>(Record, 5);
    qenTimer b(nullptr, 5);
    a->SetActive(1);
    // The count is taken while a still has its slot. It is unchanged once a is gone and c exists,
    // so c took the vacant slot.
    const int32_t count = TimerMgr().GetCount();
    gCodes.clear();
    a.reset();
    EXPECT_EQ(gCodes, (std::vector<int32_t>{kTimerStopped, kTimerRemoved}));
    qenTimer c(nullptr, 5);
    EXPECT_EQ(TimerMgr().GetCount(), count);
    EXPECT_EQ(TimerMgr().RemoveTimer(nullptr), 0);
    EXPECT_EQ(TimerMgr().AddTimer(nullptr), 0);
}

// A derived timer: its override is not reached from the base constructor or destructor.
class CountingTimer : public qenTimer {
public:
    CountingTimer() : qenTimer(Record, 1) {}
    void Notify(int32_t code) override {
        ++own;
        qenTimer::Notify(code);
    }
    int own = 0;
};

TEST_F(QenTimerTest, ADerivedTimerHearsOnlyWhatHappensWhileItExists) {
    auto t = std::make_unique<CountingTimer>();
    // The base constructor runs before the derived part exists, so its virtual call ends in
    // qenTimer::Notify. Record logs the code, but own stays 0.
    EXPECT_EQ(t->own, 0);
    EXPECT_EQ(gCodes, std::vector<int32_t>{kTimerAdded});
    t->SetActive(1);
    EXPECT_EQ(t->own, 1);
}

TEST_F(QenTimerTest, ADeadlineAcrossTheTickWrapFiresOnceOnTime) {
    // 30 ticks before the 32-bit tick count wraps.
    const uint64_t wrapMs = ((uint64_t{1} << 32) * 1000 + 59) / 60;
    zdtest::ui::FakeClock clock(wrapMs - 500);
    plat::SetClock(&clock);
    // Started 30 ticks before the wrap, an interval of 60 ends at tick 30 after it, a number far
    // smaller than the current count.
    qenTimer t(Record, 60);
    t.SetActive(1);
    EXPECT_LT(t.GetDeadline(), 100u);  // the deadline lies past the wrap
    gCodes.clear();
    clock.Advance(500);  // across the wrap, before the deadline
    TimerMgr().FireDueTimers();
    EXPECT_TRUE(gCodes.empty());
    clock.Advance(501);
    TimerMgr().FireDueTimers();
    EXPECT_EQ(gCodes, (std::vector<int32_t>{3, 2, 1}));
    gCodes.clear();
    TimerMgr().FireDueTimers();
    EXPECT_TRUE(gCodes.empty());
    // The clock is a local variable, so the session's clock must be back in place before this one
    // is destroyed.
    plat::SetClock(&session.clock());
}

TEST_F(QenTimerTest, TheThreadTimerIsMadeOnceAndFiresOnlyWhileMessagesArePumped) {
    qenTimer t(Record, 6);  // a tenth of a second
    EXPECT_TRUE(TickTimer_IsRunning());
    SetTickTimer(qenTimerMgr_IdleCallback);  // a second call only replaces the callback
    t.SetActive(1);
    gCodes.clear();
    // Six ticks are 100 ms: at 90 ms the timer is not yet due, and at 180 ms it fires once. Its
    // next deadline then lies past the end of the loop.
    session.driver().Advance(90).Advance(90).Quit();
    ASSERT_TRUE(session.RunMessageLoop());
    EXPECT_EQ(gCodes, (std::vector<int32_t>{3, 2, 1}));
    SetTickTimer(nullptr);
    EXPECT_FALSE(TickTimer_IsRunning());
}

}  // namespace
