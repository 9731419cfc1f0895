// The slider: a native scroll bar or trackbar whose integer positions map onto a range of
// real values, so a page can set and read it in the units of the value it edits.
#pragma once

#include <cstdint>

#include "toolkit/qen_control.h"

// Style flags of a slider.
enum : uint32_t {
    kSliderScrollBar = 0x1,   // a scroll bar, else a trackbar
    kSliderVertical = 0x2,
    kSliderTicksAuto = 0x4,   // trackbar: automatic ticks (with kSliderTicksTop: on both sides)
    kSliderTicksTop = 0x8,    // trackbar: automatic ticks on the top
};

class qenEvent;

class qenSliderControl : public qenControl {
public:
    // The native control starts with positions 0..10000, a line step of 100 and a page step
    // of 1000, and the value range 0..1.
    qenSliderControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect);

    // Only when minimum < maximum; the old range stays otherwise.
    int16_t SetPosRange(uint16_t minimum, uint16_t maximum);
    // Only when valueMin < valueMax and the positions 0..positions can be set.
    int16_t SetRange(double valueMin, double valueMax, uint16_t positions);
    int16_t GetValueRange(double* minimum, double* maximum) const;
    uint16_t GetPosMin() const { return posMin_; }
    uint16_t GetPosMax() const { return posMax_; }

    // Out-of-range positions and values go to the nearer end while clamping is on (the default)
    // and are refused while it is off; `outside` tells whether the request lay outside.
    int16_t MoveTo(int32_t position, int16_t* outside = nullptr);
    int16_t GetPos(uint16_t* position) const;
    int16_t MoveToValue(double value, int16_t* outside = nullptr);
    int16_t GetValue(double* value) const;
    void SetClamp(int16_t on) { clamp_ = on ? 1 : 0; }
    int16_t GetClamp() const { return clamp_; }

    // A step is applied only when it is below the number of positions; the other step stays.
    int16_t SetLineStep(int32_t positions);
    int16_t SetPageStep(int32_t positions);
    // Steps in value units, converted to positions (truncated) and applied as above.
    int16_t SetLineStepValue(double step);
    int16_t SetPageStepValue(double step);
    int32_t GetLineStep() const;
    int32_t GetPageStep() const;
    int16_t GetLineStepValue(double* step) const;
    int16_t GetPageStepValue(double* step) const;

    // The conversions between positions and values of the current ranges.
    int32_t PositionOfValue(double value) const;
    double ValueOfPosition(int32_t position) const;

private:
    int32_t PositionCount() const { return int32_t(posMax_) - int32_t(posMin_) + 1; }
    int16_t SetStep(int32_t positions, bool page);
    int16_t StepFromValue(double step, int32_t* positions) const;
    int16_t StepToValue(int32_t positions, double* step) const;

    uint16_t posMin_ = 0;
    uint16_t posMax_ = 10000;
    double valueMin_ = 0.0;
    double valueMax_ = 1.0;
    int16_t clamp_ = 1;
};

// A colour channel's slider moved: the position the event carries (else the slider's own; 0
// without either), kept to 0..255.
int32_t Slider_ChannelPosition(const qenSliderControl* slider, qenEvent* event);
