// The Solids palette's profile loop: the Profiles pop-up's items to the profile-solid commands,
// and the face pick on a solid that the solid commands share.
#include <string>

#include "app/main_loop.h"
#include "base/alert_sink.h"
#include "document/select_set.h"
#include "input/message_line.h"
#include "input/tool_events.h"
#include "menus/popup_class.h"
#include "menus/popup_table.h"
#include "select/palette_tools.h"
#include "select/solid_crv.h"
#include "solids/solid_class.h"

namespace {

// The item the loop runs while there is no Profiles pop-up (the pop-up's own current item
// decides once it exists).
int16_t gProfileItem = 1;

constexpr int16_t kSolidsPaletteId = 130;
constexpr int16_t kProfilesItem = 1;
// The text naming the skinned solid.
constexpr uint32_t kTextSkin = 5758;

struct ProfileItemDef {
    int16_t icon;
    uint32_t name;
    const char* key;
};
// In the order of the profile loop's items.
constexpr ProfileItemDef kProfileItems[] = {
    {4600, 3814, "Lathe"},  {4601, 3813, "Extrude"}, {4602, 3815, "Sweep"},
    {4603, 4396, "Two-rail sweep"}, {4604, 3824, "Cutout"}, {4605, 3825, "Add"},
    {4606, kTextSkin, "Skin"}, {4607, 3820, "Pipe"},
};

PopUpClass* ProfilesPopup() {
    PopUpClass* popup = nullptr;
    if (!PopUp_FindByMenuId(kProfilesPopupId, &popup))
        return nullptr;
    return popup;
}

}  // namespace

PopUpClass* SolidTool_BuildProfilesPopup() {
    PopUpClass* parent = nullptr;
    if (!PopUp_FindByMenuId(kSolidsPaletteId, &parent) || parent == nullptr ||
        parent->GetNumItems() <= kProfilesItem || ProfilesPopup() != nullptr)
        return nullptr;
    auto* popup = new PopUpClass(2, POPUP_SKINNED, 3, 1, 100, 100);
    popup->SetCellSize(1, 30, 24);
    for (const ProfileItemDef& item : kProfileItems) {
        const std::string name = SolidCrv_Text(item.name);
        popup->AddItem({item.icon, name, name, item.key});
    }
    popup->AttachToParent(kSolidsPaletteId, kProfilesItem, kProfilesPopupId);
    if (!popup->Create(0)) {
        delete popup;
        return nullptr;
    }
    popup->SetTitle("Profiles:");
    return popup;
}

int16_t SolidTool_ProfileMode(int16_t item) {
    static const int16_t kModes[] = {kProfileModeLathe,  kProfileModeExtrude, kProfileModeSweep,
                                     kProfileModeTwoRail, kProfileModeCutout, kProfileModeAdd,
                                     0,                  kProfileModePipe,    kProfileModeThin};
    return item >= 0 && item < 9 ? kModes[item] : 0;
}

void SolidTool_SetProfileItem(int16_t item) {
    if (PopUpClass* popup = ProfilesPopup())
        popup->SelectItem(item, 1);
    else
        gProfileItem = item;
}

int16_t SolidTool_ProfileItem() {
    if (PopUpClass* popup = ProfilesPopup(); popup != nullptr && popup->sel >= 0)
        return popup->sel;
    return gProfileItem;
}

void SolidTool_RunProfiles() {
    PaletteTools_Enter("SolidTool_RunProfiles");
    const int16_t item = SolidTool_ProfileItem();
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
