// The Solids palette's Profiles pop-up: its items in the profile loop's order with the
// commands they run, and the face pick on a solid that the solid commands share.
#include "base/alert_sink.h"
#include "document/selection/select_set.h"
#include "input/message_line.h"
#include "shell/program_flags.h"
#include "solidcmds/solid_crv.h"
#include "solidcmds/solid_tools.h"
#include "solids/solid_class.h"

namespace {

// The text naming the skinned solid.
constexpr uint32_t kTextSkin = 5758;

void RunLathe() { SolidCrv_RunProfileCommand(kProfileModeLathe); }
void RunExtrude() { SolidCrv_RunProfileCommand(kProfileModeExtrude); }
void RunCutout() { SolidCrv_RunProfileCommand(kProfileModeCutout); }
void RunAdd() { SolidCrv_RunProfileCommand(kProfileModeAdd); }
void RunSweep() { SolidCrv_RunProfileCommand(kProfileModeSweep); }
void RunTwoRail() { SolidCrv_RunProfileCommand(kProfileModeTwoRail); }
void RunPipe() { SolidCrv_RunProfileCommand(kProfileModePipe); }

// Skin waits for its command.
const SolidToolItem kProfiles[kSolidProfileCount] = {
    {4600, 3814, "Lathe", RunLathe},
    {4601, 3813, "Extrude", RunExtrude},
    {4602, 3815, "Sweep", RunSweep},
    {4603, 4396, "Two-rail sweep", RunTwoRail},
    {4604, 3824, "Cutout", RunCutout},
    {4605, 3825, "Add", RunAdd},
    {4606, kTextSkin, "Skin", nullptr},
    {4607, 3820, "Pipe", RunPipe},
};

}  // namespace

const SolidToolItem* SolidTool_ProfileItems() { return kProfiles; }

int16_t SolidTool_ProfileMode(int16_t item) {
    static const int16_t kModes[] = {kProfileModeLathe,  kProfileModeExtrude, kProfileModeSweep,
                                     kProfileModeTwoRail, kProfileModeCutout, kProfileModeAdd,
                                     0,                  kProfileModePipe,    kProfileModeThin};
    return item >= 0 && item < 9 ? kModes[item] : 0;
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
