// The colour page of the render material dialog: red, green and blue as edit fields with
// sliders, a swatch painted in the colour, and the list of the named colours that names the
// colour when the table has it and sets it when a name is picked.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/ds_line_font.h"
#include "dialogs/render/sharg_pages.h"

class qenSliderControl;

// "[r, g, b]" of the channels, an open channel "+" and the open-end word.
std::string FormatColourBound(const RGB8& colour, const int16_t* open);
std::string FormatColourRange(const RGB8& lower, const int16_t* lowerOpen, const RGB8& upper,
                              const int16_t* upperOpen);

class ColorCtlPage : public ShArgCtlPage {
public:
    enum : int32_t {
        kNames = 125,
        kRedLabel = 126, kRedEdit = 127, kRedSlider = 128,
        kGreenLabel = 129, kGreenEdit = 130, kGreenSlider = 131,
        kBlueLabel = 132, kBlueEdit = 133, kBlueSlider = 134
    };
    static constexpr int16_t kSwatchLeft = 323, kSwatchTop = 156, kSwatchRight = 442, kSwatchBottom = 202;

    ColorCtlPage(ShArgPageHost* owner, int32_t flags);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;

    const RGB8& GetColour() const { return colour_; }
    // The table entry shown at a list index (-1 outside the list).
    int32_t EntryOfIndex(int16_t index) const;

private:
    void OnPaint(qenEvent* event);
    void OnNamePick();
    void OnEdit(int channel, qenEvent* event);
    void OnSlider(int channel, qenEvent* event);
    void SelectMatchingName();
    void InvalidateSwatch(bool erase);
    void ShowChannels();
    uint8_t& Channel(int channel);

    RGB8 colour_;
    std::array<int32_t, 256> order_{};
    int32_t names_ = 0;
    std::array<int16_t, 3> sliderWriting_{};
};
