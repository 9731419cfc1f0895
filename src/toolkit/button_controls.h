// Push buttons and radio buttons of the toolkit. A push button's click reaches the dialog as
// event 1280. Radio buttons may be joined into a radio set, which keeps the chosen id of its
// buttons and shows none checked when the values it collected differ. (The drawn, bitmap and
// frame buttons are still to come.)
#pragma once

#include <cstdint>
#include <vector>

#include "toolkit/qen_control.h"

class qenPushBtnControl : public qenControl {
public:
    // flags bit 0: the default button; bits 28 and 29 tab stop and group start.
    qenPushBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                      const Rect16& rect);
};

class qenRadioBtnSet;

class qenRadioBtnControl : public qenControl {
public:
    // flags bits 28 and 29: tab stop and group start. Not in a set.
    qenRadioBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                       const Rect16& rect);

    // A click on a button of a set chooses it (marked handled); without a set the dialog sees it.
    void HandleEvent(qenDialog* dialog, qenEvent* event) override;
    // Checked exactly when the set is not mixed and holds this button's id.
    void Refresh() override;
    // The set's first button clears the set.
    void Reset() override;

    int16_t IsChecked() const;
    int16_t IsUnchecked() const { return IsChecked() ? 0 : 1; }
    int16_t SetChecked(int16_t flag);
    int16_t Uncheck() { return SetChecked(0); }
    qenRadioBtnSet* GetSet() const { return set_; }

private:
    friend class qenRadioBtnSet;
    qenRadioBtnSet* set_ = nullptr;
};

// The chosen id of a group of radio buttons, collected from the selected entities. The set does
// not own its buttons (the dialog does).
class qenRadioBtnSet {
public:
    qenRadioBtnSet() = default;
    ~qenRadioBtnSet();
    qenRadioBtnSet(const qenRadioBtnSet&) = delete;
    qenRadioBtnSet& operator=(const qenRadioBtnSet&) = delete;

    // False for a null button or one already in the set.
    int16_t Add(qenRadioBtnControl* button);
    // Collects one entity's value; answers whether the values differ.
    int16_t AddValue(int32_t id);
    // Changed: not mixed and the chosen id differs from the loaded one. The id is the chosen one
    // when changed, else the loaded one.
    int16_t GetChangedValue(int32_t* id) const;
    int16_t IsMixed() const { return mixed_; }
    int32_t GetValueCount() const { return count_; }
    qenRadioBtnControl* GetButton(int16_t index) const;
    int16_t GetCount() const { return static_cast<int16_t>(buttons_.size()); }
    int32_t GetCurrentId() const { return currentId_; }

    // The user chose a button.
    void Choose(int32_t id);
    // Back to empty.
    void Clear();

private:
    std::vector<qenRadioBtnControl*> buttons_;
    int32_t count_ = 0;
    int16_t mixed_ = 0;
    int32_t loadedId_ = 0;
    int32_t currentId_ = 0;
};
