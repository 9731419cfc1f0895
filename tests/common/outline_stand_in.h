// A test's stand-in for the outline curves of texts: a function of the test makes the curves
// in place of the glyphs' builder.
#pragma once

#include "entities/text_outline_curves.h"

namespace zdtest {

using OutlineSource = void (*)(TextClass* text, qenList* curves, qenList* groups);

class OutlineStandIn : public TextOutlineCurves {
public:
    void Build(TextClass* text, qenList* curves, qenList* groups) override {
        if (source)
            source(text, curves, groups);
    }
    OutlineSource source = nullptr;
};

// Makes the function the texts' outline curves; null puts back the builder that was there.
inline void SetOutlineStandIn(OutlineSource source) {
    static OutlineStandIn standIn;
    static TextOutlineCurves* before = nullptr;
    static bool installed = false;
    if (source) {
        standIn.source = source;
        if (!installed)
            before = Text_InstallOutlineCurves(&standIn);
        installed = true;
    } else if (installed) {
        Text_InstallOutlineCurves(before);
        installed = false;
    }
}

}  // namespace zdtest
