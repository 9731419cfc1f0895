// The interface's listener of unit changes: refreshes everything that shows lengths.
#pragma once

#include "base/unit_events.h"

class UnitRefresh : public UnitEvents {
public:
    // Pen weights, font menus, dimension defaults, the Edit Object palette, the message line's
    // coordinates and the value-entry bar's fields.
    void UnitsChanged() override;
};
