// A small modeless progress dialog: one text line and one bar.
#pragma once

#include <cstdint>

#include "toolkit/qen_dialog.h"

class qenTextControl;
class qenBoxControl;

class qenProgressDlgC : public qenDialog {
public:
    qenProgressDlgC(uint32_t ownerFlags, uint32_t option, uint32_t style);
    ~qenProgressDlgC() override;
    void SetText1(const char* text);
    // The bar's filled fraction, clamped to 0..1.
    void SetProgress1(double fraction);
    double Progress1() const { return fraction_; }

private:
    qenTextControl* text_ = nullptr;
    qenBoxControl* bar_ = nullptr;
    double fraction_ = 0.0;
};
