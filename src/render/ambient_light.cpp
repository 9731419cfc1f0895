// The ambient light: there are no light entities yet, so editing it says it is not available.
#include "render/ambient_light.h"

#include "shell/message_box.h"

namespace {
int32_t gEditCount = 0;
}  // namespace

int16_t AmbientLight_Edit(int16_t, int16_t) {
    ++gEditCount;
    RunMessageBox("The ambient light settings are not available yet.", "Ambient Light Settings",
                  1);
    return 1;
}

int32_t AmbientLight_EditCount() { return gEditCount; }
void AmbientLight_ResetCount() { gEditCount = 0; }
