// The selected dimensions of the document, as the Dimension menu's commands change them and its
// check marks show them.
#include "dimcmds/dim_selection.h"

#include "dimensions/dimen_class.h"
#include "document/document.h"
#include "document/ent_list.h"

namespace {

// The cheap header tests come before the cast. The out pointer is written only once they pass, and
// is null when the entity is of another type.
bool IsSelectedDimension(EntData* e, DimenClass** out) {
    if (!e || e->Header.deleted != 0 || e->Header.highlight == 0 || !e->IsDisplayable())
        return false;
    *out = dynamic_cast<DimenClass*>(e);
    return *out != nullptr;
}

}  // namespace

// The pointers still belong to the document's entities; the vector is a snapshot of the selection
// at the time of the call.
std::vector<DimenClass*> DIM_SelectedDimensions() {
    std::vector<DimenClass*> out;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext())
        if (DimenClass* d = nullptr; IsSelectedDimension(n->GetEnt(), &d))
            out.push_back(d);
    return out;
}

// With only angular dimensions selected, the result and the angular output are the same pointer,
// which DIM_UpdateDimensionMenu relies on to tell that case apart. With nothing selected both are
// null.
DimenClass* DIM_FindSelectedDimensions(DimenClass** angular) {
    DimenClass* linear = nullptr;
    DimenClass* firstAngular = nullptr;
    for (EntListElement* n = EntListClass::GetFirst(DocEntities()); n; n = n->GetNext()) {
        DimenClass* d = nullptr;
        if (!IsSelectedDimension(n->GetEnt(), &d))
            continue;
        if (d->Kind() == kDimAngular) {
            if (!firstAngular)
                firstAngular = d;
        } else if (!linear) {
            linear = d;
        }
        // Stops early only when both kinds are found; otherwise the whole list has to be searched.
        if (linear && firstAngular)
            break;
    }
    if (angular)
        *angular = firstAngular;
    return linear ? linear : firstAngular;
}
