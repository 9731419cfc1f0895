// The event record: construction from the cursor and modifier state, and its trace text.
#include "toolkit/qen_event.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "toolkit/dialog_class.h"
#include "toolkit/qen_control.h"

namespace {
unsigned long WindowWord(w32::HWND h) {
    return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h) & 0xFFFFFFFFu);
}
}  // namespace

qenEvent::qenEvent(int16_t r, int16_t g, qenControl* c) : group(g), reason(r), control(c) {
    int16_t px = -1, py = -1;
    if (Win_GetMousePosition(&px, &py, nullptr, nullptr)) {
        x = px;
        y = py;
    }
    state = Win_GetModifierState();
}

qenEvent::~qenEvent() = default;

char* qenEvent::Describe(char* buffer, int16_t flag) {
    if (!buffer || !flag)
        return nullptr;
    const unsigned long from = WindowWord(source);
    const unsigned long ctrl = control ? WindowWord(control->GetSysObj()) : 0;
    if (group == 0) {
        const char* name = nullptr;
        switch (reason) {
        case 0: name = "NIL"; break;
        case 1: name = (state & kStateOverChild) ? "MOUSEMOVE(SETCURSOR)" : "MOUSEMOVE"; break;
        case 2: name = "MOUSEBTN"; break;
        case 3: name = "KEYDOWN"; break;
        default: return nullptr;
        }
        std::sprintf(buffer, "qenEvent:%s FromSysObj=0x%08lX CtrlSysObj=0x%08lX", name, from, ctrl);
        return buffer;
    }
    std::sprintf(buffer, "Group=0x%04lX Reason=0x%04lX  FromSysObj=0x%08lX CtrlSysObj=0x%08lX",
                 static_cast<unsigned long>(static_cast<uint16_t>(group)),
                 static_cast<unsigned long>(static_cast<uint16_t>(reason)), from, ctrl);
    return buffer;
}

char* qenEventSlider::Describe(char* buffer, int16_t flag) {
    if (!buffer || !flag)
        return nullptr;
    const char* names[] = {"THUMBPOSITION", "THUMBTRACK", "LINEUP",  "LINEDOWN", "PAGEUP",
                           "PAGEDOWN",      "ENDSCROLL",  "TOP",     "BOTTOM"};
    const int i = reason - 2304;
    if (i < 0 || i > 8)
        return nullptr;
    std::sprintf(buffer, "qenEventSlider:%s", names[i]);
    return buffer;
}

qenEventToolTip::qenEventToolTip(int16_t r, qenControl* c) : qenEvent(r, kEvGroupToolTip, c) {}

qenEventToolTip::~qenEventToolTip() { std::free(text_); }

const char* qenEventToolTip::GetText(char* buffer, int16_t length) const {
    if (!buffer)
        return text_;
    if (length > 0) {
        const char* t = text_ ? text_ : "";
        std::strncpy(buffer, t, static_cast<size_t>(length - 1));
        buffer[length - 1] = '\0';
    }
    return buffer;
}

void qenEventToolTip::SetText(const char* text) {
    std::free(text_);
    text_ = text ? strdup(text) : nullptr;
}

qenEventBaseList::qenEventBaseList(int16_t r, qenControl* c) : qenEvent(r, kEvGroupList, c) {
    auto* list = dynamic_cast<qenBaseListControl*>(c);
    if (!list)
        return;
    int16_t sel = -1;
    if (list->GetCurSel(&sel, nullptr, 0)) {
        hasSelection = 1;
        index = sel;
        int32_t value = 0;
        if (list->GetItemData(sel, &value)) {
            dataValid = 1;
            data = value;
        }
    }
}
