// The 3D-mouse layer as the shell sees it: whether the device is enabled, and the filter that
// looks at each message before the pumps dispatch it.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"

class SpaceMouseManager {
public:
    // Whether the 3D mouse is switched on in the preferences. The device layer is not built
    // yet, so it never is.
    static bool IsEnabled();
    // Looks at a message taken by the get-next-event function (null: the queue was empty in
    // peek mode); non-zero when the device took it. Nothing is taken while disabled.
    static int16_t FilterMessage(const w32::MSG* msg);
};
