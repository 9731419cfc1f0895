// The colour argument page: the three channel rows, the swatch, the list of named colours in
// the byte order of their names, and when the colour is written back to the argument.
#include "dialogs/render/sharg_colour_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/named_color_table.h"
#include "platform/w32/user.h"
#include "raytrace/li_types.h"
#include "renderdata/shader.h"
#include "shell/ui_text.h"
#include "shell/win2d.h"
#include "toolkit/check_controls.h"
#include "toolkit/dropdown_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_event.h"
#include "toolkit/slider_control.h"

namespace {

constexpr uint32_t kTabStop = 0x10000000u;
constexpr uint32_t kChannelTexts[3] = {2860, 2861, 2862};
constexpr int32_t kEdits[3] = {ColorCtlPage::kRedEdit, ColorCtlPage::kGreenEdit, ColorCtlPage::kBlueEdit};
constexpr int32_t kSliders[3] = {ColorCtlPage::kRedSlider, ColorCtlPage::kGreenSlider, ColorCtlPage::kBlueSlider};
constexpr int32_t kLabels[3] = {ColorCtlPage::kRedLabel, ColorCtlPage::kGreenLabel, ColorCtlPage::kBlueLabel};
constexpr int16_t kEndScroll = 2310;

Rect16 R(int l, int t, int r, int b) {
    return Rect16{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
}

std::string ChannelText(int value) { return std::to_string(value); }

}  // namespace

std::string FormatColourBound(const RGB8& colour, const int16_t* open) {
    const uint8_t channels[3] = {colour.red, colour.green, colour.blue};
    std::string text = "[";
    for (int i = 0; i < 3; ++i) {
        if (i)
            text += ", ";
        text += CutText(FormatIntBound(channels[i], open ? open[i] : 0, false), 16);
    }
    return text + "]";
}

std::string FormatColourRange(const RGB8& lower, const int16_t* lowerOpen, const RGB8& upper,
                              const int16_t* upperOpen) {
    return CutText(FormatColourBound(lower, lowerOpen) + " to " + FormatColourBound(upper, upperOpen), 256);
}

ColorCtlPage::ColorCtlPage(ShArgPageHost* owner, int32_t flags) : ShArgCtlPage(owner, 3, "Color", flags) {
    auto* list = Put(new qenDropDownControl(owner, kNames, kTabStop, R(248, 28, 452, 228), nullptr, 0, 0));
    for (int i = 0; i < 3; ++i) {
        const int top = 60 + 25 * i;
        Put(new qenTextControl(owner, kLabels[i], 0, Menu_Text(kChannelTexts[i]).c_str(), R(248, top + 3, 261, top + 16)));
        Put(new qenEditControl(owner, kEdits[i], kTabStop, "", R(264, top, 299, top + 21)));
        auto* slider = Put(new qenSliderControl(owner, kSliders[i], kTabStop, R(302, top, 452, top + 23)));
        slider->SetPosRange(0, 255);
        slider->SetLineStep(4);
        slider->SetPageStep(32);
    }
    if (!gNamedColorTable)
        return;
    names_ = NamedColorTable::kFilledSlots;
    for (int32_t i = 0; i < names_; ++i)
        order_[static_cast<size_t>(i)] = i;
    const NamedColorTable& table = *gNamedColorTable;
    std::stable_sort(order_.begin(), order_.begin() + names_, [&table](int32_t a, int32_t b) {
        return std::strcmp(table.At(a).name, table.At(b).name) < 0;
    });
    list->SetRedraw(0);
    for (int32_t i = 0; i < names_; ++i)
        list->Add(table.At(order_[static_cast<size_t>(i)]).name);
    list->SetRedraw(1);
}

int32_t ColorCtlPage::EntryOfIndex(int16_t index) const {
    return index >= 0 && index < names_ ? order_[static_cast<size_t>(index)] : -1;
}

uint8_t& ColorCtlPage::Channel(int channel) {
    return channel == 0 ? colour_.red : channel == 1 ? colour_.green : colour_.blue;
}

void ColorCtlPage::Activate(int16_t show, int16_t flag) {
    qenShader* shader = BeginActivate(show, flag);
    uint32_t type = 0;
    if (shader && shader->GetArgType(GetArgName(), &type) && type == rt::kLiColour) {
        argType_ = type;
        RGB8 lowest(0, 0, 0);
        if (shader->HasArgRange(GetArgName(), 0)) {
            RGB8 highest(255, 255, 255);
            int16_t lowOpen[3] = {}, highOpen[3] = {};
            shader->GetArgColourRange(GetArgName(), &lowest, lowOpen, &highest, highOpen);
            GetOwner()->SetInfoText(FormatColourRange(lowest, lowOpen, highest, highOpen).c_str(), "");
        }
        // Without a range the colour is still shown; the line keeps the dialog's note.
        RGB8 colour;
        colour_ = shader->GetArgColour(GetArgName(), &colour) ? colour : lowest;
        ShowChannels();
    }
    InvalidateSwatch(show == 0);
}

void ColorCtlPage::ShowChannels() {
    const RGB8 colour = colour_;
    for (int i = 0; i < 3; ++i) {
        const uint8_t value = i == 0 ? colour.red : i == 1 ? colour.green : colour.blue;
        if (qenSliderControl* slider = dynamic_cast<qenSliderControl*>(Control(kSliders[i])))
            slider->MoveTo(value);
        if (qenControl* edit = Control(kEdits[i]))
            edit->SetTextByProgram(ChannelText(value).c_str());
    }
    colour_ = colour;
    SelectMatchingName();
    Apply();
}

void ColorCtlPage::InvalidateSwatch(bool erase) {
    qenDialog* dialog = GetDialog();
    if (!dialog || !dialog->GetSysObj())
        return;
    const w32::RECT r{kSwatchLeft, kSwatchTop, kSwatchRight + 1, kSwatchBottom + 1};
    w32::InvalidateRect(dialog->GetSysObj(), &r, erase ? 1 : 0);
}

void ColorCtlPage::HandleItem(int32_t id, qenEvent* event) {
    if (!event)
        return;
    if (event->group == kEvGroupDlg) {
        OnPaint(event);
        return;
    }
    if (id == kNames && event->reason == kEvSelChange) {
        OnNamePick();
        event->handled = 1;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        if (id == kEdits[i] && event->reason == kEvTextChange) {
            OnEdit(i, event);
            return;
        }
        if (id == kSliders[i] && event->group == kEvGroupSlider && event->reason >= 2304 && event->reason <= 2312) {
            OnSlider(i, event);
            return;
        }
    }
}

void ColorCtlPage::OnPaint(qenEvent* event) {
    if (event->reason != kEvDlgPaint)
        return;
    if (Shown()) {
        const RGB8 black(0, 0, 0);
        W2D_SetColor(&colour_);
        W2D_FillRect(2, kSwatchLeft, kSwatchTop, kSwatchRight, kSwatchBottom, 0);
        W2D_SetColor(&black);
        W2D_FillRect(5, kSwatchLeft, kSwatchTop, kSwatchRight, kSwatchBottom, 0);
    }
    event->handled = 1;
}

void ColorCtlPage::OnNamePick() {
    auto* list = dynamic_cast<qenDropDownControl*>(Control(kNames));
    int16_t index = -1;
    if (!list || !gNamedColorTable || !list->GetSelectedIndex(&index, nullptr, 0))
        return;
    const int32_t entry = EntryOfIndex(index);
    int16_t found = 0;
    const RGB8 colour = entry >= 0 ? gNamedColorTable->GetColor(entry, &found) : RGB8();
    if (!found)
        return;
    colour_ = colour;
    ShowChannels();
    InvalidateSwatch(false);
}

void ColorCtlPage::OnEdit(int channel, qenEvent* event) {
    event->handled = 1;
    if (sliderWriting_[static_cast<size_t>(channel)]) {
        sliderWriting_[static_cast<size_t>(channel)] = 0;
        return;
    }
    qenControl* edit = Control(kEdits[channel]);
    double typed = 0.0;
    if (!edit || !edit->GetDouble(&typed) || !std::isfinite(typed))
        typed = 0.0;
    // A channel runs from 0 to 255: a negative entry counts by its magnitude, more is 255.
    const int value = static_cast<int>(std::min(std::fabs(typed), 255.0));
    Channel(channel) = static_cast<uint8_t>(value);
    if (auto* slider = dynamic_cast<qenSliderControl*>(Control(kSliders[channel])))
        slider->MoveTo(value);
    if (std::fabs(typed) > 255.0 || (edit->GetDouble(&typed) && typed < 0)) {
        // The field shows the channel it gives.
        sliderWriting_[static_cast<size_t>(channel)] = 1;
        edit->SetTextByProgram(ChannelText(value).c_str());
        sliderWriting_[static_cast<size_t>(channel)] = 0;
    }
    InvalidateSwatch(false);
    SelectMatchingName();
    Apply();
}

void ColorCtlPage::OnSlider(int channel, qenEvent* event) {
    if (event->reason == kEndScroll) {
        SelectMatchingName();
        Apply();
        return;
    }
    auto* slider = dynamic_cast<qenSliderControl*>(Control(kSliders[channel]));
    qenControl* edit = Control(kEdits[channel]);
    if (!slider || !edit)
        return;
    const int32_t position = Slider_ChannelPosition(slider, event);
    Channel(channel) = static_cast<uint8_t>(position);
    char old[32] = {};
    edit->GetText(old, sizeof old);
    if (ChannelText(position) != old) {
        sliderWriting_[static_cast<size_t>(channel)] = 1;
        edit->SetTextByProgram(ChannelText(position).c_str());
        sliderWriting_[static_cast<size_t>(channel)] = 0;
    }
    event->handled = 1;
    InvalidateSwatch(false);
}

void ColorCtlPage::SelectMatchingName() {
    auto* list = dynamic_cast<qenDropDownControl*>(Control(kNames));
    if (!list || !gNamedColorTable)
        return;
    const std::string name = gNamedColorTable->GetColorName(colour_, 0);
    for (int32_t i = 0; i < names_; ++i)
        if (name == gNamedColorTable->At(order_[static_cast<size_t>(i)]).name) {
            list->SetSelection(static_cast<int16_t>(i));
            return;
        }
    list->SetSelection(-1);
}

void ColorCtlPage::Apply() {
    qenShader* shader = GetOwner() ? GetOwner()->GetCurrentShader() : nullptr;
    if (!shader || argType_ != rt::kLiColour)
        return;
    RGB8 held(0, 0, 0);
    if (!shader->GetArgColour(GetArgName(), &held))
        held = RGB8(0, 0, 0);
    if (!colour_.Differs(held))
        return;
    if (shader->SetArgColour(GetArgName(), colour_))
        NotifyChanged();
}
