// A dialog of the toolkit's tests that records the shown event of its controls and of itself
// and the press outside it.
#pragma once

#include <string>
#include <vector>

#include "toolkit/qen_dialog.h"
#include "toolkit/toolkit_fixture.h"

namespace zdtest {

inline std::vector<std::string> gTrace;

struct TracingControl : qenTextControl {
    TracingControl(qenDialog* d, int32_t id, const char* name)
        : qenTextControl(d, id, 0, name, Rect16{10, static_cast<int16_t>(10 + 20 * (id - 101)), 100,
                                                static_cast<int16_t>(28 + 20 * (id - 101))}),
          name_(name) {}
    void HandleEvent(qenDialog*, qenEvent* e) override {
        if (e->reason == kEvDlgShown) {
            gTrace.push_back(name_);
            e->handled = 1;  // cleared again before the next control
        }
    }
    std::string name_;
};

struct ShownDialog : qenDialog {
    explicit ShownDialog(uint32_t style, bool endAtShow = false)
        : qenDialog(kIdDialog, "Shown", Rect16{0, 0, 200, 120}, style, 0, nullptr), end_(endAtShow) {}
    void HandleItem(int32_t, qenEvent* e) override {
        if (e->reason == kEvDlgShown) {
            gTrace.push_back("dialog");
            if (end_)
                End(7);
        }
        if (e->reason == kEvDlgPressOutside)
            gTrace.push_back("outside");
    }
    bool end_;
};

}  // namespace zdtest
