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
