// The 3D-mouse layer as the shell sees it.
#include "shell/space_mouse_manager.h"

bool SpaceMouseManager::IsEnabled() { return false; }

int16_t SpaceMouseManager::FilterMessage(const w32::MSG*) { return 0; }
