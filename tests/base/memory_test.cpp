// Tests of guarded memory, the memory watch, the emergency reserve, the system's free-memory
// figures and the alert and status pieces the watch drives.
#include "common/scripted_alerts.h"
#include "base/win_memory.h"
#include "base/log.h"
#include "base/memory.h"
#include "base/run_state.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Puts every piece the memory watch touches back to its state at program load.
void ResetAll() {
    // A count of -1 turns forced failures off, 0 makes the next call fail, and 1 lets one call
    // through first. Left set, it would break allocations in later tests.
    MemSetFailAfter(-1);
    MemoryWatchReset();
    Win_MemoryReserveReset();
    MSGBOX_Reset(true);
    RunState_Reset();
}

// The watch, the reserve, the alert counts and the run state are global, so each test resets them
// both before and after itself. A test that ends early through an ASSERT still leaves the next one
// a fresh start.
class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    // Makes Win_GetFreeMemory report `total` bytes (and a tenth of it as physical memory).
    void SetFreeMemory(int64_t total) {
        // The lambda holds its own copy of `total`, because it is called long after this function
        // has returned. A caller may pass null when it does not want the physical figure.
        Win_SetFreeMemorySource([total](int64_t* physical) {
            if (physical)
                *physical = total / 10;
            return total;
        });
    }
};

TEST_F(MemoryTest, AllocationsHaveAtLeastSixteenBytes) {
    // Sizes 0 and 3 lie below the 16-byte minimum, 16 is exactly on it and 17 is above it.
    for (size_t size : {size_t(0), size_t(3), size_t(16), size_t(17)}) {
        auto* block = static_cast<unsigned char*>(MemAlloc(size));
        ASSERT_NE(block, nullptr) << size;
        EXPECT_GE(malloc_usable_size(block), std::max<size_t>(size, 16));
        std::memset(block, 0x5A, std::max<size_t>(size, 16));  // the sanitizer build checks this
        EXPECT_EQ(MemFree(block), 0);
    }

    // Resizing a null block acts as a plain allocation.
    auto* fresh = static_cast<unsigned char*>(MemRealloc(nullptr, 40));
    ASSERT_NE(fresh, nullptr);
    std::memset(fresh, 7, 40);
    // A resize to 0 does not free the block: it shrinks to the 16-byte minimum, and the first 16
    // of the 40 bytes survive. From here only `shrunk` may be used.
    auto* shrunk = static_cast<unsigned char*>(MemRealloc(fresh, 0));
    ASSERT_NE(shrunk, nullptr);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(shrunk[i], 7);
    EXPECT_EQ(MemFree(shrunk), 0);
    EXPECT_EQ(MemFree(nullptr), 0);
}

TEST_F(MemoryTest, FailedAllocationMarksTheContext) {
    // A failure returns null and leaves the out-of-memory code.
    MemSetFailAfter(0);
    EXPECT_EQ(MemAlloc(8), nullptr);
    EXPECT_EQ(gRunState.errorCode, -100);
    // Cleared so that the next -100 must come from MemRealloc and is not left over from MemAlloc.
    gRunState.errorCode = 0;
    EXPECT_EQ(MemRealloc(nullptr, 8), nullptr);
    EXPECT_EQ(gRunState.errorCode, -100);

    // A failed resize leaves the old block valid and the caller's.
    MemSetFailAfter(1);
    gRunState.errorCode = 0;
    auto* block = static_cast<unsigned char*>(MemAlloc(32));
    ASSERT_NE(block, nullptr);
    // The one permitted allocation succeeds and does not touch the error code.
    EXPECT_EQ(gRunState.errorCode, 0);
    std::memset(block, 3, 32);
    // The result is not assigned to `block`: it is null, and overwriting the pointer would lose
    // the old block, which still has to be freed.
    EXPECT_EQ(MemRealloc(block, 4096), nullptr);
    EXPECT_EQ(gRunState.errorCode, -100);
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(block[i], 3);
    MemFree(block);

    MemSetFailAfter(-1);
    void* ok = MemAlloc(8);
    EXPECT_NE(ok, nullptr);
    MemFree(ok);
}

TEST_F(MemoryTest, InitMemoryCheckTakesReserveAndSetsThreshold) {
    // Before InitMemoryCheck both figures hold their start value of 10,000,000.
    EXPECT_EQ(MemoryWatch().threshold, 10'000'000);
    EXPECT_EQ(MemoryWatch().lastFreeMemory, 10'000'000);
    // 15 % of 1,000,001 is 150,000.15, so the expected 150,000 also shows that the fraction is
    // dropped.
    SetFreeMemory(1'000'001);
    InitMemoryCheck();
    EXPECT_EQ(Win_MemoryReserveSize(), 250'000u);
    EXPECT_EQ(MemoryWatch().threshold, 150'000);
    EXPECT_EQ(Win_MemoryReserveReleaseCount(), 0);
}

TEST_F(MemoryTest, ThresholdFollowsFallingFreeMemory) {
    // 4,000,000,000 does not fit a signed 32-bit integer, so this also checks that the 15 % is
    // worked out in 64 bits.
    SetFreeMemory(4'000'000'000);
    InitMemoryCheck();
    EXPECT_EQ(MemoryWatch().threshold, 600'000'000);

    SetFreeMemory(700'000'000);  // above the threshold: unchanged
    CheckFreeMemory(0);
    EXPECT_EQ(MemoryWatch().lastFreeMemory, 700'000'000);
    EXPECT_EQ(MemoryWatch().threshold, 600'000'000);

    // This is below the threshold of 600,000,000, so the watch takes a new, lower threshold from
    // it. It is still far from low memory, hence the result 0, no alert and an untouched reserve.
    SetFreeMemory(500'000'333);
    EXPECT_EQ(CheckFreeMemory(0), 0);
    EXPECT_EQ(MemoryWatch().threshold, 75'000'049);  // 15 %, truncated
    EXPECT_EQ(ALERT_OutOfMemoryCount(), 0);
    EXPECT_EQ(Win_MemoryReserveSize(), 250'000u);
}

TEST_F(MemoryTest, LowMemoryWarnsOnceOverManyChecks) {
    SetFreeMemory(100'000'000);
    InitMemoryCheck();
    // One byte below the low-memory border of 150,000.
    SetFreeMemory(149'999);
    // Each check reports low memory and, in mode 1, refreshes the status, which gives 50 status
    // calls. The alert and the release of the reserve happen on the first check only.
    for (int turn = 0; turn < 50; ++turn)
        EXPECT_EQ(CheckFreeMemory(1), 1) << turn;
    EXPECT_EQ(ALERT_OutOfMemoryCount(), 1);
    EXPECT_EQ(Win_MemoryReserveReleaseCount(), 1);
    EXPECT_EQ(Win_MemoryReserveSize(), 0u);
    EXPECT_EQ(MemoryWatch().warned, 1);
    EXPECT_EQ(ShowMemoryStatusCallCount(), 50);

    // Memory coming back does not re-arm the warning.
    SetFreeMemory(100'000'000);
    EXPECT_EQ(CheckFreeMemory(1), 0);
    SetFreeMemory(1'000);
    CheckFreeMemory(1);
    EXPECT_EQ(ALERT_OutOfMemoryCount(), 1);
}

TEST_F(MemoryTest, BorderOfLowMemory) {
    // Exactly 150,000 is not yet low, as the comparison is strict. The test before this one covers
    // 149,999.
    SetFreeMemory(150'000);
    EXPECT_EQ(CheckFreeMemory(0), 0);
    EXPECT_EQ(ALERT_OutOfMemoryCount(), 0);
    EXPECT_EQ(ShowMemoryStatusCallCount(), 0);  // mode 0 leaves the status area alone
}

TEST_F(MemoryTest, FailedCheckAllocationMakesTheWatchWarn) {
    // With this much free memory, only the failed allocation can be the cause of a warning.
    SetFreeMemory(8'000'000'000);
    InitMemoryCheck();
    // CheckAllocation only needs a non-null pointer, so the address of a local will do.
    int x = 0;
    EXPECT_TRUE(CheckAllocation(&x, "ENT_ASSIGN MISCDATA"));
    EXPECT_EQ(MemoryWatch().outOfMemoryState, 0);
    EXPECT_EQ(Win_MemoryReserveSize(), 250'000u);

    EXPECT_FALSE(CheckAllocation(nullptr, "ENT_ASSIGN MISCDATA"));
    // The null pointer sets the state and releases the reserve at once, without waiting for the
    // next CheckFreeMemory.
    EXPECT_EQ(MemoryWatch().outOfMemoryState, 2);
    EXPECT_EQ(Win_MemoryReserveReleaseCount(), 1);
    // A missing description is accepted, and with the reserve already gone the release count stays
    // at 1.
    EXPECT_FALSE(CheckAllocation(nullptr, nullptr));
    EXPECT_EQ(Win_MemoryReserveReleaseCount(), 1);

    // Plenty of free memory, but an allocation failed: the watch warns, once.
    EXPECT_EQ(CheckFreeMemory(1), 1);
    EXPECT_EQ(CheckFreeMemory(1), 1);
    EXPECT_EQ(ALERT_OutOfMemoryCount(), 1);
    EXPECT_EQ(Win_MemoryReserveReleaseCount(), 1);
}

TEST_F(MemoryTest, ReserveIsReplacedAndFreedOnce) {
    EXPECT_TRUE(Win_AllocMemoryReserve(1000));
    EXPECT_EQ(Win_MemoryReserveSize(), 1000u);
    EXPECT_TRUE(Win_AllocMemoryReserve(2000));  // replaces the held block
    EXPECT_EQ(Win_MemoryReserveSize(), 2000u);
    // Replacing a held block does not count as a release. Only Win_FreeMemoryReserve raises the
    // count, and only while there is a block to free.
    EXPECT_EQ(Win_MemoryReserveReleaseCount(), 0);
    Win_FreeMemoryReserve();
    Win_FreeMemoryReserve();
    EXPECT_EQ(Win_MemoryReserveSize(), 0u);
    EXPECT_EQ(Win_MemoryReserveReleaseCount(), 1);
}

// Collects the records that reach the log.
class CaptureAppender : public Log::IAppender {
public:
    // The vector is borrowed, so it must outlive every Append call.
    explicit CaptureAppender(std::vector<LogRecord>* out) : out_(out) {}
    void SetLevel(int32_t) override {}
    void Append(Log::IFormatter&, const LogRecord& record) override { out_->push_back(record); }

private:
    std::vector<LogRecord>* out_;
};

// Without an interface installed, the default alert sink logs the alert.
TEST_F(MemoryTest, OutOfMemoryAlertGoesToTheLog) {
    // Installing null takes out the scripted sink and returns it, so that it can be put back at
    // the end.
    AlertSink* scripted = Alerts_Install(nullptr);
    std::vector<LogRecord> records;
    LogManager::Reset();
    LogManager::Instance().AddSink(
        new Log::Sink(new CaptureAppender(&records), new Log::LineFormatter()));
    // Drops anything logged during set-up, so that records[0] comes from the checks below.
    records.clear();

    SetFreeMemory(0);
    CheckFreeMemory(0);
    CheckFreeMemory(0);
    // The appender points at the local vector, so the log is reset before that vector goes out of
    // scope.
    LogManager::Reset();

    ASSERT_GE(records.size(), 1u);
    EXPECT_EQ(records[0].level, 3);
    EXPECT_EQ(records[0].text, "Insufficient memory to complete operation.\n"
                               "Try closing other apps or adding more memory.");
    // Counted by text, since other records may have reached the log as well. Two low checks must
    // give one alert.
    int alerts = 0;
    for (const LogRecord& r : records)
        alerts += r.text == kOutOfMemoryText;
    EXPECT_EQ(alerts, 1);
    Alerts_Install(scripted);
}

TEST_F(MemoryTest, ParsesMemInfo) {
    // The figure expected for physical memory when the text gives none or gives zero.
    constexpr int64_t kHundredMB = 100LL * 1024 * 1024;
    struct Case {
        const char* name;
        std::string text;
        int64_t total;
        int64_t physical;
    };
    // The total is MemAvailable plus SwapFree, with MemFree used when MemAvailable is missing. A
    // value with "kB" is multiplied by 1024 and one without a unit is taken as bytes, so "2048"
    // stays 2048. Unreadable or negative values add nothing. In the last case 9007199254740993 x
    // 1024 is 2^63 + 1024, just too large for int64_t, so it stops at the maximum.
    const Case cases[] = {
        {"typical",
         "MemTotal:       32768000 kB\nMemFree:         1000000 kB\n"
         "MemAvailable:   20000000 kB\nBuffers:          100 kB\nSwapTotal:       8000000 kB\n"
         "SwapFree:        2000000 kB\n",
         (20000000LL + 2000000LL) * 1024, 20000000LL * 1024},
        {"no MemAvailable", "MemFree:   300 kB\nSwapFree: 100 kB\n", 400 * 1024, 300 * 1024},
        {"no swap, no final newline", "MemAvailable: 5 kB", 5 * 1024, 5 * 1024},
        {"zero physical", "MemAvailable: 0 kB\nSwapFree: 1 kB\n", kHundredMB + 1024,
         kHundredMB},
        {"empty", "", kHundredMB, kHundredMB},
        {"garbage", "MemAvailable: lots kB\nSwapFree: -4 kB\n\x01\x02", kHundredMB, kHundredMB},
        {"similar keys ignored", "MemAvailableX: 9 kB\nXSwapFree: 9 kB\nMemAvailable: 1 kB\n",
         1024, 1024},
        {"tabs and no unit", "MemAvailable:\t2048\nSwapFree:\t\t1 kB\r\n", 2048 + 1024, 2048},
        {"huge values saturate",
         "MemAvailable: 99999999999999999999999 kB\nSwapFree: 9007199254740993 kB\n",
         std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a figure that was never written shows up as a failure.
        int64_t physical = -1;
        EXPECT_EQ(Win_ParseMemInfo(c.text, &physical), c.total) << c.name;
        EXPECT_EQ(physical, c.physical) << c.name;
        EXPECT_EQ(Win_ParseMemInfo(c.text, nullptr), c.total) << c.name;
    }
}

TEST_F(MemoryTest, SystemFreeMemoryAndItsTestSource) {
    int64_t physical = -1;
    int64_t total = Win_GetFreeMemory(&physical);
    EXPECT_GT(physical, 0);
    EXPECT_GE(total, physical);

    SetFreeMemory(1234);
    EXPECT_EQ(Win_GetFreeMemory(&physical), 1234);
    // A tenth of 1234 in integer division.
    EXPECT_EQ(physical, 123);
    // A null source brings back the system's own figures.
    Win_SetFreeMemorySource(nullptr);
    EXPECT_GT(Win_GetFreeMemory(nullptr), 0);
}

} // namespace
