// The Grid page of the Preferences dialog: the grid spacing in the document unit, snap steps
// per grid step, dots or lines, the step counts drawn, the colour with its swatch, and whether
// grid and grid snap are on at start.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "dialogs/prefs/prefs_dlg.h"

class qenGridPrefsGroup;
class qenFloatControl;
class qenCheckBtnControl;
class qenRadioBtnControl;

class qenGridPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kGridDX = 601;
    static constexpr int32_t kGridDY = 603;
    static constexpr int32_t kSnapStepsX = 605;
    static constexpr int32_t kSnapStepsY = 607;
    static constexpr int32_t kSizeX = 609;
    static constexpr int32_t kSizeY = 611;
    static constexpr int32_t kDots = 612;
    static constexpr int32_t kLines = 613;
    static constexpr int32_t kGridOnAtStart = 614;
    static constexpr int32_t kSnapOnAtStart = 615;
    static constexpr int32_t kColourButton = 617;
    static constexpr int32_t kColourName = 618;

    qenGridPrefsPage(qenDialog* dialog, qenGridPrefsGroup* group);
    void Activate(int16_t show, int16_t focus) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    // Not run by the dialog: the inch values of a new installation.
    void SetDefaults();
    void DrawSwatches();
    Rect16 SwatchRect() const;
    const RGB8& WorkingColour() const { return colour_; }

private:
    void UpdateControls();
    void UpdateColourName();
    void InvalidateSwatch();

    qenGridPrefsGroup* grid_;
    qenFloatControl* gridDX_ = nullptr;
    qenFloatControl* gridDY_ = nullptr;
    qenRadioBtnControl* dots_ = nullptr;
    qenRadioBtnControl* lines_ = nullptr;
    qenCheckBtnControl* gridOn_ = nullptr;
    qenCheckBtnControl* snapOn_ = nullptr;
    double gridX_ = 1.0, gridY_ = 1.0, snapX_ = 0.25, snapY_ = 0.25;
    uint16_t sizeX_ = 3, sizeY_ = 3, gridCount_ = 40;
    bool dotsOn_ = false, gridOnAtStart_ = false, snapOnAtStart_ = false;
    RGB8 colour_{0, 0, 0};
};
