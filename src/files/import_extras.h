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
ImpResult ImpSetTextHeightF(ImpResult* result, float height, EntData* entity);
// The height given as a float, as ImpSetTextHeightF sets it.
ImpResult ImpSetTextHeight(ImpResult* result, float height, EntData* entity);
// The style code: the text's bold, italic and underline bits.
ImpResult ImpSetTextStyleCode(ImpResult* result, int16_t value, EntData* entity);
// The style-flag byte of a text (1 bold, 2 italic, 4 underlined): the byte the style code sets.
ImpResult ImpSetTextStyle(ImpResult* result, uint8_t flags, EntData* entity);
// The angle in degrees; subtype 2 when its magnitude is at least 0.000036, else 1.
ImpResult ImpSetTextAngle(ImpResult* result, float angle, EntData* entity);
ImpResult ImpSetTextFont(ImpResult* result, int16_t fontIndex, EntData* entity);
