// Drop-down lists of the toolkit: the eight list operations mapped onto the native combo box,
// with the item data, selection by data value and bound variables of the list-control base.
// (The drop-down of a folder's picture files is still to come.)
#pragma once

#include <cstdint>

#include "toolkit/qen_control.h"

class qenDropDownControl : public qenBaseListControl {
public:
    // Gives the combo box the font of that face, size and style when the face is given and the
    // box exists.
    qenDropDownControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect,
                       const char* face, int16_t size, uint16_t style);
    ~qenDropDownControl() override;

    int16_t Add(const char* text) override;
    int16_t Insert(int16_t index, const char* text) override;
    // A null text clears the selection.
    int16_t SelectByText(const char* text) override;
    // -1 clears the selection.
    int16_t SetSelection(int16_t index) override;
    int16_t GetSelectedText(char* buffer, int16_t length) override;
    int16_t GetSelectedIndex(int16_t* index, char* buffer, int16_t length) override;
    int16_t Delete(int16_t index) override;
    int16_t ResetList() override;

    int16_t GetItemText(int16_t index, char* buffer, int16_t length);
    int16_t GetItemCount(int16_t* count);
};
