// qenDisplayPrefsGroup: the display preferences of entity kinds; what the curves read of it is
// the display quality of new curves.
#pragma once

#include <cstdint>

class qenDisplayPrefsGroup {
public:
    // The display quality preference (0..5) of an entity type: type 1 and the curve types share
    // the curve value. 2 while no preferences store exists or it holds no display group.
    static int16_t GetModeForType(int32_t type);
};
