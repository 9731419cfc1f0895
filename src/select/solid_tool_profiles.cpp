// The Solids palette's profile loop: the Profiles pop-up's items to the profile-solid commands,
// and the face pick on a solid that the solid commands share.
#include <string>

#include "app/main_loop.h"
#include "base/alert_sink.h"
#include "document/select_set.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "select/palette_tools.h"
#include "select/solid_crv.h"
#include "solids/solid_class.h"

namespace {
// The item of the Profiles pop-up the loop runs (the pop-up keeps its current item here).
int16_t gProfileItem = 1;
}  // namespace

int16_t SolidTool_ProfileMode(int16_t item) {
    static const int16_t kModes[] = {kProfileModeLathe,  kProfileModeExtrude, kProfileModeSweep,
                                     kProfileModeTwoRail, kProfileModeCutout, kProfileModeAdd,
                                     0,                  kProfileModePipe,    kProfileModeThin};
    return item >= 0 && item < 9 ? kModes[item] : 0;
}

void SolidTool_SetProfileItem(int16_t item) { gProfileItem = item; }
int16_t SolidTool_ProfileItem() { return gProfileItem; }

void SolidTool_RunProfiles() {
    PaletteTools_Enter("SolidTool_RunProfiles");
    const int16_t item = gProfileItem;
    const int16_t mode = SolidTool_ProfileMode(item);
    if (item >= 4 && gSelect != nullptr)
        gSelect->DeselectAll(1);
    // Sweep, two-rail sweep, skin and pipe wait for their commands.
    if (mode == kProfileModeLathe || mode == kProfileModeExtrude ||
        mode == kProfileModeCutout || mode == kProfileModeAdd)
        SolidCrv_RunProfileCommand(mode);
    else
        EVT_IdleUntilCommand();
    PaletteTools_Leave();
}

int32_t SolidCmd_PickSolid(SolidClass* solid, int16_t mode) {
    if (gSelect == nullptr || solid == nullptr)
        return 0;
    SelFilter filter = gSelect->filter;
    SelFilter_Set(&filter, QEN_SOLID, SELF_ONLY);
    filter.pickFlags = SOLID_PICK_FACES;
    filter.requiredCount = 1;
    filter.maxCount = 1;
    MsgLine_Show(1, 0, SolidCrv_Text(mode == 1 ? 1212 : 1213));
    gSelect->DeselectAll(1);
    if (!gSelect->Pick(&filter, 0, 0) || gSelect->GetCount() == 0) {
        gBreakFlag = 1;
        return 0;
    }
    SelHit* hit = gSelect->Item(0);
    if (hit == nullptr || hit->entity != solid) {
        Alerts().Ask(kMessageBoxOk, SolidCrv_Text(1214), SolidCrv_Text(1215));
        return 0;
    }
    const int32_t face = (hit->kind == 6 || hit->kind == 5) ? hit->Index(0) : 0;
    if (face <= 0)
        gBreakFlag = 1;
    return face > 0 ? face : 0;
}
