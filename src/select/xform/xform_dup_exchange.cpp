// The Edit Object duplicate page's way to the polar, cylindrical and spherical exchanges: an
// existing solid's values go into the dialog and come back from it (never as a new solid).
#include "select/xform/xform_dup_exchange.h"

#include "dialogs/edit_object/features/boss_array_pages.h"
#include "select/xform/xform_cylin_spher.h"
#include "select/xform/xform_polar.h"

namespace {

class Exchange : public DuplicateExchange {
public:
    bool Polar(qenPolarDupDlgC* dialog, SolidClass* solid, bool toDialog) override {
        return Xform_PolarPatternParams(dialog, solid, toDialog, false);
    }
    bool Cylindrical(qenCylinDupDlgC* dialog, SolidClass* solid, bool toDialog) override {
        return Xform_CylinPatternParams(dialog, solid, toDialog, false);
    }
    bool Spherical(qenSpherDupDlgC* dialog, SolidClass* solid, bool toDialog) override {
        return Xform_SpherPatternParams(dialog, solid, toDialog, false);
    }
};

}  // namespace

DuplicateExchange& Xform_DuplicateExchange() {
    static Exchange exchange;
    return exchange;
}
