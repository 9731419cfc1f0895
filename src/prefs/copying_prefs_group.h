// The copying preferences: how a dragged copy of a solid or a surface is made and when a move
// asks before it is kept.
#pragma once

#include <cstdint>

#include "prefs/prefs_store.h"

class qenCopyingPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Copying";
    static constexpr uint16_t kId = 21;
    qenCopyingPrefsGroup();
    // How a Ctrl-drag copies a solid or a kernel surface: 0 and 1 an independent clone, 2 a
    // transformed copy linked to its source. Read as integers; other values copy nothing.
    int32_t GetSolidDragCopyMode() const { return Number(solidDragCopyMode_); }
    void SetSolidDragCopyMode(int32_t v) { SetNumber(solidDragCopyMode_, static_cast<int16_t>(v)); }
    int32_t GetSurfaceDragCopyMode() const { return Number(surfaceDragCopyMode_); }
    void SetSurfaceDragCopyMode(int32_t v) {
        SetNumber(surfaceDragCopyMode_, static_cast<int16_t>(v));
    }
    // A move step longer than MovePercent per cent of the moved box's diagonal and longer than
    // MinLength asks for confirmation while ConfirmMove is on.
    bool GetConfirmMove() const { return Flag(confirmMove_); }
    void SetConfirmMove(bool v) { SetFlag(confirmMove_, v); }
    int32_t GetMovePercent() const { return Number(movePercent_); }
    void SetMovePercent(int32_t v) { SetNumber(movePercent_, static_cast<int16_t>(v)); }
    // In the preferred length unit of the unit group (text so that fractions survive).
    double GetMinLength() const;
    void SetMinLength(double v);

private:
    size_t solidDragCopyMode_, surfaceDragCopyMode_, confirmMove_, movePercent_, minLength_;
};

// The store's copying group; null without a store.
qenCopyingPrefsGroup* PREFS_GetCopyingGroup();
// MinLength in inches (the unit group's unit type converts it unless it is 1).
double PREFS_MinMoveLengthInches();
