// qenColorPrefsGroup: the colours of the model windows (foreground, background) and of
// highlighted entities (colour, extra width, drawn in the highlight colour or marked).
#pragma once

#include <cstdint>
#include <string>

#include "base/ds_line_font.h"
#include "prefs/prefs_store.h"

class qenColorPrefsGroup final : public qenPrefsGroup {
public:
    static constexpr const char* kSection = "Colors";
    static constexpr uint16_t kId = 10;
    qenColorPrefsGroup();

    const RGB8* GetForeground() const { return &foreground_; }
    void SetForeground(const RGB8& c) { foreground_ = c; }
    const RGB8* GetBackground() const { return &background_; }
    void SetBackground(const RGB8& c) { background_ = c; }
    const RGB8* GetHighlightColor() const { return &highlight_; }
    void SetHighlightColor(const RGB8& c) { highlight_ = c; }
    // Pixels added to the pen width of highlighted drawing.
    int16_t GetHighlightWidth() const { return highlightWidth_; }
    void SetHighlightWidth(int16_t w) { highlightWidth_ = w; }
    // On: highlighted entities are drawn in the highlight colour; off: they keep their colour.
    // Their selection marks follow the selection's marks switch (Select_MarksSwitch).
    bool GetHighlightByColor() const { return highlightByColor_; }
    void SetHighlightByColor(bool on) { highlightByColor_ = on; }
    // The second background colour ("Background2"), the bottom of the gradient background.
    const RGB8* GetBackground2() const { return &background2_; }
    void SetBackground2(const RGB8& c) { background2_ = c; }
    // "Background" and "Background2".
    void GetGradientColors(RGB8* first, RGB8* second) const {
        if (first) *first = background_;
        if (second) *second = background2_;
    }
    // "Enable_Gradient": model views get a vertical gradient background.
    bool IsGradientEnabled() const { return gradient_; }
    void SetGradientEnabled(bool on) { gradient_ = on; }
    // "Enable Background Image": model views get the background picture.
    bool IsBackgroundImageEnabled() const { return imageEnabled_; }
    void SetBackgroundImageEnabled(bool on) { imageEnabled_ = on; }
    // The background picture's file (the display code loads the picture from it).
    const std::string& GetBackgroundImagePath() const { return imagePath_; }
    void SetBackgroundImagePath(const std::string& path) { imagePath_ = path; }

private:
    RGB8 foreground_{0, 0, 0};
    RGB8 background_{255, 255, 255};
    RGB8 highlight_{255, 0, 0};
    int16_t highlightWidth_ = 1;
    bool highlightByColor_ = true;
    RGB8 background2_{128, 128, 128};
    bool gradient_ = false;
    bool imageEnabled_ = false;
    std::string imagePath_;
};
