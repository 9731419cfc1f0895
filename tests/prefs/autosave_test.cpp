// Tests of the autosave suspension count.
#include "prefs/autosave.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoSave, SuspensionsNestAndResumingStopsAtZero) {
    PREFS_ResetAutoSave();
    PREFS_SuspendAutoSave();
    PREFS_SuspendAutoSave();
    EXPECT_EQ(PREFS_AutoSaveSuspendCount(), 2);
    EXPECT_FALSE(PREFS_ResumeAutoSave());
    EXPECT_TRUE(PREFS_ResumeAutoSave());
    EXPECT_TRUE(PREFS_ResumeAutoSave());  // one resume too many changes nothing
    EXPECT_EQ(PREFS_AutoSaveSuspendCount(), 0);
    PREFS_SuspendAutoSave();
    PREFS_SuspendAutoSave();
    PREFS_ResetAutoSave();
    EXPECT_EQ(PREFS_AutoSaveSuspendCount(), 0);
}

} // namespace
