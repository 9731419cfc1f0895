// The Slab command: one method, no buttons, its own loop on the frame's helpers.
#include "solidcmds/prim_cmd_slab.h"

#include <vector>

#include "base/document_units.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "input/input_event.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "math/plane_geometry.h"
#include "model/gei_entity.h"
#include "shell/app_context.h"
#include "shell/program_flags.h"
#include "solids/primitives/prim_classes.h"

namespace {

double gThickness = 1.0;
double gDraft = 0.0;
int16_t gFirstUse = 1;

constexpr uint32_t kLabels[2] = {1139, 1030};
constexpr uint8_t kKinds[2] = {11, 4};

void ShowFields(double thickness, double draft) {
    const double values[2] = {thickness, draft};
    PrimCmd_ShowFields(2, kLabels, values, kKinds);
}

// The polygon of one pass: its distinct points (consecutive repeats dropped), at most
// kSlabMaxPoints; empty when nothing came back or they span no plane.
std::vector<Pt3D> CollectPolygon() {
    InputEvent input(3, static_cast<int16_t>(kSlabMaxPoints));
    input.CollectPlanePoints(2);
    std::vector<Pt3D> points;
    if (gBreakFlag || input.count <= 0 || !input.points)
        return points;
    const int32_t n = input.count < kSlabMaxPoints ? input.count : kSlabMaxPoints;
    points.assign(input.points, input.points + n);
    int32_t kept = 0;
    if (!Pt3DArray_RemoveDuplicates(points.data(), n, &kept))
        kept = n;
    points.resize(static_cast<size_t>(kept));
    Pt3D normal;
    if (!PointsPlaneNormal(points.data(), kept, &normal))
        points.clear();
    return points;
}

// The double-click hook of the command's run, removed on every way out.
struct DoubleClickEnds {
    DoubleClickEnds() {
        if (gAppContext)
            gAppContext->SetCallback6(EVT_RequestEnter);
    }
    ~DoubleClickEnds() {
        if (gAppContext)
            gAppContext->SetCallback6(nullptr);
    }
};

}  // namespace

void PrimCmd_Slab() {
    if (gFirstUse) {
        gFirstUse = 0;
        PrimCmd_SetSlabDefaultSize();
    }
    if (gMsgLine) {
        gMsgLine->ResetFields();
        MsgLine_Draw();
    }
    ShowFields(gThickness, gDraft);
    EntryBar_SetHandler(PrimCmd_ApplySlabValues, 1);
    EntryBar_SetFocus(-1);
    {
        DoubleClickEnds hook;
        while (gBreakFlag == 0) {
            MsgLine_Show(1, 0, PrimCmd_Text(1140));
            const std::vector<Pt3D> points = CollectPolygon();
            if (gBreakFlag)
                break;
            if (points.size() < 3)
                continue;  // nothing to make: the prompt comes again
            auto* slab = new SlabClass(static_cast<int32_t>(points.size()), points.data(),
                                       gThickness, gDraft);
            if (!GEI_GetEntity(slab) || !DocEntities()) {
                delete slab;
                continue;
            }
            DocEntities()->Add(slab);
            slab->Draw(1);
            PrimCmd_RecordUndo(1138, slab, UNDO_REMOVE);
            EntryBar_SetEntity(slab);
        }
    }
    EntryBar_SetHandler(nullptr, 1);
    if (gMsgLine)
        gMsgLine->Clear();
}

ZD_PRIM_HANDLER(PrimCmd_ApplySlabValues) {
    double v[2];
    PrimCmd_ReadFields(texts, 2, v);
    // Taken as typed: a slab whose rebuild fails with them gets its old values back.
    gThickness = v[0];
    gDraft = v[1];
    if (applyFlag)
        return;
    auto* slab = dynamic_cast<SolidClass*>(EntryBar_GetEntity(1));
    if (!slab)
        return;  // typed values never make a slab
    slab->Draw(4);
    PrimCmd_RecordUndo(1137, slab, UNDO_MISC_DATA);
    slab->Dim[0] = gThickness;
    slab->Dim[1] = gDraft;
    PrimCmd_ApplyFinish(slab);
    ShowFields(slab->Dim[0], slab->Dim[1]);
}

double PrimCmd_SlabThickness() { return gThickness; }
double PrimCmd_SlabDraft() { return gDraft; }
void PrimCmd_SetSlabValues(double thickness, double draftDegrees) {
    gThickness = thickness;
    gDraft = draftDegrees;
}

void PrimCmd_SetSlabDefaultSize() {
    const int16_t unit = GetCurrentUnit();
    if (unit == 4)
        gThickness = UnitsToInches(10.0, 4);
    else if (unit == 5)
        gThickness = UnitsToInches(1.0, 5);
}

void PrimCmd_ResetSlab() {
    gThickness = 1.0;
    gDraft = 0.0;
    gFirstUse = 1;
}
