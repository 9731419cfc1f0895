// Small services on any entity: default names by type, subtype and id, display names,
// counting by state or layer, the rescaling of a drawing view's entities, lights that follow an entity, and a few 2D and bit helpers.
#pragma once

#include <cstdint>

#include "math/pt3d.h"

class EntData;
class EntListClass;

// Language-text id of the kind name of a type and subtype.
uint32_t EntityKindNameId(int32_t type, uint8_t subtype);
// The kind name followed by "_<id>" when id > 0 and there is room. Without dst (or len <= 0)
// a shared 32-character buffer is used, which the next such call overwrites.
const char* BuildEntityName(int32_t type, uint8_t subtype, char* dst, int32_t len, int32_t id);
// Kind names by subtype; copied into dst (at most len - 1 characters) when it is given.
const char* GetPlaneKindName(uint8_t subtype, char* dst, int32_t len);
const char* GetPointKindName(uint8_t subtype, char* dst, int32_t len);
const char* GetCircleKindName(uint8_t subtype, char* dst, int32_t len);
const char* GetACurveKindName(uint8_t subtype, char* dst, int32_t len);
const char* GetBSplineKindName(uint8_t subtype, char* dst, int32_t len);
// The entity's name or default name; "?????" when there is none.
const char* GetEntityDisplayName(EntData* entity, char* dst, int32_t len);

// Selectors of CountEntities.
constexpr int32_t COUNT_ALL = -1;
constexpr int32_t COUNT_HIGHLIGHTED = -2;
constexpr int32_t COUNT_LIVE_FREE = -3;      // not deleted, not consumed
constexpr int32_t COUNT_LIVE_CONSUMED = -4;  // not deleted, consumed
// Entities of list (the document's when null) matching the selector; a selector of 0 or more
// counts the live entities of that layer whose consumed byte is 0 or 2.
int32_t CountEntities(int32_t selector, EntListClass* list);

// False when a is not above 1e-6 (ratio untouched); else ratio = b / a (a itself when b is not
// above 1e-6) and the answer is whether it differs from 1 by more than 1e-8.
bool RatioDiffersFromOne(double& ratio, double a, double b);
// Rescales the entities of a drawing view from one scale to another; answers how many were
// regenerated.
int32_t RescaleDrawingView(int32_t viewId, double oldScale, double newScale);

// Curves (category 1) and polygons.
bool IsCurveOrPolygon(EntData* entity);
// Entities whose sizes follow a drawing view's scale: curves, polygons, texts, dimensions,
// drawing views, hatches.
bool IsDrawingScalable(EntData* entity);
// Reverses the lights attached to an entity (children by kind 127); draws the entity when
// there was one. Answers the number of lights.
int32_t ReverseLinkedLights(EntData* entity);

// Strictly inside the triangle a, b, c, in x and y.
bool PointInTriangle2D(const Pt3D& a, const Pt3D& b, const Pt3D& c, const Pt3D& p);
Pt3D Vector2DFromTo(const Pt3D& from, const Pt3D& to);
bool Cross2DPositive(const Pt3D& u, const Pt3D& v);
bool Cross2DZero(const Pt3D& u, const Pt3D& v);

// 16-bit word helpers.
bool TestBits16(uint16_t value, uint16_t bits, bool all);
bool TestBit16(uint16_t value, int16_t index);
uint16_t SetBit16(uint16_t word, int16_t index, bool on);
uint16_t ClearBit16(uint16_t word, int16_t index);
