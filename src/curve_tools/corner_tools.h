// The corner tools of the "Corner:" pop-up (Fillet 2, Fillet 3, Chamfer, Chamfer Ang) and the
// Trims pop-up's Corner Trim: their loops, typed values, Ctrl hooks and remembered values.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class CurveClass;
class PopUpClass;

// The tools' values for the whole run (never saved). Lengths in inches. The trim mode and the
// remembered pick points are the picks' (select/corner_pick.h, Corner_Shared).
struct CornerToolSettings {
    double filletRadius = 0.5;
    double chamferDistance = 0.25;
    double chamferAngle = 45.0;
    int32_t ctrlSeen = 0;        // the Ctrl state the running tool's hook saw last
    uint8_t fillet3NoTrim = 0;   // set while Ctrl is held in Fillet 3
    // The corner made last: its curves and mid point, for a typed value's redo.
    CurveClass* lastCurves[2] = {nullptr, nullptr};
    Pt3D lastMid;
};
CornerToolSettings& CornerTool_Settings();

// Builds the "Corner:" pop-up (child of the Tools palette's cell 9) and sets the fillet radius
// and chamfer distance by the document's unit: 10 mm in millimetres, 1 cm in centimetres, else
// 0.5 and 0.25 inch.
void CornerToolPopup();
PopUpClass* CornerTool_Popup();
// Runs the pop-up's current tool with the selection emptied; an item without a tool idles.
void CornerToolDispatch();

// The tool loops; each runs until the break flag rises.
void CornerTool_Fillet2();
void CornerTool_Fillet3();
void CornerTool_Chamfer();
void CornerTool_ChamferAng();
// The Trims pop-up's Corner Trim: two curves trimmed to their corner, the picked parts kept.
void CornerTool_CornerTrim(PopUpClass* trims);

// The entry bar's value hooks: a radius not negative (a chamfer distance not 0) is stored; on
// Enter the corner made last is made again with it in one undo step. Anything else beeps.
void CornerTool_Fillet2ValueHook(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* kinds, int16_t edited, int16_t reason);
void CornerTool_ChamferValueHook(char texts[kEntryBarTextSize * kEntryBarFields],
                                 const uint8_t* kinds, int16_t edited, int16_t reason);
void CornerTool_ChamferAngValueHook(char texts[kEntryBarTextSize * kEntryBarFields],
                                    const uint8_t* kinds, int16_t edited, int16_t reason);
// The Ctrl hooks: Ctrl held switches to the no-trim mode and its prompt; each answers 0.
int16_t CornerTool_Fillet2CtrlHook(int16_t code);
int16_t CornerTool_ChamferCtrlHook(int16_t code);
int16_t CornerTool_ChamferAngCtrlHook(int16_t code);
int16_t CornerTool_Fillet3CtrlHook(int16_t code);

// Back to the start state (tests).
void CornerTool_Reset();
