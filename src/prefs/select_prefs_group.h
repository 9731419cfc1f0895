// qenSelectPrefsGroup: picking and the look of selected objects: the selection colour, the pick
// box, the chooser of ambiguous picks, box selection by entire extents, the extra wire weight
// and the transparency of selected shaded objects.
#pragma once

#include <cstdint>

#include "base/ds_line_font.h"
#include "prefs/prefs_store.h"

class qenSelectPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Select";
    static constexpr uint16_t kId = 16;
    qenSelectPrefsGroup();

    // The colour of selected objects, highlighted faces and edges and selection marks
    // ("SelectColor").
    const RGB8& GetSelectColor() const { return *Colour(selectColor_); }
    void SetSelectColor(const RGB8& c) { SetColour(selectColor_, c); }
    // Kept and written back only ("NameTracking").
    int16_t GetNameTracking() const { return Flag(nameTracking_) ? 1 : 0; }
    void SetNameTracking(int16_t v) { SetFlag(nameTracking_, v != 0); }
    // Non-zero: an ambiguous click offers its candidates in the Pick Object chooser
    // ("AmbPopup"); 0: the entity added last wins.
    int16_t GetAmbPopup() const { return Flag(ambPopup_) ? 1 : 0; }
    void SetAmbPopup(int16_t v) { SetFlag(ambPopup_, v != 0); }
    // Non-zero: a box selects only what lies wholly inside it ("EntireExtents"); 0: also what
    // it crosses.
    int16_t GetEntireExtents() const { return Flag(entireExtents_) ? 1 : 0; }
    void SetEntireExtents(int16_t v) { SetFlag(entireExtents_, v != 0); }
    // The side of the square a click picks in, in pixels ("PickBoxSize").
    int16_t GetPickBoxSize() const { return Number(pickBoxSize_); }
    void SetPickBoxSize(int16_t v) { SetNumber(pickBoxSize_, v); }
    // Pixels added to a selected wire's weight; point marks grow by twice it ("SelectSize").
    int16_t GetSelectSize() const { return Number(selectSize_); }
    void SetSelectSize(int16_t v) { SetNumber(selectSize_, v); }
    // Percent transparency of selected shaded objects; 0 draws them opaque
    // ("SelectTransparency").
    double GetSelectTransparency() const { return Real(transparency_); }
    void SetSelectTransparency(double v) { SetReal(transparency_, v); }

    // The table, then the transparency goes to the drawing layer's alpha of selected objects.
    void Load() override;

    // The largest pick box and wire weight the page offers ("MaxPickSize" 2..100, 16 below 2;
    // "MaxSelectSize" at most 10), from the user file only; never written.
    uint16_t MaxPickSize() const;
    uint16_t MaxSelectSize() const;

private:
    size_t selectColor_, nameTracking_, ambPopup_, entireExtents_, pickBoxSize_, selectSize_,
        transparency_;
};

qenSelectPrefsGroup* PREFS_GetSelectGroup();
// The transparency percentage handed to the drawing layer (single precision, as it takes it).
void PREFS_SetSelectedAlpha(double percent);
