// The import helpers for ellipses, line patterns, header bytes and texts (their characters,
// height, size value and style flags).
#include "files/import_extras.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "curves/ellipse_class.h"
#include "document/ent_data.h"
#include "drafting/line_pattern_table.h"
#include "entities/text_class.h"

namespace {

// Creates an ellipse, or reads or writes one setting of an entity, and reports the outcome as a
// code. A call tests its pointers and numbers first, then touches the entity, and ends in Store,
// which writes the code through the first argument when there is one and also returns it. The text
// functions get their entity through AsText, so a null entity and one of another type fail in the
// same way. Several functions are thin forwards with another name or argument type, and nothing is
// kept between calls.
ImpResult Store(ImpResult* result, ImpResult value) {
    if (result)
        *result = value;
    return value;
}

bool Finite(const Pt3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Answers null both for no entity and for one that is no text, so callers need one test. The cast
// relies on the type check before it.
TextClass* AsText(EntData* entity) {
    return entity && entity->IsType(QEN_TEXT) ? static_cast<TextClass*>(entity) : nullptr;
}

}  // namespace

ImpResult ImpCreateEllipse(ImpResult* result, int16_t centreFlag, const Pt3D& p1, const Pt3D& p2,
                           double start, double end, const Pt3D& xAxis, const Pt3D& yAxis,
                           EntData** ellipseOut) {
    if (!ellipseOut)
        return Store(result, -1);
    *ellipseOut = nullptr;
    // The values are tested before anything is allocated, so a refusal has nothing to free and
    // leaves the out pointer null, as set above.
    if (!Finite(p1) || !Finite(p2) || !Finite(xAxis) || !Finite(yAxis) || !std::isfinite(start) ||
        !std::isfinite(end) || xAxis.Length() <= 0.0 || yAxis.Length() <= 0.0)
        return Store(result, -1);
    auto* ellipse = new (std::nothrow) EllipseClass();
    if (!ellipse)
        return Store(result, -1);
    ellipse->SetSubType(centreFlag ? 6 : 1);
    // Works on this function's own copies of the angles, so the caller's values stay as they were.
    // It has to run before the angles are stored below.
    ImpNormalizeEllipseAngles(&start, &end);
    const Pt3D points[2] = {p1, p2};
    ellipse->AssignPts(points, 2);
    ellipse->SetXAxis(xAxis);
    ellipse->SetYAxis(yAxis);
    ellipse->SetStartAngle(start);
    ellipse->SetEndAngle(end);
    // Comes last because it regenerates the ellipse from the points, axes and angles set above.
    ellipse->Changed();
    *ellipseOut = ellipse;
    return Store(result, 0);
}

ImpResult ImpSetPattern(ImpResult* result, EntData* entity, const char* name) {
    if (!entity)
        return Store(result, -1);
    const int32_t found = name && *name ? LinePattern_FindByName(name) : -1;
    // A failed lookup still writes to the entity: -1 becomes pattern 0, and the -1 goes into the
    // result alone.
    entity->Header.lineStyle.SetPattern(static_cast<uint8_t>(found < 0 ? 0 : found));
    return Store(result, found < 0 ? -1 : 0);
}

ImpResult ImpGetPatternName(ImpResult* result, EntData* entity, char* buffer, int32_t length,
                            int16_t sample) {
    if (!entity || !buffer || length < 1)
        return Store(result, -1);
    // Emptied before the lookup, so a pattern without a text leaves an empty string behind and not
    // the caller's old bytes.
    buffer[0] = '\0';
    // The table's texts: a name of at most 31 characters, a sample of at most 19.
    char name[32] = {};
    char sampleText[20] = {};
    const int32_t pattern = entity->Header.lineStyle.GetPattern();
    const bool found = sample ? LinePattern_GetSample(pattern, sampleText)
                              : LinePattern_GetName(pattern, name, nullptr);
    const char* text = sample ? sampleText : name;
    if (!found || !text[0])
        return Store(result, -1);
    std::snprintf(buffer, static_cast<size_t>(length), "%s", text);
    return Store(result, 0);
}

ImpResult ImpSetHeaderFlag5(ImpResult* result, EntData* entity, uint8_t value) {
    if (!entity)
        return Store(result, -1);
    entity->Header.locked = value;
    return Store(result, 0);
}

ImpResult ImpSetHeaderOption(ImpResult* result, EntData* entity, int16_t on) {
    if (!entity)
        return Store(result, -1);
    // The other seven bits keep their values: 6 becomes 7 when switched on, and 7 becomes 6 when
    // switched off.
    entity->Header.displayFlags = static_cast<uint8_t>(on ? (entity->Header.displayFlags | 1)
                                                          : (entity->Header.displayFlags & ~1));
    return Store(result, 0);
}

ImpResult ImpSetText(ImpResult* result, const char* text, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t || !text)
        return Store(result, -1);
    // One byte longer than strncpy may fill and zeroed beforehand. strncpy writes no terminator
    // when it reaches its limit, so for a text of 300 characters the last zero byte here ends the
    // 254 copied ones.
    char kept[kImportTextChars + 1] = {};
    std::strncpy(kept, text, kImportTextChars);
    t->SetText(kept);
    return Store(result, 0);
}

ImpResult ImpGetText(ImpResult* result, char* buffer, int32_t length, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t || !buffer || length < 1)
        return Store(result, -1);
    const char* text = t->GetText() ? t->GetText() : "";
    // Bounds the scan as well as the copy. With a length of 10 at most 9 characters are taken and
    // the terminator lands at index 9 or before; a length of 1 gives an empty string and still
    // succeeds.
    const size_t n = strnlen(text, static_cast<size_t>(length - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return Store(result, 0);
}

ImpResult ImpSetTextHeightF(ImpResult* result, double height, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t || !std::isfinite(height))
        return Store(result, -1);
    t->SetHeightScaled(static_cast<float>(height), true);
    return Store(result, 0);
}

ImpResult ImpSetTextHeight(ImpResult* result, float height, EntData* entity) {
    return ImpSetTextHeightF(result, height, entity);
}

ImpResult ImpGetHeight(ImpResult* result, float* heightOut, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t || !heightOut)
        return Store(result, -1);
    *heightOut = static_cast<float>(t->GetHeight(nullptr, true));
    return Store(result, 0);
}

ImpResult ImpSetHeightValue(ImpResult* result, float value, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t || !std::isfinite(value))
        return Store(result, -1);
    // The angle is stored before the subtype is chosen. For -90 the magnitude 90 gives subtype 2;
    // for 0.00001 the magnitude is below the limit and gives subtype 1.
    t->SetAngle(value);
    // The subtype follows the value itself, whatever its reduction to 0..360 gave.
    if (!t->IsSubType(3) && !t->IsSubType(4))
        t->SetSubType(std::fabs(value) >= 0.000036f ? 2 : 1);
    return Store(result, 0);
}

ImpResult ImpSetHeight(ImpResult* result, double value, EntData* entity) {
    return ImpSetHeightValue(result, static_cast<float>(value), entity);
}

ImpResult ImpGetHeightValue(ImpResult* result, float* valueOut, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t || !valueOut)
        return Store(result, -1);
    *valueOut = t->GetAngle();
    return Store(result, 0);
}

ImpResult ImpSetTextAngle(ImpResult* result, float angle, EntData* entity) {
    return ImpSetHeightValue(result, angle, entity);
}

ImpResult ImpSetTextStyleFlags(ImpResult* result, uint8_t flags, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t)
        return Store(result, -1);
    t->SetFontFlags(flags);
    return Store(result, 0);
}

ImpResult ImpGetTextStyleFlags(ImpResult* result, uint8_t* flagsOut, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t || !flagsOut)
        return Store(result, -1);
    *flagsOut = t->GetStyleFlags();
    return Store(result, 0);
}

ImpResult ImpSetTextStyleCode(ImpResult* result, int16_t value, EntData* entity) {
    // The cast drops the high byte: 0x0105 is stored as flags 5.
    return ImpSetTextStyleFlags(result, static_cast<uint8_t>(value), entity);
}

ImpResult ImpSetTextStyle(ImpResult* result, uint8_t flags, EntData* entity) {
    return ImpSetTextStyleFlags(result, flags, entity);
}

ImpResult ImpSetTextFont(ImpResult* result, int16_t fontIndex, EntData* entity) {
    TextClass* t = AsText(entity);
    if (!t)
        return Store(result, -1);
    t->SetFontId(fontIndex);
    return Store(result, 0);
}
