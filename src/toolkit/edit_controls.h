// The text field of the toolkit and the numeric field built on it: one value (a number or an
// angle) in the display precision, or the values of several selected entities, shown when they
// agree and left empty when they differ, reporting only changes the user typed.
#pragma once

#include <cstdint>

#include "toolkit/qen_control.h"
#include "toolkit/qen_event.h"

class qenEventEdit : public qenEvent {
public:
    qenEventEdit(int16_t reason, qenControl* control) : qenEvent(reason, kEvGroupEdit, control) {}
    // "qenEventEdit:TEXTCHANGE", ":SETFOCUS" or ":KILLFOCUS"; nothing for other reasons.
    char* Describe(char* buffer, int16_t flag) override;
};

// Style bit of numeric fields (the input sets take only these).
constexpr uint32_t kEditNumeric = 0x80000000u;
// Style bit of password fields: what is typed shows as asterisks and cannot be copied out.
constexpr uint32_t kEditPassword = 0x20u;

class qenEditControl : public qenControl {
public:
    // flags bit 0 multi-line, 1 read-only, 2 plain border, 5 password (kEditPassword), 29 tab
    // group. A rectangle less than
    // 21 pixels high gets bottom = top + 21.
    qenEditControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                   const Rect16& rect);
    // A field inside another control's window.
    qenEditControl(qenControl* owner, int32_t id, uint32_t flags, const char* text,
                   const Rect16& rect);
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;

    int16_t LimitText(int32_t n);
    int32_t GetLimitText() const;
    int16_t SetSel(int16_t start, int16_t end);
    int16_t ClearSel(int16_t end) { return SetSel(-1, end); }
    int16_t SelectAll() { return SetSel(0, -1); }
    int16_t GetSel(int16_t* start, int16_t* end) const;

    static Rect16 FieldRect(const Rect16& rect);
};

class qenFloatControl : public qenEditControl {
public:
    qenFloatControl(qenDialog* dialog, int32_t id, uint32_t flags, double value, const Rect16& rect);
    qenFloatControl(qenDialog* dialog, int32_t id, uint32_t flags, float value, const Rect16& rect);

    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    void Refresh() override;
    void Activate(int16_t show) override;
    void Reset() override;
    virtual int16_t ShowFloat(float value, int16_t decimals, int16_t width);
    virtual int16_t ShowDouble(double value, int16_t decimals, int16_t width);
    virtual int16_t GetFloatValue(float* value);
    virtual int16_t GetDoubleValue(double* value);

    void LoadValue(double value);
    void SetFloatValue(float value);
    int16_t AddValue(double value);
    int16_t AddFloat(float value);
    int16_t IsMixed() const { return mixed_; }
    int32_t GetValueCount() const { return count_; }
    // Changed: not mixed and the current value differs from the loaded one by 1e-8 or more.
    int16_t GetValueOrDefault(double* value) const;
    int16_t GetFloat(float* value) const;
    void SetFormat(int16_t angleMode) { angleMode_ = angleMode; }
    void SetAngleFlags(uint32_t flags) { angleFlags_ = flags; }
    void SetPrecision(int16_t decimals, int16_t width);
    int16_t SetHideWhenEmpty(int16_t flag);
    int16_t SetDisableWhenEmpty(int16_t flag);
    double CurrentValue() const { return current_; }
    double LoadedValue() const { return loaded_; }

private:
    void EndAdd();
    int16_t angleMode_ = 0;
    uint32_t angleFlags_ = 6;
    uint8_t decimals_ = 0;
    uint8_t width_ = 16;
    int32_t count_ = 0;
    int16_t mixed_ = 0;
    double loaded_ = 0.0;
    double current_ = 0.0;
    int16_t hideWhenEmpty_ = 1;
    int16_t disableWhenEmpty_ = 0;
};

// Asks for one number in the input-string dialog, proposing *value; on a confirmed text that
// evaluates, stores it. Then pending window messages are handled so the area under the closed
// dialog is repainted. Answers whether a number was stored.
int16_t UI_RunCommandAndPump(const char* prompt, double* value);
