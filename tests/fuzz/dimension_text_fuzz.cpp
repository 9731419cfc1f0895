// libFuzzer target for dimension texts: any bytes typed as the editable text of every kind, read
// as an overridden value text and formatted as a value never crash; every component text holds
// at most 250 characters, and a text of a value-showing kind reads back as it was typed when it
// fits its components.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "base/app_folders.h"
#include "dimensions/dim_value_text.h"
#include "dimensions/dimen_class.h"
#include "entities/text_class.h"
#include "fuzz_temp_folder.h"

namespace {

class FuzzDim : public DimenClass {
public:
    double MeasureValue() override { return value; }
    double value = 0.0;
};

void CheckParts(const DimenClass& d) {
    for (int32_t i = 0; i < kDimParts; ++i)
        if (const TextClass* t = d.GetPart(i))
            if (std::strlen(t->GetText()) > kDimPartTextChars)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zdfuzz::InstallFaultHandling();
    static const bool ready = [] {
        FILE_SetUserRoot(zdfuzz::TempFolder("dimtext"));
        return true;
    }();
    (void)ready;
    if (size < 9)
        return 0;
    double value = 0.0;
    std::memcpy(&value, data, sizeof value);
    const uint8_t mode = data[8];
    std::string text(reinterpret_cast<const char*>(data + 9), size - 9);
    text = text.c_str();  // up to the first zero byte
    for (int kind = 76; kind <= 106; ++kind) {
        FuzzDim d;
        d.SetSubType(static_cast<uint8_t>(kind));
        d.value = value;
        d.SetTolDisplayMode(static_cast<int16_t>(mode % 15));
        d.SetDecimals(static_cast<int16_t>(mode % 9) - 1);
        d.SetTextString(text.c_str());
        CheckParts(d);
        const std::string back = d.GetTextString();
        const size_t hash = text.rfind('#');
        const bool plain = !((kind >= 84 && kind <= 91) || kind >= 99);
        if (plain && hash != std::string::npos && hash <= kDimPartTextChars &&
            text.size() - hash - 1 <= kDimPartTextChars && back != text)
            std::abort();
        d.RefreshComponents();
        CheckParts(d);
        d.SetDimFlags(kDimFlagOverridden);
        d.SetTextPart(0, text.c_str());
        const double shown = DimenClass::GetDisplayedValue(&d, nullptr, true);
        (void)shown;
        Pt3D box[5];
        d.GetTextBoxExtents(kDimBoxGrow, box);
    }
    std::string whole, numerator, denominator;
    FormatFractionParts(value, static_cast<int16_t>(mode % 11), static_cast<int16_t>(mode % 9),
                        &whole, &numerator, &denominator, (mode & 1) != 0);
    if (!std::isfinite(value) && !whole.empty())
        std::abort();
    for (int16_t kind : {kDimNumberLength, kDimNumberAngle})
        FormatDimensionNumber(static_cast<int16_t>(mode % 12) - 1, (mode & 2) != 0, value, kind,
                              static_cast<int16_t>(mode % 9) - 1, (mode & 4) != 0, (mode & 8) != 0);
    return 0;
}
