// The event record of the toolkit: everything that happens in a dialog reaches the program as
// one qenEvent (or a subclass by group), offered to the control, the dialog's item handler and
// the base handler until one of them sets its handled flag.
#pragma once

#include <cstdint>

#include "platform/w32/types.h"
#include "shell/window_table.h"

class qenControl;

// Groups.
enum : int16_t {
    kEvGroupBasic = 0, kEvGroupDlg = 1, kEvGroupTabSet = 3, kEvGroupPushBtn = 5,
    kEvGroupCheckBtn = 6, kEvGroupRadioBtn = 7, kEvGroupEdit = 8, kEvGroupSlider = 9,
    kEvGroupTree = 11, kEvGroupOwnerDraw = 12, kEvGroupToolTip = 13, kEvGroupList = 14
};
// Reasons.
enum : int16_t {
    kEvNil = 0, kEvMouseMove = 1, kEvMouseBtn = 2, kEvKeyDown = 3, kEvMouseWheel = 4,
    kEvDlgShown = 257, kEvDlgHidden = 258, kEvDlgClose = 259, kEvDlgPaint = 260,
    kEvDlgSizing = 261, kEvDlgSize = 262, kEvDlgMoving = 263, kEvDlgMoved = 264,
    kEvDlgPressOutside = 265,
    kEvTabChanging = 768, kEvTabChanged = 769,
    kEvPushed = 1280, kEvMeasureBtn = 1281, kEvDrawBtn = 1282,
    kEvCheckClicked = 1536, kEvRadioClicked = 1792,
    kEvTextChange = 2048, kEvSetFocus = 2049, kEvKillFocus = 2050,
    kEvOwnerDrawPaint = 3072, kEvTipShow = 3328, kEvTipText = 3329,
    kEvListDblClk = 513, kEvListMeasure = 514, kEvListDraw = 515, kEvListDelete = 516,
    kEvListKey = 517, kEvSelChange = 3584
};
// State bits beyond those of Win_GetModifierState.
constexpr uint32_t kStateDblLeft = 1024;
constexpr uint32_t kStateDblRight = 2048;
constexpr uint32_t kStateDblMiddle = 4096;
constexpr uint32_t kStateNonClient = 8192;
constexpr uint32_t kStateWheelAway = 16384;
constexpr uint32_t kStateWheelToward = 32768;
constexpr uint32_t kStateOverChild = 0x80000000u;

class qenEvent {
public:
    qenEvent(int16_t reason, int16_t group, qenControl* control);
    virtual ~qenEvent();
    // A one-line text for tracing; null when nothing was written.
    virtual char* Describe(char* buffer, int16_t flag);

    int16_t group;
    int16_t reason;
    int16_t x = -1, y = -1;
    int8_t key = 0;
    uint32_t state = 0;
    int16_t handled = 0;
    w32::HWND source = nullptr;
    qenControl* control;
};

class qenEventDlg : public qenEvent {
public:
    explicit qenEventDlg(int16_t reason, qenControl* control = nullptr)
        : qenEvent(reason, kEvGroupDlg, control) {}
    int16_t focusSet = 0;
    uint32_t edges = 0;
    Rect16 sizingRect{0, 0, -1, -1};
    Rect16 movingRect{0, 0, -1, -1};
    int16_t height = 0, width = 0;
};

class qenEventTabSet : public qenEvent {
public:
    explicit qenEventTabSet(int16_t reason, qenControl* control = nullptr)
        : qenEvent(reason, kEvGroupTabSet, control) {}
};

class qenEventPushBtn : public qenEvent {
public:
    explicit qenEventPushBtn(int16_t reason, qenControl* control = nullptr)
        : qenEvent(reason, kEvGroupPushBtn, control) {}
    Rect16 itemRect{0, 0, -1, -1};
    uint32_t itemState = 0;
    int16_t itemHeight = 0, itemWidth = 0;  // answers of 1281
};

class qenEventCheckBtn : public qenEvent {
public:
    explicit qenEventCheckBtn(int16_t reason, qenControl* control = nullptr)
        : qenEvent(reason, kEvGroupCheckBtn, control) {}
};

class qenEventRadioBtn : public qenEvent {
public:
    explicit qenEventRadioBtn(int16_t reason, qenControl* control = nullptr)
        : qenEvent(reason, kEvGroupRadioBtn, control) {}
};

class qenEventSlider : public qenEvent {
public:
    explicit qenEventSlider(int16_t reason, qenControl* control = nullptr)
        : qenEvent(reason, kEvGroupSlider, control) {}
    char* Describe(char* buffer, int16_t flag) override;
    int16_t position = 0;
    // The position at full width (scroll bars with ranges beyond 16 bits).
    int32_t position32 = 0;
    double value = 0.0;
};

class qenEventOwnerDraw : public qenEvent {
public:
    explicit qenEventOwnerDraw(int16_t reason, qenControl* control = nullptr)
        : qenEvent(reason, kEvGroupOwnerDraw, control) {}
};

class qenEventToolTip : public qenEvent {
public:
    qenEventToolTip(int16_t reason, qenControl* control);
    ~qenEventToolTip() override;
    // Copies the text into the buffer when one is given (and answers it), else the text itself.
    const char* GetText(char* buffer, int16_t length) const;
    // Stores a copy of the handler's answer.
    void SetText(const char* text);

private:
    char* text_ = nullptr;
};

class qenEventBaseList : public qenEvent {
public:
    // Records the list's selection and its item data.
    qenEventBaseList(int16_t reason, qenControl* control);
    int16_t hasSelection = 0;
    int16_t index = -1;
    int16_t dataValid = 0;
    int32_t data = 0;
    // Owner-drawn items.
    int16_t item = -1;
    intptr_t itemData = 0;
    Rect16 itemRect{0, 0, -1, -1};
    uint32_t itemState = 0;
    int32_t keyWord = 0;
    int16_t itemHeight = 0;  // answer of 514
};

class qenEventList : public qenEventBaseList {
public:
    qenEventList(int16_t reason, qenControl* control) : qenEventBaseList(reason, control) {}
};

class qenEventDropDown : public qenEventBaseList {
public:
    qenEventDropDown(int16_t reason, qenControl* control) : qenEventBaseList(reason, control) {}
};
