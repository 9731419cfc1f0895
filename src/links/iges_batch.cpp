// The IGES batch hand-off of the command line.
#include "links/iges_batch.h"

#include "app/command_line.h"
#include "base/log.h"
#include "platform/plat/single_instance.h"

#include <cstdio>

namespace {
constexpr const char* kNotAvailable =
    "The IGES batch hand-off (SAVETOIGESAS) is not available in this program.";
}  // namespace

bool IgesExport_SaveToIgesAs() {
    return plat::HasSwitchArgument(CommandLine_Args(), "SAVETOIGESAS");
}

bool IGESX_HasHideArg() { return plat::HasSwitchArgument(CommandLine_Args(), "HIDE"); }

bool IgesExport_CommandLine() {
    LOGGER_Message(kNotAvailable, nullptr, -1);
    std::fprintf(stderr, "%s\n", kNotAvailable);
    return false;
}
