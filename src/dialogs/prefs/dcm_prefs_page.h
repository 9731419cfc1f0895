// The constraint colour page of the Preferences dialog (product option A): a block for each
// constraint state with its colour button, colour name and swatch, and the constraint layer's
// box, over a working copy of the group's values.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "dialogs/prefs/prefs_dlg.h"

class qenCheckBtnControl;
class qenDCMPrefsGroup;

class qenDCMPrefsPage : public qenPrefsCtlPage {
public:
    // The colour buttons of states 1 to 4 (1000, 1002, 1004, 1006), their names one above.
    static constexpr int32_t kButton[4] = {1000, 1002, 1004, 1006};
    static constexpr int32_t kName[4] = {1001, 1003, 1005, 1007};
    static constexpr int32_t kShowLayer = 1008;

    qenDCMPrefsPage(qenDialog* dialog, qenDCMPrefsGroup* group);
    void Activate(int16_t show, int16_t focus) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: the built-in colours, the layer hidden.
    void SetDefaults();
    // Fills each swatch with its working colour and frames it in black.
    void DrawSwatches();

    const RGB8& WorkingColour(int16_t state) const { return colours_[state - 1]; }
    Rect16 SwatchRect(int16_t state) const;

private:
    void Refresh();
    void InvalidateSwatches();

    qenDCMPrefsGroup* dcm_;
    RGB8 colours_[4];
    int16_t layer_ = 0;
    qenCheckBtnControl* layerBox_ = nullptr;
};
