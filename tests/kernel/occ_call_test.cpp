// Guarded kernel calls: whatever a kernel call throws comes back as a failure result with the
// failure code given (memory failures as their own code), and nothing leaves the guard.
#include "kernel_test_support.h"

#include <gp_Dir.hxx>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "common/test_support.h"
#include "kernel/occ_call.h"
#include "platform/plat/crash_handler.h"

// Whatever a kernel call throws comes back as a failure result; nothing leaves the guard.
TEST_F(KernelTest, KernelExceptionsBecomeFailureResults) {
    struct Case {
        const char* what;
        std::function<KernelResult()> call;
        int32_t code;
    };
    const Case cases[] = {
        {"an OCCT failure", []() -> KernelResult { gp_Dir none(0, 0, 0); (void)none; return {}; },
         KERR_MAKE_SHAPE},
        {"out of memory", []() -> KernelResult { throw std::bad_alloc(); }, KERR_OUT_OF_MEMORY},
        {"a standard exception", []() -> KernelResult { throw std::runtime_error("x"); },
         KERR_MAKE_SHAPE},
        {"anything else", []() -> KernelResult { throw 5; }, KERR_MAKE_SHAPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KernelResult r = KernelGuard("test", KERR_MAKE_SHAPE, c.call);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.code, c.code);
        EXPECT_FALSE(KernelTry("test", [&]() { (void)c.call(); }));
    }
    const KernelResult occ =
        KernelGuard("test", KERR_MAKE_SHAPE, []() -> KernelResult { gp_Dir(0, 0, 0); return {}; });
    EXPECT_NE(occ.Message().find("Standard_ConstructionError"), std::string::npos) << occ.Message();
}

// A memory fault inside a guarded call (a crash inside Open CASCADE on a damaged file) comes
// back as that call's failure while the crash handler is installed, as in the program; the
// handler stays armed for the next one, and no crash report is written.
TEST_F(KernelTest, AMemoryFaultInsideAGuardedCallBecomesItsFailure) {
#if defined(__SANITIZE_THREAD__)
    // The recovery makes the failure it throws inside the signal handler, as Open CASCADE's
    // own signal handling does, and ThreadSanitizer stops at any allocation in a handler.
    GTEST_SKIP() << "ThreadSanitizer reports the allocation of the recovery's failure";
#endif
    zdtest::TempDir dir;
    ASSERT_TRUE(plat::InstallCrashHandler(dir.path().string(), "test"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const KernelResult r = KernelGuard("test", KERR_MAKE_SHAPE, []() -> KernelResult {
            volatile int* nowhere = nullptr;
            *nowhere = 1;
            return {};
        });
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.code, KERR_MAKE_SHAPE);
        EXPECT_NE(r.Message().find("memory fault"), std::string::npos) << r.Message();
    }
    EXPECT_TRUE(plat::LastCrashReport().empty());
    plat::UninstallCrashHandler();
}
