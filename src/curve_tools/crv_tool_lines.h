// The line tools of the lines pop-up: Single Line, MidPoint Lines and Connected Line, their
// rubber band with tangent and perpendicular ends, the eight typed fields of a line, copies of
// the last line with Control, tangent arcs with Control in Connected Line, and the re-opening
// of a selected line in the entry bar.
#pragma once

#include <cstdint>

#include "input/entry_bar.h"
#include "math/pt3d.h"

class EntData;
class InputEvent;

// Snap kinds of a line's end.
constexpr int16_t kLineEndOnCurve = 3;
constexpr int16_t kLineEndFree = 20;
constexpr int16_t kLineEndTangent = 21;
constexpr int16_t kLineEndPerpendicular = 22;

// One end of the line being drawn: its position, its window pixel, its snap kind (-1 none) and
// the curve it lies on.
struct CrvLineEnd {
    Pt3D pos;
    int16_t sx = -1, sy = -1;
    int16_t kind = -1;
    EntData* curve = nullptr;
};

// The line field record: X, Y, Z of the start, DX, DY, DZ, length, angle.
constexpr int kLineFields = 8;
// All values 0, then DY and the length the default unit length (the lines pop-up builder).
void CrvTool_ResetLineRecord();
double* CrvTool_LineRecord();
// The family's first run in the program's run: the Parallel tool's offset gets the default
// unit length.
void CrvTool_LinesFirstRun();
double CrvTool_ParallelOffset();
void CrvTool_SetParallelOffset(double offset);

void CrvTool_SingleLine();
void CrvTool_MidPointLines();
void CrvTool_ConnectedLine();
void CrvTool_EditLine(EntData* line);

// The rubber band of the line tools (the input's mode value 1 Single, 2 Connected, 3 MidPoint).
void CrvTool_LineRubberBand(InputEvent* input, Pt3D* cursor, int16_t code);
// The rubber band of Connected Line's chain.
void CrvTool_ConnectedRubberBand(InputEvent* input, Pt3D* cursor, int16_t code);
// The field handlers: the eight line fields; the diameter of Connected Line's arcs.
void CrvTool_LineFieldsChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                               const uint8_t* kinds, int16_t index, int16_t quiet);
void CrvTool_ArcFieldChanged(char texts[kEntryBarTextSize * kEntryBarFields],
                             const uint8_t* kinds, int16_t index, int16_t quiet);
void CrvTool_ShowLineFields(EntData* line);
void CrvTool_ResetLineFields();
// Adds a drawn line (or arc) to the document as one undo step; it becomes the last line.
void CrvTool_FinishLine(EntData* entity, InputEvent* input);

// Tangent and perpendicular ends: ends[0] is the start, ends[1] the cursor end (its pixel the
// cursor's). The cursor end's snap kind and curve are those of the assistant under the cursor.
// Both records may move; kinds become 20, 21 or 22.
void CrvTool_SolveTangentLine(CrvLineEnd ends[2], int16_t cursorKind, EntData* cursorCurve);
// Tangent (21), perpendicular (22) or, on a line entity along it, free (20), by the direction
// from the end to the other point.
int16_t CrvTool_ClassifyByDragDirection(const CrvLineEnd& end, const Pt3D& other);

// State read by tests.
CrvLineEnd* CrvTool_LineEnds();
EntData* CrvTool_LastLine();
double CrvTool_ArcRadius();
int16_t CrvTool_LineCtrlHook(int16_t);
int16_t CrvTool_ConnectedCtrlHook(int16_t);
void CrvTool_ResetLineTools();
