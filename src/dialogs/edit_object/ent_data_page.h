// The object data page of the Edit Object palette: what every entity has (name, display
// quality, layer, the pen's colour, pattern, weight and arrowheads, the points-shown and locked
// switches) and, when only section planes are selected, their section options.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ds_line_font.h"
#include "dialogs/edit_object/ent_edit_page.h"

class qenDropDownControl;
class qenCheckBtnControl;
class qenEditControl;

class qenEntDataEditPage : public qenEntEditCtlPage {
public:
    static constexpr int32_t kKindId = 10;
    enum : int32_t {
        kName = 200, kQuality = 201, kColour = 202, kPoints = 203, kLayer = 204,
        kLocked = 206, kViewScaled = 207, kPattern = 208, kWeight = 209, kArrowStart = 210,
        kArrowEnd = 211, kSectionMode = 212, kSectionColour = 213, kPatternLabel = 215,
        kWeightLabel = 216, kArrowStartLabel = 217, kArrowEndLabel = 218,
        kSectionModeLabel = 219, kSectionColourLabel = 220, kClip = 223, kSelectedOnly = 224
    };
    static constexpr size_t kNameLength = 80;

    qenEntDataEditPage(qenEntEditDlgC* palette, const char* title, int32_t flags);

    void Activate(int16_t show, int16_t focus) override;
    int16_t Load() override;
    void Reset() override;
    void HandleItem(int32_t id, qenEvent* event) override;
    int16_t Accept(EntData* entity) override;
    // Rebuilds the layer list, keeping the chosen layer.
    void Refresh() override;
    void Apply() override;

    // Display quality items and header bytes (item 0 is 4, the finest).
    static int16_t QualityItem(int16_t quality);
    static int16_t QualityOfItem(int16_t item);
    // An arrowhead item of a pen end (0 when its flag is clear) and the style of an item.
    static int16_t ArrowItem(uint8_t style, int16_t flag);
    static uint8_t ArrowStyleOfItem(int16_t item);
    // The name cut to the field's 80 characters at a character boundary.
    static std::string CutName(const std::string& name);

private:
    struct Colour {
        RGB8 colour;
        int32_t named = -1;
    };
    struct Weight {
        int16_t decimals = 3;
        float weight = 0.0f;
    };
    void FillLayers();
    void FillColours(qenDropDownControl* list, const std::vector<Colour>& colours, int16_t fixed);
    void AddColour(std::vector<Colour>* list, const RGB8& colour);
    void AddWeight(float weight, int16_t decimals);
    void StartColours(std::vector<Colour>* list);
    qenDropDownControl* Drop(int32_t id) const;
    qenCheckBtnControl* Box(int32_t id) const;
    void ShowPen(int16_t show);
    void ShowSection(int16_t show);
    // The user's colour from the system dialog into a list; false when cancelled.
    bool ChooseColour(std::vector<Colour>* list, RGB8* colour, int16_t fixed, int16_t* index);

    int16_t penPresent_ = 0, viewPenPresent_ = 0;
    std::string name_;
    int16_t nameFlag_ = 0;
    int16_t quality_ = 0, qualityFlag_ = 0;
    int16_t points_ = 0, pointsFlag_ = 0;
    int16_t pattern_ = 0, patternFlag_ = 0;
    int16_t arrowStart_ = 0, arrowStartFlag_ = 0, arrowEnd_ = 0, arrowEndFlag_ = 0;
    RGB8 colour_;
    int16_t colourFlag_ = 0, colourLoaded_ = -1, colourCurrent_ = -1;
    float weight_ = 0.0f;
    int16_t weightFlag_ = 0;
    int16_t layer_ = 0, layerFlag_ = 0;
    int16_t section_ = 0;
    int32_t sectionMode_ = 0;
    int16_t sectionModeFlag_ = 0;
    int16_t clip_ = 0, clipFlag_ = 0, selectedOnly_ = 0, selectedOnlyFlag_ = 0;
    int32_t sectionColourMode_ = 0;
    RGB8 sectionColour_;
    int16_t sectionColourFlag_ = 0, sectionColourLoaded_ = -1, sectionColourCurrent_ = -1;
    int16_t locked_ = 0, lockedFlag_ = 0;
    int16_t viewScaled_ = 0, viewScaledFlag_ = 0;
    int16_t lastDrawingViewBit_ = 0;
    std::vector<Colour> colours_;
    std::vector<Weight> weights_;
    std::vector<Colour> sectionColours_;
};
