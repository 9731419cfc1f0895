// Import helpers beside the common ones: ellipses by their two points and axes, line patterns by
// name, the header's flag and option bytes, and the settings of imported texts. Each stores its
// result (0 success, -1 failure) through its first argument and answers it.
#pragma once

#include <cstdint>

#include "files/import_helpers.h"

// An ellipse of subtype 6 (centreFlag set: p1 the centre, p2 a corner of the bounding
// rectangle) or 1 (p1 and p2 opposite corners), with the axes and the angles in degrees (0 and
// 0 become 0 and 360), regenerated. -1 for values that are not finite or zero axes.
ImpResult ImpCreateEllipse(ImpResult* result, int16_t centreFlag, const Pt3D& p1, const Pt3D& p2,
                           double start, double end, const Pt3D& xAxis, const Pt3D& yAxis,
                           EntData** ellipseOut);
// The pen's pattern of that name (the first pattern whose name begins with it); pattern 0 for an
// empty or unknown name, which answers -1.
ImpResult ImpSetPattern(ImpResult* result, EntData* entity, const char* name);
// The entity's line pattern into the buffer of length bytes (cut to length - 1 characters):
// with sample set its sample text, else its name. 0 only when something was copied (-1 for no
// entity, no buffer, a pattern the table does not have or an empty text).
ImpResult ImpGetPatternName(ImpResult* result, EntData* entity, char* buffer, int32_t length,
                            int16_t sample);
// The header's locked byte (the fifth of its state bytes: shown, deleted, highlight, drawn,
// locked).
ImpResult ImpSetHeaderFlag5(ImpResult* result, EntData* entity, uint8_t value);
// Bit 0 of the header's display option byte (the defining points shown).
ImpResult ImpSetHeaderOption(ImpResult* result, EntData* entity, int16_t on);

// ---- texts (-1 for an entity that is no text) ----
// The importers' limit of a text's characters: one below the text field's 255.
constexpr int32_t kImportTextChars = 254;
// At most kImportTextChars characters of the 8-bit text.
ImpResult ImpSetText(ImpResult* result, const char* text, EntData* entity);
// The text into the buffer of length bytes (at most length - 1 characters and a terminator);
// -1 also without a buffer or for a length below 1.
ImpResult ImpGetText(ImpResult* result, char* buffer, int32_t length, EntData* entity);
// The text height itself, without the drawing-view scale (a float, then as a double).
ImpResult ImpSetTextHeight(ImpResult* result, float height, EntData* entity);
ImpResult ImpSetTextHeightF(ImpResult* result, double height, EntData* entity);
// The text height without the drawing-view scale; -1 also without an out argument.
ImpResult ImpGetHeight(ImpResult* result, float* heightOut, EntData* entity);
// The size value of the text's style that picks its subtype, the one after its height: its
// angle in degrees (0 to 360). The setters store it and set subtype 2 when the value's
// magnitude is at least 0.000036, else 1 (a text along a curve, subtypes 3 and 4, keeps its
// subtype); a double, then a float.
ImpResult ImpSetHeight(ImpResult* result, double value, EntData* entity);
ImpResult ImpSetHeightValue(ImpResult* result, float value, EntData* entity);
// The stored size value (the angle in degrees); -1 also without an out argument.
ImpResult ImpGetHeightValue(ImpResult* result, float* valueOut, EntData* entity);
// ImpSetHeightValue under the name the drawing importers know it by: the angle in degrees.
ImpResult ImpSetTextAngle(ImpResult* result, float angle, EntData* entity);
// The flag byte of the text's style (1 bold, 2 italic, 4 underlined) in and out.
ImpResult ImpSetTextStyleFlags(ImpResult* result, uint8_t flags, EntData* entity);
ImpResult ImpGetTextStyleFlags(ImpResult* result, uint8_t* flagsOut, EntData* entity);
// The style flags as the older formats' style code gives them (its low byte).
ImpResult ImpSetTextStyleCode(ImpResult* result, int16_t value, EntData* entity);
// ImpSetTextStyleFlags under the name the drawing importers know it by.
ImpResult ImpSetTextStyle(ImpResult* result, uint8_t flags, EntData* entity);
ImpResult ImpSetTextFont(ImpResult* result, int16_t fontIndex, EntData* entity);
