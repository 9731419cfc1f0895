// The settings record that new dimensions start from.
#include "dimensions/dim_defaults.h"

namespace {

struct Defaults {
    DimStdDef record;
    bool set = false;
};

Defaults& Store() {
    static Defaults defaults;
    return defaults;
}

} // namespace

const DimStdDef& DimDefaults() {
    Defaults& d = Store();
    if (!d.set) {
        // Standard 3's record with the lower deviation below the value: the defaults' own
        // tolerance mode is 1, so the rule that reads it needs no defaults yet.
        d.set = true;
        DimStdDef::InitForStandard(&d.record, 3);
    }
    return d.record;
}

void DimDefaults_Set(const DimStdDef& record) {
    Defaults& d = Store();
    d.record = record;
    d.set = true;
}

void DimDefaults_Reset() {
    Defaults& d = Store();
    d.set = false;
    d.record = DimStdDef();
}
