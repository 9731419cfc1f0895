// The enumeration, boolean, integer and real argument pages: what each reads from its argument
// when it is activated, how its controls follow one another, and when it writes the argument.
#include "dialogs/render/sharg_numeric_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "raytrace/li_types.h"
#include "renderdata/shader.h"
#include "shell/ui_text.h"
#include "toolkit/button_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kTextOn = 2855, kTextOff = 2856, kTextOnOff = 2857;
constexpr size_t kLabelSize = 64;
constexpr size_t kListLabelSize = 256;
constexpr int16_t kFloatPositions = 140;
constexpr double kOpenEnd = 1000.0;
// The field shows "%g" numbers of seven significant digits.
constexpr int16_t kGeneral7 = 207;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

bool IsSliderEvent(const qenEvent* event) {
    return event->group == kEvGroupSlider && event->reason >= 2304 && event->reason <= 2312;
}
constexpr int16_t kEndScroll = 2310;

// The slider position the event reports, or the slider's own.
int32_t EventPosition(const qenEvent* event, const qenSliderControl* slider) {
    if (auto* moved = dynamic_cast<const qenEventSlider*>(event))
        return moved->position32;
    uint16_t pos = 0;
    slider->GetPos(&pos);
    return pos;
}

// A whole number of the text (an expression too): false when it does not read or is not finite.
bool ReadNumber(qenUserObj* field, double* value) {
    return field && field->GetDouble(value) && std::isfinite(*value);
}

// The two texts of the hint are the range's own: then there is no hint to give.
std::string HintUnlessSame(const std::string& hint, const std::string& range) {
    return hint == range ? std::string() : hint;
}

}  // namespace

// ---- enumeration ----------------------------------------------------------------------------

std::string FormatEnumDomain(const qenShader& shader, const char* argument, const int32_t* values,
                             int32_t count, size_t size) {
    if (size == 0)
        return std::string();
    std::string text;
    for (int32_t i = 0; values && i < count; ++i) {
        char label[kLabelSize] = {};
        const char* got = shader.GetArgLabel(argument, static_cast<uint32_t>(values[i]), 1, label, sizeof label);
        const std::string piece = std::string(i ? ", " : "") + (got ? got : "");
        // What is left of the buffer, its terminator included.
        const size_t left = size - text.size();
        if (piece.size() + 1 > left) {
            if (left >= 4)
                text += "...";
            else if (left >= 2)
                text += "<";
            else if (!text.empty())
                text.back() = '<';
            break;
        }
        text += piece;
    }
    return text;
}

EnumCtlPage::EnumCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 0, "Enum", flags) {
    Put(new qenDropDownControl(owner, kList, kTabStop, R(248, 28, 452, 228), nullptr, 0, 0));
}

void EnumCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    if (!shader)
        return;
    uint32_t type = 0;
    if (!shader->GetArgType(GetArgName(), &type) || type != rt::kLiEnum)
        return;
    argType_ = type;
    domain_.clear();
    const int32_t count = shader->GetArgValueList(GetArgName(), 0, nullptr, 0);
    if (count > 0) {
        domain_.assign(static_cast<size_t>(count), 0);
        const int32_t got = shader->GetArgValueList(GetArgName(), 0, domain_.data(), count);
        domain_.resize(static_cast<size_t>(std::max<int32_t>(got, 0)));
    }
    if (domain_.empty()) {
        GetOwner()->SetInfoPlain("<NIL domain error>");
        return;
    }
    auto* list = dynamic_cast<qenDropDownControl*>(Control(kList));
    if (!list)
        return;
    list->ResetList();
    const std::string range =
        FormatEnumDomain(*shader, GetArgName(), domain_.data(), static_cast<int32_t>(domain_.size()));
    GetOwner()->SetInfoText(range.c_str(), "");
    int32_t current = 0;
    const bool read = shader->GetArgLong(GetArgName(), &current) != 0;
    list->SetRedraw(0);
    int16_t selected = -1;
    for (size_t i = 0; i < domain_.size(); ++i) {
        char label[kListLabelSize] = {};
        const char* got = shader->GetArgLabel(GetArgName(), static_cast<uint32_t>(domain_[i]), 1, label, sizeof label);
        list->Add(got ? got : "");
        if (read && domain_[i] == current && selected < 0)
            selected = static_cast<int16_t>(i);
    }
    list->SetSelection(selected);
    list->SetRedraw(1);
}

void EnumCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (id == kList && event && event->reason == kEvSelChange) {
        Apply();
        event->handled = 1;
    }
}

void EnumCtlPage::Apply() {
    qenShader* shader = GetOwner() ? GetOwner()->GetCurrentShader() : nullptr;
    auto* list = dynamic_cast<qenDropDownControl*>(Control(kList));
    if (!shader || !list)
        return;
    int16_t index = -1;
    if (!list->GetSelectedIndex(&index, nullptr, 0) || index < 0 ||
        static_cast<size_t>(index) >= domain_.size())
        return;
    int32_t current = 0;
    if (!shader->GetArgLong(GetArgName(), &current))
        return;
    const int32_t chosen = domain_[static_cast<size_t>(index)];
    if (chosen == current)
        return;
    if (shader->SetArgLong(GetArgName(), chosen))
        NotifyChanged();
}

// ---- flag -----------------------------------------------------------------------------------

BoolCtlPage::BoolCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 6, "Boolean", flags) {
    Put(new qenRadioBtnControl(owner, kOn, kTabStop | 0x20000000u, Menu_Text(kTextOn).c_str(), R(248, 28, 452, 43)));
    Put(new qenRadioBtnControl(owner, kOff, 0, Menu_Text(kTextOff).c_str(), R(248, 48, 452, 63)));
}

void BoolCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    if (!shader)
        return;
    uint32_t type = 0;
    if (!shader->GetArgType(GetArgName(), &type) || type != rt::kLiBoolean)
        return;
    argType_ = type;
    GetOwner()->SetInfoText(Menu_Text(kTextOnOff).c_str(), "");
    int16_t on = 1;
    if (!shader->GetArgFlag(GetArgName(), &on))
        on = 1;
    if (auto* b = dynamic_cast<qenRadioBtnControl*>(Control(kOn)))
        b->SetChecked(on ? 1 : 0);
    if (auto* b = dynamic_cast<qenRadioBtnControl*>(Control(kOff)))
        b->SetChecked(on ? 0 : 1);
}

void BoolCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event || (id != kOn && id != kOff))
        return;
    if (event->reason == kEvRadioClicked) {
        // The clicked button is the chosen one.
        if (auto* b = dynamic_cast<qenRadioBtnControl*>(Control(kOn)))
            b->SetChecked(id == kOn ? 1 : 0);
        if (auto* b = dynamic_cast<qenRadioBtnControl*>(Control(kOff)))
            b->SetChecked(id == kOff ? 1 : 0);
    }
    Apply();
    event->handled = 1;
}

void BoolCtlPage::Apply() {
    qenShader* shader = GetOwner() ? GetOwner()->GetCurrentShader() : nullptr;
    auto* on = dynamic_cast<qenRadioBtnControl*>(Control(kOn));
    if (!shader || !on)
        return;
    const int16_t chosen = on->IsChecked() ? 1 : 0;
    int16_t current = 0;
    const bool read = shader->GetArgFlag(GetArgName(), &current) != 0;
    if (read && (current ? 1 : 0) == chosen)
        return;
    if (shader->SetArgFlag(GetArgName(), chosen))
        NotifyChanged();
}

// ---- integer --------------------------------------------------------------------------------

IntCtlPage::IntCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 1, "Int", flags) {
    Put(new qenEditControl(owner, kEdit, kTabStop, "", R(248, 28, 330, 49)));
    Put(new qenSliderControl(owner, kSlider, kTabStop, R(248, 58, 452, 81)));
}

qenSliderControl* IntCtlPage::Slider() const { return dynamic_cast<qenSliderControl*>(Control(kSlider)); }

void IntCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    if (!shader)
        return;
    const char* name = GetArgName();
    uint32_t type = 0;
    if (!shader->GetArgType(name, &type) || !shader->HasArgRange(name, 0))
        return;
    int64_t lower = 0, upper = 0, value = 0;
    int16_t lowerOpen = 0, upperOpen = 0;
    bool ranged = false, read = false;
    switch (type) {
    case rt::kLiInt32: {
        int32_t lo = 0, hi = 0, v = 0;
        ranged = shader->GetArgIntRange(name, &lo, &lowerOpen, &hi, &upperOpen);
        read = shader->GetArgInt(name, &v);
        lower = lo, upper = hi, value = v;
        low_ = std::numeric_limits<int32_t>::min(), high_ = std::numeric_limits<int32_t>::max();
        break;
    }
    case rt::kLiUInt32: {
        int32_t lo = 0, hi = 0;
        uint32_t v = 0;
        ranged = shader->EnquireIntRange(name, &lo, &lowerOpen, &hi, &upperOpen);
        read = shader->GetArgUnsigned(name, &v);
        lower = static_cast<uint32_t>(lo), upper = static_cast<uint32_t>(hi), value = v;
        low_ = 0, high_ = std::numeric_limits<uint32_t>::max();
        break;
    }
    case kShaderTypeInt16: {
        int16_t lo = 0, hi = 0, v = 0;
        ranged = shader->GetArgShortRange(name, &lo, &lowerOpen, &hi, &upperOpen);
        read = shader->GetArgShort(name, &v);
        lower = lo, upper = hi, value = v;
        low_ = std::numeric_limits<int16_t>::min(), high_ = std::numeric_limits<int16_t>::max();
        break;
    }
    case kShaderTypeUInt16: {
        uint16_t lo = 0, hi = 0, v = 0;
        ranged = shader->GetArgUShortRange(name, &lo, &lowerOpen, &hi, &upperOpen);
        read = shader->GetArgUShort(name, &v);
        lower = lo, upper = hi, value = v;
        low_ = 0, high_ = std::numeric_limits<uint16_t>::max();
        break;
    }
    default: return;
    }
    if (!ranged)
        return;
    argType_ = type;
    // The closed ends of the range narrow what the 16-bit types take.
    if (type == kShaderTypeInt16 || type == kShaderTypeUInt16) {
        if (!lowerOpen && lower > low_)
            low_ = lower;
        if (!upperOpen && upper < high_ && upper >= low_)
            high_ = upper;
    }
    GetOwner()->SetInfoText(FormatIntRange(lower, lowerOpen, upper, upperOpen, true).c_str(), "");
    SetSliderRange(lower, upper);
    if (!read)
        value = lower;
    char text[32];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    if (qenControl* edit = Control(kEdit))
        edit->SetTextByProgram(text);
    if (qenSliderControl* slider = Slider())
        slider->MoveTo(static_cast<int32_t>(std::clamp<int64_t>(value < 0 ? -value : value, 0, 65535)));
}

void IntCtlPage::SetSliderRange(int64_t lower, int64_t upper) {
    qenSliderControl* slider = Slider();
    if (!slider)
        return;
    const int64_t lo = std::clamp<int64_t>(lower, 0, 65535), hi = std::clamp<int64_t>(upper, 0, 65535);
    if (lo < hi)
        slider->SetPosRange(static_cast<uint16_t>(lo), static_cast<uint16_t>(hi));
    const int32_t span = static_cast<int32_t>(slider->GetPosMax()) - slider->GetPosMin();
    const int32_t line = span / 20, page = span / 5;
    slider->SetLineStep(line ? line : 1);
    slider->SetPageStep(page ? page : 2);
}

void IntCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kEdit && event->reason == kEvTextChange)
        OnEdit(event);
    else if (id == kSlider && IsSliderEvent(event))
        OnSlider(event);
}

void IntCtlPage::OnEdit(qenEvent* event) {
    event->handled = 1;
    if (sliderWriting_) {
        sliderWriting_ = 0;
        return;
    }
    double typed = 0.0;
    if (!ReadNumber(Control(kEdit), &typed))
        typed = 0.0;
    if (qenSliderControl* slider = Slider())
        slider->MoveTo(static_cast<int32_t>(std::min(std::fabs(typed), 65535.0)));
    Apply();
}

void IntCtlPage::OnSlider(qenEvent* event) {
    if (event->reason == kEndScroll)
        return;
    qenSliderControl* slider = Slider();
    qenControl* edit = Control(kEdit);
    if (!slider || !edit)
        return;
    const int32_t position = std::clamp<int32_t>(EventPosition(event, slider), slider->GetPosMin(), slider->GetPosMax());
    char text[32], old[32] = {};
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(position));
    edit->GetText(old, sizeof old);
    if (std::string(old) != text) {
        sliderWriting_ = 1;
        edit->SetTextByProgram(text);
        // A text-change event that did not come leaves no stale mark behind.
        sliderWriting_ = 0;
    }
    Apply();
    event->handled = 1;
}

void IntCtlPage::Apply() {
    qenShader* shader = GetOwner() ? GetOwner()->GetCurrentShader() : nullptr;
    if (!shader)
        return;
    double typed = 0.0;
    if (!ReadNumber(Control(kEdit), &typed))
        return;
    const char* name = GetArgName();
    switch (argType_) {
    case rt::kLiInt32: {
        const int32_t v = static_cast<int32_t>(std::clamp(std::trunc(typed), double(low_), double(high_)));
        int32_t current = 0;
        if (shader->GetArgInt(name, &current) && current == v)
            return;
        if (shader->SetArgInt(name, v))
            NotifyChanged();
        return;
    }
    case rt::kLiUInt32: {
        const uint32_t v = static_cast<uint32_t>(std::min(std::trunc(std::fabs(typed)), double(high_)));
        uint32_t current = 0;
        if (shader->GetArgUnsigned(name, &current) && current == v)
            return;
        if (shader->SetArgUInt(name, v))
            NotifyChanged();
        return;
    }
    case kShaderTypeInt16: {
        const int16_t v = static_cast<int16_t>(std::clamp(std::trunc(typed), double(low_), double(high_)));
        int16_t current = 0;
        if (shader->GetArgShort(name, &current) && current == v)
            return;
        if (shader->SetArgShort(name, v))
            NotifyChanged();
        return;
    }
    case kShaderTypeUInt16: {
        const uint16_t v = static_cast<uint16_t>(std::clamp(std::trunc(std::fabs(typed)), double(low_), double(high_)));
        uint16_t current = 0;
        if (shader->GetArgUShort(name, &current) && current == v)
            return;
        if (shader->SetArgUShort(name, v))
            NotifyChanged();
        return;
    }
    default: return;
    }
}

// ---- real -----------------------------------------------------------------------------------

FloatCtlPage::FloatCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 2, "Float", flags) {
    auto* field = Put(new qenFloatControl(owner, kField, kTabStop, 0.0, R(248, 28, 330, 49)));
    field->SetHideWhenEmpty(0);
    Put(new qenSliderControl(owner, kSlider, kTabStop, R(248, 58, 452, 81)));
}

qenSliderControl* FloatCtlPage::Slider() const { return dynamic_cast<qenSliderControl*>(Control(kSlider)); }

void FloatCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    if (!shader)
        return;
    const char* name = GetArgName();
    uint32_t type = 0;
    if (!shader->GetArgType(name, &type) || (type != rt::kLiFloat && type != rt::kLiDouble) ||
        !shader->HasArgRange(name, 0))
        return;
    argType_ = type;
    const bool recommended = shader->HasArgRange(name, 1) != 0;
    subType_ = kArgSubFloatNone;
    shader->GetArgSubType(name, &subType_, kArgSubFloatNone);
    const auto readRange = [&](int16_t kind, double* lo, int16_t* loOpen, double* hi, int16_t* hiOpen) {
        if (type == rt::kLiFloat) {
            float a = 0, b = 0;
            if (!shader->GetArgFloatRange(name, &a, loOpen, &b, hiOpen, kind))
                return false;
            *lo = ArgValueToDocUnitsF(a, subType_), *hi = ArgValueToDocUnitsF(b, subType_);
            return true;
        }
        if (!shader->GetArgRealRange(name, lo, loOpen, hi, hiOpen, kind))
            return false;
        *lo = ArgValueToDocUnits(*lo, subType_), *hi = ArgValueToDocUnits(*hi, subType_);
        return true;
    };
    double lo = 0, hi = 0, hintLo = 0, hintHi = 0;
    int16_t loOpen = 1, hiOpen = 1, hintLoOpen = 1, hintHiOpen = 1;
    if (!readRange(0, &lo, &loOpen, &hi, &hiOpen))
        return;
    const std::string range = FormatRealRange(lo, loOpen, hi, hiOpen);
    std::string hint;
    const bool hinted = recommended && readRange(1, &hintLo, &hintLoOpen, &hintHi, &hintHiOpen);
    if (hinted) {
        hint = HintUnlessSame(FormatRealRange(hintLo, hintLoOpen, hintHi, hintHiOpen), range);
        SetSliderRange(hintLo, hintLoOpen, hintHi, hintHiOpen);
    } else {
        SetSliderRange(lo, loOpen, hi, hiOpen);
    }
    GetOwner()->SetInfoText(range.c_str(), hint.c_str());
    double value = 0.0;
    bool read = false;
    if (type == rt::kLiFloat) {
        float v = 0;
        read = shader->GetArgReal(name, &v) != 0;
        value = ArgValueToDocUnitsF(v, subType_);
    } else {
        read = shader->GetArgAsDouble(name, &value) != 0;
        value = ArgValueToDocUnits(value, subType_);
    }
    if (!read || !std::isfinite(value))
        value = hinted ? hintLo : lo;
    if (!std::isfinite(value))
        value = 0.0;
    if (auto* field = dynamic_cast<qenFloatControl*>(Control(kField)))
        field->ShowDouble(value, kGeneral7, 16);
    if (qenSliderControl* slider = Slider())
        slider->MoveToValue(value);
}

void FloatCtlPage::SetSliderRange(double lower, int16_t lowerOpen, double upper, int16_t upperOpen) {
    qenSliderControl* slider = Slider();
    if (!slider)
        return;
    if (lowerOpen || !std::isfinite(lower))
        lower = -kOpenEnd;
    if (upperOpen || !std::isfinite(upper))
        upper = kOpenEnd;
    if (!(lower < upper))
        return;
    slider->SetRange(lower, upper, kFloatPositions);
    slider->SetLineStepValue((upper - lower) / 20.0);
    slider->SetPageStepValue((upper - lower) / 5.0);
}

void FloatCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (id == kField && event->reason == kEvTextChange)
        OnEdit(event);
    else if (id == kSlider && IsSliderEvent(event))
        OnSlider(event);
}

void FloatCtlPage::OnEdit(qenEvent* event) {
    qenControl* field = Control(kField);
    if (!field || field->IsChanged())
        return;  // the program's own write
    double typed = 0.0;
    if (!ReadNumber(field, &typed))
        typed = 0.0;
    if (qenSliderControl* slider = Slider())
        slider->MoveToValue(typed);
    Apply();
    event->handled = 1;
}

void FloatCtlPage::OnSlider(qenEvent* event) {
    if (event->reason == kEndScroll) {
        Apply();
        return;
    }
    if (event->reason == 2304)
        return;
    qenSliderControl* slider = Slider();
    auto* field = dynamic_cast<qenFloatControl*>(Control(kField));
    if (!slider || !field)
        return;
    field->ShowDouble(slider->ValueOfPosition(EventPosition(event, slider)), kGeneral7, 16);
    event->handled = 1;
}

void FloatCtlPage::Apply() {
    qenShader* shader = GetOwner() ? GetOwner()->GetCurrentShader() : nullptr;
    qenControl* field = Control(kField);
    if (!shader || !field)
        return;
    if (argType_ == rt::kLiFloat) {
        float v = 0;
        if (!field->GetFloatExpr(&v) || !std::isfinite(v))
            return;
        if (shader->SetArgFloat(GetArgName(), ArgValueFromDocUnitsF(v, subType_)))
            NotifyChanged();
    } else if (argType_ == rt::kLiDouble) {
        double v = 0;
        if (!ReadNumber(field, &v))
            return;
        if (shader->SetArgValue(GetArgName(), ArgValueFromDocUnits(v, subType_)))
            NotifyChanged();
    }
}
