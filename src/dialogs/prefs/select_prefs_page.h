// The Selection page of the Preferences dialog: pick-box size, the chooser of ambiguous picks,
// the selection colour, the extra wire weight, the transparency of selected shaded objects
// (previewed live) and box selection by entire extents.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "dialogs/prefs/prefs_dlg.h"

class qenSelectPrefsGroup;
class qenCheckBtnControl;
class qenRadioBtnControl;
class qenDropDownControl;
class qenSliderControl;

class qenSelectPrefsPage : public qenPrefsCtlPage {
public:
    static constexpr int32_t kPickBox = 700;
    static constexpr int32_t kAmbPopup = 702;
    static constexpr int32_t kColourButton = 703;
    static constexpr int32_t kColourName = 704;
    static constexpr int32_t kWireWeight = 705;
    static constexpr int32_t kTransparencyText = 706;
    static constexpr int32_t kTransparency = 707;
    static constexpr int32_t kEntireOn = 708;
    static constexpr int32_t kEntireOff = 709;

    qenSelectPrefsPage(qenDialog* dialog, qenSelectPrefsGroup* group);
    void Activate(int16_t show, int16_t focus) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void SaveSettings() override;
    void Revert() override;
    void SetDefaults();
    void DrawSwatches();
    const RGB8& WorkingColour() const { return colour_; }
    Rect16 SwatchRect() const;

private:
    void ShowValues();

    qenSelectPrefsGroup* select_;
    RGB8 colour_{255, 0, 0};
    int16_t nameTracking_ = 1, ambPopup_ = 1, entireExtents_ = 1, pickBox_ = 8, selectSize_ = 1;
    int16_t transparency_ = 0;
    qenDropDownControl* pickList_ = nullptr;
    qenDropDownControl* weightList_ = nullptr;
    qenCheckBtnControl* ambBox_ = nullptr;
    qenRadioBtnControl* entireOn_ = nullptr;
    qenRadioBtnControl* entireOff_ = nullptr;
    qenSliderControl* slider_ = nullptr;
};
