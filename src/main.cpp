// Program entry of Zandor: the host that fits the environment (a real window system when a
// display is reachable, else the headless one), then the program.
#include "app/program_entry.h"
#include "base/memory.h"
#include "platform/plat/host.h"

int main(int argc, char** argv) {
    TuneAllocator();
    plat::InstallHost(plat::MakeDefaultHost());
    return ProgramMain(argc, argv);
}

// Leak-checker settings of a sanitizer build (unused otherwise): fontconfig, expat, D-Bus (the
// read buffers of Qt's bus thread) and Open CASCADE's table of static values (filled once when
// the kernel's IGES controller starts) keep records for the life of the process that the
// checker cannot follow. OCCT is built without frame pointers, so allocation stacks are
// unwound the slow way for the suppression to see its frames.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libexpat.so\nleak:libdbus-1.so\n"
           "leak:MoniTool_TypedValue::AddEnum\n";
}

extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
