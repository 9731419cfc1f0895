// Hatching the selection.
#include "drafting/hatch_commands.h"

#include <algorithm>
#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/selection/select_set.h"
#include "drafting/hatch_class.h"
#include "drafting/hatch_pattern.h"

namespace {

constexpr uint32_t kSelectFirst = 696;

// The selected entities in document order.
std::vector<EntData*> Selected() {
    std::vector<EntData*> out;
    for (EntListElement* e = EntListClass::GetFirst(DocEntities()); e; e = e->GetNext())
        if (Select_IsSelected(e->GetEnt()))
            out.push_back(e->GetEnt());
    return out;
}

}  // namespace

void HATCH_HatchSelectionWith(const HatchPattern& pattern) {
    const std::vector<EntData*> boundaries = Selected();
    if (boundaries.empty()) {
        const char* text = gIString ? gIString->GetString(kSelectFirst) : nullptr;
        Alerts().ShowMessage(2, text && *text ? text : "Select one or more objects first.");
        return;
    }
    HATCH_MakeHatch(boundaries, pattern);
}

void HATCH_HatchSelection() { HATCH_HatchSelectionWith(HatchPattern()); }
