// The Pick Object chooser as a pop-up menu.
#include "select/pick_object.h"

#include <cstdio>

#include "document/ent_data.h"
#include "document/selection/select_set.h"
#include "platform/w32/user.h"
#include "shell/app_context.h"
#include "shell/win2d.h"
#include "toolkit/popup_menu.h"

namespace {

PickObjectScript gScript;
constexpr int32_t kChooserMenuId = 250;

bool SubElementsOffered(const SelHit& hit, uint32_t flags) {
    return (hit.kind == 5 && (flags & (2 | 16))) || (hit.kind == 6 && (flags & (4 | 16)));
}

} // namespace

void PickObject_SetScript(PickObjectScript script) { gScript = std::move(script); }

qenPickObjDlgC::qenPickObjDlgC(SelHit* hits, int16_t hitCount, const SelFilter& filter,
                               int32_t /*argument*/, const char* /*text*/)
    : hits_(hits), hitCount_(hitCount), pickFlags_(filter.pickFlags) {
    for (int16_t i = 0; i < hitCount_; ++i) {
        SelHit& hit = hits_[i];
        if (!hit.entity)
            continue;
        char name[128] = {};
        hit.entity->GetName(name, sizeof name);
        if (SubElementsOffered(hit, pickFlags_)) {
            for (int32_t k = 0; k < hit.indexCount; ++k) {
                candidates_.push_back({i, hit.indices[k]});
                char line[160];
                std::snprintf(line, sizeof line, "%s (%d)", name, hit.indices[k]);
                texts_.emplace_back(line);
            }
            continue;
        }
        candidates_.push_back({i, -1});
        texts_.emplace_back(name);
    }
}

int16_t qenPickObjDlgC::DoModal() {
    if (candidates_.empty())
        return 0;
    int chosen = -1;
    if (gScript) {
        chosen = gScript(texts_);
    } else {
        PopupMenu menu(kChooserMenuId);
        for (size_t i = 0; i < texts_.size(); ++i)
            menu.AddItem(static_cast<int32_t>(i + 1), texts_[i].c_str());
        w32::POINT at{0, 0};
        w32::GetCursorPos(&at);
        int16_t menuId = 0;
        const int16_t item = menu.Track(nullptr, static_cast<int16_t>(at.x),
                                        static_cast<int16_t>(at.y), 0, &menuId);
        chosen = item > 0 ? item - 1 : -1;
    }
    if (chosen < 0 || chosen >= static_cast<int>(candidates_.size()))
        return 0;
    const Candidate& c = candidates_[static_cast<size_t>(chosen)];
    EntData* e = hits_[c.hit].entity;
    if (c.id >= 0)
        e->AddRef(c.id, hits_[c.hit].kind);
    else
        e->SetHighlighted(1);
    return 1;
}
