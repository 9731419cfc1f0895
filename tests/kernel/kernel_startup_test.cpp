// Kernel start-up, options and shut-down; OCCT's messages reach the log, not standard output.
#include "kernel_test_support.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>

#include <cmath>

#include "kernel/exchange/iges_translator.h"
#include "kernel/mesh/kernel_facets.h"
#include "kernel/sat/sat_file_info.h"

// Takes the kernel through start, stop and restart and checks the state that goes with it:
// options, resolution, SAT units, the IGES translator and the faceter. The fixture's SetUp calls
// KernelStart before each test, so each begins with a running kernel. TearDown neither stops the
// kernel nor puts settings back, so a test that stops it or changes the resolution or the units
// ends by restoring them.
TEST_F(KernelTest, StartIsIdempotentAndSetsTheOptions) {
    // Begins as a failure, so ok() after the call proves that KernelStart wrote a success into it.
    KernelResult failure = KernelResult::Failure(KERR_NOT_DONE);
    EXPECT_TRUE(KernelStart(&failure));
    EXPECT_TRUE(failure.ok());
    EXPECT_EQ(GEI_IsKernelStarted(), 1);
    // -1 is none of the expected values, so a getter that returns 1 without writing is caught.
    int32_t value = -1;
    ASSERT_EQ(KernelOptions_GetInt("align_corners", &value), 1);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(KernelOptions_GetInt("match_corners", &value), 1);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(KernelOptions_GetInt("lop_repair_self_int", &value), 1);
    EXPECT_EQ(value, 0);
    ASSERT_EQ(KernelOptions_GetInt("lop_check_invert", &value), 1);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(KernelOptions_GetInt("no_such_option", &value), 0);
    EXPECT_EQ(KernelOptions_SetInt("no_such_option", 3), 0);
    EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 25.4);
    EXPECT_TRUE(IgesTranslator_IsStarted());
    EXPECT_TRUE(GEI_IsFaceterSetUp());
    EXPECT_EQ(GEI_IsModelerAvailable(), 1);
    GEI_DeleteDeltaStates();
    GEI_DeleteDeltaStates();
}

TEST_F(KernelTest, StopAndRestart) {
    EXPECT_EQ(GEI_StopKernel(), 1);
    EXPECT_EQ(GEI_IsKernelStarted(), 0);
    EXPECT_FALSE(IgesTranslator_IsStarted());
    EXPECT_FALSE(GEI_IsFaceterSetUp());
    // A second stop finds the kernel already stopped and still returns 1.
    EXPECT_EQ(GEI_StopKernel(), 1);
    GEI_DeleteDeltaStates();  // harmless while stopped
    KernelResult failure = KernelResult::Failure(KERR_NOT_DONE);
    EXPECT_TRUE(KernelStart(&failure));
    EXPECT_TRUE(failure.ok()) << failure.Message();
    EXPECT_TRUE(IgesTranslator_IsStarted());
}

TEST_F(KernelTest, ResolutionGivesTheFuzzyValue) {
    EXPECT_DOUBLE_EQ(KernelOptions_GetResAbs(), kKernelRestingResAbs);
    // At the resting resolution the fuzzy value is exactly 0; at 1e-4 it is the resolution itself.
    EXPECT_DOUBLE_EQ(KernelOptions_FuzzyValue(), 0.0);
    KernelOptions_SetResAbs(1e-4);
    EXPECT_DOUBLE_EQ(KernelOptions_FuzzyValue(), 1e-4);
    KernelOptions_SetResAbs(-1);  // refused
    EXPECT_DOUBLE_EQ(KernelOptions_GetResAbs(), 1e-4);
    KernelOptions_SetResAbs(kKernelRestingResAbs);
    EXPECT_DOUBLE_EQ(KernelOptions_FuzzyValue(), 0.0);
}

TEST_F(KernelTest, SatUnitsRefuseBadValues) {
    const double nan = std::nan("");
    // Zero, negative, NaN and infinity must each leave 25.4 in place.
    for (double bad : {0.0, -25.4, nan, HUGE_VAL}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(KernelSetSatUnits(bad).code, KERR_BAD_ARGUMENT);
        EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 25.4);
    }
    EXPECT_EQ(MessageBox_Count(), 0);  // refused, not reported: the caller reports
    EXPECT_TRUE(KernelSetSatUnits(1.0).ok());
    EXPECT_DOUBLE_EQ(GEI_GetSatUnits(), 1.0);
    EXPECT_TRUE(KernelSetSatUnits(25.4).ok());
}

TEST_F(KernelTest, KernelMessagesStayOffStandardOutput) {
    // Capture has to begin before the messages are sent; GetCapturedStdout ends it.
    testing::internal::CaptureStdout();
    Message::DefaultMessenger()->Send("Statistics on Transfer", Message_Info);
    Message::DefaultMessenger()->Send("a kernel warning", Message_Warning);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
