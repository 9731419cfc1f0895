// The crash handler: everything that runs after a fatal signal uses only async-signal-safe
// calls on buffers prepared at installation.
#include "platform/plat/crash_handler.h"

#include "platform/plat/services.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr size_t kAltStackSize = 64 * 1024;

char gFolder[1024];
char gProgram[256];
char gLastReport[1200];
bool gInstalled = false;
std::atomic<int> gReporting{0};
struct sigaction gPrevious[kSignalCount];
std::terminate_handler gPreviousTerminate = nullptr;
struct sigaction gOurs;
std::atomic<FatalSignalRecovery> gRecovery{nullptr};
void* gAltStack = nullptr;
stack_t gPreviousAltStack;

// Appends text to a fixed buffer, always terminated.
struct Buf {
    char* data;
    size_t size;
    size_t used = 0;
    void Add(const char* s) {
        while (s && *s && used + 1 < size)
            data[used++] = *s++;
        data[used] = 0;
    }
    void Num(unsigned long long v, unsigned base = 10) {
        char tmp[32];
        int n = 0;
        do {
            tmp[n++] = "0123456789abcdef"[v % base];
            v /= base;
        } while (v && n < 31);
        char out[33];
        for (int i = 0; i < n; ++i)
            out[i] = tmp[n - 1 - i];
        out[n] = 0;
        Add(out);
    }
};

void WriteAll(int fd, const char* s, size_t n) {
    while (n > 0) {
        const ssize_t w = write(fd, s, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        s += w;
        n -= static_cast<size_t>(w);
    }
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    default: return "signal";
    }
}

void OnSignal(int sig, siginfo_t* info, void*) {
    if (FatalSignalRecovery recovery = gRecovery.load(); recovery && sig != SIGABRT) {
        // SA_RESETHAND took the handler away: arm it again for a fault after the recovery.
        sigaction(sig, &gOurs, nullptr);
        recovery(sig);  // leaves by a jump when it can recover
        signal(sig, SIG_DFL);
    }
    if (gReporting.fetch_add(1) == 0) {
        char reason[160];
        Buf b{reason, sizeof(reason)};
        b.Add(SignalName(sig));
        if (info && (sig == SIGSEGV || sig == SIGBUS)) {
            b.Add(" at address 0x");
            b.Num(reinterpret_cast<uintptr_t>(info->si_addr), 16);
        }
        WriteCrashReport(reason);
    }
    // SA_RESETHAND put the default action back: end as the signal would have.
    raise(sig);
}

void OnTerminate() {
    char reason[512];
    Buf b{reason, sizeof(reason)};
    b.Add("unhandled exception");
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            b.Add(": ");
            b.Add(ex.what());
        } catch (...) {
            b.Add(" of unknown type");
        }
    }
    if (gReporting.fetch_add(1) == 0)
        WriteCrashReport(reason);
    std::abort();
}

}  // namespace

bool WriteCrashReport(const char* reason) {
    if (!gFolder[0])
        return false;
    char path[sizeof(gLastReport)];
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; ++n) {
        Buf p{path, sizeof(path)};
        p.Add(gFolder);
        p.Add("/crash-");
        p.Num(static_cast<unsigned long long>(getpid()));
        p.Add("-");
        p.Num(static_cast<unsigned long long>(n));
        p.Add(".txt");
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    char text[2048];
    Buf t{text, sizeof(text)};
    t.Add(gProgram[0] ? gProgram : "Zandor");
    t.Add(" crash report\nreason: ");
    t.Add(reason ? reason : "unknown");
    t.Add("\nprocess: ");
    t.Num(static_cast<unsigned long long>(getpid()));
    t.Add("\nbacktrace:\n");
    WriteAll(fd, text, t.used);
    void* frames[48];
    const int count = backtrace(frames, 48);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    std::memcpy(gLastReport, path, sizeof(gLastReport));
    return true;
}

std::string LastCrashReport() { return gLastReport; }

bool InstallCrashHandler(const std::string& folder, const std::string& program) {
    const std::string where = folder.empty() ? PrivateRuntimeFolder() : folder;
    if (where.empty() || where.size() + 64 >= sizeof(gFolder))
        return false;
    std::memcpy(gFolder, where.c_str(), where.size() + 1);
    const size_t n = std::min(program.size(), sizeof(gProgram) - 1);
    std::memcpy(gProgram, program.data(), n);
    gProgram[n] = 0;
    gReporting = 0;
    if (gInstalled)
        return true;
    // backtrace() loads its unwinder on first use: do it now, not inside a signal handler.
    void* warm[2];
    backtrace(warm, 2);
    gAltStack = std::malloc(kAltStackSize);
    if (gAltStack) {
        stack_t ss{};
        ss.ss_sp = gAltStack;
        ss.ss_size = kAltStackSize;
        sigaltstack(&ss, &gPreviousAltStack);
    }
    struct sigaction sa {};
    sa.sa_sigaction = OnSignal;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&sa.sa_mask);
    gOurs = sa;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &sa, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    gInstalled = true;
    return true;
}

void SetFatalSignalRecovery(FatalSignalRecovery recovery) { gRecovery.store(recovery); }

void UninstallCrashHandler() {
    if (!gInstalled)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    std::set_terminate(gPreviousTerminate);
    if (gAltStack) {
        sigaltstack(&gPreviousAltStack, nullptr);
        std::free(gAltStack);
        gAltStack = nullptr;
    }
    gInstalled = false;
    gFolder[0] = 0;
}

}  // namespace plat
