// The program-wide progress window of long operations: one or two text lines, one or two bars
// fed with fractions from 0 to 1, and on request a Cancel button that the operation polls
// while it keeps dispatching window messages. Modeless; its close box only hides it.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/qen_dialog.h"

struct RGB8;

class qenProgressDlgC : public qenDialog {
public:
    // Options, fixed at construction.
    static constexpr uint32_t kTwoBars = 1;     // a second text line with a second bar
    static constexpr uint32_t kCancel = 2;      // a Cancel button
    static constexpr uint32_t kSecondLine = 4;  // a second text line without a bar
    static constexpr int kBarWidth = 248;
    static constexpr uint32_t kTitleText = 4385;
    static constexpr uint32_t kCancelText = 129;

    explicit qenProgressDlgC(uint32_t options, uint32_t userData = 0, uint32_t flags = 0);
    ~qenProgressDlgC() override;

    // Sets a line's text (null: empty; cut to 255 characters). Without force an unchanged
    // text is not sent again; a line the options left out only keeps the text.
    void SetText1(const char* text, int16_t force = 0);
    void SetText2(const char* text, int16_t force = 0);
    // A bar's fraction, clamped to 0..1 (NaN counts as 0). An update that leaves the bar's
    // pixel length as it was stores and repaints nothing; a growing bar repaints only the
    // newly covered strip, a shrinking one the whole bar.
    void SetProgress1(double fraction);
    void SetProgress2(double fraction);
    // A positive width makes the second line that wide and shows it; otherwise hides it.
    void SetLine2Width(int16_t width);
    int16_t IsCancelled() const { return cancelled_; }

    double Progress1() const { return fraction1_; }
    double Progress2() const { return fraction2_; }
    const std::string& Text1() const { return text1_; }
    const std::string& Text2() const { return text2_; }
    uint32_t Options() const { return options_; }
    // How often a bar update invalidated part of the window, and the last part (tests).
    int InvalidationCount() const { return invalidations_; }
    const Rect16& LastInvalidated() const { return lastInvalid_; }

    void HandleItem(int32_t id, qenEvent* event) override;

private:
    void BuildLayout();
    void SetBar(double fraction, double* stored, int16_t barTop, int16_t barBottom);
    void SetLineText(int32_t id, std::string* cache, const char* text, int16_t force);
    void PaintBars();
    void PaintBar(int32_t frameId, int16_t height, double fraction, const RGB8& colour);

    uint32_t options_;
    std::string text1_;
    std::string text2_;
    double fraction1_ = 0.0;
    double fraction2_ = 0.0;
    int16_t cancelled_ = 0;
    int invalidations_ = 0;
    Rect16 lastInvalid_{};
};
