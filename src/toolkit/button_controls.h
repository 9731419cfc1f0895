// Push buttons of the toolkit. So far the plain push button only: its click reaches the
// dialog as event 1280; the drawn, bitmap and frame buttons and radio sets are still to come.
#pragma once

#include <cstdint>

#include "toolkit/qen_control.h"

class qenPushBtnControl : public qenControl {
public:
    // flags bit 0: the default button; bits 28 and 29 tab stop and group start.
    qenPushBtnControl(qenDialog* dialog, int32_t id, uint32_t flags, const char* text,
                      const Rect16& rect);
};
