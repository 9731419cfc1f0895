// A stand-in for the preferences the foundation follows: set its fields, and the foundation
// reads them while it lives (it installs itself and puts back what was installed before).
#pragma once

#include "base/base_preferences.h"

namespace zdtest {

class ScopedBasePrefs : public BasePreferences {
public:
    ScopedBasePrefs() : before_(BasePrefs_Install(this)) {}
    ~ScopedBasePrefs() override { BasePrefs_Install(before_); }
    ScopedBasePrefs(const ScopedBasePrefs&) = delete;
    ScopedBasePrefs& operator=(const ScopedBasePrefs&) = delete;

    int decimalDigits = 3;
    bool commaAsDecimal = false;
    int16_t unitType = 1;

    int DisplayDecimalDigits() const override { return decimalDigits; }
    bool CommaAsDecimal() const override { return commaAsDecimal; }
    int16_t UnitType() const override { return unitType; }

private:
    const BasePreferences* before_;
};

}  // namespace zdtest
