// The enumeration, boolean, integer and real pages of the render material dialog: a list of
// labelled values, two radio buttons, an edit field with a slider, and a number field with a
// slider that shows lengths, areas and volumes in the document's unit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/render/sharg_pages.h"

class qenShader;
class qenSliderControl;

// The labels of the values joined with ", ", cut with "..." (or "<") to at most size - 1
// characters.
std::string FormatEnumDomain(const qenShader& shader, const char* argument, const int32_t* values,
                             int32_t count, size_t size = 256);

class EnumCtlPage : public ShArgCtlPage {
public:
    enum : int32_t { kList = 120 };
    EnumCtlPage(ShArgPageHost* owner, int32_t flags);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    const std::vector<int32_t>& Domain() const { return domain_; }

private:
    std::vector<int32_t> domain_;
};

class BoolCtlPage : public ShArgCtlPage {
public:
    enum : int32_t { kOn = 147, kOff = 148 };
    BoolCtlPage(ShArgPageHost* owner, int32_t flags);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
};

class IntCtlPage : public ShArgCtlPage {
public:
    enum : int32_t { kEdit = 121, kSlider = 122 };
    IntCtlPage(ShArgPageHost* owner, int32_t flags);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    // The slider's positions follow the range where it fits 0..65535 (clamped to it otherwise).
    void SetSliderRange(int64_t lower, int64_t upper);

private:
    void OnEdit(qenEvent* event);
    void OnSlider(qenEvent* event);
    qenSliderControl* Slider() const;
    // What the argument accepts: its type's limits narrowed by its closed range ends.
    int64_t low_ = 0, high_ = 0;
    int16_t sliderWriting_ = 0;
};

class FloatCtlPage : public ShArgCtlPage {
public:
    enum : int32_t { kField = 123, kSlider = 124 };
    FloatCtlPage(ShArgPageHost* owner, int32_t flags);
    void Activate(int16_t show, int16_t flag) override;
    void HandleItem(int32_t id, qenEvent* event) override;
    void Apply() override;
    void SetSliderRange(double lower, int16_t lowerOpen, double upper, int16_t upperOpen);
    int16_t GetSubType() const { return subType_; }

private:
    void OnEdit(qenEvent* event);
    void OnSlider(qenEvent* event);
    qenSliderControl* Slider() const;
    int16_t subType_ = kArgSubFloatNone;
};
