// View commands and their record.
#include "display/view_commands.h"

#include "views/view_class.h"

namespace {
std::vector<int16_t>& Log() {
    static std::vector<int16_t> log;
    return log;
}
}  // namespace

int16_t ViewClass::HandleViewCommand(ViewClass* /*view*/, int16_t command) {
    Log().push_back(command);
    return 1;
}

const std::vector<int16_t>& View_CommandLog() { return Log(); }
void View_ResetCommandLog() { Log().clear(); }
