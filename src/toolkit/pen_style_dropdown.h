// The drop-down of pen styles in dialogs: "none", the object's own pen, then the styles of the
// pen-style table from number 2 on, each with its number as the item's data.
#pragma once

#include <cstdint>

#include "toolkit/dropdown_controls.h"

class qenPenStyleDropDownControl : public qenDropDownControl {
public:
    qenPenStyleDropDownControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                               uint32_t listOption, const char* face, int16_t size,
                               uint16_t style);

    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    void Activate(int16_t show) override;

    // Fills the list again from the table, keeping the selected style (the first item when it
    // is gone).
    void Refill();
};
