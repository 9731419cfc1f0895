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

// Leak-checker settings of a sanitizer build (unused otherwise): fontconfig, expat and D-Bus
// (the read buffers of Qt's bus thread) keep records for the life of the process that the
// checker cannot follow.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libexpat.so\nleak:libdbus-1.so\n";
}
