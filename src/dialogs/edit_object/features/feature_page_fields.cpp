// The shared pieces of the solid feature pages.
#include "dialogs/edit_object/features/feature_page_fields.h"

#include "base/document_units.h"
#include "base/istring.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "dialogs/edit_object/ent_edit_page.h"
#include "document/ent_data.h"
#include "solids/solid_class.h"
#include "toolkit/check_controls.h"
#include "toolkit/edit_controls.h"
#include "toolkit/qen_dialog.h"

namespace {
constexpr uint32_t kNotANumberText = 5805;
constexpr uint32_t kValueTitle = 2388;
constexpr uint32_t kFieldFlags = 0x10000000u;
}  // namespace

void FeaturePage_Put(qenCtlPage* page, qenControl* control) {
    page->GetDialog()->AddControl(control);
    page->AddControl(control, 0);
}

void FeaturePage_Label(qenCtlPage* page, int32_t id, uint32_t text, const Rect16& rect) {
    FeaturePage_Put(page, new qenTextControl(page->GetDialog(), id, 0, IStringRef(text).Text(), rect));
}

qenFloatControl* FeaturePage_Float(qenCtlPage* page, int32_t id, const Rect16& rect, bool angle) {
    auto* f = new qenFloatControl(page->GetDialog(), id, kFieldFlags, 0.0, rect);
    if (angle)
        f->SetFormat(1);
    FeaturePage_Put(page, f);
    return f;
}

qenFloatControl* FeaturePage_FloatOf(qenCtlPage* page, int32_t id) {
    return dynamic_cast<qenFloatControl*>(page->FindControl(id));
}

SolidClass* FeaturePage_SolidOfKind(EntData* e, int32_t kind) {
    if (!e || !e->IsType(QEN_SOLID))
        return nullptr;
    if (kind != 255 && e->IsSubType(255) != kind)
        return nullptr;
    return dynamic_cast<SolidClass*>(e);
}

double FeaturePage_ToUnits(double inches) { return InchesToUnits(inches, -1); }
double FeaturePage_ToInches(double units) { return UnitsToInches(units, -1); }

bool FeaturePage_RefuseBadText(qenEntEditCtlPage* page, std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        qenFloatControl* f = FeaturePage_FloatOf(page, id);
        if (!f || !f->IsMixed())
            continue;
        char text[128] = {};
        f->GetText(text, sizeof text);
        bool typed = false;
        for (const char* c = text; *c; ++c)
            if (*c != ' ' && *c != '\t')
                typed = true;
        if (!typed)
            continue;
        if (qenEntEditDlgC* palette = page->Palette())
            palette->MessageBox(1, IStringRef(kNotANumberText).Text(),
                                IStringRef(kValueTitle).Text());
        return true;
    }
    return false;
}
