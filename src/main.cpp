// Program entry of Zandor: the host that fits the environment (a real window system when a
// display is reachable, else the headless one), then the program.
#include "app/program_entry.h"
#include "platform/plat/host.h"

int main(int argc, char** argv) {
    plat::InstallHost(plat::MakeDefaultHost());
    return ProgramMain(argc, argv);
}
