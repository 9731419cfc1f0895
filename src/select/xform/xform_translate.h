// XForm > Translate: moves the selection (or, while Control is held, copies of it) by the
// vector between two clicked points, pass after pass; the last vector shows in the entry bar's
// X, Y and Z fields, and values typed there redo the last move by them or make a further copy.
// With feature faces selected one pass builds one face feature.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class InputEvent;

// The command (item 0 of the XForm pop-up).
void Xform_Translate();
// One pass by the two points: its own undo command (a move, or with the copy state a copy), in
// one-shot mode the marker and the face feature; the fields show the vector. The success flag.
int16_t Xform_TranslatePass(const Pt3D p[2]);
// Translates the transform list by p[1] - p[0] (copies with copy set; linked ones in one-shot
// mode); with a name inside its own undo command of that name. Answers the success flag.
int16_t Xform_ApplyTranslation(int16_t copy, const Pt3D p[2], const char* undoName);
// The entry bar's handler: the typed X, Y, Z redo the last step by them, or move (copy) anew.
void XformTranslate_OnTypedValues(char texts[kEntryBarTextSize * kEntryBarFields],
                                  const uint8_t* kinds, int16_t edited, int16_t reason);
// The two-point input's feedback: after the first point the prompt for the second.
void XformTranslate_OnRubberBand(InputEvent* input, Pt3D* point, int16_t phase);
// The typed vector (kept while the program runs).
Pt3D Xform_TypedVector();
void Xform_ResetTranslate();
