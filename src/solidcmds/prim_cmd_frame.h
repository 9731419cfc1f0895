// The frame of the primitive commands: the first run, the method buttons and the method loop,
// the step with its passes, and the common steps of the value-entry bar's handlers. Each
// command gives a table (its method key, buttons, steps) and keeps only its own checks and
// values.
#pragma once

#include <cstdint>

#include "input/entity_ref.h"
#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class SolidClass;

// Declares a value-entry bar handler of a command.
#define ZD_PRIM_HANDLER(name)                                                                   \
    void name(char texts[kEntryBarTextSize * kEntryBarFields],                                  \
              [[maybe_unused]] const uint8_t* kinds, [[maybe_unused]] int16_t focused,           \
              [[maybe_unused]] int16_t applyFlag)

// A command's methods: the remembered method (a "Last Tools Options" value), its default, the
// message-line buttons and the step of a method.
struct PrimCmdDesc {
    uint8_t* method;
    uint8_t defaultMethod;
    int16_t methodCount;            // buttons 0 .. methodCount - 1 (0: none)
    int16_t pictures[3];
    uint32_t tips[3];
    int16_t* firstUse;              // cleared by the first run
    void (*firstRun)();             // sizes by unit on the first run (may be null)
    void (*step)(int16_t method);
};

// The command: first run, the method buttons, then the steps of the selected method until the
// break flag holds 1 (a method button, 2, only ends the running step). A stored method
// outside the buttons is taken as the default first. The message line is cleared at the end.
void PrimCmd_RunCommand(const PrimCmdDesc& desc);

// What one pass has at hand: the three pick points and the base frame, cleared once per step.
struct PrimPass {
    Pt3D points[3];
    Pt3D frame[3];
    double height = 0.0;
};

// A method's step: the fields shown at the start and after each pick, the prompt, the pass
// that reads input and constructs the solid, and what the fields show after a pick.
struct PrimStepDesc {
    int16_t fieldCount;
    const uint32_t* labels;         // text ids
    const uint8_t* kinds;
    int16_t focus;                  // focused field at the start (0-based)
    EntryBarHandler handler;
    uint32_t prompt;
    uint32_t undoText;              // the undo group of a picked solid
    // The starting values (fieldCount values).
    void (*startValues)(double* values);
    // Reads the input and constructs the solid; null when nothing was made (the break flag
    // tells whether the step ends).
    SolidClass* (*pass)(PrimPass& pass);
    // The field values and remembered values after a picked solid entered the document.
    void (*picked)(SolidClass* solid, double* values);
};

// The step: fields and handler, then passes until the break flag; a solid without a body is
// deleted and the pass comes again; a solid with one is added, drawn, becomes the bar's
// current entity and is one undo group. The handler is removed at the end.
void PrimCmd_RunStep(const PrimStepDesc& desc);

// Language text (empty without the table).
const char* PrimCmd_Text(uint32_t id);

// ---- the handlers' common steps ----
// The field's leading decimal number, locale-free (the "%lf" rule); 0 when none.
double PrimField_Read(const char* text);
// Writes the value into a field text of kEntryBarTextSize characters, locale-free; a value
// whose fixed form would not fit is written in its shortest exact form.
void PrimField_Write(char* text, double value);
// Field i of the handler's texts.
inline char* PrimField(char* texts, int i) { return texts + i * kEntryBarTextSize; }
// The size check: each value whose magnitude is below 1e-6 is replaced by its remembered
// value, which is also written into its field; the message (4652, 2388) is shown once when any
// failed. Answers whether all passed. fields[i] is the field index of values[i].
bool PrimCmd_CheckSizes(double* const* values, const double* remembered, const int* fields,
                        int count, char* texts);
// The size message box.
void PrimCmd_ShowSizeMessage();

// The target of typed values: the bar's current entity when it is still shown and a solid;
// else a new solid (made by makeNew) added to the document. The undo group (change or creation
// text) is opened, the state recorded (6) or the creation (3), and closed, before the values
// are applied. Null when no solid could be made.
SolidClass* PrimCmd_ApplyTarget(uint32_t changeText, uint32_t createText,
                                SolidClass* (*makeNew)(), bool* isNew);
// After the values were applied: regenerates; success draws the solid, failure undoes the
// group closed by PrimCmd_ApplyTarget. Answers the success.
bool PrimCmd_ApplyFinish(SolidClass* solid);
// Opens and closes an undo group of the text with the entity's action.
void PrimCmd_RecordUndo(uint32_t text, EntData* entity, int16_t action);
// The labels of text ids (at most 10) for the bar.
void PrimCmd_ShowFields(int16_t count, const uint32_t* labels, const double* values,
                        const uint8_t* kinds);
// The work-plane origin (0, 0, 0 without a work plane).
Pt3D PrimCmd_PlaneOrigin();

// ---- shared by the commands' passes and handlers ----
// The work plane's X axis, Y axis and normal (the model axes without a work plane).
void PrimCmd_PlaneAxes(Pt3D axes[3]);
// A model vector's work-plane components, and back (no origin).
Pt3D PrimCmd_VectorToPlane(const Pt3D& vector);
Pt3D PrimCmd_VectorFromPlane(const Pt3D& components);
// The foot of a model point on the work plane (through its origin, along its normal).
Pt3D PrimCmd_FootOnPlane(const Pt3D& point);
// What a pass does when the point input brings back fewer points than it wants.
enum class PrimShortInput : uint8_t {
    kRepeat,        // the pass starts again (only a break ends the step)
    kEndWhenNone,   // no point ends the command; one point of two starts the pass again
};
// Reads `wanted` points into the pass (the view is not redrawn). True when all came back; a
// break answers false; fewer points answer false after applying the rule. The face frame the
// drafting assistant was locked on at the last point is kept for PrimCmd_AlignToLockedFace.
bool PrimCmd_GetPoints(PrimPass& pass, int32_t wanted, PrimShortInput rule);
// When the last PrimCmd_GetPoints took its point on a locked face: the solid takes the face's
// frame and is rebuilt.
void PrimCmd_AlignToLockedFace(SolidClass* solid);
// Field values from the handler's texts (PrimField_Read each).
void PrimCmd_ReadFields(const char* texts, int count, double* values);
inline void PrimCmd_PutPoint(double* values, const Pt3D& p) {
    values[0] = p.x;
    values[1] = p.y;
    values[2] = p.z;
}
// A corner value the handler refuses: the fields show the typed values, the field to mend
// becomes the current one and the message box (the text under title 2388) is shown.
void PrimCmd_RefuseCornerValue(uint32_t text, int16_t field, const PrimStepDesc& step,
                               const double* values);
// The step's fields with values.
inline void PrimCmd_ShowStepFields(const PrimStepDesc& step, const double* values) {
    PrimCmd_ShowFields(step.fieldCount, step.labels, values, step.kinds);
}
// A new solid of a by-kind constructor takes the work plane's X and Y axes.
void PrimCmd_UsePlaneFrame(SolidClass* solid);
