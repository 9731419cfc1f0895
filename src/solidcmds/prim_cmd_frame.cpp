// The frame of the primitive commands.
#include "solidcmds/prim_cmd_frame.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/c_format.h"
#include "base/istring.h"
#include "document/document.h"
#include "document/ent_list.h"
#include "document/undo/undo_list.h"
#include "input/draft_asst.h"
#include "input/message_line.h"
#include "input/point_input.h"
#include "math/point_geometry.h"
#include "model/gei_entity.h"
#include "shell/message_box.h"
#include "shell/program_flags.h"
#include "solids/solid_class.h"
#include "workplane/cp_class.h"

namespace {

constexpr double kTinySize = 1e-6;

}  // namespace

const char* PrimCmd_Text(uint32_t id) {
    // A few texts may be in use at once (a prompt built of two, a box's text and title).
    static std::string ring[8];
    static int next = 0;
    std::string& slot = ring[next];
    next = (next + 1) % 8;
    slot.clear();
    if (gIString && id) {
        const char* text = gIString->GetString(id);
        slot = text ? text : "";
        gIString->ReleaseString(id);
    }
    return slot.c_str();
}

// ---- the command ----------------------------------------------------------------------------

void PrimCmd_RunCommand(const PrimCmdDesc& desc) {
    if (desc.firstUse && *desc.firstUse) {
        *desc.firstUse = 0;
        if (desc.firstRun)
            desc.firstRun();
    }
    // A method that no button stands for would give a step that returns at once and a loop
    // that never waits: such a stored value is taken as the command's default.
    uint8_t local = desc.defaultMethod;
    uint8_t& method = desc.method ? *desc.method : local;
    if (desc.methodCount > 0 && method >= desc.methodCount)
        method = desc.defaultMethod;
    if (gMsgLine) {
        gMsgLine->ResetFields();
        gMsgLine->clickedField = method;
        for (int16_t i = 0; i < desc.methodCount && i < 3; ++i)
            gMsgLine->SetField(kMsgFieldPictureButton, i, 1, desc.pictures[i], 0, "",
                               PrimCmd_Text(desc.tips[i]));
        gMsgLine->ResetFocusField();
        MsgLine_Draw();
    }
    do {
        desc.step(method);
        if (gMsgLine && desc.methodCount > 0 && gMsgLine->clickedField < desc.methodCount)
            method = gMsgLine->clickedField;
        MessageLine::ClearPendingCancel();
    } while (gBreakFlag == 0);
    if (gMsgLine)
        gMsgLine->Clear();
}

// ---- the step -------------------------------------------------------------------------------

void PrimCmd_ShowFields(int16_t count, const uint32_t* labels, const double* values,
                        const uint8_t* kinds) {
    const char* texts[kEntryBarFields] = {};
    const int n = count < 0 ? 0 : count > kEntryBarFields ? kEntryBarFields : count;
    // The ring of texts holds eight: the labels are copied before they are reused.
    std::string copies[kEntryBarFields];
    for (int i = 0; i < n; ++i) {
        copies[i] = PrimCmd_Text(labels[i]);
        texts[i] = copies[i].c_str();
    }
    EntryBar_SetFields(n, texts, values, kinds);
}

Pt3D PrimCmd_PlaneOrigin() {
    Pt3D origin(0, 0, 0);
    if (gWorkPlane)
        gWorkPlane->GetOrigin(&origin);
    return origin;
}

void PrimCmd_RecordUndo(uint32_t text, EntData* entity, int16_t action) {
    UndoList* undo = DocUndo();
    if (!undo || !entity)
        return;
    undo->InitList(PrimCmd_Text(text), 1);
    entity->UndoAction(action, 0);
    undo->CloseList();
}

void PrimCmd_RunStep(const PrimStepDesc& desc) {
    double values[kEntryBarFields] = {};
    if (desc.startValues)
        desc.startValues(values);
    PrimPass pass;
    PrimCmd_ShowFields(desc.fieldCount, desc.labels, values, desc.kinds);
    EntryBar_SetHandler(desc.handler, 1);
    EntryBar_SetFocus(desc.focus);
    while (gBreakFlag == 0) {
        MsgLine_Show(1, 0, PrimCmd_Text(desc.prompt));
        SolidClass* solid = desc.pass(pass);
        if (gBreakFlag != 0) {
            delete solid;  // never in the document
            break;
        }
        if (!solid)
            continue;
        if (!GEI_GetEntity(solid) || !DocEntities()) {
            // The kernel built nothing: the solid never enters the document.
            delete solid;
            EntryBar_HighlightEntity(0);
            continue;
        }
        DocEntities()->Add(solid);
        solid->Draw(1);
        if (desc.picked)
            desc.picked(solid, values);
        PrimCmd_ShowFields(desc.fieldCount, desc.labels, values, desc.kinds);
        EntryBar_SetEntity(solid);
        // The group is opened once the solid is in the entity list.
        PrimCmd_RecordUndo(desc.undoText, solid, UNDO_REMOVE);
    }
    EntryBar_SetHandler(nullptr, 1);
}

// ---- the handlers' common steps -------------------------------------------------------------

double PrimField_Read(const char* text) {
    if (!text)
        return 0.0;
    CLocaleScope c;
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return 0.0;
    return value;
}

void PrimField_Write(char* text, double value) {
    if (!text)
        return;
    std::string s = CFormat("%f", value);
    if (s.size() >= static_cast<size_t>(kEntryBarTextSize))
        s = CFormat("%.17g", value);
    std::snprintf(text, kEntryBarTextSize, "%s", s.c_str());
}

void PrimCmd_ShowSizeMessage() {
    const std::string text = PrimCmd_Text(4652);
    const std::string title = PrimCmd_Text(2388);
    ShowMessageBox(1, text.c_str(), title.c_str());
}

bool PrimCmd_CheckSizes(double* const* values, const double* remembered, const int* fields,
                        int count, char* texts) {
    bool passed = true;
    for (int i = 0; i < count; ++i) {
        if (std::fabs(*values[i]) >= kTinySize)
            continue;
        passed = false;
        *values[i] = remembered[i];
        if (texts)
            PrimField_Write(PrimField(texts, fields[i]), remembered[i]);
    }
    if (!passed)
        PrimCmd_ShowSizeMessage();
    return passed;
}

SolidClass* PrimCmd_ApplyTarget(uint32_t changeText, uint32_t createText,
                                SolidClass* (*makeNew)(), bool* isNew) {
    if (isNew)
        *isNew = false;
    auto* solid = dynamic_cast<SolidClass*>(EntryBar_GetEntity(1));
    if (solid) {
        solid->Draw(4);
        PrimCmd_RecordUndo(changeText, solid, UNDO_MISC_DATA);
        return solid;
    }
    if (!makeNew || !DocEntities())
        return nullptr;
    solid = makeNew();
    if (!solid)
        return nullptr;
    DocEntities()->Add(solid);
    PrimCmd_RecordUndo(createText, solid, UNDO_REMOVE);
    if (isNew)
        *isNew = true;
    return solid;
}

bool PrimCmd_ApplyFinish(SolidClass* solid) {
    if (!solid)
        return false;
    if (solid->Regenerate()) {
        solid->Draw(1);
        return true;
    }
    // The group closed just before: a new solid disappears, a changed one gets its
    // definition back.
    Undo_DoUndo(1);
    return false;
}

// ---- shared by the commands' passes and handlers --------------------------------------------

void PrimCmd_PlaneAxes(Pt3D axes[3]) {
    axes[0] = Pt3D(1, 0, 0);
    axes[1] = Pt3D(0, 1, 0);
    axes[2] = Pt3D(0, 0, 1);
    if (gWorkPlane) {
        gWorkPlane->GetXAxis(&axes[0]);
        gWorkPlane->GetYAxis(&axes[1]);
        gWorkPlane->GetNormal(&axes[2]);
    }
}

Pt3D PrimCmd_VectorToPlane(const Pt3D& vector) {
    Pt3D out = vector;
    if (gWorkPlane)
        gWorkPlane->WorldVectorToPlane(&vector, &out);
    return out;
}

Pt3D PrimCmd_VectorFromPlane(const Pt3D& components) {
    Pt3D out = components;
    if (gWorkPlane)
        gWorkPlane->PlaneToWorld(&components, &out);
    return out;
}

Pt3D PrimCmd_FootOnPlane(const Pt3D& point) {
    Pt3D axes[3];
    PrimCmd_PlaneAxes(axes);
    const Pt3D origin = PrimCmd_PlaneOrigin();
    Pt3D foot = point;
    ProjectPointToPlane(&foot, &point, &axes[2], &origin);
    return foot;
}

namespace {

// The face frame the drafting assistant was locked on when the point was taken (the point
// input forgets the assistant's state once it has its points).
bool gFaceLocked = false;
Pt3D gFaceFrame[3];

void NotePointTaken(int32_t /*count*/) { gFaceLocked = DraftAsst::GetFaceFrame(gFaceFrame) != 0; }

}  // namespace

bool PrimCmd_GetPoints(PrimPass& pass, int32_t wanted, PrimShortInput rule) {
    int32_t count = wanted;
    int16_t button = 0;
    gFaceLocked = false;
    EVT_GetPoints(&count, pass.points, 1, &button, 0, NotePointTaken);
    if (gBreakFlag)
        return false;
    if (count == 0 && rule == PrimShortInput::kEndWhenNone) {
        gBreakFlag = 1;  // no point: the command ends
        return false;
    }
    // One point of two gives no second point: the pass starts again.
    return count >= wanted;
}

void PrimCmd_AlignToLockedFace(SolidClass* solid) {
    if (!solid || !gFaceLocked)
        return;
    const Pt3D frame[3] = {gFaceFrame[0], gFaceFrame[1], gFaceFrame[2]};
    solid->SetWorkPlaneAxes(frame);
    solid->Regenerate();
}

void PrimCmd_ReadFields(const char* texts, int count, double* values) {
    for (int i = 0; i < count; ++i)
        values[i] = PrimField_Read(texts + i * kEntryBarTextSize);
}

void PrimCmd_RefuseCornerValue(uint32_t text, int16_t field, const PrimStepDesc& step,
                               const double* values) {
    PrimCmd_ShowStepFields(step, values);
    EntryBar_SetFocus(field);
    const std::string message = PrimCmd_Text(text);
    const std::string title = PrimCmd_Text(2388);
    ShowMessageBox(1, message.c_str(), title.c_str());
}

void PrimCmd_UsePlaneFrame(SolidClass* solid) {
    if (!solid)
        return;
    Pt3D axes[3];
    PrimCmd_PlaneAxes(axes);
    solid->SetWorkPlaneAxes(axes);
}
