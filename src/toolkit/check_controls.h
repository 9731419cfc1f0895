// Check boxes (bound to a 16-bit program variable, or collecting the states of several
// selected entities) and the static controls: text, frame box, group box and bitmap.
#pragma once

#include <cstdint>

#include "toolkit/qen_control.h"

class qenCheckBtnControl : public qenControl {
public:
    // flags bit 0: three states; bits 28 and 29 tab stop and group start.
    qenCheckBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                       const Rect16& rect, int16_t* bound = nullptr);
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;

    int16_t IsChecked() const;
    int16_t IsUnchecked() const;
    int16_t IsIndeterminate() const;
    // -1 indeterminate, other non-zero checked, 0 unchecked; stored in the bound variable.
    void SetCheck(int16_t value);
    void Uncheck() { SetCheck(0); }
    void SetIndeterminate() { SetCheck(-1); }
    void Bind(int16_t* variable);
    void Load();

protected:
    int16_t* bound_ = nullptr;
};

class qenBoolChkBtnControl : public qenCheckBtnControl {
public:
    qenBoolChkBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                         const Rect16& rect);
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    void Refresh() override;
    void Activate(int16_t show) override;
    void Reset() override;

    // Adds the state of one more selected entity; answers the mixed flag.
    int16_t AddValue(int16_t state);
    // Changed: not mixed and the current state differs from the loaded one.
    int16_t GetChangedValue(int16_t* state) const;
    int16_t IsMixed() const { return mixed_; }
    int32_t GetValueCount() const { return count_; }

private:
    void ShowState();
    int32_t count_ = 0;
    int16_t mixed_ = 0;
    int16_t loaded_ = 0;
    int16_t current_ = 0;
};

class qenTextControl : public qenControl {
public:
    qenTextControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                   const Rect16& rect);
};

class qenBoxControl : public qenControl {
public:
    qenBoxControl(qenDialog* dialog, int32_t id, uint32_t flags, const Rect16& rect);
};

class qenGroupControl : public qenControl {
public:
    qenGroupControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                    const Rect16& rect);
};

class qenBitmapControl : public qenControl {
public:
    qenBitmapControl(qenDialog* dialog, int32_t id, uint32_t flags, int32_t bitmapId,
                     const Rect16& rect);
    ~qenBitmapControl() override;
    int32_t GetBitmapId() const { return bitmapId_; }

private:
    int32_t bitmapId_;
};
