// The slider control.
#include "toolkit/slider_control.h"

#include <algorithm>
#include <cmath>

#include "toolkit/native_controls.h"
#include "toolkit/qen_dialog.h"
#include "toolkit/qen_event.h"

// Maps a range of real values onto the whole-number positions of a native slider and converts both
// ways. Setting a value runs from MoveToValue through PositionOfValue to MoveTo; reading one runs
// from GetPos to ValueOfPosition. The object keeps the two ranges and the clamp switch, while the
// current position and the two steps live in the native window and are fetched on demand. Both
// ranges must be in place before values or steps are converted, because a conversion uses the
// ranges of that moment.
qenSliderControl::qenSliderControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect)
    : qenControl(dialog, kObjSlider, id, flags) {
    if (!dialog)
        return;
    AttachWindow(Win_CreateSlider(dialog->GetSysObj(), id, rect, flags));
    if (!GetSysObj())
        return;
    // The conversions work from posMin_ and posMax_, so the window has to start with the same
    // range.
    Win_SetScrollRange(GetSysObj(), posMin_, posMax_);
    // The first word is the line step and the second the page step, as GetLineStep and GetPageStep
    // read them back.
    Win_SetWindowUserWords(GetSysObj(), static_cast<int16_t>(posMax_ / 100),
                           static_cast<int16_t>(posMax_ / 10));
}

int16_t qenSliderControl::SetPosRange(uint16_t minimum, uint16_t maximum) {
    if (!(minimum < maximum))
        return 0;
    // The window is asked before the members change, so a refusal leaves both on the old range.
    // Without a window only the members are set.
    if (GetSysObj() && !Win_SetScrollRange(GetSysObj(), minimum, maximum))
        return 0;
    posMin_ = minimum, posMax_ = maximum;
    return 1;
}

int16_t qenSliderControl::SetRange(double valueMin, double valueMax, uint16_t positions) {
    // The negated comparison also refuses NaN. Infinite ends are refused because the span between
    // them could not be divided.
    if (!(valueMin < valueMax) || !std::isfinite(valueMin) || !std::isfinite(valueMax))
        return 0;
    // Zero positions fail here, since 0 < 0 is false. The value range is stored only after the
    // positions are accepted, so the two change together.
    if (!SetPosRange(0, positions))
        return 0;
    valueMin_ = valueMin, valueMax_ = valueMax;
    return 1;
}

int16_t qenSliderControl::GetValueRange(double* minimum, double* maximum) const {
    if (minimum)
        *minimum = valueMin_;
    if (maximum)
        *maximum = valueMax_;
    return 1;
}

int32_t qenSliderControl::PositionOfValue(double value) const {
    const double span = valueMax_ - valueMin_;
    if (!(span > 0.0))
        return posMin_;
    // With the defaults, 0.25 gives 0.25 * 10000 / 1 = 2500. Fractions are cut toward zero: with
    // values 0..255 on positions 0..100, 128 gives 50.19 and so 50.
    const double offset = (value - valueMin_) * (double(posMax_) - double(posMin_)) / span;
    return static_cast<int32_t>(static_cast<uint16_t>(posMin_ + static_cast<int32_t>(std::trunc(offset))));
}

double qenSliderControl::ValueOfPosition(int32_t position) const {
    // The ends are returned as stored, so rounding in the formula below cannot shift them.
    if (position == posMin_)
        return valueMin_;
    if (position == posMax_)
        return valueMax_;
    // The divisor is never zero, because SetPosRange keeps the minimum below the maximum.
    return valueMin_ + (valueMax_ - valueMin_) * double(position - posMin_) / (double(posMax_) - double(posMin_));
}

int16_t qenSliderControl::MoveTo(int32_t position, int16_t* outside) {
    const bool out = position < posMin_ || position > posMax_;
    if (outside)
        *outside = out ? 1 : 0;
    if (out) {
        if (!clamp_)
            return 0;
        position = position < posMin_ ? posMin_ : posMax_;
    }
    if (!GetSysObj())
        return 0;
    // Positions above 32767 travel as negative 16-bit numbers: 40000 is passed as -25536, and
    // GetPos turns it back into 40000.
    return Win_SetScrollPos(GetSysObj(), static_cast<int16_t>(static_cast<uint16_t>(position))) ? 1 : 0;
}

int16_t qenSliderControl::GetPos(uint16_t* position) const {
    int16_t raw = 0;
    if (!position || !GetSysObj() || !Win_GetScrollPos(GetSysObj(), &raw))
        return 0;
    *position = static_cast<uint16_t>(raw);
    return 1;
}

int16_t qenSliderControl::MoveToValue(double value, int16_t* outside) {
    if (outside)
        *outside = 0;
    // NaN is refused after the flag was cleared, so such a request reports 0 for outside.
    if (!(valueMax_ > valueMin_) || std::isnan(value))
        return 0;
    const bool out = value < valueMin_ || value > valueMax_;
    if (outside)
        *outside = out ? 1 : 0;
    if (out) {
        if (!clamp_)
            return 0;
        value = value < valueMin_ ? valueMin_ : valueMax_;
    }
    // The flag is not passed on: the value is already clamped here, and MoveTo would overwrite the
    // answer with 0.
    return MoveTo(PositionOfValue(value));
}

int16_t qenSliderControl::GetValue(double* value) const {
    uint16_t position = 0;
    if (!value || !GetPos(&position))
        return 0;
    *value = ValueOfPosition(position);
    return 1;
}

int16_t qenSliderControl::SetStep(int32_t positions, bool page) {
    // The defaults make 10001 positions, so steps 0 to 10000 are accepted.
    if (positions < 0 || positions >= PositionCount() || !GetSysObj())
        return 0;
    const int16_t step = static_cast<int16_t>(static_cast<uint16_t>(positions));
    // The word given as -1 stands for the step that is to stay as it is.
    return Win_SetWindowUserWords(GetSysObj(), page ? int16_t(-1) : step, page ? step : int16_t(-1));
}

int16_t qenSliderControl::SetLineStep(int32_t positions) { return SetStep(positions, false); }
int16_t qenSliderControl::SetPageStep(int32_t positions) { return SetStep(positions, true); }

int16_t qenSliderControl::StepFromValue(double step, int32_t* positions) const {
    const double span = valueMax_ - valueMin_;
    if (!(span > 0.0) || !std::isfinite(step))
        return 0;
    // A step of 0.01 with the defaults is 10001 * 0.01 = 100.01, cut to 100. The range test comes
    // before the cast, so the cast gets only numbers that fit.
    const double p = std::trunc(double(PositionCount()) * step / span);
    if (p < 0.0 || p >= double(PositionCount()))
        return 0;
    *positions = static_cast<int32_t>(p);
    return 1;
}

int16_t qenSliderControl::SetLineStepValue(double step) {
    int32_t positions = 0;
    return StepFromValue(step, &positions) ? SetLineStep(positions) : 0;
}

int16_t qenSliderControl::SetPageStepValue(double step) {
    int32_t positions = 0;
    return StepFromValue(step, &positions) ? SetPageStep(positions) : 0;
}

int32_t qenSliderControl::GetLineStep() const {
    int16_t line = 0;
    Win_GetWindowUserWords(GetSysObj(), &line, nullptr);
    return static_cast<uint16_t>(line);
}

int32_t qenSliderControl::GetPageStep() const {
    int16_t page = 0;
    Win_GetWindowUserWords(GetSysObj(), nullptr, &page);
    return static_cast<uint16_t>(page);
}

// The reverse of StepFromValue, using the same position count. That count is at least 2, so the
// division is defined.
int16_t qenSliderControl::StepToValue(int32_t positions, double* step) const {
    if (!step)
        return 0;
    *step = double(positions) * (valueMax_ - valueMin_) / double(PositionCount());
    return 1;
}

int16_t qenSliderControl::GetLineStepValue(double* step) const { return StepToValue(GetLineStep(), step); }
int16_t qenSliderControl::GetPageStepValue(double* step) const { return StepToValue(GetPageStep(), step); }

int32_t Slider_ChannelPosition(const qenSliderControl* slider, qenEvent* event) {
    int32_t position = 0;
    // A null event also fails this cast and falls through to the slider's own position.
    if (auto* moved = dynamic_cast<qenEventSlider*>(event)) {
        position = moved->position32;
    } else if (slider) {
        uint16_t pos = 0;
        slider->GetPos(&pos);
        position = pos;
    }
    return std::clamp<int32_t>(position, 0, 255);
}
