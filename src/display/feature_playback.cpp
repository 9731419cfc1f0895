// Playback of a feature chain, step by step in the current view.
#include "display/feature_playback.h"

#include <string>
#include <vector>

#include "base/alert_sink.h"
#include "base/istring.h"
#include "document/ent_data.h"
#include "model/gei_entity.h"
#include "shell/event_pump.h"
#include "shell/message_box.h"
#include "solids/features/feature_chain.h"
#include "solids/features/solid_chain.h"
#include "solids/solid_class.h"
#include "views/view_class.h"

namespace {

constexpr uint32_t kTitlePlayback = 5017;
constexpr uint32_t kTextPlaybackStep = 5018;

SolidClass* AsSolid(EntData* e) {
    return e && e->IsType(QEN_SOLID) ? dynamic_cast<SolidClass*>(e) : nullptr;
}

std::string Text(uint32_t id) {
    const char* t = gIString ? gIString->GetString(id) : nullptr;
    return t ? t : "";
}

void RedrawView() {
    if (gMainView)
        ViewClass::DrawView(gMainView);
}

} // namespace

void ShowFeatureStep(EntData* feature, int16_t showMessage) {
    SolidClass* shown = AsSolid(feature);
    if (!shown)
        return;
    SolidClass* end = AsSolid(WalkFeatureChain(shown, 0, 0, 0));
    if (!end)
        end = shown;
    // The end shares the feature's body for the step; its own body is kept aside and given
    // back afterwards with its ids, so a step on its own never leaves the end with an earlier
    // feature's body.
    BodyData* endBody = nullptr;
    if (end != shown && shown->Body) {
        endBody = end->Body;
        GEI_StoreEntity(end, nullptr);
        GEI_CopyEntity(shown, end, 0);
    }
    end->Header.consumed = 1;
    shown->Header.consumed = 0;
    RedrawView();
    if (showMessage) {
        char name[256] = {0};
        shown->GetName(name, static_cast<int32_t>(sizeof name));
        const std::string text = Text(kTextPlaybackStep) + " " + name;
        ShowMessageBox(1, text.c_str(), Text(kTitlePlayback).c_str());
        Win_GetNextEvent(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    }
    shown->Header.consumed = 1;
    end->Header.consumed = 0;
    if (endBody) {
        GEI_DetachEntity(end);
        GEI_StoreEntity(end, endBody);
        end->ClearFacets();
    }
}

void PlayFeatureHistory(EntData* solid) {
    EntData* root = FindRootSolid(solid);
    if (!AsSolid(root))
        return;
    std::vector<EntData*> list{root};
    CollectTargetChain(root, list);
    for (EntData* e : list)
        ShowFeatureStep(e, 1);
    RedrawView();
}
