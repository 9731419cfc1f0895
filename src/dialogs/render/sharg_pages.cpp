// The base of the shader-argument pages and what all pages share: the activation's common
// start, the change notice to the dialog, the range texts and the unit conversion by sub-type.
#include "dialogs/render/sharg_pages.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/document_units.h"
#include "shell/ui_text.h"
#include "toolkit/qen_control.h"

namespace {

// Gives the argument pages a guarded route to their dialog and its current shader, and turns range
// ends and real values into display text or document units. A derived page's Activate starts with
// BeginActivate, which hands back a shader only while showing; the page sets argType_ once it
// accepts the argument. Edits go the other way, through Apply to the shader and NotifyChanged to
// the dialog. The owner may be null, so the helpers here test it before use.
constexpr uint32_t kTextOpenEnd = 2852;
constexpr size_t kRangeSize = 256;
constexpr size_t kBoundSize = 64;
// Bounds in the general form of seven significant digits: 0.0254 and 10 as they are.
constexpr int kSignificant = 7;

}  // namespace

ShArgCtlPage::ShArgCtlPage(ShArgPageHost* owner, int32_t pageId, const char* title, int32_t flags)
    : qenCtlPage(owner, pageId, title, flags), owner_(owner) {}

void ShArgCtlPage::Activate(int16_t show, int16_t flag) { qenCtlPage::Activate(show, flag); }

void ShArgCtlPage::SetArgName(const char* name) {
    // Wiping the buffer and copying one byte less than its size keeps the name terminated, as
    // strncpy adds no zero when the source fills the count. The name must not point into argName_,
    // which is cleared first.
    std::memset(argName_, 0, sizeof argName_);
    if (name)
        std::strncpy(argName_, name, sizeof argName_ - 1);
}

void ShArgCtlPage::NotifyChanged() {
    if (owner_)
        owner_->ArgChanged();
}

qenShader* ShArgCtlPage::BeginActivate(int16_t show, int16_t flag) {
    // The qualified call matters: a virtual one would land in the derived Activate that called
    // this and recurse.
    qenCtlPage::Activate(show, flag);
    qenShader* shader = owner_ ? owner_->GetCurrentShader() : nullptr;
    // Reset on hiding too, so a page that then refuses its argument reports 0 and not the previous
    // type.
    argType_ = 0;
    return show ? shader : nullptr;
}

qenControl* ShArgCtlPage::Control(int32_t id) const { return owner_ ? owner_->FindControl(id) : nullptr; }

void ShArgCtlPage::PutControl(qenControl* control) {
    if (owner_)
        owner_->AddControl(control);
    AddControl(control, 0);
}

// ---- range texts ---------------------------------------------------------------------------

std::string CutText(std::string text, size_t size) {
    // Without this test size - 1 would wrap to the largest size_t and nothing would be cut.
    if (size == 0)
        return std::string();
    if (text.size() > size - 1)
        text.resize(size - 1);
    return text;
}

std::string FormatIntBound(int64_t value, int16_t open, bool isSigned) {
    if (open)
        return CutText(std::string(value < 0 ? "-" : "+") + Menu_Text(kTextOpenEnd), kBoundSize);
    char text[kBoundSize];
    // An unsigned bound travels as the same 64 bits in an int64_t, so -1 prints as
    // 18446744073709551615 when isSigned is false.
    if (isSigned)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    else
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(static_cast<uint64_t>(value)));
    return text;
}

std::string FormatRealBound(double value, int16_t open, size_t length) {
    if (open)
        return CutText(std::string(value < 0 ? "-" : "+") + Menu_Text(kTextOpenEnd), length);
    // Infinity and NaN read as open ends; NaN compares false with 0 and so gets the plus sign.
    if (!std::isfinite(value))
        return CutText(std::string(value < 0 ? "-" : "+") + Menu_Text(kTextOpenEnd), length);
    char text[kBoundSize] = {};
    const auto end = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::general, kSignificant);
    // to_chars writes no terminator, hence the explicit end. Seven digits turn 1234567.8 into
    // 1234568 and 12345678 into 1.234568e+07.
    return CutText(std::string(text, end.ptr), length);
}

std::string FormatIntRange(int64_t lower, int16_t lowerOpen, int64_t upper, int16_t upperOpen, bool isSigned) {
    return CutText(FormatIntBound(lower, lowerOpen, isSigned) + " to " + FormatIntBound(upper, upperOpen, isSigned),
                   kRangeSize);
}

std::string FormatRealRange(double lower, int16_t lowerOpen, double upper, int16_t upperOpen) {
    return CutText(FormatRealBound(lower, lowerOpen) + " to " + FormatRealBound(upper, upperOpen), kRangeSize);
}

// ---- units ---------------------------------------------------------------------------------

double ArgValueToDocUnits(double value, int16_t subType) {
    switch (subType) {
    case kArgSubFloatLength: return InchesToUnits(value, kUnitCurrent);
    case kArgSubFloatArea: return InchesToAreaUnits(value, kUnitCurrent);
    case kArgSubFloatVolume: return CubicInchesToUnits(value, kUnitCurrent);
    default: return value;
    }
}

double ArgValueFromDocUnits(double value, int16_t subType) {
    switch (subType) {
    case kArgSubFloatLength: return UnitsToInches(value, kUnitCurrent);
    case kArgSubFloatArea: return AreaUnitsToInches(value, kUnitCurrent);
    case kArgSubFloatVolume: return CubicUnitsToInches(value, kUnitCurrent);
    default: return value;
    }
}

float ArgValueToDocUnitsF(float value, int16_t subType) {
    return static_cast<float>(ArgValueToDocUnits(value, subType));
}

float ArgValueFromDocUnitsF(float value, int16_t subType) {
    return static_cast<float>(ArgValueFromDocUnits(value, subType));
}
