// The Edit Object page protocol: the base page, the change tests of number and angle fields,
// the three-field point editor and the entity a selection item stands for.
#include "dialogs/edit_object/ent_edit_page.h"

#include <algorithm>
#include <cmath>

#include "base/document_units.h"
#include "dialogs/edit_object/ent_edit_dlg.h"
#include "document/document.h"
#include "document/ent_data.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "drafting/drawing_views.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "toolkit/qen_user_obj.h"

// ---- the base page ------------------------------------------------------------------------------

qenEntEditCtlPage::qenEntEditCtlPage(qenEntEditDlgC* palette, int32_t kindId, const char* title,
                                     int32_t flags)
    : qenCtlPage(static_cast<qenDialog*>(palette), kindId, title, flags), palette_(palette) {}

qenEntEditCtlPage::~qenEntEditCtlPage() = default;

void qenEntEditCtlPage::Reset() {
    qenCtlPage::Reset();
    applicable = 1;
    ids_.clear();
}

int16_t qenEntEditCtlPage::CanEdit(SelectSet* selection, int32_t index) {
    if (!selection || index < 0 || index >= selection->GetCount())
        return 0;
    EntData* entity = selection->ItemEntity(index);
    if (!entity || Lists(entity))
        return 0;
    return Accept(entity);
}

int16_t qenEntEditCtlPage::Accept(EntData*) { return Refuse(); }

int16_t qenEntEditCtlPage::Refuse() {
    applicable = 0;
    ids_.clear();
    return 0;
}

int16_t qenEntEditCtlPage::IsActive() const { return applicable == 1 && !ids_.empty() ? 1 : 0; }

void qenEntEditCtlPage::List(EntData* entity) {
    if (entity && !Lists(entity))
        ids_.push_back(entity->GetId());
}

bool qenEntEditCtlPage::Lists(const EntData* entity) const {
    return entity && std::find(ids_.begin(), ids_.end(), entity->GetId()) != ids_.end();
}

std::vector<EntData*> qenEntEditCtlPage::LiveEntities() {
    std::vector<EntData*> live;
    std::vector<int32_t> kept;
    for (int32_t id : ids_) {
        if (EntData* e = EntEdit_FindEntity(id)) {
            live.push_back(e);
            kept.push_back(id);
        }
    }
    ids_.swap(kept);
    return live;
}

EntData* EntEdit_FindEntity(int32_t id) {
    EntListClass* list = DocEntities();
    if (!list || id == 0)
        return nullptr;
    for (EntListElement* el = list->GetFirst(); el; el = el->GetNext()) {
        EntData* e = el->GetEnt();
        if (e && e->GetId() == id)
            return e->IsDeleted(0) ? e : nullptr;
    }
    return nullptr;
}

// ---- change tests -------------------------------------------------------------------------------

namespace {

// The one form of both tests: read the user's value, pass the old value through the field's
// display format, compare, and leave the user's value shown.
template <class Read, class Write, class Differ>
int16_t FieldChanged(qenUserObj* control, double oldValue, double* out, Read read, Write write,
                     Differ differ) {
    double local = 0.0;
    if (!out)
        out = &local;
    if (!control || control->GetKind() != kObjEdit)
        return 0;
    double typed = 0.0;
    if (!read(control, &typed) || !std::isfinite(typed))
        return 0;
    *out = typed;
    if (!write(control, oldValue))
        return 0;
    double shownOld = 0.0;
    if (!read(control, &shownOld))
        return 0;
    if (!write(control, typed))
        return 0;
    return differ(typed, shownOld) ? 1 : 0;
}

}  // namespace

int16_t EditCtl_ValueChanged(qenUserObj* control, double oldValue, double* out) {
    return FieldChanged(
        control, oldValue, out, [](qenUserObj* c, double* v) { return c->GetDouble(v) != 0; },
        [](qenUserObj* c, double v) { return c->SetDouble(v, 0) != 0; },
        [](double a, double b) { return std::fabs(a - b) >= 1e-8; });
}

int16_t EditCtl_AngleChanged(qenUserObj* control, double oldDegrees, double* out) {
    return FieldChanged(
        control, oldDegrees, out,
        [](qenUserObj* c, double* v) { return c->GetAngle(v, nullptr, nullptr, nullptr) != 0; },
        [](qenUserObj* c, double v) { return c->SetAngle(v, 6) != 0; },
        [](double a, double b) { return std::fabs(a - b) >= 3.6e-5; });
}

// ---- the point editor ---------------------------------------------------------------------------

XYZFieldSet::XYZFieldSet(int16_t plainFlag) : plain(plainFlag) { Clear(); }

void XYZFieldSet::Clear() {
    count = 0;
    xFlag = yFlag = zFlag = 0;
    point = Pt3D{0.0, 0.0, 0.0};
}

void XYZFieldSet::Add(const Pt3D& p) {
    if (++count == 1) {
        point = p;
        return;
    }
    auto differs = [](double a, double b) { return std::fabs(a - b) >= 1e-8; };
    if (!xFlag)
        xFlag = differs(p.x, point.x);
    if (!yFlag)
        yFlag = differs(p.y, point.y);
    if (!zFlag)
        zFlag = differs(p.z, point.z);
}

int16_t XYZFieldSet::Show() {
    if (!plain)
        point = Pt3D{InchesToUnits(point.x, -1), InchesToUnits(point.y, -1),
                     InchesToUnits(point.z, -1)};
    auto one = [](qenUserObj* c, int16_t mixed, double* v) {
        if (!c)
            return;
        if (mixed) {
            c->SetTextByProgram("");
            *v = kXYZMixed;
        } else {
            c->SetDouble(*v, 0);
        }
    };
    one(x, xFlag, &point.x);
    one(y, yFlag, &point.y);
    one(z, zFlag, &point.z);
    return x || y || z ? 1 : 0;
}

int16_t XYZFieldSet::Enable(int16_t show, int32_t labelX, int32_t labelY, int32_t labelZ) {
    if (!show)
        return 0;
    const int16_t visible = count > 0 ? 1 : 0;
    qenDialog* dialog = nullptr;
    for (qenUserObj* c : {x, y, z}) {
        if (!c)
            continue;
        c->Show(visible);
        if (!dialog)
            dialog = dynamic_cast<qenDialog*>(c->GetOwner());
    }
    if (dialog)
        for (int32_t label : {labelX, labelY, labelZ})
            if (label)
                dialog->ShowItem(label, visible);
    return visible;
}

int16_t XYZFieldSet::Read(Pt3D* out, int16_t* xSame, int16_t* ySame, int16_t* zSame) {
    auto one = [](qenUserObj* c, int16_t* flag, double* v) {
        *flag = 1;
        double typed = 0.0;
        if (c && EditCtl_ValueChanged(c, *v, &typed)) {
            *v = typed;
            *flag = 0;
        }
    };
    one(x, &xFlag, &point.x);
    one(y, &yFlag, &point.y);
    one(z, &zFlag, &point.z);
    Pt3D p = point;
    if (!plain)
        p = Pt3D{UnitsToInches(p.x, -1), UnitsToInches(p.y, -1), UnitsToInches(p.z, -1)};
    if (out)
        *out = p;
    if (xSame)
        *xSame = xFlag;
    if (ySame)
        *ySame = yFlag;
    if (zSame)
        *zSame = zFlag;
    return xFlag && yFlag && zFlag ? 0 : 1;
}

// ---- the entity an item stands for --------------------------------------------------------------

EntData* EntEdit_EditableEntity(qenEntEditDlgC*, SelectSet* selection, int32_t index) {
    if (!selection || index < 0 || index >= selection->GetCount())
        return nullptr;
    SelHit* item = selection->Item(index);
    EntData* entity = item ? item->entity : nullptr;
    if (!entity)
        return nullptr;
    if (entity->IsType(QEN_SOLID) && item->kind == 6) {
        SolidClass* feature = nullptr;
        if (FindHistorySolid(entity, item->Index(0), &feature, 1, 1) && feature)
            entity = feature;
    }
    if (entity->Header.drawingViewId != 0)
        entity = GetViewSourceCurve(entity);
    return entity;
}
