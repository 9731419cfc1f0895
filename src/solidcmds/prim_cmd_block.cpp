// The Block command and the editing of a selected block's sizes.
#include "solidcmds/prim_cmd_block.h"

#include <cmath>

#include "base/document_units.h"
#include "curves/tool_opts.h"
#include "document/links/link_mgr.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/point_input.h"
#include "math/frames.h"
#include "prefs/prefs_store.h"
#include "shell/program_flags.h"
#include "solidcmds/prim_cmd_frame.h"
#include "solidcmds/solid_input.h"
#include "solids/primitives/prim_classes.h"
#include "solids/primitives/prim_regen.h"
#include "views/view_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr double kTiny = 1e-6;
constexpr uint8_t kBlockDefaultMethod = 2;

// The remembered values: shared by every document while the program runs.
double gSizes[3] = {1.0, 1.0, 1.0};
int16_t gFirstUse = 1;
EntityRef gEditedBlock;

bool IsBlockKind(uint8_t kind) { return kind >= 120 && kind <= 122; }

void Remember(SolidClass* block) {
    double sizes[3];
    Pt3D centre;
    SolidPrim_GetBlockFrame(block, sizes, &centre);
    for (int k = 0; k < 3; ++k)
        gSizes[k] = sizes[k];
}

void PutPoint(double* values, const Pt3D& p) {
    values[0] = p.x;
    values[1] = p.y;
    values[2] = p.z;
}

// ---- the three methods' steps ----

constexpr uint32_t kCentreLabels[6] = {134, 135, 136, 303, 647, 648};
constexpr uint8_t kCentreKinds[6] = {5, 6, 7, 11, 11, 11};
constexpr uint32_t kAxisLabels[8] = {134, 135, 136, 150, 151, 152, 303, 647};
constexpr uint8_t kAxisKinds[8] = {5, 6, 7, 8, 9, 10, 11, 11};

void OriginAndSizes(double* values) {
    PutPoint(values, PrimCmd_PlaneOrigin());
    for (int k = 0; k < 3; ++k)
        values[3 + k] = gSizes[k];
}

void AxisStart(double* values) {
    PutPoint(values, PrimCmd_PlaneOrigin());
    values[3] = values[4] = values[5] = 0.0;
    values[6] = gSizes[0];
    values[7] = gSizes[1];
}

// Reads the pass's points: no point ends the command, one point of two starts the pass again.
bool ReadPoints(PrimPass& pass, int32_t wanted) {
    return PrimCmd_GetPoints(pass, wanted, PrimShortInput::kEndWhenNone);
}

SolidClass* CentrePass(PrimPass& pass) {
    if (!ReadPoints(pass, 1))
        return nullptr;
    auto* block = new BlockClass(pass.points[0], gSizes[0], gSizes[1], gSizes[2]);
    // The block stands on the face under the cursor.
    PrimCmd_AlignToLockedFace(block);
    return block;
}

void CentrePicked(SolidClass* block, double* values) {
    Pt3D p0;
    block->GetPts(&p0, 0);
    PutPoint(values, p0);
    Remember(block);
    for (int k = 0; k < 3; ++k)
        values[3 + k] = gSizes[k];
}

SolidClass* AxisPass(PrimPass& pass) {
    if (!ReadPoints(pass, 2))
        return nullptr;
    return new BlockClass(pass.points[0], pass.points[1], gSizes[0], gSizes[1]);
}

void AxisPicked(SolidClass* block, double* values) {
    Pt3D p0, p1;
    block->GetPts(&p0, 0);
    block->GetPts(&p1, 1);
    PutPoint(values, p0);
    PutPoint(values + 3, p1 - p0);
    Remember(block);
    values[6] = gSizes[0];
    values[7] = gSizes[1];
}

Pt3D ToPlane(const Pt3D& p) {
    Pt3D out = p;
    if (gWorkPlane)
        gWorkPlane->WorldToPlane(&p, &out);
    return out;
}

Pt3D FromPlane(const Pt3D& p) {
    Pt3D out = p;
    if (gWorkPlane)
        gWorkPlane->PlaneToWorldOffset(&p, &out);
    return out;
}

SolidClass* CornerPass(PrimPass& pass) {
    double height = gSizes[2];
    if (!SolidInput_PickBaseAndHeight(1068, pass.points, &height, pass.frame))
        return nullptr;
    if (height < kTiny)
        height = 0.0;
    // The corners in work-plane order: A the smaller, B the larger of each coordinate; the
    // third point is B but for the first coordinate A and B share, which is point 2's.
    const Pt3D p[3] = {ToPlane(pass.points[0]), ToPlane(pass.points[1]), ToPlane(pass.points[2])};
    Pt3D a(std::fmin(p[0].x, p[1].x), std::fmin(p[0].y, p[1].y), std::fmin(p[0].z, p[1].z));
    Pt3D b(std::fmax(p[0].x, p[1].x), std::fmax(p[0].y, p[1].y), std::fmax(p[0].z, p[1].z));
    Pt3D third = b;
    if (a.x == b.x)
        third.x = p[2].x;
    else if (a.y == b.y)
        third.y = p[2].y;
    else if (a.z == b.z)
        third.z = p[2].z;
    if (height == 0.0) {
        // No height: the base's extent along the model X axis, else along Y. Picked corners
        // that share their X differ in it by rounding at most.
        height = std::fabs(pass.points[1].x - pass.points[0].x);
        if (height < kTiny)
            height = std::fabs(pass.points[1].y - pass.points[0].y);
    }
    pass.points[0] = FromPlane(a);
    pass.points[1] = FromPlane(b);
    pass.points[2] = FromPlane(third);
    pass.height = height;
    return new BlockClass(pass.points[0], pass.points[1], height, pass.frame[0], pass.frame[1]);
}

const PrimStepDesc kSteps[3] = {
    {6, kCentreLabels, kCentreKinds, 3, PrimCmd_ApplyBlockCenterValues, 3353, 1067,
     OriginAndSizes, CentrePass, CentrePicked},
    {8, kAxisLabels, kAxisKinds, 6, PrimCmd_ApplyBlockAxisValues, 3354, 1067, AxisStart,
     AxisPass, AxisPicked},
    {6, kCentreLabels, kCentreKinds, 3, PrimCmd_ApplyBlockCornerValues, 3355, 1067,
     OriginAndSizes, CornerPass, CentrePicked},
};

// ---- the handlers ----

void ReadFields(const char* texts, int count, double* values) {
    for (int i = 0; i < count; ++i)
        values[i] = PrimField_Read(texts + i * kEntryBarTextSize);
}

// The size check of the fields first..first+count-1 against the remembered sizes.
bool CheckSizeFields(double* values, int first, int count, char* texts) {
    double* sizes[3] = {};
    int fields[3] = {};
    for (int k = 0; k < count; ++k) {
        sizes[k] = &values[first + k];
        fields[k] = first + k;
    }
    return PrimCmd_CheckSizes(sizes, gSizes, fields, count, texts);
}

SolidClass* NewCentreBlock() { return new BlockClass(120); }
SolidClass* NewAxisBlock() { return new BlockClass(121); }
SolidClass* NewCornerBlock() { return new BlockClass(122); }

void ShowUsed(const PrimStepDesc& step, const double* values) {
    PrimCmd_ShowFields(step.fieldCount, step.labels, values, step.kinds);
}

}  // namespace

// ---- the command ----------------------------------------------------------------------------

void PrimCmd_SetBlockDefaultSizes() {
    const int16_t unit = GetCurrentUnit();
    if (unit == 4)
        gSizes[0] = gSizes[1] = gSizes[2] = UnitsToInches(10.0, 4);
    else if (unit == 5)
        gSizes[0] = gSizes[1] = gSizes[2] = UnitsToInches(1.0, 5);
}

void PrimCmd_Block() {
    static const PrimCmdDesc desc = {
        &gLastBlockSelect, kBlockDefaultMethod, 3, {5020, 5021, 5022}, {1069, 1070, 1071},
        &gFirstUse, PrimCmd_SetBlockDefaultSizes, PrimCmd_BlockStep,
    };
    PrimCmd_RunCommand(desc);
}

void PrimCmd_BlockStep(int16_t method) {
    if (method < 0 || method > 2)
        return;
    PrimCmd_RunStep(kSteps[method]);
}

void PrimCmd_ApplyBlockCenterValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* /*kinds*/, int16_t /*focused*/,
                                    int16_t applyFlag) {
    double v[6];
    ReadFields(texts, 6, v);
    const bool passed = CheckSizeFields(v, 3, 3, texts);
    for (int k = 0; k < 3; ++k)
        gSizes[k] = v[3 + k];
    if (applyFlag) {
        if (!passed)
            ShowUsed(kSteps[0], v);
        return;
    }
    bool isNew = false;
    SolidClass* block = PrimCmd_ApplyTarget(1061, 1062, NewCentreBlock, &isNew);
    if (block) {
        const Pt3D p(v[0], v[1], v[2]);
        block->AssignPts(&p, 1);
        for (int k = 0; k < 3; ++k)
            block->Dim[k] = v[3 + k];
        PrimCmd_ApplyFinish(block);
    }
    ShowUsed(kSteps[0], v);
}

void PrimCmd_ApplyBlockAxisValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* /*kinds*/, int16_t /*focused*/,
                                  int16_t applyFlag) {
    double v[8];
    ReadFields(texts, 8, v);
    const Pt3D axis(v[3], v[4], v[5]);
    if (std::fabs(axis.x) < kTiny && std::fabs(axis.y) < kTiny && std::fabs(axis.z) < kTiny) {
        // No axis: nothing is remembered and no block changes.
        PrimCmd_ShowSizeMessage();
        return;
    }
    const bool passed = CheckSizeFields(v, 6, 2, texts);
    gSizes[0] = v[6];
    gSizes[1] = v[7];
    gSizes[2] = axis.Length();
    if (applyFlag) {
        if (!passed)
            ShowUsed(kSteps[1], v);
        return;
    }
    bool isNew = false;
    SolidClass* block = PrimCmd_ApplyTarget(1063, 1064, NewAxisBlock, &isNew);
    if (block) {
        Pt3D axes[2];
        MakeFrameFromNormal(axis, &axes[0], &axes[1]);
        block->SetWorkPlaneAxes(axes);
        block->Dim[0] = v[6];
        block->Dim[1] = v[7];
        block->Dim[2] = axis.Length();
        const Pt3D p(v[0], v[1], v[2]);
        const Pt3D points[2] = {p, p + axis};
        block->AssignPts(points, 2);
        PrimCmd_ApplyFinish(block);
    }
    ShowUsed(kSteps[1], v);
}

void PrimCmd_ApplyBlockCornerValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* /*kinds*/, int16_t /*focused*/,
                                    int16_t applyFlag) {
    double v[6];
    ReadFields(texts, 6, v);
    const bool passed = CheckSizeFields(v, 3, 3, texts);
    for (int k = 0; k < 3; ++k)
        gSizes[k] = v[3 + k];
    if (applyFlag) {
        if (!passed)
            ShowUsed(kSteps[2], v);
        return;
    }
    bool isNew = false;
    SolidClass* block = PrimCmd_ApplyTarget(1065, 1066, NewCornerBlock, &isNew);
    if (block) {
        Pt3D p0;
        block->GetPts(&p0, 0);
        const Pt3D offset = Pt3D(v[0], v[1], v[2]) - p0;
        const int32_t n = block->GetNumPts() < 3 ? block->GetNumPts() : 3;
        for (int32_t i = 0; i < n; ++i)
            block->SetPts(i, block->RefPts(i) + offset);
        SolidPrim_SetBlockDimensions(block, v[3], v[4], v[5]);
        if (PrimCmd_ApplyFinish(block)) {
            Remember(block);
            for (int k = 0; k < 3; ++k)
                v[3 + k] = gSizes[k];
        }
    }
    ShowUsed(kSteps[2], v);
}

// ---- editing a selected block ---------------------------------------------------------------

void PrimCmd_ShowBlockSizeFields(EntData* block) {
    auto* solid = dynamic_cast<SolidClass*>(block);
    if (!solid)
        return;
    static const uint32_t labels[3] = {303, 647, 648};
    static const uint8_t kinds[3] = {11, 11, 11};
    double sizes[3];
    Pt3D centre;
    SolidPrim_GetBlockFrame(solid, sizes, &centre);
    PrimCmd_ShowFields(3, labels, sizes, kinds);
}

void PrimCmd_EditBlockFields(EntData* entity) {
    auto* solid = dynamic_cast<SolidClass*>(entity);
    if (!solid || !IsBlockKind(solid->GetKind())) {
        gEditedBlock.Clear();
        return;
    }
    gEditedBlock.Set(solid);
    PrimCmd_ShowBlockSizeFields(solid);
    EntryBar_SetHandler(PrimCmd_ApplyBlockEdit, 1);
    EntryBar_SetFocus(0);
}

EntData* PrimCmd_EditedBlock() {
    auto* solid = dynamic_cast<SolidClass*>(gEditedBlock.Get());
    return solid && IsBlockKind(solid->GetKind()) ? solid : nullptr;
}

void PrimCmd_ApplyBlockEdit(char texts[kEntryBarTextSize * kEntryBarFields],
                            const uint8_t* /*kinds*/, int16_t /*focused*/, int16_t applyFlag) {
    static const uint32_t labels[3] = {303, 647, 648};
    static const uint8_t kinds[3] = {11, 11, 11};
    double v[3];
    ReadFields(texts, 3, v);
    const bool passed = CheckSizeFields(v, 0, 3, texts);
    for (int k = 0; k < 3; ++k)
        gSizes[k] = v[k];
    if (applyFlag) {
        if (!passed)
            PrimCmd_ShowFields(3, labels, v, kinds);
        return;
    }
    // A block that was deleted (or purged) since it was selected is never touched.
    auto* block = static_cast<SolidClass*>(PrimCmd_EditedBlock());
    if (block) {
        PrimCmd_RecordUndo(1061, block, UNDO_MISC_DATA);
        block->Draw(5);
        SolidPrim_SetBlockDimensions(block, v[0], v[1], v[2]);
        bool ok = block->Regenerate() != 0;
        if (ok) {
            block->Draw(5);
            if (gPrefsStore && gPrefsStore->GeneralGroup() &&
                gPrefsStore->GeneralGroup()->GetAutoRegen()) {
                ok = LinkMgr::UpdateAll(0) != 0;
                if (gCurrentView)
                    ViewClass::DrawView(gCurrentView);
            }
        }
        if (!ok)
            Undo_DoUndo(1);
    }
    PrimCmd_ShowFields(3, labels, v, kinds);
}

void PrimCmd_GetBlockSizes(double sizes[3]) {
    for (int k = 0; k < 3; ++k)
        sizes[k] = gSizes[k];
}

void PrimCmd_SetBlockSizes(const double sizes[3]) {
    for (int k = 0; k < 3; ++k)
        gSizes[k] = sizes[k];
}

void PrimCmd_ResetBlock() {
    gSizes[0] = gSizes[1] = gSizes[2] = 1.0;
    gFirstUse = 1;
    gEditedBlock.Clear();
}
