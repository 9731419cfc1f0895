// The copying preferences ("Copying"): how a copy-drag copies a solid and a kernel surface, and
// whether a long move asks before it is kept (and what counts as long).
#pragma once

#include <cstdint>

#include "prefs/prefs_store.h"

class IniFile;

class qenCopyingPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Copying";
    static constexpr uint16_t kId = 21;
    qenCopyingPrefsGroup();

    void Load() override;

    // How a Ctrl-drag copies a solid or a kernel surface: 0 and 1 an independent clone, 2 a
    // transformed copy linked to its source.
    int32_t GetSolidDragCopyMode() const { return solidMode_.current; }
    void SetSolidDragCopyMode(int32_t v) { solidMode_.current = v; }
    int32_t GetSurfaceDragCopyMode() const { return surfaceMode_.current; }
    void SetSurfaceDragCopyMode(int32_t v) { surfaceMode_.current = v; }
    // A move longer than MovePercent per cent of the moved box's diagonal and longer than
    // MinLength asks for confirmation while ConfirmMove is on.
    bool GetConfirmMove() const { return confirmMove_.current; }
    void SetConfirmMove(bool v) { confirmMove_.current = v; }
    int32_t GetMovePercent() const { return movePercent_.current; }
    void SetMovePercent(int32_t v) { movePercent_.current = v; }
    // In the document unit of the unit preferences.
    double GetMinLength() const { return minLength_.current; }
    void SetMinLength(double v) { minLength_.current = v; }

protected:
    int SaveOther(IniFile& own) override;

private:
    PrefValue<int32_t> solidMode_, surfaceMode_, movePercent_;
    PrefValue<bool> confirmMove_;
    PrefValue<double> minLength_;
};

// The store's copying group; null without a store.
qenCopyingPrefsGroup* PREFS_GetCopyingGroup();
// MinLength in inches, converted from the unit of the unit preferences.
double PREFS_MinMoveLengthInches();
// Whether a move of that length, of objects whose box has that diagonal (0 for none), asks for
// confirmation: ConfirmMove is on, the length is above MovePercent / 100 of the diagonal and
// above MinLength. The drag move and the transform commands both ask it.
bool PREFS_MoveAsksToConfirm(double length, double diagonal);
